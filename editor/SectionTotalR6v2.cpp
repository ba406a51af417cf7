/*
 * Sets the shared panel up for module 6 and leaves its behaviour to SectionTotal.
 */
#include "editor/SectionTotalR6v2.h"

namespace T913
{
SectionTotalR6v2::SectionTotalR6v2 (InstController* c) : SectionTotal (c)
{
    configure ({ 0x100, "R6Q_PatchLv", 6, 0, 6, 2, 120, "TotalPanel_Common" });
}
SectionTotalR6v2::~SectionTotalR6v2() = default;
} // namespace T913
