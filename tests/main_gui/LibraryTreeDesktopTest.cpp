// Files dragged in from the desktop (through the main component, as the system hands them over)
// and the group handed out to the desktop: imports into folders, patch files into a group with
// one dialog per file, one message per unfit file, the highlight and the files read once per
// drag, the names made from file names, and the file a drag out gives.
#include "LibraryTreeDropFixture.h"

#include "support/ScopedLanguage.h"

namespace tptree
{
namespace
{
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

// The two names are UTF-8 bytes and have to be read through CharPointer_UTF8; name becomes the
// test's suffix through the generator of the suite.
struct SetNameCase { const char* name; const char* fileName; const char* setName; };
void PrintTo (const SetNameCase& c, std::ostream* os)   { *os << c.name; }
class LibraryTreeSetName : public ::testing::TestWithParam<SetNameCase> {};

class LibraryTreeDesktop : public LibraryTreeDropFixture
{
protected:
    // The drops go through the main component, so a row's point in the tree is converted to main's
    // coordinates first.
    juce::Point<int> inMain (SP_TreeItem* target)   { return main->getLocalPoint (&tree(), rowOf (target)); }

    /** A drag from the desktop over the items in turn, dropped on the last one. */
    void dropFiles (const juce::StringArray& files, SP_TreeItem* onto)
    {
        // A failed ASSERT leaves just this helper; the calling test runs on and its own checks
        // then fail as well.
        ASSERT_TRUE (main->isInterestedInFileDrag (files));
        const auto p = inMain (onto);
        main->fileDragEnter (files, p.x, p.y);
        main->fileDragMove (files, p.x, p.y);
        main->filesDropped (files, p.x, p.y);
        drain();
    }

    // Reads the slot's name from the group's file rather than from the tree's item, so a check
    // with it shows that the store reached the disk.
    juce::String keep (int slot)   { return nameInFile (library.getChildFile ("C/Keep.r6a"), kModelR6, slot); }

