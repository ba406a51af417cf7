// The five chart values of a patch per model family: the R4 formulas over a hand-made catalogue,
// the table-driven families over hand-made tables, and a few patches against the installed
// catalogues and chart tables.
#include "ChartFixtures.h"

#include "core/EditBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace T913;

// Checks the arithmetic behind the five chart values. A case lists cells of a patch, which are
// written into an edit buffer and handed either to r4ChartValue, which looks raw values up in the
// catalogue's lists, or to tableChartValue, which adds up table rows picked by effect number. The
// catalogues live in loaders shared by the whole program, so each suite that fills them by hand
// deletes them before and after. The last group uses the installed catalogues and tables instead,
// and ties the formulas to real data.
struct Cell { int module, param, value; };

// Cells are written in list order, so a later cell for the same place replaces an earlier one. The
// cases that extend a shared list rely on this.
EditBuf gridOf (const std::vector<Cell>& cells)
{
    EditBuf patch;
    for (auto& c : cells)
        patch.setCell (c.module, c.param, c.value);
    return patch;
}

const char* axisName (ChartAxis a)
{
    // The names are indexed by the axis number, so their order must follow ChartAxis.
    const char* names[] = { "drive", "comp", "efx", "air", "scoop" };
    return names[(int) a];
}

//==============================================================================
// R4 family. In the hand-made catalogue every value list of units 1, 2, 4, 7, 8 and 9 holds
// raw - 40 at entry raw (0 .. 79), the equaliser's list raw - 12 (0 .. 25); the DELAY unit
// (module 8) lacks its fifth type.
constexpr int raw (int value)   { return value + 40; }

class R4Catalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Units are appended below, so anything left from an earlier suite would shift them away
        // from their expected positions.
        deleteAllModuleNameLoaders();
        auto& units = ModuleNameLoaderR4::getInstance()->units;
        const int types[] = { 3, 9, 3, 30, 1, 4, 21, 4, 7, 7 };   // module 8 one short
        // Modules are added in rising order without gaps, which puts module m at index m - 1,
        // where the lookup expects it.
        for (int module = 1; module <= 10; ++module)
        {
            SE_ModuleInfosNode node;
            node.moduleNumber = module;
            // The equaliser has one list that serves all six of its bands. Modules 3, 6 and 10 get
            // types but no lists, since no formula tested here reads a value from them.
            const int lists = module == 5 ? 1 : (module == 3 || module == 6 || module == 10 ? 0 : 3);
            for (int t = 0; t < types[module - 1]; ++t)
            {
                node.typeNames.add ("T" + juce::String (module) + "_" + juce::String (t));
                SE_ModulePrmsTable table;
                for (int k = 0; k < lists; ++k)
                {
                    SE_ModulePrms prms;
                    const int size = module == 5 ? 26 : 80;
                    // Entry 50 holds 10 in the long lists, and entry 12 holds 0 in the
                    // equaliser's. The lists are the same for every type, so a difference between
                    // two types in a result can only come from the formula.
                    for (int j = 0; j < size; ++j)
                        prms.values.add ((float) (j - (module == 5 ? 12 : 40)));
                    table.prms.add (prms);
                }
                node.prmTables.add (table);
            }
            units.add (node);
        }
    }

    // The loaders outlast the suite; left in place, this catalogue would be found by whatever test
    // runs next.
    static void TearDownTestSuite()   { deleteAllModuleNameLoaders(); }

    static float value (const EditBuf& patch, ChartAxis axis)
    {
        return r4ChartValue (patch, axis, *ModuleNameLoaderR4::getInstance());
    }
};

// Types and values are set but the on words are not, so a formula that forgot to test the on word
// would show its base amount here.
TEST_F (R4Catalogue, EveryModuleOffGivesZeroEverywhere)
{
    EditBuf off;
    for (int m = 1; m <= 10; ++m)
    {
        off.setCell (m, 1, 2);
        off.setCell (m, 2, raw (20));
    }
    for (int a = 0; a < kNumChartAxes; ++a)
        EXPECT_EQ (value (off, (ChartAxis) a), 0.0f) << axisName ((ChartAxis) a);
}

// The expected values are written as the formula's own terms. In "air_below_zero_is_zero" they
// come to 0.15 - 0.2 - 0.04, which is -0.09, and the result is held at 0. In
// "scoop_equaliser_shaped" the second and third bands hold -3 and -6 and count as 15 and 18, so a
// cut there raises the scoop; the six bands total 102, which gives about 0.283.
struct R4Case { const char* name; std::vector<Cell> cells; ChartAxis axis; float expected; };
void PrintTo (const R4Case& c, std::ostream* os) { *os << c.name; }

