// The ladder chart view inside the real main component, on emulated pedals: the layout that
// follows the current pedal (command 169), the click rules, the arrow keys in both layouts, the
// keys the pedal's patch change blocks, the hover tooltip, the menu guard, and rebuilds onto a
// smaller group.
#include "LaderViewFixture.h"

#include "guiservices/ToolTipEx.h"
#include "views/RadarchartStateR9.h"

namespace tpviews
{
// Feeds made-up mouse events, key presses and pedal messages to the ladder chart view and checks
// which tiles end up selected, current and scrolled into view. A test starts the main component
// with its pedals, builds a group with namedGroup, shows it with showSized and then acts through
// click or key. The outcome is read back from the selection, the last program the controller
// reports, the Ctrl order and the anchor, which must agree with one another. Layout, click rules
// and arrow keys are tables of cases, while the sequences that depend on time or on the pedal are
// written out as single tests.
class LaderView : public LaderViewFixture
{
protected:
    // Asks the MultiTimer base for this one timer id, so another timer running in the view is not
    // mistaken for the hover delay.
    bool hoverTimerRuns()   { return static_cast<juce::MultiTimer&> (view()).isTimerRunning (SP_PatchViewLaderchart::kHoverTimer); }
};

//==============================================================================
// The layout follows the current pedal; the tiles and the header the shown group.

struct LaderFollowCase
{
    const char* name;
    std::vector<const char*> pedals;
    // Model flags of the shown group. They decide whether a header is made, while the pedals
    // decide the layout, so the cases mix the two freely.
    juce::uint32 group;
    bool banks;          // the R9 bank layout
    bool header;         // an R9 header is made
    bool headerSized;    // and given its place
    int columns;
};
// GoogleTest finds this through the argument's namespace and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo (const LaderFollowCase& c, std::ostream* os) { *os << c.name; }
class LaderFollows : public LaderViewFixture, public ::testing::WithParamInterface<LaderFollowCase> {};

TEST_P (LaderFollows, TheCurrentPedalsModel)
{
    const auto& c = GetParam();
    // The pedals are added before the start, so startLader gets an empty list here and the view is
    // built with them already present.
    for (auto* m : c.pedals)
        addPedal (m);
    startLader ({});
    auto set = namedGroup (c.group);
    // The size is fixed because the expected column counts and the content height are those of the
    // view at exactly this size.
    showSized (PatchInfoFromTree::kPcGroupFile, set.get(), 0, 730, 400);

    auto* strategy = view().getStrategy();
    ASSERT_NE (strategy, nullptr);
    // The strategy's concrete type tells the layouts apart: RadarchartStateR9 means banks,
    // anything else the plain columns.
    EXPECT_EQ (dynamic_cast<RadarchartStateR9*> (strategy) != nullptr, c.banks);
    EXPECT_EQ (view().getHeader() != nullptr, c.header);
    if (auto* header = view().getHeader())
    {
        // A header can exist without a place. An R9 group shown without an R9 pedal makes one, but
        // its bounds stay empty.
        EXPECT_EQ (header->getBounds().isEmpty(), ! c.headerSized);
    }
    EXPECT_EQ (strategy->columnCount (view()), c.columns);
    EXPECT_EQ (view().getNumTiles(), set->getCount());
    // The scroll range has to end where the strategy says the content ends, or the last rows could
    // not be reached.
    EXPECT_EQ (view().getScrollBar().getMaximumRangeLimit(), strategy->contentHeight (view()));
}

// Rows that share a group but differ in pedal show that the layout ignores the group: the R9 group
// has 3 columns with an R9 pedal but 5 with an R6 pedal or none. The R6 group on an R9 pedal has 3
// columns and no header. The lambda makes each row's name part of the test name, so names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, LaderFollows, ::testing::Values (
    LaderFollowCase { "r9_group_r9_pedal_banks", { "R9" }, kModelR9, true, true, true, 3 },
    LaderFollowCase { "r9_group_no_pedal_plain_header_unsized", {}, kModelR9, false, true, false, 5 },
    LaderFollowCase { "r9_group_r6_pedal_plain", { "R6" }, kModelR9, false, true, false, 5 },
    LaderFollowCase { "r6_group_r9_pedal_banks_no_header", { "R9" }, kModelR6, true, false, false, 3 },
    LaderFollowCase { "r4_group_r4_pedal_plain", { "R4Ko" }, kModelR4Ko, false, false, false, 5 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderView, ARebuildOntoASmallerGroupMakesTheFirstTileCurrent)
{
    startLader ({ "R9" });
    auto large = namedGroup (kModelR9);
    showSized (PatchInfoFromTree::kPcGroupFile, large.get());
    click (250);
    // Both the last program and the anchor must be 250 before the switch. The smaller group has
    // 100 tiles, so either index would point past its end if it were carried over.
    ASSERT_EQ (cmd (kGetLastProgram), 250);
    ASSERT_EQ (view().getAnchorIndex(), 250);

    // The last program lies past the new group: its first tile is current and the anchor.
    auto small = namedGroup (kModelR6);
    showSized (PatchInfoFromTree::kPcGroupFile, small.get());
    EXPECT_EQ (view().getNumTiles(), 100);
    EXPECT_EQ (current(), 0);
    EXPECT_EQ (view().getAnchorIndex(), 0);
    EXPECT_EQ (view().getCtrlOrder(), juce::Array<int> ({ 0 }));
    click (5);
    EXPECT_EQ (current(), 5);
    EXPECT_EQ (cmd (kGetLastProgram), 5);
    // The range starts at the anchor the click on 5 has just set. An anchor left over from the
    // larger group would give another range than 5 to 8.
    click (8, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (selected(), juce::Array<int> ({ 5, 6, 7, 8 }));

    // The tree shows nothing: no tiles, nothing left of the old ones.
    showGroup (PatchInfoFromTree::kNothingSelected, nullptr);
    EXPECT_EQ (view().getNumTiles(), 0);
    // Without tiles the anchor is -1, not 0, because 0 would name a tile that does not exist.
    EXPECT_EQ (view().getAnchorIndex(), -1);
    EXPECT_EQ (view().getCellCount(), 0);
}

TEST_F (LaderView, ARefreshOfTheSameGroupOnTheSamePatchPicksNothingAgain)
{
    startLader ({ "R9" });
    auto set = namedGroup (kModelR9);
    showSized (PatchInfoFromTree::kPedalArea, set.get());
    click (4);
    settle();
    // The editor holds edits of patch 4 the group does not have yet.
    CurrentData* current = nullptr;
    // The command hands its result back through the last argument, so the pointer is checked
    // before use.
    cmd (kGetCurrentData, 0, 0, 0, &current);
    ASSERT_NE (current, nullptr);
    current->getEditBuf()->setNameLocked ("Edited");
    // If the refresh picked patch 4 again, the group's own data would replace the edit buffer and
    // the name "Edited" would be lost.
    area().refreshFromWorkArea();
    settle();
    EXPECT_EQ (current->getEditBuf()->name, "Edited");
    // The local pointer hides the fixture's current(), hence the explicit this.
    EXPECT_EQ (this->current(), 4);
}

//==============================================================================
// The click rules.

struct LaderClickStep { int index; int keys; int button; };
struct LaderClickCase
{
    const char* name;
    int count;                       // patches in the group
    std::vector<LaderClickStep> steps;
    // In ascending order, whereas ctrlOrder keeps the order of the clicks: 7, then Ctrl on 2 and
    // 5, gives 2, 5, 7 here and 7, 2, 5 there.
    std::vector<int> selected;
    int current;
    // A plain click restarts the order with its one tile and a Shift range empties it. A
    // Ctrl+Shift range leaves it alone: after 2, Ctrl on 6 and Ctrl+Shift on 8 it is still 2, 6.
    std::vector<int> ctrlOrder;
    int menus;                       // context menus opened by the last step
};
void PrintTo (const LaderClickCase& c, std::ostream* os) { *os << c.name; }
class LaderClicks : public LaderViewFixture, public ::testing::WithParamInterface<LaderClickCase> {};

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kMiddle = juce::ModifierKeys::middleButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

TEST_P (LaderClicks, FollowTheRules)
{
    const auto& c = GetParam();
    startLader ({});
    auto set = namedGroup (kModelR6, c.count);
    showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    int menus = 0;
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        const auto& s = c.steps[i];
        // Only the last step is watched for menus, so a case that expects one must put the right
        // click at its end.
        if (i + 1 == c.steps.size())
            menus = countingMenus ([&] { click (s.index, s.keys, s.button); }, s.button == kRight ? 400 : 10);
        else
            click (s.index, s.keys, s.button);
    }
    // juce::Array takes a pointer and a count here. A case with an empty list passes a count of
    // zero and gives an empty array.
    EXPECT_EQ (selected(), juce::Array<int> (c.selected.data(), (int) c.selected.size()));
    EXPECT_EQ (current(), c.current);
    EXPECT_EQ (cmd (kGetLastProgram), c.current);
    EXPECT_EQ (view().getCtrlOrder(), juce::Array<int> (c.ctrlOrder.data(), (int) c.ctrlOrder.size()));
    EXPECT_EQ (menus, c.menus);
}

// When Ctrl deselects the current tile, the next current one comes from the Ctrl order if there is
// any. After 2, 5, 7 a second Ctrl click on 7 leaves the order 2, 5, so 5 becomes current. A Shift
// range from 2 to 4 has emptied the order, so Ctrl on 4 falls back to the lowest tile left, 2. A
// plain right click inside the selection keeps it, and outside it first picks the tile as a left
// click would.
INSTANTIATE_TEST_SUITE_P (Rules, LaderClicks, ::testing::Values (
    LaderClickCase { "plain", 100, { { 3, 0, kLeft } }, { 3 }, 3, { 3 }, 0 },
    LaderClickCase { "middle_as_plain", 100, { { 3, 0, kMiddle } }, { 3 }, 3, { 3 }, 0 },
    LaderClickCase { "shift_range_from_the_anchor", 100, { { 2, 0, kLeft }, { 5, kShift, kLeft } }, { 2, 3, 4, 5 }, 5, {}, 0 },
    LaderClickCase { "ctrl_adds_in_order", 100, { { 7, 0, kLeft }, { 2, kCtrl, kLeft }, { 5, kCtrl, kLeft } }, { 2, 5, 7 }, 5, { 7, 2, 5 }, 0 },
    LaderClickCase { "ctrl_on_the_only_selected_changes_nothing", 100, { { 4, 0, kLeft }, { 4, kCtrl, kLeft } }, { 4 }, 4, { 4 }, 0 },
    LaderClickCase { "ctrl_deselects_the_current_last_ctrl_one_follows", 100,
                { { 2, 0, kLeft }, { 5, kCtrl, kLeft }, { 7, kCtrl, kLeft }, { 7, kCtrl, kLeft } }, { 2, 5 }, 5, { 2, 5 }, 0 },
    LaderClickCase { "ctrl_deselects_the_current_lowest_follows_without_order", 100,
                { { 2, 0, kLeft }, { 4, kShift, kLeft }, { 4, kCtrl, kLeft } }, { 2, 3 }, 2, {}, 0 },
    LaderClickCase { "ctrl_deselects_another", 100, { { 2, 0, kLeft }, { 5, kCtrl, kLeft }, { 2, kCtrl, kLeft } }, { 5 }, 5, { 5 }, 0 },
    LaderClickCase { "ctrl_shift_range_from_the_ctrl_anchor", 100,
                { { 2, 0, kLeft }, { 6, kCtrl, kLeft }, { 8, kCtrl | kShift, kLeft } }, { 2, 6, 7, 8 }, 8, { 2, 6 }, 0 },
    LaderClickCase { "ctrl_shift_on_the_current_nothing", 100, { { 3, 0, kLeft }, { 3, kCtrl | kShift, kLeft } }, { 3 }, 3, { 3 }, 0 },
    // Ranges count a tile again that is already selected: once the count reaches the group's
    // size, Ctrl adds nothing more.
    LaderClickCase { "ctrl_refused_once_every_patch_counted", 4,
                { { 0, 0, kLeft }, { 1, kCtrl | kShift, kLeft }, { 2, kCtrl | kShift, kLeft }, { 3, kCtrl, kLeft } },
                { 0, 1, 2 }, 2, { 0 }, 0 },
    LaderClickCase { "right_on_an_unselected_picks_it_then_the_menu", 100, { { 2, 0, kLeft }, { 5, 0, kRight } }, { 5 }, 5, { 5 }, 1 },
    LaderClickCase { "right_ctrl_on_a_selected_deselects_then_the_menu", 100,
                { { 2, 0, kLeft }, { 5, kCtrl, kLeft }, { 2, kCtrl, kRight } }, { 5 }, 5, { 5 }, 1 },
    LaderClickCase { "right_on_the_current_only_the_menu", 100, { { 2, 0, kLeft }, { 5, kShift, kLeft }, { 3, 0, kRight } },
                { 2, 3, 4, 5 }, 5, {}, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderView, APlainClickOnTheCurrentTileSelectsNothingAgainAndAReleaseAfterADragNothing)
{
    startLader ({ "R9" });
    auto set = namedGroup (kModelR9);
    showSized (PatchInfoFromTree::kPedalArea, set.get());
    click (4);
    settle();
    // The first pick has settled by now, so whatever the pedal is sent from here on would come
    // from this second click.
    click (4);
    EXPECT_FALSE (view().isSkipNextSelection());
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty()) << "the current patch is not picked again";

    // A press that moves onto another tile starts a drag; its release picks nothing.
    const auto from = centreOf (7), to = centreOf (8);
    const auto left = button();
    view().mouseDown (viewEvent (from, left));
    view().mouseDrag (viewEvent (from + juce::Point<int> (0, 3), left, 1, from));
    EXPECT_FALSE (view().isPressed()) << "less than 5 pixels";
    // The offset (0, 3) before was 3 pixels long and stayed below the limit of 5. This one is
    // about 5.7 pixels long (the root of 32) and crosses it, although neither axis reaches 5
    // alone.
    view().mouseDrag (viewEvent (from + juce::Point<int> (4, 4), left, 1, from));
    view().mouseDrag (viewEvent (to, left, 1, from));
    EXPECT_TRUE (view().isPressed());
    // The press itself picked tile 7; moving on to tile 8 does not change that.
    EXPECT_EQ (current(), 7);
    view().mouseUp (viewEvent (to, left, 1, from));
    drain();
    EXPECT_EQ (current(), 7);
    EXPECT_EQ (cmd (kGetLastProgram), 7);
    // Ends the drag that the moves started, so it does not outlive the test.
    view().cancelInternalDrag();
}

//==============================================================================
// The arrow keys.

struct LaderArrowCase { const char* name; bool r9; int from; int key; bool shift; int to; std::vector<int> selected; };
void PrintTo (const LaderArrowCase& c, std::ostream* os) { *os << c.name; }
class LaderArrows : public LaderViewFixture, public ::testing::WithParamInterface<LaderArrowCase> {};

TEST_P (LaderArrows, StepThroughTheLayout)
{
    const auto& c = GetParam();
    // The pedal selects the layout under test, and the group is of the same model so that its size
    // fits: 100 tiles for R6, 297 for R9.
    startLader ({ c.r9 ? "R9" : "R6" });
    auto set = namedGroup (c.r9 ? kModelR9 : kModelR6);
    showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    click (c.from);
    EXPECT_TRUE (key (c.key, c.shift ? juce::ModifierKeys::shiftModifier : 0));
    EXPECT_EQ (current(), c.to);
    EXPECT_EQ (cmd (kGetLastProgram), c.to);
    EXPECT_EQ (selected(), juce::Array<int> (c.selected.data(), (int) c.selected.size()));
    // The new current tile is scrolled into view.
    const auto tile = view().tileBounds (c.to);
    // The top left corner must lie inside the view, while the bottom edge may pass it by one
    // pixel.
    EXPECT_TRUE (view().getLocalBounds().contains (tile.getTopLeft()) && tile.getBottom() <= view().getHeight() + 1) << tile.toString();
}

// The plain layout counts down its columns, here 4 of 25 tiles. Right from 3 is therefore 3 + 25 =
// 28, and right from 77, row 2 of the last column, goes to row 3 of the first, tile 3. The R9
// layout counts across rows of 3, so down from 4 is 7. Down from 295, the last row of column 1,
// wraps to the top of column 2, which is tile 2, and up from 1 wraps to the bottom of column 0,
// tile 294.
INSTANTIATE_TEST_SUITE_P (Keys, LaderArrows, ::testing::Values (
    LaderArrowCase { "plain_up_from_the_first_to_the_last", false, 0, juce::KeyPress::upKey, false, 99, { 99 } },
    LaderArrowCase { "plain_down_from_the_last_to_the_first", false, 99, juce::KeyPress::downKey, false, 0, { 0 } },
    LaderArrowCase { "plain_right_same_row_next_column", false, 3, juce::KeyPress::rightKey, false, 28, { 28 } },
    LaderArrowCase { "plain_right_from_the_last_column_next_row", false, 77, juce::KeyPress::rightKey, false, 3, { 3 } },
    LaderArrowCase { "plain_left_from_the_first_column_previous_row", false, 3, juce::KeyPress::leftKey, false, 77, { 77 } },
    LaderArrowCase { "plain_shift_down_extends_from_the_anchor", false, 5, juce::KeyPress::downKey, true, 6, { 5, 6 } },
    LaderArrowCase { "r9_right_next_index", true, 4, juce::KeyPress::rightKey, false, 5, { 5 } },
    LaderArrowCase { "r9_right_from_the_last_to_the_first", true, 296, juce::KeyPress::rightKey, false, 0, { 0 } },
    LaderArrowCase { "r9_down_three_ahead", true, 4, juce::KeyPress::downKey, false, 7, { 7 } },
    LaderArrowCase { "r9_down_wraps_to_the_top_of_the_next", true, 295, juce::KeyPress::downKey, false, 2, { 2 } },
    LaderArrowCase { "r9_up_wraps_to_the_bottom_of_the_previous", true, 1, juce::KeyPress::upKey, false, 294, { 294 } },
    LaderArrowCase { "r9_shift_up_extends", true, 10, juce::KeyPress::upKey, true, 7, { 7, 8, 9, 10 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderView, KeysWaitWhileThePedalChangedItsPatchAndOthersGoOnToTheMenus)
{
    startLader ({ "R9" });
    auto set = namedGroup (kModelR9);
    showSized (PatchInfoFromTree::kPedalArea, set.get());
    click (3);
    settle();

    // This change comes from the pedal and not from the view, which is what makes the view refuse
    // its arrow keys for a while.
    pedal (0).sendProgramChange (20);
    ASSERT_TRUE (waitFor ([&] { return current() == 20; }));
    EXPECT_EQ (selected(), juce::Array<int> ({ 20 }));
    EXPECT_FALSE (key (juce::KeyPress::downKey));
    EXPECT_EQ (current(), 20);
    // The block ends by itself after 3500 ms.
    ASSERT_TRUE (waitFor ([&] { return ! view().isDevicePatchChanged(); }, 6000));
    EXPECT_TRUE (key (juce::KeyPress::downKey));
    EXPECT_EQ (current(), 23) << "a bank row further down";

    // The pedal's answer to the view's own pick blocks nothing and keeps what was picked with it.
    settle();
    // Now the view picks the patch and the pedal follows. If its answer counted as a change of its
    // own, the keys would be blocked and the selection would shrink to 26 alone.
    click (26, juce::ModifierKeys::ctrlModifier);
    ASSERT_TRUE (waitFor ([&] { return pedal (0).getCurrentSlot() == 26; }));
    settle();
    EXPECT_FALSE (view().isDevicePatchChanged());
    EXPECT_EQ (selected(), juce::Array<int> ({ 23, 26 }));
    EXPECT_TRUE (key (juce::KeyPress::rightKey));
    EXPECT_EQ (current(), 27);

    // Returning false is what lets the key travel on to the parent components, so a key the view
    // does not use must not be reported as handled.
    EXPECT_FALSE (key ('s', juce::ModifierKeys::ctrlModifier)) << "a menu's shortcut";
    EXPECT_FALSE (key (juce::KeyPress::F5Key));
}

//==============================================================================
// Hover and the menu guard.

TEST_F (LaderView, TheHoverTooltipShowsALibraryPatchsCommentButNotOnThePedalsArea)
{
    startLader ({ "R9" });
    auto set = namedGroup (kModelR9);
    set->getPatch (6)->tooltip = "Warm lead for the bridge";
    showSized (PatchInfoFromTree::kPedalArea, set.get());
    const auto p = centreOf (6);
    view().mouseMove (viewEvent (p));
    view().mouseMove (viewEvent (p));
    // On the pedal's area the delay is not even started, so there is no need to wait for a tooltip
    // that might still come.
    EXPECT_FALSE (hoverTimerRuns());

    showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    // The group has been shown anew, so the point is worked out again instead of reusing the
    // earlier one.
    const auto q = shownCentreOf (6);
    view().mouseMove (viewEvent (q));
    view().mouseMove (viewEvent (q));
    EXPECT_TRUE (hoverTimerRuns());
    auto* tip = ToolTipEx::getInstance();
    ASSERT_TRUE (waitFor ([&] { return tip->isVisible(); }, 3000));
    // Leaving must both hide the tip and stop the timer.
    view().mouseExit (viewEvent (q));
    EXPECT_FALSE (tip->isVisible());
    EXPECT_FALSE (hoverTimerRuns());
}

TEST_F (LaderView, ADoubleClickSoonAfterAContextMenuIsIgnored)
{
    startLader ({});
    auto set = namedGroup (kModelR6);
    set->filePath = AppPaths::getPatchGroupFolder (true).getChildFile ("Guard." + groupExtensionOfModel (kModelR6)).getFullPathName();
    showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    // Makes tile 3 current first, so that the right click that follows only opens the menu and
    // picks nothing.
    click (3);
    EXPECT_EQ (countingMenus ([&] { click (3, 0, kRight); }, 400), 1);
    EXPECT_TRUE (view().isMenuGuardSet());

    const auto p = centreOf (3);
    view().mouseDoubleClick (viewEvent (p, button(), 2));
    EXPECT_FALSE (view().getTile (3)->isRenaming());

    // The guard ends by itself. The same double click at the same point then opens the name
    // editor, so only the guard can have held it back before.
    ASSERT_TRUE (waitFor ([&] { return ! view().isMenuGuardSet(); }));
    view().mouseDoubleClick (viewEvent (p, button(), 2));
    EXPECT_TRUE (view().getTile (3)->isRenaming());
    // Closes the name editor so that it is not still open when the fixture is taken down.
    view().getTile (3)->cancelRename();
}
} // namespace tpviews
