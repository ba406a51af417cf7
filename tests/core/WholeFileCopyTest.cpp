// The one copy and move of files and folders: whole or not at all, on a full disk (a real small
// volume where the test may mount one, the copy's fault seam everywhere), never through a link
// or into a FIFO or a device, never replacing what it must not.
#include "base/WholeFileCopy.h"
#include "support/SmallVolume.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace T913;

namespace
{
juce::MemoryBlock patternBytes (size_t size, int seed = 1)
{
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char) ((i * 31 + (size_t) seed) & 0xff);
    return bytes;
}

juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** Every entry below the folder with its size, sorted, as a text ("a 3, sub/b 5"). */
juce::String treeOf (const juce::File& folder)
{
    juce::StringArray lines;
    for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                          juce::File::FollowSymlinks::no))
        lines.add (f.getRelativePathFrom (folder) + (f.isDirectory() ? juce::String ("/") : " " + juce::String (f.getSize())));
    lines.sort (false);
    return lines.joinIntoString (", ");
}

/** Clears the copy's fault seam when it goes. */
struct ScopedCopyFault
{
    explicit ScopedCopyFault (std::function<int (CopyStep, const juce::File&)> fault) { setCopyFaultForTests (std::move (fault)); }
    ~ScopedCopyFault() { setCopyFaultForTests (nullptr); }
};

class WholeFileCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = tptest::makeScratchFolder ("whole-file-copy");
        source = writeBytes (folder.getChildFile ("from/Live.r9a"), patternBytes (300000));
        // A folder of groups with a subfolder, as the library has.
        writeBytes (folder.getChildFile ("Bank/A.r6a"), patternBytes (120000, 2));
        writeBytes (folder.getChildFile ("Bank/Sub/B.r6a"), patternBytes (90000, 3));
        writeBytes (folder.getChildFile ("Bank/.hidden"), patternBytes (10, 4));
        bank = folder.getChildFile ("Bank");
        bankTree = treeOf (bank);
    }

    void TearDown() override
    {
        setCopyFaultForTests (nullptr);
        folder.deleteRecursively (false);
    }

    juce::File folder, source, bank;
    juce::String bankTree;
};

TEST_F (WholeFileCopy, CopiesFilesAndFoldersWholeAndLeavesNoWorkFile)
{
    const auto target = folder.getChildFile ("to/Live.r9a");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (copyFileWhole (source, target, CopyTarget::mustBeNew).wasOk());
    EXPECT_EQ (bytesOf (target), bytesOf (source));
    EXPECT_EQ (treeOf (target.getParentDirectory()), juce::String ("Live.r9a 300000"));

    // Never over something there, unless asked.
    writeBytes (target, patternBytes (5));
    const auto taken = copyFileWhole (source, target, CopyTarget::mustBeNew);
    EXPECT_EQ (taken.failure, CopyFailure::nameTaken);
    EXPECT_EQ (target.getSize(), 5);
    ASSERT_TRUE (copyFileWhole (source, target, CopyTarget::mayReplace).wasOk());
    EXPECT_EQ (bytesOf (target), bytesOf (source));
    // A name near the longest a file system takes still has room for its work name.
    const auto longName = target.getSiblingFile (juce::String::repeatedString ("n", 240) + ".r9a");
    ASSERT_TRUE (copyFileWhole (source, longName, CopyTarget::mustBeNew).wasOk());
    EXPECT_EQ (bytesOf (longName), bytesOf (source));
    longName.deleteFile();

    const auto copy = folder.getChildFile ("to/Bank");
    ASSERT_TRUE (copyFolderWhole (bank, copy).wasOk());
    EXPECT_EQ (treeOf (copy), bankTree);
    EXPECT_EQ (bytesOf (copy.getChildFile ("Sub/B.r6a")), bytesOf (bank.getChildFile ("Sub/B.r6a")));
    EXPECT_EQ (copyFolderWhole (bank, copy).failure, CopyFailure::nameTaken);

    // Through a staging folder, which goes afterwards.
    const auto staging = folder.getChildFile ("CopyWork/Bank");
    staging.getParentDirectory().createDirectory();
    ASSERT_TRUE (copyFolderWhole (bank, folder.getChildFile ("to/Bank2"), staging).wasOk());
    EXPECT_EQ (treeOf (folder.getChildFile ("to/Bank2")), bankTree);
    EXPECT_EQ (treeOf (staging.getParentDirectory()), juce::String());
    EXPECT_EQ (treeOf (bank), bankTree);
}