// The catalogue fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class R4Values : public R4Catalogue, public ::testing::WithParamInterface<R4Case> {};

// For "drive_distortion", cell 50 looks up the value 10, and type 6 gives 0.6 + 0.004 * 10 = 0.64.
// Types 30 and -5 lie outside 0 to 29 and fall back to type 0, which lacks the 0.6 and leaves
// 0.04. An index outside the list, such as 80 or -1, counts as 0.01 rather than 0. The on word
// must be exactly 1 in this family: 2 is off.
TEST_P (R4Values, MatchTheFormula)
{
    const auto& c = GetParam();
    // Delay type 4 is missing from the catalogue but does not fall back to type 0: its formula
    // still runs, with each value counted as 0.01. An unset time cell looks up -40, which also
    // counts as 0.01, so no root is taken of a negative number.
    EXPECT_FLOAT_EQ (value (gridOf (c.cells), c.axis), c.expected);
}

// Cells: { module, parameter, value }; parameter 0 is the on word, 1 the type, 2.. the values.
INSTANTIATE_TEST_SUITE_P (Formulas, R4Values, ::testing::Values (
    R4Case { "drive_distortion", { { 4, 0, 1 }, { 4, 1, 6 }, { 4, 2, raw (10) } }, ChartAxis::drive, 0.6f + 0.004f * 10 },
    R4Case { "drive_type_at_count_is_type_0", { { 4, 0, 1 }, { 4, 1, 30 }, { 4, 2, raw (10) } }, ChartAxis::drive, 0.004f * 10 },
    R4Case { "drive_negative_type_is_type_0", { { 4, 0, 1 }, { 4, 1, -5 }, { 4, 2, raw (10) } }, ChartAxis::drive, 0.004f * 10 },
    R4Case { "drive_parameter_past_list_counts_001", { { 4, 0, 1 }, { 4, 1, 6 }, { 4, 2, 80 } }, ChartAxis::drive, 0.6f + 0.004f * 0.01f },
    R4Case { "drive_negative_parameter_counts_001", { { 4, 0, 1 }, { 4, 1, 6 }, { 4, 2, -1 } }, ChartAxis::drive, 0.6f + 0.004f * 0.01f },
    R4Case { "drive_on_word_2_is_off", { { 4, 0, 2 }, { 4, 1, 6 }, { 4, 2, raw (10) } }, ChartAxis::drive, 0.0f },
    R4Case { "comp_type_0", { { 1, 0, 1 }, { 1, 2, raw (1) } }, ChartAxis::comp, 0.2f + 0.08f },
    R4Case { "comp_type_1", { { 1, 0, 1 }, { 1, 1, 1 }, { 1, 2, raw (5) }, { 1, 3, raw (2) }, { 1, 4, raw (30) } },
             ChartAxis::comp, 0.2f + 0.008f * 5 + 0.04f * 2 },
    R4Case { "efx_wah_and_moddly_add", { { 2, 0, 1 }, { 2, 1, 4 }, { 2, 2, raw (10) }, { 2, 4, raw (20) },
                                         { 7, 0, 1 }, { 7, 1, 5 }, { 7, 2, raw (20) }, { 7, 3, raw (10) }, { 7, 4, raw (4) } },
             ChartAxis::efx, (0.25f + 0.001f * 10 + 0.002f * 20) + (0.1f + 0.0005f * 20 + 0.002f * 10 + 0.025f * 4) },
    R4Case { "efx_wah_type_2_is_silent", { { 2, 0, 1 }, { 2, 1, 2 }, { 2, 2, raw (10) } }, ChartAxis::efx, 0.0f },
    R4Case { "efx_moddly_type_4", { { 7, 0, 1 }, { 7, 1, 4 }, { 7, 2, raw (7) }, { 7, 3, raw (9) } }, ChartAxis::efx, 0.3f + 0.004f * 7 },
    R4Case { "air_moddly_type_4_gives_nothing", { { 7, 0, 1 }, { 7, 1, 4 }, { 7, 2, raw (7) }, { 7, 3, raw (9) } }, ChartAxis::air, 0.0f },
    R4Case { "air_moddly_type_15", { { 7, 0, 1 }, { 7, 1, 15 }, { 7, 3, raw (20) }, { 7, 4, raw (10) } },
             ChartAxis::air, 0.15f + 0.005f * 20 + 0.001f * 10 },
    R4Case { "air_moddly_type_17_root", { { 7, 0, 1 }, { 7, 1, 17 }, { 7, 2, raw (16) }, { 7, 3, raw (10) }, { 7, 4, raw (20) } },
             ChartAxis::air, 0.1f + 0.000005f * std::sqrt (16.0f) / std::sqrt (2000.0f) + 0.0009f * 10 + 0.001f * 20 },
    R4Case { "air_below_zero_is_zero", { { 7, 0, 1 }, { 7, 1, 15 }, { 7, 3, raw (-40) }, { 7, 4, raw (-40) } }, ChartAxis::air, 0.0f },
    R4Case { "air_hall", { { 9, 0, 1 }, { 9, 2, raw (9) }, { 9, 4, raw (10) } }, ChartAxis::air, 0.1f + 0.003333333f * 9 + 0.002f * 10 },
    R4Case { "air_hall_without_decay_counts_001", { { 9, 0, 1 }, { 9, 2, raw (0) }, { 9, 4, raw (0) } }, ChartAxis::air, 0.1f + 0.003333333f * 0.01f },
    R4Case { "air_multitap_root", { { 9, 0, 1 }, { 9, 1, 6 }, { 9, 2, raw (36) }, { 9, 4, raw (20) } },
             ChartAxis::air, 0.1f + 0.000003333f * std::sqrt (36.0f) / std::sqrt (3000.0f) + 0.0029f * 20 },
    R4Case { "air_delay_every_type", { { 8, 0, 1 }, { 8, 1, 3 }, { 8, 2, raw (25) }, { 8, 3, raw (20) }, { 8, 4, raw (10) } },
             ChartAxis::air, 0.1f + 0.000002f * std::sqrt (25.0f) / std::sqrt (5000.0f) + 0.0009f * 20 + 0.001f * 10 },
    R4Case { "air_delay_type_missing_from_catalogue_counts_001", { { 8, 0, 1 }, { 8, 1, 4 }, { 8, 2, raw (25) }, { 8, 3, raw (20) } },
             ChartAxis::air, 0.1f + 0.000002f * std::sqrt (0.01f) / std::sqrt (5000.0f) + 0.0009f * 0.01f + 0.001f * 0.01f },
    R4Case { "air_reverb_delay_moddly_add", { { 9, 0, 1 }, { 9, 2, raw (9) }, { 9, 4, raw (10) },
                                              { 8, 0, 1 }, { 8, 3, raw (10) }, { 8, 4, raw (10) },
                                              { 7, 0, 1 }, { 7, 1, 15 }, { 7, 3, raw (10) }, { 7, 4, raw (10) } },
             ChartAxis::air, (0.1f + 0.003333333f * 9 + 0.002f * 10)
                             + (0.1f + 0.000002f * std::sqrt (0.01f) / std::sqrt (5000.0f) + 0.0009f * 10 + 0.001f * 10)
                             + (0.15f + 0.005f * 10 + 0.001f * 10) },
    R4Case { "scoop_equaliser_flat", { { 5, 0, 1 }, { 5, 2, 12 }, { 5, 3, 12 }, { 5, 4, 12 }, { 5, 5, 12 }, { 5, 6, 12 }, { 5, 7, 12 } },
             ChartAxis::scoop, 0.2f },
    R4Case { "scoop_equaliser_shaped", { { 5, 0, 1 }, { 5, 2, 18 }, { 5, 3, 9 }, { 5, 4, 6 }, { 5, 5, 12 }, { 5, 6, 15 }, { 5, 7, 24 } },
             ChartAxis::scoop, 0.002777778f * (18 + 15 + 18 + 12 + 15 + 24) },
    R4Case { "scoop_equaliser_band_past_list_counts_001", { { 5, 0, 1 }, { 5, 2, 99 }, { 5, 3, 12 }, { 5, 4, 12 }, { 5, 5, 12 }, { 5, 6, 12 }, { 5, 7, 12 } },
             ChartAxis::scoop, 0.002777778f * (72 + 0.01f) },
    R4Case { "scoop_equaliser_type_is_always_0", { { 5, 0, 1 }, { 5, 1, 3 }, { 5, 2, 12 }, { 5, 3, 12 }, { 5, 4, 12 }, { 5, 5, 12 }, { 5, 6, 12 }, { 5, 7, 12 } },
             ChartAxis::scoop, 0.2f },
    R4Case { "scoop_drive_and_equaliser_add", { { 4, 0, 1 }, { 4, 1, 7 }, { 4, 3, raw (9) },
                                                { 5, 0, 1 }, { 5, 2, 12 }, { 5, 3, 12 }, { 5, 4, 12 }, { 5, 5, 12 }, { 5, 6, 12 }, { 5, 7, 12 } },
             ChartAxis::scoop, 0.4f + 0.00666667f * 9 + 0.2f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (R4ValuesWithoutCatalogue, EveryListCountsAsMissing)
{
    deleteAllModuleNameLoaders();
    const auto patch = gridOf ({ { 4, 0, 1 }, { 4, 1, 6 }, { 4, 2, raw (10) } });
    // A fresh loader has no units, so the gain counts as 0.01. The type's base of 0.6 does not
    // depend on the catalogue and stays.
    EXPECT_FLOAT_EQ (r4ChartValue (patch, ChartAxis::drive, *ModuleNameLoaderR4::getInstance()), 0.6f + 0.004f * 0.01f);
    // The lookup above made an empty loader, which must not be left for the next suite.
    deleteAllModuleNameLoaders();
}

//==============================================================================
// Table-driven families. Every hand-made catalogue offers four types with the effect numbers
// 20 to 23 (type indexes 0 to 3); any other number finds no type (index 4).
class TableCatalogues : public ::testing::Test
{
protected:
    // The loop fills four catalogues and none under kModelR6v2 itself. The case with those flags
    // still expects numbers 20 and 21 to pick rows 0 and 1, as they do for kModelR6Q.
    static void SetUpTestSuite()
    {
        deleteAllModuleNameLoaders();
        for (auto flags : { kModelR6, kModelL6, kModelR9, kModelR6Q })
        {
            SE_ModuleInfosNode node;
            for (int t = 0; t < 4; ++t)
            {
                node.typeNames.add ("T" + juce::String (t));
                // The three lists run in parallel, one entry per type. The position of a number
                // here is the type index, and so the table row: 22 picks row 2.
                node.effectNumbers.add (20 + t);
                node.hidden.add (0);
            }
            getModuleNameLoader (flags)->units.add (node);
        }
    }

    static void TearDownTestSuite()   { deleteAllModuleNameLoaders(); }
};

using Row = std::vector<int>;
struct TableCase
{
    const char* name;
    juce::uint32 flags;
    // Cell 0 of a unit is its on word and cell 1 its effect number. The word that leaves units out
    // sits in another module, at a place that depends on the family.
    std::vector<Cell> cells;
    // Row n belongs to type index n. There may be fewer rows than types, and rows may be shorter
    // than five columns.
    std::vector<Row> rows;
    // Used by the R9 and R6v2 families, one per axis; for them a missing coefficient counts as 0,
    // not as 1.
    std::vector<float> coefficients;
    // These are values before any clamping, which is why many lie far above 1.
    std::array<float, 5> expected;
};
void PrintTo (const TableCase& c, std::ostream* os) { *os << c.name; }

class TableValues : public TableCatalogues, public ::testing::WithParamInterface<TableCase> {};

// Each axis adds up its column over the counted units, takes a tenth and, in a scaled family,
// multiplies by the axis's coefficient. In "r6_three_units" drive is 1 + 10 + 100 = 111, so 11.1.
// In "r6v2_six_units_scaled" it is (1 + 9) / 10 * 0.5 = 0.5.
TEST_P (TableValues, SumTenthsOfTheUnitsRows)
{
    const auto& c = GetParam();
    RadarchartTable table;
    for (auto& r : c.rows)
        table.rows.add (juce::Array<int> (r.data(), (int) r.size()));
    for (auto k : c.coefficients)
        table.coefficients.add (k);
    auto* family = chartTableFamilyOf (c.flags);
    // The family is dereferenced below, so the test must stop here if the flags have none.
    ASSERT_NE (family, nullptr);
    const auto patch = gridOf (c.cells);
    for (int a = 0; a < kNumChartAxes; ++a)
        EXPECT_FLOAT_EQ (tableChartValue (patch, *family, (ChartAxis) a, table), c.expected[(size_t) a]) << axisName ((ChartAxis) a);
}

// The rows differ by a factor of ten, so a result shows which units took part: a drive of 10.1 is
// rows 0 and 2 without row 1.
const std::vector<Row> kThreeRows { { 1, 2, 3, 4, 5 }, { 10, 20, 30, 40, 50 }, { 100, 200, 300, 400, 500 } };
// Effect numbers 20, 21 and 22 pick rows 0, 1 and 2. The L6 case uses the same cells, as both
// families count units 0 to 2.
const std::vector<Cell> kR6ThreeOn { { 0, 0, 1 }, { 0, 1, 20 }, { 1, 0, 1 }, { 1, 1, 21 }, { 2, 0, 1 }, { 2, 1, 22 } };

// The list is taken by value, so the shared constant stays as it is. Added cells come last and
// therefore win: { 1, 0, 0 } switches unit 1 off again.
std::vector<Cell> with (std::vector<Cell> cells, std::initializer_list<Cell> more)
{
    cells.insert (cells.end(), more);
    return cells;
}

// The leave-out word has one bit per unit: 2 is bit 1 for unit 1, 4 is bit 2 for unit 2, 0x20 is
// bit 5 for unit 5 and 0x100 is bit 8 for unit 8. R6 and L6 keep it in cell (3, 6), R6v2 in (6, 6)
// and R9 in (10, 8). Here any on word other than 0 counts, unlike the R4 family. Number 23 is
// known but its row 3 is not in the table, so it adds nothing. Three times the largest int no
// longer fits an int, so the sum needs a wider type.
INSTANTIATE_TEST_SUITE_P (Families, TableValues, ::testing::Values (
    TableCase { "r6_three_units", kModelR6, kR6ThreeOn, kThreeRows, {}, { 11.1f, 22.2f, 33.3f, 44.4f, 55.5f } },
    TableCase { "r6_bit_2_leaves_unit_1_out", kModelR6, with (kR6ThreeOn, { { 3, 6, 2 } }), kThreeRows, {}, { 10.1f, 20.2f, 30.3f, 40.4f, 50.5f } },
    TableCase { "r6_unit_off_adds_nothing", kModelR6, with (kR6ThreeOn, { { 1, 0, 0 } }), kThreeRows, {}, { 10.1f, 20.2f, 30.3f, 40.4f, 50.5f } },
    TableCase { "r6_any_on_word_counts", kModelR6, with (kR6ThreeOn, { { 1, 0, 7 } }), kThreeRows, {}, { 11.1f, 22.2f, 33.3f, 44.4f, 55.5f } },
    TableCase { "r6_unit_3_does_not_count", kModelR6, { { 3, 0, 1 }, { 3, 1, 20 } }, kThreeRows, {}, { 0, 0, 0, 0, 0 } },
    TableCase { "r6_sum_in_tenths", kModelR6, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 7, 3, 0, 1, 9 } }, {}, { 0.7f, 0.3f, 0, 0.1f, 0.9f } },
    TableCase { "r6_coefficients_are_not_used", kModelR6, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 7, 3, 0, 1, 9 } }, { 0, 0, 0, 0, 0 },
                { 0.7f, 0.3f, 0, 0.1f, 0.9f } },
    TableCase { "l6_bit_4_leaves_unit_2_out", kModelL6, with (kR6ThreeOn, { { 3, 6, 4 } }), kThreeRows, {}, { 1.1f, 2.2f, 3.3f, 4.4f, 5.5f } },
    TableCase { "r9_only_unit_8_left_out", kModelR9, { { 8, 0, 1 }, { 8, 1, 20 }, { 10, 8, 0x100 } }, { { 5, 5, 5, 5, 5 } }, { 1, 1, 1, 1, 1 },
                { 0, 0, 0, 0, 0 } },
    TableCase { "r9_only_unit_8", kModelR9, { { 8, 0, 1 }, { 8, 1, 20 } }, { { 5, 5, 5, 5, 5 } }, { 1, 1, 1, 1, 1 }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    TableCase { "r9_unit_9_does_not_count", kModelR9, { { 9, 0, 1 }, { 9, 1, 20 } }, { { 5, 5, 5, 5, 5 } }, { 1, 1, 1, 1, 1 }, { 0, 0, 0, 0, 0 } },
    TableCase { "r9_coefficient_per_axis", kModelR9, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 10, 10, 10, 10, 10 } }, { 0.5f, 1, 2, 0, 0.1f },
                { 0.5f, 1, 2, 0, 0.1f } },
    TableCase { "r9_short_coefficients_give_0", kModelR9, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 10, 10, 10, 10, 10 } }, { 1, 1 }, { 1, 1, 0, 0, 0 } },
    TableCase { "r9_no_coefficients_give_0", kModelR9, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 10, 10, 10, 10, 10 } }, {}, { 0, 0, 0, 0, 0 } },
    TableCase { "r9_nonfinite_coefficient_counts_0", kModelR9, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 10, 10, 10, 10, 10 } },
                { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 1, 1 },
                { 0, 0, 0, 1, 1 } },
    TableCase { "r6v2_bit_20_leaves_unit_5_out", kModelR6Q,
                { { 0, 0, 1 }, { 0, 1, 20 }, { 5, 0, 1 }, { 5, 1, 21 }, { 6, 6, 0x20 } }, { { 1, 1, 1, 1, 1 }, { 9, 9, 9, 9, 9 } },
                { 2, 2, 2, 2, 2 }, { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f } },
    TableCase { "r6v2_six_units_scaled", kModelR6v2,
                { { 0, 0, 1 }, { 0, 1, 20 }, { 5, 0, 1 }, { 5, 1, 21 } }, { { 1, 1, 1, 1, 1 }, { 9, 9, 9, 9, 9 } },
                { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    TableCase { "unknown_effect_number_adds_0", kModelR6, { { 0, 0, 1 }, { 0, 1, 99 } }, kThreeRows, {}, { 0, 0, 0, 0, 0 } },
    TableCase { "missing_row_adds_0", kModelR6, { { 0, 0, 1 }, { 0, 1, 23 }, { 1, 0, 1 }, { 1, 1, 20 } }, kThreeRows, {}, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f } },
    TableCase { "short_row_adds_to_its_columns", kModelR6, { { 0, 0, 1 }, { 0, 1, 20 } }, { { 3, 4 } }, {}, { 0.3f, 0.4f, 0, 0, 0 } },
    TableCase { "empty_row_adds_0", kModelL6, { { 0, 0, 1 }, { 0, 1, 20 } }, { {} }, {}, { 0, 0, 0, 0, 0 } },
    TableCase { "no_rows_give_0", kModelR9, { { 0, 0, 1 }, { 0, 1, 20 } }, {}, { 1, 1, 1, 1, 1 }, { 0, 0, 0, 0, 0 } },
    TableCase { "largest_numbers_do_not_overflow", kModelR6, kR6ThreeOn,
                { { std::numeric_limits<int>::max() }, { std::numeric_limits<int>::max() }, { std::numeric_limits<int>::max() } }, {},
                { (float) (3.0 * std::numeric_limits<int>::max() / 10.0), 0, 0, 0, 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Stands in for the family's own lookup, so its signature must match that function pointer.
int negativeTypeIndex (int)   { return -1; }

TEST_F (TableCatalogues, ANegativeTypeIndexReadsNoRow)
{
    // This is a copy; changing the lookup through the pointer would alter the family that all
    // other tests use.
    auto family = *chartTableFamilyOf (kModelR6);
    family.typeIndexOfEffect = negativeTypeIndex;
    RadarchartTable table;
    table.rows.add (juce::Array<int> { 5, 5, 5, 5, 5 });
    const auto patch = gridOf ({ { 0, 0, 1 }, { 0, 1, 20 } });
    // With the normal lookup, number 20 would pick row 0 and give 0.5. A negative index must be
    // refused before the rows are touched.
    EXPECT_EQ (tableChartValue (patch, family, ChartAxis::drive, table), 0.0f);
}

TEST (ChartTableFamilies, FirstModelOfTheFlagsDecides)
{
    struct Case { juce::uint32 flags; juce::uint32 family; juce::uint32 table; };
    // R6Q, R6v2 and the two together lead to one family, whose table comes from the R6Q folder.
    // When flags name models of several families, as with R6 and R9, one family is still chosen,
    // here R6.
    for (auto c : { Case { kModelR6, kModelR6, kModelR6 }, Case { kModelL6, kModelL6, kModelL6 }, Case { kModelR9, kModelR9, kModelR9 },
                    Case { kModelR6Q, kModelsR6v2, kModelR6Q }, Case { kModelR6v2, kModelsR6v2, kModelR6Q },
                    Case { kModelsR6v2, kModelsR6v2, kModelR6Q }, Case { kModelR6 | kModelR9, kModelR6, kModelR6 } })
    {
        auto* family = chartTableFamilyOf (c.flags);
        ASSERT_NE (family, nullptr) << c.flags;
        EXPECT_EQ (family->modelFlags, c.family) << c.flags;
        EXPECT_EQ (family->tableFlags, c.table) << c.flags;
    }
    // R4 models, no flags and an unknown bit have no table family. Callers have to test for null
    // or rule these flags out first.
    for (auto flags : { kModelR4Ko, kModelR48Ko, kModelR48Pa, kModelsR4, 0u, 0x400u })
        EXPECT_EQ (chartTableFamilyOf (flags), nullptr) << flags;
}

TEST (ChartValueClamp, KeepsTheChartRange)
{
    struct Case { float in, out; };
    // NaN compares false with both limits, so a plain minimum and maximum could let it through; it
    // has to come out as 0. The infinities go to the nearest end of the range.
    for (auto c : { Case { 0.5f, 0.5f }, Case { 1.4f, 1.0f }, Case { -0.2f, 0.0f }, Case { 0.0f, 0.0f }, Case { 1.0f, 1.0f },
                    Case { std::numeric_limits<float>::quiet_NaN(), 0.0f }, Case { std::numeric_limits<float>::infinity(), 1.0f },
                    Case { -std::numeric_limits<float>::infinity(), 0.0f } })
        EXPECT_EQ (clampChartValue (c.in), c.out) << c.in;
}

//==============================================================================
// Against the build's install folder. The rows and coefficients come from install/data: each
// case names the rows it adds up (drive, comp, efx, air, scoop).
class InstalledValues : public ::testing::Test
{
protected:
    // Built anew for each test, so the catalogues are loaded again and no table read by an earlier
    // test is left.
    tpchart::ScopedInstall install;

    static std::array<float, 5> valuesOf (const PatchData& patch)
    {
        std::array<float, 5> v {};
        // R4 flags must be handled first: they have no table family, and the code below
        // dereferences the family without a check.
        if ((patch.modelFlags & kModelsR4) != 0)
        {
            for (int a = 0; a < kNumChartAxes; ++a)
                v[(size_t) a] = r4ChartValue (patch.editBuf, (ChartAxis) a, *ModuleNameLoaderR4::getInstance());
            return v;
        }
        auto* family = chartTableFamilyOf (patch.modelFlags);
        // The table is fetched once and serves all five axes, so the values belong to the same
        // read.
        const auto table = ChartTables::ensure (*family);
        for (int a = 0; a < kNumChartAxes; ++a)
            v[(size_t) a] = tableChartValue (patch.editBuf, *family, (ChartAxis) a, *table);
        return v;
    }

    static void expectValues (const PatchData& patch, std::array<float, 5> expected)
    {
        const auto got = valuesOf (patch);
        // The expected numbers are short decimals worked out by hand, so a small absolute margin
        // takes up the rounding of the float sums.
        for (size_t a = 0; a < 5; ++a)
            EXPECT_NEAR (got[a], expected[a], 1.0e-5f) << axisName ((ChartAxis) a);
    }
};

TEST_F (InstalledValues, R6AddsItsThreeUnits)
{
    // Distortion 7 0 0 0 2, Chorus 0 0 5 2 0, Delay 0 0 2 6 0.
    auto patch = tpchart::patchOf (kModelR6, { { 0, "R6_Distortion" }, { 1, "R6_Chorus" }, { 2, "R6_Delay" } });
    // Column by column the rows add up to 7, 0, 5 + 2, 2 + 6 and 2, and a tenth of each is the
    // value. R6 applies no coefficients.
    expectValues (patch, { 0.7f, 0.0f, 0.7f, 0.8f, 0.2f });
    patch.editBuf.setCell (3, 6, 1);   // the distortion left out
    // Bit 0 stands for unit 0. Only the distortion row had drive and scoop numbers, so those two
    // axes fall to 0 while efx and air stay.
    expectValues (patch, { 0.0f, 0.0f, 0.7f, 0.8f, 0.0f });
}

// The columns add up to 5, 6, 5, 2 + 2 and 1 + 1. L6 is unscaled like R6, so the values are plain
// tenths.
TEST_F (InstalledValues, L6AddsItsThreeUnits)
{
    // BassComp 0 6 0 0 1, TubeBassAmp 5 0 0 2 1, Chorus 0 0 5 2 0.
    expectValues (tpchart::patchOf (kModelL6, { { 0, "L6_BassComp" }, { 1, "L6_TubeBassAmp" }, { 2, "L6_Chorus" } }),
                  { 0.5f, 0.6f, 0.5f, 0.4f, 0.2f });
}

TEST_F (InstalledValues, R9ScalesItsNineUnits)
{
    // Comp 0 6 0 0 1, AutoWah 0 0 6 0 2, GreenOD 5 0 0 0 1, CrunchAmp 6 0 0 1 2, GraphicEQ 0 0 0 1 4,
    // NoiseGate 0 2 0 0 0, Chorus 0 0 5 2 0, Delay 0 0 2 6 0, Hall 0 0 0 8 0: sums 11 8 13 18 10,
    // coefficients 0.5 0.6 0.5 0.45 0.5.
    auto patch = tpchart::patchOf (kModelR9, { { 0, "R9_Comp" }, { 1, "R9_AutoWah" }, { 2, "R9_GreenOD" }, { 3, "R9_CrunchAmp" },
                                               { 4, "R9_GraphicEQ" }, { 5, "R9_NoiseGate" }, { 6, "R9_Chorus" },
                                               { 7, "R9_Delay" }, { 8, "R9_Hall" } });
    // Drive is 11 tenths times 0.5, which is 0.55, and air is 18 tenths times 0.45, which is 0.81.
    expectValues (patch, { 0.55f, 0.48f, 0.65f, 0.81f, 0.5f });
    // The hall's row adds 8 to air and nothing elsewhere, so that sum drops from 18 to 10 and the
    // other four axes must not move.
    patch.editBuf.setCell (8, 1, 150);   // a number the catalogue does not know: the hall goes
    expectValues (patch, { 0.55f, 0.48f, 0.65f, 1.0f * 0.45f, 0.5f });
}

TEST_F (InstalledValues, R6v2FamilySharesOneTable)
{
    // Comp 0 6 0 0 1, MetalBox 9 0 0 0 5, ModernAmp 6 0 0 1 2, GraphicEQ 0 0 0 1 4, NoiseGate 0 2 0 0 0,
    // PingPong 0 0 3 7 0: sums 15 8 3 9 12, coefficients 0.7 0.8 0.7 0.55 0.7.
    for (auto flags : { kModelR6Q, kModelR6v2 })
    {
        // The names are looked up in the R6Q catalogue for both rounds; only the flags are changed
        // afterwards, so the two models are compared on identical cells.
        auto patch = tpchart::patchOf (kModelR6Q, { { 0, "R6Q_Comp" }, { 1, "R6Q_MetalBox" }, { 2, "R6Q_ModernAmp" },
                                                    { 3, "R6Q_GraphicEQ" }, { 4, "R6Q_NoiseGate" }, { 5, "R6Q_PingPong" } });
        patch.modelFlags = flags;
        // Drive comes to 1.05, above the chart's range, as the value functions leave clamping to
        // clampChartValue.
        expectValues (patch, { 1.5f * 0.7f, 0.8f * 0.8f, 0.3f * 0.7f, 0.9f * 0.55f, 1.2f * 0.7f });
    }
}

TEST_F (InstalledValues, R4ReadsTheCataloguesLists)
{
    // Distortion's Gain and Tone lists run 0 .. 30 from their raw values; the equaliser's bands
    // -12 .. 13 dB; the hall's Decay 1 .. 30 and its Mix 0 .. 60 in steps of 2.
    auto patch = tpchart::patchOf (kModelR4Ko, { { 4, "R4_Distortion" }, { 5, "R4_Equalizer" }, { 9, "R4_Hall" } });
    // These cells hold positions in the lists, not the values themselves: gain entry 10 is 10 and
    // tone entry 15 is 15, as both lists start at 0.
    patch.editBuf.setCell (4, 2, 10);
    patch.editBuf.setCell (4, 3, 15);
    // Entry 12 of a list that starts at -12 is 0 dB, so all six bands are flat and the equaliser
    // gives its 0.2.
    for (int band = 0; band < 6; ++band)
        patch.editBuf.setCell (5, 2 + band, 12);
    // The decay list starts at 1, so entry 9 is 10.
    patch.editBuf.setCell (9, 2, 9);
    // The mix list goes up in steps of 2, so entry 12 is 24.
    patch.editBuf.setCell (9, 4, 12);
    // Drive comes to 0.64, air to about 0.181 and scoop to 0.2 + 0.1 + 0.2 = 0.5. Comp and efx
    // stay at 0 because the units they draw on are off.
    expectValues (patch, { 0.6f + 0.004f * 10, 0.0f, 0.0f, 0.1f + 0.003333333f * 10 + 0.002f * 24,
                           0.2f + 0.00666667f * 15 + 0.2f });
}
} // namespace