    ScratchFolder desktop;
};
} // namespace

TEST_P (LibraryTreeSetName, KeepsOnlyFileSafeBytesOfTheFileName)
{
    const auto& c = GetParam();
    PatchSet set (kModelR6);
    // The file need not exist: the name is made from the path alone.
    setSetNameFromFileName (juce::File ("/tmp").getChildFile (juce::CharPointer_UTF8 (c.fileName)), set);
    EXPECT_EQ (set.name, juce::String (juce::CharPointer_UTF8 (c.setName)));
}

// The umlaut literal is split because the "b" after \x9c is a hex digit and would be taken into
// the escape. The mapping does not go by UTF-8 byte: there two bytes give the one letter "W",
// while the three bytes of the Japanese name give two characters.
INSTANTIATE_TEST_SUITE_P (Names, LibraryTreeSetName, ::testing::Values (
    SetNameCase { "umlaut_folds_onto_an_allowed_letter", "\xc3\x9c" "bung.r6a", "Wbung" },
    SetNameCase { "question_mark_becomes_exclamation", "Why?.r6a", "Why!" },
    SetNameCase { "allowed_characters_stay", "Rock 'n' Roll (2) [live].r6a", "Rock 'n' Roll (2) [live]" },
    SetNameCase { "japanese_gives_both_bytes", "\xe3\x83\xa9.r6a", "90" },
    SetNameCase { "only_the_last_extension_goes", "Set.v2.r6a", "Set.v2" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LibraryTreeFileSafeChar, MapsEveryByteIntoTheAllowedList)
{
    // Zero is checked here because the loop below starts at 1.
    EXPECT_EQ (makeFileSafeChar (0), (juce::uint8) ' ');
    EXPECT_EQ (makeFileSafeChar ((juce::uint8) 'a'), (juce::uint8) 'a');
    EXPECT_EQ (makeFileSafeChar (0x3F), (juce::uint8) '!');
    EXPECT_EQ (makeFileSafeChar (0xDC), (juce::uint8) 'W');
    const juce::String allowed (kFileSafeCharacters);
    // Pins the size of the list: adding or removing a character means changing this number too.
    EXPECT_EQ (allowed.length(), 86);
    // The counter is an int because a uint8 would wrap from 255 to 0 and the loop would not end.
    for (int c = 1; c < 256; ++c)
        EXPECT_TRUE (allowed.containsChar ((juce::juce_wchar) makeFileSafeChar ((juce::uint8) c))) << c;
}

TEST (LibraryTreeOutsideWindow, BothEdgesBelongToTheWindow)
{
    // Covers x 100 to 900 and y 50 to 650. The corner (900, 650) still counts as inside, which
    // Rectangle::contains would deny, as it leaves out the right and bottom edges.
    const juce::Rectangle<int> window (100, 50, 800, 600);
    EXPECT_FALSE (isOutsideMainWindow (window, 100, 50));
    EXPECT_FALSE (isOutsideMainWindow (window, 900, 650));
    EXPECT_TRUE (isOutsideMainWindow (window, 99, 300));
    EXPECT_TRUE (isOutsideMainWindow (window, 500, 651));
    // The kinds can't be told apart by their hundreds: 110 and 120 may go out, 100 may not.
    for (int kind : { 110, 120, 400, 600, 610 })
        EXPECT_TRUE (isDragOutKind (kind)) << kind;
    for (int kind : { 100, 200, 300, 500, 700 })
        EXPECT_FALSE (isDragOutKind (kind)) << kind;
}

TEST_F (LibraryTreeDesktop, GroupFilesOnAFolderBecomeNewGroupsAndTheRestIsReportedOneByOne)
{
    startOnLibrary();
    BoxRecorder boxes;
    // Two names are at work here: the group's file gets a numbered name of its own, while the
    // label comes from the dropped file's name, with "?" turned into "!".
    const auto group = libtest::writeGroupFile (desktop.folder, juce::CharPointer_UTF8 ("\xc3\x9c" "bung?.r6a"), kModelR6, "Inside");
    const auto broken = libtest::writeTextFile (desktop.folder.getChildFile ("Broken.r6a"), "<PatchSet><");
    const auto patch = patchFile (desktop.folder, kModelR6, "Lead");
    const auto notes = libtest::writeTextFile (desktop.folder.getChildFile ("notes.txt"), "hello");

    dropFiles ({ group.getFullPathName(), patch.getFullPathName(), broken.getFullPathName(), notes.getFullPathName() }, item ("B"));

    // Three boxes for four files: the broken group gives the import error, the patch and the text
    // file one "not a group" message each. Their order is left open.
    EXPECT_EQ (boxes.texts.size(), 3) << boxes.texts.joinIntoString ("|");
    EXPECT_TRUE (boxes.texts.contains (text ("Error/ImportErrorPatchGroup"))) << boxes.texts.joinIntoString ("|");
    int notGroup = 0;
    // Compared by its beginning, as the message may go on after the fixed text.
    for (auto& t : boxes.texts)
        notGroup += t.startsWith (text ("Dialog/NotPatchGropuFile")) ? 1 : 0;
    EXPECT_EQ (notGroup, 2);
    // One new group, named after the dropped file; the broken file's group went again.
    EXPECT_EQ (labelsBelow (item ("B")), juce::String ("[R6]Wbung!"));
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("B/New Patch Group 001.r6a"));
    // The broken file comes after the good group, so 002 is the name its group would have had.
    EXPECT_FALSE (library.getChildFile ("B/New Patch Group 002.r6a").exists());
    // The dropped files stay as they were.
    EXPECT_TRUE (group.existsAsFile());
    EXPECT_TRUE (patch.existsAsFile());
}

TEST_F (LibraryTreeDesktop, PatchFilesOnAGroupAskOnceWithApplyAll)
{
    startOnLibrary();
    juce::StringArray files;
    for (auto* name : { "One", "Two", "Three" })
        files.add (patchFile (desktop.folder, kModelR6, name).getFullPathName());
    // Answers slot 10 with "apply to all": the three files then fill 10, 11 and 12 in the order
    // they were dropped, without a second question.
    StoreAnswer answer (true, 10);

    dropFiles (files, item ("C/Keep.r6a"));
    // An ASSERT, because the lines below index the first recorded question.
    ASSERT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.titles[0], juce::String ("Import?"));
    EXPECT_FALSE (answer.applyAllHidden[0]);
    EXPECT_EQ (answer.proposed[0], 0);
    EXPECT_EQ (keep (10), juce::String ("One"));
    EXPECT_EQ (keep (11), juce::String ("Two"));
    EXPECT_EQ (keep (12), juce::String ("Three"));
    // The neighbours show that the run stops after the third file and that the proposed slot 0 is
    // not written.
    EXPECT_EQ (keep (13), juce::String ("Keep13"));
    EXPECT_EQ (keep (0), juce::String ("Keep00"));
}

// The question's window is titled in the user's language, as every other text of it.
TEST_F (LibraryTreeDesktop, ThePatchFilesQuestionIsTitledInJapanese)
{
    startOnLibrary();
    // Set before the drop, since the title is looked up when the question opens.
    tptest::ScopedLanguage japanese ("ja_JP.UTF-8");
    StoreAnswer answer (false, 10);
    dropFiles ({ patchFile (desktop.folder, kModelR6, "One").getFullPathName() }, item ("C/Keep.r6a"));
    ASSERT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.titles[0], juce::String (juce::CharPointer_UTF8 ("\xe8\xaa\xad\xe3\x81\xbf\xe8\xbe\xbc\xe3\x81\xbf\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f")));
    EXPECT_EQ (keep (10), juce::String ("One"));
}

