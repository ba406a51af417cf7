// The PC library in the tree: folders and groups in order-file order, models not shown left out,
// new folders and new patch groups (with and without a current pedal, through the dialog).
#include "LibraryTreeFixture.h"

#include "guiservices/LocalizeManager.h"
#include "library/SP_CreatePatchDlg.h"
#include "libraryfolders/OrderFile.h"

namespace tptree
{
namespace
{
// The tests put their folders, groups and order file on disk before startTree, then drive the tree
// by presses and commands and compare it with the library and the disk. On top of the base fixture
// stands a scripted answer for the dialog that a new patch group opens when no pedal is current,
// since no user is there to close it.
class LibraryTreePc : public LibraryTreeFixture
{
protected:
    /** Answers the New Patch Group dialog when it opens: chooses the entry (0: leave it) and
        presses OK, or Cancel. */
    struct DialogAnswer
    {
        // The hook belongs to the window class and captures this object, so the answer must exist
        // before the command runs and stay in place until the dialog has closed.
        DialogAnswer (int entryToChoose, bool pressOk) : entry (entryToChoose), ok (pressOk)
        {
            YDialogWindow::setOpenedHook ([this] (YDialogWindow& window)
            {
                // Counting comes before the content is checked, so an unexpected window shows up
                // in opened and title too.
                ++opened;
                title = window.getName();
                auto* dialog = dynamic_cast<SP_CreatePatchDlg*> (window.getContentComponent());
                // A window with other content is ended at once with -1; left modal, it would wait
                // for an answer that nobody gives.
                if (dialog == nullptr)
                {
                    window.exitModalState (-1);
                    return;
                }
                // This runs while the dialog is still open and before the choice, so a test can
                // change the tree underneath the command that is waiting.
                if (onOpen)
                    onOpen();
                // Id 0 means no selection in a JUCE combo box, so 0 is free to mean that the
                // dialog's own preselection stays. The synchronous notification lets listeners see
                // the choice before the button is clicked.
                if (entry != 0)
                    dialog->getModelList().setSelectedId (entry, juce::sendNotificationSync);
                (ok ? dialog->getOkButton() : dialog->getCancelButton()).triggerClick();
            });
        }
        // The hook has to go with the object, or the next dialog would call into a destroyed
        // answer.
        ~DialogAnswer()   { YDialogWindow::setOpenedHook ({}); }

        int entry;
        bool ok;
        int opened = 0;
        juce::String title;
        std::function<void()> onOpen;
    };

