// The list grid's cell orders as tables: sizes for a patch count, index arithmetic, R9 bank
// blocks and their hit test, walks through runs of cells; and the plain editable table's
// numbering and bounds. No window is needed: the grid is laid out and asked directly.
#include "views/PatchViewListEditableTable.h"
#include "views/HorizontalTableStateR9.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace T913;

/** A grid of a width laid out by an order for a count, every cell holding a patch below it. */
struct LaidOutGrid
{
    // Lays the grid out without a window, in the order the steps depend on: the cell order first,
    // since the layout is asked of it; then the row and column counts for this width; then cell
    // sizes, the cells themselves, the patch count and the scroll ranges.
    LaidOutGrid (TableState* order, int width, int count, int cellWidth = 125, int cellHeight = 16)
    {
        grid.setCellOrder (order);
        grid.setSize (width, 344);
        grid.setVerticalBarShown (true);
        grid.getCellOrder().layoutForCount (grid, count, cellWidth);
        grid.setAllRowHeights (cellHeight);
        grid.setAllColumnWidths (cellWidth);
        grid.buildGrid();
        grid.setPatchCount (count);
        grid.getCellOrder().updateScrollRanges (grid);
        // The grid is a full rectangle and may have more cells than patches: 100 patches in 17
        // rows of 6 make 102 cells, so indices 100 and 101 are marked as holding none.
        for (int r = 0; r < grid.getRowCount(); ++r)
            for (int c = 0; c < grid.getColumnCount(); ++c)
                grid.setHoldsPatch (r, c, grid.cellIndexOf (r, c) < count);
    }

    TableState& order()   { return grid.getCellOrder(); }

    PatchViewListEditableTable grid;
};

enum class Order { columns, banks };
// Returns a new order for the grid under test. The casts give both branches of the conditional one
// common type, which it needs.
TableState* make (Order o)
{
    return o == Order::columns ? (TableState*) new VerticalTableState() : (TableState*) new HorizontalTableStateR9();
}

//==============================================================================
struct LayoutCase { const char* name; Order order; int count; int width; int cellWidth; int rows; int columns; };
// GoogleTest finds this by its name and argument types and prints the case's name in a failure
// instead of the struct's raw bytes. The other case types below do the same.
void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }
class CellOrderLayout : public ::testing::TestWithParam<LayoutCase> {};

// Checks the row and column counts alone. A width with no room for a cell or block, or a count of
// 0, must give 0 rows and 0 columns together.
TEST_P (CellOrderLayout, SizesTheGridForTheCountWithoutDividingByZero)
{
    const auto& c = GetParam();
    LaidOutGrid g (make (c.order), c.width, c.count, c.cellWidth);
    EXPECT_EQ (g.grid.getRowCount(), c.rows);
    EXPECT_EQ (g.grid.getColumnCount(), c.columns);
}

