/*
 * Each creator answers with a fresh object from new, handed out through a base pointer, and keeps
 * no reference to it, so whoever receives it must take ownership. The sorters get the caller's key
 * and direction unchanged; the other strategies start from their default constructors.
 */
#include "views/PatchViewStrategies.h"

#include "views/HorizontalTableStateR9.h"
#include "views/RadarchartStateR9.h"
#include "views/RowDataSorterR6v2.h"
#include "views/RowDataSorterR9.h"
#include "views/TableState.h"

namespace T913
{
TableState* PatchViewStrategies::createVerticalTableState()                          { return new VerticalTableState(); }
TableState* PatchViewStrategies::createHorizontalTableStateR9()                      { return new HorizontalTableStateR9(); }
RadarchartState* PatchViewStrategies::createRadarchartStateR9()                      { return new RadarchartStateR9(); }

RowDataSorter* PatchViewStrategies::createRowDataSorterR9 (const juce::String& key, bool ascending)
{
    return new RowDataSorterR9 (key, ascending);
}

RowDataSorter* PatchViewStrategies::createRowDataSorterR6v2 (const juce::String& key, bool ascending)
{
    return new RowDataSorterR6v2 (key, ascending);
}
} // namespace T913
