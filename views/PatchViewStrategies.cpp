#include "views/PatchViewStrategies.h"

#include "views/TableState.h"

namespace T913
{
TableState* PatchViewStrategies::createVerticalTableState()                          { return new VerticalTableState(); }
TableState* PatchViewStrategies::createHorizontalTableStateR9()                      { return new HorizontalTableStateR9(); }
RadarchartState* PatchViewStrategies::createRadarchartStateR9()                      { return nullptr; }
RowDataSorter* PatchViewStrategies::createRowDataSorterR9 (const juce::String&, bool)   { return nullptr; }
RowDataSorter* PatchViewStrategies::createRowDataSorterR6v2 (const juce::String&, bool) { return nullptr; }

void PatchViewStrategies::install() noexcept
{
    setViewStrategyFactory (this);
}

void PatchViewStrategies::uninstall() noexcept
{
    if (getViewStrategyFactory() == this)
        setViewStrategyFactory (nullptr);
}
} // namespace T913
