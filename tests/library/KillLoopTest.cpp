// A program killed in the middle of its group writes: the next start's clean-up and scan find
// every group old or new and whole, and no group that was not there before.
#include "LibraryFolderFixture.h"
#include "library/helpers/KillLoopGroups.h"

#include "base/WholeFileWriter.h"

#include <chrono>
#include <random>

using namespace T913;

namespace
{
using KillLoop = libtest::LibraryFolderTest;

juce::MemoryBlock bytesOf (const killloop::Group& group, int version)
{
    const auto file = tptest::makeScratchFolder ("kill-loop-bytes").getChildFile (juce::File (group.relativePath).getFileName());
    auto set = killloop::makeVersion (group, version);
    EXPECT_TRUE (set.saveFile (file).wasOk());
    juce::MemoryBlock bytes;
    EXPECT_TRUE (file.loadFileAsData (bytes));
    return bytes;
}

/** Every entry below the folder whose name has the work-file form. */
int workFilesBelow (const juce::File& folder)
{
    int n = 0;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        n += isWorkFileName (f.getFileName()) ? 1 : 0;
    return n;
}

TEST_F (KillLoop, LeavesEveryGroupOldOrNewAndWholeAndNoExtraGroup)
{
    constexpr int kKills = 30;
    // After the writer says it writes: a random spin of up to a few of its writes.
    constexpr int kMaxSpinMicroseconds = 60000;

    std::vector<std::pair<juce::MemoryBlock, juce::MemoryBlock>> versions;
    for (const auto& group : killloop::kGroups)
    {
        versions.emplace_back (bytesOf (group, 0), bytesOf (group, 1));
        ASSERT_NE (versions.back().first, versions.back().second) << group.relativePath;
        auto old = killloop::makeVersion (group, 0);
        const auto file = rootFolder.getChildFile (group.relativePath);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (old.saveFile (file).wasOk());
    }

    std::mt19937 random { std::random_device{}() };
    std::uniform_int_distribution<int> spin (0, kMaxSpinMicroseconds);
    int killsMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill)
    {
        SCOPED_TRACE ("kill " + std::to_string (kill));
        juce::ChildProcess writer;
        ASSERT_TRUE (writer.start (juce::StringArray { TP_GROUP_WRITER, rootFolder.getFullPathName() }, juce::ChildProcess::wantStdOut));
        char said[8] {};
        ASSERT_EQ (writer.readProcessOutput (said, 8), 8);   // waits for "writing\n"
        ASSERT_EQ (juce::String (said, 8), "writing\n");

        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds (spin (random));
        while (std::chrono::steady_clock::now() < until) {}
        ASSERT_TRUE (writer.kill());   // SIGKILL
        ASSERT_TRUE (writer.waitForProcessToFinish (10000));
        killsMidWrite += workFilesBelow (rootFolder) > 0 ? 1 : 0;

        // What the next start does: its clean-up, then its scan of the library.
        removeLeftoverWorkFiles (rootFolder);
        EXPECT_EQ (workFilesBelow (rootFolder), 0);
        root.rescan();
        EXPECT_EQ (groupFileNames (root), juce::String ("Live.r9a"));
        ASSERT_NE (child ("Sub"), nullptr);
        EXPECT_EQ (groupFileNames (*child ("Sub")), juce::String ("Small.r6a"));
        // Nothing else is left on disk either.
        EXPECT_EQ (listed (rootFolder), juce::String ("Live.r9a, Sub"));
        EXPECT_EQ (listed (rootFolder.getChildFile ("Sub")), juce::String ("Small.r6a"));

        for (size_t i = 0; i < std::size (killloop::kGroups); ++i)
        {
            const auto file = rootFolder.getChildFile (killloop::kGroups[i].relativePath);
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
            EXPECT_TRUE (bytes == versions[i].first || bytes == versions[i].second)
                << file.getFileName() << ": " << bytes.getSize() << " bytes, neither version";
            PatchSet loaded (killloop::kGroups[i].flags);
            EXPECT_TRUE (loaded.loadFile (file.getFullPathName())) << file.getFileName();
        }
        if (HasFatalFailure() || HasNonfatalFailure())
            break;
    }
    // The moments are random; how many fell inside a write is shown, not required.
    std::cout << killsMidWrite << " of " << kKills << " kills fell inside a write" << std::endl;
    RecordProperty ("killsMidWrite", killsMidWrite);
}
} // namespace
