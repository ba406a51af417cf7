// The ladder chart's layouts on a stand-in view: the plain column-major grid and the R9 banks
// (columns, rows, where a tile lies, content height, hit tests, scroll targets), the drop
// marker's lines, the bank strips' colours, the bank header, and views too narrow or too empty
// for the formulas' divisions.
#include "views/RadarchartHeaderR9.h"
#include "views/RadarchartStateR9.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace T913;

/** A view of a given size with plain components as tiles. */
class StandInView : public juce::Component, public RadarchartLayoutView
{
public:
    // Cell count and patch count start equal; a test that needs them to differ sets the fields
    // afterwards. The tiles have no bounds until a layout's placeTiles gives them some.
    StandInView (int width, int cells, int height = 400)
    {
        setSize (width, height);
        cellCount = patchCount = cells;
        for (int i = 0; i < cells; ++i)
            addAndMakeVisible (tiles.add (new juce::Component()));
    }

    juce::Component& getLayoutComponent() override           { return *this; }
    double getScrollStart() const override                   { return scroll; }
    int getCellCount() const override                        { return cellCount; }
    int getPatchCount() const override                       { return patchCount; }
    // OwnedArray returns nullptr for an index out of range, so a missing tile and an index past
    // the end look the same to the layout.
    juce::Component* getTileOf (int index) const override    { return tiles[index]; }
    bool showsNumbers() const override                       { return true; }
    bool isPresetArea() const override                       { return false; }
    // StringArray gives an empty string for an index out of range, so tests that don't check
    // numbers can leave labels unfilled.
    juce::String getNumberLabel (int index) const override   { return labels[index]; }
    float getInsertPosition() const override                 { return insert; }
    bool isTileDragActive() const override                   { return dragging; }
    int getCurrentTileIndex() const override                 { return current; }
    juce::Component* getHeaderComponent() const override     { return header; }
    juce::Colour numberStripColour() const override          { return juce::Colour (20, 100, 120); }
    juce::Colour numberTextColour() const override           { return juce::Colours::white; }
    juce::Font numberFont() const override                   { return juce::Font (12.0f); }

    // The array owns the tiles, and the component just lists them as children. Being a member, it
    // is destroyed before the Component base, so each tile can still detach from a living parent.
    juce::OwnedArray<juce::Component> tiles;
    juce::StringArray labels;
    int cellCount = 0, patchCount = 0, current = -1;
    // Kept as a double because the layouts treat fractions differently: hit tests use them, while
    // scroll targets drop them.
    double scroll = 0.0;
    float insert = LaderLayout::noInsertPosition;
    bool dragging = false;
    juce::Component* header = nullptr;
};

// Both arms become a pointer to the base class, so the tests run the same calls on either layout
// and reach the R9's own versions through it.
std::unique_ptr<RadarchartState> layoutOf (bool r9)
{
    return r9 ? std::make_unique<RadarchartStateR9>() : std::make_unique<RadarchartState>();
}

