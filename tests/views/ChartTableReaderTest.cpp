// The chart table file as the tiles read it (rows, coefficients, odd and hostile numbers), and
// the per-family tables that the tiles share for the run.
#include "ChartFixtures.h"

#include "base/TextHelpers.h"
#include "views/LaderchartComponentR9.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using namespace T913;

// Checks how chart table files are read and how the tables are then kept. Each test that needs a
// file points the program at a scratch install folder, writes a small RadarchartTable.xml into one
// model's folder, and reads it back through the loaders, through ChartTables or through a tile.
// The install object has to exist before anything is written or read, since making it redirects
// the folder lookup and forgets tables read earlier. ChartTables::ensure does the reading and
// ChartTables::current only looks, so the shared-table tests alternate writes, ensure calls and
// counts to show when a file is opened again.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

/** An install folder of the test's own, whose model folders get chart tables as the test says. */
class ScratchInstall
{
public:
    // The members are built in the order they are declared, so the folder exists before the
    // install object takes its path. On the way out the install object goes first and forgets the
    // tables.
    ScratchInstall() : folder (tptest::makeScratchFolder ("chart-install")), install (folder) {}

    void write (juce::uint32 modelFlags, const juce::String& text)
    {
        auto file = folder.getChildFile ("resources").getChildFile (AppPaths::getModelFolderName (modelFlags))
                        .getChildFile ("RadarchartTable.xml");
        // The model's folder may not exist yet, and writing a file into a missing folder fails.
        file.getParentDirectory().createDirectory();
        // A failed assertion leaves only this method, so the calling test still runs on and
        // reports its own mismatches as well.
        ASSERT_TRUE (file.replaceWithText (text));
    }

    void copySeed (juce::uint32 modelFlags, const char* seed)
    {
        write (modelFlags, tptest::testDataFolder().getChildFile ("charttables").getChildFile (seed).loadFileAsString());
    }

private:
    juce::File folder;
    tpchart::ScopedInstall install;
};

juce::String table (const juce::String& body)   { return "<?xml version=\"1.0\"?>\n<RadarchartTable>" + body + "</RadarchartTable>"; }

//==============================================================================
using Rows = std::vector<std::vector<int>>;
struct ReadCase
{
    const char* name;
    const char* seed;        // a file of tests/data/charttables, or
    const char* text;        // the file's text; neither: no file
    // An empty inner vector is a row that is present without numbers. It keeps its place, so the
    // rows after it keep their indexes.
    Rows rows;
    std::vector<float> coefficients;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

class ChartTableReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P (ChartTableReader, ReadsRowsAndCoefficients)
{
    const auto& c = GetParam();
    ScratchInstall install;
    // The seed wins over the text. An empty text still writes a file of no length, while two null
    // pointers write nothing, which keeps "empty_file" and "missing_file" apart.
    if (c.seed != nullptr)
        install.copySeed (kModelR6, c.seed);
    else if (c.text != nullptr)
        install.write (kModelR6, c.text);

    juce::Array<juce::Array<int>> rows;
    juce::Array<float> coefficients;
    loadModuleTable (rows, kModelR6);
    // Coefficients are loaded for any model asked for: the R6 folder is used here although the
    // shared R6 table leaves them out. That choice is made in ChartTables::ensure, not in this
    // loader.
    loadCoefficients (coefficients, kModelR6);

