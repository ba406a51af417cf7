/*
 * Checks how a PatchSet of each model fills its slots, writes them to a group file, reads them
 * back, refuses foreign or harmful documents and answers searches. Most tests build XML text with
 * groupDocument, pass it through parse to load, and then compare cells of editBuf.grid by module
 * and parameter; the others go through real files in scratch folders. A group of another model is
 * converted while it loads, with tables taken from the test install and kept between uses until
 * resetConversionTables drops them. Tests that need catalogue defaults, tables or searches
 * therefore derive from PatchInstallTest, while plain reading and writing tests do without it.
 */
#include "core/PatchSet.h"
#include "core/PatchBitLayout.h"
#include "core/PatchConverter.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "PatchTestInstall.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

using namespace T913;

namespace
{
/** A group document of `count` patches; `patchBody` fills each "PatchData". */
juce::String groupDocument (const juce::String& product, int count, const juce::String& patchBody,
                            const juce::String& extra = "<Version>1</Version>")
{
    juce::String text = "<PatchSet>";
    // An empty product leaves the whole element out, so the same helper makes both a wrong product
    // and a missing one.
    if (product.isNotEmpty())
        text << "<Product>" << product << "</Product>";
    // The extra text stands where the version belongs: the default argument gives version 1, an
    // empty string gives a document without a version. The name is fixed, so tests can tell a
    // finished read by "Imported".
    text << extra << "<Name>Imported</Name><Patches>";
    for (int i = 0; i < count; ++i)
        text << "<PatchData><Name>P" << i << "</Name>" << patchBody << "</PatchData>";
    return text + "</Patches></PatchSet>";
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // The expectation is not fatal, so a null pointer can still reach the caller's load. Callers
    // use parse (...).get() within one expression, and the element dies at the end of that
    // expression.
    auto element = juce::parseXML (text);
    EXPECT_NE (element, nullptr);
    return element;
}

// The set's flags and the flags expected on its patches are separate because they can differ: a
// set made with kModelR48Ko holds patches marked kModelsR4Ko, and one made with kModelR6Q holds
// patches marked kModelsR6v2. Modules and params give the used part of the grid.
struct ModelCase { const char* name; juce::uint32 flags; int slots; int modules; int params; juce::uint32 patchFlags; };
// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.name; }

const ModelCase allModels[] = {
    { "r4ko",   kModelsR4Ko, 100, 13, 8,  kModelsR4Ko },
    { "r48ko",  kModelR48Ko, 100, 13, 8,  kModelsR4Ko },
    { "r48pa",  kModelR48Pa, 100, 13, 8,  kModelR48Pa },
    { "r48te",  kModelR48Te, 100, 13, 8,  kModelR48Te },
    { "r48wo",  kModelR48Wo, 100, 13, 8,  kModelR48Wo },
    { "r6",     kModelR6,    100, 5,  11, kModelR6 },
    { "l6",     kModelL6,    100, 5,  11, kModelL6 },
    { "r9",     kModelR9,    297, 12, 11, kModelR9 },
    { "r6q",    kModelR6Q,   100, 8,  11, kModelsR6v2 },
    { "r6v2",   kModelsR6v2, 100, 8,  11, kModelsR6v2 },
};

// Joins the fixture's test install with one table row per run, so a test body is written once and
// runs for each model in allModels.
class EveryModel : public tptest::PatchInstallTest, public ::testing::WithParamInterface<ModelCase> {};
} // namespace

//==============================================================================
TEST_P (EveryModel, GroupFileIsWrittenWholeAndReadBack)
{
    const auto& c = GetParam();
    PatchSet set (c.flags);
    set.name = "My Group";
    set.setCount (10);   // the writer still writes every slot

    // The loop runs over the slots and not over the count of 10, so the patches past the count
    // also carry values that the file must keep.
    for (int i = 0; i < set.getNumSlots(); ++i)
    {
        auto& patch = *set.getPatch (i);
        patch.editBuf.name = "Patch " + juce::String (i);
        // every cell within what its field holds: files keep such values exactly
        for (int m = 0; m < c.modules; ++m)
            for (int p = 0; p < c.params; ++p)
            {
                // The cells are numbered row by row, so the field index is module times params
                // plus param. A width of 0 or less marks a cell without a field of its own.
                const int width = patchFieldWidth (modelIdOfFlags (c.flags), m * c.params + p);
                // The factor 32 is larger than any parameter count here, so cells of one patch
                // differ before masking. The first cell gives -500: a field of 3 bits would keep 4
                // of it, a cell without a field keeps -500. The largest value, at slot 296, module
                // 11, param 10 of the R9, is 29462, still inside the 16-bit range that reading
                // allows.
                const int value = i * 100 + m * 32 + p - 500;
                patch.editBuf.grid[m][p] = width > 0 ? (value & ((1 << width) - 1)) : value;
            }
        patch.editBuf.grid[c.modules][0] = 9;   // outside the model's grid: not stored
        patch.tooltip = "t" + juce::String (i);
    }

    // The extension comes from the model's flags, so the file has the name a group of this model
    // would have on disk.
    const auto file = tptest::makeScratchFolder ("groups").getChildFile ("g." + groupExtensionOfModel (c.flags));
    ASSERT_TRUE (set.saveFile (file).wasOk());

    // Looks at the raw XML before the loader is used. A loader that filled up absent slots by
    // itself would hide a file with too few patches.
    auto root = juce::parseXML (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "PatchSet");
    EXPECT_EQ (root->getChildByName ("Patches")->getNumChildElements(), c.slots);
    EXPECT_EQ (root->getChildByName ("Product")->getAllSubText(), productNameOfModel (c.flags));

    PatchSet back (c.flags);
    ASSERT_TRUE (back.loadFile (file.getFullPathName()));
    EXPECT_EQ (back.name, "My Group");
    // The count was 10 when the set was written, but the file holds every slot, and the reader
    // takes its count from the patches it finds.
    EXPECT_EQ (back.getCount(), c.slots);

    for (int i = 0; i < c.slots; ++i)
    {
        const auto& a = *set.getPatch (i);
        const auto& b = *back.getPatch (i);
        ASSERT_EQ (b.editBuf.name, a.editBuf.name);
        ASSERT_EQ (b.tooltip, a.tooltip);
        // The patches must point to the set that now holds them and know their own place in it. An
        // owner left over from a temporary set would dangle.
        ASSERT_EQ (b.getOwner(), &back);
        ASSERT_EQ (b.index, i);
        ASSERT_EQ (b.modelFlags, c.patchFlags);
        for (int m = 0; m < c.modules; ++m)
            for (int p = 0; p < c.params; ++p)
                ASSERT_EQ (b.editBuf.grid[m][p], a.editBuf.grid[m][p]) << i << " " << m << " " << p;
        // The row just past the model's modules was set to 9 before writing. Finding 0 here shows
        // that neither the writer nor the reader goes beyond the model's grid.
        ASSERT_EQ (b.editBuf.grid[c.modules][0], 0);
    }
}

