// The list view's patch commands inside the real main component: moves, copies and pastes
// (converted for the shown group, firmware refusals skipped on an emulated R9), initialising,
// importing, files dropped from the desktop, and the menu states per source.
#include "ListViewFixture.h"

#include "base/AppPaths.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/YDialogWindow.h"

#include <algorithm>

namespace tpviews
{
// Shows a named group in the list view and lets a test compare three places after a command: the
// group in memory, the cells, and the file read back from the scratch folder. show() comes first,
// since the other helpers work on the group and grid it sets up.
class ListPatches : public ListViewFixture
{
protected:
    /** A group of the model shown from a library file (kind 1) or a pedal's area (kind 0). */
    void show (juce::uint32 flags, int kind, int areaWord = 0)
    {
        set = namedGroup (flags);
        if (kind == PatchInfoFromTree::kPcGroupFile)
        {
            // The path is set and the file written before the view gets the group, so that a
            // command can save to it and onDisk() has something to read. A failed save leaves this
            // helper before anything is shown.
            set->filePath = scratch.folder.getChildFile ("group." + groupExtensionOfModel (flags)).getFullPathName();
            ASSERT_TRUE (set->saveFile (juce::File (set->filePath)).wasOk());
        }
        showSized (kind, set.get(), areaWord);
        settle();
    }

    // Loads the file into a separate group, so the name comes from the disk and not from the group
    // on show. A file that cannot be loaded gives a text that matches no patch name. It needs a
    // group shown from a library file, as the others get no path here.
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
        // The message takes a list of non-const pointers, hence the cast above.
        cmd (kCopyToClipboard, 0, 0, 0, &list);
        // `this->` is needed because the local `list` hides the method of that name.
        this->list().loadClipboardFromController();
    }

    // Dropped files are reported in the view's coordinates, while centreOf() answers in the
    // grid's.
    juce::Point<int> inView (int index)   { return list().getLocalPoint (&grid(), centreOf (index)); }

    ScratchFolder scratch;
    std::unique_ptr<PatchSet> set;
};

//==============================================================================
// Moves inside the grid.

struct ListMoveCase
{
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::vector<int> selection;   // clicked in this order, the last one current
    int target;
    std::vector<int> order;       // the first ten patches afterwards
};
// GoogleTest calls this to print the parameter by name when a case fails.
void PrintTo (const ListMoveCase& c, std::ostream* os) { *os << c.name; }
class ListMoves : public ListPatches, public ::testing::WithParamInterface<ListMoveCase> {};

TEST_P (ListMoves, PutTheSelectionBeforeOrAfterTheTargetAndSaveTheGroup)
{
    const auto& c = GetParam();
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    // The plain click starts a new selection and the Ctrl clicks add to it, which gives the order
    // of `selection` with its last entry current.
    click (c.selection.front());
    for (size_t i = 1; i < c.selection.size(); ++i)
        click (c.selection[i], juce::ModifierKeys::ctrlModifier);
    // The two arrays run in parallel: entry i of both together is the cell of one moved patch.
    juce::Array<int> columns, rows;
    for (auto* label : grid().selectedLabels())
    {
        columns.add (label->getColumn());
        rows.add (label->getRow());
    }
    int row = 0, column = 0;
    ASSERT_TRUE (grid().getCellOrder().cellOfIndex (grid(), c.target, row, column));
    // The move is called directly, without a mouse, so the state of a running drag is set by hand.
    list().setInternalDragActive (true);
    list().movePatches (&grid(), column, row, columns, rows);

    for (int i = 0; i < 10; ++i)
    {
        // One name is expected in the group, in the cell and in the file, so a move that forgot to
        // repaint or to save would be caught. Index and owner must fit the new slot too.
        const auto expected = "P" + juce::String (c.order[(size_t) i]);
        EXPECT_EQ (set->getPatch (i)->editBuf.name, expected) << i;
        EXPECT_EQ (nameAt (i), expected) << i;
        EXPECT_EQ (onDisk (i), expected) << i;
        EXPECT_EQ (set->getPatch (i)->index, i);
        EXPECT_EQ (set->getPatch (i)->getOwner(), set.get());
    }
    // The target slot is selected afterwards, whichever patch it holds now: after 2 and 3 went to
    // 6, that is P3.
    EXPECT_EQ (selected(), juce::Array<int> ({ c.target }));
}