struct FaultCase
{
    const char* name;
    CopyStep step;
    int error;
    CopyFailure expected;
};
void PrintTo (const FaultCase& c, std::ostream* os) { *os << c.name; }

class WholeFileCopyFault : public WholeFileCopy, public ::testing::WithParamInterface<FaultCase> {};

TEST_P (WholeFileCopyFault, LeavesEveryFileAsItWasAndSaysWhy)
{
    const auto c = GetParam();
    const auto to = folder.getChildFile ("to");
    const auto old = writeBytes (to.getChildFile ("Live.r9a"), patternBytes (77, 9));
    const auto sourceBytes = bytesOf (source);
    // The second write of a file fails: a part of it is on the disk already.
    int writes = 0;
    ScopedCopyFault fault ([&] (CopyStep step, const juce::File&)
    {
        if (step != c.step)
            return 0;
        return step == CopyStep::write && ++writes < 2 ? 0 : c.error;
    });

    const auto replaced = copyFileWhole (source, old, CopyTarget::mayReplace);
    EXPECT_EQ (replaced.failure, c.expected) << replaced.detail;
    EXPECT_EQ (bytesOf (old), patternBytes (77, 9));

    writes = 0;
    const auto folderCopy = copyFolderWhole (bank, to.getChildFile ("Bank"));
    EXPECT_EQ (folderCopy.failure, c.expected) << folderCopy.detail;

    // A move within the volume is a rename alone; it writes nothing.
    if (c.step == CopyStep::rename)
    {
        EXPECT_EQ (moveWhole (bank, to.getChildFile ("Moved")).failure, c.expected);
    }

    // The sources whole, nothing of a copy left.
    EXPECT_EQ (bytesOf (source), sourceBytes);
    EXPECT_EQ (treeOf (bank), bankTree);
    EXPECT_EQ (treeOf (to), juce::String ("Live.r9a 77"));
}

