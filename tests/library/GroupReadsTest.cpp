// The library's groups read by worker threads while the caller goes on, and rescans that read
// again only the files that changed.
#include "LibraryFolderFixture.h"

#include "libraryfolders/DirectoryManagerFactory.h"
#include "libraryfolders/GroupReaders.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace T913;

namespace
{
/** What the read hook sees: every read counted, and reads of files whose name starts with
    "slow" held until the test opens the gate. */
struct ReadWatch
{
    static std::atomic<int> reads;
    static std::atomic<int> heldNow;
    static juce::WaitableEvent gate;
    static juce::WaitableEvent held;

    static void hook (const juce::String& path)
    {
        ++reads;
        if (juce::File (path).getFileName().startsWith ("slow"))
        {
            ++heldNow;
            held.signal();
            gate.wait();
            --heldNow;
        }
    }
};
std::atomic<int> ReadWatch::reads { 0 };
std::atomic<int> ReadWatch::heldNow { 0 };
juce::WaitableEvent ReadWatch::gate { true };
juce::WaitableEvent ReadWatch::held;

class GroupReadsTest : public libtest::LibraryFolderTest
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        ReadWatch::reads = 0;
        ReadWatch::gate.reset();
        ReadWatch::held.reset();
        setGroupReadHook (&ReadWatch::hook);
    }

    void TearDown() override
    {
        ReadWatch::gate.signal();   // nothing stays held, whatever the test did
        setGroupReadHook (nullptr);
        LibraryFolderTest::TearDown();
    }

    /** Points the manager at the folder and scans it, its reads on the readers (null: at once). */
    static void scan (DirectoryManager& library, const juce::File& folder, GroupReaders* readers)
    {
        library.setFolderPath (folder.getFullPathName());
        library.setGroupReaders (readers);
        library.rescan();
    }

    /** The folders and groups below a folder as a text: "Name[file=set name, ...](children)". */
    static juce::String describe (const DirectoryManager& folder)
    {
        juce::String text = DirectoryManager::getFolderName (&folder) + "[";
        juce::StringArray groups;
        for (auto* set : folder.getPatchSets())
            groups.add (juce::File (set->filePath).getFileName() + "=" + set->name);
        text << groups.joinIntoString (", ") << "](";
        for (auto* child : folder.getChildren())
            text << describe (*child) << " ";
        return text + ")";
    }

    /** A library with subfolders, an order file, a file of another kind and a broken group. */
    void writeLibrary()
    {
        writeGroup (rootFolder, "top.r6a", kModelR6, "Top");
        const auto bank = makeFolder (rootFolder, "Bank");
        writeGroup (bank, "b.r9a", kModelR9, "B");
        writeGroup (bank, "a.r6a", kModelR6, "A");
        writeText (bank.getChildFile ("broken.r6a"), "<PatchSet><not closed");
        writeText (bank.getChildFile ("notes.txt"), "not a group");
        orderfile::write (bank, {}, { "b.r9a", "a.r6a" });
        const auto deep = makeFolder (bank, "Deep");
        writeGroup (deep, "d.r6a", kModelR6, "D");
        writeGroup (makeFolder (rootFolder, "Live"), "l.r6a", kModelR6, "L");
    }
};

//==============================================================================
TEST_F (GroupReadsTest, WorkersLeaveTheLibraryAsAReadAtOnceDoes)
{
    writeLibrary();
    root.rescan();
    const auto atOnce = describe (root);

    GroupReaders readers (4);
    DirectoryManager read;
    scan (read, rootFolder, &readers);
    EXPECT_EQ (describe (read), atOnce);
    EXPECT_TRUE (atOnce.contains ("b.r9a=B, a.r6a=A")) << atOnce;
    EXPECT_FALSE (atOnce.contains ("broken")) << atOnce;
}

