#pragma once

#include "core/ChartValues.h"
#include "views/LaderchartComponent.h"

#include <memory>

// The ladder-chart tiles of the model families: the base of the tiles whose values come from
// their family's chart table, which the first tile of the family reads (and every later one while
// it is still empty), and the choice of a group's tile. Each family's tile has a file of its own
// (LaderchartComponent<family>.h). Message thread.
namespace T913
{
/** A family whose values come from its chart table; names of up to 10 characters. */
class LaderchartComponentTable : public LaderchartComponent
{
protected:
    LaderchartComponentTable (const PatchData& patch, LaderChartComponentListener* listener,
                              juce::uint32 familyFlags);

    float driveValue() override;
    float compValue() override;
    float efxValue() override;
    float airValue() override;
    float scoopValue() override;

private:
    float valueOf (ChartAxis axis) const;

    const ChartTableFamily& family;
};

/** The tile of the family of the group's first model (in model-bit order). Null for flags of
    no model. */
std::unique_ptr<LaderchartComponent> createLaderchartComponent (juce::uint32 groupModelFlags, const PatchData& patch,
                                                               LaderChartComponentListener* listener);
} // namespace T913
