/*
 * Lays out, paints and hit-tests the tile grid for the R9. Bank rows run down one bank column
 * before the next begins, and positions come from bankColumnOfRow and rowInBankColumn, which
 * divide by bankRowsPerColumn. Painting, tile placement, hit test and insert marker must keep to
 * the same offsets, or tiles drift from their frames. Width, cell count and scroll are read from
 * the view at each call, so a new width needs placeTiles again.
 */
#include "views/RadarchartStateR9.h"

#include "views/RadarchartPainting.h"
#include "views/SP_PatchViewBase.h"

namespace T913
{
using namespace RadarchartPainting;

juce::Colour RadarchartStateR9::bankStripColour (int bankRow)
{
    return bankRow % 2 == 0 ? juce::Colour (49, 115, 133) : juce::Colour (23, 78, 93);
}

int RadarchartStateR9::bankColumnCount (RadarchartLayoutView& view)
{
    const int d = view.getLayoutWidth() - L::scrollBarWidth - kHeaderLeft;
    if (d < kBankBlockWidth)
        return 1;
    // The last block has no gap after it, so one gap is added before dividing: 685 pixels give 700
    // / 350 = 2 columns, 684 still give 1.
    return (d + kBankGap) / kBankPitch;
}

int RadarchartStateR9::rowOfIndex (RadarchartLayoutView& view, int index)
{
    return juce::isPositiveAndBelow (index, view.getPatchCount()) ? index / 3 : -1;
}

int RadarchartStateR9::columnOfIndex (RadarchartLayoutView& view, int index)
{
    return juce::isPositiveAndBelow (index, view.getPatchCount()) ? index % 3 : -1;
}

int RadarchartStateR9::bankRowsPerColumn (RadarchartLayoutView& view)
{
    const int rows = rowCount (view);
    const int columns = bankColumnCount (view);
    // Rounds up, so the later columns may run short: 34 rows in 3 columns give 36 / 3 = 12. No
    // rows give 0, which must be tested before dividing by the result.
    return rows > 0 && columns > 0 ? (rows + columns - 1) / columns : 0;
}

int RadarchartStateR9::bankColumnOfRow (RadarchartLayoutView& view, int row)
{
    const int perColumn = bankRowsPerColumn (view);
    return perColumn > 0 ? row / perColumn : 0;
}

int RadarchartStateR9::rowInBankColumn (RadarchartLayoutView& view, int row)
{
    const int perColumn = bankRowsPerColumn (view);
    return perColumn > 0 ? row % perColumn : 0;
}

int RadarchartStateR9::contentHeight (RadarchartLayoutView& view)
{
    return bankRowsPerColumn (view) * L::rowPitch + kHeaderHeight;
}

void RadarchartStateR9::paintCells (RadarchartLayoutView& view, juce::Graphics& g)
{
    const int perColumn = bankRowsPerColumn (view);
    const int scroll = view.getScroll();
    // One frame spans three tiles, hence the step of 3; the perColumn test guards the modulo
    // below.
    for (int i = 0; i < view.getCellCount() && perColumn > 0; i += 3)
    {
        const int j = i / 3;
        if (! isRowVisible (g, L::rowPitch * (j % perColumn) + kHeaderHeight - scroll, L::rowPitch))
            continue;
        if (view.showsNumbers())
            paintNumberCell (view, g, i, 0, j);
        paintCellFrame (view, g, 0, j);
    }
    if (! view.isPresetArea())
        paintInsertMarker (view, g);
}

void RadarchartStateR9::placeTiles (RadarchartLayoutView& view)
{
    for (int i = 0; i < view.getCellCount(); ++i)
        placeTile (view, i, i % 3, i / 3);
    if (auto* header = view.getHeaderComponent())
        header->setBounds (0, 0, juce::jmax (0, view.getLayoutWidth() - L::scrollBarWidth), kHeaderHeight);
}

void RadarchartStateR9::placeTile (RadarchartLayoutView& view, int index, int column, int row)
{
    auto* tile = view.getTileOf (index);
    if (tile == nullptr)
        return;
    const int bc = bankColumnOfRow (view, row), rr = rowInBankColumn (view, row);
    // The scroll is part of the bounds, so tiles need placing again after a scroll, while the
    // header stays at 0.
    tile->setBounds (kBankPitch * bc + kTilePitch * column + L::stripWidth + 21, L::rowPitch * rr + kHeaderHeight + 1 - view.getScroll(),
                     L::tileWidth, L::tileHeight);
}

void RadarchartStateR9::paintCellFrame (RadarchartLayoutView& view, juce::Graphics& g, int, int row)
{
    const int x0 = kBankPitch * bankColumnOfRow (view, row) + kHeaderLeft;
    const int y0 = L::rowPitch * rowInBankColumn (view, row) + kHeaderHeight - view.getScroll();
    const int x1 = x0 + kBankBlockWidth, y1 = y0 + L::rowPitch;
    g.setColour (kFrameLight);
    drawLine (g, x0, y0, x1, y0);
    drawLine (g, x0, y0, x0, y1);
    g.setColour (juce::Colours::black);
    // Drawn one pixel up, so the light top line of the next row at y1 stays visible.
    drawLine (g, x0, y1 - 1, x1, y1 - 1);
    drawLine (g, x1, y0, x1, y1);
    // Between the three tiles of the bank.
    g.setColour (kFrameLight);
    // In the first bank column these stand at 147 and 246, inside the 4-pixel gaps after the tiles
    // at 51 and 150.
    drawLine (g, x0 + 137, y0 + 3, x0 + 137, y1 - 4);
    drawLine (g, x0 + 236, y0 + 3, x0 + 236, y1 - 4);
}

void RadarchartStateR9::paintNumberCell (RadarchartLayoutView& view, juce::Graphics& g, int index, int, int row)
{
    const juce::Rectangle<int> strip (kBankPitch * bankColumnOfRow (view, row) + L::stripLeft,
                                      L::rowPitch * rowInBankColumn (view, row) + kHeaderHeight + 1 - view.getScroll(),
                                      bankLabelWidth(), L::stripHeight);
    g.setColour (bankStripColour (row));
    g.fillRect (strip);
    // "05-1": the bank's number, before the dash.
    drawNumber (view, g, view.getNumberLabel (index).upToFirstOccurrenceOf ("-", false, false), strip);
}

int RadarchartStateR9::tileIndexAt (RadarchartLayoutView& view, juce::Point<float> p)
{
    if (bankRowsPerColumn (view) <= 0)
        return -1;
    const double y = p.y + view.getScrollStart();
    for (int i = 0; i < view.getCellCount(); ++i)
    {
        const int k = i % 3, j = i / 3;
        const int left = kBankPitch * bankColumnOfRow (view, j) + L::stripWidth + 21 + kTilePitch * k;
        const int top = L::rowPitch * rowInBankColumn (view, j) + kHeaderHeight;
        // The cell takes in the gap to its right, and its edges are inclusive: on a shared edge
        // the lower index wins, as the loop meets it first.
        if (p.x >= left && p.x <= left + kTilePitch && y >= top && y <= top + L::rowPitch)
            return view.getTileOf (i) != nullptr ? i : -1;
    }
    return -1;
}

juce::Array<juce::Line<float>> RadarchartStateR9::insertMarkerLines (RadarchartLayoutView& view)
{
    juce::Array<juce::Line<float>> lines;
    if (! view.isTileDragActive())
        return lines;
    const float p = view.getInsertPosition();
    const int target = (int) p;
    const int dragged = view.getCurrentTileIndex();
    if (target == dragged)
        return lines;

    // Towards lower indices the line stands just before tile q, towards higher ones just after
    // the target.
    const bool backwards = target < dragged;
    // With tile 7 dragged and p = 4.2 the target is 4 and the line stands before tile 5; p = 0
    // puts it before tile 0.
    const int q = backwards ? target + (p > 0.0f ? 1 : 0) : target;
    const int e = columnOfIndex (view, q), f = rowOfIndex (view, q);
    if (e < 0 || f < 0)
        return lines;
    // These put the forward line at 147, 246 and 344 in the first bank column: on the two
    // dividers, then just inside the right edge at 345.
    static constexpr int kAfterOffsets[] = { 2, 6, 9 };
    const int bankLeft = kBankPitch * bankColumnOfRow (view, f);
    const int x = backwards ? bankLeft + (L::tileWidth + kPatchColumnGap) * e - (e > 0 ? 2 : 0) + 50
                            : bankLeft + L::tileWidth * (e + 1) + 50 + kAfterOffsets[e];
    const auto y = (float) (L::rowPitch * rowInBankColumn (view, f) + kHeaderHeight - view.getScrollStart());
    lines.add ({ (float) x, y, (float) x, y + 113.0f });
    return lines;
}

int RadarchartStateR9::scrollPositionFor (RadarchartLayoutView& view, int index)
{
    // Bank columns share one scroll, so the index is reduced to its place within a column: with 12
    // rows n is 36 and index 40 counts as 4, in row 1. The second modulo keeps a negative index in
    // range.
    const int n = bankRowsPerColumn (view) * 3;
    if (n <= 0)
        return 0;
    return SP_PatchViewBase::scrollOffsetToShow (((index % n) + n) % n, view.getScroll(), 3, 0, L::rowPitch,
                                                 kHeaderHeight, true, view.getLayoutComponent());
}
} // namespace T913
