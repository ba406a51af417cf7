/*
 * Exercises the patch group list of a folder: which files a scan takes in, how groups are created,
 * added, inserted and removed, and how file names map to models and kinds. The folder tests write
 * files, call rescan() and then compare the list in memory with what lies on disk. Adding and
 * inserting must write the order file as they go, while creating a group leaves that to the
 * caller. The last test needs no folder, since it works on path strings alone.
 */
#include "LibraryFolderFixture.h"

#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"

using namespace T913;

namespace
{
using GroupTest = libtest::LibraryFolderTest;

// Reads the patch list back from the folder's order file, for comparison with the list a manager
// holds in memory.
juce::String orderedGroups (const juce::File& folder)
{
    return libtest::orderedNames (folder, orderfile::kPatchListPath);
}

TEST_F (GroupTest, RescanListsOnlyPatchGroupsThatLoad)
{
    writeGroup (rootFolder, "good.r6a", kModelR6, "Good");
    writeGroup (rootFolder, "big.r9a", kModelR9, "Big");
    writeText (rootFolder.getChildFile ("single.r6p"),
               "<PatchData><Product>R6</Product><Name>One</Name></PatchData>");
    // The extension is that of a group but the XML is cut off, so a scan going by names alone
    // would list it.
    writeText (rootFolder.getChildFile ("broken.r6a"), "<PatchSet><Name>cut off");
    writeText (rootFolder.getChildFile ("notes.txt"), "not a patch file");
    // Names nothing, so the two groups that load keep the scan order, big.r9a before good.r6a.
    writeText (rootFolder.getChildFile ("OrderInf.xml"), "<OrderList/>");

    root.rescan();

    EXPECT_EQ (groupFileNames (root), juce::String ("big.r9a, good.r6a"));
    auto* good = root.findPatchSet (rootFolder.getChildFile ("good.r6a").getFullPathName());
    ASSERT_NE (good, nullptr);
    EXPECT_EQ (good->name, "Good");
    EXPECT_EQ (good->getModelFlags(), kModelR6);
    // A single patch is valid data of another kind; loading it as a group gives null, just like
    // the missing file below.
    EXPECT_EQ (PatchManager::loadPatchSetFile (rootFolder.getChildFile ("single.r6p").getFullPathName()), nullptr);
    EXPECT_EQ (PatchManager::loadPatchSetFile (rootFolder.getChildFile ("missing.r6a").getFullPathName()), nullptr);
}

TEST_F (GroupTest, RescanPassesOverPipesAndDevicesNamedLikeTheLibrarysFiles)
{
    writeGroup (rootFolder, "good.r6a", kModelR6, "Good");
    const auto sub = makeFolder (rootFolder, "Sub");
    writeGroup (sub, "deep.r9a", kModelR9, "Deep");
    // Nothing ever writes to these: an open that waits for a writer would hold the scan.
    tptest::ScopedFifo pipeGroup (rootFolder.getChildFile ("Pipe.r6a"));
    // Here the pipe stands where the order file of Sub would be. The scan has to pass over it and
    // still list deep.r9a.
    tptest::ScopedFifo pipeOrder (sub.getChildFile ("OrderInf.xml"));
    // Without both pipes the scan would meet no obstacle and the test would pass without testing
    // anything.
    ASSERT_TRUE (pipeGroup.isMade() && pipeOrder.isMade());
    // Reading /dev/zero never reaches an end, so a loader that reads until end of file would not
    // return. The link is named like a group so that the scan considers it.
    ASSERT_EQ (::symlink ("/dev/zero", rootFolder.getChildFile ("Zero.r9a").getFullPathName().toRawUTF8()), 0);

    root.rescan();

    // Checked apart from the lists, which could come out right even after a blocked open had been
    // let go.
    EXPECT_FALSE (pipeGroup.hadToRelease() || pipeOrder.hadToRelease()) << "the scan waited in an open";
    EXPECT_EQ (groupFileNames (root), juce::String ("good.r6a"));
    ASSERT_NE (child ("Sub"), nullptr);
    EXPECT_EQ (groupFileNames (*child ("Sub")), juce::String ("deep.r9a"));
    // Loading by path has to refuse the pipe as well, not just the scan.
    EXPECT_EQ (PatchManager::loadPatchSetFile (rootFolder.getChildFile ("Pipe.r6a").getFullPathName()), nullptr);
}

TEST_F (GroupTest, NewPatchGroupIsWrittenAndAppended)
{
    writeGroup (rootFolder, "first.r6a");
    root.rescan();

    ASSERT_TRUE (root.createNewPatchGroup (kModelR6));
    const auto file = rootFolder.getChildFile ("New Patch Group 001." + PatchManager::groupExtensionOf (kModelR6));
    ASSERT_EQ (root.getPatchSets().size(), 2);
    auto* created = root.getPatchSets().getLast();
    EXPECT_EQ (created->name, "New Patch Group 001");
    EXPECT_EQ (created->filePath, file.getFullPathName());
    // Loaded afresh from disk, which proves the group was written and not merely added to the
    // list.
    auto reloaded = PatchManager::loadPatchSetFile (file.getFullPathName());
    ASSERT_NE (reloaded, nullptr);
    EXPECT_EQ (reloaded->name, "New Patch Group 001");
    EXPECT_FALSE (rootFolder.getChildFile ("OrderInf.xml").exists());   // the caller saves the order

    // The name 001 is taken by now, so the number moves on to 002.
    ASSERT_TRUE (root.createNewPatchGroup (kModelR6));
    EXPECT_EQ (root.getPatchSets().getLast()->name, "New Patch Group 002");
    // Flags of no model are refused without adding an entry: the list stays at first.r6a plus the
    // two created groups.
    EXPECT_FALSE (root.createNewPatchGroup (0));
    EXPECT_EQ (root.getPatchSets().size(), 3);
}

TEST_F (GroupTest, AddingAFileThatDoesNotLoadAddsNothingAndKeepsTheFile)
{
    writeGroup (rootFolder, "a.r6a");
    root.rescan();
    ASSERT_TRUE (root.saveOrder());
    const auto orderBefore = rootFolder.getChildFile ("OrderInf.xml").loadFileAsString();

    // Well-formed and shaped like a group, so the product name is what must rule it out.
    const juce::String foreign ("<PatchSet><Product>SomethingElse</Product><Name>Mine</Name></PatchSet>");
    // An empty text means that no file is written, which is how the missing.r6a case gets its path
    // to nothing.
    struct Case { const char* file; juce::String text; };
    for (const auto& c : { Case { "garbage.r6a", "this is no XML" },
                           Case { "foreign.r6a", foreign },
                           Case { "single.r6p", "<PatchData><Product>R6</Product></PatchData>" },
                           Case { "missing.r6a", {} } })
    {
        SCOPED_TRACE (c.file);
        const auto file = rootFolder.getChildFile (c.file);
        if (c.text.isNotEmpty())
            writeText (file, c.text);

        EXPECT_FALSE (root.addPatchSetFile (file.getFullPathName()));
        // Both ways in are tried for each case, as either could change the list or rewrite the
        // order file before noticing that the load failed.
        EXPECT_FALSE (root.insertPatchSetFile (file.getFullPathName(), 0));
        EXPECT_EQ (groupFileNames (root), juce::String ("a.r6a"));
        EXPECT_EQ (rootFolder.getChildFile ("OrderInf.xml").loadFileAsString(), orderBefore);
        if (c.text.isNotEmpty())
        {
            EXPECT_EQ (file.loadFileAsString(), c.text);   // the user's file is never overwritten
        }
    }
}

TEST_F (GroupTest, AddInsertAndInsertBesideWriteTheOrder)
{
    writeGroup (rootFolder, "a.r6a");
    writeGroup (rootFolder, "b.r6a");
    root.rescan();
    const auto outside = tptest::makeScratchFolder ("incoming");
    auto path = [&outside] (const char* n) { return writeGroup (outside, n).getFullPathName(); };

    ASSERT_TRUE (root.addPatchSetFile (path ("c.r6a")));
    ASSERT_TRUE (root.insertPatchSetFile (path ("d.r6a"), 0));
    // An index past the end appends. From "a, b" the three calls give "a, b, c", then "d, a, b,
    // c", then "d, a, b, c, e", which puts b at index 2.
    ASSERT_TRUE (root.insertPatchSetFile (path ("e.r6a"), 99));
    auto* b = root.getPatchSets()[2];
    ASSERT_EQ (juce::File (b->filePath).getFileName(), "b.r6a");
    // The flag chooses the side: false puts f before b, true puts g after it. The pointer b is
    // used for both calls, so an insertion has to leave the groups already listed in place.
    ASSERT_TRUE (root.insertPatchSetFileBeside (b, path ("f.r6a"), false));
    ASSERT_TRUE (root.insertPatchSetFileBeside (b, path ("g.r6a"), true));

    EXPECT_EQ (groupFileNames (root), juce::String ("d.r6a, a.r6a, f.r6a, b.r6a, g.r6a, c.r6a, e.r6a"));
    EXPECT_EQ (orderedGroups (rootFolder), groupFileNames (root));

    // A group that is not in the list gives no position to insert beside, so the call is refused
    // as it is for null, and the count stays at seven.
    PatchSet stranger (kModelR6);
    stranger.filePath = rootFolder.getChildFile ("nowhere.r6a").getFullPathName();
    EXPECT_FALSE (root.insertPatchSetFileBeside (&stranger, path ("h.r6a"), true));
    EXPECT_FALSE (root.insertPatchSetFileBeside (nullptr, path ("h.r6a"), true));
    EXPECT_EQ (root.getPatchSets().size(), 7);
    outside.deleteRecursively();
}

TEST_F (GroupTest, RemoveDeletesTheFileFirst)
{
    const auto a = writeGroup (rootFolder, "a.r6a");
    const auto b = writeGroup (rootFolder, "b.r6a");
    const auto c = writeGroup (rootFolder, "c.r6a");
    root.rescan();

    EXPECT_TRUE (root.removePatchSet (root.findPatchSet (a.getFullPathName())));
    EXPECT_FALSE (a.exists());
    ASSERT_TRUE (b.deleteFile());   // a file already gone counts as deleted
    // There was no rescan since the file went, so b is still listed and can be found.
    EXPECT_TRUE (root.removePatchSet (root.findPatchSet (b.getFullPathName())));
    PatchSet stranger (kModelR6);
    EXPECT_FALSE (root.removePatchSet (&stranger));
    EXPECT_FALSE (root.removePatchSet (nullptr));
    EXPECT_EQ (groupFileNames (root), juce::String ("c.r6a"));

    {
        libtest::ScopedImmutable immutable (c);
        // Where the mark cannot be set, the delete would succeed and the expectations below would
        // fail for the wrong reason.
        if (! immutable.isActive())
            GTEST_SKIP() << "cannot mark a file immutable here";
        // A file that cannot be deleted keeps its entry, so the list goes on matching the disk.
        // Once the mark is lifted at the end of this block, the same call succeeds.
        EXPECT_FALSE (root.removeAllPatchSets());
        EXPECT_EQ (groupFileNames (root), juce::String ("c.r6a"));
    }
    EXPECT_TRUE (root.removeAllPatchSets());
    EXPECT_TRUE (root.getPatchSets().isEmpty());
    EXPECT_FALSE (c.exists());
}

TEST (PatchManagerFiles, KindsOfFilesFollowTheirExtensions)
{
    // Extensions come without their dot, which is why the paths below add it.
    const auto r9 = PatchManager::groupExtensionOf (kModelR9);
    ASSERT_TRUE (r9.isNotEmpty());
    EXPECT_EQ (PatchManager::modelFlagsOfFile ("/x/a." + r9), kModelR9);
    EXPECT_EQ (PatchManager::modelFlagsOfFile ("/x/a." + patchExtensionOfModel (kModelR6)), kModelR6);
    // A name that belongs to no model gives 0, the same value for which groupExtensionOf returns
    // an empty string.
    EXPECT_EQ (PatchManager::modelFlagsOfFile ("/x/OrderInf.xml"), 0u);
    EXPECT_TRUE (PatchManager::isGroupFile ("/x/a." + r9));
    EXPECT_FALSE (PatchManager::isPatchFile ("/x/a." + r9));
    EXPECT_TRUE (PatchManager::isPatchFile ("/x/a." + patchExtensionOfModel (kModelL6)));
    EXPECT_TRUE (PatchManager::groupExtensionOf (0).isEmpty());
}
} // namespace
