#include "views/PatchViewStrategies.h"

namespace T913
{
TableState* PatchViewStrategies::createVerticalTableState()                          { return nullptr; }
TableState* PatchViewStrategies::createHorizontalTableStateR9()                      { return nullptr; }
RadarchartState* PatchViewStrategies::createRadarchartStateR9()                      { return nullptr; }
RowDataSorter* PatchViewStrategies::createRowDataSorterR9 (const juce::String&, bool)   { return nullptr; }
RowDataSorter* PatchViewStrategies::createRowDataSorterR6v2 (const juce::String&, bool) { return nullptr; }
} // namespace T913
