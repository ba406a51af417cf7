#include "core/base/WholeFileWriter.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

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
