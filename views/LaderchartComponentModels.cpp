#include "views/LaderchartComponentModels.h"

#include "core/ModuleNameLoader.h"
#include "base/ModelTables.h"

namespace T913
{
namespace
{
constexpr int kR4NameLength = 8;
constexpr int kNameLength = 10;

float r4Value (const PatchData& patch, ChartAxis axis)
{
    return r4ChartValue (patch.editBuf, axis, *ModuleNameLoaderR4::getInstance());
}
} // namespace

//==============================================================================
LaderchartComponentR4::LaderchartComponentR4 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponent (p, l, kR4NameLength)
{
    updateFromPatch (patch);
}

float LaderchartComponentR4::driveValue()  { return r4Value (patch, ChartAxis::drive); }
float LaderchartComponentR4::compValue()   { return r4Value (patch, ChartAxis::comp); }
float LaderchartComponentR4::efxValue()    { return r4Value (patch, ChartAxis::efx); }
float LaderchartComponentR4::airValue()    { return r4Value (patch, ChartAxis::air); }
float LaderchartComponentR4::scoopValue()  { return r4Value (patch, ChartAxis::scoop); }

//==============================================================================
LaderchartComponentTable::LaderchartComponentTable (const PatchData& p, LaderChartComponentListener* l,
                                                    juce::uint32 familyFlags)
    : LaderchartComponent (p, l, kNameLength),
      family (*chartTableFamilyOf (familyFlags))
{
    ChartTables::ensure (family);
}

float LaderchartComponentTable::valueOf (ChartAxis axis) const
{
    return tableChartValue (patch.editBuf, family, axis, *ChartTables::current (family));
}

float LaderchartComponentTable::driveValue()  { return valueOf (ChartAxis::drive); }
float LaderchartComponentTable::compValue()   { return valueOf (ChartAxis::comp); }
float LaderchartComponentTable::efxValue()    { return valueOf (ChartAxis::efx); }
float LaderchartComponentTable::airValue()    { return valueOf (ChartAxis::air); }
float LaderchartComponentTable::scoopValue()  { return valueOf (ChartAxis::scoop); }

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

LaderchartComponentR9::LaderchartComponentR9 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelR9)
{
    updateFromPatch (patch);
}

void LaderchartComponentR9::paintBackground (juce::Graphics& g)
{
    const bool evenBank = (getIndex() / kR9PatchesPerBank) % 2 == 0;
    g.fillAll (evenBank ? juce::Colour (65, 65, 65) : juce::Colour (35, 35, 35));
}

LaderchartComponentR6v2::LaderchartComponentR6v2 (const PatchData& p, LaderChartComponentListener* l)
    : LaderchartComponentTable (p, l, kModelsR6v2)
{
    updateFromPatch (patch);
}

//==============================================================================
std::unique_ptr<LaderchartComponent> createLaderchartComponent (juce::uint32 flags, const PatchData& patch,
                                                               LaderChartComponentListener* listener)
{
    if ((flags & (kModelsR4Ko | kModelsArtist)) != 0)  return std::make_unique<LaderchartComponentR4> (patch, listener);
    if ((flags & kModelR6) != 0)                       return std::make_unique<LaderchartComponentR6> (patch, listener);
    if ((flags & kModelL6) != 0)                       return std::make_unique<LaderchartComponentL6> (patch, listener);
    if ((flags & kModelR9) != 0)                       return std::make_unique<LaderchartComponentR9> (patch, listener);
    if ((flags & kModelsR6v2) != 0)                    return std::make_unique<LaderchartComponentR6v2> (patch, listener);
    return nullptr;
}
} // namespace T913
