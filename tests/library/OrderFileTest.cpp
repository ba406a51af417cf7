/*
 * Checks how a folder's OrderInf.xml decides the sequence in which a scan lists subfolders and
 * patch groups, and how that file is written back. The parameterised suite builds the same disk
 * for each case, drops in one sample, rescans and compares both display orders as joined strings.
 * The other tests cover an oversized file, a save read back by a second manager, and two ways a
 * write can fail. Files have to be on disk before rescan(), because the lists compared afterwards
 * come from that scan.
 */
#include "LibraryFolderFixture.h"

#include "libraryfolders/OrderFile.h"

#include <sys/resource.h>
#include <csignal>

using namespace T913;

namespace
{
// One row of the table: the sample to install and the two lists the scan must then show. Folders
// and groups have separate expectations because an order file can move one and leave the other.
struct OrderCase
{
    const char* name;
    const char* sample;   // file in tests/data/library/orders, or null for no order file
    const char* folders;   // expected display orders
    const char* groups;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo (const OrderCase& c, std::ostream* os) { *os << c.name; }

/** The disk holds the folders Alpha, Beta, Gamma and the groups alpha, beta, gamma (.r6a). */
class OrderFileOrder : public libtest::LibraryFolderTest, public ::testing::WithParamInterface<OrderCase>
{
protected:
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        // Made out of alphabetical order, so that "Alpha, Beta, Gamma" in the expectations cannot
        // come from the order of creation.
        for (auto* n : { "Gamma", "Alpha", "Beta" })
            makeFolder (rootFolder, n);
        for (auto* n : { "gamma.r6a", "beta.r6a", "alpha.r6a" })
            writeGroup (rootFolder, n);
    }
};

TEST_P (OrderFileOrder, ListsNamedItemsFirstThenTheRestInScanOrder)
{
    const auto& c = GetParam();
    // With no sample the scan runs without any OrderInf.xml, which gives the plain scan order the
    // other rows are measured against.
    if (c.sample != nullptr)
    {
        ASSERT_TRUE (tptest::testDataFolder().getChildFile ("library/orders").getChildFile (c.sample)
                         .copyFileTo (rootFolder.getChildFile ("OrderInf.xml")));
    }

    root.rescan();

    EXPECT_EQ (childNames (root), c.folders);
    EXPECT_EQ (groupFileNames (root), c.groups);
}

// The malformed and document-type rows expect the same lists as the row without an order file: a
// file that is refused costs the custom order, not the folder's contents. legacy.xml shows the
// lists moving apart, with folders in scan order but gamma.r6a first.
INSTANTIATE_TEST_SUITE_P (Samples, OrderFileOrder, ::testing::Values (
    OrderCase { "no_order_file", nullptr, "Alpha, Beta, Gamma", "alpha.r6a, beta.r6a, gamma.r6a" },
    OrderCase { "two_level", "two_level.xml", "Beta, Alpha, Gamma", "beta.r6a, alpha.r6a, gamma.r6a" },
    OrderCase { "stale_and_repeated", "stale_and_repeated.xml", "Gamma, Beta, Alpha", "gamma.r6a, alpha.r6a, beta.r6a" },
    OrderCase { "case_differs", "case_differs.xml", "Alpha, Beta, Gamma", "alpha.r6a, beta.r6a, gamma.r6a" },
    OrderCase { "legacy_patch_list", "legacy.xml", "Alpha, Beta, Gamma", "gamma.r6a, alpha.r6a, beta.r6a" },
    OrderCase { "legacy_wins_over_two_level", "legacy_and_two_level.xml", "Gamma, Alpha, Beta", "beta.r6a, alpha.r6a, gamma.r6a" },
    OrderCase { "malformed", "malformed.xml", "Alpha, Beta, Gamma", "alpha.r6a, beta.r6a, gamma.r6a" },
    OrderCase { "document_type_refused", "doctype.xml", "Alpha, Beta, Gamma", "alpha.r6a, beta.r6a, gamma.r6a" },
    OrderCase { "tag_case_and_noise", "tags_and_noise.xml", "Gamma, Alpha, Beta", "beta.r6a, alpha.r6a, gamma.r6a" },
    OrderCase { "empty_lists", "empty_lists.xml", "Alpha, Beta, Gamma", "alpha.r6a, beta.r6a, gamma.r6a" }),
    [] (const auto& info) { return std::string (info.param.name); });

using OrderFileTest = libtest::LibraryFolderTest;

TEST_F (OrderFileTest, AnOrderFileTooLargeToBeOneIsIgnored)
{
    makeFolder (rootFolder, "Alpha");
    makeFolder (rootFolder, "Beta");
    // The document is well formed and puts Beta first, so reading it would give "Beta, Alpha". The
    // expected "Alpha, Beta" therefore shows that its size alone ruled it out.
    juce::String text ("<OrderList><DirectoryListOrder><DirectoryList><Path>Beta</Path>");
    // One repeated element is 14 characters long, and the extra copy makes up for the integer
    // division. With a limit of 100 bytes this gives 100 / 14 + 1 = 8 copies, or 112 bytes.
    text << juce::String::repeatedString ("<Path>x</Path>", (int) (orderfile::kMaxFileBytes / 14) + 1);
    text << "</DirectoryList></DirectoryListOrder></OrderList>";
    writeText (rootFolder.getChildFile ("OrderInf.xml"), text);

    root.rescan();
    EXPECT_EQ (childNames (root), juce::String ("Alpha, Beta"));
}

TEST_F (OrderFileTest, SaveWritesTheTwoLevelFormAndRescanKeepsTheOrder)
{
    for (auto* n : { "Alpha", "Beta", "Gamma" })
        makeFolder (rootFolder, n);
    for (auto* n : { "alpha.r6a", "beta.r6a" })
        writeGroup (rootFolder, n);
    ASSERT_TRUE (tptest::testDataFolder().getChildFile ("library/orders/legacy.xml")
                     .copyFileTo (rootFolder.getChildFile ("OrderInf.xml")));
    writeGroup (rootFolder, "gamma.r6a");   // added outside the program: goes behind the named ones
    root.rescan();
    ASSERT_EQ (groupFileNames (root), juce::String ("gamma.r6a, alpha.r6a, beta.r6a"));

    // Changes the list in memory; the disk follows with saveOrder() on the next line.
    root.moveChildFolder (rootFolder.getChildFile ("Gamma").getFullPathName(), 0);
    ASSERT_TRUE (root.saveOrder());

    const auto text = rootFolder.getChildFile ("OrderInf.xml").loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OrderList");
    // getChildByName looks at direct children only, so the PatchList nested in PatchListOrder does
    // not trip this check for the older form.
    EXPECT_EQ (xml->getChildByName ("PatchList"), nullptr);
    // A missing block or list gives an empty string, so it shows up as a failed comparison and not
    // as a null dereference.
    auto pathsBelow = [&xml] (const char* block, const char* list)
    {
        juce::StringArray result;
        auto* b = xml->getChildByName (block);
        auto* l = b != nullptr ? b->getChildByName (list) : nullptr;
        if (l != nullptr)
            for (auto* p : l->getChildWithTagNameIterator ("Path"))
                result.add (p->getAllSubText());
        return result.joinIntoString (", ");
    };
    EXPECT_EQ (pathsBelow ("DirectoryListOrder", "DirectoryList"), juce::String ("Gamma, Alpha, Beta"));
    EXPECT_EQ (pathsBelow ("PatchListOrder", "PatchList"), juce::String ("gamma.r6a, alpha.r6a, beta.r6a"));

    // A second manager shares no memory with root, so the order it lists can only have come from
    // the disk.
    DirectoryManager again;
    again.setFolderPath (rootFolder.getFullPathName());
    again.rescan();
    EXPECT_EQ (childNames (again), juce::String ("Gamma, Alpha, Beta"));
    EXPECT_EQ (groupFileNames (again), juce::String ("gamma.r6a, alpha.r6a, beta.r6a"));
}

TEST_F (OrderFileTest, AWriteThatCannotReplaceTheTargetFailsAndLeavesItAlone)
{
    makeFolder (rootFolder, "Alpha");
    // Scanned before the blocking folder exists, so the list being saved holds Alpha alone.
    root.rescan();
    // A folder where the order file should be: the rename over it fails.
    const auto blocker = makeFolder (rootFolder, "OrderInf.xml");
    // Gives the blocking folder content whose survival can be checked after the failed save.
    writeText (blocker.getChildFile ("keep.txt"), "kept");

    EXPECT_FALSE (root.saveOrder());
    EXPECT_TRUE (blocker.isDirectory());
    EXPECT_EQ (blocker.getChildFile ("keep.txt").loadFileAsString(), "kept");
    EXPECT_EQ (listed (rootFolder), juce::String ("Alpha, OrderInf.xml"));   // no temporary file left
}

TEST_F (OrderFileTest, AShortWriteKeepsTheOldOrderFileWhole)
{
    for (auto* n : { "Alpha", "Beta" })
        makeFolder (rootFolder, n);
    const auto orderFile = rootFolder.getChildFile ("OrderInf.xml");
    ASSERT_TRUE (tptest::testDataFolder().getChildFile ("library/orders/two_level.xml").copyFileTo (orderFile));
    const auto before = orderFile.loadFileAsString();
    root.rescan();
    ASSERT_EQ (childNames (root), juce::String ("Beta, Alpha"));

    // The process may write no file past 64 bytes: the write stops short, as on a full disk.
    root.moveChildFolder (rootFolder.getChildFile ("Alpha").getFullPathName(), 0);
    rlimit old {};
    ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &old), 0);
    // A write past the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
    // write fails with an error instead, so this has to come before the limit is set.
    auto* oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers the soft limit only; with the hard limit untouched, the process may raise it again
    // afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are restored, so that no
    // assertion output is written while the limit holds.
    const bool saved = root.saveOrder();
    ::setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ (orderFile.loadFileAsString(), before);
    EXPECT_EQ (listed (rootFolder), juce::String ("Alpha, Beta, OrderInf.xml"));

    // The moved order is still in memory after the failed save, so saving again needs no second
    // move.
    EXPECT_TRUE (root.saveOrder());   // and once writing works again, it is written
    EXPECT_EQ (libtest::orderedNames (rootFolder, orderfile::kFolderListPath), "Alpha, Beta");
}
} // namespace
