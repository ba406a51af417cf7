#pragma once

#include "views/LaderchartComponentModels.h"

namespace T913
{
/** R6v2 and R6Q: one table for both. */
class LaderchartComponentR6v2 : public LaderchartComponentTable
{
public:
    LaderchartComponentR6v2 (const PatchData& patch, LaderChartComponentListener* listener);
};
} // namespace T913
