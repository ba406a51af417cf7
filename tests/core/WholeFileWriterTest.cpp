/*
 * Tests writing a file as a whole, so that a target holds either its old bytes or all of the new
 * ones. The writers go through a work file beside the target that is renamed over it, and the
 * tests watch this from outside by contents, inode numbers and the count of entries in the folder.
 * Later tests fix the form of the work file's name and the cleanup that finds leftovers by that
 * form. Name and cleanup belong together: a change of the form has to reach both.
 */
#include "base/WholeFileWriter.h"
#include "base/ModelTables.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace T913;

namespace
{
// Each test gets a scratch folder of its own. The entry counts in the tests rely on it being empty
// at the start.
class WholeFileWriter : public ::testing::Test
{
protected:
    void SetUp() override   { folder = tptest::makeScratchFolder ("whole-file-writer"); }

    juce::File folder;
};

TEST_F (WholeFileWriter, WritesANewFileAndReplacesAnOldOneWhole)
{
    const auto file = folder.getChildFile ("a.bin");
    // The zero in the middle shows that the size given decides how much is written, not a
    // terminator.
    const char first[] = { 1, 2, 3, 0, 4 };
    ASSERT_TRUE (writeFileWhole (file, first, sizeof (first)).wasOk());
    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, juce::MemoryBlock (first, sizeof (first)));

    // The text is four bytes, since the accented letter takes two, and the file before it had
    // five; a leftover tail would show in the size.
    ASSERT_TRUE (writeTextFileWhole (file, juce::String::fromUTF8 ("k\xc3\xa9y")).wasOk());
    EXPECT_EQ (file.getSize(), 4);   // UTF-8, no byte-order mark, nothing of the longer old file
    EXPECT_EQ (file.loadFileAsString(), juce::String::fromUTF8 ("k\xc3\xa9y"));

    juce::XmlElement root ("Root");
    root.setAttribute ("n", 1);
    ASSERT_TRUE (writeXmlFileWhole (root, file).wasOk());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Nothing is left beside the target.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (WholeFileWriter, LeavesAFileThatHoldsTheBytesAlreadyAndWritesAnyOtherOfItsSize)
{
    // Larger than the compare's block, so that a difference in the last block counts too.
    juce::MemoryBlock old (200000);
    // Gives neighbouring bytes different values, so that blocks compared at a wrong offset would
    // not look equal by chance.
    for (size_t i = 0; i < old.getSize(); ++i)
        old[i] = (char) (i * 7);
    const auto file = folder.getChildFile ("group.r9a");
    ASSERT_TRUE (writeFileWhole (file, old.getData(), old.getSize()).wasOk());
    // Tells whether the file was replaced. The new file exists beside the old one until the
    // rename, so the two cannot share an inode number. Gives 0 when stat fails.
    const auto inode = [&file]
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : (ino_t) 0;
    };