TEST_P (EveryModel, InitialPatchesHaveTheModelsGridAndPassTheirOwnTest)
{
    const auto& c = GetParam();
    PatchSet set (c.flags);
    ASSERT_EQ (set.getNumSlots(), c.slots);
    // A new set counts all its slots as used, unlike the set above that was cut to 10.
    ASSERT_EQ (set.getCount(), c.slots);

    // The last slot is taken because a fill that stops early would show there first.
    auto& patch = *set.getPatch (c.slots - 1);
    EXPECT_EQ (patch.modelFlags, c.patchFlags);
    EXPECT_EQ (patch.editBuf.moduleCount, c.modules);
    EXPECT_EQ (patch.editBuf.paramCount, c.params);
    EXPECT_TRUE (patch.editBuf.name.isEmpty());
    EXPECT_TRUE (set.getState()->isInitialPatch (set, patch));
    EXPECT_TRUE (set.getState()->isNameEmpty (set, patch));

    patch.editBuf.name = "Renamed";
    EXPECT_TRUE (set.getState()->isInitialPatch (set, patch)) << "the name is not compared";
    EXPECT_FALSE (set.getState()->isNameEmpty (set, patch));

    // Takes a cell out of the list that describes the model's initial patch. One step away from
    // its initial value must be enough to end the initial state, while the new name above was not.
    const auto tested = initialCellsOfModel (c.flags, true).getFirst();
    patch.editBuf.grid[tested.module][tested.param] += 1;
    EXPECT_FALSE (set.getState()->isInitialPatch (set, patch));

    // Artist editions tag their initial patches with a keyword; for the other models both the flag
    // and the list must stay empty.
    const bool artist = (c.flags & kModelsArtist) != 0;
    EXPECT_EQ (patch.hasKeywords, artist);
    EXPECT_EQ (patch.keywords, artist ? juce::StringArray ("Artist") : juce::StringArray());
}

// The lambda turns the case name into the test's suffix. GoogleTest accepts just letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P (Models, EveryModel, ::testing::ValuesIn (allModels),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
class InitialPatchTest : public tptest::PatchInstallTest {};

