#pragma once

#include "views/PatchViewListEditableTable.h"

namespace T913
{
/** The drawing steps and questions that the list grid's cell orders share: the plain orders
    and each family's own. Message thread (they paint). */
namespace TablePainting
{
inline const juce::Colour kSeparator (90, 90, 90);
// From its value, not from juce::Colours::red: a copy of another file's constant may run before
// that constant is made (the order between files is the linker's), and the line then draws clear.
inline const juce::Colour kDropLine (0xffff0000);

/** Axis-aligned one-pixel lines from the first point up to (not including) the second. */
inline void hLine (juce::Graphics& g, int x1, int x2, int y)   { if (x2 > x1) g.fillRect (x1, y, x2 - x1, 1); }
inline void vLine (juce::Graphics& g, int x, int y1, int y2)   { if (y2 > y1) g.fillRect (x, y1, 1, y2 - y1); }

inline bool hasCells (const TableState::Grid& grid)
{
    return grid.getRowCount() > 0 && grid.getColumnCount() > 0;
}

/** Whether the drop line shows: a drag of the grid's own that the group takes, still over it. */
inline bool dropLineShown (TableState::Grid& grid)
{
    auto* list = grid.getListListener();
    return grid.isDragInProgress() && list != nullptr && list->acceptsMove() && ! grid.isDragOutside();
}

inline void paintFileHover (TableState::Grid& grid, juce::Graphics& g)
{
    const int r = grid.getFileHoverRow(), c = grid.getFileHoverColumn();
    if (r < 0 || c < 0 || ! grid.cellHoldsPatch (c, r))
        return;
    const auto b = grid.getCellBounds (c, r);
    g.setColour (kDropLine);
    g.drawRect (b.toFloat(), 1.0f);
}
} // namespace TablePainting
} // namespace T913
