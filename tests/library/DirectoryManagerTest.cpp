/*
 * Exercises the library's folder tree, whose DirectoryManager nodes mirror folders on disk,
 * through creating, scanning, deleting, copying, placing, reordering and renaming. Typically a
 * test builds real folders under rootFolder, calls root.rescan() to load them into the nodes, runs
 * an operation and then compares the nodes (childNames), the saved order (orderedFolders) and the
 * disk itself. What is put on disk after the rescan is unknown to the nodes, and several tests use
 * that on purpose. The last test scans the application's own two root folders instead of the
 * fixture's tree.
 */
#include "LibraryFolderFixture.h"

#include "base/AppPaths.h"
#include "libraryfolders/DirectoryManagerFactory.h"
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"

#include <cerrno>
#include <unistd.h>

using namespace T913;

namespace
{
using FolderTest = libtest::LibraryFolderTest;

// Reads the folder order saved on disk, not the one in memory. The names come joined in the same
// form as childNames gives them, so the two can be compared directly.
juce::String orderedFolders (const juce::File& folder)
{
    return libtest::orderedNames (folder, orderfile::kFolderListPath);
}

// The target text goes into the link unchanged and need not exist. A relative target such as ".."
// is therefore resolved from the folder that holds the link, and dangling links can be made too.
// False when the link's name is already taken.
bool makeLink (const juce::String& target, const juce::File& link)
{
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

// The shared work folder for copies. Tests look here after a copy, whether it succeeded or failed,
// to see that nothing was left behind.
juce::File copyWork()
{
    return AppPaths::getTemporaryFolder (false).getChildFile ("CopyWork");
}

//==============================================================================
TEST_F (FolderTest, NewFolderTakesTheFirstFreeNumber)
{
    // Numbers 001 and 003 are taken, so the gap at 002 is filled rather than 004 being used. The
    // new folder still goes to the end of the list, behind 003, because the order is not by name.
    makeFolder (rootFolder, "New Folder 001");
    makeFolder (rootFolder, "New Folder 003");
    root.rescan();

    auto* created = root.createNewFolder();
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (DirectoryManager::getFolderName (created), "New Folder 002");
    EXPECT_EQ (created->getParent(), &root);
    EXPECT_TRUE (rootFolder.getChildFile ("New Folder 002").isDirectory());
    EXPECT_EQ (childNames (root), juce::String ("New Folder 001, New Folder 003, New Folder 002"));
    EXPECT_EQ (orderedFolders (rootFolder), childNames (root));

    // A plain file is no child node, so only a look at the disk can show that 004 is taken. With
    // 001 to 003 in use as well, the next free number is 005.
    writeText (rootFolder.getChildFile ("New Folder 004"), "a file takes the name too");
    auto* next = root.createNewFolder();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (DirectoryManager::getFolderName (next), "New Folder 005");
}

TEST_F (FolderTest, RescanSkipsSymlinkedFoldersAndTheirGroups)
{
    const auto outside = tptest::makeScratchFolder ("outside");
    writeGroup (outside, "far.r6a");
    makeFolder (rootFolder, "Real");
    writeGroup (rootFolder.getChildFile ("Real"), "near.r6a");
    ASSERT_TRUE (makeLink (outside.getFullPathName(), rootFolder.getChildFile ("Linked")));
    // This link leads from Real back to the root. A scan that followed it would go round in
    // circles, finding Real inside Loop again and again.
    ASSERT_TRUE (makeLink ("..", rootFolder.getChildFile ("Real").getChildFile ("Loop")));

    root.rescan();

    EXPECT_EQ (childNames (root), juce::String ("Real"));
    ASSERT_NE (child ("Real"), nullptr);
    EXPECT_TRUE (child ("Real")->getChildren().isEmpty());
    EXPECT_EQ (groupFileNames (*child ("Real")), juce::String ("near.r6a"));
    EXPECT_EQ (root.findPatchSetInTree (outside.getChildFile ("far.r6a").getFullPathName()), nullptr);
    outside.deleteRecursively();
}

//==============================================================================
TEST_F (FolderTest, DeleteRemovesEverythingInTheFolderButNotThroughLinks)
{
    const auto bank = makeFolder (rootFolder, "Bank");
    writeGroup (bank, "a.r6a");
    writeGroup (makeFolder (bank, "Sub"), "b.r9a", kModelR9);
    writeText (bank.getChildFile ("Sub").getChildFile ("notes.txt"), "other files go too");
    writeText (bank.getChildFile ("OrderInf.xml"), "<OrderList/>");
    const auto outside = tptest::makeScratchFolder ("outside");
    writeGroup (outside, "keep.r6a");
    // The link sits one level down, so the rule is tested in the recursion and not just for the
    // folder handed to deleteChildFolder.
    ASSERT_TRUE (makeLink (outside.getFullPathName(), bank.getChildFile ("Sub").getChildFile ("Linked")));
    makeFolder (rootFolder, "Other");
    root.rescan();

    EXPECT_TRUE (root.deleteChildFolder (child ("Bank")));

    EXPECT_FALSE (libraryfiles::entryExists (bank));
    EXPECT_EQ (childNames (root), juce::String ("Other"));
    EXPECT_EQ (orderedFolders (rootFolder), juce::String ("Other"));
    EXPECT_TRUE (outside.getChildFile ("keep.r6a").existsAsFile());   // the link went, not its target

    DirectoryManager stranger;
    EXPECT_TRUE (root.deleteChildFolder (&stranger));   // not a child: nothing to do
    EXPECT_EQ (childNames (root), juce::String ("Other"));
    outside.deleteRecursively();
}

TEST_F (FolderTest, AFolderTurnedIntoALinkSinceTheScanIsNotDeletedThrough)
{
    writeGroup (makeFolder (makeFolder (rootFolder, "Bank"), "Sub"), "g.r6a");
    root.rescan();
    // Makes sure the nodes hold Bank/Sub/g.r6a before the disk changes beneath them; otherwise the
    // test would pass without any stale path to follow.
    ASSERT_NE (root.findPatchSetInTree (rootFolder.getChildFile ("Bank/Sub/g.r6a").getFullPathName()), nullptr);

    const auto outside = tptest::makeScratchFolder ("outside");
    // The names match those inside Bank, so once Bank is a link, the remembered path
    // Bank/Sub/g.r6a reaches this file. A delete that worked through the remembered paths would
    // destroy it.
    writeGroup (makeFolder (outside, "Sub"), "g.r6a");
    ASSERT_TRUE (rootFolder.getChildFile ("Bank").deleteRecursively());
    ASSERT_TRUE (makeLink (outside.getFullPathName(), rootFolder.getChildFile ("Bank")));

    EXPECT_TRUE (root.deleteChildFolder (child ("Bank")));
    EXPECT_FALSE (libraryfiles::entryExists (rootFolder.getChildFile ("Bank")));
    EXPECT_TRUE (outside.getChildFile ("Sub/g.r6a").existsAsFile());
    outside.deleteRecursively();
}

TEST_F (FolderTest, ADeleteThatLeavesTheFolderOnDiskFails)
{
    const auto bank = makeFolder (rootFolder, "Bank");
    writeGroup (bank, "a.r6a");
    const auto stuck = writeText (bank.getChildFile ("stuck.txt"), "cannot be deleted");
    makeFolder (rootFolder, "Other");
    root.rescan();
    // Writes both names to the order file first, so that the check at the end can tell a kept
    // entry from one that was never there.
    ASSERT_TRUE (root.saveOrder());

    // Setting the flag can be refused, depending on privileges and file system, in which case the
    // test is skipped. The object is destroyed when the test body ends, before the fixture's
    // TearDown.
    libtest::ScopedImmutable immutable (stuck);
    if (! immutable.isActive())
        GTEST_SKIP() << "cannot mark a file immutable here";

    EXPECT_FALSE (root.deleteChildFolder (child ("Bank")));
    EXPECT_TRUE (bank.isDirectory());
    ASSERT_NE (child ("Bank"), nullptr);                     // still listed, as it now is
    // The failure means that the folder is still there, not that nothing happened: a.r6a is no
    // longer listed, while Bank keeps its node and its place in the saved order.
    EXPECT_TRUE (child ("Bank")->getPatchSets().isEmpty());
    EXPECT_EQ (orderedFolders (rootFolder), juce::String ("Bank, Other"));
}

//==============================================================================
TEST_F (FolderTest, CopyTakesTheFirstFreeBracketNumberAndCopiesEverything)
{
    const auto source = tptest::makeScratchFolder ("source").getChildFile ("Bank");
    writeGroup (source, "a.r6a");
    writeText (makeFolder (source, "Sub").getChildFile ("notes.txt"), "notes");
    // Seen from Sub, ".." is Bank itself, so a copy that followed the link would never finish. The
    // link is left out of the target instead, and the copy still succeeds.
    ASSERT_TRUE (makeLink ("..", source.getChildFile ("Sub").getChildFile ("Up")));
    makeFolder (rootFolder, "Bank");
    makeFolder (rootFolder, "Bank(1)");
    root.rescan();

    juce::String newPath;
    ASSERT_TRUE (root.copyFolderInto (source.getFullPathName(), newPath));

    // Bank and Bank(1) exist under the root, so 2 is the first free number. The source lies
    // elsewhere and its own name plays no part beyond supplying "Bank".
    const auto target = rootFolder.getChildFile ("Bank(2)");
    EXPECT_EQ (newPath, target.getFullPathName());
    EXPECT_TRUE (target.getChildFile ("a.r6a").existsAsFile());
    EXPECT_EQ (target.getChildFile ("Sub").getChildFile ("notes.txt").loadFileAsString(), "notes");
    EXPECT_FALSE (libraryfiles::entryExists (target.getChildFile ("Sub").getChildFile ("Up")));
    EXPECT_EQ (childNames (root), juce::String ("Bank, Bank(1), Bank(2)"));
    EXPECT_EQ (orderedFolders (rootFolder), childNames (root));
    ASSERT_NE (child ("Bank(2)"), nullptr);
    EXPECT_EQ (groupFileNames (*child ("Bank(2)")), juce::String ("a.r6a"));
    EXPECT_FALSE (copyWork().exists());
    EXPECT_TRUE (source.getChildFile ("a.r6a").existsAsFile());
    source.getParentDirectory().deleteRecursively();
}

TEST_F (FolderTest, AFailedCopyLeavesNoWorkFolderAndNoPartialTarget)
{
    const auto source = tptest::makeScratchFolder ("source").getChildFile ("Bank");
    writeGroup (source, "a.r6a");
    // Unlike the folder link in the test above, which is skipped, a link whose target is missing
    // makes the whole copy fail. The good file a.r6a beside it must then not turn up in the
    // library either.
    ASSERT_TRUE (makeLink ("/nonexistent/target", source.getChildFile ("dangling.txt")));
    root.rescan();

    juce::String newPath;
    EXPECT_FALSE (root.copyFolderInto (source.getFullPathName(), newPath));
    EXPECT_TRUE (newPath.isEmpty());
    EXPECT_FALSE (rootFolder.getChildFile ("Bank").exists());
    EXPECT_FALSE (copyWork().exists());
    EXPECT_TRUE (root.getChildren().isEmpty());

    EXPECT_FALSE (root.copyFolderInto (rootFolder.getChildFile ("Missing").getFullPathName(), newPath));
    source.getParentDirectory().deleteRecursively();
}

//==============================================================================
TEST_F (FolderTest, PlacingIntoTheOwnParentOnlyReorders)
{
    for (auto* n : { "A", "B", "C" })
        makeFolder (rootFolder, n);
    root.rescan();

    juce::String newPath;
    const auto c = rootFolder.getChildFile ("C").getFullPathName();
    // The result 2 means the folder was only moved within its list; 0 is a finished copy, 1 a
    // failure and 3 a missing source, as the tests below show. Index 0 turns A, B, C into C, A, B.
    EXPECT_EQ (root.placeFolderAt (c, newPath, 0), 2);
    EXPECT_EQ (newPath, c);
    EXPECT_EQ (childNames (root), juce::String ("C, A, B"));
    EXPECT_EQ (orderedFolders (rootFolder), juce::String ("C, A, B"));
    // The disk shows the three old folders and the order file. A copy would have added a fourth
    // folder such as C(1).
    EXPECT_EQ (listed (rootFolder), juce::String ("A, B, C, OrderInf.xml"));
    EXPECT_FALSE (copyWork().exists());
}

TEST_F (FolderTest, PlacingFromElsewhereCopiesToTheIndex)
{
    for (auto* n : { "A", "B" })
        makeFolder (rootFolder, n);
    // The dot is there for the naming rule: B already has a Live.2, so ".2" is dropped as an
    // extension and the copy becomes Live(1), not Live.2(1).
    const auto source = makeFolder (rootFolder.getChildFile ("A"), "Live.2");
    writeGroup (source, "x.r6a");
    makeFolder (rootFolder.getChildFile ("B"), "Live.2");
    makeFolder (rootFolder.getChildFile ("B"), "Other");
    root.rescan();

    juce::String newPath;
    auto* b = child ("B");
    ASSERT_NE (b, nullptr);
    // Index 1 puts the copy between Live.2 and Other. The pointer b is used again afterwards, so
    // this relies on the call keeping the node of the receiving folder.
    EXPECT_EQ (b->placeFolderAt (source.getFullPathName(), newPath, 1), 0);
    const auto target = rootFolder.getChildFile ("B").getChildFile ("Live(1)");
    EXPECT_EQ (newPath, target.getFullPathName());
    EXPECT_TRUE (target.getChildFile ("x.r6a").existsAsFile());
    EXPECT_TRUE (source.isDirectory());   // the caller deletes the source
    EXPECT_EQ (childNames (*b), juce::String ("Live.2, Live(1), Other"));
    EXPECT_FALSE (copyWork().exists());

    EXPECT_EQ (b->placeFolderAt (rootFolder.getChildFile ("Missing").getFullPathName(), newPath, 0), 3);
}

TEST_F (FolderTest, ACopyOrMoveThatMeetsAFullDiskSaysSoAndLeavesBothSidesAsTheyWere)
{
    const auto source = makeFolder (rootFolder, "Bank");
    writeGroup (source, "a.r6a");
    writeGroup (makeFolder (source, "Sub"), "b.r6a");
    const auto target = makeFolder (rootFolder, "Target");
    root.rescan();
    const auto before = listed (source) + " / " + listed (source.getChildFile ("Sub"));
    // The hook is asked at the steps of a copy; a value other than 0 is taken as the errno of that
    // step. Here only writing fails, with ENOSPC, which must come out as CopyFailure::diskFull.
    setCopyFaultForTests ([] (CopyStep step, const juce::File&) { return step == CopyStep::write ? ENOSPC : 0; });

    juce::String newPath;
    CopyResult why;
    auto* into = child ("Target");
    ASSERT_NE (into, nullptr);
    EXPECT_FALSE (into->copyFolderInto (source.getFullPathName(), newPath, &why));
    EXPECT_EQ (why.failure, CopyFailure::diskFull);
    // Cleared so that the second check cannot pass on the result left by the first call.
    why = {};
    EXPECT_EQ (child ("Target")->placeFolderAt (source.getFullPathName(), newPath, 0, &why), 1);
    EXPECT_EQ (why.failure, CopyFailure::diskFull);
    // The hook is not bound to a scope, so it is taken out by hand; left in place, it would make
    // later copies in this process fail too.
    setCopyFaultForTests (nullptr);

    EXPECT_TRUE (newPath.isEmpty());
    // Placing reports the failure before its caller would delete the source, so both levels of the
    // source must still list exactly what they did at the start.
    EXPECT_EQ (listed (source) + " / " + listed (source.getChildFile ("Sub")), before);
    EXPECT_EQ (listed (target), juce::String());
    EXPECT_TRUE (child ("Target")->getChildren().isEmpty());
    EXPECT_FALSE (copyWork().exists());
}

TEST_F (FolderTest, AWorkFolderOfACopyIsNeverListed)
{
    // As an interrupted copy leaves it beside its target.
    makeFolder (rootFolder, ".Bank.00ff00ff00ff00ff.tpwork");
    // The real Bank stands beside the leftover, so the test also shows that the rule does not hide
    // the folder the copy was made for.
    makeFolder (rootFolder, "Bank");
    root.rescan();
    EXPECT_EQ (childNames (root), juce::String ("Bank"));
}

TEST_F (FolderTest, PlacingAFolderBelowItselfIsRefused)
{
    const auto bank = makeFolder (rootFolder, "Bank");
    makeFolder (bank, "Inner");
    root.rescan();

    juce::String newPath;
    auto* inner = root.findFolder (bank.getChildFile ("Inner").getFullPathName());
    ASSERT_NE (inner, nullptr);
    // Copying Bank into Bank/Inner would make the source grow while it is being read. The call
    // returns 1, and Inner stays empty, without even an order file.
    EXPECT_EQ (inner->placeFolderAt (bank.getFullPathName(), newPath, -1), 1);
    EXPECT_EQ (listed (bank.getChildFile ("Inner")), juce::String());
}

TEST_F (FolderTest, MoveChildFolderTakesOutOfRangeIndexesAsTheEnd)
{
    for (auto* n : { "A", "B", "C" })
        makeFolder (rootFolder, n);
    root.rescan();
    const auto a = rootFolder.getChildFile ("A").getFullPathName();

    root.moveChildFolder (a, -1);
    EXPECT_EQ (childNames (root), juce::String ("B, C, A"));
    // Brings A back to the front first. It was already last, so index 17 would otherwise have
    // nothing to move and the check would pass even if the call were ignored.
    root.moveChildFolder (a, 0);
    root.moveChildFolder (a, 17);
    EXPECT_EQ (childNames (root), juce::String ("B, C, A"));
    root.moveChildFolder (rootFolder.getChildFile ("a").getFullPathName(), 0);   // exact paths only
    EXPECT_EQ (childNames (root), juce::String ("B, C, A"));
    EXPECT_FALSE (rootFolder.getChildFile ("OrderInf.xml").exists());            // neither saves
}

//==============================================================================
struct RenameCase
{
    const char* name;
    const char* newName;
    // Selects which half of the test body runs: the checks of the new state, or those showing that
    // nothing at all changed.
    bool succeeds;
};

void PrintTo (const RenameCase& c, std::ostream* os) { *os << c.name; }

/** The root holds the folders Rock and Jazz, the file notes.txt and the hidden file .hidden. */
class RenameFolder : public libtest::LibraryFolderTest, public ::testing::WithParamInterface<RenameCase>
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below need its rootFolder and root. The
        // rescan must also come before saveOrder(), which writes the order the nodes hold.
        LibraryFolderTest::SetUp();
        writeGroup (makeFolder (rootFolder, "Rock"), "r.r6a");
        makeFolder (rootFolder, "Jazz");
        writeText (rootFolder.getChildFile ("notes.txt"), "notes");
        writeText (rootFolder.getChildFile (".hidden"), "hidden");
        root.rescan();
        ASSERT_TRUE (root.saveOrder());
        orderBefore = rootFolder.getChildFile ("OrderInf.xml").loadFileAsString();
    }

