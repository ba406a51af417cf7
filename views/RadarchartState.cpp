/*
 * Lays the cells out column by column: columnCount fits whole columns into the view's width,
 * rowCount spreads the cells over them, and painting, placing and hit testing turn an index into a
 * column and row by dividing by that row count. Frames, number strips and tiles subtract the same
 * whole-pixel scroll, which keeps them aligned although they are painted and placed in separate
 * passes. Hit testing and the drop marker work from the unrounded scroll instead.
 */
#include "views/RadarchartState.h"

#include "views/RadarchartPainting.h"
#include "views/SP_PatchViewBase.h"

namespace T913
{
using namespace RadarchartPainting;

//==============================================================================
int RadarchartState::columnCount (RadarchartLayoutView& view)
{
    // Only whole columns count after the scroll bar's share: a width of 431 gives 411 / 137 = 3, a
    // width of 430 gives 2.
    return juce::jmax (1, (view.getLayoutWidth() - L::scrollBarWidth) / L::columnPitch);
}

int RadarchartState::rowCount (RadarchartLayoutView& view)
{
    const int cells = view.getCellCount();
    const int columns = columnCount (view);
    if (cells <= 0 || columns <= 0)
        return 0;
    // Rounded up so that a partly filled last column still fits: 10 cells in 3 columns make 12 / 3
    // = 4 rows, with cells 8 and 9 in the last column. columnCount is virtual, so an override
    // changes this result too.
    return (cells + columns - 1) / columns;
}

int RadarchartState::rowOfIndex (RadarchartLayoutView& view, int index)
{
    const int rows = rowCount (view);
    // The index is checked against the patches, while the rows come from the cells laid out. The
    // test on rows also keeps the modulo from dividing by zero.
    if (! juce::isPositiveAndBelow (index, view.getPatchCount()) || rows <= 0)
        return -1;
    return index % rows;
}

int RadarchartState::columnOfIndex (RadarchartLayoutView& view, int index)
{
    const int rows = rowCount (view);
    if (! juce::isPositiveAndBelow (index, view.getPatchCount()) || rows <= 0)
        return -1;
    return index / rows;
}

int RadarchartState::contentHeight (RadarchartLayoutView& view)
{
    return rowCount (view) * L::rowPitch;
}

bool RadarchartState::isRowVisible (const juce::Graphics& g, int top, int height)
{
    const auto clip = g.getClipBounds();
    return top < clip.getBottom() && top + height > clip.getY();
}

void RadarchartState::paintCells (RadarchartLayoutView& view, juce::Graphics& g)
{
    const int rows = rowCount (view);
    const int scroll = view.getScroll();
    for (int k = 0; k < view.getCellCount() && rows > 0; ++k)
    {
        const int c = k / rows, r = k % rows;
        // The row's top is taken relative to the scroll, as the clip is in view coordinates.
        if (! isRowVisible (g, L::rowPitch * r - scroll, L::rowPitch))
            continue;
        if (view.showsNumbers())
            paintNumberCell (view, g, k, c, r);
        // The frame comes after the strip because both start at the same x; the other way round,
        // the strip would cover the frame's left line.
        paintCellFrame (view, g, c, r);
    }
    if (! view.isPresetArea())
        paintInsertMarker (view, g);
}

void RadarchartState::placeTiles (RadarchartLayoutView& view)
{
    const int rows = rowCount (view);
    for (int k = 0; k < view.getCellCount() && rows > 0; ++k)
        placeTile (view, k, k / rows, k % rows);
}

void RadarchartState::placeTile (RadarchartLayoutView& view, int index, int column, int row)
{
    if (auto* tile = view.getTileOf (index))
        tile->setBounds (L::tileLeft + L::columnPitch * column, L::tileTop + L::rowPitch * row - view.getScroll(),
                         L::tileWidth, L::tileHeight);
}

void RadarchartState::paintCellFrame (RadarchartLayoutView& view, juce::Graphics& g, int column, int row)
{
    const int x0 = L::stripLeft + L::columnPitch * column;
    const int y0 = L::rowPitch * row - view.getScroll();
    const int span = L::stripWidth + L::tileWidth;   // 125
    g.setColour (kFrameLight);
    drawLine (g, x0, y0, x0 + span, y0);
    drawLine (g, x0, y0, x0, y0 + L::rowPitch);
    g.setColour (juce::Colours::black);
    drawLine (g, x0, y0 + L::rowPitch - 1, x0 + span, y0 + L::rowPitch - 1);
    // For column 0 this is x = 136, the pixel just right of the tile, which covers 41 to 135.
    drawLine (g, x0 + span, y0, x0 + span, y0 + L::rowPitch);
}

void RadarchartState::paintNumberCell (RadarchartLayoutView& view, juce::Graphics& g, int index, int column, int row)
{
    const juce::Rectangle<int> strip (L::stripLeft + L::columnPitch * column, L::tileTop + L::rowPitch * row - view.getScroll(),
                                      L::stripWidth, L::stripHeight);
    g.setColour (view.numberStripColour());
    g.fillRect (strip);
    drawNumber (view, g, view.getNumberLabel (index), strip);
}

int RadarchartState::tileIndexAt (RadarchartLayoutView& view, juce::Point<float> p)
{
    const int rows = rowCount (view);
    if (rows <= 0)
        return -1;
    const double y = p.y + view.getScrollStart();
    for (int k = 0; k < view.getCellCount(); ++k)
    {
        const int c = k / rows, r = k % rows;
        // Both row bounds are inclusive and the lower index is tried first, so y = 114 hits row 0.
        // Between columns a band is left out: x = 140 lies past column 0 (up to 137) and before
        // column 1 (from 147).
        if (p.x >= L::columnPitch * c + 10 && p.x <= L::columnPitch * (c + 1)
            && y >= L::rowPitch * r && y <= L::rowPitch * (r + 1))
            return view.getTileOf (k) != nullptr ? k : -1;
    }
    return -1;
}

void RadarchartState::paintInsertMarker (RadarchartLayoutView& view, juce::Graphics& g)
{
    const auto lines = insertMarkerLines (view);
    if (lines.isEmpty())
        return;
    g.setColour (kMarkerRed);
    // The unrounded scroll can leave fractions, and a line above the view has a negative y; floor
    // takes -0.5 to -1, where a plain cast would give 0.
    for (auto& line : lines)
        drawLine (g, (int) std::floor (line.getStartX()), (int) std::floor (line.getStartY()),
                  (int) std::floor (line.getEndX()), (int) std::floor (line.getEndY()));
}

juce::Array<juce::Line<float>> RadarchartState::insertMarkerLines (RadarchartLayoutView& view)
{
    juce::Array<juce::Line<float>> lines;
    if (! view.isTileDragActive())
        return lines;
    const float p = view.getInsertPosition();
    const double scroll = view.getScrollStart();
    // The gap between two neighbouring indices: under the first, over the second. A cell
    // outside the group has no row and draws nothing.
    const auto addLine = [&] (int index, bool bottom)
    {
        const int row = rowOfIndex (view, index), column = columnOfIndex (view, index);
        if (row < 0 || column < 0)
            return;
        const auto y = (float) ((bottom ? L::rowPitch * (row + 1) - 1 : L::rowPitch * row) - scroll);
        const auto x = (float) (L::stripLeft + L::columnPitch * column);
        lines.add ({ x, y, x + (float) L::columnPitch, y });
    };
    // With 4 rows, p = 2.5 draws under index 2 and over index 3, two touching lines. At p = 3.5
    // the pair splits: the bottom of column 0 and the top of column 1.
    if (p + kMarkerSlack > 0.0f)
        addLine ((int) p, true);
    // The "no marker" position -2 passes this test as well, but yields index -1, which addLine
    // drops. The same check drops the index after the last patch.
    if ((float) view.getPatchCount() >= p - kMarkerSlack)
        addLine ((int) (p + 1.0f), false);
    return lines;
}

int RadarchartState::scrollPositionFor (RadarchartLayoutView& view, int index)
{
    const int rows = rowCount (view);
    // The whole-pixel scroll goes in, the same offset by which placeTile positions the tiles.
    return SP_PatchViewBase::scrollOffsetToShow (index, view.getScroll(), 0, rows, L::rowPitch, 0, false,
                                                 view.getLayoutComponent());
}
} // namespace T913
