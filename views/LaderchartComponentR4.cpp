/*
 * Computes the R4 tile's five values straight from the patch's edit buffer and the module name
 * loader, with no chart table to read first, and describes the family to the views. Each axis
 * method passes its axis to r4Value; the base class clamps and draws the results. The descriptor
 * gives no chart header and one sort column per fixed module.
 */
#include "views/LaderchartComponentR4.h"

#include "views/PatchViewFamilies.h"
#include "core/ModuleNameLoader.h"

namespace T913
{
namespace
{
constexpr int kR4NameLength = 8;

float r4Value (const PatchData& patch, ChartAxis axis)
{
    return r4ChartValue (patch.editBuf, axis, *ModuleNameLoaderR4::getInstance());
}
} // namespace

LaderchartComponentR4::LaderchartComponentR4 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponent (p, l, kR4NameLength)
{
    // Runs here because the base constructor cannot reach this class's axis methods.
    updateFromPatch (patch);
}

float LaderchartComponentR4::driveValue()  { return r4Value (patch, ChartAxis::drive); }
float LaderchartComponentR4::compValue()   { return r4Value (patch, ChartAxis::comp); }
float LaderchartComponentR4::efxValue()    { return r4Value (patch, ChartAxis::efx); }
float LaderchartComponentR4::airValue()    { return r4Value (patch, ChartAxis::air); }
float LaderchartComponentR4::scoopValue()  { return r4Value (patch, ChartAxis::scoop); }

//==============================================================================
const PatchViewFamily& patchViewFamilyR4()
{
    static const PatchViewFamily family {
        ModelLayout::r4,
        [] (const PatchData& patch, LaderChartComponentListener* listener) -> std::unique_ptr<LaderchartComponent>
        {
            return std::make_unique<LaderchartComponentR4> (patch, listener);
        },
        nullptr,
        SortUnitColumns::fixedModules,
        false, false,
    };
    return family;
}
} // namespace T913