    // The full text of the order file after SetUp. A refused rename must leave it identical, not
    // merely with the same names in it.
    juce::String orderBefore;
};

TEST_P (RenameFolder, FollowsTheNamingRules)
{
    const auto& c = GetParam();
    auto* rock = child ("Rock");
    ASSERT_NE (rock, nullptr);
    const auto listedBefore = listed (rootFolder);

    EXPECT_EQ (DirectoryManager::renameFolder (rock, c.newName), c.succeeds);

    if (c.succeeds)
    {
        // JUCE's getChildFile takes a name that begins with "~" for an absolute path, so "~home"
        // would end up outside the root. childOf keeps it inside.
        const auto target = libraryfiles::childOf (rootFolder, c.newName);
        EXPECT_EQ (rock->getFolderPath(), target.getFullPathName());
        EXPECT_TRUE (target.getChildFile ("r.r6a").existsAsFile());
        ASSERT_EQ (rock->getPatchSets().size(), 1);
        // There is no rescan after the rename, so the paths of the node and of its patch sets must
        // have been rewritten by renameFolder itself.
        EXPECT_EQ (rock->getPatchSets()[0]->filePath, target.getChildFile ("r.r6a").getFullPathName());
        // Rock was behind Jazz and the renamed folder keeps that place: "Blues" gives "Jazz,
        // Blues".
        EXPECT_EQ (orderedFolders (rootFolder), "Jazz, " + juce::String (c.newName));
    }
    else
    {
        EXPECT_EQ (rock->getFolderPath(), rootFolder.getChildFile ("Rock").getFullPathName());
        EXPECT_EQ (listed (rootFolder), listedBefore);
        EXPECT_EQ (rootFolder.getChildFile ("OrderInf.xml").loadFileAsString(), orderBefore);
        EXPECT_EQ (rootFolder.getChildFile ("notes.txt").loadFileAsString(), "notes");
    }
}

