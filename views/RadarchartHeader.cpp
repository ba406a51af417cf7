/*
 * Builds the strip so that mouse events pass through it, and through any child, to what lies
 * behind.
 */
#include "views/RadarchartHeader.h"

namespace T913
{
RadarchartHeader::RadarchartHeader()
{
    setInterceptsMouseClicks (false, false);
}

RadarchartHeader::~RadarchartHeader() = default;
} // namespace T913