juce::Image paintedCells (RadarchartState& layout, StandInView& view)
{
    // The image is cleared first, so pixels that nothing paints read as black. The software type
    // keeps the pixels in plain memory, where getPixelAt can read them back.
    juce::Image image (juce::Image::RGB, view.getWidth(), view.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    layout.paintCells (view, g);
    return image;
}

//==============================================================================
struct GeometryCase
{
    const char* name;
    bool r9;
    int width, cells, scroll;
    // The plain layout has no banks and reports 0 for both bank values. With banks, columns is the
    // 3 tiles of a bank and rows is the number of banks, whatever the width.
    int columns, rows, bankColumns, bankRowsPerColumn, content;
    int index;                  // a cell whose tile is placed
    int column, row;            // its column and row (the R9's: position and bank row)
    juce::Point<int> tileAt;    // its tile's top left, with the scroll applied
};
void PrintTo (const GeometryCase& c, std::ostream* os) { *os << c.name; }
class LaderGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Each row checks the counts, then the index's column and row, and last the placed tile, so a
// failure shows which stage of the calculation went wrong first.
TEST_P (LaderGeometry, PlacesTheCellAndSizesTheContent)
{
    const auto& c = GetParam();
    StandInView view (c.width, c.cells);
    // The scroll has to be set before placeTiles, which subtracts it from each tile's y.
    view.scroll = c.scroll;
    auto layout = layoutOf (c.r9);
    EXPECT_EQ (layout->columnCount (view), c.columns);
    EXPECT_EQ (layout->rowCount (view), c.rows);
    EXPECT_EQ (layout->bankColumnCount (view), c.bankColumns);
    EXPECT_EQ (layout->bankRowsPerColumn (view), c.bankRowsPerColumn);
    EXPECT_EQ (layout->contentHeight (view), c.content);
    EXPECT_EQ (layout->columnOfIndex (view, c.index), c.column);
    EXPECT_EQ (layout->rowOfIndex (view, c.index), c.row);

    layout->placeTiles (view);
    // Tiles are 95 by 112 in rows 114 apart. The hit test below works back from this position, so
    // both must apply the same scroll.
    EXPECT_EQ (view.tiles[c.index]->getBounds(), juce::Rectangle<int> (c.tileAt.x, c.tileAt.y, 95, 112));
    // The tile's own middle finds it again.
    EXPECT_EQ (layout->tileIndexAt (view, view.tiles[c.index]->getBounds().getCentre().toFloat()), c.index);
}

// Plain cells run down the columns: with 25 rows, index 30 is column 30 / 25 = 1 and row 30 % 25 =
// 5, so x = 41 + 137 = 178 and y = 1 + 5 * 114 = 571. In the R9, index 150 is bank 150 / 3 = 50;
// with 50 banks per column it opens the second one, at x = 51 + 350 = 401, and y = 17 is just
// under the header. Widths 714 and 730 lie on either side of the change from one bank column to
// two.
INSTANTIATE_TEST_SUITE_P (Examples, LaderGeometry, ::testing::Values (
    GeometryCase { "plain_100_at_600", false, 600, 100, 0,   4, 25, 0, 0, 2850, 30, 1, 5, { 178, 571 } },
    GeometryCase { "plain_100_at_600_scrolled", false, 600, 100, 300, 4, 25, 0, 0, 2850, 30, 1, 5, { 178, 271 } },
    GeometryCase { "plain_index_25_starts_column_2", false, 600, 100, 0, 4, 25, 0, 0, 2850, 25, 1, 0, { 178, 1 } },
    GeometryCase { "plain_10_cells_in_3_rows", false, 600, 10, 0, 4, 3, 0, 0, 342, 9, 3, 0, { 452, 1 } },
    GeometryCase { "plain_140_wide_one_column", false, 140, 10, 0, 1, 10, 0, 0, 1140, 3, 0, 3, { 41, 343 } },
    GeometryCase { "r9_297_at_730", true, 730, 297, 0, 3, 99, 2, 50, 5716, 150, 0, 50, { 401, 17 } },
    GeometryCase { "r9_297_at_730_scrolled", true, 730, 297, 114, 3, 99, 2, 50, 5716, 150, 0, 50, { 401, -97 } },
    GeometryCase { "r9_third_of_a_bank", true, 730, 297, 0, 3, 99, 2, 50, 5716, 5, 2, 1, { 249, 131 } },
    GeometryCase { "r9_297_at_714_one_bank_column", true, 714, 297, 0, 3, 99, 1, 99, 11302, 150, 0, 50, { 51, 5717 } },
    GeometryCase { "r9_narrow_one_bank_column", true, 200, 6, 0, 3, 2, 1, 2, 244, 4, 1, 1, { 150, 131 } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (LaderLayout, AnEmptyGroupDividesByNothingAndFindsNoTile)
{
    for (bool r9 : { false, true })
    {
        // No cells but 100 patches: the row count has to follow the cells, which leaves 0 as a
        // possible divisor in the calls below.
        StandInView view (600, 0);
        view.patchCount = 100;   // before the first rebuild
        view.dragging = true;
        view.insert = 4.4f;
        auto layout = layoutOf (r9);
        EXPECT_EQ (layout->rowCount (view), 0);
        // The R9 still reserves its 16 pixel header.
        EXPECT_EQ (layout->contentHeight (view), r9 ? 16 : 0);
        // The R9 divides by its fixed 3 tiles per bank, so it can answer 3 / 3 = 1 without any
        // rows; the plain layout would divide by the row count and gives -1 instead.
        EXPECT_EQ (layout->rowOfIndex (view, 3), r9 ? 1 : -1);
        EXPECT_EQ (layout->bankColumnOfRow (view, 5), 0);
        EXPECT_EQ (layout->rowInBankColumn (view, 5), 0);
        EXPECT_EQ (layout->scrollPositionFor (view, 7), 0);
        EXPECT_EQ (layout->tileIndexAt (view, { 100.0f, 50.0f }), -1);
        // These two calls have no expectation of their own: they must simply return with no tiles
        // while a drag is active.
        layout->placeTiles (view);
        paintedCells (*layout, view);
    }
}

TEST (LaderLayout, HitTestsLeaveTheStripOutAndGiveABoundaryToTheUpperRow)
{
    StandInView view (600, 100);
    RadarchartState plain;
    EXPECT_EQ (plain.tileIndexAt (view, { 9.0f, 50.0f }), -1) << "left of the first strip";
    // The hit area begins at x = 10 although the tile itself starts at 41, so a click on the
    // number strip counts for its tile.
    EXPECT_EQ (plain.tileIndexAt (view, { 10.0f, 50.0f }), 0);
    EXPECT_EQ (plain.tileIndexAt (view, { 60.0f, 114.0f }), 0) << "the boundary belongs to the upper row";
    EXPECT_EQ (plain.tileIndexAt (view, { 60.0f, 114.5f }), 1);
    view.scroll = 10.5;
    // 104 + 10.5 = 114.5 falls in row 1; with the scroll rounded down to 10 it would be 114, which
    // still belongs to row 0.
    EXPECT_EQ (plain.tileIndexAt (view, { 60.0f, 104.0f }), 1) << "the scroll counts unrounded";

    // A cell without a tile gives none.
    view.tiles.set (2, nullptr);
    // 250 + 10.5 = 260.5 lies in row 2, between 228 and 342, so the position is valid and only the
    // missing tile leads to -1. Setting the slot to nullptr also deleted the old tile.
    EXPECT_EQ (plain.tileIndexAt (view, { 60.0f, 250.0f }), -1);

    StandInView banks (730, 297);
    RadarchartStateR9 r9;
    EXPECT_EQ (r9.tileIndexAt (banks, { 60.0f, 10.0f }), -1) << "the header";
    EXPECT_EQ (r9.tileIndexAt (banks, { 51.0f, 20.0f }), 0);
    // Tile 0 ends at 146 and tile 1 starts at 150, 99 further on than tile 0, so the gap between
    // them belongs to the left one.
    EXPECT_EQ (r9.tileIndexAt (banks, { 148.0f, 20.0f }), 0) << "a tile's hit width is its pitch";
    EXPECT_EQ (r9.tileIndexAt (banks, { 151.0f, 20.0f }), 1);
    // The second bank column's tiles start at 401, and its first bank is 50, hence index 50 * 3 =
    // 150.
    EXPECT_EQ (r9.tileIndexAt (banks, { 420.0f, 20.0f }), 150);
}

//==============================================================================
struct ScrollCase { const char* name; bool r9; int height; double scroll; int index; int expected; };
void PrintTo (const ScrollCase& c, std::ostream* os) { *os << c.name; }
class LaderScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P (LaderScroll, ShowsTheIndexsRowAndLeavesAVisibleOneAlone)
{
    const auto& c = GetParam();
    // These sizes give the plain layout 4 columns of 25 rows and the R9 two bank columns of 50
    // banks; the expected offsets depend on them.
    StandInView view (c.r9 ? 730 : 600, c.r9 ? 297 : 100, c.height);
    view.scroll = c.scroll;
    EXPECT_EQ (layoutOf (c.r9)->scrollPositionFor (view, c.index), c.expected);
}

// A row below the view is aligned with its bottom: plain row 5 ends at 6 * 114 = 684, and 684 -
// 400 = 284. The R9 adds the header, so bank row 4 needs 16 + 5 * 114 - 400 = 186; index 162 is
// bank 54, which is row 4 of the second column and gives the same. Upwards, bank row 10 gives 10 *
// 114 = 1140, which leaves the header's height free above it.
INSTANTIATE_TEST_SUITE_P (Cases, LaderScroll, ::testing::Values (
    ScrollCase { "plain_visible_row_unchanged", false, 400, 100.0, 27, 100 },
    ScrollCase { "plain_row_below_to_the_bottom", false, 400, 0.0, 5, 284 },
    ScrollCase { "plain_row_above_to_the_top", false, 400, 600.0, 2, 228 },
    ScrollCase { "plain_rounds_the_scroll_down", false, 400, 100.7, 27, 100 },
    ScrollCase { "r9_visible_row_unchanged", true, 400, 0.0, 4, 0 },
    ScrollCase { "r9_row_below_with_the_header", true, 400, 0.0, 12, 186 },
    ScrollCase { "r9_second_bank_column_wraps", true, 400, 0.0, 150 + 12, 186 },
    ScrollCase { "r9_row_above_to_the_top", true, 400, 2000.0, 30, 1140 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct MarkerCase
{
    const char* name;
    bool r9;
    // A position between two indices: 4.4 and 4.6 both lie in the gap between tiles 4 and 5.
    float insert;
    // The index of the dragged tile. The R9 compares it with insert to tell a move back from a
    // move on, and draws nothing when the tile would stay where it is.
    int current;
    std::vector<std::array<float, 4>> lines;   // x1, y1, x2, y2
};
void PrintTo (const MarkerCase& c, std::ostream* os) { *os << c.name; }
class LaderMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P (LaderMarker, MarksTheGapBetweenTwoIndices)
{
    const auto& c = GetParam();
    StandInView view (c.r9 ? 730 : 600, c.r9 ? 297 : 100);
    view.insert = c.insert;
    view.current = c.current;
    view.dragging = true;
    auto layout = layoutOf (c.r9);
    const auto lines = layout->insertMarkerLines (view);
    // This must be an ASSERT, because the loop indexes c.lines by the number of lines returned.
    ASSERT_EQ ((size_t) lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& e = c.lines[(size_t) i];
        // Comparing floats exactly works here since the expected coordinates are whole numbers.
        EXPECT_EQ (lines[i], juce::Line<float> (e[0], e[1], e[2], e[3])) << i;
    }
    // Only while a tile drag of the view runs.
    view.dragging = false;
    // Insert position and current tile are unchanged, so the drag state alone has to suppress the
    // lines.
    EXPECT_TRUE (layout->insertMarkerLines (view).isEmpty());
}

// Plain markers are horizontal. Between indices 24 and 25 the gap is split over two columns, so
// one line closes column 0 at 25 * 114 - 1 = 2849 and another opens column 1 at y = 0. R9 markers
// are vertical and as high as a bank row: 0.6 gives x = 147, between tile 0, which ends at 146,
// and tile 1 at 150; 4.4 gives 246, just right of tile 4.
INSTANTIATE_TEST_SUITE_P (Cases, LaderMarker, ::testing::Values (
    MarkerCase { "plain_after_4", false, 4.4f, 2, { { 11, 569, 148, 569 }, { 11, 570, 148, 570 } } },
    MarkerCase { "plain_before_0", false, -0.4f, 3, { { 11, 0, 148, 0 } } },
    MarkerCase { "plain_between_columns", false, 24.6f, 3, { { 11, 2849, 148, 2849 }, { 148, 0, 285, 0 } } },
    MarkerCase { "plain_after_the_last", false, 99.4f, 3, { { 422, 2849, 559, 2849 } } },
    MarkerCase { "r9_back_before_tile_1", true, 0.6f, 5, { { 147, 16, 147, 129 } } },
    MarkerCase { "r9_back_before_the_first", true, -0.4f, 5, { { 50, 16, 50, 129 } } },
    MarkerCase { "r9_on_after_tile_4", true, 4.4f, 1, { { 246, 130, 246, 243 } } },
    MarkerCase { "r9_on_after_tile_152", true, 152.4f, 1, { { 694, 16, 694, 129 } } },
    MarkerCase { "r9_on_itself_nothing", true, 3.4f, 3, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (LaderLayout, BankStripsAlternateTheirColourAndShowTheBankNumber)
{
    StandInView view (730, 297);
    // Three labels per bank, from "01-1" to "99-3"; index 12 gives 12 / 3 + 1 = 5 and so "05-1".
    for (int i = 0; i < 297; ++i)
        view.labels.add (juce::String (i / 3 + 1).paddedLeft ('0', 2) + "-" + juce::String (i % 3 + 1));
    view.scroll = 4 * 114;   // bank row 4 at the top
    RadarchartStateR9 r9;
    const auto image = paintedCells (r9, view);

    // Bank row 4 (the label of index 12, "05-1") and bank row 5, each strip 40 wide.
    const auto strip4 = juce::Rectangle<int> (11, 17, 40, 112);
    const auto strip5 = strip4.translated (0, 114);
    // The sample lies two pixels inside the corner, clear of the number in the middle. Setting the
    // alpha to 255 leaves just the colour channels to compare.
    EXPECT_EQ (image.getPixelAt (strip4.getX() + 2, strip4.getY() + 2).withAlpha ((juce::uint8) 255), juce::Colour (49, 115, 133));
    EXPECT_EQ (image.getPixelAt (strip5.getX() + 2, strip5.getY() + 2).withAlpha ((juce::uint8) 255), juce::Colour (23, 78, 93));
    EXPECT_EQ (RadarchartStateR9::bankStripColour (4), juce::Colour (49, 115, 133));

    // The number's white pixels stand in the strip's middle: "05" alone, not "05-1" (which
    // would reach further out).
    int leftmost = 1000, rightmost = -1;
    // Only the white number passes the brightness limit of 0.9, since the strip's strongest
    // channel is 133 of 255. The loop collects the number's horizontal extent.
    for (int y = strip4.getY(); y < strip4.getBottom(); ++y)
        for (int x = strip4.getX(); x < strip4.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
            {
                leftmost = juce::jmin (leftmost, x);
                rightmost = juce::jmax (rightmost, x);
            }
    // Without this stop, the start values 1000 and -1 would go into the width and centre checks.
    ASSERT_GE (rightmost, 0) << "no number drawn";
    // The font must match numberFont() of the view, or the measured width says nothing about the
    // painted one.
    const int textWidth = juce::roundToInt (juce::Font (12.0f).getStringWidthFloat ("05"));
    EXPECT_LE (rightmost - leftmost + 1, textWidth + 2);
    EXPECT_NEAR ((leftmost + rightmost) / 2.0, strip4.getCentreX(), 3.0);
}

TEST (LaderLayout, PlainStripsAndFramesStandBesideEachTile)
{
    StandInView view (600, 100);
    RadarchartState plain;
    const auto image = paintedCells (plain, view);
    EXPECT_EQ (image.getPixelAt (12, 5).withAlpha ((juce::uint8) 255), juce::Colour (20, 100, 120)) << "strip of cell 0";
    // Columns are 137 apart and start at 11, so column 1 begins at 148, where the frame is
    // painted.
    EXPECT_EQ (image.getPixelAt (11 + 137, 60).withAlpha ((juce::uint8) 255), juce::Colour (128, 128, 128)) << "left frame of column 1";
    EXPECT_EQ (image.getPixelAt (60, 113).withAlpha ((juce::uint8) 255), juce::Colours::black) << "bottom frame of row 0";
}

//==============================================================================
struct HeaderAnswers : RadarchartHeaderListener
{
    int getBankColumnCount() override                { return columns; }
    // Block width plus bank gap, 335 + 15 = 350, equals the distance between the two bank columns'
    // tiles, 401 - 51.
    int getBankBlockWidth() override                 { return 335; }
    juce::Colour getNumberStripColour() override     { return juce::Colour (20, 100, 120); }
    int getHeaderLeft() override                     { return 10; }
    int getBankGap() override                        { return 15; }
    int getHeaderHeight() override                   { return 16; }
    int getBankLabelWidth() override                 { return 40; }
    int getPatchColumnWidth() override               { return 95; }
    int getPatchColumnGap() override                 { return 4; }
    juce::Colour getNumberTextColour() override      { return juce::Colours::white; }
    juce::Font getNumberFont() override              { return juce::Font (12.0f); }
    // Not const, so that the test can take the bank columns away between two paints.
    int columns = 2;
};

TEST (LaderHeader, PaintsOneBlockPerBankColumnLinedUpWithTheTiles)
{
    // Declared before the header, which is given a plain pointer to it, so it is destroyed after
    // the header.
    HeaderAnswers answers;
    RadarchartHeaderR9 header;
    header.setSize (710, 16);
    header.setListener (&answers);
    juce::Image image (juce::Image::RGB, 710, 16, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // Paints the component straight into the image, so no window is needed.
        header.paintEntireComponent (g, true);
    }
    const juce::Colour fill (39, 105, 123);
    const auto at = [&] (int x, int y) { return image.getPixelAt (x, y).withAlpha ((juce::uint8) 255); };
    EXPECT_EQ (at (12, 2), fill) << "first block";
    // The second block starts at 10 + 350 = 360; the sample is again two pixels inside.
    EXPECT_EQ (at (362, 2), fill) << "second block at 350 + 10";
    // The first block ends at 10 + 335 = 345, so 352 lies within the 15 pixel gap.
    EXPECT_EQ (at (352, 8), juce::Colours::black) << "the gap between the blocks";
    EXPECT_EQ (at (10 + 40 + 1, 8), juce::Colours::black) << "after BANK";
    // 147 lies between tile 0, which ends at 146, and tile 1 at 150, so the captions' gap matches
    // the tiles' gap.
    EXPECT_EQ (at (10 + 40 + 95 + 2, 8), juce::Colours::black) << "between captions 1 and 2";

    // Without a listener (or no bank column) the header paints nothing.
    answers.columns = 0;
    // A second image is needed because the first one already holds the painted blocks. The header
    // asks for the column count while painting, so changing the answer is enough.
    juce::Image blank (juce::Image::RGB, 710, 16, true, juce::SoftwareImageType());
    {
        juce::Graphics g (blank);
        header.paintEntireComponent (g, true);
    }
    // The same pixel had the fill colour in the first image.
    EXPECT_EQ (blank.getPixelAt (12, 2).withAlpha ((juce::uint8) 255), juce::Colours::black);
}
} // namespace
