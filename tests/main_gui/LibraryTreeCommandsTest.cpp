// The tree's commands on the real main component: the main menu's states per kind, copy, cut and
// paste, delete and its refusals, export's proposal, import and its failures, and the keys.
#include "LibraryTreeFixture.h"

#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"

namespace tptree
{
namespace
{
// Runs the library tree's commands by number on a small library on disk and checks that files,
// tree items, clipboard and message boxes agree afterwards. The numbers are 2002 copy, 2003 paste,
// 2004 delete, 2005 rename, 2006 export, 2007 import and 2009 cut. Dialogs are answered from
// dialogAnswer and noted in dialogTypes, file choosers are answered by ChooserAnswer, and box
// texts are caught by a BoxRecorder that must exist before the command runs. Expected messages are
// looked up by key with this helper, so the tests do not depend on the wording.
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

/** Answers the file choosers with a file (or cancels with an empty one) and keeps the requests. */
struct ChooserAnswer
{
    // The chooser is replaced for as long as this object lives. The callback holds a pointer to
    // it, so the destructor has to take the callback out again.
    explicit ChooserAnswer (juce::File answer)
    {
        FileDialogs::setChooser ([this, answer] (const FileDialogs::Request& r, juce::File& result)
        {
            // Noted before the answer is given, so a cancelled request can be examined as well.
            requests.push_back (r);
            if (answer == juce::File())
                return false;
            result = answer;
            return true;
        });
    }
    ~ChooserAnswer()   { FileDialogs::setChooser ({}); }
    std::vector<FileDialogs::Request> requests;
};

class LibraryTreeCommands : public LibraryTreeFixture
{
protected:
    /** A/Live.r6a ("Live"), A/Solo.r6a ("Solo"), B, C/Keep.r6a. */
    void makeLibrary()
    {
        const auto a = libtest::makeFolderIn (library, "A");
        libtest::writeGroupFile (a, "Live.r6a", kModelR6, "Live");
        libtest::writeGroupFile (a, "Solo.r6a", kModelR6, "Solo");
        // B stays empty, which makes it the target for pastes and imports: whatever is found there
        // afterwards came from the command.
        libtest::makeFolderIn (library, "B");
        libtest::writeGroupFile (libtest::makeFolderIn (library, "C"), "Keep.r6a", kModelR6, "Keep");
    }

    void startOnLibrary()
    {
        // The files must be there before the tree starts and reads them, and the items are opened
        // only after that.
        makeLibrary();
        startTree ({ "R6" });
        openAll();
    }

