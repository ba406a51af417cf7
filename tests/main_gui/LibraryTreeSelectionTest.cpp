// What a click on the tree puts into the work area, which pedal it makes current, and the
// controller's questions about the tree (commands 95, 96, 99, 100).
#include "LibraryTreeFixture.h"

#include "guiservices/UiMessages.h"
#include "support/Screenshots.h"

namespace tptree
{
namespace
{
// Presses rows or sends controller commands, then reads back the work area, the current pedal, the
// recorded updates and the group files. A test writes its groups first, then starts the tree with
// its emulated pedals, and opens all of it unless unopened items are the point. The recorder is
// cleared just before the step under test, so updates() holds only what that step caused. Pressing
// another row is also what makes the program save the group being left, so some tests press Bank
// only to leave.
class LibraryTreeSelection : public LibraryTreeFixture
{
protected:
    /** x and y (R6) in the library folder, z (R9) in the folder Bank. */
    void makeLibrary()
    {
        // x and y share a model, so going from one to the other needs no other pedal; z differs in
        // model and lies one folder down.
        libtest::writeGroupFile (library, "x.r6a", kModelR6, "x");
        libtest::writeGroupFile (library, "y.r6a", kModelR6, "y");
        libtest::writeGroupFile (libtest::makeFolderIn (library, "Bank"), z(), kModelR9, "z");
    }
    static juce::String z()              { return "z." + groupExtension (kModelR9); }
    static juce::String inBank (const juce::String& n) { return "Bank/" + n; }
};

// path is relative to the library folder, and the empty path is the PC root. hasSet decides the
// expected set, model flags, patch list and editor state; uiBusy is the expected answer of
// kIsUiBusy, 1 for the rows without a set.
struct RowCase { const char* name; const char* path; bool hasSet; int uiBusy; };
void PrintTo (const RowCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreePublication : public LibraryTreeSelection,
                               public ::testing::WithParamInterface<RowCase> {};
} // namespace

TEST_P (LibraryTreePublication, FillsTheWorkAreaAsTheRowOfItsKindSays)
{
    const auto c = GetParam();
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    // Any number but 0 would do: the 0 read back below then shows that the press reset it.
    cmd (kSetLastProgram, 7);
    recorder.clear();

    auto* target = item (c.path);
    press (target);

    const auto s = shown();
    // The kind is the same for the root and a folder, which have no set; only the set tells them
    // from a group.
    EXPECT_EQ (s.kind, (int) PatchInfoFromTree::kPcGroupFile);
    EXPECT_EQ (s.set, c.hasSet ? target->getPatchSet() : nullptr);
    EXPECT_EQ (s.area, 0);
    EXPECT_EQ (s.deviceId, -1);
    EXPECT_FALSE (s.hideTitle);
    EXPECT_TRUE (s.editorFollows);
    EXPECT_EQ (s.modelFlags, c.hasSet ? (int) target->getPatchSet()->getModelFlags() : 0);
    EXPECT_EQ (workArea().getPatchList(), c.hasSet ? 0 : 1);
    EXPECT_EQ (workArea().getListKind(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (workArea().getPositionWord (i), -1);
    EXPECT_FALSE (workArea().getSelectDevicePatch());

    EXPECT_EQ (cmd (kGetLastProgram), 0);                                   // command 115
    EXPECT_TRUE (currentView().isSkipWriteBackCheckOnce());                 // command 132
    // The whole list is compared, so a second update or one with another mask fails too.
    EXPECT_EQ (updates(), std::vector<int> ({ UiMask::kPatchView }));       // the views rebuild
    EXPECT_EQ (tabs().getCurrentEditor()->isEditorActive(), c.hasSet);      // command 103
    EXPECT_EQ (cmd (kIsUiBusy), c.uiBusy);                                  // command 106
    EXPECT_EQ (tree().getCurrentPath(), target->getPath());
    EXPECT_TRUE (tree().wasLastClickHandled());
}

INSTANTIATE_TEST_SUITE_P (Kinds, LibraryTreePublication, ::testing::Values (
    RowCase { "pc_root", "", false, 1 },
    RowCase { "folder", "Bank", false, 1 },
    RowCase { "group_file", "x.r6a", true, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeSelection, TheHistoryStartsAfreshOnlyWhenAnotherGroupIsShown)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    press (item ("x.r6a"));

    // Empties the history before marking a point, so a 1 comes from this mark and not from an
    // earlier one. The test calls it again after each check that needs a history to lose.
    auto markChange = [&]
    {
        area().resetUndoHistory();
        currentView().markUndoPoint();
        return cmd (kWorkAreaHasUndo) == 1;
    };
    ASSERT_TRUE (markChange());

    // The same group published again (a rebuild of the PC subtree keeps it current): no change.
    recorder.clear();
    // The views are told to rebuild although the group is the same, but its history has to
    // survive.
    tree().showItemByPath (pathOf ("x.r6a"), true);
    EXPECT_EQ (updates(), std::vector<int> ({ UiMask::kPatchView }));
    EXPECT_EQ (cmd (kWorkAreaHasUndo), 1);

    press (item ("y.r6a"));
    EXPECT_EQ (cmd (kWorkAreaHasUndo), 0);   // command 153
    ASSERT_TRUE (markChange());
    // A folder shows no group at all, and that counts as a change as well.
    press (item ("Bank"));
    EXPECT_EQ (cmd (kWorkAreaHasUndo), 0);
}

TEST_F (LibraryTreeSelection, ClickingTheCurrentItemAgainDoesNothing)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    press (item ("x.r6a"));
    ASSERT_TRUE (tree().wasLastClickHandled());
    // Publishing a row sets the last program to 0, so a 5 that is still there shows that the
    // second press published nothing.
    cmd (kSetLastProgram, 5);
    recorder.clear();
    // Frames sent for the first press are dropped, so the check at the end sees only those of the
    // second.
    pedal (0).getFrameLog().clear();

    press (item ("x.r6a"));
    EXPECT_FALSE (tree().wasLastClickHandled());
    EXPECT_TRUE (updates().empty());
    EXPECT_EQ (cmd (kGetLastProgram), 5);
    EXPECT_EQ (shown().set, item ("x.r6a")->getPatchSet());
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
}

TEST_F (LibraryTreeSelection, LeavingAGroupWritesItToItsFile)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    press (item ("x.r6a"));
    {
        auto* patch = item ("x.r6a")->getPatchSet()->getPatch (2);
        // The lock is held only to the closing brace, so it is free again when the next press
        // makes the program save the group.
        const juce::ScopedLock hold (patch->editBuf.lock);
        patch->editBuf.name = "Changed";
    }

    press (item ("Bank"));
    // A separate set is read from the file, so the check can't be met by the changed copy in
    // memory.
    PatchSet onDisk (kModelR6);
    ASSERT_TRUE (onDisk.loadFile (pathOf ("x.r6a")));
    EXPECT_EQ (onDisk.getPatch (2)->editBuf.name.trim(), juce::String ("Changed"));
}

// The file is written back only when the program changed the group and the disk did not change. If
// both changed, or the file was deleted, the program's copy goes beside it; without a change here
// nothing is written, whatever happened on disk.
struct LeaveCase
{
    const char* name;
    bool changedHere;           // the program changes a patch of the shown group
    int onDisk;                 // meanwhile on disk: 0 nothing, 1 another program rewrites the file, 2 it is deleted
    bool ownFileWrittenBack;    // the file holds the program's change afterwards
    bool keptBeside;            // the program's copy is a new group beside it, and the user is told
};
void PrintTo (const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeLeavingAGroup : public LibraryTreeSelection, public ::testing::WithParamInterface<LeaveCase> {};

// Shows x, changes it in memory, on disk or both as the case says, then leaves it by pressing Bank
// and compares the files, the message boxes and the tree.
TEST_P (LibraryTreeLeavingAGroup, WritesBackOnlyTheProgramsChangesAndNeverOverAnotherProgramsOnes)
{
    const auto& c = GetParam();
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    BoxRecorder boxes;
    // Records the text and closes the box at once, so the test needs no user. The hook holds boxes
    // by reference, so boxes has to live as long as a box can open.
    YDialog::setOpenedHook ([&boxes] (YDialog& box)
    {
        boxes.texts.add (box.getText());
        tptest::saveScreenshot (box.createComponentSnapshot (box.getLocalBounds()), "library_tree_group_kept_beside");
        YDialog::closeCurrent();
    });
    press (item ("x.r6a"));
    if (c.changedHere)
    {
        auto* patch = item ("x.r6a")->getPatchSet()->getPatch (2);
        const juce::ScopedLock hold (patch->editBuf.lock);
        patch->editBuf.name = "Mine";
    }
    const auto file = library.getChildFile ("x.r6a");
    juce::MemoryBlock theirs;
    if (c.onDisk == 1)
    {
        PatchSet other (kModelR6);
        other.name = "x";
        // The other program changes slot 5 and this one slot 2. Even changes that don't overlap
        // are not merged: the file must keep the other program's bytes.
        other.getPatch (5)->editBuf.name = "Theirs";
        ASSERT_TRUE (other.saveFile (library.getChildFile ("theirs.tmp")).wasOk());
        ASSERT_TRUE (library.getChildFile ("theirs.tmp").loadFileAsData (theirs));
        // The new version is written in full under another name and then takes the place of x.r6a,
        // as a program that saves through a temporary file does.
        ASSERT_TRUE (library.getChildFile ("theirs.tmp").moveFileTo (file));
    }
    if (c.onDisk == 2)
        ASSERT_TRUE (file.deleteFile());
    // Taken after the change on disk and before the press, so it is exactly what leaving the group
    // must not alter. For a deleted file it stays empty and is not compared.
    juce::MemoryBlock before;
    file.loadFileAsData (before);

    press (item ("Bank"));
    settle();

    EXPECT_EQ (file.existsAsFile(), c.onDisk != 2) << "a deleted file is not made again";
    if (c.ownFileWrittenBack)
    {
        PatchSet onDisk (kModelR6);
        ASSERT_TRUE (onDisk.loadFile (file.getFullPathName()));
        EXPECT_EQ (onDisk.getPatch (2)->editBuf.name.trim(), juce::String ("Mine"));
    }
    else if (c.onDisk != 2)
    {
        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_EQ (after, before) << "the file was written over";
    }

    // The copy takes the name of the group with a number: x.r6a gives x(1).r6a.
    const auto beside = library.getChildFile ("x(1).r6a");
    EXPECT_EQ (beside.existsAsFile(), c.keptBeside);
    EXPECT_EQ (boxes.texts.size(), c.keptBeside ? 1 : 0) << boxes.texts.joinIntoString ("|");
    if (c.keptBeside)
    {
        PatchSet kept (kModelR6);
        ASSERT_TRUE (kept.loadFile (beside.getFullPathName()));
        EXPECT_EQ (kept.getPatch (2)->editBuf.name.trim(), juce::String ("Mine"));
        EXPECT_NE (item ("x(1).r6a"), nullptr) << "the kept copy is listed in its folder";
        // Adding the copy to the tree must not move the selection from the row the user pressed.
        ASSERT_NE (tree().getSelectedItem(), nullptr);
        EXPECT_EQ (tree().getSelectedItem()->getPath(), pathOf ("Bank"));
        EXPECT_TRUE (boxes.texts[0].endsWith ("x(1).r6a"));
    }
}

// Both values of changedHere with each of the three states on disk.
INSTANTIATE_TEST_SUITE_P (Cases, LibraryTreeLeavingAGroup, ::testing::Values (
    LeaveCase { "unchanged",                          false, 0, false, false },
    LeaveCase { "unchanged_here_changed_on_disk",     false, 1, false, false },
    LeaveCase { "unchanged_here_deleted_on_disk",     false, 2, false, false },
    LeaveCase { "changed_here",                       true,  0, true,  false },
    LeaveCase { "changed_here_and_on_disk",           true,  1, false, true },
    LeaveCase { "changed_here_and_deleted_on_disk",   true,  2, false, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeSelection, AGroupReadFromAFileOfAnotherModelIsNotRewrittenByLeavingIt)
{
    makeLibrary();
    // An R6 group under the R9 extension: shown as an R9 group, converted on reading.
    const auto foreign = libtest::writeGroupFile (library, "Foreign." + groupExtension (kModelR9), kModelR6, "Foreign");
    // Read before the tree starts, so a rewrite on loading would show up as well as one on
    // leaving.
    juce::MemoryBlock before;
    ASSERT_TRUE (foreign.loadFileAsData (before));
    startTree ({ "R6" });
    openAll();
    ASSERT_NE (item (foreign.getFileName()), nullptr);

    press (item (foreign.getFileName()));
    press (item ("Bank"));

    juce::MemoryBlock after;
    ASSERT_TRUE (foreign.loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (LibraryTreeSelection, AGroupOfAnotherModelMakesAPedalOfThatModelCurrent)
{
    makeLibrary();
    startTree ({ "R6", "R9" });
    openAll();
    auto* r6 = entryOf (pedal (0));
    auto* r9 = entryOf (pedal (1));
    ASSERT_NE (r6, nullptr);
    ASSERT_NE (r9, nullptr);
    // The R6 is made current first, so only the press on z can bring in the R9.
    manager().selectById (r6->getId(), 0);
    drain();

    press (item (inBank (z())));
    EXPECT_EQ (manager().getCurrent(), r9);
    EXPECT_EQ (shown().set, item (inBank (z()))->getPatchSet());
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kPcGroupFile);

    // A group of the current pedal's model keeps it and is remembered for it.
    press (item ("x.r6a"));
    // The R9 was current until now, so this press switches back to the R6. The press on y is the
    // one that finds a pedal of its own model already current.
    EXPECT_EQ (manager().getCurrent(), r6);
    // No entry is expected to have this id, so a match below means that the lookup filled it in.
    int remembered = -1;
    press (item ("y.r6a"));
    EXPECT_TRUE (tree().findRememberedDevice (item ("y.r6a"), remembered));
    EXPECT_EQ (remembered, r6->getId());
}

TEST_F (LibraryTreeSelection, AGroupOfAModelWithoutItsPedalOpensThePcEditorOfTheModel)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();

    press (item (inBank (z())));
    // The group is shown, and the editor of its model is made without a pedal ("(PC)").
    EXPECT_EQ (shown().set, item (inBank (z()))->getPatchSet());
    auto* current = manager().getCurrent();
    ASSERT_NE (current, nullptr);
    // Only an R6 is plugged in, so an entry with the R9's flags must have been made by the press.
    EXPECT_EQ (current->getModelFlags(), (int) kModelR9);
    EXPECT_TRUE (current->getName().endsWith ("(PC)")) << current->getName();
}

TEST_F (LibraryTreeSelection, AnR4InItsGlobalModeKeepsTheSelectionAwayFromThePcRoot)
{
    const auto r4 = "Ko." + groupExtension (kModelR4Ko);
    libtest::writeGroupFile (library, r4, kModelR4Ko, "Ko");
    startTree ({ "R4Ko" });
    openAll();
    press (item (r4));
    ASSERT_TRUE (item (r4)->isSelected());

    pedal (0).setModeWord (0x1000);
    cmd (kRequestModeWord);
    // The press has to wait until the program knows the new mode word; sooner, it would meet the
    // pedal in its former mode.
    ASSERT_TRUE (waitFor ([&] { return cmd (kModeBit1000) == 1; }));

    BoxRecorder boxes;
    recorder.clear();
    press (tree().getPCRoot());
    drain();

    EXPECT_TRUE (item (r4)->isSelected());
    EXPECT_FALSE (tree().getPCRoot()->isSelected());
    EXPECT_EQ (tree().getCurrentPath(), item (r4)->getPath());
    EXPECT_EQ (shown().set, item (r4)->getPatchSet());
    EXPECT_TRUE (updates().empty());
    juce::String model;
    // The name is written into model, so the expected text names the pedal just as the program
    // does.
    cmd (kGetModelName, cmd (kGetSelectedDeviceModel), 0, 0, &model);
    // Comparing the whole list also checks that the user is told just once.
    EXPECT_EQ (boxes.texts, juce::StringArray (UiMessages::Texts::globalMode (model)));
}

TEST_F (LibraryTreeSelection, SelectPatchGroupOfFindsTheGroupByItsLiveOwner)
{
    makeLibrary();
    startTree ({ "R6" });

    // The PC root was never opened: its items are made to find the group.
    auto* set = libraryRoot().findPatchSetInTree (pathOf (inBank (z())));
    ASSERT_NE (set, nullptr);
    // The patch itself is handed over, not a path; the group is found from the patch's owner.
    cmd (kSelectPatchGroupOf, 0, 0, 0, set->getPatch (5));
    auto* zItem = item (inBank (z()));
    ASSERT_NE (zItem, nullptr);
    EXPECT_TRUE (zItem->isSelected());
    EXPECT_TRUE (item ("Bank")->isOpen());
    EXPECT_EQ (shown().set, set);

    // A copy whose group is gone, a patch of no group and a group outside the library: nothing.
    PatchData orphan;
    {
        PatchSet gone (kModelR6);
        gone.filePath = pathOf ("x.r6a");
        orphan = *gone.getPatch (0);
    }
    // This group is alive and has the path of x, but it is not the object the tree holds.
    PatchSet outside (kModelR6);
    outside.filePath = pathOf ("x.r6a");
    // The cast gives the null pointer the type of the other two, which the list in braces needs.
    for (auto* patch : { &orphan, outside.getPatch (1), (PatchData*) nullptr })
    {
        cmd (kSelectPatchGroupOf, 0, 0, 0, patch);
        EXPECT_TRUE (zItem->isSelected());
        EXPECT_EQ (shown().set, set);
    }
}

TEST_F (LibraryTreeSelection, WithoutPedalNodesTheAreaQuestionsAnswerNone)
{
    // No pedal is connected: the tree has no node.
    makeLibrary();
    startTree ({});
    openAll();
    auto* group = item (inBank (z()));
    ASSERT_NE (group, nullptr);
    press (group);

    // Starts as a real set, so the null afterwards must have been written by the command.
    PatchSet* userArea = group->getPatchSet();
    cmd (kGetUserAreaPatchSet, 0, 0, 0, &userArea);
    EXPECT_EQ (userArea, nullptr);
    EXPECT_EQ (cmd (kIsDeviceAreaSelected), 0);

    recorder.clear();
    // With no pedal node to go to, the views are still told to rebuild once, and the group stays
    // shown.
    cmd (kShowDeviceUserArea, 4);
    drain();
    EXPECT_EQ (updates(), std::vector<int> ({ UiMask::kPatchView }));
    EXPECT_EQ (shown().set, item (inBank (z()))->getPatchSet());
}
} // namespace tptree