TEST_F (GroupReadsTest, RescanReturnsWhileAGroupIsStillBeingRead)
{
    writeGroup (makeFolder (rootFolder, "Slow"), "slow.r9a", kModelR9, "Slow Group");
    writeGroup (makeFolder (rootFolder, "Quick"), "quick.r6a", kModelR6, "Quick Group");
    orderfile::write (rootFolder, { "Quick", "Slow" }, {});

    GroupReaders readers (1);
    DirectoryManager library;
    scan (library, rootFolder, &readers);

    // The one worker is held in the slow folder's read; the rescan has returned all the same,
    // with the folders listed.
    ASSERT_TRUE (ReadWatch::held.wait (10000));
    EXPECT_EQ (childNames (library), "Quick, Slow");
    auto* slow = library.findFolder (rootFolder.getChildFile ("Slow").getFullPathName());
    auto* quick = library.findFolder (rootFolder.getChildFile ("Quick").getFullPathName());
    ASSERT_NE (slow, nullptr);
    ASSERT_NE (quick, nullptr);
    EXPECT_FALSE (slow->areGroupsRead());

    // A folder whose read no worker has begun is read by whoever asks, without waiting.
    EXPECT_EQ (groupFileNames (*quick), "quick.r6a");
    EXPECT_EQ (ReadWatch::heldNow.load(), 1);

    // A folder being read is waited for: the asker sees the group read, not an empty folder.
    std::thread opener ([] { while (ReadWatch::heldNow.load() == 0) std::this_thread::yield(); ReadWatch::gate.signal(); });
    const auto* found = library.findPatchSetInTree (rootFolder.getChildFile ("Slow").getChildFile ("slow.r9a").getFullPathName());
    opener.join();
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->name, "Slow Group");
    EXPECT_EQ (found->getPatch (0)->getOwner(), found);
    EXPECT_TRUE (slow->areGroupsRead());
}

TEST_F (GroupReadsTest, AFolderGoneBeforeItsReadLosesNothingAndWaitsForNothing)
{
    writeGroup (makeFolder (rootFolder, "Slow"), "slow.r9a", kModelR9, "Slow Group");
    writeGroup (makeFolder (rootFolder, "Later"), "later.r6a");
    GroupReaders readers (1);
    {
        DirectoryManager library;
        scan (library, rootFolder, &readers);
        ASSERT_TRUE (ReadWatch::held.wait (10000));
        ReadWatch::gate.signal();
        // Gone with a read still queued and one perhaps running.
    }
    EXPECT_TRUE (rootFolder.getChildFile ("Slow").getChildFile ("slow.r9a").existsAsFile());
}

TEST_F (GroupReadsTest, StoppedReadersRunNoReadAndTheFoldersAreReadWhenAsked)
{
    // The program's end stops the readers before it deletes what a read uses: the read that runs
    // ends first, the queued one and any queued later never run on a worker. Both files are held
    // by the hook, so the one worker is held in whichever folder it takes first.
    writeGroup (makeFolder (rootFolder, "One"), "slow-one.r9a", kModelR9, "One");
    writeGroup (makeFolder (rootFolder, "Two"), "slow-two.r6a", kModelR6, "Two");
    GroupReaders readers (1);
    DirectoryManager library;
    scan (library, rootFolder, &readers);
    ASSERT_TRUE (ReadWatch::held.wait (10000));

    std::thread stopper ([&readers] { readers.stop(); });
    while (! readers.isStopped())
        std::this_thread::yield();
    ReadWatch::gate.signal();   // the held read ends only once the stop has begun
    stopper.join();
    EXPECT_EQ (ReadWatch::heldNow.load(), 0);
    EXPECT_EQ (ReadWatch::reads.load(), 1) << "the queued read ran after the stop";

    auto* one = library.findFolder (rootFolder.getChildFile ("One").getFullPathName());
    auto* two = library.findFolder (rootFolder.getChildFile ("Two").getFullPathName());
    ASSERT_NE (one, nullptr);
    ASSERT_NE (two, nullptr);
    EXPECT_NE (one->areGroupsRead(), two->areGroupsRead());
    EXPECT_EQ (groupFileNames (*one), "slow-one.r9a");
    EXPECT_EQ (groupFileNames (*two), "slow-two.r6a");

    // A rescan after the stop queues nothing: whoever asks reads the folder.
    writeGroup (rootFolder.getChildFile ("Two"), "second.r6a", kModelR6, "Second");
    library.rescan();
    two = library.findFolder (rootFolder.getChildFile ("Two").getFullPathName());
    ASSERT_NE (two, nullptr);
    EXPECT_FALSE (two->areGroupsRead());
    EXPECT_EQ (groupFileNames (*two), "second.r6a, slow-two.r6a");
}

TEST (GroupReadersFactory, AFactoryWithoutReadersReadsAtOnce)
{
    DirectoryManagerFactory none (0);
    EXPECT_EQ (none.getLocalRoot()->getGroupReaders(), nullptr);
    DirectoryManagerFactory some;
    EXPECT_NE (some.getLocalRoot()->getGroupReaders(), nullptr);
    EXPECT_EQ (some.getLocalRoot()->getGroupReaders(), some.getOnlineRoot()->getGroupReaders());
}