// A target behind the moved patches gets them after it, a target in front gets them before it.
// With 4 and 1 moved to 8, both are taken out and follow 8 as 1, 4: they keep their group order,
// not the order of the clicks. A target that is itself being moved leaves the order as it was.
INSTANTIATE_TEST_SUITE_P (Examples, ListMoves, ::testing::Values (
    ListMoveCase { "two_on_towards_the_end", { 2, 3 }, 6, { 0, 1, 4, 5, 6, 2, 3, 7, 8, 9 } },
    ListMoveCase { "two_back_towards_the_start", { 3, 2 }, 1, { 0, 2, 3, 1, 4, 5, 6, 7, 8, 9 } },
    ListMoveCase { "one_to_the_first_cell", { 5 }, 0, { 5, 0, 1, 2, 3, 4, 6, 7, 8, 9 } },
    ListMoveCase { "scattered_ones_gather_after_the_target", { 4, 1 }, 8, { 0, 2, 3, 5, 6, 7, 8, 1, 4, 9 } },
    ListMoveCase { "onto_a_moved_one_changes_nothing", { 3, 2 }, 3, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListPatches, AMoveOntoAnEmptyCellOrOnAReadOnlyGroupChangesNothing)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (2);
    // A full copy of the group is compared, so a change to a patch other than the named ones would
    // show as well.
    const auto before = *set;
    // The group's patches are 0 to 99, so this cell exists in the grid but has no slot behind it.
    list().movePatches (&grid(), 5, 16, { 0 }, { 2 });   // cell 101 holds no patch
    EXPECT_TRUE (*set == before);
    // The same kind of move, now between cells that hold patches, so that the source of the group
    // is the reason for the refusal.
    show (kModelR6, PatchInfoFromTree::kOnlineSet);
    click (2);
    const auto online = *set;
    list().movePatches (&grid(), 0, 6, { 0 }, { 2 });
    EXPECT_TRUE (*set == online);
}

//==============================================================================
// Copy and paste.

TEST_F (ListPatches, CopyPutsTheSelectionInSelectionOrderOnTheControllersClipboard)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    click (5);
    click (2, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (key ('c', juce::ModifierKeys::ctrlModifier, 'c'));
    juce::OwnedArray<PatchData>* shared = nullptr;
    // The answer is a pointer to the controller's own array, which the test reads and must not
    // delete.
    cmd (kGetClipboard, 0, 0, 0, &shared);
    ASSERT_NE (shared, nullptr);
    ASSERT_EQ (shared->size(), 2);
    // P5 comes before P2 because 5 was clicked first; sorted by index it would be the other way
    // round.
    EXPECT_EQ ((*shared)[0]->editBuf.name, "P5");
    EXPECT_EQ ((*shared)[1]->editBuf.name, "P2");

    // Pasted at cell 20: consecutive cells, saved, the current patch selected again.
    click (20);
    EXPECT_TRUE (key ('v', juce::ModifierKeys::ctrlModifier, 'v'));
    EXPECT_EQ (nameAt (20), "P5");
    EXPECT_EQ (nameAt (21), "P2");
    // A pasted patch takes the index and owner of its new slot, not those of the patch it was
    // copied from.
    EXPECT_EQ (set->getPatch (21)->index, 21);
    EXPECT_EQ (set->getPatch (21)->getOwner(), set.get());
    EXPECT_EQ (onDisk (21), "P2");

    // With two cells selected Ctrl+v does nothing.
    click (40);
    click (41, juce::ModifierKeys::shiftModifier);
    // The key still counts as used, although nothing is pasted.
    EXPECT_TRUE (key ('v', juce::ModifierKeys::ctrlModifier, 'v'));
    EXPECT_EQ (nameAt (40), "P40");
    EXPECT_EQ (nameAt (41), "P41");

    // At the end of the group the rest is dropped.
    click (99);
    // The clipboard holds two patches and 99 is the last slot, so P5 fits and P2 would need a slot
    // 100.
    key ('v', juce::ModifierKeys::ctrlModifier, 'v');
    EXPECT_EQ (nameAt (99), "P5");
}

TEST_F (ListPatches, R6PatchesPastedIntoAnR9GroupAreConvertedForTheGroupNotForThePedal)
{
    // With a pedal of a third model, a conversion that went by the pedal instead of the group
    // would give the wrong flags.
    startList ({ "R6v2" });   // the current pedal is of neither model
    show (kModelR9, PatchInfoFromTree::kPcGroupFile);
    PatchSet r6 (kModelR6);
    r6.getPatch (0)->editBuf.setNameLocked ("FromR6");
    // Gives the grid a value of its own, so that the comparison of the converted grids has
    // something to compare.
    r6.getPatch (0)->editBuf.setCellLocked (2, 1, 5);
    r6.getPatch (1)->editBuf.setNameLocked ("AlsoR6");
    clipboardOf ({ r6.getPatch (0), r6.getPatch (1) });

    // The expected patch is a copy sent through the controller's own conversion from R6 to R9, so
    // the test needs no table of converted values.
    PatchData expected (*r6.getPatch (0));
    cmd (kConvertPatch, (int) kModelR6, (int) kModelR9, 0, &expected);

    click (4);
    list().paste();
    auto* pasted = set->getPatch (4);
    EXPECT_EQ (pasted->modelFlags, kModelR9);
    EXPECT_EQ (pasted->editBuf.name, "FromR6");
    // The name alone would not show a wrong conversion, so the grid is compared too.
    EXPECT_TRUE (pasted->editBuf.grid == expected.editBuf.grid);
    EXPECT_EQ (pasted->getOwner(), set.get());
    EXPECT_EQ (pasted->index, 4);
    EXPECT_EQ (set->getPatch (5)->editBuf.name, "AlsoR6");
    EXPECT_EQ (onDisk (5), "AlsoR6");
}

TEST_F (ListPatches, APatchTheR9sFirmwareRefusesIsSkippedAndTheNextOneTakesItsPlace)
{
    startList ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    PatchSet source (kModelR9);
    source.getPatch (0)->editBuf.setNameLocked ("TooNew");
    // One above what the firmware takes; the second patch uses 60 itself, so both sides of the
    // limit are covered.
    source.getPatch (0)->editBuf.setCellLocked (3, 1, 61);   // "2.00" allows 60
    source.getPatch (1)->editBuf.setNameLocked ("Fits");
    source.getPatch (1)->editBuf.setCellLocked (3, 1, 60);
    clipboardOf ({ source.getPatch (0), source.getPatch (1) });

    click (5);
    settle();
    // Emptied right before the paste, so that the count below belongs to the paste alone.
    dialogs->patchErrors.clear();
    list().paste();
    EXPECT_EQ (dialogs->patchErrors.size(), 1u);
    // The refused patch uses up no slot: "Fits" lands on 5, where "TooNew" would have gone, and
    // slot 6 keeps its patch.
    EXPECT_EQ (set->getPatch (5)->editBuf.name, "Fits");
    EXPECT_EQ (set->getPatch (6)->editBuf.name, "P6");
    // The pedal is written in the background, so the test waits for slot 5 and then makes sure
    // that the refused patch did not reach slot 6.
    EXPECT_TRUE (waitFor ([&] { return pedal (0).getPatch (5).name == "Fits"; }, 20000));
    settle();
    EXPECT_NE (pedal (0).getPatch (6).name, "TooNew");
}

//==============================================================================
// Initialising.

TEST_F (ListPatches, InitialiseAsksFirstAndResetsTheSelectedPatchesOnly)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    // The initial name is taken from a new group of the model, so the test does not depend on its
    // wording.
    const PatchSet fresh (kModelR6);
    const auto initialName = fresh.getPatch (0)->editBuf.name;
    click (2);
    click (3, juce::ModifierKeys::shiftModifier);

    // Answer 0 declines: the dialog was shown once and the patch keeps its name. The key counts as
    // used either way.
    dialogs->dialogAnswer = 0;
    EXPECT_TRUE (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> ({ 1 }));
    EXPECT_EQ (nameAt (2), "P2");

    // Answer 1 goes ahead for both selected slots and saves them; P4 right behind them shows where
    // the reset stops.
    dialogs->dialogAnswer = 1;
    EXPECT_TRUE (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (set->getPatch (2)->editBuf.name, initialName);
    EXPECT_EQ (nameAt (3), initialName);
    EXPECT_EQ (onDisk (3), initialName);
    EXPECT_EQ (set->getPatch (3)->index, 3);
    EXPECT_EQ (nameAt (4), "P4");
}

//==============================================================================
// Import, export and files dropped from the desktop.

TEST_F (ListPatches, ImportPutsTheChosenFileIntoTheCurrentSlotAndExportWritesIt)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    const auto file = patchFile (scratch.folder, kModelR6, "Imported");
    const auto out = scratch.folder.getChildFile ("out.r6p");
    // Stands in for both file dialogs: a request to save gets `out`, one to open gets the prepared
    // file. It refers to local variables, so it is taken away again before the test ends.
    FileDialogs::setChooser ([&] (const FileDialogs::Request& r, juce::File& result)
    {
        result = r.save ? out : file;
        return true;
    });
    click (7);
    // Result 4 imports into the current slot and result 5 further down exports from it.
    list().runMenuResult (4);
    EXPECT_EQ (nameAt (7), "Imported");
    EXPECT_EQ (onDisk (7), "Imported");
    list().runMenuResult (5);
    FileDialogs::setChooser ({});
    // The exported file is read back as a single patch, so the check covers its contents and not
    // just that it exists.
    PatchData back;
    auto xml = juce::XmlDocument::parse (out);
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (back.loadSinglePatchXml (xml.get()));
    EXPECT_EQ (back.editBuf.name, "Imported");
}

