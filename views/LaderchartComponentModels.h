#pragma once

#include "core/ChartValues.h"
#include "views/LaderchartComponent.h"

#include <memory>

// The ladder-chart tiles of the model families. The R4 family computes its values from fixed
// tables and the R4 catalogue; the others from their family's chart table, which the first tile
// of the family reads (and every later one while it is still empty). Message thread.
namespace T913
{
/** R4Ko, R4.8Ko and the artist editions; names of up to 8 characters. */
class LaderchartComponentR4 : public LaderchartComponent
{
public:
    LaderchartComponentR4 (const PatchData& patch, LaderChartComponentListener* listener);

protected:
    float driveValue() override;
    float compValue() override;
    float efxValue() override;
    float airValue() override;
    float scoopValue() override;
};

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

class LaderchartComponentR6 : public LaderchartComponentTable
{
public:
    LaderchartComponentR6 (const PatchData& patch, LaderChartComponentListener* listener);
};

class LaderchartComponentL6 : public LaderchartComponentTable
{
public:
    LaderchartComponentL6 (const PatchData& patch, LaderChartComponentListener* listener);
};

/** The R9's tiles shade their background by bank: the three patches of a bank share a shade,
    neighbouring banks alternate. */
class LaderchartComponentR9 : public LaderchartComponentTable
{
public:
    LaderchartComponentR9 (const PatchData& patch, LaderChartComponentListener* listener);

protected:
    void paintBackground (juce::Graphics&) override;
};

/** R6v2 and R6Q: one table for both. */
class LaderchartComponentR6v2 : public LaderchartComponentTable
{
public:
    LaderchartComponentR6v2 (const PatchData& patch, LaderChartComponentListener* listener);
};

/** The tile of the family of the group's first model (in model-bit order). Null for flags of
    no model. */
std::unique_ptr<LaderchartComponent> createLaderchartComponent (juce::uint32 groupModelFlags, const PatchData& patch,
                                                               LaderChartComponentListener* listener);
} // namespace T913