    bool keyOnTree (const juce::KeyPress& key)
    {
        // The result says whether the tree used the key; false means it goes on to the parent. The
        // messages the key caused are run before returning, so the caller sees the finished state.
        const bool used = tree().keyPressed (key);
        drain();
        return used;
    }
};

struct MenuStateCase
{
    const char* name;
    // Looked up again through item in each case, since each one builds its own library and tree.
    const char* item;      // relative path; "" is the PC root
    bool file[4];          // new folder, new patch group, import, export
    bool edit[5];          // copy, paste, cut, delete, rename
};

void PrintTo (const MenuStateCase& c, std::ostream* os)   { *os << c.name; }

class LibraryTreeMenuState : public LibraryTreeCommands,
                             public ::testing::WithParamInterface<MenuStateCase> {};
} // namespace

TEST_P (LibraryTreeMenuState, FollowsThePopupEntriesOfTheItem)
{
    const auto& c = GetParam();
    startOnLibrary();
    auto* target = item (c.item);
    ASSERT_NE (target, nullptr);
    // The menu state follows the selected item, so the item has to be pressed before the state is
    // read.
    press (target);

    const auto states = tree().getMenuState();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (states.getFile (i).isEnabled(), c.file[i]) << "file " << i;
    // Positions in the edit menu that match the five flags in order: copy 2, paste 3, cut 4,
    // delete 5, rename 6. Positions 0, 1, 7 and 8 do not depend on the item and are checked below.
    const int editItems[] = { 2, 3, 4, 5, 6 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (states.getEdit (editItems[i]).isEnabled(), c.edit[i]) << "edit " << editItems[i];
    // Exit, Undo and Redo always; Initialise and the last edit item never.
    EXPECT_TRUE (states.getFile (4).isEnabled());
    EXPECT_TRUE (states.getEdit (0).isEnabled());
    EXPECT_TRUE (states.getEdit (1).isEnabled());
    EXPECT_FALSE (states.getEdit (7).isEnabled());
    EXPECT_FALSE (states.getEdit (8).isEnabled());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (states.getDevice (i).isEnabled());
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE (states.getDisplay (i).isEnabled());
}

// Paste is off in every row because nothing has been copied yet; the copy test shows it switched
// on. Import needs something that can hold groups and export needs a group, so no row allows both.
INSTANTIATE_TEST_SUITE_P (Kinds, LibraryTreeMenuState, ::testing::Values (
    MenuStateCase { "pc_root", "", { true, true, true, false }, { false, false, false, false, false } },
    MenuStateCase { "folder", "A", { true, true, true, false }, { true, false, true, true, true } },
    MenuStateCase { "group_file", "A/Live.r6a", { true, true, false, true }, { true, false, true, true, true } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeCommands, PasteAfterACopyMakesASecondFileAndOffersItselfOnlyWhereItFits)
{
    startOnLibrary();
    tree().performCommand (item ("A/Live.r6a"), 2002, 1);
    EXPECT_EQ (tree().getClipboardPath(), pathOf ("A/Live.r6a"));

    // The folder takes it; the file beside it does not (the paste entry says so).
    press (item ("B"));
    // Position 3 is paste, which is off for the same kind of item while the clipboard is empty.
    EXPECT_TRUE (tree().getMenuState().getEdit (3).isEnabled());
    EXPECT_FALSE (tree().canPasteInto (item ("A/Solo.r6a")));

    tree().performCommand (item ("B"), 2003, 1);
    EXPECT_TRUE (library.getChildFile ("B/Live.r6a").existsAsFile());
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("B/Live.r6a"));
    // A copy stays on the clipboard after the paste, which is what makes the second paste below
    // possible.
    EXPECT_EQ (tree().getClipboardPath(), pathOf ("A/Live.r6a"));

    // A second paste into the same folder: a second file under the next free name.
    tree().performCommand (item ("B"), 2003, 1);
    EXPECT_TRUE (library.getChildFile ("B/Live(1).r6a").existsAsFile());
}

TEST_F (LibraryTreeCommands, PasteAfterACutMovesTheFileAndEmptiesTheClipboard)
{
    startOnLibrary();
    // Forgets any dialogs from the start, so the check at the end sees only what the cut and its
    // paste asked.
    dialogs->dialogTypes.clear();
    tree().performCommand (item ("A/Live.r6a"), 2009, 1);
    ASSERT_NE (item ("A/Live.r6a"), nullptr);
    // The cut only marks the item. The file stays where it is until a paste has succeeded.
    EXPECT_TRUE (item ("A/Live.r6a")->hasCutMark());

    tree().performCommand (item ("B"), 2003, 1);
    EXPECT_TRUE (library.getChildFile ("B/Live.r6a").existsAsFile());
    EXPECT_FALSE (library.getChildFile ("A/Live.r6a").exists());
    EXPECT_EQ (item ("A/Live.r6a"), nullptr);
    EXPECT_TRUE (tree().getClipboardPath().isEmpty());
    // The cut's delete asks nothing.
    EXPECT_TRUE (dialogs->dialogTypes.empty());
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("B/Live.r6a"));
}

TEST_F (LibraryTreeCommands, ACutWhoseCopyFailsKeepsItsSource)
{
    startOnLibrary();
    BoxRecorder boxes;
    tree().performCommand (item ("A/Live.r6a"), 2009, 1);
    // Locked only after the cut, so the paste into B is the step that fails.
    libtest::ScopedImmutable locked (library.getChildFile ("B"));
    if (! locked.isActive())
        GTEST_SKIP() << "cannot mark a folder immutable here";

    tree().performCommand (item ("B"), 2003, 1);
    // One box with two lines: the general message, then the reason the copy gave.
    EXPECT_EQ (boxes.texts, juce::StringArray (text ("Dialog/CannotDropPatches") + "\n" + text ("Dialog/CopyReason/Refused")));
    // The source is deleted only after its copy has succeeded, so a failed paste loses nothing.
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
    EXPECT_NE (item ("A/Live.r6a"), nullptr);
    EXPECT_FALSE (library.getChildFile ("B/Live.r6a").exists());
}

TEST_F (LibraryTreeCommands, ADeleteThatIsRefusedIsToldInABoxAndKeepsWhatIsLeft)
{
    startOnLibrary();
    // The answer is yes, so it is the file system and not the user that stops the delete.
    dialogs->dialogAnswer = 1;
    struct Case { const char* item; const char* locked; const char* message; };
    // Removing a file changes the folder that holds it, so for A/Live.r6a it is A that is locked.
    // For the folder C the lock is on C itself, which keeps Keep.r6a from being removed out of it.
    for (const auto& c : { Case { "A/Live.r6a", "A", "Dialog/CannotDeletePatches" },
                           Case { "C", "C", "Dialog/CannotDeleteDir" } })
    {
        SCOPED_TRACE (c.item);
        BoxRecorder boxes;
        libtest::ScopedImmutable locked (library.getChildFile (c.locked));
        if (! locked.isActive())
            GTEST_SKIP() << "cannot mark a folder immutable here";

        tree().performCommand (item (c.item), 2004, 1);
        EXPECT_EQ (boxes.texts, juce::StringArray (text (c.message)));
        EXPECT_TRUE (library.getChildFile (c.item).exists());
        EXPECT_NE (item (c.item), nullptr);
    }
    EXPECT_NE (item ("C/Keep.r6a"), nullptr);
}

TEST_F (LibraryTreeCommands, DeleteAsksByKindAndDeletesOnlyOnAYes)
{
    startOnLibrary();
    struct Step { const char* item; int answer; int dialogType; bool gone; };
    // Answer 0 is no and 1 is yes; type 6 is the question for a group file and 5 the one for a
    // folder. No comes before yes on the same item, because after a yes the item is gone.
    for (const auto& s : { Step { "A/Live.r6a", 0, 6, false }, Step { "A/Live.r6a", 1, 6, true },
                           Step { "C", 0, 5, false }, Step { "C", 1, 5, true } })
    {
        SCOPED_TRACE (juce::String (s.item) + " answered " + juce::String (s.answer));
        dialogs->dialogTypes.clear();
        dialogs->dialogAnswer = s.answer;
        tree().performCommand (item (s.item), 2004, 1);
        EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { s.dialogType });
        EXPECT_EQ (library.getChildFile (s.item).exists(), ! s.gone);
        EXPECT_EQ (item (s.item) == nullptr, s.gone);
    }
    // The PC root is never deleted, and asks nothing.
    dialogs->dialogTypes.clear();
    tree().performCommand (tree().getPCRoot(), 2004, 1);
    EXPECT_TRUE (dialogs->dialogTypes.empty());
    EXPECT_TRUE (library.isDirectory());
}

TEST_F (LibraryTreeCommands, AFolderHoldingGroupsShownForPedalsIsKeptWithOneMessagePerGroup)
{
    startOnLibrary();
    BoxRecorder boxes;
    tree().rememberDeviceItem (item ("A/Live.r6a"), 1);
    tree().rememberDeviceItem (item ("A/Solo.r6a"), 2);
    // This group is shown for a pedal too, but it lies outside A. It must not add a third message.
    tree().rememberDeviceItem (item ("C/Keep.r6a"), 3);
    dialogs->dialogAnswer = 1;

    tree().performCommand (item ("A"), 2004, 1);
    // Stops the test if the count is wrong, since the lines below read both entries by index.
    ASSERT_EQ (boxes.texts.size(), 2);
    for (auto& shown : boxes.texts)
        EXPECT_TRUE (shown.startsWith (text ("Error/DeleteErrorUsingPatch"))) << shown;
    // The messages come in the reverse of the order in the folder: Solo first, then Live.
    EXPECT_TRUE (boxes.texts[0].contains ("[R6]Solo")) << boxes.texts[0];
    EXPECT_TRUE (boxes.texts[1].contains ("[R6]Live")) << boxes.texts[1];
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
    EXPECT_NE (item ("A"), nullptr);
}

TEST_F (LibraryTreeCommands, ExportProposesAFileSafeNameInTheDocumentsFolder)
{
    startOnLibrary();
    ScratchFolder scratch;
    struct NameCase { const char* setName; const char* proposed; };
    // An empty name has a fixed replacement. For the name that looks like a path no exact proposal
    // is expected, only that no slash or backslash is left and the extension is right.
    for (const auto& c : { NameCase { "", "No Name.r6a" }, NameCase { "../Live/Set", "" } })
    {
        SCOPED_TRACE (c.setName);
        item ("A/Live.r6a")->getPatchSet()->name = c.setName;
        const auto answer = scratch.folder.getChildFile ("Exported.r6a");
        // Both rounds use the same target, so the file of the first is removed; otherwise its
        // presence would say nothing about the second.
        answer.deleteFile();
        ChooserAnswer chooser (answer);
        tree().performCommand (item ("A/Live.r6a"), 2006, 1);

        ASSERT_EQ (chooser.requests.size(), (size_t) 1);
        const auto& r = chooser.requests[0];
        EXPECT_TRUE (r.save);
        EXPECT_EQ (r.folder, AppPaths::getDocumentsFolder());
        if (*c.proposed != 0)
        {
            EXPECT_EQ (r.fileName, juce::String (c.proposed));
        }
        EXPECT_FALSE (r.fileName.containsAnyOf ("/\\")) << r.fileName;
        EXPECT_TRUE (r.fileName.endsWith (".r6a")) << r.fileName;
        ASSERT_TRUE (answer.existsAsFile());
        // Reading the file back shows that it holds a usable group and not just that something was
        // written.
        PatchSet written (kModelR6);
        EXPECT_TRUE (written.loadFile (answer.getFullPathName()));
    }
}

TEST_F (LibraryTreeCommands, AnImportThatFailsLeavesNoNewGroupBehind)
{
    startOnLibrary();
    ScratchFolder scratch;
    struct ImportCase { const char* file; const char* content; };
    // Three ways to fail: a file that is no group at all, a file that does not exist (null
    // content, so it is never written) and one with the right extension whose XML breaks off.
    for (const auto& c : { ImportCase { "Song.txt", "plain text" }, ImportCase { "Missing.r6a", nullptr },
                           ImportCase { "Broken.r6a", "<PatchSet><not" } })
    {
        SCOPED_TRACE (c.file);
        const auto file = scratch.folder.getChildFile (c.file);
        if (c.content != nullptr)
            file.replaceWithText (c.content);
        BoxRecorder boxes;
        ChooserAnswer chooser (file);
        tree().performCommand (item ("B"), 2007, 1);
        EXPECT_EQ (boxes.texts, juce::StringArray (text ("Error/ImportErrorPatchGroup")));
        // The folder on disk and the tree are checked separately, as a new group could be left
        // behind in either one.
        EXPECT_FALSE (libtest::entriesOf (library.getChildFile ("B")).contains (".r6a"));
        EXPECT_EQ (labelsBelow (item ("B")), juce::String());
    }
}

TEST_F (LibraryTreeCommands, AnImportBecomesANewGroupNamedAfterTheFile)
{
    startOnLibrary();
    ScratchFolder scratch;
    // The group is called "Inside" within the file, so the test can tell whether the name came
    // from the content or from the file name. The literal is split because the "b" would otherwise
    // be read as part of the hex escape.
    const auto file = libtest::writeGroupFile (scratch.folder, juce::CharPointer_UTF8 ("\xc3\x9c" "bung?.r6a"), kModelR6, "Inside");
    BoxRecorder boxes;
    ChooserAnswer chooser (file);

    tree().performCommand (item ("B"), 2007, 1);
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString ("|");
    ASSERT_EQ (chooser.requests.size(), (size_t) 1);
    EXPECT_TRUE (chooser.requests[0].patterns.contains ("*.r6a")) << chooser.requests[0].patterns;
    auto* made = item ("B/New Patch Group 001.r6a");
    ASSERT_NE (made, nullptr);
    // The file's name wins over "Inside", with characters replaced on the way: the question mark,
    // for example, becomes an exclamation mark.
    EXPECT_EQ (made->getPatchSet()->name, juce::String ("Wbung!"));
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("B/New Patch Group 001.r6a"));
    // Loaded again from disk, which shows that the new name was saved and not only set on the item
    // in memory.
    PatchSet written (kModelR6);
    ASSERT_TRUE (written.loadFile (pathOf ("B/New Patch Group 001.r6a")));
    EXPECT_EQ (written.name, juce::String ("Wbung!"));
}

