/*
 * Joins the R6 family to the ladder chart: a tile that reads its values from the family's chart
 * table, and a descriptor with chain-ordered unit columns and no header.
 */
#include "views/LaderchartComponentR6.h"

#include "views/PatchViewFamilies.h"

namespace T913
{
LaderchartComponentR6::LaderchartComponentR6 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelR6)
{
    updateFromPatch (patch);
}

//==============================================================================
const PatchViewFamily& patchViewFamilyR6()
{
    // Static, because the list in patchViewFamilies keeps a pointer to it.
    static const PatchViewFamily family {
        ModelLayout::r6,
        [] (const PatchData& patch, LaderChartComponentListener* listener) -> std::unique_ptr<LaderchartComponent>
        {
            return std::make_unique<LaderchartComponentR6> (patch, listener);
        },
        nullptr,
        SortUnitColumns::chainUnits,
        false, false,
    };
    return family;
}
} // namespace T913
