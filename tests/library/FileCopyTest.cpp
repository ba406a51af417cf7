// The free-name rule for copied files and the copy that never replaces a file.
#include "LibraryFolderFixture.h"

#include "libraryfolders/LibraryFileOps.h"

#include <cerrno>

using namespace T913;

namespace
{
using FileCopy = libtest::LibraryFolderTest;

juce::String fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}

TEST_F (FileCopy, UniqueFileNameKeepsTheExtension)
{
    writeText (rootFolder.getChildFile ("Live.r6a"), "x");
    writeText (rootFolder.getChildFile ("Live(1).r6a"), "x");
    makeFolder (rootFolder, "Bank.r9a");   // a folder of the name is taken too

    struct Case { const char* wanted; const char* expected; };
    const Case cases[] = {
        { "Live.r6a", "Live(2).r6a" },
        { "Bank.r9a", "Bank(1).r9a" },
        { "My.Set.r6a", "My.Set(1).r6a" },   // only the last extension is kept apart
        { "Plain", "Plain(1)" },
    };
    for (auto& c : cases)
        EXPECT_EQ (uniqueFileName (rootFolder.getChildFile (c.wanted).getFullPathName()),
                   rootFolder.getChildFile (c.expected).getFullPathName()) << c.wanted;

    // The folder rule beside it drops the extension, so "Live(1)" is free for it.
    EXPECT_EQ (uniqueTargetName (rootFolder.getChildFile ("Live.r6a").getFullPathName()),
               rootFolder.getChildFile ("Live(1)").getFullPathName());
}

TEST_F (FileCopy, CopiesUnderTheWantedNameOrTheNextFreeOne)
{
    const auto source = writeGroup (makeFolder (rootFolder, "From"), "Live.r6a", kModelR6, "Mine");
    const auto target = makeFolder (rootFolder, "To");
    auto next = [] (const juce::File& wanted) { return juce::File (uniqueFileName (wanted.getFullPathName())); };

    const auto first = libraryfiles::copyFileToFreeName (source, target.getChildFile ("Live.r6a"), next);
    const auto second = libraryfiles::copyFileToFreeName (source, target.getChildFile ("Live.r6a"), next);
    EXPECT_EQ (first, target.getChildFile ("Live.r6a"));
    EXPECT_EQ (second, target.getChildFile ("Live(1).r6a"));
    EXPECT_EQ (second.loadFileAsString(), source.loadFileAsString());
    // No work file is left behind.
    EXPECT_EQ (fileNamesIn (target), juce::String ("Live(1).r6a, Live.r6a"));
}

TEST_F (FileCopy, AFileThatAppearsAfterTheFreeNameCheckIsNeverReplaced)
{
    const auto source = writeGroup (makeFolder (rootFolder, "From"), "Live.r6a", kModelR6, "Mine");
    const auto target = makeFolder (rootFolder, "To");
    writeText (target.getChildFile ("Live.r6a"), "already there");

    // The first name offered is free when it is checked; another program writes a file there
    // before the copy lands.
    int asked = 0;
    const auto copied = libraryfiles::copyFileToFreeName (source, target.getChildFile ("Live.r6a"), [&] (const juce::File& wanted)
    {
        const juce::File offered (uniqueFileName (wanted.getFullPathName()));
        if (asked++ == 0)
            writeText (offered, "someone else's file");
        return offered;
    });

    EXPECT_EQ (asked, 2);
    EXPECT_EQ (copied, target.getChildFile ("Live(2).r6a"));
    EXPECT_EQ (target.getChildFile ("Live(1).r6a").loadFileAsString(), juce::String ("someone else's file"));
    EXPECT_EQ (target.getChildFile ("Live.r6a").loadFileAsString(), juce::String ("already there"));
    EXPECT_EQ (copied.loadFileAsString(), source.loadFileAsString());
    EXPECT_EQ (fileNamesIn (target), juce::String ("Live(1).r6a, Live(2).r6a, Live.r6a"));
}

TEST_F (FileCopy, FailuresLeaveNothingBehind)
{
    const auto target = makeFolder (rootFolder, "To");
    auto next = [] (const juce::File& wanted) { return juce::File (uniqueFileName (wanted.getFullPathName())); };

    EXPECT_EQ (libraryfiles::copyFileToFreeName (rootFolder.getChildFile ("missing.r6a"), target.getChildFile ("x.r6a"), next),
               juce::File());

    // Nothing free, and no way to ask for another name: the existing file stays as it was.
    const auto source = writeGroup (rootFolder, "Live.r6a");
    writeText (target.getChildFile ("Live.r6a"), "kept");
    EXPECT_EQ (libraryfiles::copyFileToFreeName (source, target.getChildFile ("Live.r6a"), nullptr), juce::File());
    EXPECT_EQ (target.getChildFile ("Live.r6a").loadFileAsString(), juce::String ("kept"));
    EXPECT_EQ (fileNamesIn (target), juce::String ("Live.r6a"));

    // A full disk: the reason comes back, and nothing of the copy stays.
    setCopyFaultForTests ([] (CopyStep step, const juce::File&) { return step == CopyStep::write ? ENOSPC : 0; });
    CopyResult why;
    EXPECT_EQ (libraryfiles::copyFileToFreeName (source, target.getChildFile ("Live.r6a"), next, &why), juce::File());
    setCopyFaultForTests (nullptr);
    EXPECT_EQ (why.failure, CopyFailure::diskFull);
    EXPECT_EQ (target.getChildFile ("Live.r6a").loadFileAsString(), juce::String ("kept"));
    EXPECT_EQ (libtest::entriesOf (target), juce::String ("Live.r6a"));
}
} // namespace