TEST_F (ListPatches, ThreeFilesDroppedWithApplyAllGoIntoSlotsTenToTwelve)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    const juce::StringArray files { patchFile (scratch.folder, kModelR6, "One").getFullPathName(),
                                    patchFile (scratch.folder, kModelR6, "Two").getFullPathName(),
                                    patchFile (scratch.folder, kModelR6, "Three").getFullPathName() };
    // The first argument ticks Apply All, the second would cancel. The object answers the dialogs
    // for as long as it lives and counts them.
    DropDialogAnswer answer (true, false);
    const auto at = inView (10);
    // 0 means the drop went through; a refused or cancelled one answers 2.
    EXPECT_EQ (list().filesDropped (files, at.x, at.y, false), 0);
    EXPECT_EQ (answer.shown, 1) << "Apply All asks once";
    const char* names[] = { "One", "Two", "Three" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (nameAt (10 + i), names[i]);
        EXPECT_EQ (onDisk (10 + i), names[i]);
    }
    // Three files from slot 10 on fill 10, 11 and 12, so slot 13 must be untouched.
    EXPECT_EQ (nameAt (13), "P13");
    drain();
    // The last slot filled becomes the current one, for the grid and for the controller alike.
    EXPECT_EQ (current(), 12);
    EXPECT_EQ (cmd (kGetLastProgram), 12);
}

