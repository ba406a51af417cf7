// The ladder chart view's patch commands and drags inside the real main component, on emulated
// pedals: reorders written to an emulated R9, pastes (converted for the group, firmware refusals
// skipped), initialising, renaming in place, files dropped from the desktop, groups that may not
// be written, drags towards the tree and out of the window, and the pictures of an R9 group in
// banks and an R4 group (build/screenshots).
#include "LaderViewFixture.h"

#include "editor/SP_StoreAs.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/YDialogWindow.h"

namespace tpviews
{
namespace
{
// Both ends are included, so range (3, 6) gives 3, 4, 5, 6 and a last below the first gives an
// empty array. It returns a juce::Array so that it compares directly with what slotsWrittenTo
// returns.
juce::Array<int> range (int first, int last)
{
    juce::Array<int> out;
    for (int i = first; i <= last; ++i)
        out.add (i);
    return out;
}
} // namespace

// Owns the shown group and gives three places to check it against: the tiles through the base
// fixture, the saved file through onDisk, and the pedal's slots through pedalHolds. A test calls
// startLader first, then show, then clicks or drags, since the tile helpers need a sized view with
// a group in it.
class LaderPatches : public LaderViewFixture
{
protected:
    /** A group of the model shown from a library file (kind 1) or a pedal's area (kind 0). */
    void show (juce::uint32 flags, int kind, int areaWord = 0, int count = -1)
    {
        set = namedGroup (flags, count);
        // A group of any other kind gets no path and no file, so onDisk has nothing to read for
        // it. The file is written before the group is shown and holds the names P0, P1 and so on
        // until a command of the view saves over it.
        if (kind == PatchInfoFromTree::kPcGroupFile)
        {
            set->filePath = scratch.folder.getChildFile ("group." + groupExtensionOfModel (flags)).getFullPathName();
            ASSERT_TRUE (set->saveFile (juce::File (set->filePath)).wasOk());
        }
        showSized (kind, set.get(), areaWord);
    }

    // Loads the file into a separate set of the same model, so the answer comes from what was
    // saved and not from the group in memory. A failed load yields a text no patch is named, which
    // makes the comparison in the test fail with a readable message.
    juce::String onDisk (int index)
    {
        PatchSet back (set->getModelFlags());
        return back.loadFile (set->filePath) ? back.getPatch (index)->editBuf.name : juce::String ("<unreadable>");
    }

    /** The controller's clipboard holds copies of these patches; the view takes it on. */
    void clipboardOf (std::initializer_list<const PatchData*> patches)
    {
        juce::Array<PatchData*> list;
        for (auto* p : patches)
            list.add (const_cast<PatchData*> (p));
        cmd (kCopyToClipboard, 0, 0, 0, &list);
        view().loadClipboardFromController();
    }

    /** Waits until the emulated pedal holds the group's patches in the slots. */
    bool pedalHolds (const juce::Array<int>& slots)
    {
        // Compares names, not whole patches, so a slot whose name did not change may count as held
        // before its dump has arrived. Tests therefore follow it with slotsWrittenTo, which
        // matches complete dumps. A timeout after 20 seconds returns false.
        return waitFor ([&]
        {
            for (auto s : slots)
                if (pedal (0).getPatch (s).name != set->getPatch (s)->editBuf.name)
                    return false;
            return true;
        }, 20000);
    }

    /** A drag of the tile onto another as the mouse makes it: press, move, drop, release. */
    void dragOnto (int from, int onto)
    {
        // The press point is read while the dragged tile is scrolled into view. The target's
        // centre is read later, after its own scroll, because scrolling moves every tile and a
        // point taken earlier would name another one.
        const auto p = shownCentreOf (from);
        const auto left = button();
        view().mouseDown (viewEvent (p, left));
        view().mouseDrag (viewEvent (p + juce::Point<int> (6, 6), left, 1, p));
        // The move of 6 by 6 pixels has to be enough to turn the press into a drag; without a
        // source the drop below would carry a null component. A failed assertion here leaves this
        // helper but not the calling test.
        ASSERT_NE (view().getDragSource(), nullptr);
        const auto target = shownCentreOf (onto);
        juce::DragAndDropTarget::SourceDetails details ({}, view().getDragSource(), target);
        // The drop is handed to the view directly, with the position in the view's own
        // coordinates, instead of going through a drag container that follows the real mouse. That
        // is also why the drag is cancelled by hand after the release.
        view().itemDragMove (details);
        view().itemDropped (details);
        view().mouseUp (viewEvent (target, left, 1, p));
        view().cancelInternalDrag();
        drain();
    }

