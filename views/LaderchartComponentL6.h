/*
 * A tile whose five values all come from the L6 chart table.
 */
#pragma once

#include "views/LaderchartComponentModels.h"

namespace T913
{
class LaderchartComponentL6 : public LaderchartComponentTable
{
public:
    LaderchartComponentL6 (const PatchData& patch, LaderChartComponentListener* listener);
};
} // namespace T913