    // The number is fixed at 001, so this fits only a folder that holds no earlier new group of
    // that name.
    juce::String newGroupName (juce::uint32 flags) const
    {
        return "New Patch Group 001." + groupExtension (flags);
    }
};
} // namespace

TEST_F (LibraryTreePc, ShowsFoldersThenGroupsInTheOrderFilesOrder)
{
    const auto a = libtest::makeFolderIn (library, "A");
    const auto b = libtest::makeFolderIn (library, "B");
    libtest::writeGroupFile (library, "x.r6a", kModelR6, "x");
    libtest::writeGroupFile (library, "y.r6a", kModelR6, "y");
    libtest::writeGroupFile (b, "inB.r6a", kModelR6, "inB");
    libtest::makeFolderIn (b, "Sub");
    // B stands before A here, against the alphabet, so the expected order can come only from this
    // file. The list of groups is left empty, and x and y must still be shown, after the folders.
    ASSERT_TRUE (orderfile::write (library, { "B", "A" }, {}));
    startTree ({});

    press (tree().getPCRoot());   // the first click builds the PC root's items and opens it
    EXPECT_TRUE (tree().getPCRoot()->isOpen());
    EXPECT_EQ (labelsBelow (tree().getPCRoot()), juce::String ("B, A, [R6]x, [R6]y"));
    // labelsBelow reads a single level: Sub and inB are absent from the root's labels above and
    // appear here.
    EXPECT_EQ (labelsBelow (item ("B")), juce::String ("Sub, [R6]inB"));
    EXPECT_EQ (labelsBelow (item ("A")), juce::String());
    // The whole library is built at once.
    EXPECT_NE (item ("B/Sub"), nullptr);
}

TEST_F (LibraryTreePc, GroupsOfModelsNotShownStayInTheLibraryOutOfSight)
{
    shownFamilies[1] = 0;   // R6 not shown
    libtest::writeGroupFile (library, "Old.r6a", kModelR6, "Old");
    libtest::writeGroupFile (library, "New." + groupExtension (kModelR9), kModelR9, "New");
    // Both groups are listed, so the check of the list below can tell whether hiding a model
    // dropped the hidden group's entry.
    ASSERT_TRUE (orderfile::write (library, {}, { "Old.r6a", "New." + groupExtension (kModelR9) }));
    startTree ({});
    openAll();

    EXPECT_EQ (labelsBelow (tree().getPCRoot()), juce::String ("[R9]New"));
    // The filter works on the tree's items: one label is shown, while the library still holds two
    // sets and the list still names both files.
    EXPECT_EQ (libraryRoot().getPatchSets().size(), 2);
    EXPECT_EQ (libtest::orderedNames (library, orderfile::kPatchListPath), "Old.r6a, New." + groupExtension (kModelR9));
    EXPECT_FALSE (tree().isModelEnabled ((int) kModelR6));
    EXPECT_TRUE (tree().isModelEnabled ((int) kModelR9));
}

TEST_F (LibraryTreePc, NewFolderIsMadeWhereTheItemStandsAndSelected)
{
    const auto bank = libtest::makeFolderIn (library, "Bank");
    libtest::writeGroupFile (bank, "x.r6a");
    startTree ({});
    openAll();

    // An empty path in on stands for the PC root, and now is handed on as the command's third
    // argument.
    struct Case { const char* on; const char* made; int now; };
    // The cases share one library and build on each other. The second makes New Folder 001 in
    // Bank, so the third, started from a file in Bank, lands beside it and gets 002.
    for (auto c : { Case { "", "New Folder 001", 1 }, Case { "Bank", "Bank/New Folder 001", 1 },
                    Case { "Bank/x.r6a", "Bank/New Folder 002", 0 } })
    {
        tree().performCommand (item (c.on), 2000, c.now);
        EXPECT_TRUE (library.getChildFile (c.made).isDirectory()) << c.made;
        // With 0 the folder is made at once but its selection is put off, which the pending flag
        // shows until drain has run.
        if (c.now == 0)
        {
            EXPECT_TRUE (tree().isReselectPending());
        }
        drain();
        ASSERT_NE (item (c.made), nullptr) << c.made;
        EXPECT_TRUE (item (c.made)->isSelected()) << c.made;
        EXPECT_EQ (tree().getCurrentPath(), pathOf (c.made));
    }
    EXPECT_EQ (libtest::orderedNames (bank, orderfile::kFolderListPath), juce::String ("New Folder 001, New Folder 002"));
}

struct MakeFailureCase { const char* name; int commandId; const char* message; };
// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo (const MakeFailureCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeMakeFailure : public LibraryTreePc,
                               public ::testing::WithParamInterface<MakeFailureCase> {};

TEST_P (LibraryTreeMakeFailure, ShowsItsMessageAndAddsNothing)
{
    const auto c = GetParam();
    startTree ({ "R6" });   // a pedal current: the new group asks for no model
    openAll();
    BoxRecorder boxes;
    // The lock comes after the tree is built, so it can disturb nothing but the command, and it
    // ends with the scope.
    libtest::ScopedImmutable locked (library);
    if (! locked.isActive())
        GTEST_SKIP() << "cannot mark a folder immutable here";

    tree().performCommand (tree().getPCRoot(), c.commandId, 1);
    // The whole list is compared, so a second box would fail here as well as a wrong text.
    EXPECT_EQ (boxes.texts, juce::StringArray (LocalizeManager::getInstance()->getString (c.message)));
    EXPECT_EQ (labelsBelow (tree().getPCRoot()), juce::String());
    EXPECT_TRUE (libraryRoot().getPatchSets().isEmpty());
    EXPECT_TRUE (libraryRoot().getChildren().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Commands, LibraryTreeMakeFailure, ::testing::Values (
    MakeFailureCase { "new_folder", 2000, "Dialog/CannotCreateNewDir" },
    MakeFailureCase { "new_patch_group", 2001, "Dialog/CannotCreateNewPatches" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreePc, NewGroupWithAPedalCurrentTakesItsModelWithoutAsking)
{
    startTree ({ "R9" });
    openAll();
    // No dialog is expected. The answer is there so that one opening by mistake is counted and
    // closed instead of blocking the run.
    DialogAnswer answer (0, true);

    tree().performCommand (tree().getPCRoot(), 2001, 1);
    EXPECT_EQ (answer.opened, 0);
    const auto made = library.getChildFile (newGroupName (kModelR9));
    ASSERT_TRUE (made.existsAsFile());
    auto* madeItem = item (made.getFileName());
    ASSERT_NE (madeItem, nullptr);
    EXPECT_TRUE (madeItem->isSelected());
    EXPECT_EQ (madeItem->getLabel(), juce::String ("[R9]New Patch Group 001"));
    // The pointers are compared, so the patch view must show the item's own set and not an equal
    // copy.
    EXPECT_EQ (shown().set, madeItem->getPatchSet());
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kPcGroupFile);
    EXPECT_EQ (libtest::orderedNames (library, orderfile::kPatchListPath), made.getFileName());
}

struct DialogCase { const char* name; int entry; bool ok; int flags; };
void PrintTo (const DialogCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeNewGroupDialog : public LibraryTreePc,
                                  public ::testing::WithParamInterface<DialogCase> {};

TEST_P (LibraryTreeNewGroupDialog, WithoutAPedalAsksForTheModel)
{
    const auto c = GetParam();
    startTree ({});
    openAll();

    {
        // The first answer lives in a block of its own, so its hook is gone and the count starts
        // at 0 again before the command is tried below.
        DialogAnswer answer (c.entry, c.ok);
        EXPECT_EQ (askNewPatchGroupModel(), c.flags);
        EXPECT_EQ (answer.opened, 1);
        EXPECT_EQ (answer.title, LocalizeManager::getInstance()->getString ("AllMenu/File/m1"));
    }

    DialogAnswer answer (c.entry, c.ok);
    tree().performCommand (tree().getPCRoot(), 2001, 1);
    EXPECT_EQ (answer.opened, 1);
    // Flags of 0 mark the cancelled case, where the library folder must stay empty.
    if (c.flags == 0)
    {
        EXPECT_EQ (libtest::entriesOf (library), juce::String());
        return;
    }
    const auto made = library.getChildFile (newGroupName ((juce::uint32) c.flags));
    ASSERT_TRUE (made.existsAsFile()) << made.getFileName();
    // The group is read back into a fresh set, which proves that the name was written into the
    // file and not just held in memory.
    PatchSet onDisk ((juce::uint32) c.flags);
    ASSERT_TRUE (onDisk.loadFile (made.getFullPathName()));
    EXPECT_EQ (onDisk.name, juce::String ("New Patch Group 001"));
}

// Entry 0 chooses nothing, so 3 is what the dialog offers by itself. The cancel case does choose
// entry 4 first and must still give 0.
INSTANTIATE_TEST_SUITE_P (Answers, LibraryTreeNewGroupDialog, ::testing::Values (
    DialogCase { "ok_with_the_first_entry", 0, true, 3 },
    DialogCase { "the_fifth_entry", 5, true, 256 },
    DialogCase { "cancel", 4, false, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreePc, ANewGroupOfAModelNotShownTurnsItsCheckOnAndIsSelected)
{
    shownFamilies[1] = 0;   // R6 not shown
    startTree ({});
    openAll();
    // Without this the check could have been on from the start, and the expectations after the
    // command would prove nothing.
    ASSERT_FALSE (controller->getAppSetting().isDeviceChecked (kModelR6));

    DialogAnswer answer (2, true);   // R6
    tree().performCommand (tree().getPCRoot(), 2001, 1);

    // Command 128 ran the Display menu's R6 check: the settings, the tree's copy and the file.
    EXPECT_TRUE (controller->getAppSetting().isDeviceChecked (kModelR6));
    EXPECT_TRUE (tree().isModelEnabled ((int) kModelR6));
    auto* made = item (newGroupName (kModelR6));
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (made->isSelected());
    EXPECT_EQ (tree().getCurrentPath(), made->getPath());
    EXPECT_EQ (shown().set, made->getPatchSet());
}

TEST_F (LibraryTreePc, TheItemIsLookedUpAgainAfterTheDialog)
{
    const auto bank = libtest::makeFolderIn (library, "Bank");
    startTree ({});
    openAll();

    // While the dialog runs, the roots are rebuilt: the folder's item is made anew.
    const juce::WeakReference<SP_TreeItem> before (item ("Bank"));
    DialogAnswer answer (4, true);   // R9
    // Setting the same models again changes no check but still rebuilds the items.
    answer.onOpen = [this] { tree().setEnabledModels (tree().getEnabledModels()); };
    // The command gets a plain pointer to an item that dies while the dialog is open, so it must
    // find Bank again before it can add the group's item there.
    tree().performCommand (item ("Bank"), 2001, 1);

    // If the old item were still alive, no rebuild would have happened and the two checks below
    // would pass for the wrong reason.
    EXPECT_EQ (before.get(), nullptr);
    EXPECT_TRUE (bank.getChildFile (newGroupName (kModelR9)).existsAsFile());
    ASSERT_NE (item ("Bank/" + newGroupName (kModelR9)), nullptr);
}
} // namespace tptree