TEST_F (ListPatches, ACancelAfterAnImportedFileKeepsItSelectedAndUndoable)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    // Empties the history, so that the undo found at the end can only come from this drop.
    area().resetUndoHistory();
    const juce::StringArray files { patchFile (scratch.folder, kModelR6, "Kept").getFullPathName(),
                                    patchFile (scratch.folder, kModelR6, "Never").getFullPathName() };
    int dialogs = 0;
    // Answers the dialogs by their number: the first gets OK, the second Cancel. The casts give
    // both branches of the choice one type.
    YDialogWindow::setOpenedHook ([&dialogs] (YDialogWindow& w)
    {
        auto* dialog = dynamic_cast<SP_StoreAs*> (w.getContentComponent());
        ASSERT_NE (dialog, nullptr);
        dialog->buttonClicked (++dialogs == 1 ? (juce::Button*) &dialog->getOkButton() : (juce::Button*) &dialog->getCancelButton());
    });
    const auto at = inView (30);
    // The result is 2 although the first file was imported, so it does not tell that nothing has
    // changed.
    EXPECT_EQ (list().filesDropped (files, at.x, at.y, false), 2);
    // The hook refers to the local counter and is removed before that goes away.
    YDialogWindow::setOpenedHook ({});
    EXPECT_EQ (dialogs, 2);
    EXPECT_EQ (nameAt (30), "Kept");
    EXPECT_EQ (nameAt (31), "P31");
    drain();
    EXPECT_EQ (current(), 30);
    EXPECT_TRUE (area().canUndo());
}

