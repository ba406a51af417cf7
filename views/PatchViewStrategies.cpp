#include "views/PatchViewStrategies.h"

#include "views/RowDataSorter.h"

namespace T913
{
TableState* PatchViewStrategies::createVerticalTableState()                          { return nullptr; }
TableState* PatchViewStrategies::createHorizontalTableStateR9()                      { return nullptr; }
RadarchartState* PatchViewStrategies::createRadarchartStateR9()                      { return nullptr; }

RowDataSorter* PatchViewStrategies::createRowDataSorterR9 (const juce::String& key, bool ascending)
{
    return new RowDataSorterR9 (key, ascending);
}

RowDataSorter* PatchViewStrategies::createRowDataSorterR6v2 (const juce::String& key, bool ascending)
{
    return new RowDataSorterR6v2 (key, ascending);
}
} // namespace T913
