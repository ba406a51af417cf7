#include "views/LaderchartComponentModels.h"

#include "views/PatchViewFamilies.h"

namespace T913
{
LaderchartComponentR6::LaderchartComponentR6 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelR6)
{
    updateFromPatch (patch);
}

LaderchartComponentL6::LaderchartComponentL6 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelL6)
{
    updateFromPatch (patch);
}

//==============================================================================
const PatchViewFamily& patchViewFamilyR6()
{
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
