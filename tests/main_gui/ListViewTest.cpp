// The list view inside the real main component: its grid's geometry per model and pedal, the
// selection by mouse and keys, renaming, and what the pedal's side asks of it.
#include "ListViewFixture.h"

#include "base/AppPaths.h"
#include "guiservices/ToolTipEx.h"
#include "views/HorizontalTableStateR9.h"

namespace tpviews
{
namespace
{
// Renders at scale 1, so a pixel in the image has the same coordinates as in the component and the
// tests can use cell positions directly.
juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}

// Compares exactly, without tolerance, and leaves alpha out. A caller that needs to know whether
// anything was painted has to look at alpha itself, as the geometry test does.
bool sameColour (juce::Colour a, juce::Colour b)
{
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
}
} // namespace

class ListView : public ListViewFixture
{
protected:
    /** A library group of the model in a file of its own, shown at the examples' size. */
    void showPcGroup (juce::uint32 flags, int count = -1)
    {
        // The group stays in a member because the view gets only a raw pointer to it, and the
        // tests change or read its patches after this helper has returned.
        set = namedGroup (flags, count);
        set->filePath = scratch.folder.getChildFile ("group." + groupExtensionOfModel (flags)).getFullPathName();
        // The file is written before the group is shown, so a rename has a file to store into and
        // a test can load it back. If the save fails, the group is never shown.
        ASSERT_TRUE (set->saveFile (juce::File (set->filePath)).wasOk());
        showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    }

    ScratchFolder scratch;
    std::unique_ptr<PatchSet> set;
};

//==============================================================================
// Geometry: the grid's place, its cells and the cell order per current pedal.

struct ListGeometryCase
{
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique and use only letters, digits and underscores.
    const char* name;
    const char* pedal;         // nullptr: no pedal
    juce::uint32 groupFlags;
    // Goes straight to namedGroup: -1 yields a full group, 100 patches for the R6, and 0 yields an
    // empty one.
    int count;
    int viewWidth;
    // The grid starts at x 16 and is 28 narrower than the view: 800 gives 772. Under a bank header
    // it moves down by 16 and loses 16 in height, from 344 to 328.
    juce::Rectangle<int> gridBounds;
    // For a bank table, rows are banks and columns are the three patches of a bank, however many
    // blocks stand side by side. Otherwise they are the visible rows and columns.
    int rows, columns, cellWidth, cellHeight;
    bool bankTable;
};
void PrintTo (const ListGeometryCase& c, std::ostream* os) { *os << c.name; }

// Derives from the fixture itself, not from ListView, because its groups need no file on disk.
// Each test body owns its group.
class ListGeometry : public ListViewFixture, public ::testing::WithParamInterface<ListGeometryCase> {};

TEST_P (ListGeometry, FollowsTheCurrentPedalsModelAndHasNoCellsWhereNoneFit)
{
    const auto& c = GetParam();
    if (c.pedal != nullptr)
        startList ({ c.pedal });
    else
        startList ({});
    auto set = namedGroup (c.groupFlags, c.count);
    showSized (PatchInfoFromTree::kPcGroupFile, set.get(), 0, c.viewWidth, 400);

    EXPECT_EQ (grid().getBounds(), c.gridBounds);
    EXPECT_EQ (grid().getRowCount(), c.rows);
    EXPECT_EQ (grid().getColumnCount(), c.columns);
    // The pointer form of the cast gives null for another type, so this tells which cell order the
    // grid has taken for the current pedal.
    EXPECT_EQ (dynamic_cast<HorizontalTableStateR9*> (&grid().getCellOrder()) != nullptr, c.bankTable);
    // Cases with cells end here. What follows holds only for a grid of no rows and no columns.
    if (c.rows > 0)
    {
        EXPECT_EQ (grid().getColumnWidth (0), c.cellWidth);
        EXPECT_EQ (grid().getRowHeight (0), c.cellHeight);
        return;
    }

    // No cells: nothing painted, no cell under any point, no pedal-side selection.
    EXPECT_EQ (grid().cellIndexAt (10, 10), -1);
    EXPECT_EQ (grid().getCellOrder().cellIndex (grid(), 0, 0), -1);
    EXPECT_EQ (grid().getCellOrder().rowOfIndex (grid(), 5), -1);
    EXPECT_FALSE (list().selectPatchByIndex (0, 0));
    const auto image = snapshotOf (grid());
    // Every third pixel is enough to catch a painted cell or line. The strip at the right is left
    // out because a scroll bar may be drawn there. Alpha 0 means that nothing was painted at that
    // point.
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth() - EditableTable::scrollBarThickness; x += 3)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

