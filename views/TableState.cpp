#include "views/TableState.h"

#include "views/PatchViewListEditableTable.h"

#include "guiservices/LocalizeManager.h"
#include "views/PatchViewColours.h"

namespace T913
{
namespace
{
const juce::Colour kSeparator (90, 90, 90);
const juce::Colour kDropLine (juce::Colours::red);

/** Axis-aligned one-pixel lines from the first point up to (not including) the second. */
void hLine (juce::Graphics& g, int x1, int x2, int y)   { if (x2 > x1) g.fillRect (x1, y, x2 - x1, 1); }
void vLine (juce::Graphics& g, int x, int y1, int y2)   { if (y2 > y1) g.fillRect (x, y1, 1, y2 - y1); }

bool hasCells (const TableState::Grid& grid)
{
    return grid.getRowCount() > 0 && grid.getColumnCount() > 0;
}

/** Whether the drop line shows: a drag of the grid's own that the group takes, still over it. */
bool dropLineShown (TableState::Grid& grid)
{
    auto* list = grid.getListListener();
    return grid.isDragInProgress() && list != nullptr && list->acceptsMove() && ! grid.isDragOutside();
}

void paintFileHover (TableState::Grid& grid, juce::Graphics& g)
{
    const int r = grid.getFileHoverRow(), c = grid.getFileHoverColumn();
    if (r < 0 || c < 0 || ! grid.cellHoldsPatch (c, r))
        return;
    const auto b = grid.getCellBounds (c, r);
    g.setColour (kDropLine);
    g.drawRect (b.toFloat(), 1.0f);
}
} // namespace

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
    for (int i = 0; i <= last - first; ++i)
    {
        grid.addToSelection (column, row);
        advanceCell (grid, row, column);
    }
}

bool TableState::cellOfIndex (const Grid& grid, int index, int& row, int& column) const
{
    row = rowOfIndex (grid, index);
    column = columnOfIndex (grid, index);
    return grid.isInsideGrid (column, row);
}

//==============================================================================
// Column-major.

int VerticalTableState::cellIndex (const Grid& grid, int row, int column) const
{
    return hasCells (grid) && row >= 0 && column >= 0 ? column * grid.getRowCount() + row : -1;
}

int VerticalTableState::previousCellIndex (const Grid& grid, int row, int column) const
{
    return row >= 0 && column >= 0 ? column * grid.getPreviousRows() + row : -1;
}

int VerticalTableState::rowOfIndex (const Grid& grid, int index) const
{
    return hasCells (grid) && index >= 0 ? index % grid.getRowCount() : -1;
}

int VerticalTableState::columnOfIndex (const Grid& grid, int index) const
{
    return hasCells (grid) && index >= 0 ? index / grid.getRowCount() : -1;
}

PatchViewListEditLabel* VerticalTableState::createCell (Grid& grid, int row, int column)
{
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
        setGridSize (grid, 0, 0);
        return;
    }
    setGridSize (grid, count / columns + (count % columns != 0 ? 1 : 0), columns);
}

void VerticalTableState::advanceCell (const Grid& grid, int& row, int& column) const
{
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

    paintFileHover (grid, g);
}

//==============================================================================
// Row-major.

int HorizontalTableState::cellIndex (const Grid& grid, int row, int column) const
{
    return hasCells (grid) && row >= 0 && column >= 0 ? row * grid.getColumnCount() + column : -1;
}

int HorizontalTableState::previousCellIndex (const Grid& grid, int row, int column) const
{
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
    if (++column >= grid.getColumnCount())
    {
        column = 0;
        ++row;
    }
}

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
    if (count <= 0 || blocksFor (grid.getWidth(), columns * juce::jmax (0, cellWidth) + bankColumnWidth) <= 0)
    {
        setGridSize (grid, 0, 0);
        return;
    }
    setGridSize (grid, count / columns + (count % columns != 0 ? 1 : 0), columns);
}

namespace
{
/** Sum of the heights of a block's rows before `row`. */
int topInBlock (const TableState::Grid& grid, int firstRowOfBlock, int row)
{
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
    const int x = block * (blockWidth (grid) + blockGap) + bankColumnWidth + grid.columnStart (column);
    const int y = topInBlock (grid, block * perBlock, row) - grid.getVerticalScroll();
    return { x, y, grid.getColumnWidth (column), grid.getRowHeight (row) };
}

int HorizontalTableStateR9::getCellAt (Grid& grid, int x, int y, int& column, int& row)
{
    column = row = -1;
    const int blocks = blockCount (grid), perBlock = rowsPerBlock (grid);
    const int width = blockWidth (grid);
    for (int j = 0; j < blocks; ++j)
    {
        const int x0 = j * (width + blockGap);
        if (x < x0 + bankColumnWidth || x > x0 + width)
            continue;

        int found = -1;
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
        break;
    }
    return column;
}

void HorizontalTableStateR9::updateScrollRanges (Grid& grid)
{
    grid.setVerticalRange (topInBlock (grid, 0, rowsPerBlock (grid)));
}

void HorizontalTableStateR9::scrollToCurrentCell (Grid& grid)
{
    const int perBlock = rowsPerBlock (grid);
    const int row = grid.getCurrentRow();
    if (perBlock <= 0 || ! grid.isInsideGrid (grid.getCurrentColumn(), row))
        return;
    const int top = topInBlock (grid, (row / perBlock) * perBlock, row);
    const int h = grid.getRowHeight (row);
    auto& bar = grid.getVerticalBar();
    const int position = (int) bar.getCurrentRangeStart();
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
            bank.line.draw (g, bank.text, x0 + (bank.width + bankColumnWidth) / 2 - bank.width, y + h - 4);
            g.setColour (juce::Colours::black);
            vLine (g, x0, y, y + h);
            hLine (g, x0 + 1, x0 + bankColumnWidth, y + h - 1);

            int x = x0 + bankColumnWidth;
            for (int c = 0; c < columns; ++c)
            {
                const int w = grid.getColumnWidth (c);
                auto* cell = grid.getListCell (r, c);
                if (cell == nullptr)
                    break;
                grid.paintCellAt (g, *cell, x, y, w, h);
                g.setColour (juce::Colours::black);
                if (cell->holdsPatch)
                {
                    const bool longer = r == lastRowOfBlock || r == rows - 1;
                    hLine (g, x, x + w + (longer ? 1 : 0), y + h - 1);
                    if (c == 2)
                        vLine (g, x + w, y, y + h);
                }
                else
                {
                    if (r * columns + c == count)
                        vLine (g, x, y, y + h);
                    hLine (g, x, x + w - 1, y);
                }
                x += w;
            }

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