INSTANTIATE_TEST_SUITE_P (Cases, WholeFileCopyFault, ::testing::Values (
    FaultCase { "disk_full",         CopyStep::write,  ENOSPC, CopyFailure::diskFull },
    FaultCase { "quota_used_up",     CopyStep::write,  EDQUOT, CopyFailure::diskFull },
    FaultCase { "file_too_large",    CopyStep::write,  EFBIG,  CopyFailure::tooLarge },
    FaultCase { "input_output",      CopyStep::write,  EIO,    CopyFailure::other },
    FaultCase { "rename_refused",    CopyStep::rename, EACCES, CopyFailure::refused },
    FaultCase { "read_only_volume",  CopyStep::rename, EROFS,  CopyFailure::refused }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WholeFileCopy, AMoveToAnotherVolumeCopiesFirstAndRemovesTheSourceOnlyWhenTheCopyIsWhole)
{
    const auto to = folder.getChildFile ("to");
    to.createDirectory();

    // The rename says "another volume", and the copy meets a full disk: all stays.
    {
        ScopedCopyFault fault ([] (CopyStep step, const juce::File&) { return step == CopyStep::rename ? EXDEV : ENOSPC; });
        EXPECT_EQ (moveWhole (bank, to.getChildFile ("Bank")).failure, CopyFailure::diskFull);
        EXPECT_EQ (moveWhole (source, to.getChildFile ("Live.r9a")).failure, CopyFailure::diskFull);
    }
    EXPECT_EQ (treeOf (bank), bankTree);
    EXPECT_TRUE (source.existsAsFile());
    EXPECT_EQ (treeOf (to), juce::String());

    // Only the first rename (the move's own) fails: the copy lands, then the source goes.
    int renames = 0;
    ScopedCopyFault fault ([&] (CopyStep step, const juce::File&) { return step == CopyStep::rename && renames++ == 0 ? EXDEV : 0; });
    const auto sourceBytes = bytesOf (source);
    ASSERT_TRUE (moveWhole (source, to.getChildFile ("Live.r9a")).wasOk());
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (bytesOf (to.getChildFile ("Live.r9a")), sourceBytes);
    renames = 0;
    ASSERT_TRUE (moveWhole (bank, to.getChildFile ("Bank")).wasOk());
    EXPECT_FALSE (bank.exists());
    EXPECT_EQ (treeOf (to.getChildFile ("Bank")), bankTree);
}

TEST_F (WholeFileCopy, OnARealFullVolumeNothingIsLostAndNothingHalfMadeStays)
{
    const auto small = folder.getChildFile ("small");
    tptest::ScopedSmallVolume volume (small, 200 * 1024);
    if (! volume.isActive())
        GTEST_SKIP() << volume.whyNot;

    // 300,000 bytes do not fit into 200 KB; the Bank folder (about 210 KB) neither.
    const auto sourceBytes = bytesOf (source);
    EXPECT_EQ (copyFileWhole (source, small.getChildFile ("Live.r9a"), CopyTarget::mustBeNew).failure, CopyFailure::diskFull);
    EXPECT_EQ (copyFolderWhole (bank, small.getChildFile ("Bank")).failure, CopyFailure::diskFull);
    // A move onto another volume goes down the copying road, and keeps its source.
    EXPECT_EQ (moveWhole (bank, small.getChildFile ("Bank")).failure, CopyFailure::diskFull);
    EXPECT_EQ (moveWhole (source, small.getChildFile ("Live.r9a")).failure, CopyFailure::diskFull);
    EXPECT_EQ (treeOf (small), juce::String());
    EXPECT_EQ (bytesOf (source), sourceBytes);
    EXPECT_EQ (treeOf (bank), bankTree);

    // What fits is copied whole, also through a staging folder on the other volume, and moved
    // whole, the source gone after.
    const auto subBytes = bytesOf (bank.getChildFile ("Sub/B.r6a"));
    const auto staging = folder.getChildFile ("CopyWork/Sub");
    staging.getParentDirectory().createDirectory();
    ASSERT_TRUE (copyFolderWhole (bank.getChildFile ("Sub"), small.getChildFile ("Staged"), staging).wasOk());
    EXPECT_EQ (bytesOf (small.getChildFile ("Staged/B.r6a")), subBytes);
    EXPECT_FALSE (staging.exists());
    small.getChildFile ("Staged").deleteRecursively (false);
    ASSERT_TRUE (moveWhole (bank.getChildFile ("Sub"), small.getChildFile ("Sub")).wasOk());
    EXPECT_FALSE (bank.getChildFile ("Sub").exists());
    EXPECT_EQ (bytesOf (small.getChildFile ("Sub/B.r6a")), subBytes);
}

TEST_F (WholeFileCopy, TakesRegularFilesAndRealFoldersOnly)
{
    const auto fifo = folder.getChildFile ("from/Pipe.r9a");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0666), 0);
    const auto zeroLink = folder.getChildFile ("from/Zero.r9a");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeroLink, true));
    // Sparse: larger than the readers take, without the bytes on the disk.
    auto makeBig = [] (const juce::File& file) { return ::truncate (file.getFullPathName().toRawUTF8(), (off_t) maxCopiedFileBytes() + 1) == 0; };
    const auto big = writeBytes (folder.getChildFile ("from/Big.r9a"), patternBytes (1));
    ASSERT_TRUE (makeBig (big));
    const auto fileLink = folder.getChildFile ("from/Link.r9a");
    ASSERT_TRUE (source.createSymbolicLink (fileLink, true));

    const auto to = folder.getChildFile ("to");
    to.createDirectory();
    struct Case { const char* name; juce::File file; CopyFailure expected; };
    const Case files[] = {
        { "a FIFO (whose open would block)", fifo, CopyFailure::notRegularFile },
        { "a link to /dev/zero", zeroLink, CopyFailure::notRegularFile },
        { "a folder", bank, CopyFailure::notRegularFile },
        { "a file over the readers' cap", big, CopyFailure::tooLarge },
        { "nothing", folder.getChildFile ("from/missing.r9a"), CopyFailure::other },
    };
    for (auto& c : files)
        EXPECT_EQ (copyFileWhole (c.file, to.getChildFile ("x.r9a"), CopyTarget::mustBeNew).failure, c.expected) << c.name;
    // A link given as the file to copy is followed to its regular file.
    ASSERT_TRUE (copyFileWhole (fileLink, to.getChildFile ("x.r9a"), CopyTarget::mustBeNew).wasOk());
    EXPECT_EQ (bytesOf (to.getChildFile ("x.r9a")), bytesOf (source));
    to.getChildFile ("x.r9a").deleteFile();

    // In a folder: a link to a folder is left out, a link to a group copied as the group, and
    // an entry that is neither a regular file nor a folder refuses the whole copy (nothing is
    // read from it, and a move, which removes its source, would lose it).
    struct Entry { const char* name; std::function<bool (const juce::File& in)> make; CopyFailure expected; const char* copied; };
    const Entry entries[] = {
        { "a link to /dev/zero", [] (const juce::File& in) { return juce::File ("/dev/zero").createSymbolicLink (in.getChildFile ("zero"), true); },
          CopyFailure::notRegularFile, nullptr },
        { "a FIFO", [] (const juce::File& in) { return ::mkfifo (in.getChildFile ("pipe.r6a").getFullPathName().toRawUTF8(), 0666) == 0; },
          CopyFailure::notRegularFile, nullptr },
        { "a dangling link", [] (const juce::File& in) { return juce::File ("/nonexistent/x").createSymbolicLink (in.getChildFile ("gone.r6a"), true); },
          CopyFailure::other, nullptr },
        { "a file over the cap", [&makeBig] (const juce::File& in) { return writeBytes (in.getChildFile ("Big.r6a"), patternBytes (1)).existsAsFile() && makeBig (in.getChildFile ("Big.r6a")); },
          CopyFailure::tooLarge, nullptr },
        { "a link to a folder", [this] (const juce::File& in) { return folder.createSymbolicLink (in.getChildFile ("up"), true); },
          CopyFailure::none, "Sub/, Sub/A.r6a 1000" },
        { "a link to a group", [this] (const juce::File& in) { return source.createSymbolicLink (in.getChildFile ("L.r9a"), true); },
          CopyFailure::none, "Sub/, Sub/A.r6a 1000, Sub/L.r9a 300000" },
    };
    for (auto& e : entries)
    {
        const auto odd = folder.getChildFile ("Odd");
        odd.deleteRecursively (false);
        writeBytes (odd.getChildFile ("Sub/A.r6a"), patternBytes (1000));
        ASSERT_TRUE (e.make (odd.getChildFile ("Sub"))) << e.name;
        const auto before = treeOf (odd);
        const auto copy = copyFolderWhole (odd, to.getChildFile ("Odd"));
        EXPECT_EQ (copy.failure, e.expected) << e.name << ": " << copy.detail;
        EXPECT_EQ (treeOf (to.getChildFile ("Odd")), juce::String (e.copied != nullptr ? e.copied : "")) << e.name;
        EXPECT_EQ (treeOf (odd), before) << e.name;
        to.getChildFile ("Odd").deleteRecursively (false);
        EXPECT_EQ (treeOf (to), juce::String()) << e.name;
    }
}
} // namespace
