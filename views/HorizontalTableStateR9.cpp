/*
 * Lays out, hit-tests, scrolls and paints a patch table whose rows are cut into blocks standing
 * side by side. The block width decides how many blocks fit, that number decides the rows per
 * block, and row / rowsPerBlock then tells which block a row is in. None of this is stored: it is
 * derived from the grid on each call, so bounds, hit test, painting and header must keep using the
 * same formulas to agree. The blocks share one vertical scroll position, and x positions take no
 * scroll.
 */
#include "views/HorizontalTableStateR9.h"

#include "views/PatchViewListEditableTable.h"
#include "views/PatchViewListEditLabelR9.h"
#include "views/TablePainting.h"

#include "guiservices/LocalizeManager.h"
#include "views/PatchViewColours.h"

namespace T913
{
using namespace TablePainting;

//==============================================================================
// The R9 bank table: block j starts at x = j x (block width + gap); the bank number column
// comes first, then the three patch columns.

int HorizontalTableStateR9::blockWidth (const Grid& grid)
{
    int width = bankColumnWidth;
    for (int c = 0; c < juce::jmin (3, grid.getColumnCount()); ++c)
        width += grid.getColumnWidth (c);
    return width;
}

int HorizontalTableStateR9::blocksFor (int gridWidth, int width) noexcept
{
    // The plain quotient ignores the gaps, so one block is taken off when n blocks with their n -
    // 1 gaps would be wider than the grid. For blocks of 340, a grid of 700 gives 2, which need
    // 690 and stay; a grid of 680 also gives 2, but 690 is too wide, so 1 is left.
    if (width <= 0 || gridWidth <= 0)
        return 0;
    int blocks = gridWidth / width;
    if (gridWidth < blocks * (width + blockGap) - blockGap)
        --blocks;
    return juce::jmax (0, blocks);
}

int HorizontalTableStateR9::blockCount (const Grid& grid)
{
    return hasCells (grid) ? blocksFor (grid.getWidth(), blockWidth (grid)) : 0;
}

int HorizontalTableStateR9::rowsPerBlock (const Grid& grid)
{
    const int blocks = blockCount (grid);
    if (blocks <= 0)
        return 0;
    const int rows = grid.getRowCount();
    // Rounded up, so the blocks fill from the left and the last ones take what remains: 10 rows in
    // 3 blocks are split 4, 4 and 2.
    return rows / blocks + (rows % blocks != 0 ? 1 : 0);
}

int HorizontalTableStateR9::getHeaderHeight (const Grid& grid) const
{
    return grid.getHeaderHeight();
}

PatchViewListEditLabel* HorizontalTableStateR9::createCell (Grid& grid, int row, int column)
{
    return new PatchViewListEditLabelR9 (juce::String::formatted ("%d_%d", row, column), column, row, grid);
}

void HorizontalTableStateR9::layoutForCount (Grid& grid, int count, int cellWidth)
{
    constexpr int columns = 3;
    // Measures with the cell width passed in instead of blockWidth, because the grid's columns are
    // only set by the setGridSize call below.
    if (count <= 0 || blocksFor (grid.getWidth(), columns * juce::jmax (0, cellWidth) + bankColumnWidth) <= 0)
    {
        setGridSize (grid, 0, 0);
        return;
    }
    // Rounded up: 7 patches need 3 rows, which leaves two spare cells in the last one.
    setGridSize (grid, count / columns + (count % columns != 0 ? 1 : 0), columns);
}

namespace
{
/** Sum of the heights of a block's rows before `row`. */
int topInBlock (const TableState::Grid& grid, int firstRowOfBlock, int row)
{
    // Heights are summed row by row because each row may have its own; the cost grows with the
    // row's place in its block.
    int y = 0;
    for (int r = firstRowOfBlock; r < row; ++r)
        y += grid.getRowHeight (r);
    return y;
}
} // namespace

juce::Rectangle<int> HorizontalTableStateR9::getCellBounds (Grid& grid, int column, int row)
{
    const int perBlock = rowsPerBlock (grid);
    if (perBlock <= 0 || ! grid.isInsideGrid (column, row))
        return {};
    const int block = row / perBlock;
    // With three columns of 100, 4 rows per block and columnStart (1) = 100, row 5 column 1 is in
    // block 1 and starts at 1 * (340 + 10) + 40 + 100 = 490. Its y counts only row 4 above it,
    // since each block starts again at the top.
    const int x = block * (blockWidth (grid) + blockGap) + bankColumnWidth + grid.columnStart (column);
    const int y = topInBlock (grid, block * perBlock, row) - grid.getVerticalScroll();
    return { x, y, grid.getColumnWidth (column), grid.getRowHeight (row) };
}

int HorizontalTableStateR9::getCellAt (Grid& grid, int x, int y, int& column, int& row)
{
    // Column and row are set together or both stay -1, so the returned column alone tells whether
    // a cell was hit. The bank number column and the gaps between blocks hit nothing.
    column = row = -1;
    const int blocks = blockCount (grid), perBlock = rowsPerBlock (grid);
    const int width = blockWidth (grid);
    for (int j = 0; j < blocks; ++j)
    {
        const int x0 = j * (width + blockGap);
        if (x < x0 + bankColumnWidth || x > x0 + width)
            continue;

        int found = -1;
        // Both edges count as inside and the first match wins, so a shared edge goes to the left
        // cell: with columns of 100, x = 140 in block 0 is column 0. The row search below treats
        // upper and lower cells the same way.
        for (int k = 0, left = x0 + bankColumnWidth; k < grid.getColumnCount(); left += grid.getColumnWidth (k), ++k)
            if (x >= left && x <= left + grid.getColumnWidth (k))
            {
                found = k;
                break;
            }
        int foundRow = -1;
        for (int r = j * perBlock, top = -grid.getVerticalScroll(); r < juce::jmin ((j + 1) * perBlock, grid.getRowCount()); top += grid.getRowHeight (r), ++r)
            if (y >= top && y <= top + grid.getRowHeight (r))
            {
                foundRow = r;
                break;
            }
        if (found >= 0 && foundRow >= 0)
        {
            column = found;
            row = foundRow;
        }
        // Blocks do not overlap, so once x lies in this one no other can match, even if no cell
        // was found.
        break;
    }
    return column;
}

void HorizontalTableStateR9::updateScrollRanges (Grid& grid)
{
    // The first block has at least as many rows as any other, so its height serves as the range
    // for all; without a block the sum is 0.
    grid.setVerticalRange (topInBlock (grid, 0, rowsPerBlock (grid)));
}

void HorizontalTableStateR9::scrollToCurrentCell (Grid& grid)
{
    const int perBlock = rowsPerBlock (grid);
    const int row = grid.getCurrentRow();
    if (perBlock <= 0 || ! grid.isInsideGrid (grid.getCurrentColumn(), row))
        return;
    // Measured from the top of the row's own block, as the scroll position applies to each block
    // alike.
    const int top = topInBlock (grid, (row / perBlock) * perBlock, row);
    const int h = grid.getRowHeight (row);
    auto& bar = grid.getVerticalBar();
    const int position = (int) bar.getCurrentRangeStart();
    // Scrolls no further than needed: a row above the view is put at its top, one below it at its
    // bottom. With a visible height of 200 at position 0, a row at 190 of height 20 moves the
    // position to 10.
    if (top < position)
        bar.setCurrentRangeStart (top);
    else if (top + h > position + grid.getVisibleHeight())
        bar.setCurrentRangeStart (top + h - grid.getVisibleHeight());
}

void HorizontalTableStateR9::clearDropTarget (Grid& grid)
{
    grid.setDropTarget (-1, -1);
    grid.repaint();
}

void HorizontalTableStateR9::paintGrid (Grid& grid, juce::Graphics& g)
{
    const int blocks = blockCount (grid), perBlock = rowsPerBlock (grid);
    if (blocks <= 0 || perBlock <= 0)
        return;

    const int rows = grid.getRowCount(), columns = grid.getColumnCount();
    const int width = blockWidth (grid);
    const int sy = grid.getVerticalScroll();
    const int visibleHeight = grid.getVisibleHeight();
    const int count = grid.getPatchCount();
    const int w0 = grid.getColumnWidth (0), w1 = grid.getColumnWidth (1);
    const auto font = g.getCurrentFont();

    for (int j = 0; j < blocks; ++j)
    {
        const int x0 = j * (width + blockGap);
        const int lastRowOfBlock = juce::jmin ((j + 1) * perBlock, rows) - 1;
        int y = -sy;
        for (int r = j * perBlock; r <= lastRowOfBlock; ++r)
        {
            const int h = grid.getRowHeight (r);
            // Rows past the lower edge end this block only; rows wholly above the view just add
            // their height, so the next ones land in the right place.
            if (y >= visibleHeight)
                break;
            if (y + h <= 0)
            {
                y += h;
                continue;
            }
            const bool evenRow = r % 2 == 0;

            // The bank number.
            g.setColour ((r + 1) % 2 == 1 ? juce::Colour (49, 115, 133) : juce::Colour (23, 78, 93));
            g.fillRect (x0, y, bankColumnWidth, h);
            auto& bank = grid.bankNumberOf (r, font);
            g.setColour (juce::Colours::white);
            // Centres the number: half the sum of both widths minus the text width is half the
            // free space. A number 16 wide starts at 28 - 16 = 12 in the column of 40.
            bank.line.draw (g, bank.text, x0 + (bank.width + bankColumnWidth) / 2 - bank.width, y + h - 4);
            g.setColour (juce::Colours::black);
            vLine (g, x0, y, y + h);
            hLine (g, x0 + 1, x0 + bankColumnWidth, y + h - 1);

            int x = x0 + bankColumnWidth;
            for (int c = 0; c < columns; ++c)
            {
                const int w = grid.getColumnWidth (c);
                auto* cell = grid.getListCell (r, c);
                // A missing cell ends this row's cells, while the column separators below are
                // still drawn.
                if (cell == nullptr)
                    break;
                grid.paintCellAt (g, *cell, x, y, w, h);
                g.setColour (juce::Colours::black);
                if (cell->holdsPatch)
                {
                    // The bottom line runs one pixel further on the last row, towards the right
                    // border drawn at x + w.
                    const bool longer = r == lastRowOfBlock || r == rows - 1;
                    hLine (g, x, x + w + (longer ? 1 : 0), y + h - 1);
                    if (c == 2)
                        vLine (g, x + w, y, y + h);
                }
                else
                {
                    // The first cell after the last patch draws its left edge, which closes that
                    // patch on the right: with 7 patches this is index 7, row 2 column 1. Cells
                    // without a patch get a top line and no bottom line.
                    if (r * columns + c == count)
                        vLine (g, x, y, y + h);
                    hLine (g, x, x + w - 1, y);
                }
                x += w;
            }

            // Drawn after the cells so that the separators lie on top of them.
            g.setColour (evenRow ? juce::Colour (57, 57, 57) : juce::Colour (27, 27, 27));
            vLine (g, x0 + bankColumnWidth + w0, y, y + h);
            vLine (g, x0 + bankColumnWidth + w0 + w1, y, y + h);
            y += h;
        }
    }

    if (dropLineShown (grid))
    {
        const int t = cellIndex (grid, grid.getDropRow(), grid.getDropColumn());
        const int cur = cellIndex (grid, grid.getCurrentRow(), grid.getCurrentColumn());
        const auto target = getCellBounds (grid, grid.getDropColumn(), grid.getDropRow());
        if (t >= 0 && t != cur && ! target.isEmpty())
        {
            // A target after the current cell gets the line on its right side, one before it on
            // its left: going from index 2 to 5 gives a = 1, from 5 to 2 gives a = 0. This is why
            // x is worked out anew and only the height comes from the target's bounds.
            const int a = t > cur ? 1 : 0;
            const int block = grid.getDropRow() / perBlock;
            const int x = block * (width + blockGap) + bankColumnWidth + grid.columnStart (grid.getDropColumn() + a);
            g.setColour (kDropLine);
            vLine (g, x, target.getY(), target.getBottom());
        }
    }

    paintFileHover (grid, g);
}

void HorizontalTableStateR9::paintHeader (Grid& grid, juce::Graphics& g, int x, int y)
{
    const int blocks = blockCount (grid);
    if (blocks <= 0)
        return;
    const int width = blockWidth (grid);
    const int h = grid.getHeaderHeight();
    const int w0 = grid.getColumnWidth (0), w1 = grid.getColumnWidth (1), w2 = grid.getColumnWidth (2);
    const auto font = g.getCurrentFont();
    const auto bankText = LocalizeManager::getInstance()->getString ("View/List/Bank");
    const auto centred = [&] (const juce::String& text, int left, int span)
    {
        const int tw = font.getStringWidth (text);
        g.drawSingleLineText (text, left + (tw + span) / 2 - tw, y + h - 4);
    };

    for (int j = 0; j < blocks; ++j)
    {
        // Uses the same step from block to block as paintGrid, so that the headings stand over
        // their columns.
        const int bx = x + j * (width + blockGap);
        g.setColour (PatchViewColours::numberBox);
        g.fillRect (bx, y, width, h);
        if (grid.getRowCount() <= 0)
            continue;
        g.setColour (juce::Colours::white);
        centred (bankText, bx, bankColumnWidth);
        centred ("1", bx + bankColumnWidth, w0);
        centred ("2", bx + bankColumnWidth + w0, w1);
        centred ("3", bx + bankColumnWidth + w0 + w1, w2);
        g.setColour (juce::Colours::black);
        hLine (g, bx, bx + width, y);
        for (int lineX : { bx, bx + bankColumnWidth, bx + bankColumnWidth + w0, bx + bankColumnWidth + w0 + w1, bx + width })
            vLine (g, lineX, y, y + h);
        hLine (g, bx, bx + width, y + h - 1);
    }
}
} // namespace T913
