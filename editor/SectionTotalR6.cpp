/*
 * Gives the shared SectionTotal panel its R6 values; the base class does the rest.
 */
#include "editor/SectionTotalR6.h"

namespace T913
{
SectionTotalR6::SectionTotalR6 (InstController* c) : SectionTotal (c)
{
    configure ({ 0x004, "R6_PatchLv", 3, 0, 3, 2, 120, "TotalPanel_Common" });
}
SectionTotalR6::~SectionTotalR6() = default;
} // namespace T913