TEST_F (LibraryTreeDesktop, UnfitFilesOnAGroupGetOneMessageEachAndTheRestIsStored)
{
    startOnLibrary();
    BoxRecorder boxes;
    const auto fit = patchFile (desktop.folder, kModelR6, "Fits");
    const auto other = patchFile (desktop.folder, kModelR9, "Other", 1);
    const auto group = libtest::writeGroupFile (desktop.folder, "Whole.r6a", kModelR6, "Whole");
    // No slot is given here, and the patch ends up in slot 0.
    StoreAnswer answer (false);

    dropFiles ({ other.getFullPathName(), fit.getFullPathName(), group.getFullPathName() }, item ("C/Keep.r6a"));
    ASSERT_EQ (boxes.texts.size(), 2) << boxes.texts.joinIntoString ("|");
    // Messages follow the order of the files: the R9 patch was dropped first, the group last, with
    // the fitting patch between them giving none.
    EXPECT_TRUE (boxes.texts[0].contains (other.getFileName())) << boxes.texts[0];
    EXPECT_TRUE (boxes.texts[1].startsWith (text ("Dialog/NotPatchFile"))) << boxes.texts[1];
    ASSERT_EQ (answer.shown, 1);
    // Three files were dropped but one fits, so there is nothing further to apply the answer to.
    // With three fitting files the choice is shown.
    EXPECT_TRUE (answer.applyAllHidden[0]);
    EXPECT_EQ (keep (0), juce::String ("Fits"));
    EXPECT_EQ (keep (1), juce::String ("Keep01"));
}

TEST_F (LibraryTreeDesktop, TheItemThatWouldTakeTheFilesIsFramedAndEachFileIsReadOncePerDrag)
{
    startOnLibrary();
    const auto group = libtest::writeGroupFile (desktop.folder, "Set.r6a", kModelR6, "Set");
    const juce::StringArray files (group.getFullPathName());
    // This call starts the drag and reads the files; the moves below rely on it. They go to the
    // tree directly, so their points are in its own coordinates.
    ASSERT_TRUE (tree().isInterestedInFileDrag (files));

    tree().fileDragMove (files, 40, rowOf (item ("B")).y);
    EXPECT_TRUE (item ("B")->hasFileDropHighlight());
    EXPECT_EQ (tree().getFileDropHighlightItem(), item ("B"));
    // A group file takes no group file.
    tree().fileDragMove (files, 40, rowOf (item ("C/Keep.r6a")).y);
    EXPECT_FALSE (item ("C/Keep.r6a")->hasFileDropHighlight());
    EXPECT_FALSE (item ("B")->hasFileDropHighlight());

    // The file changes during the drag: the drag goes on with what it read.
    group.replaceWithText ("not a group any more");
    tree().fileDragMove (files, 40, rowOf (item ("C")).y);
    EXPECT_TRUE (item ("C")->hasFileDropHighlight());
    // Leaving the tree clears the frame and also ends the drag, so what was read is not used
    // again.
    tree().fileDragExit (files);
    EXPECT_FALSE (item ("C")->hasFileDropHighlight());
    EXPECT_EQ (tree().getFileDropHighlightItem(), nullptr);

    // The next drag reads it anew.
    ASSERT_TRUE (tree().isInterestedInFileDrag (files));
    tree().fileDragMove (files, 40, rowOf (item ("B")).y);
    EXPECT_FALSE (item ("B")->hasFileDropHighlight());
}