//==============================================================================
/** One change on disk between two rescans, and what the second rescan must read. */
struct ChangeCase
{
    const char* name;
    std::function<void (const juce::File& group)> change;
    int readsExpected;
    const char* setNameAfter;   // empty: the group is gone
};
void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RescanReuse : public GroupReadsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P (RescanReuse, ReadsOnlyWhatChanged)
{
    for (int readers : { 0, 3 })
    {
        SCOPED_TRACE (readers == 0 ? "read at once" : "read on workers");
        const auto top = makeFolder (rootFolder, readers == 0 ? "AtOnce" : "Workers");
        const auto bank = makeFolder (top, "Bank");
        const auto group = writeGroup (bank, "g.r9a", kModelR9, "Before");
        writeGroup (bank, "other.r6a", kModelR6, "Other");
        writeGroup (makeFolder (top, "Far"), "far.r6a", kModelR6, "Far");

        std::unique_ptr<GroupReaders> pool (readers > 0 ? new GroupReaders (readers) : nullptr);
        DirectoryManager library;
        scan (library, top, pool.get());
        // Every read of the first scan ends before the count starts: on workers, a folder the
        // test never asks for (Far) may still be read after the scan returns.
        ASSERT_TRUE (library.takeSubtreeReadsUntil (juce::Time::getMillisecondCounter() + 10000));
        ASSERT_NE (library.findPatchSetInTree (group.getFullPathName()), nullptr);

        GetParam().change (group);
        ReadWatch::reads = 0;
        library.rescan();
        EXPECT_TRUE (describe (library).contains ("other.r6a=Other")) << describe (library);
        EXPECT_TRUE (describe (library).contains ("far.r6a=Far")) << describe (library);
        EXPECT_EQ (ReadWatch::reads.load(), GetParam().readsExpected) << describe (library);

        const auto* after = library.findPatchSetInTree (group.getFullPathName());
        if (juce::String (GetParam().setNameAfter).isEmpty())
        {
            EXPECT_EQ (after, nullptr);
            continue;
        }
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->name, GetParam().setNameAfter);
        for (int i = 0; i < after->getNumSlots(); ++i)
            ASSERT_EQ (after->getPatch (i)->getOwner(), after) << i;
        // Taken again or read again, the set stands for its file as a fresh read does.
        // (Patches compare their owner too: the fresh read's are made the set's.)
        auto fresh = PatchManager::loadPatchSetFile (group.getFullPathName());
        ASSERT_NE (fresh, nullptr);
        for (int i = 0; i < fresh->getNumSlots(); ++i)
            fresh->getPatch (i)->setOwner (const_cast<PatchSet*> (after), i);
        EXPECT_TRUE (*after == *fresh);
        EXPECT_FALSE (after->isFileChangedOnDisk());
    }
}

/** The group rewritten with another name of the same length, its old time put back, then one
    second later: same size, other modification time. */
void sameSizeOtherTime (const juce::File& group)
{
    const auto time = group.getLastModificationTime();
    const auto size = group.getSize();
    libtest::writeGroupFile (group.getParentDirectory(), group.getFileName(), kModelR9, "Rewrit");
    ASSERT_EQ (group.getSize(), size);
    group.setLastModificationTime (time + juce::RelativeTime::seconds (1));
}

