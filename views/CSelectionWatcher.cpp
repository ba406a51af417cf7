/*
 * Turns row clicks into a list of patch ids in the order they were picked with Ctrl. onClick
 * stores the row and hands the click to the current state object, which edits the watcher's order
 * and may swap in the other state. Both states read the selection as it stands after the click, so
 * the list has to update it before calling onClick.
 */
#include "views/CSelectionWatcher.h"

#include <unordered_set>

namespace T913
{
const NonCommSelected& NonCommSelected::getInstance()
{
    static const NonCommSelected instance;
    return instance;
}

const CommSelected& CommSelected::getInstance()
{
    static const CommSelected instance;
    return instance;
}

void NonCommSelected::handleClick (CSelectionWatcher& watcher, bool ctrlDown) const
{
    if (! ctrlDown)
        return;

    // The rows picked before the first Ctrl click come first, in row order; the clicked one last.
    const auto& rows = watcher.getRows();
    const int clicked = watcher.getClickedRow();
    auto& order = watcher.getOrderToChange();
    order.clearQuick();
    // A patch shown by two selected rows enters the order once, at its first place.
    std::unordered_set<int> taken;
    const auto take = [&] (int row)
    {
        const int patch = rows.patchIdOfRow (row);
        if (patch >= 0 && taken.insert (patch).second)
            order.add (patch);
    };
    for (auto row : rows.getSelectedRowsInOrder())
        if (row != clicked)
            take (row);
    // If the Ctrl click deselected the row, its patch stays out of the new order.
    if (rows.isRowSelected (clicked))
        take (clicked);
    watcher.setState (CommSelected::getInstance());
}

void CommSelected::handleClick (CSelectionWatcher& watcher, bool ctrlDown) const
{
    auto& order = watcher.getOrderToChange();
    if (! ctrlDown)
    {
        order.clearQuick();
        watcher.setState (NonCommSelected::getInstance());
        return;
    }

    const auto& rows = watcher.getRows();
    const int clicked = watcher.getClickedRow();
    const int patch = rows.patchIdOfRow (clicked);
    if (patch < 0)
        return;
    // The row was already toggled: selected means just picked, so its patch goes last; deselected
    // means just dropped.
    if (rows.isRowSelected (clicked))
        order.addIfNotAlreadyThere (patch);
    else
        order.removeAllInstancesOf (patch);
}

CSelectionWatcher::CSelectionWatcher (const SelectionRows& r) : rows (r), state (&NonCommSelected::getInstance())
{
}

void CSelectionWatcher::onClick (int row, bool ctrlDown)
{
    clickedRow = row;
    state->handleClick (*this, ctrlDown);
}
} // namespace T913