    ScratchFolder scratch;
    // The view is given a plain pointer to this group. The fixture's members are destroyed after
    // TearDown has run, so the group is still there while the main component is being closed.
    std::unique_ptr<PatchSet> set;
};

//==============================================================================
// Reorders.

struct LaderMoveCase
{
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores and
    // has to be unique within the suite.
    const char* name;
    std::vector<int> clicks;   // the first plain, the others with Ctrl
    int dragged, target;
    std::vector<int> order;    // the first ten patches afterwards
    // The target's index, which need not be where the grabbed tile lands: in the first case tile 2
    // is grabbed and ends in slot 6, while slot 7 becomes the current one.
    int current;
    int first, last;           // the slots written to the pedal
};
// Lets GoogleTest print the case's name in its messages instead of the raw bytes of the struct. It
// is found through the type's namespace, so it has to stay in the same one as the struct.
void PrintTo (const LaderMoveCase& c, std::ostream* os) { *os << c.name; }
class LaderMoves : public LaderPatches, public ::testing::WithParamInterface<LaderMoveCase> {};

TEST_P (LaderMoves, GatherTheSelectionAtTheTargetAndWriteOnlyTheirRange)
{
    const auto& c = GetParam();
    startLader ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    click (c.clicks.front());
    for (size_t i = 1; i < c.clicks.size(); ++i)
        click (c.clicks[i], juce::ModifierKeys::ctrlModifier);
    settle();

    dragOnto (c.dragged, c.target);

    for (int i = 0; i < 10; ++i)
    {
        const auto expected = "P" + juce::String (c.order[(size_t) i]);
        EXPECT_EQ (set->getPatch (i)->editBuf.name, expected) << i;
        EXPECT_EQ (tileName (i), expected) << i;
        // The tile's index and the patch's index must both be renumbered to the new position. A
        // patch that carried its old index along would show the right name here and still point at
        // its former slot.
        EXPECT_EQ (view().getTile (i)->getIndex(), i);
        EXPECT_EQ (set->getPatch (i)->index, i);
    }
    EXPECT_EQ (current(), c.current);
    EXPECT_EQ (selected(), juce::Array<int> ({ c.current }));
    EXPECT_EQ (cmd (kGetLastProgram), c.current);
    // The writes go out in the background, so the test waits for their effect before it reads the
    // log.
    ASSERT_TRUE (pedalHolds (range (c.first, c.last)));
    settleKeepingLogs();
    // A slot is counted when a dump of its present patch was sent. A needless write outside the
    // range would thus be listed too and fail the test, just like a slot left out within it.
    EXPECT_EQ (slotsWrittenTo (pedal (0), *set), range (c.first, c.last));
}

// In the first case P2 and P5 are taken out, which leaves 0, 1, 3, 4, 6, 7, 8, 9, and go in
// together after P7. Slots 2 to 7 then hold other patches than before, and slots 0, 1, 8 and 9
// keep theirs. Dragging backward puts them before the target instead: P2 and P5 land in slots 1
// and 2, P1 moves to 3, and the last changed slot is 5. The gathered patches keep their group
// order whichever of them was grabbed.
INSTANTIATE_TEST_SUITE_P (Examples, LaderMoves, ::testing::Values (
    LaderMoveCase { "two_dragged_forward_after_the_target", { 2, 5 }, 2, 7, { 0, 1, 3, 4, 6, 7, 2, 5, 8, 9 }, 7, 2, 7 },
    LaderMoveCase { "two_dragged_backward_before_the_target", { 2, 5 }, 5, 1, { 0, 2, 5, 1, 3, 4, 6, 7, 8, 9 }, 1, 1, 5 },
    LaderMoveCase { "one_to_the_first", { 6 }, 6, 0, { 6, 0, 1, 2, 3, 4, 5, 7, 8, 9 }, 0, 0, 6 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderPatches, ADropOnTheDraggedTileItselfOnlyRepaints)
{
    startLader ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    click (4);
    settle();
    const auto before = *set;
    dragOnto (4, 4);
    EXPECT_TRUE (*set == before);
    settleKeepingLogs();
    // As the group is unchanged, a dump of any of its slots would match the patch still in that
    // slot, so an empty list means that none was sent.
    EXPECT_TRUE (slotsWrittenTo (pedal (0), *set).isEmpty());
}

TEST_F (LaderPatches, AMoveKeepsAnEditTheGroupTookAfterTheTilesWereMade)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (2);
    // The editor's edit went back into the group (as a write-back does) behind the tiles.
    set->getPatch (8)->editBuf.setNameLocked ("Edited8");
    set->getPatch (8)->editBuf.setCellLocked (2, 1, 7);
    dragOnto (2, 5);
    EXPECT_EQ (set->getPatch (8)->editBuf.name, "Edited8");
    EXPECT_EQ (set->getPatch (8)->editBuf.grid[2][1], 7);
    EXPECT_EQ (onDisk (8), "Edited8");
    EXPECT_EQ (onDisk (5), "P2");
}

TEST_F (LaderPatches, DraggingAboveOrBelowTheViewScrollsThreePixelsPerPixel)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (40);
    auto& bar = view().getScrollBar();
    // Starting at 1000 leaves room to scroll both ways, so neither end of the bar cuts a step
    // short. The press point is taken afterwards because it depends on the scroll position.
    bar.setCurrentRangeStart (1000.0, juce::sendNotificationSync);
    const auto p = centreOf (40);
    const auto left = button();
    view().mouseDown (viewEvent (p, left));
    view().mouseDrag (viewEvent (p + juce::Point<int> (6, 0), left, 1, p));
    ASSERT_TRUE (view().isPressed());

    // 5 pixels above the area's top (the view starts 40 below it).
    view().mouseDrag (viewEvent ({ p.x, -45 }, left, 1, p));
    // The distance counts from the view's own top edge, not from the area's: y is -45, so the bar
    // moves by 3 * 45 = 135, from 1000 to 865. Leaving the area's top decides whether it scrolls
    // at all, as the next move at -20 shows.
    EXPECT_EQ ((int) bar.getCurrentRangeStart(), 1000 - 3 * 45);
    // Inside the title strip: no scroll.
    view().mouseDrag (viewEvent ({ p.x, -20 }, left, 1, p));
    EXPECT_EQ ((int) bar.getCurrentRangeStart(), 1000 - 3 * 45);
    // 10 pixels below the view.
    view().mouseDrag (viewEvent ({ p.x, view().getHeight() + 10 }, left, 1, p));
    // Ten pixels below the view add 30 to 865, which gives 895. The first tile has a margin of 1
    // at scroll position 0, so its top is then at 1 - 895 = -894.
    EXPECT_EQ ((int) bar.getCurrentRangeStart(), 1000 - 3 * 45 + 30);
    // The tiles follow the scroll.
    EXPECT_EQ (view().tileBounds (0).getY(), 1 - (int) bar.getCurrentRangeStart());
    view().mouseUp (viewEvent (p, left, 1, p));
    view().cancelInternalDrag();
}

//==============================================================================
// Copy and paste.

TEST_F (LaderPatches, CopyTakesTheCtrlOrderAndPasteFillsFromTheCurrentTile)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (5);
    click (2, juce::ModifierKeys::ctrlModifier);
    click (9, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (key ('c', juce::ModifierKeys::ctrlModifier));
    juce::OwnedArray<PatchData>* shared = nullptr;
    cmd (kGetClipboard, 0, 0, 0, &shared);
    ASSERT_NE (shared, nullptr);
    ASSERT_EQ (shared->size(), 3);
    // The clipboard follows the order of the clicks, 5, 2, 9, and not the order in the group.
    // Drags differ: getDraggedPatchIndices gives ascending indices.
    EXPECT_EQ ((*shared)[0]->editBuf.name, "P5");
    EXPECT_EQ ((*shared)[1]->editBuf.name, "P2");
    EXPECT_EQ ((*shared)[2]->editBuf.name, "P9");

    // Onto the last but one tile: two are placed, the third has no slot.
    click (98);
    EXPECT_TRUE (key ('v', juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (tileName (98), "P5");
    EXPECT_EQ (tileName (99), "P2");
    EXPECT_EQ (onDisk (99), "P2");
    // A pasted patch has to take on the index and the owner of its new place; keeping those of the
    // copied P2 would tie slot 99 to slot 2.
    EXPECT_EQ (set->getPatch (99)->index, 99);
    EXPECT_EQ (set->getPatch (99)->getOwner(), set.get());
    EXPECT_EQ (set->getPatch (97)->editBuf.name, "P97");
    EXPECT_EQ (current(), 98);
    EXPECT_TRUE (area().canUndo());

    // With two tiles selected Ctrl+v does nothing.
    click (40);
    click (41, juce::ModifierKeys::shiftModifier);
    // The key still counts as used although nothing is pasted, so its return value does not tell
    // whether a paste took place.
    EXPECT_TRUE (key ('v', juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (tileName (40), "P40");
}

struct LaderPasteCase
{
    const char* name;
    // The number goes into column 1 of unit 3's row. 60 is the highest one accepted in these cases
    // and 61 the one refused, so they test both sides of the limit.
    std::vector<int> effects;      // unit 3's effect number of each clipboard patch (61 is refused)
    std::vector<const char*> placed;   // the names in slots 5, 6, 7 afterwards
    int first, last;               // written to the pedal
};
void PrintTo (const LaderPasteCase& c, std::ostream* os) { *os << c.name; }
class LaderPastes : public LaderPatches, public ::testing::WithParamInterface<LaderPasteCase> {};

TEST_P (LaderPastes, SkipWhatTheR9sFirmwareRefusesAndWriteOnlyThePlacedSlots)
{
    const auto& c = GetParam();
    startLader ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    PatchSet source (kModelR9);
    std::vector<const PatchData*> patches;
    for (size_t i = 0; i < c.effects.size(); ++i)
    {
        auto* p = source.getPatch ((int) i);
        // The name records the position in the clipboard and the effect, so a tile called C2_30
        // shows that the third patch was placed there.
        p->editBuf.setNameLocked ("C" + juce::String ((int) i) + "_" + juce::String (c.effects[i]));
        // Every unit within the oldest firmware's effects, unit 3 as the case says.
        for (int unit = 0; unit < 9; ++unit)
            p->editBuf.setCellLocked (unit, 1, unit == 3 ? c.effects[i] : 1);
        patches.push_back (p);
    }
    juce::Array<PatchData*> list;
    for (auto* p : patches)
        list.add (const_cast<PatchData*> (p));
    cmd (kCopyToClipboard, 0, 0, 0, &list);
    view().loadClipboardFromController();

    click (5);
    settle();
    // Cleared after the click has settled, so that the errors counted below come from the paste
    // alone. One entry is expected for each refused patch.
    dialogs->patchErrors.clear();
    view().paste();
    const auto refused = (size_t) std::count (c.effects.begin(), c.effects.end(), 61);

    EXPECT_EQ (dialogs->patchErrors.size(), refused);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (tileName (5 + i), c.placed[(size_t) i]) << 5 + i;
    ASSERT_TRUE (pedalHolds (range (c.first, c.last)));
    settleKeepingLogs();
    EXPECT_EQ (slotsWrittenTo (pedal (0), *set), range (c.first, c.last));
}

// Refused patches leave no gap. With 20, 61, 30 pasted at slot 5, C0_20 goes into 5, C1_61 is
// skipped without using up a slot, and C2_30 goes into 6. Slot 7 keeps P7, and the written range
// ends at 6 instead of 7.
INSTANTIATE_TEST_SUITE_P (Cases, LaderPastes, ::testing::Values (
    LaderPasteCase { "second_of_three_refused", { 20, 61, 30 }, { "C0_20", "C2_30", "P7" }, 5, 6 },
    LaderPasteCase { "first_of_two_refused", { 61, 40 }, { "C1_40", "P6", "P7" }, 5, 5 },
    LaderPasteCase { "limit_accepted", { 60 }, { "C0_60", "P6", "P7" }, 5, 5 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderPatches, R6PatchesPastedIntoAnR9GroupAreConvertedForTheGroup)
{
    startLader ({ "R6v2" });   // the current pedal is of neither model
    show (kModelR9, PatchInfoFromTree::kPcGroupFile);
    PatchSet r6 (kModelR6);
    r6.getPatch (0)->editBuf.setNameLocked ("FromR6");
    r6.getPatch (0)->editBuf.setCellLocked (2, 1, 5);
    r6.getPatch (1)->editBuf.setNameLocked ("AlsoR6");
    clipboardOf ({ r6.getPatch (0), r6.getPatch (1) });
    // The command converts the patch it is given in place, so it gets a copy and the one on the
    // clipboard stays an R6 patch. The paste must give the same grid, which ties it to the
    // controller's conversion from R6 to the group's model, whatever pedal is connected.
    PatchData expected (*r6.getPatch (0));
    cmd (kConvertPatch, (int) kModelR6, (int) kModelR9, 0, &expected);

    click (4);
    view().paste();
    auto* pasted = set->getPatch (4);
    EXPECT_EQ (pasted->modelFlags, kModelR9);
    EXPECT_EQ (pasted->editBuf.name, "FromR6");
    EXPECT_TRUE (pasted->editBuf.grid == expected.editBuf.grid);
    EXPECT_EQ (pasted->getOwner(), set.get());
    EXPECT_EQ (onDisk (5), "AlsoR6");
}

//==============================================================================
// Initialise and rename.

TEST_F (LaderPatches, InitialisingTwoTilesOnThePedalWritesTheRangeBetweenThem)
{
    startLader ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    const PatchSet fresh (kModelR9);
    // Read from a fresh set of the same model, so the test does not depend on how that model names
    // an empty patch.
    const auto initialName = fresh.getPatch (0)->editBuf.name;
    click (3);
    click (6, juce::ModifierKeys::ctrlModifier);
    settle();

    // Answer 0 declines the question and answer 1 below confirms it. The first press must ask once
    // and leave the tile as it was.
    dialogs->dialogAnswer = 0;
    EXPECT_TRUE (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> ({ 1 }));
    EXPECT_EQ (tileName (3), "P3");

    dialogs->dialogAnswer = 1;
    EXPECT_TRUE (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (set->getPatch (3)->editBuf.name, initialName);
    EXPECT_EQ (set->getPatch (6)->editBuf.name, initialName);
    EXPECT_EQ (set->getPatch (4)->editBuf.name, "P4");
    EXPECT_EQ (set->getPatch (6)->index, 6);
    // Slots 4 and 5 keep their patches but lie between the two initialised ones, and they are
    // written as well: the write covers one unbroken range from the lowest to the highest changed
    // slot.
    ASSERT_TRUE (pedalHolds (range (3, 6)));
    settleKeepingLogs();
    EXPECT_EQ (slotsWrittenTo (pedal (0), *set), range (3, 6));
}

TEST_F (LaderPatches, ANameEditedInPlaceReachesTheGroupAndThePedalWithAnUndoPoint)
{
    startLader ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    click (4);
    settle();
    // Empties the history so that the undo point found at the end can only come from the rename.
    area().resetUndoHistory();
    view().renameSelected();
    auto* tile = view().getTile (4);
    ASSERT_TRUE (tile->isRenaming());
    // The label has an editor only while it is being edited, so the assertion before this line
    // keeps the pointer from being null. Return, given straight to the editor, ends the edit and
    // starts the store.
    auto* editor = tile->getLabel().getCurrentTextEditor();
    editor->setText ("NewLead");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drain();
    EXPECT_EQ (set->getPatch (4)->editBuf.name, "NewLead");
    // The pedal was sent the name as its name module's values, then stored its buffer into slot 4.
    settleKeepingLogs();
    const auto lines = received (pedal (0)).joinIntoString ("\n");
    // The name is filled up with spaces to ten characters, and each one must have been sent with
    // its position. The first, N, gives "31 0B 00 4E 00" and the first space "31 0B 07 20 00".
    // Without the spaces, the end of a longer old name would stay on the pedal.
    const juce::String typed ("NewLead   ");
    for (int i = 0; i < typed.length(); ++i)
        EXPECT_TRUE (lines.contains (juce::String::formatted ("31 0B %02X %02X 00", i, (int) typed[i]))) << i;
    EXPECT_TRUE (pedal (0).getPatch (4) == pedal (0).getEditBuf());
    EXPECT_TRUE (area().canUndo());
}

TEST_F (LaderPatches, ANameTypedForATileThatIsNoLongerCurrentIsNotStored)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (4);
    view().renameSelected();
    auto* tile = view().getTile (4);
    ASSERT_TRUE (tile->isRenaming());
    // The pedal moved on while the editor was open: the store would take patch 6's buffer.
    cmd (kSetLastProgram, 6);
    auto* editor = tile->getLabel().getCurrentTextEditor();
    editor->setText ("Lost");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    drain();
    // The tile has to give up the typed text too, otherwise it would show a name that neither the
    // group nor the file has.
    EXPECT_EQ (tileName (4), "P4");
    EXPECT_EQ (set->getPatch (4)->editBuf.name, "P4");
    EXPECT_EQ (set->getPatch (6)->editBuf.name, "P6");
    EXPECT_EQ (onDisk (4), "P4");
}

//==============================================================================
// Groups that may not be written, whoever asks.

struct LaderReadOnlyCase { const char* name; int kind; int areaWord; };
void PrintTo (const LaderReadOnlyCase& c, std::ostream* os) { *os << c.name; }
class LaderReadOnly : public LaderPatches, public ::testing::WithParamInterface<LaderReadOnlyCase> {};

// Calls the commands directly, without menu or keys, so each has to check for itself that the
// group may be written. A disabled menu item alone would not stop them.
TEST_P (LaderReadOnly, TakeNoPasteInitialiseImportRenameMoveOrDrop)
{
    const auto& c = GetParam();
    startLader ({ "R9" });
    show (kModelR9, c.kind, c.areaWord);
    const auto before = *set;
    PatchSet source (kModelR9);
    source.getPatch (0)->editBuf.setNameLocked ("Pasted");
    clipboardOf ({ source.getPatch (0) });
    click (3);
    click (5, juce::ModifierKeys::ctrlModifier);
    EXPECT_FALSE (view().isWritable());

    int chooserCalls = 0;
    // Counts the requests and answers as if the user had cancelled. It refers to a local variable,
    // so it has to be taken out again before the test ends.
    FileDialogs::setChooser ([&] (const FileDialogs::Request&, juce::File&) { ++chooserCalls; return false; });
    dialogs->dialogTypes.clear();
    // As the main menu calls them.
    view().paste();
    view().initialiseSelected();
    view().importPatchFile();
    view().renameSelected();
    FileDialogs::setChooser ({});
    EXPECT_EQ (chooserCalls, 0);
    EXPECT_TRUE (dialogs->dialogTypes.empty());
    EXPECT_FALSE (view().getTile (5)->isRenaming());
    view().moveSelectedTiles (view().getTile (5), view().getTile (8));
    const juce::StringArray files { patchFile (scratch.folder, kModelR9, "Dropped", 20).getFullPathName() };
    const auto at = centreOf (6);
    // A result of 2 means that no file was taken, while a completed drop returns 0. With true as
    // the last argument the drop is one on the editor, which has no tile under it and must be
    // refused as well.
    EXPECT_EQ (view().filesDropped (files, at.x, at.y, false), 2);
    EXPECT_EQ (view().filesDropped (files, 0, 0, true), 2);
    EXPECT_TRUE (*set == before);

    // The menu offers only copy and export (one tile).
    view().updateMenuStates();
    // Tiles 3 and 5 are both selected, so export, which needs a single tile, is off too and copy
    // alone remains.
    const bool expected[] = { true, false, false, false, false, false };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (view().getMenuItem (i).isEnabled(), expected[i]) << i;
}

INSTANTIATE_TEST_SUITE_P (Sources, LaderReadOnly, ::testing::Values (
    LaderReadOnlyCase { "preset_area", PatchInfoFromTree::kPedalArea, 1 },
    LaderReadOnlyCase { "online_set", PatchInfoFromTree::kOnlineSet, 0 },
    LaderReadOnlyCase { "search_result", PatchInfoFromTree::kSearchResult, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LaderPatches, TheMenuStatesOfAWritableGroupFollowTheSelectionAndTheClipboard)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (3);
    view().updateMenuStates();
    const auto states = [&]
    {
        juce::Array<bool> out;
        for (int i = 0; i < 6; ++i)
            out.add (view().getMenuItem (i).isEnabled());
        return out;
    };
    // The second item is paste, off as long as the clipboard has nothing the group can take. It
    // comes on with an R6 patch and goes off again once two tiles are selected, because a paste
    // needs one tile to start from. Copy and the third item, initialising, work on several tiles
    // and stay on.
    EXPECT_EQ (states(), juce::Array<bool> ({ true, false, true, true, true, true }));
    PatchSet r4 (kModelR4Ko);
    clipboardOf ({ r4.getPatch (0) });
    view().updateMenuStates();
    EXPECT_FALSE (states()[1]) << "an R4 patch goes into no R6 group";
    PatchSet r6 (kModelR6);
    clipboardOf ({ r6.getPatch (0) });
    view().updateMenuStates();
    EXPECT_EQ (states(), juce::Array<bool> ({ true, true, true, true, true, true }));
    click (4, juce::ModifierKeys::ctrlModifier);
    view().updateMenuStates();
    EXPECT_EQ (states(), juce::Array<bool> ({ true, false, true, false, false, false }));
}

//==============================================================================
// Files from the desktop.

TEST_F (LaderPatches, TwoFilesDroppedWithApplyAllLandInTheChosenSlotAndTheNext)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (1);
    const juce::StringArray files { patchFile (scratch.folder, kModelR6, "One").getFullPathName(),
                                    patchFile (scratch.folder, kModelR6, "Two").getFullPathName() };
    const auto at = centreOf (4);
    view().fileDragMove (files, at.x, at.y);
    EXPECT_TRUE (view().getTile (4)->isDropHighlighted());
    DropDialogAnswer answer (true, false);
    EXPECT_EQ (view().filesDropped (files, at.x, at.y, false), 0);
    EXPECT_EQ (answer.shown, 1) << "Apply All asks once";
    EXPECT_FALSE (view().getTile (4)->isDropHighlighted());
    // The files start at the tile under the mouse, 4, and not at the current tile, 1. Afterwards
    // the current tile, the selection and the anchor are all on the last slot filled.
    EXPECT_EQ (tileName (4), "One");
    EXPECT_EQ (tileName (5), "Two");
    EXPECT_EQ (onDisk (4), "One");
    EXPECT_EQ (onDisk (5), "Two");
    EXPECT_EQ (tileName (6), "P6");
    EXPECT_EQ (current(), 5);
    EXPECT_EQ (selected(), juce::Array<int> ({ 5 }));
    EXPECT_EQ (view().getAnchorIndex(), 5);
}

TEST_F (LaderPatches, DropsWithoutATileOrAGroupOrCancelledDoNothing)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    const juce::StringArray files { patchFile (scratch.folder, kModelR6, "Dropped").getFullPathName() };
    const auto before = *set;
    DropDialogAnswer cancel (false, true);
    EXPECT_EQ (view().filesDropped (files, 5, 5, false), 2) << "beside the tiles";
    const auto at = centreOf (2);
    EXPECT_EQ (view().filesDropped (files, at.x, at.y, false), 2) << "cancelled";
    // One answer object serves both drops, so a count of 1 also shows that the drop beside the
    // tiles was turned away before any question was asked.
    EXPECT_EQ (cancel.shown, 1);
    showGroup (PatchInfoFromTree::kNothingSelected, nullptr);
    EXPECT_EQ (view().filesDropped (files, 0, 0, true), 2) << "on the editor without a group";
    EXPECT_TRUE (*set == before);
}

//==============================================================================
// Drags out of the view.

TEST_F (LaderPatches, ADropTargetFindsTheViewAsTheSourcesParentAndReadsTheDraggedIndices)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (7);
    click (3, juce::ModifierKeys::ctrlModifier);
    click (5, juce::ModifierKeys::ctrlModifier);
    const auto p = centreOf (3);
    const auto left = button();
    view().mouseDown (viewEvent (p, left));
    view().mouseDrag (viewEvent (p + juce::Point<int> (0, 8), left, 1, p));

    // What the tree does with a drag from a view: the source's parent is the view.
    auto* source = view().getDragSource();
    ASSERT_NE (source, nullptr);
    // The listener is looked up from the source's direct parent, so the drag source has to stay an
    // immediate child of the view. With another component in between, the lookup would give null.
    auto* listener = dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent());
    ASSERT_EQ (dynamic_cast<SP_PatchViewLaderchart*> (source->getParentComponent()), &view());
    ASSERT_NE (listener, nullptr);
    juce::Array<int> dragged;
    listener->getDraggedPatchIndices (dragged);
    // Ascending order, although the tiles were clicked as 7, 3, 5.
    EXPECT_EQ (dragged, juce::Array<int> ({ 3, 5, 7 }));
    EXPECT_TRUE (view().isInternalDragActive());
    EXPECT_EQ (current(), 3) << "the dragged tile is the current one";
    EXPECT_EQ (selected(), juce::Array<int> ({ 3, 5, 7 }));

    // A key ends the drag.
    key (juce::KeyPress::F5Key);
    EXPECT_EQ (view().getDragSource(), nullptr);
    view().mouseUp (viewEvent (p, left, 1, p));
}

TEST_F (LaderPatches, ThreeTilesDraggedOutOfTheWindowBecomeThreeFilesInOneDrag)
{
    startLader ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (2);
    click (4, juce::ModifierKeys::shiftModifier);
    CountingDrag drag;
    const auto p = centreOf (3);
    const auto left = button();
    view().mouseDown (viewEvent (p, left));
    view().mouseDrag (viewEvent (p + juce::Point<int> (8, 0), left, 1, p));
    // So far up that the point is outside the window wherever the window is. The second move out
    // there must not start another drag while the first is running, hence the single start
    // expected below.
    const juce::Point<int> outside (p.x, -3000);
    view().mouseDrag (viewEvent (outside, left, 1, p));
    view().mouseDrag (viewEvent (outside + juce::Point<int> (0, -5), left, 1, p));
    drain();

    EXPECT_EQ (drag.started, 1);
    ASSERT_EQ (drag.files.size(), 3);
    const auto extension = juce::String (".") + patchExtensionOfModel (kModelR6);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (juce::File (drag.files[i]).getFileName(), "P" + juce::String (2 + i) + extension);
        // Checked before the drag is finished, since the files must exist on disk for as long as a
        // receiving program may still read them.
        EXPECT_TRUE (juce::File (drag.files[i]).existsAsFile());
    }
    drag.finish();
    view().mouseUp (viewEvent (p, left, 1, p));
    view().cancelInternalDrag();
    EXPECT_FALSE (view().isExternalDragRunning());
}

//==============================================================================
// Pictures.

struct LaderPictureCase { const char* name; const char* locale; const char* pedal; juce::uint32 flags; int width, height; };
void PrintTo (const LaderPictureCase& c, std::ostream* os) { *os << c.name; }
class LaderPictures : public LaderPatches, public ::testing::WithParamInterface<LaderPictureCase> {};

TEST_P (LaderPictures, WritesTheGroupAsTheUserSeesIt)
{
    const auto& c = GetParam();
    useLanguage (c.locale);
    startLader ({ c.pedal });
    // Built here instead of through show, because names and units have to be filled in before the
    // tiles are made from the group.
    set = namedGroup (c.flags);
    const juce::StringArray names { "Clean Lead", "Crunch 7", "Ambient", "SoloBoost", "Funk", "Metal Q", "Blues", "JazzBox" };
    for (int i = 0; i < set->getCount(); ++i)
    {
        auto& buf = set->getPatch (i)->editBuf;
        buf.setNameLocked (names[i % names.size()].substring (0, SP_PatchViewBase::nameLengthOfModel (c.flags)));
        // Units on with types stepping through the catalogue, so that the charts differ.
        for (int unit = 0; unit < 9; ++unit)
        {
            // Two of three units are on, and the pattern shifts with each patch: patch 0 has units
            // 0, 3 and 6 off, patch 1 has 2, 5 and 8 off. The types stay within 0 to 39: patch 0
            // steps 0, 5, 10 up to 35 and its last unit wraps from 40 to 0.
            buf.setCellLocked (unit, 0, (i + unit) % 3 != 0 ? 1 : 0);
            buf.setCellLocked (unit, 1, (i * 7 + unit * 5) % 40);
        }
    }
    set->filePath = scratch.folder.getChildFile ("pictures." + groupExtensionOfModel (c.flags)).getFullPathName();
    // The main component is sized first, leaving room around the view, and showSized then sets the
    // view's own bounds. In the other order, the layout of the main component could replace them.
    main->setSize (c.width + 150, c.height + 211 + 40);
    showSized (PatchInfoFromTree::kPcGroupFile, set.get(), 0, c.width, c.height);
    click (4);
    click (6, juce::ModifierKeys::ctrlModifier);
    click (7, juce::ModifierKeys::ctrlModifier);
    cmd (kSetFocusSection, 4);
    view().repaint();
    drain();
    writeShot (view(), juce::String ("laderview_") + c.name);
}

// Each name also ends up in its picture's name, as in laderview_r4_jp, so two cases with the same
// name would write over each other.
INSTANTIATE_TEST_SUITE_P (Groups, LaderPictures, ::testing::Values (
    LaderPictureCase { "r9_banks_en", "C", "R9", kModelR9, 1060, 520 },
    LaderPictureCase { "r9_banks_jp", "ja_JP", "R9", kModelR9, 1060, 520 },
    LaderPictureCase { "r4_en", "C", "R4Ko", kModelR4Ko, 720, 520 },
    LaderPictureCase { "r4_jp", "ja_JP", "R4Ko", kModelR4Ko, 720, 520 }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tpviews