// A negative `atIndex` stands for a point that is on no cell; otherwise the files are dropped on
// the centre of that cell.
struct ListDropRefusal { const char* name; bool onEditor; bool noGroup; int atIndex; bool cancel; };
void PrintTo (const ListDropRefusal& c, std::ostream* os) { *os << c.name; }
class ListDropRefusals : public ListPatches, public ::testing::WithParamInterface<ListDropRefusal> {};

TEST_P (ListDropRefusals, AnswerTwoAndImportNothing)
{
    const auto& c = GetParam();
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    // The view is given no group, while `set` stays alive for the comparison at the end.
    if (c.noGroup)
        showGroup (PatchInfoFromTree::kPcGroupFile, nullptr);
    const juce::StringArray files { patchFile (scratch.folder, kModelR6, "Dropped").getFullPathName() };
    DropDialogAnswer answer (false, c.cancel);
    // The point (2, 2) is in the view's top left corner, outside the cells.
    const auto at = c.atIndex >= 0 ? inView (c.atIndex) : juce::Point<int> (2, 2);
    EXPECT_EQ (list().filesDropped (files, at.x, at.y, c.onEditor), 2);
    // All hundred names are checked, so an import into a wrong slot would be found as well.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (set->getPatch (i)->editBuf.name, "P" + juce::String (i));
}