// Clashes ignore letter case even where the file system does not, and files count as well as
// folders. The folder is no clash with itself, so Rock may become ROCK while jazz is refused. Both
// kinds of slash are refused, although a backslash is legal in a Linux file name.
INSTANTIATE_TEST_SUITE_P (Names, RenameFolder, ::testing::Values (
    RenameCase { "new_name", "Blues", true },
    RenameCase { "own_name_in_capitals", "ROCK", true },
    RenameCase { "own_name_unchanged", "Rock", true },
    RenameCase { "leading_tilde_stays_inside", "~home", true },
    RenameCase { "sibling_ignoring_case", "jazz", false },
    RenameCase { "file_ignoring_case", "NOTES.TXT", false },
    RenameCase { "hidden_file", ".hidden", false },
    RenameCase { "empty", "", false },
    RenameCase { "dot", ".", false },
    RenameCase { "dot_dot", "..", false },
    RenameCase { "slash", "a/b", false },
    RenameCase { "backslash", "a\\b", false },
    RenameCase { "climbs_out", "../Escaped", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (FolderTest, RenameNeedsAParentAndNeverReplacesATarget)
{
    EXPECT_FALSE (DirectoryManager::renameFolder (&root, "Elsewhere"));
    EXPECT_FALSE (DirectoryManager::renameFolder (nullptr, "Elsewhere"));

    const auto source = makeFolder (rootFolder, "Source");
    // An empty folder is the telling target: a plain POSIX rename() would replace it without an
    // error, whereas a filled one would be refused anyway.
    const auto emptyTarget = makeFolder (rootFolder, "Target");
    EXPECT_FALSE (libraryfiles::renameWithoutReplacing (source, emptyTarget));
    EXPECT_TRUE (source.isDirectory());
    EXPECT_TRUE (emptyTarget.isDirectory());
    EXPECT_TRUE (libraryfiles::renameWithoutReplacing (source, rootFolder.getChildFile ("Free")));
    EXPECT_TRUE (rootFolder.getChildFile ("Free").isDirectory());
}

//==============================================================================
TEST_F (FolderTest, UniqueTargetNameDropsTheExtensionAndCountsUp)
{
    makeFolder (rootFolder, "Bank");
    makeFolder (rootFolder, "Bank(1)");
    ASSERT_TRUE (makeLink ("/nonexistent", rootFolder.getChildFile ("Bank(2)")));   // a dangling link is taken too
    makeFolder (rootFolder, "Live.2");

    // Bank, Bank(1) and the link Bank(2) are taken, which leaves 3. A test for existence that
    // follows links would have missed the link and returned Bank(2).
    EXPECT_EQ (uniqueTargetName (rootFolder.getChildFile ("Bank").getFullPathName()),
               rootFolder.getChildFile ("Bank(3)").getFullPathName());
    EXPECT_EQ (uniqueTargetName (rootFolder.getChildFile ("Live.2").getFullPathName()),
               rootFolder.getChildFile ("Live(1)").getFullPathName());
}

TEST_F (FolderTest, FindersSearchDepthFirstWithExactPaths)
{
    writeGroup (makeFolder (makeFolder (rootFolder, "A"), "Deep"), "x.r6a");
    // Both groups are called x.r6a, so a search by file name alone could return the one in A; only
    // the full path tells them apart.
    writeGroup (makeFolder (rootFolder, "B"), "x.r6a");
    root.rescan();

    const auto deep = rootFolder.getChildFile ("A").getChildFile ("Deep");
    auto* found = root.findFolder (deep.getFullPathName());
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->getParent(), child ("A"));
    EXPECT_EQ (root.findFolder (rootFolder.getFullPathName()), &root);
    // "a" differs from the existing folder A in letter case alone and is not found, so the finders
    // are stricter than the clash rule for renaming.
    EXPECT_EQ (root.findFolder (rootFolder.getChildFile ("a").getFullPathName()), nullptr);

    const auto b = rootFolder.getChildFile ("B").getChildFile ("x.r6a").getFullPathName();
    auto* set = root.findPatchSetInTree (b);
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set, child ("B")->findPatchSet (b));
}

//==============================================================================
TEST (DirectoryManagerFactory, ScansBothRootsWithoutCreatingThem)
{
    const auto library = AppPaths::getPatchGroupFolder (true);
    // Stops the test before it creates or deletes anything if there is no library folder to work
    // in.
    ASSERT_NE (library, juce::File());
    ASSERT_TRUE (library.getChildFile ("Bank").createDirectory().wasOk());
    PatchSet set (kModelR9);
    ASSERT_TRUE (set.saveFile (library.getChildFile ("Bank").getChildFile ("g.r9a")).wasOk());
    // Removed before the scan, so that its absence afterwards shows that scanRoots() did not
    // create it. Its root node still gets the path, just no children.
    AppPaths::getOnlineFolder (false).deleteRecursively();

    DirectoryManagerFactory factory;
    EXPECT_TRUE (factory.getLocalRoot()->getFolderPath().isEmpty());
    factory.scanRoots();

    EXPECT_EQ (factory.getLocalRoot()->getFolderPath(), library.getFullPathName());
    EXPECT_EQ (factory.getLocalRoot()->getParent(), nullptr);
    ASSERT_EQ (factory.getLocalRoot()->getChildren().size(), 1);
    EXPECT_EQ (factory.getLocalRoot()->getChildren()[0]->getPatchSets().size(), 1);
    EXPECT_EQ (factory.getOnlineRoot()->getFolderPath(), AppPaths::getOnlineFolder (false).getFullPathName());
    EXPECT_TRUE (factory.getOnlineRoot()->getChildren().isEmpty());
    EXPECT_FALSE (AppPaths::getOnlineFolder (false).exists());

    // Repeats the check for the library root: with the folder gone, a new factory ends up with an
    // empty root and leaves the disk alone.
    library.deleteRecursively();
    DirectoryManagerFactory fresh;
    fresh.scanRoots();
    EXPECT_TRUE (fresh.getLocalRoot()->getChildren().isEmpty());
    EXPECT_FALSE (library.exists());
}
} // namespace
