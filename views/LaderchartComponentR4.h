#pragma once

#include "core/ChartValues.h"
#include "views/LaderchartComponent.h"

// The R4 family computes its tiles' values from fixed tables and the R4 catalogue. Message thread.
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
} // namespace T913
