// Rebuilds of the tree keep openness, keys and what the views show; renames of folders and
// groups; the work area never points at a group that went away; requests kept for later run
// outside paint; a group that cannot be written is reported, never taken as written.
#include "LibraryTreeFixture.h"

#include "controller/InstController.h"

namespace tptree
{
namespace
{
// The tests share one small library with open, closed, nested and neighbouring folders. A rebuild
// deletes tree items, and a rescan of a folder deletes its sets as well, so the tests fetch items
// again by path and use weak references to see what was deleted.
class LibraryTreeRebuild : public LibraryTreeFixture
{
protected:
    /** Bank/x.r6a, Bank/Inner/w.r6a, y.r6a, and the folder Other/o.r6a. */
    void makeLibrary()
    {
        const auto bank = libtest::makeFolderIn (library, "Bank");
        libtest::writeGroupFile (bank, "x.r6a", kModelR6, "x");
        libtest::writeGroupFile (libtest::makeFolderIn (bank, "Inner"), "w.r6a", kModelR6, "w");
        libtest::writeGroupFile (library, "y.r6a", kModelR6, "y");
        libtest::writeGroupFile (libtest::makeFolderIn (library, "Other"), "o.r6a", kModelR6, "o");
    }

    /** Renames the item as the label would: text, then the end of the edit. The boxes shown
        meanwhile are kept in renameBoxes. */
    bool rename (SP_TreeItem* target, const juce::String& newName)
    {
        // The recorder covers the whole edit with its drain, and its texts are copied out before
        // it goes.
        BoxRecorder boxes;
        tree().beginRename (target);
        auto* label = tree().getRenameLabel();
        EXPECT_NE (label, nullptr);
        // The answer tells whether the name was taken. The edit has to be ended afterwards in
        // either case, or the tree would stay in its renaming state.
        const bool accepted = tree().textChangeRequested (label, newName);
        tree().editFinished (label);
        drain();
        renameBoxes = boxes.texts;
        return accepted;
    }

    juce::StringArray renameBoxes;
};
} // namespace

TEST_F (LibraryTreeRebuild, RebuildingTheRootsKeepsOpennessKeysAndWhatIsShown)
{
    makeLibrary();
    startTree ({ "R6" });
    press (tree().getPCRoot());
    item ("Bank")->setOpen (true);
    press (item ("Bank/x.r6a"));
    // The clipboard item and the selected item are different ones, so the rebuild has to restore
    // each of them on its own.
    tree().cutItem (item ("y.r6a"));
    const auto* shownBefore = shown().set;
    // Updates from the presses above are dropped, so the list compared at the end holds just those
    // of the rebuild.
    recorder.clear();

    tree().setEnabledModels (tree().getEnabledModels());

    EXPECT_TRUE (tree().getPCRoot()->isOpen());
    EXPECT_TRUE (item ("Bank")->isOpen());
    // Inner and Other were closed before. A rebuild that opened everything would pass the two
    // checks above and fail here.
    EXPECT_FALSE (item ("Bank/Inner")->isOpen());
    EXPECT_FALSE (item ("Other")->isOpen());
    EXPECT_TRUE (item ("Bank/x.r6a")->isSelected());
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("Bank/x.r6a"));
    EXPECT_EQ (tree().getClipboardPath(), pathOf ("y.r6a"));
    EXPECT_TRUE (item ("y.r6a")->hasCutMark());
    // The same group is shown again, and the views are told.
    EXPECT_EQ (shown().set, shownBefore);
    EXPECT_EQ (updates(), std::vector<int> ({ UiMask::kPatchView }));
}

