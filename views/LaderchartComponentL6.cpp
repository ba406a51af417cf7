/*
 * Builds the L6 tile on the chart-table base and describes the family to the views: a tile maker,
 * no chart header and unit columns in chain order.
 */
#include "views/LaderchartComponentL6.h"

#include "views/PatchViewFamilies.h"

namespace T913
{
LaderchartComponentL6::LaderchartComponentL6 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelL6)
{
    // The root base cannot do this in its constructor, where the axis values are still pure
    // virtual.
    updateFromPatch (patch);
}

//==============================================================================
const PatchViewFamily& patchViewFamilyL6()
{
    static const PatchViewFamily family {
        ModelLayout::l6,
        [] (const PatchData& patch, LaderChartComponentListener* listener) -> std::unique_ptr<LaderchartComponent>
        {
            return std::make_unique<LaderchartComponentL6> (patch, listener);
        },
        nullptr,
        SortUnitColumns::chainUnits,
        false, false,
    };
    return family;
}
} // namespace T913
