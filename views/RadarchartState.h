#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The ladder chart's fixed numbers (pixels): where a cell's number strip and tile lie in its
    column and row, and the scroll bar at the right edge. */
struct LaderLayout
{
    static constexpr int columnPitch = 137;
    static constexpr int rowPitch = 114;
    static constexpr int stripLeft = 11;
    static constexpr int tileTop = 1;
    static constexpr int stripWidth = 30;
    static constexpr int stripHeight = 112;
    static constexpr int tileLeft = 41;
    static constexpr int tileWidth = 95;
    static constexpr int tileHeight = 112;
    static constexpr int scrollBarWidth = 20;
    /** A view narrower than this still shows one column. */
    static constexpr int oneColumnWidth = scrollBarWidth + columnPitch;
    /** The insert position while no drop marker is shown. */
    static constexpr float noInsertPosition = -2.0f;
};

/** What a chart layout reads of the ladder view it lays out, and the tiles and header it
    places. The ladder view implements it (tests give a stand-in). Message thread. */
class RadarchartLayoutView
{
public:
    virtual ~RadarchartLayoutView() = default;

    /** The view itself: its width and height are the layout's. */
    virtual juce::Component& getLayoutComponent() = 0;
    /** The scroll bar's start, unrounded. */
    virtual double getScrollStart() const = 0;
    /** The cells laid out, and the patches of the shown group. */
    virtual int getCellCount() const = 0;
    virtual int getPatchCount() const = 0;
    /** The tile of a cell, or null (no tile there). */
    virtual juce::Component* getTileOf (int index) const = 0;
    /** True while the number strips are shown (a group is shown). */
    virtual bool showsNumbers() const = 0;
    /** A pedal's Preset Area is shown: no drop marker. */
    virtual bool isPresetArea() const = 0;
    /** The number text of a cell; empty when it has none. */
    virtual juce::String getNumberLabel (int index) const = 0;
    /** The drop marker's place (LaderLayout::noInsertPosition for none). */
    virtual float getInsertPosition() const = 0;
    /** A tile drag started by this view is running (the marker is drawn only then). */
    virtual bool isTileDragActive() const = 0;
    /** The index of the current tile (the dragged one), -1 without one. */
    virtual int getCurrentTileIndex() const = 0;
    /** The bank header, or null. */
    virtual juce::Component* getHeaderComponent() const = 0;
    /** The number strips' colour, their text colour and font. */
    virtual juce::Colour numberStripColour() const = 0;
    virtual juce::Colour numberTextColour() const = 0;
    virtual juce::Font numberFont() const = 0;

    int getLayoutWidth()                 { return getLayoutComponent().getWidth(); }
    int getLayoutHeight()                { return getLayoutComponent().getHeight(); }
    /** The scroll start as the cells are placed by it (its integer part). */
    int getScroll() const                { return (int) getScrollStart(); }
};

/** The ladder chart's plain layout: cells column-major (cell k in column k / rows, row
    k % rows) for every model. The layout has no state: every number comes from the view, so a
    layout can be replaced at any time. Message thread.

    Tiles are placed by placeTiles (after a rebuild, a resize and each scroll step), not while
    painting; paintCells paints the frames, the number strips and the drop marker under them. */
class RadarchartState
{
public:
    RadarchartState() = default;
    virtual ~RadarchartState() = default;

    /** Frames, number strips (while numbers are shown) and, unless a Preset Area is shown, the
        drop marker; cells outside the graphics' clip are left out. */
    virtual void paintCells (RadarchartLayoutView& view, juce::Graphics& g);
    /** Every tile at its cell, and the header (if any) at its place. */
    virtual void placeTiles (RadarchartLayoutView& view);
    virtual void placeTile (RadarchartLayoutView& view, int index, int column, int row);
    virtual void paintCellFrame (RadarchartLayoutView& view, juce::Graphics& g, int column, int row);
    /** The index of the first cell (in index order) under the point that has a tile; -1 for
        none. A point on the boundary of two rows belongs to the upper one. */
    virtual int tileIndexAt (RadarchartLayoutView& view, juce::Point<float> point);
    /** Never less than one, however narrow the view. */
    virtual int columnCount (RadarchartLayoutView& view);
    virtual void paintInsertMarker (RadarchartLayoutView& view, juce::Graphics& g);
    /** The lines the drop marker is drawn of (none while no tile drag runs). */
    virtual juce::Array<juce::Line<float>> insertMarkerLines (RadarchartLayoutView& view);
    /** The scroll start that shows the index's row: unchanged while it is visible. */
    virtual int scrollPositionFor (RadarchartLayoutView& view, int index);
    /** Row and column of an index; -1 outside the shown group's patches. */
    virtual int rowOfIndex (RadarchartLayoutView& view, int index);
    virtual int columnOfIndex (RadarchartLayoutView& view, int index);
    virtual int bankBlockWidth()                                   { return 0; }
    virtual int bankColumnCount (RadarchartLayoutView&)            { return 0; }
    virtual void paintNumberCell (RadarchartLayoutView& view, juce::Graphics& g, int index, int column, int row);
    virtual int bankRowsPerColumn (RadarchartLayoutView&)          { return 0; }
    virtual int bankColumnOfRow (RadarchartLayoutView&, int)       { return 0; }
    virtual int rowInBankColumn (RadarchartLayoutView&, int)       { return 0; }
    virtual int contentHeight (RadarchartLayoutView& view);
    virtual int headerLeft()                                       { return 0; }
    virtual int bankGap()                                          { return 0; }
    virtual int headerHeight()                                     { return 0; }
    virtual int bankLabelWidth()                                   { return 0; }
    virtual int patchColumnWidth()                                 { return 0; }
    virtual int patchColumnGap()                                   { return 0; }
    /** True when the arrow keys walk the cells row by row (a layout of banks). */
    virtual bool wrapsRowMajor()                                   { return false; }

    /** The rows: the cells over the columns, rounded up; 0 without cells. */
    int rowCount (RadarchartLayoutView& view);

protected:
    /** The cells of a row band [top, top + height) of the view's content that the clip shows. */
    static bool isRowVisible (const juce::Graphics& g, int top, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadarchartState)
};
} // namespace T913
