#pragma once

#include "views/LaderchartComponentModels.h"

namespace T913
{
/** The R9's tiles shade their background by bank: the three patches of a bank share a shade,
    neighbouring banks alternate. */
class LaderchartComponentR9 : public LaderchartComponentTable
{
public:
    LaderchartComponentR9 (const PatchData& patch, LaderChartComponentListener* listener);

protected:
    void paintBackground (juce::Graphics&) override;
};
} // namespace T913