INSTANTIATE_TEST_SUITE_P (Changes, RescanReuse, ::testing::Values (
    ChangeCase { "unchanged", [] (const juce::File&) {}, 0, "Before" },
    ChangeCase { "same_size_other_time", sameSizeOtherTime, 1, "Rewrit" },
    ChangeCase { "other_size", [] (const juce::File& g) { libtest::writeGroupFile (g.getParentDirectory(), g.getFileName(), kModelR9, "A longer name"); }, 1, "A longer name" },
    ChangeCase { "removed", [] (const juce::File& g) { g.deleteFile(); }, 0, "" },
    ChangeCase { "renamed_folder_on_disk", [] (const juce::File& g) { g.getParentDirectory().moveFileTo (g.getParentDirectory().getSiblingFile ("Moved")); }, 2, "" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A group costs what its file holds: an R9 group has 297 slots, and a one-patch group whose
// every slot were made would cost 300 times its patch. Neither the scan on the workers nor a
// rescan's copies of the kept groups make a slot past the patches in use.
TEST_F (GroupReadsTest, ScansAndRescansMakeNoSlotPastTheGroupsPatches)
{
    const juce::String onePatchGroup = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PatchSet><Product>R9</Product>"
        "<Version>1</Version><Name>One</Name><Patches><PatchData><Name>Only</Name><Module0><Prm1>3</Prm1></Module0>"
        "</PatchData></Patches></PatchSet>\n";
    for (auto* folder : { "Bank", "Live" })
        for (int g = 0; g < 6; ++g)
            writeText (rootFolder.getChildFile (folder).getChildFile ("group" + juce::String (g) + ".r9a"), onePatchGroup);

    GroupReaders readers (4);
    DirectoryManager library;
    scan (library, rootFolder, &readers);
    auto slotsMade = [&library]
    {
        juce::StringArray made;
        for (auto* folder : library.getChildren())
            for (auto* set : folder->getPatchSets())
                made.add (juce::String (set->getCount()) + "/" + juce::String (set->getMadeSlotCount()));
        return made.joinIntoString (" ");
    };
    const auto oneOfOneEach = juce::String::repeatedString ("1/1 ", 12).trim();
    EXPECT_EQ (slotsMade(), oneOfOneEach);

    library.rescan();
    EXPECT_EQ (slotsMade(), oneOfOneEach) << "the rescan's copies";
}

TEST_F (GroupReadsTest, CopyAndReorderReadOnlyTheCopiedGroups)
{
    for (auto* name : { "One", "Two", "Three" })
    {
        const auto folder = makeFolder (rootFolder, name);
        for (int i = 0; i < 3; ++i)
            writeGroup (folder, "g" + juce::String (i) + ".r6a", kModelR6, juce::String (name) + juce::String (i));
    }
    orderfile::write (rootFolder, { "One", "Two", "Three" }, {});
    const auto outside = tptest::makeScratchFolder ("to-copy");
    const auto source = makeFolder (outside, "New");
    writeGroup (source, "n0.r6a");
    writeGroup (source, "n1.r9a", kModelR9);

    GroupReaders readers (2);
    root.setGroupReaders (&readers);
    root.rescan();
    const auto before = describe (root);

    ReadWatch::reads = 0;
    juce::String newPath;
    ASSERT_TRUE (root.copyFolderInto (source.getFullPathName(), newPath));
    EXPECT_EQ (childNames (root), "One, Two, Three, New");
    EXPECT_EQ (describe (*child ("New")), "New[n0.r6a=Group, n1.r9a=Group]()");
    EXPECT_TRUE (describe (root).startsWith (before.dropLastCharacters (1))) << describe (root);
    EXPECT_EQ (ReadWatch::reads.load(), 2);

    ReadWatch::reads = 0;
    EXPECT_EQ (root.placeFolderAt (rootFolder.getChildFile ("Three").getFullPathName(), newPath, 0), 2);
    EXPECT_EQ (childNames (root), "Three, One, Two, New");
    EXPECT_EQ (ReadWatch::reads.load(), 0);
    EXPECT_EQ (groupFileNames (*child ("Three")), "g0.r6a, g1.r6a, g2.r6a");
    root.setGroupReaders (nullptr);
    outside.deleteRecursively();
}

// On a busy machine a new worker may wait long before it first runs. Readers made and dropped
// while every worker is starved (one processor, the workers at the lowest priority beside busy
// threads) still end each worker in order: a worker cut off by force takes the process down.
TEST (GroupReadersOnABusyMachine, DroppedReadersEndEveryWorkerHoweverLateItStarts)
{
    cpu_set_t mask;
    CPU_ZERO (&mask);
    ASSERT_EQ (sched_getaffinity (0, sizeof (mask), &mask), 0);
    int cpu = 0;
    while (! CPU_ISSET (cpu, &mask))
        ++cpu;
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (cpu, &one);

    std::atomic<bool> done { false };
    std::vector<std::thread> busy;
    for (int i = 0; i < 4; ++i)
        busy.emplace_back ([&]
        {
            sched_setaffinity (0, sizeof (one), &one);
            while (! done.load())
                ;
        });

    int made = 0;
    std::thread owner ([&]
    {
        // The workers inherit the processor and the priority of the thread that makes them; the
        // owner drops them at its own priority.
        sched_setaffinity (0, sizeof (one), &one);
        const auto self = (id_t) ::syscall (SYS_gettid);
        for (int round = 0; round < 10; ++round, ++made)
        {
            setpriority (PRIO_PROCESS, self, 19);
            auto readers = std::make_unique<GroupReaders> (8);
            if (setpriority (PRIO_PROCESS, self, 0) != 0)
                return;   // not allowed to raise a priority again here
            readers.reset();
        }
    });
    owner.join();
    done = true;
    for (auto& t : busy)
        t.join();
    if (made == 0)
        GTEST_SKIP() << "this process may not raise a thread's priority";
    EXPECT_EQ (made, 10);
}
} // namespace