    // The sizes must agree before the loop, because the expected rows are indexed by the position
    // of the rows that were read.
    ASSERT_EQ (rows.size(), (int) c.rows.size());
    for (int r = 0; r < rows.size(); ++r)
    {
        const auto& row = rows.getReference (r);
        EXPECT_EQ (std::vector<int> (row.begin(), row.end()), c.rows[(size_t) r]) << "row " << r;
    }
    ASSERT_EQ (coefficients.size(), (int) c.coefficients.size());
    for (int i = 0; i < coefficients.size(); ++i)
        EXPECT_FLOAT_EQ (coefficients[i], c.coefficients[(size_t) i]) << "coefficient " << i;
}

// A bad number keeps its place as 0, so "1.25", "x" and an empty element give 1.25, 0, 0. A bad
// document gives nothing at all: the unfinished one already holds a Prm of 1, yet no row is
// expected from it. Elements that are not rows, such as Note, take no index. The names become test
// names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Files, ChartTableReader, ::testing::Values (
    ReadCase { "prm_prm_other_and_empty_rows", "rows_prm_prm_other.xml", nullptr, { { 3, 5, 7 }, {}, { 2, 4, 6, 8, 10 } }, {} },
    ReadCase { "r9_like_table", "r9_like_table.xml", nullptr,
               { { 0, 6, 0, 0, 1 }, { 7, 0, 0, 0, 2 }, { 0, 0, 2, 6, 0 }, { 0, 0, 0, 0, 0 } }, { 0.5f, 0.6f, 0.5f, 0.45f, 0.5f } },
    // Tags in any case; C-style integers, saturated; an element's own text only; the first
    // coefficient list only; numbers a float cannot hold read as 0.
    ReadCase { "odd_numbers", "odd_numbers.xml", nullptr, { { 12, 0, -7, 4, 0, kMax, kMin, 4 } },
               { 0, 0, 0, 0, 0, 3.4e38f, -0.25f, 0.75f, 0 } },
    ReadCase { "short_rows", "short_rows.xml", nullptr, { { 4 }, {} }, { 1, 2 } },
    ReadCase { "rows_between_other_elements", nullptr, "<T><Module><Prm>1</Prm></Module><Note/><Module><Prm>2</Prm></Module></T>",
               { { 1 }, { 2 } }, {} },
    ReadCase { "coefficients_without_rows", nullptr, "<T><Coefficient><A>1.25</A><B>x</B><C/></Coefficient></T>", {}, { 1.25f, 0, 0 } },
    ReadCase { "unfinished_document", nullptr, "<T><Module><Prm>1</Prm>", {}, {} },
    ReadCase { "document_type_refused", nullptr, "<!DOCTYPE T [<!ENTITY e \"1\">]><T><Module><Prm>&e;</Prm></Module></T>", {}, {} },
    ReadCase { "empty_file", nullptr, "", {}, {} },
    ReadCase { "missing_file", nullptr, nullptr, {}, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ChartTableReader, NoFileGivesNoPath)
{
    ScratchInstall install;
    EXPECT_EQ (radarTablePath (kModelL6), juce::File());
    // A table without any rows is enough, as the path depends on the file being there and not on
    // what it holds.
    install.write (kModelL6, table ({}));
    EXPECT_TRUE (radarTablePath (kModelL6).existsAsFile());
    EXPECT_EQ (radarTablePath (kModelL6).getFileName(), "RadarchartTable.xml");
    EXPECT_EQ (radarTablePath (kModelL6).getParentDirectory().getFileName(), "L6");
}

//==============================================================================
struct FloatCase { const char* text; float expected; };
void PrintTo (const FloatCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LeadingFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P (LeadingFloat, ReadsAsCDoesAndStaysFinite)
{
    EXPECT_FLOAT_EQ (parseLeadingFloat (GetParam().text), GetParam().expected);
}

// "  -1.5e2x" skips the blanks, reads -1.5 times 100 and stops at the x. "1e" has no exponent
// digits, so the 1 stands alone. Unlike C's strtof, a number too large for a float, "inf" and
// "nan" all give 0, so no infinity reaches the chart sums.
INSTANTIATE_TEST_SUITE_P (Texts, LeadingFloat, ::testing::Values (
    FloatCase { "0.9", 0.9f }, FloatCase { "  -1.5e2x", -150.0f }, FloatCase { "+.5", 0.5f }, FloatCase { "7.", 7.0f },
    FloatCase { "1e", 1.0f }, FloatCase { "2E+1", 20.0f }, FloatCase { "e5", 0.0f }, FloatCase { ".", 0.0f }, FloatCase { "", 0.0f },
    FloatCase { "-", 0.0f }, FloatCase { "0.000125e3", 0.125f }, FloatCase { "123456789012345678901234", 1.2345679e23f },
    FloatCase { "0.00000000000000000000000000000000000000000000000000001", 0.0f },
    FloatCase { "3.4e38", 3.4e38f }, FloatCase { "4e38", 0.0f }, FloatCase { "-4e38", 0.0f }, FloatCase { "1e999", 0.0f },
    FloatCase { "1e99999999999999999999", 0.0f }, FloatCase { "1e-99999999999999999999", 0.0f },
    FloatCase { "nan", 0.0f }, FloatCase { "inf", 0.0f }, FloatCase { "-infinity", 0.0f }));

TEST (LeadingFloat, AThousandDigitsStayFinite)
{
    EXPECT_EQ (parseLeadingFloat (juce::String::repeatedString ("9", 1000)), 0.0f);
    // The digits alone are 1e-1001, far below the smallest float, and the exponent alone is far
    // above the largest; together they make 100. Neither part may be cut off before they are
    // combined.
    EXPECT_FLOAT_EQ (parseLeadingFloat ("0." + juce::String::repeatedString ("0", 1000) + "1e1003"), 100.0f);
}

//==============================================================================
// The tables the tiles share: one per family, read while empty, then kept for the run.
class SharedChartTables : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty set of
    // tables and a folder of its own.
    ScratchInstall install;

    // The family pointer is not checked, so these helpers take only flags of the table-driven
    // models; R4 flags have no family and give null.
    static int rowCount (juce::uint32 flags)         { return ChartTables::current (*chartTableFamilyOf (flags))->rows.size(); }
    static int coefficientCount (juce::uint32 flags) { return ChartTables::current (*chartTableFamilyOf (flags))->coefficients.size(); }
    static void ensure (juce::uint32 flags)          { ChartTables::ensure (*chartTableFamilyOf (flags)); }
};

TEST_F (SharedChartTables, ATableOnceReadIsKeptForTheRun)
{
    install.write (kModelR6, table ("<Module><Prm>1</Prm></Module>"));
    ensure (kModelR6);
    EXPECT_EQ (rowCount (kModelR6), 1);

    install.write (kModelR6, table ("<Module><Prm>1</Prm></Module><Module><Prm>2</Prm></Module>"));
    ensure (kModelR6);
    EXPECT_EQ (rowCount (kModelR6), 1) << "never read again while it holds rows";

    // Only forgetting the tables lets the two-row file be seen.
    ChartTables::reset();
    ensure (kModelR6);
    EXPECT_EQ (rowCount (kModelR6), 2);
}

TEST_F (SharedChartTables, AMissingFileIsLookedForAgain)
{
    ensure (kModelL6);
    EXPECT_EQ (rowCount (kModelL6), 0);
    install.write (kModelL6, table ("<Module><Prm>1</Prm></Module>"));
    EXPECT_EQ (rowCount (kModelL6), 0) << "current never reads";
    ensure (kModelL6);
    EXPECT_EQ (rowCount (kModelL6), 1);
}

TEST_F (SharedChartTables, CoefficientsAreReadWhileEmpty)
{
    install.write (kModelR9, table ("<Module><Prm>1</Prm></Module>"));
    ensure (kModelR9);
    EXPECT_EQ (rowCount (kModelR9), 1);
    EXPECT_EQ (coefficientCount (kModelR9), 0);

    // The file now offers two rows, the empty Module counting as one, and two coefficients. Rows
    // and coefficients are judged separately, so only the empty coefficient list is filled.
    install.write (kModelR9, table ("<Module><Prm>1</Prm></Module><Module/><Coefficient><V>1</V><V>2</V></Coefficient>"));
    ensure (kModelR9);
    EXPECT_EQ (rowCount (kModelR9), 1) << "the rows were not empty";
    EXPECT_EQ (coefficientCount (kModelR9), 2);
}

TEST_F (SharedChartTables, UnscaledFamiliesReadNoCoefficients)
{
    install.write (kModelR6, table ("<Module><Prm>1</Prm></Module><Coefficient><V>1</V></Coefficient>"));
    ensure (kModelR6);
    EXPECT_EQ (coefficientCount (kModelR6), 0);
}

TEST_F (SharedChartTables, TheR6v2FamilyReadsTheR6QFolderOnce)
{
    install.write (kModelR6Q, table ("<Module><Prm>3</Prm></Module><Coefficient><V>1</V></Coefficient>"));
    ensure (kModelR6v2);
    EXPECT_EQ (rowCount (kModelR6Q), 1);
    // This compares identity, not contents: both flags must lead to the very same table.
    EXPECT_EQ (ChartTables::current (*chartTableFamilyOf (kModelR6Q)), ChartTables::current (*chartTableFamilyOf (kModelR6v2)));
}

TEST_F (SharedChartTables, FamiliesKeepTablesOfTheirOwn)
{
    install.write (kModelR6, table ("<Module><Prm>1</Prm></Module>"));
    install.write (kModelL6, table ("<Module><Prm>1</Prm></Module><Module><Prm>2</Prm></Module>"));
    ensure (kModelR6);
    ensure (kModelL6);
    EXPECT_EQ (rowCount (kModelR6), 1);
    EXPECT_EQ (rowCount (kModelL6), 2);
    // R9 was never read, and the other families' rows must not show up under it.
    EXPECT_EQ (rowCount (kModelR9), 0);
}

TEST_F (SharedChartTables, TheFirstTileReadsAndLaterTilesShare)
{
    // Without a catalogue every effect number reads as type 0.
    install.write (kModelR9, table ("<Module><Prm>4</Prm><Prm>2</Prm><Prm>0</Prm><Prm>0</Prm><Prm>0</Prm></Module>"
                                    "<Coefficient><V>1</V><V>0.5</V><V>1</V><V>1</V><V>1</V></Coefficient>"));
    PatchData patch;
    patch.editBuf.setCell (0, 0, 1);
    LaderchartComponentR9 first (patch, nullptr);
    // Only unit 0 is on, and its type 0 picks the single row: 4 tenths times 1 is 0.4, and on the
    // next axis 2 tenths times 0.5 is 0.1.
    EXPECT_FLOAT_EQ (first.getChartValues()[0], 0.4f);
    EXPECT_FLOAT_EQ (first.getChartValues()[1], 0.1f);

    install.write (kModelR9, table ("<Module><Prm>9</Prm></Module>"));
    LaderchartComponentR9 second (patch, nullptr);
    EXPECT_FLOAT_EQ (second.getChartValues()[0], 0.4f) << "the table of the first tile";
}

TEST_F (SharedChartTables, WithoutATableEveryValueIsZero)
{
    PatchData patch;
    // Nine units cover the largest family, so the zeros come from the missing table and not from
    // units that are off.
    for (int unit = 0; unit < 9; ++unit)
        patch.editBuf.setCell (unit, 0, 1);
    for (auto flags : { kModelR6, kModelL6, kModelR9, kModelR6Q })
    {
        auto tile = createLaderchartComponent (flags, patch, nullptr);
        for (auto v : tile->getChartValues())
            EXPECT_EQ (v, 0.0f) << flags;
    }
}
} // namespace
