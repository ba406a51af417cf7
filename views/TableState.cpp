/*
 * Maps a patch's index in the list to a grid cell and back, in column-major order (down, then
 * across) or row-major order (across, then down), and lays out and paints the column-major one.
 * The methods read their sizes from the grid passed in, so layoutForCount has to set rows and
 * columns before an index means anything. A row, column or index of -1 stands for "no cell" and
 * passes through the conversions as -1. Painting walks the cells in view first, then draws the
 * drop line and the file hover frame over them.
 */
#include "views/TableState.h"

#include "views/PatchViewListEditableTable.h"
#include "views/TablePainting.h"

namespace T913
{
using namespace TablePainting;

//==============================================================================
void TableState::setGridSize (Grid& grid, int rows, int columns)
{
    grid.setRowCount (rows);
    grid.setColumnCount (columns);
}

void TableState::scrollToCurrentCell (Grid& grid)
{
    grid.tableScrollToCurrentCell();
}

void TableState::selectRun (Grid& grid, int row, int column, int first, int last) const
{
    // Both ends count: first 3 and last 5 add three cells, and a last below first adds none. The
    // row and column passed in must already be the cell of first; they are stepped here as local
    // copies.
    for (int i = 0; i <= last - first; ++i)
    {
        grid.addToSelection (column, row);
        advanceCell (grid, row, column);
    }
}

bool TableState::cellOfIndex (const Grid& grid, int index, int& row, int& column) const
{
    // Both outputs are written even when the result is false. The conversions have no upper limit:
    // with 3 rows, index 7 gives row 1, column 2 even in a grid of two columns, so the range test
    // comes last.
    row = rowOfIndex (grid, index);
    column = columnOfIndex (grid, index);
    return grid.isInsideGrid (column, row);
}

//==============================================================================
// Column-major.

int VerticalTableState::cellIndex (const Grid& grid, int row, int column) const
{
    // With 4 rows, row 1 of column 2 is 2 * 4 + 1 = 9.
    return hasCells (grid) && row >= 0 && column >= 0 ? column * grid.getRowCount() + row : -1;
}

int VerticalTableState::previousCellIndex (const Grid& grid, int row, int column) const
{
    // Uses the previous row count, so a cell noted under the old layout still gives its old index.
    // That index can then be turned into a cell of the current layout.
    return row >= 0 && column >= 0 ? column * grid.getPreviousRows() + row : -1;
}

int VerticalTableState::rowOfIndex (const Grid& grid, int index) const
{
    // hasCells also keeps the row count from being a zero divisor.
    return hasCells (grid) && index >= 0 ? index % grid.getRowCount() : -1;
}

int VerticalTableState::columnOfIndex (const Grid& grid, int index) const
{
    return hasCells (grid) && index >= 0 ? index / grid.getRowCount() : -1;
}

PatchViewListEditLabel* VerticalTableState::createCell (Grid& grid, int row, int column)
{
    // The name puts the row first, while the constructor takes the column first.
    return new PatchViewListEditLabel (juce::String::formatted ("%d_%d", row, column), column, row, grid);
}

juce::Rectangle<int> VerticalTableState::getCellBounds (Grid& grid, int column, int row)
{
    return grid.tableCellBounds (column, row);
}

int VerticalTableState::getCellAt (Grid& grid, int x, int y, int& column, int& row)
{
    return grid.tableCellAt (x, y, column, row);
}

void VerticalTableState::layoutForCount (Grid& grid, int count, int cellWidth)
{
    const int columns = cellWidth > 0 ? grid.getWidth() / cellWidth : 0;
    if (columns <= 0 || count <= 0)
    {
        // An empty grid makes hasCells false, which turns off painting and index conversion.
        setGridSize (grid, 0, 0);
        return;
    }
    // Rounds the rows up so the remainder gets room: 11 patches in 2 columns need 6 rows.
    setGridSize (grid, count / columns + (count % columns != 0 ? 1 : 0), columns);
}

void VerticalTableState::advanceCell (const Grid& grid, int& row, int& column) const
{
    // Wraps to the top of the next column. The column is not limited here and can step past the
    // last one.
    if (++row >= grid.getRowCount())
    {
        row = 0;
        ++column;
    }
}

void VerticalTableState::paintGrid (Grid& grid, juce::Graphics& g)
{
    if (! hasCells (grid))
        return;

    const int rows = grid.getRowCount(), columns = grid.getColumnCount();
    // This order has no horizontal scroll, so x positions in the grid are also x positions in the
    // view.
    const int sy = grid.getVerticalScroll(), sx = 0;
    const int count = grid.getPatchCount();
    const int visibleWidth = grid.getVisibleWidth(), visibleHeight = grid.getVisibleHeight();

    int y = 0;
    for (int r = 0; r < rows; ++r)
    {
        const int h = grid.getRowHeight (r);
        if (y >= sy + visibleHeight)
            break;
        if (y + h <= sy)
        {
            // A skipped row still adds its height, or the rows below would be drawn too high.
            y += h;
            continue;
        }
        int x = 0;
        for (int c = 0; c < columns; ++c)
        {
            const int w = grid.getColumnWidth (c);
            if (x >= sx + visibleWidth)
                break;
            if (x + w <= sx)
            {
                x += w;
                continue;
            }
            auto* cell = grid.getListCell (r, c);
            if (cell == nullptr)
                break;
            const int left = x - sx, top = y - sy;
            grid.paintCellAt (g, *cell, left, top, w, h);

            if (cell->holdsPatch)
            {
                // Counts patches from 1 for a separator after each tenth, except after the final
                // patch. With 4 rows, column 2, row 1 is number 10. The black border comes later
                // and covers the separator in the bottom row.
                const int n = c * rows + r + 1;
                if (n % 10 == 0 && n != count)
                {
                    g.setColour (kSeparator);
                    hLine (g, left, left + w + 1, top + h - 1);
                }
                g.setColour (juce::Colours::black);
                if (r == 0)
                    hLine (g, left, left + w, top);
                if (r == rows - 1)
                    hLine (g, left, left + w + 1, top + h - 1);
                if (c == 0)
                    vLine (g, left, top, top + h);
                if (c == columns - 1)
                    vLine (g, left + w - 1, top, top + h);
            }
            else
            {
                g.setColour (juce::Colours::black);
                // The first cell after the last patch closes that patch's lower edge, and the left
                // line of each empty cell closes the column before it.
                if (c * rows + r == count)
                    hLine (g, left, left + w - 1, top);
                vLine (g, left, top, top + h - 1);
            }
            x += w;
        }
        y += h;
    }

    if (dropLineShown (grid))
    {
        const int t = cellIndex (grid, grid.getDropRow(), grid.getDropColumn());
        const int cur = cellIndex (grid, grid.getCurrentRow(), grid.getCurrentColumn());
        if (t >= 0 && t != cur)
        {
            // Moving to a later index puts the line on the target's last pixel row, otherwise on
            // its top. With 20-pixel rows, no scroll and target row 2, that is 59 or 40.
            const int a = t > cur ? 1 : 0;
            const int lineRow = grid.getDropRow() + a;
            int lineY = grid.rowStart (lineRow) - sy - a;
            if (grid.rowStart (lineRow) < sy)
            {
                // The row lies above the view: the top of the first visible row.
                int top = 0;
                for (int r = 0; r < rows && top + grid.getRowHeight (r) <= sy; ++r)
                    top += grid.getRowHeight (r);
                lineY = top - sy;
            }
            const int left = grid.columnStart (grid.getDropColumn());
            g.setColour (kDropLine);
            hLine (g, left, left + grid.getColumnWidth (grid.getDropColumn()), lineY);
        }
    }

    // Comes last so that the cells do not cover the frame.
    paintFileHover (grid, g);
}

//==============================================================================
// Row-major.

int HorizontalTableState::cellIndex (const Grid& grid, int row, int column) const
{
    // With 4 columns, row 2, column 1 is 2 * 4 + 1 = 9.
    return hasCells (grid) && row >= 0 && column >= 0 ? row * grid.getColumnCount() + column : -1;
}

int HorizontalTableState::previousCellIndex (const Grid& grid, int row, int column) const
{
    // Here the index depends on the column count alone, so a change in the number of rows leaves
    // it as it was.
    return row >= 0 && column >= 0 ? row * grid.getPreviousColumns() + column : -1;
}

int HorizontalTableState::rowOfIndex (const Grid& grid, int index) const
{
    return hasCells (grid) && index >= 0 ? index / grid.getColumnCount() : -1;
}

int HorizontalTableState::columnOfIndex (const Grid& grid, int index) const
{
    return hasCells (grid) && index >= 0 ? index % grid.getColumnCount() : -1;
}

void HorizontalTableState::advanceCell (const Grid& grid, int& row, int& column) const
{
    // Steps right first and wraps to the start of the next row, so a run added by selectRun
    // follows the row-major order.
    if (++column >= grid.getColumnCount())
    {
        column = 0;
        ++row;
    }
}
} // namespace T913
