/*
 * Checks the patch records from the bottom up: the cell grid of an EditBuf, the PatchData around
 * it, the PatchSet that holds patches in numbered slots, and the GlobalSetting values. The tests
 * fill a record, send it through an XML element, a file or a copy, and compare what comes back.
 * The counts set on a grid decide which cells a save writes and a load reads, and the document
 * does not carry them. Slots come into being when first reached and remember the set they belong
 * to, so owners and indices take part in the comparisons.
 */
#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "core/PatchData.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "support/TestHelpers.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace T913;

namespace
{
// A text that cannot be parsed is reported but does not end the test: EXPECT_NE carries on, and
// the caller receives null.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr) << text;
    return element;
}

// Without the header and the line breaks the result is one fixed string, so a test can compare
// element order and empty elements exactly.
juce::String documentOf (juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

/** Heap bytes in use after `make` minus before (what it made and kept). */
double heapGrowthOf (const std::function<void()>& make)
{
    // The counter is unsigned. Converting both readings to double before subtracting turns a
    // shrinking heap into a negative number instead of a huge wrapped one.
    const auto before = (double) ::mallinfo2().uordblks;
    make();
    return (double) ::mallinfo2().uordblks - before;
}
} // namespace

//==============================================================================
TEST (EditBufTest, LoadReadsOnlyTheCellsInUseAndIgnoresForeignAddresses)
{
    EditBuf buf;
    // These cells are set before setGridSize, while the counts are still the wide default. Once
    // the storage fits smaller counts, a write outside it is dropped.
    buf.grid[4][10] = 11;   // inside the counts, missing in the file: becomes 0
    buf.grid[5][0] = 55;    // outside the counts: kept
    buf.grid[0][11] = 66;
    buf.setGridSize (5, 11);

    // Tags match in any letter case, so module2 and PRM7 address cell [2][7]. The later Prm7 with
    // 9 names the same cell and must not replace the -42.
    auto xml = parse ("<P><module2><PRM7>-42abc</PRM7><Prm7>9</Prm7></module2>"
                      "<Module02><Prm1>5</Prm1></Module02>"     // not how "%d" writes 2
                      "<Module40><Prm1>5</Prm1></Module40>"     // outside the grid
                      "<Module1><Prm99>5</Prm99><Prm-1>5</Prm-1><Prm10> 17</Prm10></Module1>"
                      "<Module5><Prm0>5</Prm0></Module5></P>");  // outside the counts
    ASSERT_TRUE (buf.load (xml.get()));

    EXPECT_EQ (buf.grid[2][7], -42) << "the first element of a tag wins; leading-integer rule";
    EXPECT_EQ (buf.grid[1][10], 17);
    // The values in Module1 stand under Prm99, Prm-1 and Prm10. None of them may end up in
    // parameter 1, which the document does not give and which therefore reads 0.
    EXPECT_EQ (buf.grid[1][1], 0);
    EXPECT_EQ (buf.grid[4][10], 0);
    // With 5 modules in use the last index is 4, so the Module5 element is passed over and the 55
    // from before the load survives.
    EXPECT_EQ (buf.grid[5][0], 55);
    EXPECT_EQ (buf.grid[0][11], 66);
    EXPECT_FALSE (buf.load (nullptr));
}

TEST (EditBufTest, SaveWritesTheCountsInUseAndReadsBack)
{
    EditBuf buf;
    buf.setGridSize (2, 3);
    buf.grid[1][2] = -7;
    buf.grid[2][0] = 99;   // outside the counts: not written

    juce::XmlElement root ("P");
    ASSERT_TRUE (buf.save (&root));
    // Zero cells are written out like the others: 2 modules of 3 parameters give six Prm elements
    // in index order, and the 99 in module 2 does not appear.
    EXPECT_EQ (documentOf (root),
               "<P><Module0><Prm0>0</Prm0><Prm1>0</Prm1><Prm2>0</Prm2></Module0>"
               "<Module1><Prm0>0</Prm0><Prm1>0</Prm1><Prm2>-7</Prm2></Module1></P>");

    // The reading buffer needs its own counts, since the document only lists cells and says
    // nothing of a grid size.
    EditBuf back;
    back.setGridSize (2, 3);
    ASSERT_TRUE (back.load (&root));
    EXPECT_EQ (back.grid[1][2], -7);
    EXPECT_FALSE (buf.save (nullptr));
}

TEST (EditBufTest, CellSettersAreBoundedAndCopiesAreDeep)
{
    EditBuf buf;
    // 31 is the last index in both directions. An index outside 0 to 31 makes a setter return
    // false, and reading such a cell gives 0.
    EXPECT_TRUE (buf.setCell (31, 31, 5));
    EXPECT_FALSE (buf.setCell (32, 0, 5));
    EXPECT_FALSE (buf.setCell (0, -1, 5));
    EXPECT_FALSE (buf.setCellLocked (-1, 0, 5));
    EXPECT_EQ (buf.getCell (32, 0), 0);
    EXPECT_EQ (buf.getCell (31, 31), 5);
    // Counts are clamped to 0 to 32 rather than refused: 40 becomes 32 and -3 becomes 0.
    buf.setGridSize (40, -3);
    EXPECT_EQ (buf.moduleCount, 32);
    EXPECT_EQ (buf.paramCount, 0);

    buf.setNameLocked ("A");
    EditBuf copy (buf);
    EXPECT_EQ (copy, buf);
    // The parameter count is 0 by now, but the 5 stored at [31][31] outlived that change, so the
    // cell is still held and can be written. The write must reach the copy alone.
    copy.grid[31][31] = 6;
    EXPECT_NE (copy, buf);
    buf = copy;
    EXPECT_EQ (buf.grid[31][31], 6);
}