// In columns, 772 / 125 gives 6 columns and 100 patches then need 17 rows. In banks, an R6 group
// needs 34 rows, as 100 / 3 leaves one over. A grid of 92 is narrower than one cell of 125, and
// one of 272 is narrower than a block of 40 + 3 * 85 = 295, so both end up with no cells.
INSTANTIATE_TEST_SUITE_P (Cases, ListGeometry, ::testing::Values (
    ListGeometryCase { "r6v2_pedal", "R6v2", kModelR6v2, -1, 800, { 16, 0, 772, 344 }, 17, 6, 125, 16, false },
    ListGeometryCase { "no_pedal", nullptr, kModelR6, -1, 800, { 16, 0, 772, 344 }, 17, 6, 125, 16, false },
    ListGeometryCase { "r6_pedal_has_no_order_of_its_own", "R6", kModelR6, -1, 800, { 16, 0, 772, 344 }, 17, 6, 125, 16, false },
    ListGeometryCase { "r9_pedal_bank_table", "R9", kModelR9, -1, 800, { 16, 16, 772, 328 }, 99, 3, 85, 16, true },
    ListGeometryCase { "r9_pedal_shows_an_r6_group_in_banks", "R9", kModelR6, -1, 800, { 16, 16, 772, 328 }, 34, 3, 85, 16, true },
    ListGeometryCase { "empty_group", "R6v2", kModelR6v2, 0, 800, { 16, 0, 772, 344 }, 0, 0, 125, 16, false },
    ListGeometryCase { "narrower_than_one_cell", "R6v2", kModelR6v2, -1, 120, { 16, 0, 92, 344 }, 0, 0, 125, 16, false },
    ListGeometryCase { "r9_without_room_for_a_block", "R9", kModelR9, -1, 300, { 16, 16, 272, 328 }, 0, 0, 85, 16, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListView, TheLastColumnEndsInTwoEmptyCellsUnderAClosingLineAndTensAreMarked)
{
    startList ({ "R6v2" });
    showPcGroup (kModelR6v2);
    ASSERT_EQ (grid().getRowCount(), 17);

    // The last column holds 85 to 99; cells 100 and 101 hold no patch.
    EXPECT_EQ (grid().getCellOrder().cellIndex (grid(), 0, 5), 85);
    EXPECT_EQ (nameAt (99), "P99");
    EXPECT_TRUE (grid().cellHoldsPatch (5, 14));
    EXPECT_FALSE (grid().cellHoldsPatch (5, 15));
    EXPECT_FALSE (grid().cellHoldsPatch (5, 16));
    // The index is pure geometry and goes on past the last patch. Whether a patch is there has to
    // be asked of cellHoldsPatch.
    EXPECT_EQ (grid().getCellOrder().cellIndex (grid(), 16, 5), 101);

    const auto image = snapshotOf (grid());
    // Turns a position inside a cell into a grid pixel, with cells of 125 by 16. A dy of 15 is the
    // cell's bottom pixel row.
    const auto at = [&] (int column, int row, int dx, int dy) { return image.getPixelAt (column * 125 + dx, row * 16 + dy); };
    const juce::Colour grey (90, 90, 90);
    // A grey line under every tenth patch but the group's last.
    for (int n = 10; n <= 90; n += 10)
        EXPECT_TRUE (sameColour (at ((n - 1) / 17, (n - 1) % 17, 110, 15), grey)) << n;
    // Patch 100 has index 99, in column 5, row 14. It is a tenth patch too, but the closing line
    // below it takes the place of the grey one.
    EXPECT_FALSE (sameColour (at (5, 14, 110, 15), grey));
    EXPECT_FALSE (sameColour (at (0, 3, 110, 15), grey)) << "patch 4";
    // The first empty cell closes the column; every empty cell has a black left edge.
    EXPECT_TRUE (sameColour (at (5, 15, 60, 0), juce::Colours::black));
    // One pixel further down the background is back, so the closing line is a single pixel high.
    EXPECT_TRUE (sameColour (at (5, 15, 60, 1), juce::Colour (38, 38, 38)));
    EXPECT_TRUE (sameColour (at (5, 16, 0, 8), juce::Colours::black));
    EXPECT_TRUE (sameColour (at (5, 16, 60, 8), juce::Colour (38, 38, 38)));
}

struct ListBlockCase { const char* name; int gridWidth; int blocks; };
void PrintTo (const ListBlockCase& c, std::ostream* os) { *os << c.name; }
class ListBankBlocks : public ListViewFixture, public ::testing::WithParamInterface<ListBlockCase> {};

TEST_P (ListBankBlocks, StandSideBySideAsTheWidthAllows)
{
    startList ({ "R9" });
    auto set = namedGroup (kModelR9);
    // The margins are added so that the grid itself, not the view, gets the width of the case. The
    // assertion after it makes sure of that before blocks are counted.
    showSized (PatchInfoFromTree::kPcGroupFile, set.get(), 0, GetParam().gridWidth + 2 * SP_PatchViewList::horizontalMargin, 400);
    ASSERT_EQ (grid().getWidth(), GetParam().gridWidth);
    EXPECT_EQ (HorizontalTableStateR9::blockCount (grid()), GetParam().blocks);
    // Rounds up so that a remainder gets a row: 99 banks in 2 blocks need 49 + 1 = 50 rows, in 3
    // blocks exactly 33.
    EXPECT_EQ (HorizontalTableStateR9::rowsPerBlock (grid()), 99 / GetParam().blocks + (99 % GetParam().blocks != 0 ? 1 : 0));
}

// A block is 295 wide and the gap between two is 10, so three need 3 * 295 + 2 * 10 = 905. The
// cases 904 and 905 stand on either side of that limit.
INSTANTIATE_TEST_SUITE_P (Widths, ListBankBlocks, ::testing::Values (
    ListBlockCase { "w772", 772, 2 }, ListBlockCase { "w904", 904, 2 }, ListBlockCase { "w905", 905, 3 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListView, AnR9CurrentShowsBankBlocksUnderTheirHeader)
{
    startList ({ "R9" });
    auto set = namedGroup (kModelR9);
    // 28 is the width that the margins take, which leaves the grid 905, just enough for three
    // blocks.
    showSized (PatchInfoFromTree::kPcGroupFile, set.get(), 0, 905 + 28, 500);
    ASSERT_EQ (HorizontalTableStateR9::blockCount (grid()), 3);
    ASSERT_EQ (HorizontalTableStateR9::rowsPerBlock (grid()), 33);
    // Bank 34 opens block 1, three patches to a bank.
    const auto first = grid().getCellBounds (0, 33);
    // A new block starts every 305 pixels, and its first 40 hold the bank numbers. Row 33 is the
    // first of block 1, so its y is 0 again.
    EXPECT_EQ (first, juce::Rectangle<int> (305 + 40, 0, 85, 16));
    EXPECT_EQ (grid().getCellBounds (2, 1), juce::Rectangle<int> (40 + 170, 16, 85, 16));
    // In the bank order the index runs along the row: 33 * 3 + 1 = 100.
    EXPECT_EQ (grid().getCellOrder().cellIndex (grid(), 33, 1), 100);
    EXPECT_EQ (grid().cellIndexAt (first.getX() + 3, 3), 99);
    // The bank numbers, the gap between blocks and below the last bank are on no cell.
    EXPECT_EQ (grid().cellIndexAt (20, 5), -1);
    // The cells of block 0 end at 295 and block 1 starts at 305, so x 300 falls in the gap.
    EXPECT_EQ (grid().cellIndexAt (300, 5), -1);
    EXPECT_EQ (grid().cellIndexAt (50, 33 * 16 + 5), -1);

    // The header above: one strip per block, in the bank colour.
    const auto image = snapshotOf (list());
    // This picture is of the whole list, so the grid's left edge of 16 is added to each x. A y of
    // 3 lies in the 16 pixels of header above the grid.
    EXPECT_TRUE (sameColour (image.getPixelAt (16 + 40 + 5, 3), juce::Colour (39, 105, 123)));
    EXPECT_TRUE (sameColour (image.getPixelAt (16 + 305 + 40 + 5, 3), juce::Colour (39, 105, 123)));
    EXPECT_TRUE (sameColour (image.getPixelAt (16 + 300, 3), juce::Colour (38, 38, 38))) << "between the blocks";
    // The bank column of bank 1 (odd) and bank 2 (even).
    const auto cells = snapshotOf (grid());
    // Rows are 16 high, so y 2 is in the row of bank 1 and y 18 in that of bank 2. An x of 3 is
    // within the column of bank numbers.
    EXPECT_TRUE (sameColour (cells.getPixelAt (3, 2), juce::Colour (49, 115, 133)));
    EXPECT_TRUE (sameColour (cells.getPixelAt (3, 18), juce::Colour (23, 78, 93)));
}

//==============================================================================
// Selection by the mouse.

TEST_F (ListView, ShiftSelectsARangeFromTheAnchorInIncreasingOrder)
{
    startList ({});
    showPcGroup (kModelR6);
    click (5);
    click (2, juce::ModifierKeys::shiftModifier);
    // The range is listed upwards even though it was drawn from 5 back to 2, while the current
    // cell is the one clicked last, here its lower end.
    EXPECT_EQ (selected(), juce::Array<int> ({ 2, 3, 4, 5 }));
    EXPECT_EQ (current(), 2);
    EXPECT_EQ (cmd (kGetLastProgram), 2);

    click (7, juce::ModifierKeys::shiftModifier);   // the anchor stays at 5
    EXPECT_EQ (selected(), juce::Array<int> ({ 5, 6, 7 }));
    EXPECT_EQ (current(), 7);

    // Across a column: 15 to 20 walks down column 0 and on into column 1.
    click (15);
    click (20, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (selected(), juce::Array<int> ({ 15, 16, 17, 18, 19, 20 }));
}

TEST_F (ListView, CtrlAddsAndRemovesCellsInTheOrderTheyWereClicked)
{
    startList ({});
    showPcGroup (kModelR6);
    click (5);
    click (2, juce::ModifierKeys::ctrlModifier);
    click (7, juce::ModifierKeys::ctrlModifier);
    // Unlike a Shift range, the list keeps the order of the clicks and is not sorted.
    EXPECT_EQ (selected(), juce::Array<int> ({ 5, 2, 7 }));
    EXPECT_EQ (current(), 7);

    click (2, juce::ModifierKeys::ctrlModifier);   // selected, not current: it goes
    EXPECT_EQ (selected(), juce::Array<int> ({ 5, 7 }));
    EXPECT_EQ (current(), 7);

    click (7, juce::ModifierKeys::ctrlModifier);   // the current one: the other takes over
    EXPECT_EQ (selected(), juce::Array<int> ({ 5 }));
    EXPECT_EQ (current(), 5);
    EXPECT_EQ (cmd (kGetLastProgram), 5);

    click (5, juce::ModifierKeys::ctrlModifier);   // the only one stays
    EXPECT_EQ (selected(), juce::Array<int> ({ 5 }));
}

TEST_F (ListView, APressOnTheSelectionWaitsForTheReleaseAndADragKeepsIt)
{
    startList ({});
    showPcGroup (kModelR6);
    click (2);
    click (5, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (selected().size(), 4);

    // Pressed and dragged (below the drag distance): the selection stays, the pressed one is current.
    const auto p = centreOf (3);
    grid().mouseDown (gridEvent (p, left()));
    EXPECT_EQ (selected().size(), 4);
    grid().mouseDrag (gridEvent (p + juce::Point<int> (1, 0), left()));
    EXPECT_EQ (current(), 3);
    EXPECT_EQ (selected().size(), 4);
    EXPECT_EQ (cmd (kGetLastProgram), 3);
    grid().mouseUp (gridEvent (p, left()));

    // Pressed and released without moving: that cell alone.
    click (2);
    click (5, juce::ModifierKeys::shiftModifier);
    click (4);
    EXPECT_EQ (selected(), juce::Array<int> ({ 4 }));
    EXPECT_EQ (current(), 4);
}

TEST_F (ListView, EmptyCellsAndARightPressOnTheCurrentCellChangeNothing)
{
    startList ({});
    showPcGroup (kModelR6);
    click (4);
    // With 17 rows in 6 columns the grid has 102 cells for 100 patches, so cell 100 has a place to
    // click on but nothing to select.
    click (100);   // no patch there
    EXPECT_EQ (selected(), juce::Array<int> ({ 4 }));
    const auto p = centreOf (4);
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    grid().mouseDown (gridEvent (p, right));
    EXPECT_EQ (selected(), juce::Array<int> ({ 4 }));
    // A right press elsewhere selects there, so the context menu names it.
    grid().mouseDown (gridEvent (centreOf (9), right));
    EXPECT_EQ (selected(), juce::Array<int> ({ 9 }));
}

TEST_F (ListView, APressOnTheCurrentCellRunsNoSecondSelection)
{
    startList ({ "R6" });
    auto group = namedGroup (kModelR6);
    showSized (PatchInfoFromTree::kPedalArea, group.get());
    click (3);
    // The first pick does send to the pedal. That traffic has to be over before the log is
    // cleared, or it would be counted against the second click.
    settle();
    pedal (0).getFrameLog().clear();
    click (3);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
    // A skip flag left set by the click that did nothing would swallow the next real pick. The
    // click on 4 shows that it still gets through.
    EXPECT_FALSE (list().isSkipNextSelection());
    click (4);
    EXPECT_FALSE (sentTo (pedal (0)).isEmpty()) << "the next pick is sent";
}

TEST_F (ListView, ARightClickOnAPatchAndTheMenuButtonRunTheContextMenu)
{
    startList ({});
    showPcGroup (kModelR6);
    click (3);
    struct Seen { int menus = 0; bool openFlag = false; int polls = 0; } seen;
    // Polls until a menu is up, notes it and closes it; gives up after a while.
    std::function<void()> poll = [&]
    {
        if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        {
            ++seen.menus;
            seen.openFlag = list().isContextMenuOpen();
            juce::PopupMenu::dismissAllActiveMenus();
        }
        else if (++seen.polls < 400)
            juce::Timer::callAfterDelay (5, poll);
    };
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    // The poll is set up before the click because mouseUp comes back only once the menu is closed.
    // The other way round, nothing would be there to close it.
    juce::Timer::callAfterDelay (5, poll);
    list().mouseUp (gridEvent (centreOf (3), right));
    EXPECT_EQ (seen.menus, 1);
    EXPECT_TRUE (seen.openFlag);
    EXPECT_FALSE (list().isContextMenuOpen());
    EXPECT_EQ (cmd (kGetFocusSection), 4);

    seen = {};
    juce::Timer::callAfterDelay (5, poll);
    list().showContextMenu (area().getButton (3));
    EXPECT_EQ (seen.menus, 1);

    // On a cell without a patch there is no menu.
    seen = {};
    // Starts close to the limit of 400, so only ten polls of 5 ms are left and the wait for a menu
    // that must not come is short.
    seen.polls = 390;
    juce::Timer::callAfterDelay (5, poll);
    list().mouseUp (gridEvent (centreOf (101), right));
    // Waiting until the count is full also makes sure that no timer is left that refers to this
    // test's locals.
    EXPECT_TRUE (waitFor ([&] { return seen.polls >= 400; }));
    EXPECT_EQ (seen.menus, 0);
}

//==============================================================================
// The arrow keys.

struct ListArrowCase { const char* name; int from; int key; bool shift; int to; };
void PrintTo (const ListArrowCase& c, std::ostream* os) { *os << c.name; }
// Built on ListView rather than on the bare fixture in order to use showPcGroup.
class ListArrows : public ListView, public ::testing::WithParamInterface<ListArrowCase> {};

TEST_P (ListArrows, WalkTheCellsThatHoldPatches)
{
    const auto& c = GetParam();
    startList ({});
    showPcGroup (kModelR6);   // 17 rows of 6 columns, 15 patches in the last one
    click (c.from);
    EXPECT_TRUE (key (c.key, c.shift ? juce::ModifierKeys::shiftModifier : 0));
    EXPECT_EQ (current(), c.to);
    EXPECT_EQ (cmd (kGetLastProgram), c.to);
    // The expected range names just its two ends, so a case with Shift has to move to a
    // neighbouring index, as 0 to 1 does.
    if (c.shift)
        EXPECT_EQ (selected(), juce::Array<int> ({ juce::jmin (c.from, c.to), juce::jmax (c.from, c.to) }));
    else
        EXPECT_EQ (selected(), juce::Array<int> ({ c.to }));
}

// Right adds 17 and left takes 17 away. From 99 (row 14, column 5), right goes on to row 15,
// column 0, which is 15. From 84 the next cell would be 101, which is empty, so the walk starts
// again at 0. Left from 0 also meets 101 first and stops at 84.
INSTANTIATE_TEST_SUITE_P (Keys, ListArrows, ::testing::Values (
    ListArrowCase { "down_in_a_column", 0, juce::KeyPress::downKey, false, 1 },
    ListArrowCase { "down_at_the_last_row_goes_to_the_next_column", 16, juce::KeyPress::downKey, false, 17 },
    ListArrowCase { "down_from_the_last_patch_of_a_short_column_goes_to_the_first", 99, juce::KeyPress::downKey, false, 0 },
    ListArrowCase { "up_at_row_0_goes_to_the_previous_column", 17, juce::KeyPress::upKey, false, 16 },
    ListArrowCase { "up_at_the_first_cell_goes_to_the_last_patch", 0, juce::KeyPress::upKey, false, 99 },
    ListArrowCase { "right_in_a_row", 0, juce::KeyPress::rightKey, false, 17 },
    ListArrowCase { "right_from_a_short_last_column_wraps_to_the_next_row", 99, juce::KeyPress::rightKey, false, 15 },
    ListArrowCase { "right_on_the_last_row_goes_to_the_first", 84, juce::KeyPress::rightKey, false, 0 },
    ListArrowCase { "left_in_a_row", 17, juce::KeyPress::leftKey, false, 0 },
    ListArrowCase { "left_at_column_0_goes_to_the_row_above", 5, juce::KeyPress::leftKey, false, 89 },
    ListArrowCase { "left_at_the_first_cell_goes_to_the_last_row", 0, juce::KeyPress::leftKey, false, 84 },
    ListArrowCase { "shift_makes_a_range", 0, juce::KeyPress::downKey, true, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListView, KeysTheViewDoesNotUseGoOnToTheMenus)
{
    startList ({});
    showPcGroup (kModelR6);
    click (3);
    // The return value says whether the view used the key. A true here would keep a menu shortcut
    // from ever reaching the menus.
    EXPECT_FALSE (key ('q', juce::ModifierKeys::ctrlModifier, 'q'));
    EXPECT_FALSE (key ('a', 0, 'a'));
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_EQ (current(), 4);
}

//==============================================================================
// Renaming.

TEST_F (ListView, ADoubleClickRenamesAndEscapeOrAnotherCellKeepsTheOldName)
{
    startList ({});
    showPcGroup (kModelR6);
    
    // Works on the editor already open in cell 3. Selecting all first makes the text replace the
    // old name, and the characters go in as key presses so that they pass the editor's own input
    // handling. The finishing key decides between keeping and dropping.
    const auto type = [&] (const juce::String& text, int finishKey)
    {
        auto* label = grid().getListCell (3, 0);
        auto* ed = label->getCurrentTextEditor();
        ASSERT_NE (ed, nullptr);
        ed->selectAll();
        for (auto ch : text)
            ed->keyPressed (juce::KeyPress (0, juce::ModifierKeys(), ch));
        ed->keyPressed (juce::KeyPress (finishKey));
        drain();
    };

    doubleClick (3);
    ASSERT_TRUE (grid().isEditing());
    // The mode matters later: it decides whether a loss of focus keeps or drops the typed text.
    EXPECT_EQ (grid().getEditModeValue(), PatchViewListEditableTable::editByDoubleClick);
    type ("Lead", juce::KeyPress::returnKey);
    EXPECT_FALSE (grid().isEditing());
    EXPECT_EQ (nameAt (3), "Lead");
    EXPECT_EQ (set->getPatch (3)->editBuf.name, "Lead");
    // A second set loaded from the file shows that the rename was stored on disk and not just in
    // the group in memory.
    PatchSet onDisk (kModelR6);
    ASSERT_TRUE (onDisk.loadFile (set->filePath));
    EXPECT_EQ (onDisk.getPatch (3)->editBuf.name, "Lead");
    EXPECT_EQ (grid().getListCell (3, 0)->getParentComponent(), nullptr) << "off the grid again";
    EXPECT_EQ (grid().getListCell (3, 0)->getBounds().getWidth(), 125);

    doubleClick (3);
    ASSERT_TRUE (grid().isEditing());
    type ("Dirty", juce::KeyPress::escapeKey);
    EXPECT_EQ (nameAt (3), "Lead");

    // A double click after the double-click time, or on a selection of two, opens nothing.
    click (3);
    // With the earlier releases run out, the next click counts as a single one, and the
    // double-click event that follows finds no pair to go with it.
    ASSERT_TRUE (waitFor ([&] { return grid().getDoubleclickCounter().getLeftCount() == 0; }));
    click (3);
    grid().mouseDoubleClick (gridEvent (centreOf (3), left(), 2));
    EXPECT_FALSE (grid().isEditing());
    click (3);
    click (4, juce::ModifierKeys::shiftModifier);
    ASSERT_EQ (selected().size(), 2);
    // Two releases in a row fill the counter. The assertion below shows that it does see a double
    // click, so it is the selection of two cells that prevents the editor.
    grid().mouseUp (gridEvent (centreOf (4), left()));
    grid().mouseUp (gridEvent (centreOf (4), left(), 2));
    ASSERT_TRUE (grid().getDoubleclickCounter().isDoubleClick());
    grid().mouseDoubleClick (gridEvent (centreOf (4), left(), 2));
    EXPECT_FALSE (grid().isEditing());
}

// The counter goes by the events' own times: a double click is one however late its second
// release is handled (a busy message thread), and is not merged with the pick before it.
TEST_F (ListView, ADoubleClickHandledLateIsStillOneAndNotMergedWithAnEarlierClick)
{
    startList ({});
    showPcGroup (kModelR6);
    click (3);
    const auto p = centreOf (3);
    const auto doubleClickTime = juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout());
    // Stamped later than the pick by more than the double-click time, so the two cannot pair up.
    // With a time of 400 ms, the releases carry stamps of about 450 and 510 ms after the pick.
    const auto first = juce::Time::getCurrentTime() + doubleClickTime + juce::RelativeTime::milliseconds (50);
    const auto second = first + juce::RelativeTime::milliseconds (60);

    grid().mouseDown (gridEvent (p, left(), 1, false, first));
    grid().mouseUp (gridEvent (p, left(), 1, false, first));
    EXPECT_FALSE (grid().getDoubleclickCounter().isDoubleClick()) << "the pick's release counted with the double click's first";
    // The message thread comes back to the grid only after the double-click time.
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) doubleClickTime.inMilliseconds() + 200);
    grid().mouseDown (gridEvent (p, left(), 2, false, second));
    grid().mouseUp (gridEvent (p, left(), 2, false, second));
    grid().mouseDoubleClick (gridEvent (p, left(), 2, false, second));
    drain();
    EXPECT_TRUE (grid().isEditing()) << "the double click handled late opened no name editor";
}

TEST_F (ListView, TheRenameCommandKeepsTheTextWhenTheFocusGoesAndADoubleClickDropsIt)
{
    startList ({});
    showPcGroup (kModelR6);
        // The double click has to come first: its text is dropped, so the name is still P2
        // afterwards. After the command the slot is called Gone1.
        for (const bool byCommand : { false, true })
    {
        if (byCommand)
        {
            click (2);
            list().renameSelected();
        }
        else
            doubleClick (2);
        drain();
        auto* ed = grid().getListCell (2, 0)->getCurrentTextEditor();
        ASSERT_NE (ed, nullptr) << (int) byCommand;
        ed->setText ("Gone" + juce::String ((int) byCommand), false);
        // The editor must really hold the focus, or taking the focus away from all components
        // would not reach it as a loss.
        ed->grabKeyboardFocus();
        drain();
        juce::Component::unfocusAllComponents();
        ASSERT_TRUE (waitFor ([&] { return ! grid().isEditing(); })) << (int) byCommand;
        EXPECT_EQ (nameAt (2), byCommand ? juce::String ("Gone1") : juce::String ("P2")) << (int) byCommand;
    }
}

struct ListNameLimitCase { const char* name; juce::uint32 flags; const char* typed; const char* kept; };
void PrintTo (const ListNameLimitCase& c, std::ostream* os) { *os << c.name; }
class ListNameLimits : public ListView, public ::testing::WithParamInterface<ListNameLimitCase> {};

TEST_P (ListNameLimits, TheModelsLengthAndThePatchNameCharacters)
{
    const auto& c = GetParam();
    startList ({});
    showPcGroup (c.flags);
    click (1);
    list().renameSelected();
    auto* ed = grid().getListCell (1, 0)->getCurrentTextEditor();
    ASSERT_NE (ed, nullptr);
    ed->selectAll();
    // Twelve characters are typed one at a time, more than any of the models takes, so the surplus
    // is refused during input: R4 keeps ABCDEFGH, R6 and R9 two more.
    for (auto ch : juce::String (c.typed))
        ed->keyPressed (juce::KeyPress (0, juce::ModifierKeys(), ch));
    ed->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drain();
    EXPECT_EQ (nameAt (1), c.kept);
    EXPECT_EQ (set->getPatch (1)->editBuf.name, c.kept);
}

// The last case has exactly ten characters, the R6 limit, so a sign missing from the result was
// dropped for what it is and not for the length.
INSTANTIATE_TEST_SUITE_P (Models, ListNameLimits, ::testing::Values (
    ListNameLimitCase { "r4_takes_eight", kModelR4Ko, "ABCDEFGHIJKL", "ABCDEFGH" },
    ListNameLimitCase { "r6_takes_ten", kModelR6, "ABCDEFGHIJKL", "ABCDEFGHIJ" },
    ListNameLimitCase { "r9_takes_ten", kModelR9, "ABCDEFGHIJKL", "ABCDEFGHIJ" },
    ListNameLimitCase { "signs_outside_the_set_are_dropped", kModelR6, "A*B/C\"D:E", "ABCDE" },
    ListNameLimitCase { "signs_of_the_set", kModelR6, "a!#$%&'()+", "a!#$%&'()+" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListView, ARenameGoesToTheEditedSlotOnlyWhileItIsTheCurrentPatch)
{
    startList ({});
    showPcGroup (kModelR6);
    click (3);
    list().renameSelected();
    ASSERT_TRUE (grid().isEditing());
    // Meanwhile another patch became the current one: storing would put its buffer into slot 3.
    cmd (kSetLastProgram, 5);
    auto* ed = grid().getListCell (3, 0)->getCurrentTextEditor();
    ASSERT_NE (ed, nullptr);
    ed->setText ("Wrong", false);
    ed->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drain();
    EXPECT_EQ (nameAt (3), "P3");
    EXPECT_EQ (set->getPatch (3)->editBuf.name, "P3");
    // Slot 5 is checked as well, since a store by the current number would have put the new name
    // there.
    EXPECT_EQ (set->getPatch (5)->editBuf.name, "P5");
}

// areaWord is both the group's preset area and the area shown. Only the pedal case needs it to be
// 1, as the other two kinds are read-only by themselves.
struct ListReadOnlyCase { const char* name; int kind; int areaWord; };
void PrintTo (const ListReadOnlyCase& c, std::ostream* os) { *os << c.name; }
class ListReadOnly : public ListView, public ::testing::WithParamInterface<ListReadOnlyCase> {};

TEST_P (ListReadOnly, RenamePasteAndInitialiseChangeNothing)
{
    const auto& c = GetParam();
    startList ({ "R6" });
    auto group = namedGroup (kModelR6);
    group->presetArea = c.areaWord;
    showSized (c.kind, group.get(), c.areaWord);
    click (2);
    const auto before = *group;
    // Gives paste something to insert. With an empty clipboard the test would pass without proving
    // anything.
    list().addToClipboard ("01", *group->getPatch (7));
    settle();
    list().clearDevicePatchChanged();   // the pedal reported the selection of the rebuild

    list().renameSelected();
    EXPECT_FALSE (grid().isEditing());
    // Called directly because no editor opened. A name that arrives by another way must be refused
    // here too.
    EXPECT_FALSE (list().nameCommitted (&grid(), "Renamed", 0, 2));
    list().paste();
    list().initialiseSelected();
    // Both keys count as used although they change nothing, so they are not passed on to the
    // menus.
    EXPECT_TRUE (key ('v', juce::ModifierKeys::ctrlModifier, 'v'));
    EXPECT_TRUE (key (juce::KeyPress::deleteKey));
    EXPECT_TRUE (*group == before);
    EXPECT_TRUE (dialogs->dialogTypes.empty()) << "no confirmation asked";
}

INSTANTIATE_TEST_SUITE_P (Sources, ListReadOnly, ::testing::Values (
    ListReadOnlyCase { "preset_area_of_the_pedal", PatchInfoFromTree::kPedalArea, 1 },
    ListReadOnlyCase { "online_list", PatchInfoFromTree::kOnlineSet, 0 },
    ListReadOnlyCase { "search_list", PatchInfoFromTree::kSearchResult, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Rebuilds and the pedal's side.

TEST_F (ListView, ARestoredIndexPastThePatchesSelectsTheFirstCell)
{
    startList ({});
    showPcGroup (kModelR6);
    // 99 is the last patch. 100 and 101 are cells of the grid without a patch, 500 has no cell at
    // all and -3 lies before the first.
    for (const int restored : { 99, 100, 101, 500, -3 })
    {
        // The index counts only while restoring is on, so the rebuild has to run between the two
        // calls.
        list().setRestoring (true, restored);
        list().rebuildFromWorkArea();
        list().setRestoring (false, restored);
        EXPECT_EQ (current(), restored == 99 ? 99 : 0) << restored;
        EXPECT_EQ (cmd (kGetLastProgram), restored == 99 ? 99 : 0) << restored;
    }
}

TEST_F (ListView, WithoutAGroupTheGridShowsNoNamesOfTheGroupBefore)
{
    startList ({});
    showPcGroup (kModelR9);   // 99 rows in columns: far more than 5 rows and 20 columns
    ASSERT_GT (grid().getRowCount(), 5);
    showGroup (PatchInfoFromTree::kPcGroupFile, nullptr);
    EXPECT_EQ (grid().getRowCount(), 0);
    EXPECT_EQ (grid().cellIndexAt (20, 40 * 16), -1);
    EXPECT_EQ (list().getShownSet(), nullptr);
    // With no group the selected patch is a default one, so callers still get a valid object.
    EXPECT_EQ (list().getSelectedPatch().editBuf.name, PatchData().editBuf.name);
}

TEST_F (ListView, TheCurrentNameIsRefreshedOnlyForASlotOfTheGroup)
{
    startList ({});
    showPcGroup (kModelR6);
    // The name is changed in the group behind the view's back. The grid shows it only after
    // refreshCurrentName, which takes the slot from the last program number.
    set->getPatch (4)->editBuf.setNameLocked ("Fresh");
    cmd (kSetLastProgram, 4);
    list().refreshCurrentName();
    EXPECT_EQ (nameAt (4), "Fresh");
    // Covers an empty cell of the grid, an index past its 102 cells and a negative one. None may
    // be read as a slot or change the name of the last patch.
    for (const int outside : { 100, 150, -1 })
    {
        cmd (kSetLastProgram, outside);
        list().refreshCurrentName();
    }
    EXPECT_EQ (nameAt (99), "P99");
}

TEST_F (ListView, APedalsPatchChangeSelectsFromAPostedCallNotFromThePaint)
{
    startList ({ "R6" });
    auto group = namedGroup (kModelR6);
    showSized (PatchInfoFromTree::kPedalArea, group.get());
    click (1);
    settle();

    bool shown = false;
    // From another thread the call only checks the index and posts the selection. True means that
    // the index was accepted, not that the patch is current already.
    onOtherThread ([&] { shown = list().selectPatchByIndex (7, 0); });
    EXPECT_TRUE (shown);
    EXPECT_FALSE (list().selectPatchByIndex (100, 0)) << "past the group";
    EXPECT_FALSE (list().selectPatchByIndex (-1, 0));
    juce::Image image (juce::Image::ARGB, grid().getWidth(), grid().getHeight(), true);
    {
        juce::Graphics g (image);
        // Painting before the message queue is drained shows that the selection is still pending
        // and that drawing does not carry it out.
        grid().paintEntireComponent (g, false);
    }
    EXPECT_EQ (current(), 1) << "a paint selects nothing";
    drain();
    EXPECT_EQ (current(), 7);
    EXPECT_EQ (cmd (kGetLastProgram), 7);

    // From the pedal itself.
    pedal (0).sendProgramChange (12);
    EXPECT_TRUE (waitFor ([&] { return current() == 12; }));
    // The flag marks a change that came from the pedal, as opposed to a pick made in the list.
    EXPECT_TRUE (list().isDevicePatchChanged());
}

TEST_F (ListView, ARefreshOfTheSameGroupSendsNothingAndAnotherGroupIsSelected)
{
    startList ({ "R6" });
    auto group = namedGroup (kModelR6);
    showSized (PatchInfoFromTree::kPcGroupFile, group.get());
    click (3);
    settle();
    // The pedal plays the library patch; its knobs change the buffer, which is not written back.
    pedal (0).sendValueChange (1, 2, 3);
    settle();
    // A copy of the buffer after the knob was turned. It now differs from the library patch, so
    // sending patch 3 again would show up as a difference.
    const auto played = pedal (0).getEditBuf();

    controller->postUpdate (UiMask::kPatchView);
    settle();
    EXPECT_EQ (current(), 3);
    EXPECT_TRUE (pedal (0).getEditBuf() == played) << "the refresh sent nothing over it";

    // The index stays 3 and only the group differs, so the view has to go by the group as well as
    // the number when it decides whether to send.
    auto other = namedGroup (kModelR6);
    other->getPatch (3)->editBuf.setNameLocked ("Other");
    showGroup (PatchInfoFromTree::kPcGroupFile, other.get());
    settle();
    EXPECT_EQ (nameAt (3), "Other");
    EXPECT_EQ (pedal (0).getEditBuf().name, "Other") << "another group's patch is played";
}

TEST_F (ListView, ARebuildDuringARenameDropsItWithItsCell)
{
    startList ({});
    showPcGroup (kModelR6);
    click (2);
    list().renameSelected();
    ASSERT_TRUE (grid().isEditing());
    list().setBounds (0, SP_PatchViewBase::kTopOffset, 700, 400);   // a resize rebuilds the cells
    drain();
    EXPECT_FALSE (grid().isEditing());
    EXPECT_EQ (nameAt (2), "P2");
    list().markParameterChanged();   // nothing left to end
    drain();
    EXPECT_EQ (current(), 2);
}

TEST_F (ListView, ThePedalsAnswerToAPickKeepsARangeAndAnotherPatchOfItsOwnEndsIt)
{
    startList ({ "R6" });
    auto group = namedGroup (kModelR6);
    showSized (PatchInfoFromTree::kPedalArea, group.get());
    click (2);
    click (5, juce::ModifierKeys::shiftModifier);
    // Gives the pedal time to report the patch it was just sent. That report names 5, which is
    // current already, so the range must survive it.
    settle();
    EXPECT_EQ (selected(), juce::Array<int> ({ 2, 3, 4, 5 }));
    EXPECT_EQ (manager().getCurrent()->getPatchNumber(), 5);

    pedal (0).sendProgramChange (9);
    EXPECT_TRUE (waitFor ([&] { return current() == 9; }));
    EXPECT_EQ (selected(), juce::Array<int> ({ 9 }));
}

TEST_F (ListView, AStoreOnThePedalEndsARenameFromAPostedCall)
{
    startList ({});
    showPcGroup (kModelR6);
    click (6);
    list().renameSelected();
    ASSERT_TRUE (grid().isEditing());
    grid().getListCell (6, 0)->getCurrentTextEditor()->setText ("Typed", false);

    onOtherThread ([&] { list().markParameterChanged(); });
    // The other thread has finished by now and the editor is still open, so the call itself
    // touches no component and leaves that to the message thread.
    EXPECT_TRUE (grid().isEditing());
    // Waits for the label to leave the grid too, since the end of editing and the removal of the
    // cell are separate steps.
    ASSERT_TRUE (waitFor ([&] { return ! grid().isEditing() && grid().getListCell (6, 0)->getParentComponent() == nullptr; }));
    EXPECT_EQ (nameAt (6), "P6") << "dropped as by Escape";
}

TEST_F (ListView, ALibraryPatchShowsItsTooltipWhenThePointerRests)
{
    startList ({});
    showPcGroup (kModelR6);
    set->getPatch (8)->tooltip = "Warm and round";
    auto* tip = ToolTipEx::getInstance();
    const auto p = centreOf (8);
    list().mouseMove (gridEvent (p));
    list().mouseMove (gridEvent (p + juce::Point<int> (1, 0)));
    ASSERT_TRUE (waitFor ([&] { return tip->isVisible(); }, 3000));
    EXPECT_EQ (tip->getText(), "Warm and round");
    list().mouseExit (gridEvent (p));
    // Checked without waiting: the tip has to be gone when mouseExit returns.
    EXPECT_FALSE (tip->isVisible());
}
} // namespace tpviews
