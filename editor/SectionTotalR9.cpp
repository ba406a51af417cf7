/*
 * Sets the shared panel up with the module number from FxChainR9, so cell and address both follow
 * that constant.
 */
#include "editor/SectionTotalR9.h"

#include "editor/FxChainR9.h"

namespace T913
{
SectionTotalR9::SectionTotalR9 (InstController* c) : SectionTotal (c)
{
    configure ({ 0x080, "R9_PatchLv", FxChainR9::kFootSwitchModule, 2, FxChainR9::kFootSwitchModule, 2, 120, "TotalPanel_Common" });
}
SectionTotalR9::~SectionTotalR9() = default;
} // namespace T913