TEST_F (LibraryTreeRebuild, AGoneCurrentItemLeavesThePcRootSelected)
{
    makeLibrary();
    libtest::writeGroupFile (library, "n." + groupExtension (kModelR9), kModelR9, "n");
    startTree ({ "R6" });
    press (tree().getPCRoot());
    press (item ("n." + groupExtension (kModelR9)));
    // The group is current and on the clipboard at once, so its disappearance has to clear both.
    tree().copyItem (item ("n." + groupExtension (kModelR9)));

    auto checks = tree().getEnabledModels();
    // This changes a copy; the tree learns of it through setEnabledModels.
    checks.set (6, 0);   // the R9 is no longer shown
    tree().setEnabledModels (checks);

    EXPECT_EQ (item ("n." + groupExtension (kModelR9)), nullptr);
    EXPECT_TRUE (tree().getPCRoot()->isSelected());
    EXPECT_EQ (tree().getCurrentPath(), pathOf (""));
    EXPECT_TRUE (tree().getClipboardPath().isEmpty());
    // The set is cleared while the kind stays that of a group file, so code that reads the kind
    // must still be ready for a null set.
    EXPECT_EQ (shown().set, nullptr);
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kPcGroupFile);
}

//==============================================================================
TEST_F (LibraryTreeRebuild, RenamingAGroupChangesItsNameInsideTheFileOnly)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    recorder.clear();

    EXPECT_TRUE (rename (item ("y.r6a"), "Sunday"));
    // The old file name still finds the item, because the new name went into the group and its
    // label, not into the path.
    auto* y = item ("y.r6a");
    ASSERT_NE (y, nullptr);
    EXPECT_EQ (y->getLabel(), juce::String ("[R6]Sunday"));
    EXPECT_TRUE (library.getChildFile ("y.r6a").existsAsFile());
    // A fresh set is loaded from the file, as the set in memory could carry the new name without
    // its ever being saved.
    PatchSet onDisk (kModelR6);
    ASSERT_TRUE (onDisk.loadFile (pathOf ("y.r6a")));
    EXPECT_EQ (onDisk.name, juce::String ("Sunday"));
    EXPECT_EQ (tree().getRenameLabel(), nullptr);
    EXPECT_TRUE (tree().getRenamePath().isEmpty());
    EXPECT_FALSE (y->isRenaming());
    EXPECT_TRUE (y->isSelected());
    EXPECT_TRUE (wasUpdated (UiMask::kPatchView));
}

TEST_F (LibraryTreeRebuild, ADoubleClickRenamesAGroupButNeverOneReadFromAPresetArea)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();

    doubleClick (item ("y.r6a"));
    ASSERT_NE (tree().getRenameLabel(), nullptr);
    EXPECT_EQ (tree().getRenamePath(), pathOf ("y.r6a"));
    EXPECT_TRUE (item ("y.r6a")->isRenaming());

    // A rename begun on another item ends the first one without its name.
    tree().beginRename (item ("Bank/Inner"));
    EXPECT_FALSE (item ("y.r6a")->isRenaming());
    EXPECT_EQ (tree().getRenamePath(), pathOf ("Bank/Inner"));
    // The edit is ended without textChangeRequested, so no name is offered and Inner keeps its
    // own.
    tree().editFinished (tree().getRenameLabel());
    drain();
    EXPECT_FALSE (item ("Bank/Inner")->isRenaming());

    // The mark is set in memory on a group that could otherwise be renamed, so the mark alone
    // makes the difference to the double click on y.r6a above.
    item ("Bank/x.r6a")->getPatchSet()->presetArea = 1;
    doubleClick (item ("Bank/x.r6a"));
    EXPECT_EQ (tree().getRenameLabel(), nullptr);
    EXPECT_FALSE (item ("Bank/x.r6a")->isRenaming());
}

