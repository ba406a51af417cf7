#include "core/base/WholeFileWriter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace T913;

namespace
{
class WholeFileWriter : public ::testing::Test
{
protected:
    void SetUp() override   { folder = tptest::makeScratchFolder ("whole-file-writer"); }

    juce::File folder;
};

TEST_F (WholeFileWriter, WritesANewFileAndReplacesAnOldOneWhole)
{
    const auto file = folder.getChildFile ("a.bin");
    const char first[] = { 1, 2, 3, 0, 4 };
    ASSERT_TRUE (writeFileWhole (file, first, sizeof (first)).wasOk());
    juce::MemoryBlock read;
    ASSERT_TRUE (file.loadFileAsData (read));
    EXPECT_EQ (read, juce::MemoryBlock (first, sizeof (first)));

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
    for (size_t i = 0; i < old.getSize(); ++i)
        old[i] = (char) (i * 7);
    const auto file = folder.getChildFile ("group.r9a");
    ASSERT_TRUE (writeFileWhole (file, old.getData(), old.getSize()).wasOk());
    const auto inode = [&file]
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : (ino_t) 0;
    };

    struct Case { const char* name; size_t changedAt; bool leftAsItWas; };
    const Case cases[] = {
        { "the same bytes",             old.getSize(),     true },
        { "one byte of the first block", 10,               false },
        { "the very last byte",         old.getSize() - 1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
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
    EXPECT_FALSE (folder.getChildFile ("none").exists());
    EXPECT_EQ (kept.loadFileAsString(), "old");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
} // namespace