// By columns, the width sets the column count and the rows round up: 772 / 125 gives 6 columns and
// 100 / 6 gives 17 rows, while 749 gives 5 and 20. By banks there are 3 columns whatever the
// width, and 100 / 3 rounds up to 34 rows; the width just has to hold one block of 40 + 3 x 85 =
// 295 pixels.
INSTANTIATE_TEST_SUITE_P (Cases, CellOrderLayout, ::testing::Values (
    LayoutCase { "columns_100_in_six", Order::columns, 100, 772, 125, 17, 6 },
    LayoutCase { "columns_exactly_six_wide", Order::columns, 100, 750, 125, 17, 6 },
    LayoutCase { "columns_one_pixel_short_of_six", Order::columns, 100, 749, 125, 20, 5 },
    LayoutCase { "columns_a_single_patch", Order::columns, 1, 772, 125, 1, 6 },
    LayoutCase { "columns_empty_group", Order::columns, 0, 772, 125, 0, 0 },
    LayoutCase { "columns_narrower_than_a_cell", Order::columns, 100, 124, 125, 0, 0 },
    LayoutCase { "columns_no_width_at_all", Order::columns, 100, 0, 125, 0, 0 },
    LayoutCase { "banks_297", Order::banks, 297, 772, 85, 99, 3 },
    LayoutCase { "banks_100_end_in_a_short_bank", Order::banks, 100, 772, 85, 34, 3 },
    LayoutCase { "banks_one_block_just_fits", Order::banks, 297, 295, 85, 99, 3 },
    LayoutCase { "banks_no_block_fits", Order::banks, 297, 294, 85, 0, 0 },
    LayoutCase { "banks_empty_group", Order::banks, 0, 772, 85, 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct IndexCase { const char* name; Order order; int row; int column; int index; };
void PrintTo (const IndexCase& c, std::ostream* os) { *os << c.name; }
class CellOrderIndex : public ::testing::TestWithParam<IndexCase> {};

// Row and column to index and back must be inverse to each other, also for the cells after the
// last patch, which have an index but hold nothing.
TEST_P (CellOrderIndex, NamesEachCellByItsIndexBothWays)
{
    const auto& c = GetParam();
    // 100 patches: 17 rows of 6 columns, or 34 banks of 3.
    LaidOutGrid g (make (c.order), c.order == Order::columns ? 772 : 905, 100, c.order == Order::columns ? 125 : 85);
    EXPECT_EQ (g.order().cellIndex (g.grid, c.row, c.column), c.index);
    EXPECT_EQ (g.order().rowOfIndex (g.grid, c.index), c.row);
    EXPECT_EQ (g.order().columnOfIndex (g.grid, c.index), c.column);
    // The built cell carries the same index as the arithmetic. Mind the argument order:
    // getListCell takes the row first, cellHoldsPatch the column first.
    EXPECT_EQ (g.grid.getListCell (c.row, c.column)->patchIndex, c.index);
    EXPECT_EQ (g.grid.cellHoldsPatch (c.column, c.row), c.index < 100);
}

// By columns the index is column x 17 + row, so row 14 of column 5 is 5 x 17 + 14 = 99. By banks
// it is row x 3 + column, so row 33, column 0 is also 99.
INSTANTIATE_TEST_SUITE_P (Cases, CellOrderIndex, ::testing::Values (
    IndexCase { "columns_first", Order::columns, 0, 0, 0 },
    IndexCase { "columns_down_the_first_column", Order::columns, 16, 0, 16 },
    IndexCase { "columns_top_of_the_second", Order::columns, 0, 1, 17 },
    IndexCase { "columns_last_patch", Order::columns, 14, 5, 99 },
    IndexCase { "columns_first_empty_cell", Order::columns, 15, 5, 100 },
    IndexCase { "columns_last_cell_holds_no_patch", Order::columns, 16, 5, 101 },
    IndexCase { "banks_first", Order::banks, 0, 0, 0 },
    IndexCase { "banks_across_a_bank", Order::banks, 0, 2, 2 },
    IndexCase { "banks_second_bank", Order::banks, 1, 0, 3 },
    IndexCase { "banks_last_patch", Order::banks, 33, 0, 99 },
    IndexCase { "banks_after_the_last", Order::banks, 33, 1, 100 }),
    [] (const auto& info) { return std::string (info.param.name); });

// A count of 0 leaves no rows and no columns, so index arithmetic has nothing to divide by. The
// answers must be -1 or false for both orders.
TEST (CellOrder, WithoutCellsEveryIndexQuestionAnswersMinusOne)
{
    for (auto o : { Order::columns, Order::banks })
    {
        LaidOutGrid g (make (o), 772, 0);
        EXPECT_EQ (g.order().cellIndex (g.grid, 0, 0), -1);
        EXPECT_EQ (g.order().rowOfIndex (g.grid, 3), -1);
        EXPECT_EQ (g.order().columnOfIndex (g.grid, 3), -1);
        int row = 0, column = 0;
        EXPECT_FALSE (g.order().cellOfIndex (g.grid, 0, row, column));
        EXPECT_EQ (g.grid.cellIndexAt (10, 10), -1);
        EXPECT_EQ (g.grid.currentIndex(), -1);
        // Painting goes into an image in memory, so no window is needed. No expectation follows:
        // the test passes here when both calls return.
        juce::Image image (juce::Image::ARGB, 772, 344, true);
        juce::Graphics gr (image);
        g.grid.paint (gr);   // nothing to paint, nothing divided
        g.order().paintHeader (g.grid, gr, 16, 0);
    }
}

//==============================================================================
struct BlockCase { const char* name; int gridWidth; int blockWidth; int blocks; };
void PrintTo (const BlockCase& c, std::ostream* os) { *os << c.name; }
class BankBlocks : public ::testing::TestWithParam<BlockCase> {};

// Checks how many blocks fit side by side when a gap of 10 pixels lies between neighbours but none
// is needed after the last.
TEST_P (BankBlocks, FitTenPixelsApart)
{
    EXPECT_EQ (HorizontalTableStateR9::blocksFor (GetParam().gridWidth, GetParam().blockWidth), GetParam().blocks);
}

// Three blocks need 3 x 295 + 2 x 10 = 905 pixels, so 904 holds two. A grid width or block width
// of 0 answers 0.
INSTANTIATE_TEST_SUITE_P (Widths, BankBlocks, ::testing::Values (
    BlockCase { "w772", 772, 295, 2 },
    BlockCase { "w904_one_pixel_short_of_three", 904, 295, 2 },
    BlockCase { "w905", 905, 295, 3 },
    BlockCase { "w294_none", 294, 295, 0 },
    BlockCase { "no_width", 0, 295, 0 },
    BlockCase { "no_block_width", 772, 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

struct HitCase { const char* name; int x; int y; int row; int column; };
void PrintTo (const HitCase& c, std::ostream* os) { *os << c.name; }
class BankHit : public ::testing::TestWithParam<HitCase> {};

// Hit-tests points against the cells. A point on the bank numbers, in a gap or past the cells must
// answer -1 for both row and column.
TEST_P (BankHit, FindsTheCellInItsBlockOrNone)
{
    // 297 patches in three blocks of 33 banks; block j starts at j x 305, its cells 40 further.
    LaidOutGrid g (new HorizontalTableStateR9(), 905, 297, 85);
    ASSERT_EQ (HorizontalTableStateR9::rowsPerBlock (g.grid), 33);
    // The start values are neither -1 nor an expected answer, so a call that leaves them untouched
    // fails the test.
    int column = 7, row = 7;
    g.order().getCellAt (g.grid, GetParam().x, GetParam().y, column, row);
    EXPECT_EQ (row, GetParam().row);
    EXPECT_EQ (column, GetParam().column);
    if (row >= 0)
    {
        // The reverse question must agree: the bounds of the cell found contain the point, give or
        // take one pixel. A miss has no cell to ask about.
        EXPECT_TRUE (g.grid.getCellBounds (column, row).expanded (1).contains (GetParam().x, GetParam().y));
    }
}

// The row counts on through the blocks: in block 2, y = 32 x 16 + 3 is its row 32, so the bank is
// 2 x 33 + 32 = 98. A block covers 295 of its 305 pixels, so x = 300 falls in the gap, and y = 33
// x 16 + 5 lies below its last bank.
INSTANTIATE_TEST_SUITE_P (Points, BankHit, ::testing::Values (
    HitCase { "first_cell", 45, 3, 0, 0 },
    HitCase { "third_column", 40 + 170 + 5, 20, 1, 2 },
    HitCase { "bank_34_opens_block_1", 305 + 40 + 3, 3, 33, 0 },
    HitCase { "last_bank", 610 + 40 + 3, 32 * 16 + 3, 98, 0 },
    HitCase { "bank_number_column", 20, 3, -1, -1 },
    HitCase { "between_blocks", 300, 3, -1, -1 },
    HitCase { "below_the_last_bank_of_a_block", 50, 33 * 16 + 5, -1, -1 },
    HitCase { "last_column_of_the_last_block", 904, 3, 66, 2 },
    HitCase { "right_of_the_last_block", 906, 3, -1, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (CellOrder, TheBankTableScrollsOverOneBlocksHeight)
{
    LaidOutGrid g (new HorizontalTableStateR9(), 905, 297, 85);
    // The blocks stand side by side, so the scroll range covers the 33 banks of one block, not all
    // 99. Bank 33 therefore starts again at y = 0, at x = 305 + 40 = 345.
    EXPECT_EQ ((int) g.grid.getVerticalBar().getMaximumRangeLimit(), 33 * 16);
    EXPECT_EQ (g.grid.getCellBounds (0, 33), juce::Rectangle<int> (345, 0, 85, 16));
    EXPECT_EQ (g.order().getHeaderHeight (g.grid), 0) << "until the view sets it";
    g.grid.setHeaderHeight();
    EXPECT_EQ (g.order().getHeaderHeight (g.grid), 16);
    // The column order has no header: it answers 0 even for this grid, whose header height has
    // just been set.
    EXPECT_EQ (VerticalTableState().getHeaderHeight (g.grid), 0);
}

//==============================================================================
struct RunCase { const char* name; Order order; int first; int last; std::vector<int> added; };
void PrintTo (const RunCase& c, std::ostream* os) { *os << c.name; }
class CellRun : public ::testing::TestWithParam<RunCase> {};

// Selects from a first to a last index, both included. The selected indices are compared in order,
// so the list must come out ascending as well as complete.
TEST_P (CellRun, AddsTheCellsFromTheStartInCellOrder)
{
    const auto& c = GetParam();
    LaidOutGrid g (make (c.order), c.order == Order::columns ? 772 : 905, 100, c.order == Order::columns ? 125 : 85);
    int row = 0, column = 0;
    // selectRun takes the starting cell along with the index, so the two must name the same cell.
    ASSERT_TRUE (g.order().cellOfIndex (g.grid, c.first, row, column));
    g.order().selectRun (g.grid, row, column, c.first, c.last);
    EXPECT_EQ (g.grid.selectedIndices(), juce::Array<int> (c.added.data(), (int) c.added.size()));
}

// Column 0 ends at index 16, so the run 15 to 18 takes its last two cells and then the top two of
// column 1. Bank 0 ends at index 2, so 1 to 4 goes on into bank 1. A last index below the first
// selects nothing, not even the first cell.
INSTANTIATE_TEST_SUITE_P (Runs, CellRun, ::testing::Values (
    RunCase { "one_cell", Order::columns, 5, 5, { 5 } },
    RunCase { "last_before_first_adds_nothing", Order::columns, 5, 4, {} },
    RunCase { "down_into_the_next_column", Order::columns, 15, 18, { 15, 16, 17, 18 } },
    RunCase { "across_into_the_next_bank", Order::banks, 1, 4, { 1, 2, 3, 4 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Starts at the last cell of a line in each order: row 16 of 17 steps to the top of the next
// column, and column 2 of 3 steps to the start of the next bank.
TEST (CellOrder, OneStepOnGoesDownThenOnOrRightThenOn)
{
    LaidOutGrid columns (new VerticalTableState(), 772, 100);
    int row = 16, column = 0;
    columns.order().advanceCell (columns.grid, row, column);
    EXPECT_EQ (juce::Point<int> (column, row), juce::Point<int> (1, 0));
    LaidOutGrid banks (new HorizontalTableStateR9(), 905, 100, 85);
    row = 0;
    column = 2;
    banks.order().advanceCell (banks.grid, row, column);
    EXPECT_EQ (juce::Point<int> (column, row), juce::Point<int> (0, 1));
}

TEST (CellOrder, AResizeKeepsTheSelectedPatchesAndTheCurrentIndex)
{
    // Six columns become five: the indices stay, the cells move.
    LaidOutGrid g (new VerticalTableState(), 772, 100);
    // Index 40 is row 6 of column 2 while columns have 17 rows. After the resize, 700 / 125 gives
    // 5 columns of 20 rows, and 40 becomes row 0 of column 2.
    g.grid.restoreSelection (40, false);
    ASSERT_EQ (g.grid.currentIndex(), 40);
    g.grid.setRestoreMode (1);
    // The selection and the old size are noted before setSize and the new layout, because
    // buildGrid makes the grid anew.
    g.grid.prepareRebuild (false);
    g.grid.rememberGridSize();
    g.grid.setSize (700, 344);
    g.order().layoutForCount (g.grid, 100, 125);
    g.grid.setAllRowHeights (16);
    g.grid.setAllColumnWidths (125);
    g.grid.buildGrid();
    // The marks are set again from the new indices, before the selection is restored onto the
    // cells.
    for (int r = 0; r < g.grid.getRowCount(); ++r)
        for (int c = 0; c < g.grid.getColumnCount(); ++c)
            g.grid.setHoldsPatch (r, c, g.grid.cellIndexOf (r, c) < 100);
    // The index passed is 0, yet 40 must come back: in this restore mode the remembered selection
    // counts, not the argument.
    g.grid.restoreSelection (0, false);
    EXPECT_EQ (g.grid.getColumnCount(), 5);
    EXPECT_EQ (g.grid.currentIndex(), 40);
    EXPECT_EQ (g.grid.selectedIndices(), juce::Array<int> ({ 40 }));
    EXPECT_TRUE (g.grid.getListCell (g.grid.getCurrentRow(), g.grid.getCurrentColumn())->current);
}

//==============================================================================
// The plain editable table.

struct RecordingOwner : EditableTableListener
{
    bool nameCommitted (EditableTable*, const juce::String&, int, int) override   { return true; }
    // Notes the question, then answers with `allow`, so a test can refuse a selection and still
    // see that it was asked. The notes give the column first.
    bool maySelectCell (EditableTable*, int column, int row) override
    {
        calls.add ("may:" + juce::String (column) + "," + juce::String (row));
        return allow;
    }
    void cellSelected (EditableTable*, int column, int row) override
    {
        calls.add ("selected:" + juce::String (column) + "," + juce::String (row));
    }
    void cellDropped (EditableTable*, int, int, int, int) override {}
    juce::StringArray calls;
    bool allow = true;
};

class PlainTable : public ::testing::Test
{
protected:
    // Three rows of 20 and four columns of 90 fill 360 x 60 of the table's 400 x 100 pixels, which
    // leaves a margin to the right and below for points outside the grid.
    void SetUp() override
    {
        table.setSize (400, 100);
        table.setRowCount (3);
        table.setColumnCount (4);
        table.setAllRowHeights (20);
        table.setAllColumnWidths (90);
        table.listener = &owner;
        table.buildGrid();
    }

    // Hands the table a made-up press at the middle of the cell, straight to mouseDown and with no
    // release after it.
    void press (int column, int row)
    {
        const auto p = table.getCellBounds (column, row).getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        table.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                                           juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &table, &table, now, p, now, 1, false));
    }

    EditableTable table;
    RecordingOwner owner;
};

TEST_F (PlainTable, NumbersItsCellsDownTheColumns)
{
    // getCell takes row, then column. The number counts from zero down the columns of 3 rows:
    // column 2, row 1 is 2 x 3 + 1 = 7. The name is row, then column.
    auto* cell = table.getCell (1, 2);
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->prefix, "007: ");
    EXPECT_EQ (cell->getName(), "1_2");
    EXPECT_EQ (cell->getColumn(), 2);
    EXPECT_EQ (cell->getRow(), 1);
    EXPECT_EQ (table.getCell (3, 0), nullptr);
    EXPECT_EQ (table.getCellBounds (2, 1), juce::Rectangle<int> (180, 20, 90, 20));
    EXPECT_EQ (table.getCellBounds (4, 0), juce::Rectangle<int> (360, 60, 0, 0)) << "outside: the totals";
    int column = -1, row = -1;
    // A point past the cells gives the column and row counts here, where the bank order's hit test
    // gives -1.
    table.getCellAt (395, 70, column, row);
    EXPECT_EQ (juce::Point<int> (column, row), juce::Point<int> (4, 3)) << "past the grid: the counts";
    EXPECT_TRUE (table.getCell (0, 0)->selected) << "the current cell";
}

TEST_F (PlainTable, APressSelectsThroughTheOwnerAndOnTheCurrentCellOnlyArmsADrag)
{
    press (2, 1);
    // The owner is asked first and told afterwards, once each.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "may:2,1", "selected:2,1" }));
    EXPECT_EQ (table.getCurrentColumn(), 2);
    EXPECT_TRUE (table.getCell (1, 2)->selected);
    EXPECT_FALSE (table.getCell (0, 0)->selected);

    owner.calls.clear();
    press (2, 1);
    EXPECT_TRUE (owner.calls.isEmpty()) << "the current cell is not asked about again";

    owner.allow = false;
    press (0, 2);
    // After a refusal the question is the single call noted, and the current cell stays where it
    // was.
    EXPECT_EQ (owner.calls, juce::StringArray ({ "may:0,2" }));
    EXPECT_EQ (table.getCurrentColumn(), 2);
    EXPECT_EQ (table.getCurrentRow(), 1);

    // A double click on a cell that is not selected opens nothing.
    const auto p = table.getCellBounds (0, 2).getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    table.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
                                              juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                              &table, &table, now, p, now, 2, false));
    EXPECT_EQ (table.getEditedCell(), nullptr);
    EXPECT_FALSE (table.getCell (2, 0)->isEditing());

    // `allow` is still false here, so going to the first cell does not depend on the owner's
    // consent.
    table.selectFirstCell();
    EXPECT_TRUE (table.getCell (0, 0)->selected);
    EXPECT_FALSE (table.getCell (1, 2)->selected);
}
} // namespace