TEST_F (LibraryTreeCommands, KeysCopyCutPasteAndDeleteAndPassTheRestOn)
{
    startOnLibrary();
    // JUCE maps this to Cmd on macOS and to Ctrl elsewhere, so the shortcuts are tested as each
    // platform has them.
    const auto ctrl = juce::ModifierKeys::commandModifier;

    press (item ("A/Live.r6a"));
    EXPECT_TRUE (keyOnTree (juce::KeyPress ('c', ctrl, 0)));
    EXPECT_EQ (tree().getClipboardPath(), pathOf ("A/Live.r6a"));
    // On a group file Ctrl+V goes on to the patch view.
    EXPECT_FALSE (keyOnTree (juce::KeyPress ('v', ctrl, 0)));
    EXPECT_FALSE (library.getChildFile ("A/Live(1).r6a").exists());

    press (item ("B"));
    // The refused paste before has left the clipboard alone, so this one still pastes A/Live.r6a.
    EXPECT_TRUE (keyOnTree (juce::KeyPress ('v', ctrl, 0)));
    EXPECT_TRUE (library.getChildFile ("B/Live.r6a").existsAsFile());

    press (item ("A/Solo.r6a"));
    EXPECT_TRUE (keyOnTree (juce::KeyPress ('x', ctrl, 0)));
    EXPECT_TRUE (item ("A/Solo.r6a")->hasCutMark());

    dialogs->dialogTypes.clear();
    dialogs->dialogAnswer = 1;
    press (item ("C/Keep.r6a"));
    EXPECT_TRUE (keyOnTree (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 6 });
    EXPECT_FALSE (library.getChildFile ("C/Keep.r6a").exists());

    // Other keys reach the main window's shortcuts.
    EXPECT_FALSE (keyOnTree (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_FALSE (keyOnTree (juce::KeyPress (juce::KeyPress::upKey)));
}

TEST_F (LibraryTreeCommands, RenameOpensTheLabelOverTheItemsRow)
{
    startOnLibrary();
    auto* target = item ("A/Solo.r6a");
    tree().performCommand (target, 2005, 1);
    auto* label = tree().getRenameLabel();
    ASSERT_NE (label, nullptr);
    // Fetched again, because the command may have rebuilt the items and left the earlier pointer
    // behind.
    target = item ("A/Solo.r6a");
    // The position is relative to the tree view, so the view's own offset is added before the
    // change to screen coordinates. The label begins 26 pixels to the right of the row's left
    // edge.
    const auto row = target->getItemPosition (true);
    // The label floats on the desktop over the row while it edits.
    EXPECT_EQ (label->getScreenBounds(), tree().localAreaToGlobal (juce::Rectangle<int> (view().getX() + row.getX() + 26, view().getY() + row.getY(),
                                                                                         target->getItemWidth() + 26, 20)));
    EXPECT_EQ (tree().getRenamePath(), pathOf ("A/Solo.r6a"));
    EXPECT_EQ (label->getText(), juce::String ("Solo"));
}
} // namespace tptree

namespace tptree
{
TEST_F (LibraryTreeCommands, AFolderNamedUserAreaImportsAsAFolderDoes)
{
    // Made before the start, so that the tree reads it along with the other folders.
    libtest::makeFolderIn (library, "User Area");
    startOnLibrary();
    // An empty file cancels the chooser, so nothing is imported and only the request it was given
    // matters.
    ChooserAnswer chooser ({});
    tree().performCommand (item ("User Area"), 2007, 1);
    ASSERT_EQ (chooser.requests.size(), (size_t) 1);
    // The extensions of every model shown, not those of a pedal's area.
    EXPECT_TRUE (chooser.requests[0].patterns.contains ("*.r6a")) << chooser.requests[0].patterns;
    EXPECT_TRUE (chooser.requests[0].patterns.contains ("*.r9a")) << chooser.requests[0].patterns;
}
} // namespace tptree