TEST_F (InitialPatchTest, CellsFollowEachModelsTable)
{
    // Module, parameter and expected value. The lists also hold cells expected to be 0, so a value
    // that lands in a wrong neighbour is noticed.
    struct Cell { int m, p, v; };
    struct Case { const char* name; juce::uint32 flags; std::vector<Cell> cells; };
    // Catalogue defaults of the test install: R6 1, L6 3, R9 1 with pedal 150, R6v2 family 2.
    const Case cases[] = {
        { "r4",   kModelsR4Ko, { { 0, 5, 39 }, { 5, 7, 12 }, { 8, 2, 356 }, { 9, 4, 30 }, { 0, 1, 0 }, { 6, 2, 0 } } },
        { "r6",   kModelR6,    { { 0, 1, 1 }, { 2, 4, 100 }, { 3, 0, 100 }, { 0, 0, 0 }, { 3, 7, 0 } } },
        { "l6",   kModelL6,    { { 1, 1, 3 }, { 1, 3, 58 }, { 2, 4, 77 }, { 3, 7, 100 } } },
        { "r9",   kModelR9,    { { 7, 1, 1 }, { 8, 0, 1 }, { 8, 1, 150 }, { 9, 2, 100 }, { 10, 10, 1 },
                                 { 11, 0, 2 }, { 11, 1, 3 }, { 11, 2, 8 }, { 0, 0, 0 } } },
        { "r6v2", kModelR6v2,  { { 5, 1, 2 }, { 6, 0, 100 }, { 6, 3, 112 }, { 6, 1, 0 } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The set is made inside the loop, after the fixture has put the install in place, because
        // the effect numbers among these cells come from its catalogue.
        PatchSet set (c.flags);
        for (auto& cell : c.cells)
            EXPECT_EQ (set.getPatch (0)->editBuf.grid[cell.m][cell.p], cell.v) << cell.m << "/" << cell.p;
    }
}

TEST_F (InitialPatchTest, ResetInitialisesEverySlotButKeepsTheCountAndArtistTagsOnce)
{
    PatchSet set (kModelR48Pa);
    // Gives the set a count below its slot number and a cell that differs from the initial patch,
    // so that the reset has something to undo and something to keep.
    ASSERT_TRUE (set.load (parse (groupDocument ("R4.8Pa", 40, "<Module0><Prm0>1</Prm0></Module0>")).get()));
    EXPECT_EQ (set.getCount(), 40);
    set.name = "X";
    set.filePath = "/somewhere";

    set.reset();
    EXPECT_EQ (set.getCount(), 40);
    EXPECT_TRUE (set.name.isEmpty());
    EXPECT_TRUE (set.filePath.isEmpty());
    // The document had put 1 here, and the reset must bring back the initial 0. The 39 checked
    // next is an initial value of this model family, so the slot is initialised and not merely
    // cleared.
    EXPECT_EQ (set.getPatch (0)->editBuf.grid[0][0], 0);
    EXPECT_EQ (set.getPatch (0)->editBuf.grid[0][5], 39);
    set.reset();
    // Slot 99 lies past the count of 40, so this shows that the reset reaches such slots too.
    // After two resets the tag must still be there once, not appended again.
    EXPECT_EQ (set.getPatch (99)->keywords, juce::StringArray ("Artist"));
}

//==============================================================================
struct ReadCase
{
    const char* name;
    // The model of the reading set; the product inside the document may name another one, which is
    // accepted, converted or refused.
    juce::uint32 setFlags;
    juce::String document;
    bool accepted;
    // Not looked at when the document is refused, hence the 0 in those cases.
    int count;          // after a successful read
};
void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

class GroupDocumentRead : public tptest::PatchInstallTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P (GroupDocumentRead, IsBoundedAndRefusedAsTheModelSays)
{
    const auto& c = GetParam();
    PatchSet set (c.setFlags);
    set.name = "Before";
    set.getPatch (0)->editBuf.name = "Kept";
    // The copy is taken after the two marks and before the load. Taken earlier it would differ
    // from the set even when the load changes nothing.
    const auto untouched = set;

    EXPECT_EQ (set.load (parse (c.document).get()), c.accepted);

    if (c.accepted)
    {
        // More patches than slots are cut off and not refused: 150 patches give an R6 set a count
        // of 100, and 400 give an R9 set 297.
        EXPECT_EQ (set.getCount(), c.count);
        EXPECT_EQ (set.name, "Imported");
    }
    else
    {
        // Compares whole sets, so a load must decide on product, version and patch list before it
        // changes the set.
        EXPECT_EQ (set, untouched) << "a refused document changes nothing";
    }
}

// Product names are compared with case, and the R4Ko rule works one way: an artist edition reads
// an R4Ko group, but not the reverse. An R6v2 set insists on a version element even for an R6
// group; there 0 and plain text pass while 2 is refused. An R6 set reading an R6 group does
// without a version. Stray text between patches is not counted, and a group without any patch is
// refused.
INSTANTIATE_TEST_SUITE_P (Documents, GroupDocumentRead, ::testing::Values (
    ReadCase { "r6_three_patches",        kModelR6,   groupDocument ("R6", 3, ""), true, 3 },
    ReadCase { "r6_too_many_patches",     kModelR6,   groupDocument ("R6", 150, ""), true, 100 },
    ReadCase { "r9_too_many_patches",     kModelR9,   groupDocument ("R9", 400, ""), true, 297 },
    ReadCase { "text_between_patches",    kModelR6,   "<PatchSet><Product>R6</Product><Name>Imported</Name><Patches>"
                                                      "<PatchData/>  text  <PatchData/></Patches></PatchSet>", true, 2 },
    ReadCase { "missing_product",         kModelR6,   groupDocument ("", 3, ""), false, 0 },
    ReadCase { "foreign_product",         kModelR6,   groupDocument ("R9", 3, ""), false, 0 },
    ReadCase { "l6_refuses_r6",           kModelL6,   groupDocument ("R6", 3, ""), false, 0 },
    ReadCase { "product_case_counts",     kModelR9,   groupDocument ("r9", 3, ""), false, 0 },
    ReadCase { "r6_refuses_r6q",          kModelR6,   groupDocument ("R6Q", 3, ""), false, 0 },
    ReadCase { "artist_reads_r4ko",       kModelR48Te, groupDocument ("R4Ko", 3, ""), true, 3 },
    ReadCase { "artist_refuses_other",    kModelR48Te, groupDocument ("R4.8Pa", 3, ""), false, 0 },
    ReadCase { "r4ko_refuses_artist",     kModelsR4Ko, groupDocument ("R4.8Te", 3, ""), false, 0 },
    ReadCase { "r6v2_without_version",    kModelR6v2, groupDocument ("R6Q", 3, "", ""), false, 0 },
    ReadCase { "r6v2_version_0",          kModelR6v2, groupDocument ("R6Q", 3, "", "<Version>0</Version>"), true, 3 },
    ReadCase { "r6v2_version_2",          kModelR6v2, groupDocument ("R6Q", 3, "", "<Version>2</Version>"), false, 0 },
    ReadCase { "r6v2_version_text",       kModelR6v2, groupDocument ("R6Q", 3, "", "<Version>x</Version>"), true, 3 },
    ReadCase { "r6v2_r6_without_version", kModelR6v2, groupDocument ("R6", 3, "", ""), false, 0 },
    ReadCase { "r6_without_version",      kModelR6,   groupDocument ("R6", 3, "", ""), true, 3 },
    ReadCase { "no_patches",              kModelR6,   "<PatchSet><Product>R6</Product><Name>Imported</Name></PatchSet>", false, 0 },
    ReadCase { "empty_patches",           kModelR6,   "<PatchSet><Product>R6</Product><Name>Imported</Name><Patches/></PatchSet>", false, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PatchGroupReadTest, ArtistEditionKeepsItsOwnFlagsForAnR4KoGroup)
{
    PatchSet set (kModelR48Te);
    // An element Module4 with a child Prm1 lands in grid[4][1]: the numbers in the tags are the
    // zero-based grid indexes.
    ASSERT_TRUE (set.load (parse (groupDocument ("R4Ko", 2, "<Module4><Prm1>7</Prm1></Module4>")).get()));
    EXPECT_EQ (set.getPatch (1)->modelFlags, kModelR48Te);
    EXPECT_EQ (set.getPatch (1)->editBuf.grid[4][1], 7);
}

TEST (PatchGroupReadTest, MissingAndMalformedFilesFail)
{
    auto folder = tptest::makeScratchFolder ("group-read");
    PatchSet set (kModelR6);
    EXPECT_FALSE (set.loadFile (folder.getChildFile ("missing.r6a").getFullPathName()));
    // A path that exists but is a folder must fail like a missing file.
    EXPECT_FALSE (set.loadFile (folder.getFullPathName()));
    const auto broken = folder.getChildFile ("broken.r6a");
    // The closing tags of Patches and PatchSet have 21 characters together, so dropping 20 leaves
    // a lone "<" after the last patch and the document is not well formed.
    ASSERT_TRUE (broken.replaceWithText (groupDocument ("R6", 3, "").dropLastCharacters (20)));
    EXPECT_FALSE (set.loadFile (broken.getFullPathName()));
    // A null element is a valid argument that means failure, so callers may pass on the result of
    // a failed parse.
    EXPECT_FALSE (set.load (nullptr));
}

TEST (PatchGroupReadTest, KnowsWhetherItsFileChangedOnDiskSinceItReadOrWroteIt)
{
    const auto folder = tptest::makeScratchFolder ("group-stamp");
    const auto file = folder.getChildFile ("g.r6a");
    PatchSet written (kModelR6);
    // The path is set before saving, because the question is answered for the file that filePath
    // names.
    written.filePath = file.getFullPathName();
    EXPECT_FALSE (written.isFileChangedOnDisk());   // nothing read or written yet
    ASSERT_TRUE (written.saveFile (file).wasOk());
    EXPECT_FALSE (written.isFileChangedOnDisk());

    PatchSet read (kModelR6);
    // The set has no path of its own during this load, so the file read becomes its own and its
    // stamp is taken. Setting the path first would be a different case from the import tested at
    // the end.
    ASSERT_TRUE (read.loadFile (file.getFullPathName()));
    read.filePath = file.getFullPathName();
    EXPECT_FALSE (read.isFileChangedOnDisk());

    // Another program rewrites it (same size, a later time), then removes it.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The same bytes go back, so the size cannot give the change away and the time alone has to.
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    // The time is pushed 5 seconds ahead because a rewrite this soon after the first write could
    // fall within the resolution of the file system's clock.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5)));
    EXPECT_TRUE (read.isFileChangedOnDisk());
    EXPECT_TRUE (written.isFileChangedOnDisk());
    ASSERT_TRUE (read.saveFile (file).wasOk());     // written by the set itself: in step again
    EXPECT_FALSE (read.isFileChangedOnDisk());
    // A file that has vanished counts as changed, just like a rewritten one.
    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (read.isFileChangedOnDisk());

    // A file read into a group that has a file of its own is an import: the own file's stamp stays.
    const auto other = folder.getChildFile ("other.r6a");
    ASSERT_TRUE (PatchSet (kModelR6).saveFile (other).wasOk());
    // filePath still names the deleted g.r6a, so reading other.r6a must not make the set look in
    // step with its own file.
    ASSERT_TRUE (read.loadFile (other.getFullPathName()));
    EXPECT_TRUE (read.isFileChangedOnDisk());
}

TEST (PatchGroupReadTest, FilesThatCouldHangOrExplodeTheParserAreRefused)
{
    // Group and single-patch files come from outside (library folders, downloads, imports). A
    // processing instruction followed by text inside an element makes the XML parser loop for
    // ever, and nested entities grow without bound: such files are refused, never parsed.
    const juce::String body = "<Product>R6</Product><Version>1</Version><Name>X</Name>"
                              "<Patches><PatchData><Name>A</Name></PatchData></Patches>";
    // In the last document the entity b stands for ten times a, which is 100 characters. That is
    // small on purpose: the file must be refused for declaring nested entities, not for the size
    // they reach.
    const juce::String documents[] = {
        "<PatchSet>" + body + "<?x?>text</PatchSet>",
        // A declaration cut to "<?>": the parser's declaration runs on to the next "?>", over
        // what would otherwise read as an unterminated CDATA section ending the document.
        "<?>\n<![CDATA[?>\n<PatchSet>" + body + "<?x?>text</PatchSet>",
        // "<!-->" opens a comment that the parser runs on to the next "-->", over what would
        // otherwise read as an unterminated CDATA section ending the document.
        "<PatchSet>" + body + "<!--><![CDATA[--><?x?>text</PatchSet>",
        "<!DOCTYPE P [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<PatchSet>" + body.replace ("<Name>X</Name>", "<Name>&b;</Name>") + "</PatchSet>",
    };
    const auto folder = tptest::makeScratchFolder ("group-read-unsafe");

    for (auto& text : documents)
    {
        SCOPED_TRACE (text);
        // Each round gets fresh file names, so no document is tested against a file left by the
        // round before.
        const auto group = folder.getNonexistentChildFile ("group", ".r6a");
        ASSERT_TRUE (group.replaceWithText (text));
        PatchSet set (kModelR6);
        // If one of the endless documents did reach the parser, this call would not return, so
        // such a failure shows as a test that hangs and not as a failed expectation.
        EXPECT_FALSE (set.loadFile (group.getFullPathName()));
        EXPECT_EQ (set.name, "");

        const auto single = folder.getNonexistentChildFile ("single", ".r6p");
        // Replacing the name together with its ">" changes the opening and the closing tag of the
        // root at once, so the same trick is tried on the single-patch reader. The patch elements
        // inside keep their tags.
        ASSERT_TRUE (single.replaceWithText (text.replace ("PatchSet>", "PatchData>")));
        EXPECT_FALSE (set.loadPatchFile (single.getFullPathName(), 0));
    }
}

//==============================================================================
class GroupConversionTest : public tptest::PatchInstallTest {};

TEST_F (GroupConversionTest, AnR6GroupBecomesAFullR9Memory)
{
    // Module 4 of the R6 file holds a value the R9 must not inherit: it is no effect module there.
    const auto body = "<Module0><Prm0>1</Prm0><Prm1>5</Prm1><Prm2>33</Prm2></Module0>"
                      "<Module3><Prm0>80</Prm0><Prm1>5</Prm1><Prm3>4</Prm3></Module3>"
                      "<Module4><Prm5>77</Prm5></Module4>";
    PatchSet set (kModelR9);
    // The conversion does not write to this cell from the R6 data, so the old 55 would survive if
    // the slot were not initialised first.
    set.getPatch (0)->editBuf.grid[4][5] = 55;   // stale cell of the slot before the load
    ASSERT_TRUE (set.load (parse (groupDocument ("R6", 100, body)).get()));
    // The count is 297 and not 100, because a converted group fills the whole memory: the slots
    // behind the R6 patches get initial patches.
    EXPECT_EQ (set.getCount(), 297);

    for (int i = 0; i < 100; ++i)
    {
        // The R6 level row, module 3, spreads over R9 module 9: params 0, 1 and 3 go to cells 2, 3
        // and 5. The total value gives 5 + 6 = 11, and the pedal code gives (4 + 6) * 16 = 0xA0.
        const auto& g = set.getPatch (i)->editBuf.grid;
        ASSERT_EQ (set.getPatch (i)->editBuf.name, "P" + juce::String (i));
        ASSERT_EQ (set.getPatch (i)->modelFlags, kModelR9);
        ASSERT_EQ (g[0][0], 1);
        ASSERT_EQ (g[0][1], 12);     // R6 effect 5 is R9 effect 12
        ASSERT_EQ (g[0][2], 33);
        ASSERT_EQ (g[1][1], 0);      // R6 effect 0 is not in the table's range of R9 numbers
        ASSERT_EQ (g[3][1], 1);      // not an R6 effect module: the R9 initial effect
        ASSERT_EQ (g[4][5], 0);
        ASSERT_EQ (g[9][2], 80);     // level
        ASSERT_EQ (g[9][3], 11);     // first total value 5 > 3: plus 6
        ASSERT_EQ (g[9][5], 0xA0);   // pedal code 4
        ASSERT_EQ (g[11][1], 3);
        ASSERT_EQ (set.getPatch (i)->editBuf.moduleCount, 12);
    }

    // Slot 100 is the first without a source patch. From there on the patches must be initial ones
    // without a name, and not copies of the last converted patch.
    for (int i = 100; i < 297; ++i)
    {
        ASSERT_TRUE (set.getState()->isInitialPatch (set, *set.getPatch (i))) << i;
        ASSERT_TRUE (set.getPatch (i)->editBuf.name.isEmpty());
    }
}

TEST_F (GroupConversionTest, AnR6QGroupBecomesAnR9MemoryWithItsPedalCodes)
{
    const auto body = "<Module5><Prm0>1</Prm0><Prm1>4</Prm1></Module5>"
                      "<Module6><Prm0>90</Prm0><Prm1>7</Prm1><Prm3>114</Prm3></Module6>";
    PatchSet set (kModelR9);
    ASSERT_TRUE (set.load (parse (groupDocument ("R6Q", 40, body)).get()));
    EXPECT_EQ (set.getCount(), 297);

    // Slot 39 is the last one with a source patch. The pedal value 114 is 0x72, whose upper four
    // bits are the module code 7 named below.
    const auto& g = set.getPatch (39)->editBuf.grid;
    EXPECT_EQ (g[5][0], 1);
    EXPECT_EQ (g[5][1], 12);    // R6Q effect 4 is R9 effect 12
    EXPECT_EQ (g[9][2], 90);
    EXPECT_EQ (g[9][3], 10);    // 7 > 6: plus 3
    EXPECT_EQ (g[9][5], 0);     // module code 7: no R9 target
    // In an initial R9 patch the cells 8/0 and 8/1 hold 1 and 150, so both values here were
    // written by the conversion and are not left from the initialisation.
    EXPECT_EQ (g[8][0], 0);
    EXPECT_EQ (g[8][1], 165);
    EXPECT_TRUE (set.getState()->isInitialPatch (set, *set.getPatch (40)));
}

TEST_F (GroupConversionTest, AnR6GroupBecomesAnR6v2Memory)
{
    const auto body = "<Module2><Prm0>1</Prm0><Prm1>7</Prm1><Prm2>2495</Prm2><Prm3>1500</Prm3></Module2>"
                      "<Module3><Prm0>70</Prm0><Prm1>4</Prm1><Prm3>4</Prm3></Module3>";
    PatchSet set (kModelR6v2);
    ASSERT_TRUE (set.load (parse (groupDocument ("R6", 10, body)).get()));
    EXPECT_EQ (set.getCount(), 100);

    // The R6 level row becomes module 6 here. The two pedal expectations for this target, 4 to
    // 0x80 and 7 to 0xB0, both fit (code + 4) * 16, where the R9 adds 6 instead.
    const auto& g = set.getPatch (9)->editBuf.grid;
    EXPECT_EQ (g[2][1], 57);
    EXPECT_EQ (g[2][2], 1245);   // effect 57: 2495 - 1250
    EXPECT_EQ (g[6][0], 70);
    EXPECT_EQ (g[6][1], 7);      // 4 > 3: plus 3
    EXPECT_EQ (g[6][3], 0x80);
    // The set was made with the single flag kModelR6v2, yet its converted patches carry the flags
    // of the whole family.
    EXPECT_EQ (set.getPatch (9)->modelFlags, kModelsR6v2);
    EXPECT_TRUE (set.getState()->isInitialPatch (set, *set.getPatch (10)));
}

// Cells near the int limits: each is bounded to its field before the conversion adds offsets,
// so the converted values are those of the field's own extremes.
struct ExtremeCase
{
    const char* name;
    juce::uint32 setFlags;
    const char* product;
    // One or more module elements, put into both patches of the document; cells not named here are
    // absent from it.
    const char* body;
    // The place of the checked cell in the converted grid, which often differs from its place in
    // the source.
    int module, param, expected;
};
void PrintTo (const ExtremeCase& c, std::ostream* os) { *os << c.name; }

class GroupConversionOfExtremeCells : public tptest::PatchInstallTest, public ::testing::WithParamInterface<ExtremeCase> {};

TEST_P (GroupConversionOfExtremeCells, AreBoundedBeforeTheyAreConverted)
{
    const auto& c = GetParam();
    PatchSet set (c.setFlags);
    ASSERT_TRUE (set.load (parse (groupDocument (c.product, 2, c.body)).get()));
    // Looks at the second patch, so the bounding has to work beyond the first one.
    EXPECT_EQ (set.getPatch (1)->editBuf.grid[c.module][c.param], c.expected);
}

// Bounding first keeps the sums small: the greatest total value becomes 7 + 6 = 13 for the R9 and
// 7 + 3 = 10 for the R6v2, and from an R6Q 15 + 3 = 18. A negative pedal code becomes 0 and stays
// 0, without the offset that would give 0x60. 99999999999 does not even fit an int, and ends at
// 8191, the maximum of 13 bits.
INSTANTIATE_TEST_SUITE_P (Cells, GroupConversionOfExtremeCells, ::testing::Values (
    // R6 level row: total value 3 bits (7 > 3: plus 6), pedal code 3 bits (7: ((7 + 6) * 16) & 0xF0)
    ExtremeCase { "r6_to_r9_total_value",  kModelR9,   "R6",  "<Module3><Prm1>2147483647</Prm1></Module3>", 9, 3, 13 },
    ExtremeCase { "r6_to_r9_pedal_code",   kModelR9,   "R6",  "<Module3><Prm3>2147483647</Prm3></Module3>", 9, 5, 0xD0 },
    ExtremeCase { "r6_to_r9_negative",     kModelR9,   "R6",  "<Module3><Prm3>-2147483648</Prm3></Module3>", 9, 5, 0 },
    ExtremeCase { "r6_to_r6v2_pedal_code", kModelR6v2, "R6",  "<Module3><Prm3>2147483647</Prm3></Module3>", 6, 3, 0xB0 },
    ExtremeCase { "r6_to_r6v2_total",      kModelR6v2, "R6",  "<Module3><Prm1>2147483647</Prm1></Module3>", 6, 1, 10 },
    ExtremeCase { "r6_to_r6v2_time",       kModelR6v2, "R6",  "<Module0><Prm1>7</Prm1><Prm2>-2147483648</Prm2></Module0>", 0, 2, 0 },
    // R6Q level row: total value 4 bits (15 > 6: plus 3)
    ExtremeCase { "r6q_to_r9_total_value", kModelR9,   "R6Q", "<Module6><Prm1>2147483647</Prm1></Module6>", 9, 3, 18 },
    ExtremeCase { "r6q_to_r9_pedal_code",  kModelR9,   "R6Q", "<Module6><Prm3>2147483647</Prm3></Module6>", 9, 5, 0x1F },
    // a group of the model's own: every carried cell within its field, the rest within 16 bits
    ExtremeCase { "r9_own_cell",           kModelR9,   "R9",  "<Module0><Prm2>99999999999</Prm2></Module0>", 0, 2, 8191 },
    ExtremeCase { "r6_cell_without_field", kModelR6,   "R6",  "<Module4><Prm0>-99999999999</Prm0></Module4>", 4, 0, -0xFFFF }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (GroupConversionTest, AnUnreadableOrEmptyTableIsReadOnceAndLoggedOncePerLoad)
{
    const auto table = resourceFile ("R9", "R6ToR9ConvertTable.xml");

    for (auto* content : { "no document at all", "<Table></Table>" })
    {
        SCOPED_TRACE (content);
        ASSERT_TRUE (table.replaceWithText (content));
        // Has to follow the rewrite of the file and precede the load. Otherwise a table already in
        // memory would be used and the damaged file would not be opened.
        resetConversionTables();
        tptest::CapturingLogger log;
        PatchSet set (kModelR9);
        ASSERT_TRUE (set.load (parse (groupDocument ("R6", 100, "<Module0><Prm1>5</Prm1></Module0>")).get()));

        // All 100 patches need the table, so a reader that tried again for each patch would log
        // 100 lines where one is allowed.
        int tableLines = 0;
        for (auto& line : log.getLines())
            tableLines += line.contains ("R6ToR9ConvertTable.xml") ? 1 : 0;
        EXPECT_EQ (tableLines, 1);
        EXPECT_EQ (set.getPatch (0)->editBuf.grid[0][1], 0);    // as for a missing table
        EXPECT_EQ (set.getPatch (99)->editBuf.grid[0][1], 0);

        // the next load tries the file again
        tptest::CapturingLogger again;
        // There is no resetConversionTables before this load: a failed read must not be remembered
        // beyond the load it happened in, so that a repaired file takes effect.
        ASSERT_TRUE (set.load (parse (groupDocument ("R6", 3, "")).get()));
        EXPECT_TRUE (again.contains ("R6ToR9ConvertTable.xml"));
    }
}

//==============================================================================
class PatchSearchTest : public tptest::PatchInstallTest {};

TEST_F (PatchSearchTest, KeywordSearchAddsOneCopyPerMatchingKeyword)
{
    PatchSet artist (kModelR48Wo);
    juce::Array<PatchData> found;
    // Initial patches of an artist edition carry the tag, so all 100 slots match, and the copies
    // keep their slot order and index.
    artist.collectPatchesWithKeyword (found, "Artist");
    EXPECT_EQ (found.size(), 100);
    EXPECT_EQ (found[5].index, 5);

    PatchSet r6 (kModelR6);
    r6.setCount (10);
    auto& tagged = *r6.getPatch (4);
    tagged.hasKeywords = true;
    // The comparison respects case and duplicates are not merged: two of the three keywords match,
    // so patch 4 is found twice.
    tagged.keywords = juce::StringArray ({ "Rock", "rock", "Rock" });
    r6.getPatch (20)->hasKeywords = true;   // past the count
    r6.getPatch (20)->keywords.add ("Rock");
    r6.getPatch (5)->keywords.add ("Rock"); // hasKeywords not set

    // Emptied so that the size checked below belongs to this search alone.
    found.clear();
    r6.collectPatchesWithKeyword (found, "Rock");
    ASSERT_EQ (found.size(), 2);
    EXPECT_EQ (found[1].index, 4);

    PatchSet r9 (kModelR9);
    r9.getPatch (0)->hasKeywords = true;
    r9.getPatch (0)->keywords.add ("Rock");
    found.clear();
    // The set holds a keyword that would match elsewhere, so the empty result comes from the model
    // and not from a lack of data.
    r9.collectPatchesWithKeyword (found, "Rock");
    r9.collectPatchesUsingType (found, -1, -1, true);
    EXPECT_TRUE (found.isEmpty()) << "the R9 strategy has no searches";
}

TEST_F (PatchSearchTest, R4TypeSearch)
{
    PatchSet set (kModelsR4Ko);
    set.setCount (5);
    // Cell 0 of a module row switches it on and cell 1 holds its type, so patch 0 uses module 3
    // with type 2. Patch 4 stays untouched and must not turn up in any case.
    set.getPatch (0)->editBuf.grid[3][0] = 1;
    set.getPatch (0)->editBuf.grid[3][1] = 2;
    set.getPatch (1)->editBuf.grid[6][0] = 1;    // module 6 never counts
    set.getPatch (2)->editBuf.grid[10][3] = 1;   // module 10 counts by its cell 3
    set.getPatch (3)->editBuf.name = "Named";    // edited

    // A module or type of -1 means any. In these cases the edited flag adds the named patch 3 but
    // not patch 1, whose grid was changed in module 6. A module number past the grid gives an
    // empty result.
    struct Case { const char* name; int module, type; bool edited; std::vector<int> indexes; };
    const Case cases[] = {
        { "any_module",          -1, -1, false, { 0, 2 } },
        { "any_module_edited",   -1, -1, true,  { 0, 2, 3 } },
        { "module_any_type",      3, -1, false, { 0 } },
        { "module_and_type",      3,  2, false, { 0 } },
        { "other_type",           3,  1, false, {} },
        { "other_type_edited",    3,  1, true,  { 3 } },
        { "module_outside_grid", 40,  1, false, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Array<PatchData> found;
        set.collectPatchesUsingType (found, c.module, c.type, c.edited);
        std::vector<int> indexes;
        for (auto& p : found)
            indexes.push_back (p.index);
        EXPECT_EQ (indexes, c.indexes);
    }
}

TEST_F (PatchSearchTest, R6TypeSearchAddsOneCopyPerModuleShownInRowZero)
{
    PatchSet set (kModelL6);
    set.setCount (3);
    // The search takes a type while the grid holds effect numbers, so the type is translated
    // first; the assertion pins type 2 to effect 5.
    const int phaser = effectNumberOfTypeR6 (2);
    ASSERT_EQ (phaser, 5);
    auto& g = set.getPatch (1)->editBuf.grid;
    g[1][0] = 1; g[1][1] = phaser; g[1][2] = 42;
    g[2][0] = 1; g[2][1] = phaser; g[2][2] = 43;
    set.getPatch (2)->editBuf.name = "Edited";

    juce::Array<PatchData> found;
    // Both matches lie in patch 1, in modules 1 and 2. Each gives a copy of its own with the
    // matching row moved to row 0, which is how the caller sees which module was meant.
    set.collectPatchesUsingType (found, 0, 2, false);
    ASSERT_EQ (found.size(), 2);
    EXPECT_EQ (found[0].editBuf.grid[0][2], 42);
    EXPECT_EQ (found[1].editBuf.grid[0][2], 43);
    EXPECT_EQ (found[1].editBuf.grid[2][2], 43) << "the other rows stay";

    found.clear();
    set.collectPatchesUsingType (found, 0, 2, true);
    // That makes 2 + 1 for patch 1 and 3 for patch 2, so three modules take part; the unchanged
    // patch 0 adds nothing.
    EXPECT_EQ (found.size(), 6) << "patch 1: two matches and itself for module 0; patch 2 once per module";

    found.clear();
    // With this model a search for module 1 finds nothing, although patch 1 has that module
    // switched on and edited patches are asked for.
    set.collectPatchesUsingType (found, 1, -1, true);
    EXPECT_TRUE (found.isEmpty());

    found.clear();
    // Without a type the patch is added once, however many of its modules are switched on.
    set.collectPatchesUsingType (found, -1, -1, false);
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0].index, 1);
}

TEST (PatchGroupWriteTest, TheStreamedFileHoldsTheSameDocumentAsTheElementTree)
{
    PatchSet set (kModelR6);
    // Quotes, angle brackets and the ampersand need escaping in XML, so a writer that puts out raw
    // text would yield a broken or different document.
    set.name = "Tom & \"Jerry\" <'live'>";
    auto& patch = *set.getPatch (2);
    patch.editBuf.name = "a<b>&c";
    patch.tooltip = "line\nbreak\ttab \xc3\xa9";
    patch.tooltip = juce::String::fromUTF8 (patch.tooltip.toRawUTF8());
    patch.hasKeywords = true;
    // The empty keyword is there to be lost: it is written as an element without text, and reading
    // gives back "R&B" alone.
    patch.keywords = juce::StringArray ({ "R&B", "" });
    patch.version = "1.0";
    // These two cells have no field in the R6 layout, so the extremes of int show how the writer
    // and the reader treat values that nothing has bounded before.
    patch.editBuf.grid[4][10] = std::numeric_limits<int>::min();
    patch.editBuf.grid[4][9] = std::numeric_limits<int>::max();

    const auto file = tptest::makeScratchFolder ("group-stream").getChildFile ("g.r6a");
    ASSERT_TRUE (set.saveFile (file).wasOk());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto streamed = juce::parseXML (file);
    ASSERT_NE (streamed, nullptr);
    juce::XmlElement tree ("PatchSet");
    ASSERT_TRUE (set.save (&tree));
    // The tree is turned to text and parsed again, so that both sides have gone through the same
    // parser before they are compared.
    auto treeAsRead = juce::parseXML (tree.toString());   // empty texts drop out on both sides
    ASSERT_NE (treeAsRead, nullptr);
    // The second argument lets the order of attributes differ; the order of the elements still
    // counts.
    EXPECT_TRUE (streamed->isEquivalentTo (treeAsRead.get(), true));

    PatchSet back (kModelR6);
    ASSERT_TRUE (back.loadFile (file.getFullPathName()));
    EXPECT_EQ (back.name, set.name);
    EXPECT_EQ (back.getPatch (2)->editBuf.name, "a<b>&c");
    EXPECT_EQ (back.getPatch (2)->tooltip, patch.tooltip);
    EXPECT_EQ (back.getPatch (2)->keywords, juce::StringArray ("R&B"));
    // written as they are; read back within what a cell without a field may hold
    EXPECT_EQ (back.getPatch (2)->editBuf.grid[4][10], -kWidestCellValue);
    EXPECT_EQ (back.getPatch (2)->editBuf.grid[4][9], kWidestCellValue);
}

//==============================================================================
TEST (PatchFileSafetyTest, AFailedWriteKeepsTheOldFile)
{
    auto folder = tptest::makeScratchFolder ("safe-write");
    PatchSet set (kModelR6);
    set.name = "Old";
    const auto file = folder.getChildFile ("g.r6a");
    ASSERT_TRUE (set.saveFile (file).wasOk());
    const auto oldText = file.loadFileAsString();

    // A target that is a folder, and a target below a file: both refused, nothing replaced.
    const auto folderTarget = folder.getChildFile ("folder.r6a");
    ASSERT_TRUE (folderTarget.createDirectory());
    // Puts something into the folder, so that a save that removed or replaced the target would
    // lose a file the next check looks for.
    ASSERT_TRUE (folderTarget.getChildFile ("inside").replaceWithText ("x"));
    EXPECT_FALSE (set.saveFile (folderTarget).wasOk());
    EXPECT_TRUE (folderTarget.getChildFile ("inside").existsAsFile());
    EXPECT_FALSE (set.saveFile (file.getChildFile ("below-a-file.r6a")).wasOk());
    // The single-patch writer has to refuse a path below a file in the same way as the group
    // writer.
    EXPECT_FALSE (set.getPatch (0)->saveSinglePatchFile (file.getChildFile ("p.r6p")).wasOk());
    EXPECT_EQ (file.loadFileAsString(), oldText);

    // A group that cannot write itself leaves the old file as it was.
    PatchSet noModel (0x400);
    EXPECT_FALSE (noModel.saveFile (file).wasOk());
    // The old text must survive a write that fails inside the set itself, and not just one with a
    // bad target.
    EXPECT_EQ (file.loadFileAsString(), oldText);

    // The rename of a finished write replaces the old file, and no temporary file stays.
    set.name = "New";
    ASSERT_TRUE (set.saveFile (file).wasOk());
    PatchSet back (kModelR6);
    ASSERT_TRUE (back.loadFile (file.getFullPathName()));
    EXPECT_EQ (back.name, "New");
    // The search is not recursive and counts files alone: folder.r6a is a directory and "inside"
    // lies below it, so the one file left is g.r6a.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}
