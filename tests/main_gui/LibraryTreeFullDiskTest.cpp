// Moves in the tree that meet a full disk: a folder cut and pasted, a folder dragged onto a
// folder, a group dragged beside a group of another folder. Each refused move leaves its source
// whole and in the tree, nothing of a copy at the target, and one box that says why. The full
// disk is a real small volume on the target folder where the test may mount one, and the copy's
// fault seam everywhere. A folder holding a link to a device or a FIFO is not copied at all, and
// the box's picture is taken in both languages.
#include "LibraryTreeDropFixture.h"

#include "base/WholeFileCopy.h"
#include "support/Screenshots.h"
#include "support/SmallVolume.h"
#include "support/TestHelpers.h"

#include <cerrno>
#include <sys/stat.h>

namespace tptree
{
namespace
{
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

/** Every entry below the folder with its size, as a text, for "as it was". */
juce::String treeOf (const juce::File& folder)
{
    juce::StringArray lines;
    for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        lines.add (f.getRelativePathFrom (folder) + (f.isDirectory() ? juce::String ("/") : " " + juce::String (f.getSize())));
    lines.sort (false);
    return lines.joinIntoString (", ");
}

enum class Disk { faultSeam, smallVolume };
class LibraryTreeFullDisk;

struct MoveCase
{
    const char* name;
    Disk disk;
    /** The folder or group that moves, relative to the library; and the box's first line. */
    const char* source;
    const char* refusal;
    /** Runs the move through the tree as the user does it. */
    void (*move) (LibraryTreeFullDisk&);
};
void PrintTo (const MoveCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeFullDisk : public LibraryTreeDropFixture,
                            public ::testing::WithParamInterface<MoveCase>
{
protected:
    void TearDown() override
    {
        setCopyFaultForTests (nullptr);
        LibraryTreeDropFixture::TearDown();
    }

    // The fixture's helpers, for the table's moves.
    friend struct Moves;
};

struct Moves
{
    static void cutAndPasteFolder (LibraryTreeFullDisk& t)
    {
        t.tree().performCommand (t.item ("C"), 2009, 1);
        t.tree().performCommand (t.item ("B"), 2003, 1);
    }
    static void dragFolderOntoFolder (LibraryTreeFullDisk& t)
    {
        t.beginDrag (t.item ("C"));
        t.dragTo (t.rowOf (t.item ("B")));
        EXPECT_TRUE (t.item ("B")->hasDropHighlight());
        t.release();
    }
    static void dragGroupBesideAGroupOfAnotherFolder (LibraryTreeFullDisk& t)
    {
        t.beginDrag (t.item ("A/Live.r6a"));
        t.dragTo (t.rowOf (t.item ("B/Here.r6a"), 18));
        EXPECT_EQ (t.tree().getInsertTargetItem(), t.item ("B/Here.r6a"));
        t.release();
    }
};
} // namespace

TEST_P (LibraryTreeFullDisk, ARefusedMoveKeepsItsSourceWholeAndSaysTheDiskIsFull)
{
    const auto c = GetParam();
    makeLibrary();
    const auto target = library.getChildFile ("B");

    // A small group already in the target folder, beside which a group is dropped. The volume
    // holds it and little more: no R6 group of the source fits.
    const auto groupBytes = (size_t) library.getChildFile ("A/Live.r6a").getSize();
    std::unique_ptr<tptest::ScopedSmallVolume> volume;
    if (c.disk == Disk::smallVolume)
    {
        volume = std::make_unique<tptest::ScopedSmallVolume> (target, groupBytes + groupBytes / 2);
        if (! volume->isActive())
            GTEST_SKIP() << volume->whyNot;
    }
    writeNamedGroup (target.getChildFile ("Here.r6a"), kModelR6, "Here");
    if (c.disk == Disk::faultSeam)
        setCopyFaultForTests ([] (CopyStep step, const juce::File&) { return step == CopyStep::write ? ENOSPC : 0; });

    startTree ({ "R6" });
    openAll();
    const auto sourceFile = library.getChildFile (c.source);
    const auto sourceBefore = sourceFile.isDirectory() ? treeOf (sourceFile) : juce::String (sourceFile.getSize());
    const auto sourceText = sourceFile.isDirectory() ? juce::String() : sourceFile.loadFileAsString();
    const auto targetBefore = treeOf (target);
    ASSERT_EQ (targetBefore, juce::String ("Here.r6a ") + juce::String (target.getChildFile ("Here.r6a").getSize()));

    BoxRecorder boxes;
    c.move (*this);
    drain();

    EXPECT_EQ (boxes.texts, juce::StringArray (text (c.refusal) + "\n" + text ("Dialog/CopyReason/DiskFull")));
    // The source whole, on disk and in the tree; nothing of the copy at the target or in the
    // Temporary area's work folder.
    ASSERT_TRUE (sourceFile.exists());
    EXPECT_EQ (sourceFile.isDirectory() ? treeOf (sourceFile) : juce::String (sourceFile.getSize()), sourceBefore);
    if (sourceText.isNotEmpty())
        EXPECT_EQ (sourceFile.loadFileAsString(), sourceText);
    EXPECT_NE (item (c.source), nullptr);
    EXPECT_NE (libraryRoot().findFolder (pathOf ("A")), nullptr);
    EXPECT_EQ (treeOf (target), targetBefore);
    EXPECT_EQ (labelsBelow (item ("B")), juce::String ("[R6]Here"));
    EXPECT_FALSE (AppPaths::getTemporaryFolder (false).getChildFile ("CopyWork").exists());
}

INSTANTIATE_TEST_SUITE_P (Moves, LibraryTreeFullDisk, ::testing::Values (
    MoveCase { "folder_cut_and_pasted_seam", Disk::faultSeam, "C", "Dialog/CannotDropDir",
               &Moves::cutAndPasteFolder },
    MoveCase { "folder_cut_and_pasted_small_volume", Disk::smallVolume, "C", "Dialog/CannotDropDir",
               &Moves::cutAndPasteFolder },
    MoveCase { "folder_dragged_onto_a_folder_seam", Disk::faultSeam, "C", "Dialog/CannotDropDir",
               &Moves::dragFolderOntoFolder },
    MoveCase { "folder_dragged_onto_a_folder_small_volume", Disk::smallVolume, "C", "Dialog/CannotDropDir",
               &Moves::dragFolderOntoFolder },
    MoveCase { "group_dragged_beside_a_group_of_another_folder_seam", Disk::faultSeam, "A/Live.r6a", "Dialog/CannotDropPatches",
               &Moves::dragGroupBesideAGroupOfAnotherFolder },
    MoveCase { "group_dragged_beside_a_group_of_another_folder_small_volume", Disk::smallVolume, "A/Live.r6a", "Dialog/CannotDropPatches",
               &Moves::dragGroupBesideAGroupOfAnotherFolder }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeFullDisk, AFolderHoldingALinkToADeviceOrAFifoIsNotCopied)
{
    makeLibrary();
    const auto c = library.getChildFile ("C");
    // Named like no group, so that the library's scan leaves them alone.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (c.getChildFile ("zero.link"), true));
    ASSERT_EQ (::mkfifo (c.getChildFile ("pipe.fifo").getFullPathName().toRawUTF8(), 0666), 0);
    startTree ({ "R6" });
    openAll();
    const auto before = treeOf (c);

    // Should the device be read after all, a bounded file keeps the test from filling the disk.
    tptest::ScopedFileSizeLimit bounded (8 * 1024 * 1024);
    BoxRecorder boxes;
    for (auto* move : { &Moves::cutAndPasteFolder, &Moves::dragFolderOntoFolder })
    {
        boxes.texts.clear();
        move (*this);
        drain();
        EXPECT_EQ (boxes.texts, juce::StringArray (text ("Dialog/CannotDropDir") + "\n" + text ("Dialog/CopyReason/NotRegularFile")));
        EXPECT_EQ (treeOf (c), before);
        EXPECT_EQ (treeOf (library.getChildFile ("B")), juce::String());
        EXPECT_NE (item ("C/Keep.r6a"), nullptr);
    }
}

/** The refusal's box in each language, as the user sees it. */
class LibraryTreeRefusalPicture : public LibraryTreeFullDisk {};

TEST_P (LibraryTreeRefusalPicture, TheBoxOfAFolderMoveOnAFullDisk)
{
    const juce::String language (GetParam().name);
    useLanguage (language);
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    setCopyFaultForTests ([] (CopyStep step, const juce::File&) { return step == CopyStep::write ? ENOSPC : 0; });

    const auto name = "library_tree_move_refused_disk_full_" + juce::String (language == "C" ? "en" : "ja");
    juce::StringArray texts;
    bool saved = false;
    YDialog::setOpenedHook ([&] (YDialog& box)
    {
        texts.add (box.getText());
        if (auto* window = box.findParentComponentOfClass<juce::DialogWindow>())
            saved = tptest::saveScreenshot (window->createComponentSnapshot (window->getLocalBounds()), name);
        YDialog::closeCurrent();
    });
    Moves::dragFolderOntoFolder (*this);
    drain();
    YDialog::setOpenedHook ({});

    EXPECT_TRUE (saved) << name;
    EXPECT_EQ (texts, juce::StringArray (text ("Dialog/CannotDropDir") + "\n" + text ("Dialog/CopyReason/DiskFull")));
    EXPECT_TRUE (library.getChildFile ("C/Keep.r6a").existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (Languages, LibraryTreeRefusalPicture, ::testing::Values (
    MoveCase { "C", Disk::faultSeam, "C", "Dialog/CannotDropDir", &Moves::dragFolderOntoFolder },
    MoveCase { "ja_JP.UTF-8", Disk::faultSeam, "C", "Dialog/CannotDropDir", &Moves::dragFolderOntoFolder }),
    [] (const auto& info) { return juce::String (info.param.name) == "C" ? std::string ("en") : std::string ("ja"); });
} // namespace tptree