struct FolderRenameCase
{
    const char* name;
    const char* clipboard;      // relative path of the clipboard item
    bool cut;
    const char* newName;
    // False means that the name is refused; the folder and the clipboard must then be as before.
    bool renamed;
    const char* clipboardAfter;
};
void PrintTo (const FolderRenameCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeFolderRename : public LibraryTreeRebuild,
                                public ::testing::WithParamInterface<FolderRenameCase> {};

TEST_P (LibraryTreeFolderRename, MovesTheClipboardOnlyWithItsOwnFolder)
{
    const auto c = GetParam();
    const auto rock = libtest::makeFolderIn (library, "Rock");
    libtest::writeGroupFile (rock, "a.r6a", kModelR6, "a");
    // Rockabilly begins with the letters of Rock. A path compared by its bare beginning would take
    // b.r6a for a file inside Rock and move the clipboard wrongly.
    libtest::writeGroupFile (libtest::makeFolderIn (library, "Rockabilly"), "b.r6a", kModelR6, "b");
    libtest::makeFolderIn (library, "Jazz");
    startTree ({ "R6" });
    openAll();
    if (c.cut)
        tree().cutItem (item (c.clipboard));
    else
        tree().copyItem (item (c.clipboard));

    EXPECT_EQ (rename (item ("Rock"), c.newName), c.renamed);
    // A refused rename is told in a box, once.
    EXPECT_EQ (renameBoxes, c.renamed ? juce::StringArray() : juce::StringArray (LocalizeManager::getInstance()->getString ("Dialog/CannotRename")));

    // The checks below serve both outcomes: after Metal they look in Metal, after the refused jazz
    // they look in Rock.
    const auto folderNow = c.renamed ? juce::String (c.newName) : juce::String ("Rock");
    EXPECT_TRUE (library.getChildFile (folderNow).getChildFile ("a.r6a").existsAsFile());
    ASSERT_NE (item (folderNow), nullptr);
    EXPECT_EQ (item (folderNow)->getLabel(), folderNow);
    EXPECT_TRUE (item (folderNow)->isSelected());
    EXPECT_EQ (tree().getClipboardPath(), pathOf (c.clipboardAfter));
    auto* clipboardItem = item (c.clipboardAfter);
    ASSERT_NE (clipboardItem, nullptr);
    // The mark belongs to the item, and the rename makes a new one, so a cut has to be marked
    // again under the new path, while a copy must not gain a mark.
    EXPECT_EQ (clipboardItem->hasCutMark(), c.cut);
    EXPECT_TRUE (library.getChildFile ("Rockabilly").getChildFile ("b.r6a").existsAsFile());
}

// Case is ignored when siblings are compared, so jazz is refused because of Jazz. ROCK matches
// nothing but the folder being renamed and is accepted, and the clipboard path follows to
// ROCK/a.r6a.
INSTANTIATE_TEST_SUITE_P (Cases, LibraryTreeFolderRename, ::testing::Values (
    FolderRenameCase { "clipboard_inside", "Rock/a.r6a", false, "Metal", true, "Metal/a.r6a" },
    FolderRenameCase { "cut_inside_keeps_its_mark", "Rock/a.r6a", true, "Metal", true, "Metal/a.r6a" },
    FolderRenameCase { "the_folder_itself", "Rock", false, "Metal", true, "Metal" },
    FolderRenameCase { "a_folder_whose_name_begins_alike", "Rockabilly/b.r6a", false, "Metal", true, "Rockabilly/b.r6a" },
    FolderRenameCase { "refused_for_a_sibling_name", "Rock/a.r6a", false, "jazz", false, "Rock/a.r6a" },
    FolderRenameCase { "only_the_case_changes", "Rock/a.r6a", false, "ROCK", true, "ROCK/a.r6a" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (LibraryTreeRebuild, AGroupRescannedWhileShownIsShownAnewNeverThroughTheOldPointer)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    press (item ("Bank/x.r6a"));
    // A plain pointer could not tell a deleted set from a living one, and a new set might even get
    // the same address.
    const juce::WeakReference<PatchSet> before (shown().set);
    ASSERT_NE (before.get(), nullptr);

    // Copying a folder into Bank rescans Bank: every group below it is made anew, and the one
    // shown is published again.
    juce::String newPath;
    recorder.clear();
    ASSERT_TRUE (tree().copyItemOnto (item ("Other"), item ("Bank"), newPath));
    EXPECT_EQ (before.get(), nullptr);
    EXPECT_TRUE (wasUpdated (UiMask::kPatchView));

    // The set is looked up by its path, and then the view, the item and the library must agree on
    // that one pointer.
    auto* now = libraryRoot().findPatchSetInTree (pathOf ("Bank/x.r6a"));
    ASSERT_NE (now, nullptr);
    EXPECT_EQ (shown().set, now);
    EXPECT_EQ (item ("Bank/x.r6a")->getPatchSet(), now);
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kPcGroupFile);

    // The same after a move into Bank and after a failed folder copy.
    const juce::WeakReference<PatchSet> second (now);
    // Bank/x.r6a is still found under its path afterwards, but its set has been made anew a second
    // time.
    EXPECT_EQ (tree().moveFolderItemInto (item ("Bank"), item ("Other"), newPath, nullptr, false), 0);
    EXPECT_EQ (second.get(), nullptr);
    EXPECT_EQ (shown().set, libraryRoot().findPatchSetInTree (pathOf ("Bank/x.r6a")));
    // Two null pointers would satisfy the comparison above, so the shown set is checked for
    // itself.
    EXPECT_NE (shown().set, nullptr);
}

TEST_F (LibraryTreeRebuild, RequestsKeptForLaterRunAfterThePaintNeverInIt)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    // The item serves as a probe: it is alive as long as no rebuild has run and null afterwards.
    const juce::WeakReference<SP_TreeItem> before (item ("y.r6a"));

    // With false the request is kept and not carried out in this call.
    tree().showItemByPath (pathOf ("Bank/Inner/w.r6a"), false);
    ASSERT_TRUE (tree().isReselectPending());
    // The snapshot paints within the call, so a rebuild started from paint code would already show
    // in the next two checks.
    tree().createComponentSnapshot (tree().getLocalBounds());   // a paint
    EXPECT_NE (before.get(), nullptr);                           // nothing was rebuilt in it
    EXPECT_TRUE (tree().isReselectPending());

    drain();
    EXPECT_FALSE (tree().isReselectPending());
    EXPECT_EQ (before.get(), nullptr);
    ASSERT_NE (item ("Bank/Inner/w.r6a"), nullptr);
    EXPECT_TRUE (item ("Bank/Inner/w.r6a")->isSelected());
    EXPECT_TRUE (item ("Bank/Inner")->isOpen());
    // Selecting the item also publishes its group, so the tree and the patch view end up on the
    // same set.
    EXPECT_EQ (shown().set, item ("Bank/Inner/w.r6a")->getPatchSet());
}

TEST_F (LibraryTreeRebuild, AGroupThatCannotBeWrittenIsReportedAndKeepsItsName)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    auto* x = item ("Bank/x.r6a");
    // The lock is set after the tree has read the folder, so loading works and just the writes
    // fail.
    libtest::ScopedImmutable locked (library.getChildFile ("Bank"));
    if (! locked.isActive())
        GTEST_SKIP() << "cannot mark a folder immutable here";

    // The failure must show in the return value and in the log; a caller that ignores the value
    // leaves the log as the trace.
    EXPECT_FALSE (tree().saveSet (x->getPatchSet(), false));
    EXPECT_TRUE (tpcontroller::errorLogFile().loadFileAsString().contains ("could not be written"));

    // A rename whose write fails is refused: label, group and file keep the old name.
    EXPECT_FALSE (rename (x, "Lost"));
    EXPECT_EQ (renameBoxes, juce::StringArray (LocalizeManager::getInstance()->getString ("Dialog/CannotRename")));
    // The refused rename has drained too, so the item is fetched again before its label is read.
    x = item ("Bank/x.r6a");
    EXPECT_EQ (x->getLabel(), juce::String ("[R6]x"));
    // The set in memory is checked apart from the label, since a name changed before the failed
    // write would have to be put back.
    EXPECT_EQ (x->getPatchSet()->name, juce::String ("x"));
}
} // namespace tptree
