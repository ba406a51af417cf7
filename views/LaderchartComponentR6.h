/*
 * A tile whose five values all come from the R6 chart table.
 */
#pragma once

#include "views/LaderchartComponentModels.h"

namespace T913
{
class LaderchartComponentR6 : public LaderchartComponentTable
{
public:
    LaderchartComponentR6 (const PatchData& patch, LaderChartComponentListener* listener);
};
} // namespace T913
