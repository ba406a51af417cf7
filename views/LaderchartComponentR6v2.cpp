/*
 * Makes the tile for the models in kModelsR6v2 and tells the views that its sort columns come from
 * the model's policy object.
 */
#include "views/LaderchartComponentR6v2.h"

#include "views/PatchViewFamilies.h"

namespace T913
{
LaderchartComponentR6v2::LaderchartComponentR6v2 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelsR6v2)
{
    updateFromPatch (patch);
}

//==============================================================================
const PatchViewFamily& patchViewFamilyR6v2()
{
    // The true is leavesPatchWithGlobalFlag: with the global flag set, picking another tile writes
    // the left patch back.
    static const PatchViewFamily family {
        ModelLayout::r6v2,
        [] (const PatchData& patch, LaderChartComponentListener* listener) -> std::unique_ptr<LaderchartComponent>
        {
            return std::make_unique<LaderchartComponentR6v2> (patch, listener);
        },
        nullptr,
        SortUnitColumns::modelPolicy,
        false, true,
    };
    return family;
}
} // namespace T913