struct GridSizeCase
{
    // Names the case in the test output; the other fields are the model's flags and the grid size
    // its initial patch must have.
    const char* name;
    juce::uint32 flags;
    int modules, params;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo (const GridSizeCase& c, std::ostream* os)   { *os << c.name; }

class PatchGridStorage : public ::testing::TestWithParam<GridSizeCase> {};

TEST_P (PatchGridStorage, HoldsTheCellsOfItsModelOnly)
{
    const auto& c = GetParam();
    PatchData patch;
    EXPECT_EQ (patch.editBuf.grid.getStoredModules(), 0) << "a grid of zeros holds nothing";
    // initPatch sets the counts and the storage together. Before it the patch has default counts
    // and stores no cell, so the sizes below come from the model alone.
    createPatchStateOfModel (c.flags)->initPatch (patch);
    EXPECT_EQ (patch.editBuf.moduleCount, c.modules);
    EXPECT_EQ (patch.editBuf.grid.getStoredModules(), c.modules);
    EXPECT_EQ (patch.editBuf.grid.getStoredParams(), c.params);

    // Outside the model's grid a cell reads 0 and a write through grid[m][p] changes nothing.
    const auto before = patch;
    // The first index past the end in each direction, then a negative one, then one beyond 32. For
    // the R4Ko with 13 modules of 8 parameters the first two are [13][0] and [0][8].
    patch.editBuf.grid[c.modules][0] = 7;
    patch.editBuf.grid[0][c.params] = 7;
    patch.editBuf.grid[-1][0] = 7;
    patch.editBuf.grid[0][32] = 7;
    EXPECT_EQ (patch, before);
    EXPECT_EQ (patch.editBuf.grid[c.modules][0], 0);
    // as_const picks the const access, which has to give 0 as well, even for module 40 that no
    // grid can hold.
    EXPECT_EQ (std::as_const (patch.editBuf.grid)[40][0], 0);

    // setCell keeps its meaning: any cell of 32 x 32, which the grid then stores.
    EXPECT_TRUE (patch.editBuf.setCell (31, 31, 9));
    EXPECT_EQ (patch.editBuf.grid[31][31], 9);
    // Growing the storage to reach [31][31] must leave the cells already held at their own
    // addresses; one in the model's last module is compared with the earlier copy.
    EXPECT_EQ (patch.editBuf.grid[c.modules - 1][1], before.editBuf.grid[c.modules - 1][1]);
    EXPECT_NE (patch, before);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Models, PatchGridStorage, ::testing::Values (
    GridSizeCase { "R4Ko", kModelR4Ko, 13, 8 },
    GridSizeCase { "R6", kModelR6, 5, 11 },
    GridSizeCase { "L6", kModelL6, 5, 11 },
    GridSizeCase { "R9", kModelR9, 12, 11 },
    GridSizeCase { "R6v2", kModelR6v2, 8, 11 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (EditBufTest, ChangingTheCountsKeepsEveryCellAsAFullGridWould)
{
    EditBuf buf;
    buf.setGridSize (12, 11);
    buf.grid[11][10] = 3;
    buf.grid[2][2] = 4;

    // Smaller counts: the cells outside stay (EditBuf::load keeps them) and come back.
    buf.setGridSize (5, 11);
    EXPECT_EQ (buf.grid[11][10], 3);
    // More modules but fewer parameters: column 10 now lies outside the 8 in use and must survive,
    // while module 12 comes into reach. The storage has to cover both at once.
    buf.setGridSize (13, 8);
    EXPECT_EQ (buf.grid[11][10], 3);
    EXPECT_EQ (buf.grid[12][7], 0);
    buf.grid[12][7] = 5;
    EXPECT_EQ (buf.grid[12][7], 5) << "the storage grows to the counts";

    // Nothing but zeros outside the counts: the storage shrinks to them.
    buf.grid[11][10] = 0;
    buf.grid[12][7] = 0;
    // The two outer cells were set to zero first, because a single non-zero cell outside the
    // counts would keep the storage large. The 4 at [2][2] lies inside 5 x 3 and stays.
    buf.setGridSize (5, 3);
    EXPECT_EQ (buf.grid.getStoredModules(), 5);
    EXPECT_EQ (buf.grid.getStoredParams(), 3);
    EXPECT_EQ (buf.grid[2][2], 4);

    // clear gives up the storage as well as the values, which brings the grid back to holding
    // nothing.
    buf.clear();
    EXPECT_EQ (buf.grid.getStoredModules(), 0);
    EXPECT_EQ (buf.grid[2][2], 0);
}

TEST (EditBufTest, GridsOfOtherStorageCompareAndCopyByTheirCells)
{
    EditBuf small, full;
    small.setGridSize (5, 11);
    full.setGridSize (5, 11);
    full.setCell (20, 20, 0);   // full's storage now reaches 21 x 21
    small.grid[4][10] = 8;
    full.grid[4][10] = 8;
    // A cell that one grid does not store counts as 0, so 5 x 11 and 21 x 21 are equal while the
    // extra cells are zero.
    EXPECT_EQ (small, full);
    full.grid[20][20] = 1;
    // Compared in both orders, since the larger storage may stand on either side and its extra
    // cells must be looked at each time.
    EXPECT_NE (small, full);
    EXPECT_NE (full, small);

    // The whole-buffer copy: every cell of the source, the target's counts and storage for them.
    EditBuf target;
    target.setGridSize (12, 11);
    target.grid[9][3] = 6;
    // The source stores nothing at [9][3], so the target's 6 has to be overwritten with 0 instead
    // of being left behind.
    copyEditBufLocked (small, target);
    EXPECT_EQ (target.moduleCount, 12);
    EXPECT_EQ (target.grid[9][3], 0);
    EXPECT_EQ (target.grid[4][10], 8);
    // The copy came from a 5 x 11 grid. Had the target taken over that size, this write to module
    // 9 would be lost although its count is 12.
    target.grid[9][3] = 2;
    EXPECT_EQ (target.grid[9][3], 2) << "a cell inside the target's counts stays writable";
    // The opposite case: the source holds a 1 at [20][20], outside the target's 12 x 11, and it
    // must arrive all the same.
    copyEditBufLocked (full, target);
    EXPECT_EQ (target.grid[20][20], 1);
    EXPECT_EQ (target.grid[9][3], 0);

    EditBuf empty;
    // A source without storage still means a grid of zeros, so the copy clears the target's cells.
    copyEditBufLocked (empty, target);
    EXPECT_EQ (target.grid[20][20], 0);
    EXPECT_EQ (target.grid[4][10], 0);
}

//==============================================================================
TEST (PatchDataXmlTest, NamesKeywordsAndVersionRoundTrip)
{
    // storedName is the text in the XML, readName the name held in memory. Saving turns blanks
    // into stars and loading turns stars into blanks, so a star in a name does not survive a round
    // trip.
    struct Case { const char* name; const char* storedName; const char* readName; };
    const Case cases[] = {
        { "blanks", "My*Lead*Tone", "My Lead Tone" },
        { "stars_become_blanks", "A*B", "A B" },
        { "empty", "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PatchData patch;
        patch.editBuf.name = juce::String (c.readName);
        // A grid of one cell keeps the module part of the document small; this test is about the
        // name.
        patch.editBuf.setGridSize (1, 1);
        juce::XmlElement element ("PatchData");
        ASSERT_TRUE (patch.save (&element));
        EXPECT_EQ (element.getChildByName ("Name")->getAllSubText(), c.storedName);

        PatchData back;
        back.editBuf.setGridSize (1, 1);
        ASSERT_TRUE (back.load (&element));
        EXPECT_EQ (back.editBuf.name, c.readName);
        EXPECT_TRUE (back.loaded);
    }

    // A name written with a star by another program comes back with a blank.
    PatchData starred;
    // The parsed tree is a temporary that ends with this statement, so the patch must have copied
    // what it keeps by the time load returns.
    ASSERT_TRUE (starred.load (parse ("<X><Name>Solo*</Name></X>").get()));
    EXPECT_EQ (starred.editBuf.name, "Solo ");
}

TEST (PatchDataXmlTest, KeywordsAreWrittenOnlyWhenFilled)
{
    PatchData patch;
    // Keyword elements without text, in either spelling, add nothing and leave hasKeywords false.
    ASSERT_TRUE (patch.load (parse ("<X><Keywords><Keyword></Keyword><Keyword/></Keywords></X>").get()));
    EXPECT_FALSE (patch.hasKeywords);
    EXPECT_TRUE (patch.version.isEmpty());

    // With no modules in use save writes no cells, which leaves just the text fields in the string
    // compared below.
    patch.editBuf.setGridSize (0, 0);
    juce::XmlElement element ("PatchData");
    patch.keywords.add ("ignored while hasKeywords is false");
    ASSERT_TRUE (patch.save (&element));
    // Name, Tooltip and Keywords are written even when empty, whereas an empty version gives no
    // element at all. The flag decides about the keywords, not the filled array.
    EXPECT_EQ (documentOf (element), "<PatchData><Name></Name><Tooltip></Tooltip><Keywords></Keywords></PatchData>");

    // Each child of Keywords counts whatever its tag, so Other supplies "Blues", and the empty one
    // is skipped. Loading also replaces the keyword that was added by hand above.
    ASSERT_TRUE (patch.load (parse ("<X><Keywords><Keyword>Rock</Keyword><Other>Blues</Other>"
                                    "<Keyword/></Keywords><Version>1.10</Version>"
                                    "<Tooltip>tip</Tooltip></X>").get()));
    EXPECT_TRUE (patch.hasKeywords);
    EXPECT_EQ (patch.keywords, juce::StringArray ({ "Rock", "Blues" }));
    EXPECT_EQ (patch.version, "1.10");
    EXPECT_EQ (patch.tooltip, "tip");

    juce::XmlElement again ("PatchData");
    ASSERT_TRUE (patch.save (&again));
    // The tag of the source is not remembered: "Blues" goes back out as a Keyword element.
    EXPECT_EQ (documentOf (again), "<PatchData><Name></Name><Tooltip>tip</Tooltip><Keywords><Keyword>Rock</Keyword>"
                                   "<Keyword>Blues</Keyword></Keywords><Version>1.10</Version></PatchData>");
}

TEST (PatchDataTest, CopiesKeepOwnerAndIndexAndEqualityComparesThem)
{
    PatchSet set (kModelR6);
    PatchData copy (*set.getPatch (7));
    EXPECT_EQ (copy.getOwner(), &set);
    EXPECT_EQ (copy.index, 7);
    EXPECT_EQ (copy, *set.getPatch (7));

    PatchData other;
    other = copy;
    // The index stays 7, so the owner is the sole difference and the inequality shows that it is
    // compared.
    other.setOwner (nullptr, 7);
    EXPECT_NE (other, copy);
    EXPECT_NE (*set.getPatch (6), copy) << "index differs";
}

TEST (PatchDataTest, CopyEditBufLockedCopiesGridAndNameButNotCounts)
{
    PatchData source, target;
    source.editBuf.name = "Src";
    // Set before the counts shrink to 5 modules; the copy has to carry this cell although it lies
    // outside them.
    source.editBuf.grid[31][0] = 3;
    source.editBuf.setGridSize (5, 11);
    target.tooltip = "kept";

    copyEditBufLocked (source, target);
    EXPECT_EQ (target.editBuf.name, "Src");
    EXPECT_EQ (target.editBuf.grid[31][0], 3);
    // 32 is the default count of the target; the source's 5 must not come across. The tooltip
    // shows that the copy is limited to the edit buffer.
    EXPECT_EQ (target.editBuf.moduleCount, 32);
    EXPECT_EQ (target.tooltip, "kept");
    // Copying a patch onto itself must neither block on its own lock nor empty the buffer.
    copyEditBufLocked (target, target);
    EXPECT_EQ (target.editBuf.name, "Src");
}

// A store copies the current buffer into a slot while command 34 copies the other way: the two
// copies run side by side without waiting for each other for ever. The buffers are leaked on
// purpose, so that threads stuck in a deadlock (the fault this guards against) find them alive
// when the test gives up.
TEST (PatchDataTest, CopiesBothWaysAtOnceNeverDeadlock)
{
    auto* a = new EditBuf();
    auto* b = new EditBuf();
    a->name = "A";
    b->name = "B";
    // The event is manual-reset, so a signal given before the wait begins is not lost. It and the
    // counter are shared pointers held by the threads too, which keeps them alive for threads left
    // behind after a timeout.
    auto done = std::make_shared<juce::WaitableEvent> (true);
    auto finished = std::make_shared<std::atomic<int>> (0);

    auto copier = [done, finished] (EditBuf* from, EditBuf* to)
    {
        for (int i = 0; i < 20000; ++i)
            copyEditBufLocked (*from, *to);
        // The atomic increment returns the new value, so exactly one thread, the later one, sees 2
        // and signals.
        if (++*finished == 2)
            done->signal();
    };
    std::thread one (copier, a, b), two (copier, b, a);

    // Waits at most 20 seconds. The threads are joined only after both have finished, because
    // joining a stuck one would hang the whole run.
    const bool bothFinished = done->wait (20000);
    if (bothFinished)
    {
        one.join();
        two.join();
        delete a;
        delete b;
    }
    else
    {
        // Destroying a joinable std::thread ends the program, so stuck threads are let go before
        // the assertion leaves the test.
        one.detach();
        two.detach();
    }
    ASSERT_TRUE (bothFinished) << "the two copies locked each other out";
}

TEST (PatchDataTest, APairLockTakesOneBufferOnce)
{
    EditBuf buffer;
    {
        const ScopedEditBufPairLock hold (buffer, buffer);
        EXPECT_TRUE (buffer.lock.tryEnter());   // re-entrant: held once, by this thread
        buffer.lock.exit();
    }
    // The check needs a second thread: the lock is re-entrant, so this thread could enter it even
    // if the pair lock had failed to release its hold.
    std::thread other ([&buffer]
    {
        const bool free = buffer.lock.tryEnter();
        if (free)
            buffer.lock.exit();
        EXPECT_TRUE (free);
    });
    other.join();
}

//==============================================================================
struct SinglePatchCase
{
    // Each row gives the model of the receiving group, the document offered to slot 3 and whether
    // it is taken.
    const char* name;
    juce::uint32 setFlags;
    const char* document;
    bool accepted;
};

void PrintTo (const SinglePatchCase& c, std::ostream* os) { *os << c.name; }

class SinglePatchDocument : public ::testing::TestWithParam<SinglePatchCase> {};

TEST_P (SinglePatchDocument, IsAcceptedOnlyWithItsRootAndAProductOfTheGroup)
{
    const auto& c = GetParam();
    PatchSet set (c.setFlags);
    auto& slot = *set.getPatch (3);
    // Set beforehand so that a refusal has something to clear: the flag must follow the outcome of
    // the latest load.
    slot.fromPatchFile = true;

    auto root = parse (c.document);
    EXPECT_EQ (slot.loadSinglePatchXml (root.get()), c.accepted);
    EXPECT_EQ (slot.fromPatchFile, c.accepted);
    EXPECT_EQ (slot.editBuf.name, c.accepted ? "Loaded" : "");
    EXPECT_EQ (slot.modelFlags, set.getState()->getModelFlags()) << "loading never converts";
}

// The R6 rows change one thing at a time: the root tag matches in any letter case, the product
// does not. The other rows show that a group takes certain related products; an R9 group accepts
// R6 and R6Q but not L6.
INSTANTIATE_TEST_SUITE_P (Products, SinglePatchDocument, ::testing::Values (
    SinglePatchCase { "own_product",         kModelR6,  "<PatchData><Product>R6</Product><Name>Loaded</Name></PatchData>", true },
    SinglePatchCase { "root_case_ignored",   kModelR6,  "<patchdata><Product>R6</Product><Name>Loaded</Name></patchdata>", true },
    SinglePatchCase { "root_patch",          kModelR6,  "<Patch><Product>R6</Product><Name>Loaded</Name></Patch>", false },
    SinglePatchCase { "no_product",          kModelR6,  "<PatchData><Name>Loaded</Name></PatchData>", false },
    SinglePatchCase { "product_case_counts", kModelR6,  "<PatchData><Product>r6</Product><Name>Loaded</Name></PatchData>", false },
    SinglePatchCase { "foreign_product",     kModelR6,  "<PatchData><Product>R9</Product><Name>Loaded</Name></PatchData>", false },
    SinglePatchCase { "r9_takes_r6",         kModelR9,  "<PatchData><Product>R6</Product><Name>Loaded</Name></PatchData>", true },
    SinglePatchCase { "r9_takes_r6q",        kModelR9,  "<PatchData><Product>R6Q</Product><Name>Loaded</Name></PatchData>", true },
    SinglePatchCase { "r9_refuses_l6",       kModelR9,  "<PatchData><Product>L6</Product><Name>Loaded</Name></PatchData>", false },
    SinglePatchCase { "r6q_takes_r6",        kModelR6v2, "<PatchData><Product>R6</Product><Name>Loaded</Name></PatchData>", true },
    SinglePatchCase { "artist_takes_r4ko",   kModelR48Te, "<PatchData><Product>R4Ko</Product><Name>Loaded</Name></PatchData>", true },
    SinglePatchCase { "artist_refuses_other", kModelR48Te, "<PatchData><Product>R4.8Pa</Product><Name>Loaded</Name></PatchData>", false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (SinglePatchFileTest, RoundTripsThroughAFileIntoAnotherGroup)
{
    auto folder = tptest::makeScratchFolder ("single-patch");
    PatchSet set (kModelR9);
    auto& patch = *set.getPatch (5);
    patch.editBuf.name = "Big Lead";
    // [11][10] is the last cell of the 12 x 11 grid, so a round trip that stops one short would
    // show here.
    patch.editBuf.grid[11][10] = 1234;
    patch.editBuf.grid[12][0] = 77;   // outside the R9 grid: not written
    patch.version = "2.0";

    const auto file = folder.getChildFile ("lead.r9p");
    ASSERT_TRUE (patch.saveSinglePatchFile (file).wasOk());
    EXPECT_TRUE (file.loadFileAsString().contains ("<Product>R9</Product>"));
    EXPECT_TRUE (file.loadFileAsString().contains ("<Name>Big*Lead</Name>"));

    PatchSet other (kModelR9);
    ASSERT_TRUE (other.loadPatchFile (file.getFullPathName(), 200));
    const auto& back = *other.getPatch (200);
    EXPECT_EQ (back.editBuf.name, "Big Lead");
    EXPECT_EQ (back.editBuf.grid[11][10], 1234);
    EXPECT_EQ (back.editBuf.grid[12][0], 0);
    EXPECT_EQ (back.version, "2.0");
    EXPECT_TRUE (back.fromPatchFile);
    // The patch takes the owner and index of the slot it was loaded into, not those of slot 5 in
    // the group that saved it.
    EXPECT_EQ (back.getOwner(), &other);
    EXPECT_EQ (back.index, 200);
}

TEST (SinglePatchFileTest, LoadPatchFileRefusesBadSlotsAndMissingFiles)
{
    auto folder = tptest::makeScratchFolder ("single-patch-slots");
    PatchSet set (kModelR6);
    const auto file = folder.getChildFile ("p.r6p");
    ASSERT_TRUE (set.getPatch (0)->saveSinglePatchFile (file).wasOk());

    // The group keeps its 100 slots but uses 40. Slots 40 and 99 exist and are refused all the
    // same, 100 does not exist, and 39 is the last one accepted.
    set.setCount (40);
    for (int slot : { -1, 40, 99, 100, 100000 })
        EXPECT_FALSE (set.loadPatchFile (file.getFullPathName(), slot)) << slot;

    EXPECT_TRUE (set.loadPatchFile (file.getFullPathName(), 39));
    EXPECT_FALSE (set.loadPatchFile (folder.getChildFile ("missing.r6p").getFullPathName(), 0));
    // A path has to be absolute; a relative one is refused.
    EXPECT_FALSE (set.loadPatchFile ("relative.r6p", 0));

    const auto broken = folder.getChildFile ("broken.r6p");
    ASSERT_TRUE (broken.replaceWithText ("<PatchData><Product>R6"));
    EXPECT_FALSE (set.loadPatchFile (broken.getFullPathName(), 0));
}

TEST (SinglePatchFileTest, AFreePatchCarriesTheProductOfItsModel)
{
    auto folder = tptest::makeScratchFolder ("free-patch");

    struct Case { juce::uint32 flags; const char* product; };
    for (auto c : { Case { kModelsR4Ko, "R4Ko" }, Case { kModelR48Wo, "R4.8Wo" }, Case { kModelR6, "R6" },
                    Case { kModelL6, "L6" }, Case { kModelR9, "R9" }, Case { kModelsR6v2, "R6Q" } })
    {
        SCOPED_TRACE (c.product);
        PatchSet source (c.flags);
        PatchData free (*source.getPatch (0));
        // Without an owner the patch cannot ask a group for its product, so the name has to come
        // from the patch's own model.
        free.setOwner (nullptr, 0);
        free.editBuf.name = "Free";

        juce::XmlElement root ("PatchData");
        ASSERT_TRUE (free.saveSinglePatchXml (&root));
        EXPECT_EQ (root.getChildByName ("Product")->getAllSubText(), c.product);

        PatchSet target (c.flags);
        ASSERT_TRUE (target.getPatch (1)->loadSinglePatchXml (&root));
        EXPECT_EQ (target.getPatch (1)->editBuf.name, "Free");
    }

    // A patch of no model still saves, just without a Product element. A group refuses such a
    // document, as the no_product case shows.
    PatchData noModel;
    juce::XmlElement root ("PatchData");
    ASSERT_TRUE (noModel.saveSinglePatchXml (&root));
    EXPECT_EQ (root.getChildByName ("Product"), nullptr);
}

//==============================================================================
TEST (PatchSetCopyTest, ACopyIsDeepKeepsOwnersAndNeverOverrunsItsSlots)
{
    // Held by pointer so that the source can be destroyed halfway through, while the copy lives
    // on.
    auto source = std::make_unique<PatchSet> (kModelR6);
    source->name = "Group";
    source->setCount (40);
    source->getPatch (99)->editBuf.name = "Last";

    PatchSet copy (*source);
    EXPECT_EQ (copy, *source);
    EXPECT_EQ (copy.getNumSlots(), 100);
    EXPECT_EQ (copy.getCount(), 40);
    EXPECT_NE (copy.getState(), source->getState()) << "strategies are never shared";
    // Copied patches keep pointing to the source set. Equality compares owners, so re-owning them
    // here would make the copy differ from its source.
    EXPECT_EQ (copy.getPatch (3)->getOwner(), source.get());
    EXPECT_EQ (copy.getPatch (99)->editBuf.name, "Last") << "slots past the count are copied too";

    copy.getPatch (0)->editBuf.grid[0][0] = 1;
    EXPECT_NE (copy, *source);

    // The copy outlives its source: the owner is still compared, never reached.
    const auto* gone = source.get();
    source.reset();
    EXPECT_EQ (copy.getPatch (3)->getOwner(), gone);
    EXPECT_EQ (copy.getPatch (3)->getLiveOwner(), nullptr);
    juce::XmlElement root ("PatchData");
    ASSERT_TRUE (copy.getPatch (3)->saveSinglePatchXml (&root));
    // The owner is gone, so the product name comes from the patch's model flags.
    EXPECT_EQ (root.getChildByName ("Product")->getAllSubText(), "R6");
    EXPECT_TRUE (copy.getPatch (3)->loadSinglePatchXml (&root)) << "a patch without a live owner takes any product";

    // reset addresses every slot of the model and takes the patches over.
    copy.reset();
    // reset renews the patches but leaves the count at 40, and the loop below covers all 100
    // slots, not just those in use.
    EXPECT_EQ (copy.getCount(), 40);
    for (int i = 0; i < copy.getNumSlots(); ++i)
    {
        EXPECT_EQ (copy.getPatch (i)->getLiveOwner(), &copy);
        EXPECT_EQ (copy.getPatch (i)->index, i);
    }

    PatchSet assigned (kModelR9);
    // Assignment across models replaces the slots and the model flags too: the R9 set with its 297
    // slots becomes an R6 set of 100.
    assigned = copy;
    EXPECT_EQ (assigned, copy);
    EXPECT_EQ (assigned.getNumSlots(), 100);
    EXPECT_EQ (assigned.getModelFlags(), kModelR6);
}

TEST (PatchSetSlotsTest, ASlotIsTheInitialPatchOwnedByTheSetWhenFirstReached)
{
    PatchSet set (kModelR9);
    const PatchSet& constSet = set;
    PatchData initial;
    set.getState()->initPatch (initial);
    // Built by hand as the model's initial patch with this owner and index, to compare with what
    // the set makes on first access.
    initial.setOwner (&set, 200);

    EXPECT_EQ (*constSet.getPatch (200), initial);
    auto* slot = set.getPatch (5);
    EXPECT_EQ (slot->getLiveOwner(), &set);
    EXPECT_EQ (slot->index, 5);
    // Const and non-const access must lead to the same object, not to a second one made on demand.
    EXPECT_EQ (constSet.getPatch (5), slot);
    EXPECT_EQ (set.getNumSlots(), 297);
    EXPECT_EQ (set.getPatch (297), nullptr);

    // A slot keeps its address through later slots, reset and assignment.
    slot->editBuf.name = "Five";
    // Reaching the last slot makes another patch; the pointer to slot 5 must stay valid, as
    // callers may hold it.
    set.getPatch (296);
    EXPECT_EQ (set.getPatch (5), slot);
    set.reset();
    EXPECT_EQ (set.getPatch (5), slot);
    EXPECT_TRUE (slot->editBuf.name.isEmpty());
    PatchSet other (kModelR9);
    other.getPatch (5)->editBuf.name = "Other";
    // Assignment writes into the existing patch object, so the old pointer sees the new name and
    // the owner taken from the other set.
    set = other;
    EXPECT_EQ (set.getPatch (5), slot);
    EXPECT_EQ (slot->editBuf.name, "Other");
    EXPECT_EQ (slot->getOwner(), &other);
}

TEST (PatchSetSlotsTest, EqualityAndCopiesTreatSlotsNotReachedAsInitialPatches)
{
    auto source = std::make_unique<PatchSet> (kModelR6);
    PatchSet untouchedCopy (*source);
    EXPECT_EQ (untouchedCopy, *source);
    EXPECT_NE (PatchSet (kModelR6), *source) << "their patches have other owners";

    // Made on one side only: compared with the initial patch the other stands for.
    source->getPatch (3);
    // Reaching a slot without changing it must not alter equality, whichever side has made the
    // patch.
    EXPECT_EQ (untouchedCopy, *source);
    EXPECT_EQ (*source, untouchedCopy);
    source->getPatch (3)->editBuf.grid[0][0] = 1;
    EXPECT_NE (untouchedCopy, *source);
    EXPECT_NE (*source, untouchedCopy);

    // A copy's slot first reached after the copy belongs to the copy's source, as it would
    // had it been copied; the source may be gone by then.
    PatchSet copy (*source);
    const auto* gone = source.get();
    source.reset();
    EXPECT_EQ (copy.getPatch (50)->getOwner(), gone);
    EXPECT_EQ (copy.getPatch (50)->getLiveOwner(), nullptr);
    EXPECT_EQ (copy.getPatch (50)->index, 50);
    EXPECT_EQ (copy.getPatch (3)->editBuf.grid[0][0], 1);
    // After a reset, slots not reached yet also belong to the copy itself instead of the vanished
    // source.
    copy.reset();
    EXPECT_EQ (copy.getPatch (60)->getLiveOwner(), &copy);
}

TEST (PatchSetSlotsTest, AGroupCostsTheSlotsItHasReached)
{
    constexpr int groups = 20;
    std::vector<std::unique_ptr<PatchSet>> kept;
    // The groups stay in the vector, so their memory still counts when the second reading is
    // taken.
    const auto perEmptyGroup = heapGrowthOf ([&]
    {
        for (int i = 0; i < groups; ++i)
            kept.push_back (std::make_unique<PatchSet> (kModelR9));
    }) / groups;
    EXPECT_LT (perEmptyGroup, 8 * 1024) << "an R9 group before any slot is reached";

    auto& set = *kept.front();
    const auto perPatch = heapGrowthOf ([&]
    {
        // Fills each slot's 132 cells, so that all patches really hold their storage. At four
        // bytes a cell that is 528 bytes, while a full 32 x 32 grid would take 4096 and break the
        // limit of 1024.
        for (int i = 0; i < set.getNumSlots(); ++i)
            for (int m = 0; m < 12; ++m)
                for (int p = 0; p < 11; ++p)
                    set.getPatch (i)->editBuf.grid[m][p] = i + m + p;
    }) / set.getNumSlots();
    EXPECT_LT (perPatch, 1024) << "an R9 patch with its 12 x 11 cells";

    // Patches held by value elsewhere (clipboards, searches, undo records) cost the same.
    const auto& patch = *set.getPatch (7);
    std::vector<PatchData> copies;
    const auto perCopy = heapGrowthOf ([&] { copies.assign (297, patch); }) / 297;
    EXPECT_LT (perCopy, 1024) << "a copy of an R9 patch";
    EXPECT_EQ (copies.back(), patch);
}

TEST (PatchSetTest, FlagsOfNoModelGiveAnEmptyGroupWithoutStrategy)
{
    // No model matches these flags, so each call below has to cope with a missing strategy and no
    // slots.
    PatchSet set (0x400);
    EXPECT_EQ (set.getNumSlots(), 0);
    EXPECT_EQ (set.getState(), nullptr);
    EXPECT_EQ (set.getPatch (0), nullptr);
    EXPECT_FALSE (set.load (parse ("<PatchSet><Product>R6</Product></PatchSet>").get()));
    juce::XmlElement root ("PatchSet");
    EXPECT_FALSE (set.save (&root));
    EXPECT_TRUE (set.getProductName().isEmpty());
    EXPECT_FALSE (set.acceptsProduct ("R6"));
    EXPECT_TRUE (patchNumberLabel (false, (const PatchSet*) nullptr, 3).isEmpty());
}

TEST (PatchSetTest, NumberLabelsFollowTheGroupsModelAndPresetMark)
{
    PatchSet r9 (kModelR9), r6 (kModelR6), r6q (kModelsR6v2);
    // R9 labels come in threes, counted from one: 26 / 3 is 8 with 2 left over, which gives bank
    // 09 and place 3. R6 rows have ten: 42 is the fifth letter, E, and place 2, or plain 42 when
    // the first argument is true.
    EXPECT_EQ (patchNumberLabel (false, &r9, 26), "09-3");
    EXPECT_EQ (patchNumberLabel (false, &r6, 42), "E2");
    EXPECT_EQ (patchNumberLabel (true, &r6, 42), "42");
    EXPECT_EQ (patchNumberLabel (false, &r6q, 100), "*0");

    EXPECT_FALSE (r6.isPresetArea());
    // 0x101 has a non-zero low byte and marks a preset area; 0x100 has only a higher bit set and
    // does not.
    r6.presetArea = 0x101;
    EXPECT_TRUE (r6.isPresetArea());
    r6.presetArea = 0x100;
    EXPECT_FALSE (r6.isPresetArea()) << "readers test the low byte";
}

TEST (PatchSetTest, SetVersionOfAllPatchesStopsAtTheCount)
{
    PatchSet set (kModelR6);
    // A count of 3 covers slots 0 to 2, so slot 3 keeps its empty version. A count above the
    // number of slots is cut to 100.
    set.setCount (3);
    set.setVersionOfAllPatches ("1.2");
    EXPECT_EQ (set.getPatch (2)->version, "1.2");
    EXPECT_TRUE (set.getPatch (3)->version.isEmpty());
    set.setCount (500);
    EXPECT_EQ (set.getCount(), 100);
}

//==============================================================================
TEST (PatchGlobalSettingTest, CountsAndValues)
{
    struct Case { const char* name; juce::uint32 flags; int count; };
    for (auto c : { Case { "r6", kModelR6, 17 }, Case { "l6", kModelL6, 17 }, Case { "r9", kModelR9, 21 },
                    Case { "r6q", kModelR6Q, 18 }, Case { "r6v2", kModelR6v2, 18 }, Case { "r4", kModelR4Ko, 0 } })
    {
        SCOPED_TRACE (c.name);
        GlobalSetting setting (c.flags);
        EXPECT_EQ (setting.getNumValues(), c.count);
        EXPECT_EQ (setting.getSignalPath(), 0);
        EXPECT_EQ (setting.getValue (-1), 0);
    }

    GlobalSetting r6 (kModelR6);
    // A negative index is ignored. Index 30 lies past the 17 values, so the 9 is added at the end
    // as value 17 and the count becomes 18.
    r6.setValue (-1, 5);
    r6.setValue (30, 9);
    EXPECT_EQ (r6.getNumValues(), 18);
    EXPECT_EQ (r6.values[17], 9) << "a far index appends";
    // On the R6 value 2 is the tempo and value 3 the signal path, while on the R9 below value 2 is
    // the signal path.
    r6.setValue (2, 120);
    r6.setValue (3, 1);
    EXPECT_EQ (r6.getTempo(), 120);
    EXPECT_EQ (r6.getSignalPath(), 1);
    EXPECT_EQ (r6.getModeBit(), 0);

    GlobalSetting r9 (kModelR9);
    r9.setValue (2, 1);
    r9.setValue (2 + 100, 0);
    EXPECT_EQ (r9.getSignalPath(), 1);
    EXPECT_EQ (r9.getTempo(), 0) << "the R9 has no global tempo";
    // Made without a model and given its flags afterwards, so that the list grows one value at a
    // time. The R9's mode bit is value 20, which is missing until 21 values exist.
    GlobalSetting shortR9 (0);
    shortR9.modelFlags = kModelR9;
    for (int i = 0; i < 20; ++i)
        shortR9.setValue (i, 1);
    EXPECT_EQ (shortR9.getModeBit(), 0) << "20 values";
    shortR9.setValue (20, 1);
    EXPECT_EQ (shortR9.getModeBit(), 1);

    GlobalSetting r6q (kModelR6Q);
    // On the R6Q the mode bit is value 9 rather than 20.
    r6q.setValue (9, 1);
    EXPECT_EQ (r6q.getModeBit(), 1);
    GlobalSetting copy (r6q);
    EXPECT_EQ (copy, r6q);
}