// Cell 101 is part of the grid but lies behind the hundred patches. The cancelled case uses slot
// 4, which would take the file, so the cancel alone is the reason there.
INSTANTIATE_TEST_SUITE_P (Cases, ListDropRefusals, ::testing::Values (
    ListDropRefusal { "on_no_cell", false, false, -1, false },
    ListDropRefusal { "on_a_cell_without_a_patch", false, false, 101, false },
    ListDropRefusal { "the_dialog_cancelled", false, false, 4, true },
    ListDropRefusal { "on_the_editor_without_a_group", true, true, -1, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListPatches, DroppedFileNamesAreReadFromTheFileAndItsName)
{
    startList ({});
    show (kModelR6, PatchInfoFromTree::kPcGroupFile);
    const auto good = patchFile (scratch.folder, kModelR6, "Named");
    const auto other = scratch.folder.getChildFile ("notes.txt");
    // The content would give a patch name, but the file does not have a patch's extension, so the
    // name has to stay empty.
    other.replaceWithText ("<PatchData><Name>Hidden</Name></PatchData>");
    const auto broken = scratch.folder.getChildFile ("broken.r6p");
    // Here the extension is right and the XML breaks off, which must give an empty patch name as
    // well.
    broken.replaceWithText ("<PatchData><Name>");
    struct Case { juce::File file; const char* patchName; const char* fileName; };
    const Case cases[] = { { good, "Named", "Named" }, { other, "", "notes" }, { broken, "", "broken" } };
    for (auto& c : cases)
    {
        // New strings for each file, so a name left over from the one before cannot pass as a
        // result. The file name comes without its extension in all three cases.
        juce::String patchName, fileName;
        list().readDroppedFileNames (c.file.getFullPathName(), patchName, fileName);
        EXPECT_EQ (patchName, c.patchName) << c.fileName;
        EXPECT_EQ (fileName, c.fileName);
    }
}

TEST_F (ListPatches, OnThePedalsAreaAFileItsFirmwareRefusesAndThePresetAreaTakeNothing)
{
    startList ({ "R9" });
    show (kModelR9, PatchInfoFromTree::kPedalArea);
    // The value 61 is above what the emulated R9's firmware takes.
    const juce::StringArray files { patchFile (scratch.folder, kModelR9, "TooNew", 61).getFullPathName() };
    dialogs->patchErrors.clear();
    DropDialogAnswer answer (false, false);
    auto at = inView (8);
    // A refusal by the firmware still answers 0, unlike a cancel; it shows as one patch error and
    // an unchanged slot.
    EXPECT_EQ (list().filesDropped (files, at.x, at.y, false), 0);
    EXPECT_EQ (dialogs->patchErrors.size(), 1u);
    EXPECT_EQ (set->getPatch (8)->editBuf.name, "P8");

    // Area word 1 selects the Preset Area.
    show (kModelR9, PatchInfoFromTree::kPedalArea, 1);
    // With 20 the file fits the firmware, so the area is the only thing left to refuse it.
    const juce::StringArray fits { patchFile (scratch.folder, kModelR9, "Fits", 20).getFullPathName() };
    at = inView (8);
    list().filesDropped (fits, at.x, at.y, false);
    EXPECT_EQ (set->getPatch (8)->editBuf.name, "P8");
    // The one dialog counted is from the first drop, which was asked about before the firmware
    // refused it.
    EXPECT_EQ (answer.shown, 1) << "the Preset Area asks nothing";
}

//==============================================================================
// The menu states.

struct ListMenuCase
{
    const char* name;
    // `areaWord` matters for a pedal's area: 0 is the user's, 1 the presets.
    int kind, areaWord;
    int selectedCount;
    bool clipboard;
    // In the order of the menu items 1 to 6, which the array in the test relies on.
    bool copy, paste, initialise, import, exportItem, rename;
};
void PrintTo (const ListMenuCase& c, std::ostream* os) { *os << c.name; }
class ListMenus : public ListPatches, public ::testing::WithParamInterface<ListMenuCase> {};

TEST_P (ListMenus, FollowTheSourceTheSelectionAndTheClipboard)
{
    const auto& c = GetParam();
    startList ({ "R6" });
    show (kModelR6, c.kind, c.areaWord);
    click (1);
    // The Shift click extends from cell 1: a count of 2 clicks on 1 + 2 - 1 = 2 and selects 1 and
    // 2.
    if (c.selectedCount > 1)
        click (1 + c.selectedCount - 1, juce::ModifierKeys::shiftModifier);
    // Patch 9 is outside the selection, so filling the clipboard leaves the selected cells alone.
    if (c.clipboard)
        clipboardOf ({ set->getPatch (9) });
    list().updateMenuStates();
    const bool expected[] = { c.copy, c.paste, c.initialise, c.import, c.exportItem, c.rename };
    for (int i = 0; i < SP_PatchViewBase::kNumMenuItems; ++i)
        EXPECT_EQ (list().getMenuItem (i).isEnabled(), expected[i]) << "item " << i + 1;

    juce::PopupMenu menu;
    list().buildContextMenu (menu);
    int items = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        ++items;
    // The context menu leaves disabled items out instead of greying them, so its length is the
    // number of true entries: 2 for "pc_two", copy and initialise.
    EXPECT_EQ (items, (int) std::count (std::begin (expected), std::end (expected), true));
}

// Copy is on in every case. Paste needs a group that can be changed, one selected cell and a
// filled clipboard; import and rename need the first two. Initialise also works on several
// patches, and export takes a single patch from any of the sources, even those that cannot be
// changed.
INSTANTIATE_TEST_SUITE_P (Sources, ListMenus, ::testing::Values (
    ListMenuCase { "pc_one_with_clipboard", PatchInfoFromTree::kPcGroupFile, 0, 1, true, true, true, true, true, true, true },
    ListMenuCase { "pc_one_without_clipboard", PatchInfoFromTree::kPcGroupFile, 0, 1, false, true, false, true, true, true, true },
    ListMenuCase { "pc_two", PatchInfoFromTree::kPcGroupFile, 0, 2, true, true, false, true, false, false, false },
    ListMenuCase { "user_area_one", PatchInfoFromTree::kPedalArea, 0, 1, true, true, true, true, true, true, true },
    ListMenuCase { "preset_area_one", PatchInfoFromTree::kPedalArea, 1, 1, true, true, false, false, false, true, false },
    ListMenuCase { "online_one", PatchInfoFromTree::kOnlineSet, 0, 1, true, true, false, false, false, true, false },
    ListMenuCase { "online_two", PatchInfoFromTree::kOnlineSet, 0, 2, true, true, false, false, false, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ListPatches, WithoutCellsEveryMenuItemIsOff)
{
    startList ({});
    // The group is made here because show() offers no count. With 0 patches there is nothing to
    // select, so no command has anything to work on.
    set = namedGroup (kModelR6, 0);
    showSized (PatchInfoFromTree::kPcGroupFile, set.get());
    list().updateMenuStates();
    for (int i = 0; i < SP_PatchViewBase::kNumMenuItems; ++i)
        EXPECT_FALSE (list().getMenuItem (i).isEnabled()) << i;
}
} // namespace tpviews