TEST_F (LibraryTreeDesktop, AFileFarLargerThanAnyPatchFileIsNotRead)
{
    startOnLibrary();
    const auto big = desktop.folder.getChildFile ("Huge.r6a");
    {
        juce::FileOutputStream out (big);
        ASSERT_TRUE (out.openedOk());
        const juce::String head = "<?xml version=\"1.0\"?>\n<!-- ";
        out.writeText (head, false, false, nullptr);
        juce::HeapBlock<char> block (1024 * 1024, true);
        std::memset (block.get(), 'x', 1024 * 1024);
        // Nine blocks of 1 MiB make 9,437,184 bytes, plus the short head.
        for (int i = 0; i < 9; ++i)
            out.write (block.get(), 1024 * 1024);
    }
    // Keeps the test meaningful: if the limit is raised above this file's size, it fails here and
    // the file has to grow.
    ASSERT_GT (big.getSize(), SectionPatchTree::kMaxDroppedFileSize);
    EXPECT_FALSE (tree().canDropFileOn (item ("B"), big.getFullPathName()));
}

TEST_F (LibraryTreeDesktop, AGroupWithoutANameIsHandedOutAsNoName)
{
    startOnLibrary();
    struct OutCase { const char* setName; const char* fileName; };
    // The last case has no expected name: joined to the folder as it is, "../../Up" would climb
    // two levels, so what matters is that the result stays below the extract folder.
    for (const auto& c : { OutCase { "", "No Name.r6a" }, OutCase { "Live", "Live.r6a" }, OutCase { "../../Up", nullptr } })
    {
        SCOPED_TRACE (c.setName);
        // prepareDragOutFile takes no item; it works on the one pressed last, so each round
        // presses again.
        press (item ("A/Solo.r6a"));
        item ("A/Solo.r6a")->getPatchSet()->name = c.setName;
        juce::String path;
        ASSERT_TRUE (tree().prepareDragOutFile (path));
        const juce::File handedOut (path);
        EXPECT_TRUE (handedOut.isAChildOf (AppPaths::getExtractTempFolder (false))) << path;
        if (c.fileName != nullptr)
        {
            EXPECT_EQ (handedOut.getFileName(), juce::String (c.fileName));
        }
        // The name was changed in memory alone, yet the handed-out file has to match the library's
        // file byte for byte as text.
        EXPECT_EQ (handedOut.loadFileAsString(), library.getChildFile ("A/Solo.r6a").loadFileAsString());
    }
    // A folder is not handed out.
    press (item ("B"));
    juce::String path;
    EXPECT_FALSE (tree().prepareDragOutFile (path));
}

TEST_F (LibraryTreeDesktop, AGroupDraggedOutOfTheWindowArrivesAsAFile)
{
    startOnLibrary();
    CountingDrag drag;
    item ("A/Solo.r6a")->getPatchSet()->name = {};
    beginDrag (item ("A/Solo.r6a"));
    // Inside the window this is still the tree's own drag; the external one starts on crossing the
    // edge.
    dragTo (rowOf (item ("B")));
    ASSERT_TRUE (tree().isDragInProgress());

    // Out past the window's left edge.
    dragTo ({ -tree().getScreenX() + main->getScreenX() - 40, last.y });
    ASSERT_EQ (drag.started, 1);
    EXPECT_EQ (juce::File (drag.files[0]).getFileName(), juce::String ("No Name.r6a"));
    EXPECT_TRUE (main->isExternalDragActive());
    // Further moves outside must not start a second external drag while the first is active.
    dragTo (last.translated (-10, 0));
    EXPECT_EQ (drag.started, 1);

    // The external drag ends before the mouse button is released in the tree; the release must
    // then not move or remove the group.
    drag.finish();
    EXPECT_FALSE (main->isExternalDragActive());
    release();
    EXPECT_TRUE (library.getChildFile ("A/Solo.r6a").existsAsFile());
}
} // namespace tptree