    // A changedAt equal to the size lies past the last byte and means that nothing is changed.
    struct Case { const char* name; size_t changedAt; bool leftAsItWas; };
    const Case cases[] = {
        { "the same bytes",             old.getSize(),     true },
        { "one byte of the first block", 10,               false },
        { "the very last byte",         old.getSize() - 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Puts the starting bytes back, as the row before may have left changed ones. This has to
        // come before the inode is noted, because restoring may itself replace the file.
        ASSERT_TRUE (writeFileWhole (file, old.getData(), old.getSize()).wasOk());
        const auto before = inode();
        auto bytes = old;
        if (c.changedAt < bytes.getSize())
            bytes[c.changedAt] = (char) (bytes[c.changedAt] + 1);
        ASSERT_TRUE (writeFileWhole (file, bytes.getData(), bytes.getSize()).wasOk());
        juce::MemoryBlock read;
        ASSERT_TRUE (file.loadFileAsData (read));
        EXPECT_EQ (read, bytes);
        EXPECT_EQ (inode() == before, c.leftAsItWas);   // a write renames a new file over it
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (WholeFileWriter, RefusesPathsItCannotWriteAndLeavesTheOldFile)
{
    const auto kept = folder.getChildFile ("kept.txt");
    ASSERT_TRUE (kept.replaceWithText ("old"));

    // The reason is a part of the expected message, so the message may say more around it.
    struct Case { const char* name; juce::File target; const char* reason; };
    const Case cases[] = {
        { "no path",        juce::File(),                                      "not a file path" },
        { "a folder",       folder,                                            "not a file path" },
        { "missing folder", folder.getChildFile ("none").getChildFile ("x"),   "its folder does not exist" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = writeTextFileWhole (c.target, "new");
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << result.getErrorMessage();
    }
    // The writer must not create a missing parent folder on the way to refusing.
    EXPECT_FALSE (folder.getChildFile ("none").exists());
    EXPECT_EQ (kept.loadFileAsString(), "old");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (WholeFileWriter, WorkFilesCarryANameNoScanListsAndNeverStayBehind)
{
    const auto target = folder.getChildFile ("Group.r9a");
    const auto work = workFileBeside (target);
    EXPECT_EQ (work.getParentDirectory(), folder);
    EXPECT_TRUE (work.getFileName().startsWith (".Group.r9a.")) << work.getFileName();
    EXPECT_TRUE (isWorkFileName (work.getFileName()));
    // Two calls for one target give different names, so two writes of the same file do not share a
    // work file.
    EXPECT_NE (workFileBeside (target), work);

    // No model's group or patch extension: a scan of any model passes over it.
    for (const auto& row : kModelRows)
    {
        SCOPED_TRACE (row.shortName);
        EXPECT_NE (work.getFileExtension(), "." + groupExtensionOfModel (row.flag));
        EXPECT_NE (work.getFileExtension(), "." + patchExtensionOfModel (row.flag));
        // Zero flags mean that no model claims the extension; the lookups by path must agree with
        // the extension tables compared above.
        EXPECT_EQ (modelFlagsFromGroupExtension (work.getFullPathName()), 0u);
        EXPECT_EQ (modelFlagsFromPatchExtension (work.getFullPathName()), 0u);
    }

    // A target whose name fills a file name still has a work name the file system takes.
    const auto longTarget = folder.getChildFile (juce::String::repeatedString ("g", 250) + ".r9a");
    // The target's name has 254 bytes. The work form adds 25 (two dots, 16 digits and ".tpwork"),
    // which would make 279, so the name part has to be shortened to stay within 255.
    EXPECT_LE (workFileBeside (longTarget).getFileName().getNumBytesAsUTF8(), (size_t) 255);
    ASSERT_TRUE (writeTextFileWhole (longTarget, "new").wasOk());

    // A write that the disk cuts short leaves neither a work file nor a changed target.
    ASSERT_TRUE (writeTextFileWhole (target, "old").wasOk());
    {
        // Files may grow to 100 bytes while this object lives, and the text below needs 1000, so
        // the write fails partway. The block ends the limit before the checks that follow.
        const tptest::ScopedFileSizeLimit limit (100);
        ASSERT_TRUE (limit.isActive());
        const juce::String big = juce::String::repeatedString ("x", 1000);
        EXPECT_TRUE (writeTextFileWhole (target, big).failed());
    }
    EXPECT_EQ (target.loadFileAsString(), "old");
    // The two entries are the long target and this one; asking for work names above created no
    // files.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

struct WorkNameCase { const char* name; const char* fileName; bool isWork; };
// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo (const WorkNameCase& c, std::ostream* os) { *os << c.name; }
class WorkFileName : public ::testing::TestWithParam<WorkNameCase> {};
// The form is a dot, the target's name, a dot, exactly 16 lower-case hex digits and ".tpwork". The
// name may be empty, which gives two dots in a row. Each false row breaks at least one of these
// parts, as a looser match would let the cleanup delete a user's file.
TEST_P (WorkFileName, MatchesOnlyTheWriterForm)
{
    EXPECT_EQ (isWorkFileName (GetParam().fileName), GetParam().isWork) << GetParam().fileName;
}
INSTANTIATE_TEST_SUITE_P (Names, WorkFileName, ::testing::Values (
    WorkNameCase { "work_file",              ".Group.r9a.0123456789abcdef.tpwork", true },
    WorkNameCase { "work_file_of_no_name",   "..0123456789abcdef.tpwork",          true },
    WorkNameCase { "group_file",             "Group.r9a",                          false },
    WorkNameCase { "older_temporary_form",   "Group_temp1a2b3c4d.r9a",             false },
    WorkNameCase { "not_hidden",             "Group.r9a.0123456789abcdef.tpwork",  false },
    WorkNameCase { "short_random_part",      ".Group.r9a.0123abcdef.tpwork",       false },
    WorkNameCase { "capital_hex",            ".Group.r9a.0123456789ABCDEF.tpwork", false },
    WorkNameCase { "no_dot_before_digits",   ".Group0123456789abcdef.tpwork",      false },
    WorkNameCase { "other_extension",        ".Group.r9a.0123456789abcdef.tpworks", false },
    WorkNameCase { "the_extension_alone",    ".tpwork",                            false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WholeFileWriter, LeftoverWorkFilesAreRemovedAndNothingElse)
{
    // A library as a kill during writes leaves it: work files beside groups, one folder down too.
    const auto sub = folder.getChildFile ("Sub");
    ASSERT_TRUE (sub.createDirectory());
    const auto outside = tptest::makeScratchFolder ("whole-file-writer-outside");
    const auto outsideWork = outside.getChildFile (".Far.r9a.0123456789abcdef.tpwork");
    ASSERT_TRUE (outsideWork.replaceWithText ("elsewhere"));

    // The last name has the work extension but neither the leading dot nor the digits, so the
    // extension alone must not condemn a file.
    const juce::StringArray kept { "Group.r9a", "Group_temp1a2b3c4d.r9a", "OrderInf.xml", "notes.tpwork" };
    for (const auto& name : kept)
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("kept"));
    const auto leftovers = { folder.getChildFile (".Group.r9a.00000000000000aa.tpwork"),
                             sub.getChildFile (".Deep.r6a.00000000000000bb.tpwork") };
    for (const auto& f : leftovers)
        ASSERT_TRUE (f.replaceWithText ("cut"));

    // Links are ours to leave: one named like a work file, one to a folder that holds one.
    const auto linkNamedLikeWork = folder.getChildFile (".Link.r9a.00000000000000cc.tpwork");
    ASSERT_EQ (::symlink (outsideWork.getFullPathName().toRawUTF8(), linkNamedLikeWork.getFullPathName().toRawUTF8()), 0);
    // A scan that followed this link would reach the work file outside the folder and delete it.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(), folder.getChildFile ("Linked").getFullPathName().toRawUTF8()), 0);
    // A folder of the work form is a folder copy cut short: it goes with what it holds.
    const auto folderNamedLikeWork = folder.getChildFile (".Dir.00000000000000dd.tpwork");
    // Creating the file also creates its parent, the folder of the work form.
    ASSERT_TRUE (folderNamedLikeWork.getChildFile ("Half.r9a").create());

    // Two leftover files and one folder make three; the file inside that folder is not counted on
    // its own.
    EXPECT_EQ (removeLeftoverWorkFiles (folder), 3);
    for (const auto& f : leftovers)
        EXPECT_FALSE (f.exists()) << f.getFullPathName();
    for (const auto& name : kept)
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (outsideWork.existsAsFile());
    EXPECT_TRUE (linkNamedLikeWork.existsAsFile());
    EXPECT_FALSE (folderNamedLikeWork.exists());
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ (removeLeftoverWorkFiles (folder.getChildFile ("missing")), 0);
}
} // namespace
