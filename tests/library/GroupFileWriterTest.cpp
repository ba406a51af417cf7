/*
 * Checks how a shown group is written back to disk when its file is unchanged, was changed or
 * removed by another program, or cannot be written. Each test loads a group from a scratch folder
 * and edits it only in memory, so "Edited" on disk proves that a write took place. The tests then
 * compare the returned result, the files in the folder and whether the set still counts its file
 * as changed.
 */
#include "LibraryFolderFixture.h"

#include "libraryfolders/GroupFileWriter.h"

using namespace T913;

namespace
{
/** A group of one named patch, read from its own file in a scratch folder. */
struct ShownGroup
{
    explicit ShownGroup (const char* folderName)
        : folder (tptest::makeScratchFolder (folderName)),
          file (libtest::writeGroupFile (folder, "Live.r6a", kModelR6, "Live"))
    {
        EXPECT_TRUE (set.loadFile (file.getFullPathName()));
        // writeGroupBack is given only the set, so the path it writes to has to come from here.
        set.filePath = file.getFullPathName();
        set.getPatch (0)->editBuf.name = "Edited";
    }

    juce::String firstNameIn (const juce::File& f) const
    {
        // Reads into a separate set, so the answer comes from the disk and not from the edited
        // group in memory.
        PatchSet back (kModelR6);
        return back.loadFile (f.getFullPathName()) ? back.getPatch (0)->editBuf.name : juce::String ("(unreadable)");
    }

    // The folder must stay declared before the file: members are initialised in this order, and
    // the file is made inside the folder.
    juce::File folder, file;
    PatchSet set { kModelR6 };
};

/** What another program does to the group's file while the group is shown. */
struct OutsideCase
{
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    void (*change) (const juce::File&);
    bool fileStays;
};
void PrintTo (const OutsideCase& c, std::ostream* os) { *os << c.name; }

class GroupWriteBack : public ::testing::TestWithParam<OutsideCase> {};

TEST_P (GroupWriteBack, AFileChangedOutsideIsLeftAndTheGroupGoesWholeBesideIt)
{
    ShownGroup shown ("write-back-outside");
    GetParam().change (shown.file);
    // Taken after the outside change. For the removed file this is an empty string, which is why
    // existence is checked separately below.
    const auto outsideBytes = shown.file.loadFileAsString();

    const auto back = libraryfiles::writeGroupBack (shown.set);
    ASSERT_TRUE (back.result.wasOk()) << back.result.getErrorMessage();
    EXPECT_EQ (back.keptBeside, shown.folder.getChildFile ("Live(1).r6a"));
    EXPECT_EQ (shown.firstNameIn (back.keptBeside), "Edited");
    EXPECT_EQ (shown.file.existsAsFile(), GetParam().fileStays);
    EXPECT_EQ (shown.file.loadFileAsString(), outsideBytes);
    // The group still stands for its own file, which it has not caught up with.
    EXPECT_EQ (shown.set.filePath, shown.file.getFullPathName());
    EXPECT_TRUE (shown.set.isFileChangedOnDisk());

    // A second write-back takes the next free name: nothing beside is replaced either.
    const auto again = libraryfiles::writeGroupBack (shown.set);
    // Live.r6a still counts as changed and Live(1).r6a is now taken, so the copy goes to
    // Live(2).r6a.
    EXPECT_EQ (again.keptBeside, shown.folder.getChildFile ("Live(2).r6a"));
    EXPECT_EQ (shown.firstNameIn (back.keptBeside), "Edited");
}

INSTANTIATE_TEST_SUITE_P (Outside, GroupWriteBack, ::testing::Values (
    OutsideCase { "rewritten", [] (const juce::File& f)
                  {
                      libtest::writeGroupFile (f.getParentDirectory(), f.getFileName(), kModelR6, "Theirs");
                      // Moves the time clearly past the one seen at loading, even if both writes
                      // fall within the same clock tick.
                      f.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
                  }, true },
    OutsideCase { "removed", [] (const juce::File& f) { f.deleteFile(); }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (GroupWriteBackOwnFile, AnUnchangedFileIsReplacedAndTheGroupStaysInStepWithIt)
{
    ShownGroup shown ("write-back-own");
    const auto back = libraryfiles::writeGroupBack (shown.set);
    ASSERT_TRUE (back.result.wasOk()) << back.result.getErrorMessage();
    EXPECT_EQ (back.keptBeside, juce::File());
    EXPECT_EQ (shown.firstNameIn (shown.file), "Edited");
    EXPECT_EQ (libtest::entriesOf (shown.folder), "Live.r6a");
    // If the group's own write counted as an outside change, the next write-back would go beside
    // the file instead of replacing it.
    EXPECT_FALSE (shown.set.isFileChangedOnDisk());
    // In step: the next write-back replaces the file again.
    shown.set.getPatch (0)->editBuf.name = "Twice";
    EXPECT_EQ (libraryfiles::writeGroupBack (shown.set).keptBeside, juce::File());
    EXPECT_EQ (shown.firstNameIn (shown.file), "Twice");
}

TEST (GroupFileWrite, APathThatNamesNoFileOrAFailedWriteLeavesWhatWasThere)
{
    ShownGroup shown ("group-write-refused");
    const auto before = shown.file.loadFileAsString();

    for (const auto& path : { juce::String(), juce::String ("Live.r6a"), juce::String ("./Live.r6a") })
    {
        const auto written = libraryfiles::writeGroupFile (shown.set, path);
        EXPECT_TRUE (written.failed()) << path;
        // The empty path holds no "Live", so the message cannot get the word from the path alone.
        EXPECT_TRUE (written.getErrorMessage().contains ("Live")) << written.getErrorMessage();
    }

    // A folder where the file should be: refused, the folder kept.
    const auto blocked = libtest::makeFolderIn (shown.folder, "blocked.r6a");
    EXPECT_TRUE (libraryfiles::writeGroupFile (shown.set, blocked.getFullPathName()).failed());
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_EQ (shown.file.loadFileAsString(), before);
    EXPECT_EQ (libtest::entriesOf (shown.folder), "Live.r6a, blocked.r6a");
}
} // namespace
