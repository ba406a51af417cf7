/*
 * Computes the five axis values of a table-driven tile and picks the tile class for a group's
 * model flags. The constructor finds the family's table and has it read; each axis method then
 * asks valueOf for one number, which the base class clamps and draws.
 */
#include "views/LaderchartComponentModels.h"

#include "views/PatchViewFamilies.h"

namespace T913
{
namespace
{
constexpr int kNameLength = 10;
} // namespace

// The family tiles stand in their families' files (LaderchartComponentR4.cpp and so on).

//==============================================================================
LaderchartComponentTable::LaderchartComponentTable (const PatchData& p, LaderChartComponentListener* l,
                                                    juce::uint32 familyFlags)
    : LaderchartComponent (p, l, kNameLength),
      family (*chartTableFamilyOf (familyFlags))
{
    // Has to come before a subclass calls updateFromPatch, since valueOf dereferences the current
    // table.
    ChartTables::ensure (family);
}

float LaderchartComponentTable::valueOf (ChartAxis axis) const
{
    // The current table is fetched on each call rather than kept, so a later read of it is picked
    // up.
    return tableChartValue (patch.editBuf, family, axis, *ChartTables::current (family));
}

float LaderchartComponentTable::driveValue()  { return valueOf (ChartAxis::drive); }
float LaderchartComponentTable::compValue()   { return valueOf (ChartAxis::comp); }
float LaderchartComponentTable::efxValue()    { return valueOf (ChartAxis::efx); }
float LaderchartComponentTable::airValue()    { return valueOf (ChartAxis::air); }
float LaderchartComponentTable::scoopValue()  { return valueOf (ChartAxis::scoop); }

//==============================================================================
std::unique_ptr<LaderchartComponent> createLaderchartComponent (juce::uint32 flags, const PatchData& patch,
                                                               LaderChartComponentListener* listener)
{
    // The tile class follows the group's flags, not the patch passed in.
    auto* family = patchViewFamilyOf (flags);
    return family != nullptr ? family->makeTile (patch, listener) : nullptr;
}
} // namespace T913
