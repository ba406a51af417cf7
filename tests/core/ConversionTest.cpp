/*
 * Checks how effect numbers and whole patches are converted from the R6 and R6v2 families to R9,
 * and from R6 to R6v2. Numbers go through table files of the test install, so the first tests
 * cover those tables: their values, concurrent first use, and what happens when one is missing or
 * unreadable. The patch tests build a source with patchOf, set a few grid cells, convert into a
 * second patch and compare the cells whose place or meaning changes. In the grid the first index
 * is the module and the second the parameter, with the effect number in column 1. The helper tests
 * at the end call small functions directly and need no fixture.
 */
#include "core/PatchConverter.h"
#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "typelib/TypeLib.h"
#include "PatchTestInstall.h"
#include "base/YXMLDocument.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace T913;

namespace
{
// Returns a copy of the first patch of a fresh set for that model. The set is destroyed on return,
// so the copy is detached from its owner first; it would otherwise keep pointing at a set that is
// gone.
PatchData patchOf (juce::uint32 flags)
{
    PatchSet set (flags);
    PatchData patch (*set.getPatch (0));
    patch.setOwner (nullptr, 0);
    return patch;
}

class ConversionTest : public tptest::PatchInstallTest {};
} // namespace

// A number beyond a table's entries gives 0, as 110 does, but the THRU number of the source
// becomes the THRU number of the target: 121 from R6 turns into 200 for R9 and 90 for R6v2.
// Negative numbers give 0, down to the smallest int. For a pair without a table, such as L6 to R9,
// the number is returned as it came.
TEST_F (ConversionTest, EffectNumbersGoThroughTheTablesAndStayInside)
{
    struct Case { const char* name; int number; juce::uint32 target, source; int expected; };
    const Case cases[] = {
        { "r6_to_r9",              5, kModelR9,   kModelR6,    12 },
        { "r6_to_r9_last_element", 100, kModelR9, kModelR6,    12 },
        { "r6_above_catalogue",    121, kModelR9, kModelR6,    200 },   // R9 "THRU"
        { "r6_past_table",         110, kModelR9, kModelR6,    0 },
        { "negative",              -3, kModelR9,  kModelR6,    0 },
        { "huge_negative",         std::numeric_limits<int>::min(), kModelR9, kModelR6, 0 },
        { "r6q_to_r9",             57, kModelR9,  kModelsR6v2, 30 },
        { "r6q_single_bit",        4, kModelR9,   kModelR6Q,   12 },
        { "r6q_above_catalogue",   91, kModelR9,  kModelR6Q,   200 },
        { "r6_to_r6v2",            7, kModelR6v2, kModelR6,    57 },
        { "r6_to_r6v2_thru",       121, kModelR6Q, kModelR6,   90 },
        { "other_pair_unchanged",  77, kModelR6,  kModelR9,    77 },
        { "l6_to_r9_unchanged",    5, kModelR9,   kModelL6,    5 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (convertEffectNumber (c.number, c.target, c.source), c.expected);
    }
}

// The library's readers convert older groups on threads of their own: the tables, read on first
// use, are read once and alike whichever thread comes first.
TEST_F (ConversionTest, ThreadsConvertingAtOnceReadTheTablesAlike)
{
    constexpr int threadCount = 6;
    std::atomic<int> ready { 0 }, wrong { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&]
        {
            // Holds the threads back until all six have arrived, so that their first conversions,
            // which read the tables, overlap as closely as possible.
            for (++ready; ready.load() < threadCount;)
                std::this_thread::yield();

            // Uses three different tables, so the first read of each is contested. Mismatches are
            // counted in an atomic and checked once after the join; the locals captured by
            // reference outlive the threads for the same reason.
            for (int round = 0; round < 50; ++round)
                if (convertEffectNumber (5, kModelR9, kModelR6) != 12
                    || convertEffectNumber (7, kModelR6v2, kModelR6) != 57
                    || convertEffectNumber (57, kModelR9, kModelsR6v2) != 30)
                    ++wrong;
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrong.load(), 0);
}

TEST_F (ConversionTest, AMissingTableGivesZeroIsLoggedAndIsTriedAgain)
{
    const auto table = resourceFile ("R9", "R6ToR9ConvertTable.xml");
    const auto moved = table.getSiblingFile ("moved.xml");
    // The file has to be moved before the first conversion of the test, because a table that has
    // been read is kept and the missing file would go unnoticed.
    ASSERT_TRUE (table.moveFileTo (moved));

    {
        tptest::CapturingLogger log;
        EXPECT_EQ (convertEffectNumber (5, kModelR9, kModelR6), 0);
        EXPECT_EQ (convertEffectNumber (7, kModelR9, kModelR6), 0);
        EXPECT_TRUE (log.contains ("R6ToR9ConvertTable.xml"));
    }

    ASSERT_TRUE (moved.moveFileTo (table));
    // A failed read is not remembered: with the file back in place the same call gives 12 with no
    // reset in between.
    EXPECT_EQ (convertEffectNumber (5, kModelR9, kModelR6), 12);
}

TEST_F (ConversionTest, AnUnusableTableIsLoggedWithWhyAndWhatFollows)
{
    const auto table = resourceFile ("R9", "R6ToR9ConvertTable.xml");
    struct Case { const char* name; juce::String content; juce::String line; };
    const Case cases[] = {
        { "not_xml", "no table here", "Conversion table unreadable (not well-formed XML): " + table.getFullPathName() },
        { "too_large", "<T>" + juce::String::repeatedString (" ", (int) T913::YXMLDocument::kMaxFileBytes) + "</T>",
          "Conversion table unreadable (larger than 16.0 MB): " + table.getFullPathName() },
        { "no_entries", "<Table></Table>", "Conversion table holds no entries: " + table.getFullPathName() },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Rewriting the file is enough to start a new case, since the failure of the one before is
        // not kept. The log must name the cause, the full path and the consequence in one line.
        ASSERT_TRUE (table.replaceWithText (c.content));
        tptest::CapturingLogger log;
        EXPECT_EQ (convertEffectNumber (5, kModelR9, kModelR6), 0);
        EXPECT_TRUE (log.contains (c.line + "; effects convert to number 0")) << log.getLines().joinIntoString ("\n");
    }
}

// Each converter accepts its own source family, and convertPatchForModel also returns false when
// source and target are the same model or have no conversion, as with L6 to R9. The comparison
// with the copy shows that a refusal comes before the first write to the destination.
TEST_F (ConversionTest, ConversionsRefuseTheWrongSourceAndLeaveTheDestination)
{
    auto r9 = patchOf (kModelR9);
    const auto before = r9;
    EXPECT_FALSE (convertPatchR6ToR9 (r9, patchOf (kModelL6)));
    EXPECT_FALSE (convertPatchR6QToR9 (r9, patchOf (kModelR6)));
    EXPECT_FALSE (convertPatchR6ToR6Q (r9, patchOf (kModelsR6v2)));
    EXPECT_FALSE (convertPatchForModel (r9, kModelR6, patchOf (kModelR6)));
    EXPECT_FALSE (convertPatchForModel (r9, kModelR9, patchOf (kModelL6)));
    EXPECT_EQ (r9, before);
}

TEST_F (ConversionTest, AConvertedPatchKeepsItsNameAndNothingStale)
{
    auto destination = patchOf (kModelR9);
    destination.editBuf.name = "Keep Me";
    // The grid is enlarged and filled with 999 so that a cell the conversion fails to reset stands
    // out. The size must come back as 12 by 11, and cell 20, 20, well outside that, must be 0.
    destination.editBuf.setGridSize (32, 32);
    for (int m = 0; m < EditBuf::gridSize; ++m)
        for (int p = 0; p < EditBuf::gridSize; ++p)
            destination.editBuf.grid[m][p] = 999;

    auto source = patchOf (kModelR6);
    source.editBuf.name = "Source";
    source.editBuf.grid[1][0] = 1;
    source.editBuf.grid[1][1] = 7;
    source.editBuf.grid[1][10] = 4;

    ASSERT_TRUE (convertPatchForModel (destination, kModelR9, source));
    EXPECT_EQ (destination.editBuf.name, "Keep Me");
    EXPECT_EQ (destination.editBuf.moduleCount, 12);
    EXPECT_EQ (destination.editBuf.paramCount, 11);
    // The R6 number 7 became 30 through the table, while the 4 in parameter 10 was copied as it
    // stood.
    EXPECT_EQ (destination.editBuf.grid[1][1], 30);
    EXPECT_EQ (destination.editBuf.grid[1][10], 4);
    EXPECT_EQ (destination.editBuf.grid[4][1], 1) << "the R9 initial effect";
    EXPECT_EQ (destination.editBuf.grid[4][2], 0);
    EXPECT_EQ (destination.editBuf.grid[20][20], 0);
    EXPECT_EQ (destination.editBuf.grid[8][1], 150);
    EXPECT_EQ (destination.modelFlags, kModelR9) << "the caller sets the model";

    // Source and destination may be one record.
    auto self = patchOf (kModelR6);
    // With one object as both sides, the conversion must not lose the source's values when it
    // fills in the defaults of the target. The 5 still arrives as 12.
    self.editBuf.grid[0][1] = 5;
    ASSERT_TRUE (convertPatchR6ToR9 (self, self));
    EXPECT_EQ (self.editBuf.grid[0][1], 12);
}

TEST_F (ConversionTest, PatchLevelValuesAndPedalCodes)
{
    struct Case
    {
        const char* name;
        juce::uint32 source, target;
        // The module of the source that holds the patch level values is 3 for R6 and 6 for the
        // R6v2 family.
        int levelModule, firstTotal, pedalCode;
        int expectedFirstTotal, expectedCode;
    };
    // Total values keep their number up to a limit and move above it: from R6 to R9 3 stays 3 but
    // 4 becomes 10, and from R6v2 6 stays but 7 becomes 10. R6 pedal codes are plain numbers that
    // become a byte with the module in the high half, so 4 gives 0xA0. R6v2 codes already have
    // that form: 0x85 becomes 0xA5, a new module with parameter 5 kept, while 0x31 and 0x6F do not
    // change.
    const Case cases[] = {
        { "r6_r9_total_3",    kModelR6,    kModelR9,   3, 3, 0,    3, 0 },
        { "r6_r9_total_4",    kModelR6,    kModelR9,   3, 4, 4,    10, 0xA0 },
        { "r6_r9_code_9",     kModelR6,    kModelR9,   3, 0, 9,    0, 0xF0 },
        { "r6_r9_code_10",    kModelR6,    kModelR9,   3, 0, 10,   0, 0x00 },
        { "r6_r9_code_neg",   kModelR6,    kModelR9,   3, 0, -2,   0, -2 },
        { "r6_r6v2_total_4",  kModelR6,    kModelR6v2, 3, 4, 4,    7, 0x80 },
        { "r6_r6v2_code_5",   kModelR6,    kModelR6v2, 3, 0, 5,    0, 0x90 },
        { "r6q_r9_total_6",   kModelsR6v2, kModelR9,   6, 6, 0x31, 6, 0x31 },
        { "r6q_r9_total_7",   kModelsR6v2, kModelR9,   6, 7, 0x85, 10, 0xA5 },
        { "r6q_r9_code_6x",   kModelsR6v2, kModelR9,   6, 0, 0x6F, 0, 0x6F },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = patchOf (c.source);
        auto& s = source.editBuf.grid;
        s[c.levelModule][0] = 63;
        s[c.levelModule][1] = c.firstTotal;
        s[c.levelModule][2] = 21;
        s[c.levelModule][3] = c.pedalCode;
        s[c.levelModule][4] = 5;
        s[c.levelModule][5] = 95;

        auto destination = patchOf (c.target);
        ASSERT_TRUE (convertPatchForModel (destination, c.target, source));
        const auto& d = destination.editBuf.grid;
        const bool toR9 = c.target == kModelR9;
        // The six values stay next to each other but move: on R9 they start at parameter 2 of
        // module 9, on R6v2 at parameter 0 of module 6.
        const int row = toR9 ? 9 : 6, first = toR9 ? 2 : 0;
        EXPECT_EQ (d[row][first], 63);
        EXPECT_EQ (d[row][first + 1], c.expectedFirstTotal);
        EXPECT_EQ (d[row][first + 2], 21);
        EXPECT_EQ (d[row][first + 3], c.expectedCode);
        EXPECT_EQ (d[row][first + 4], 5);
        EXPECT_EQ (d[row][first + 5], 95);

        if (toR9)
        {
            EXPECT_EQ (d[10][10], 1);
            EXPECT_EQ (d[11][2], 8);
            EXPECT_EQ (d[8][0], 1) << "the pedal module stays on";
        }
    }
}

TEST_F (ConversionTest, AnR6QPedalOnItsOwnTargetSwitchesTheR9PedalOff)
{
    auto source = patchOf (kModelsR6v2);
    // The high half of 0x72 is module 7. Unlike the codes in the test above, this one clears the
    // R9 target in cell 9, 5 and turns module 8 off.
    source.editBuf.grid[6][3] = 0x72;
    auto destination = patchOf (kModelR9);
    ASSERT_TRUE (convertPatchR6QToR9 (destination, source));
    EXPECT_EQ (destination.editBuf.grid[9][5], 0);
    EXPECT_EQ (destination.editBuf.grid[8][0], 0);
    EXPECT_EQ (destination.editBuf.grid[8][1], 165);
}

TEST_F (ConversionTest, AnR6PedalOnAnEffectFindsTheParameterByName)
{
    // R6 phaser (5) in module 1; its pedal parameter "Rate" is parameter 4 of the R9 phaser (12)
    // and parameter 6 of the R6v2 chorus (4).
    auto source = patchOf (kModelR6);
    source.editBuf.grid[1][0] = 1;
    source.editBuf.grid[1][1] = 5;
    // The old code 2 stands for module 1. The new code keeps that 2 in its high half and puts the
    // parameter found by name in the low half: 0x24 for parameter 4 on R9 and 0x26 for parameter 6
    // on R6v2. The range 7 to 44 is carried over with it.
    source.editBuf.grid[3][3] = 2;
    source.editBuf.grid[3][4] = 7;
    source.editBuf.grid[3][5] = 44;

    auto r9 = patchOf (kModelR9);
    ASSERT_TRUE (convertPatchR6ToR9 (r9, source));
    EXPECT_EQ (r9.editBuf.grid[9][5], 0x24);
    EXPECT_EQ (r9.editBuf.grid[9][6], 7);
    EXPECT_EQ (r9.editBuf.grid[9][7], 44);

    auto r6v2 = patchOf (kModelR6v2);
    ASSERT_TRUE (convertPatchR6ToR6Q (r6v2, source));
    EXPECT_EQ (r6v2.editBuf.grid[6][3], 0x26);

    // The R6 compressor (1) has no pedal parameter: the R9 compressor's first one (5) is taken
    // with its whole range.
    source.editBuf.grid[1][1] = 1;
    ASSERT_TRUE (convertPatchR6ToR9 (r9, source));
    EXPECT_EQ (r9.editBuf.grid[9][5], 0x25);
    auto comp = createTypeLibOfEffect (kModelR9, 1, 1);
    ASSERT_NE (comp, nullptr);
    EXPECT_EQ (r9.editBuf.grid[9][6], 0);
    // The source still says 7 to 44, but that range belonged to another parameter, so it is
    // replaced by 0 up to the maximum. The check that the maximum is above 0 keeps this comparison
    // from passing on an empty range.
    EXPECT_EQ (r9.editBuf.grid[9][7], comp->getParamMax (5));
    EXPECT_GT (comp->getParamMax (5), 0);

    // A type without a layout: no target at all.
    source.editBuf.grid[1][1] = 7;
    ASSERT_TRUE (convertPatchR6ToR9 (r9, source));
    EXPECT_EQ (r9.editBuf.grid[9][5], 0);
    EXPECT_EQ (createTypeLibOfEffect (kModelR9, 1, 30), nullptr);
    EXPECT_EQ (createTypeLibOfEffect (0x400, 1, 30), nullptr);
}

// For converted effect 4 parameter 3 is capped at 2014. For 57 parameter 2 is the one that
// changes: 1239 stays, 2489 falls in a gap and becomes 1240, 2495 moves down by 1250 to 1245, and
// 9000 ends at the cap of 1251.
TEST_F (ConversionTest, R6ToR6v2TimeClampsAndRatioSteps)
{
    struct Case { const char* name; int r6Effect; int p2, p3; int expectedP2, expectedP3; };
    // Table of the test install: R6 5 -> 4, 7 -> 57; the clamps follow the converted number.
    const Case cases[] = {
        { "fx4_p3_capped",   5, 3000, 2015, 3000, 2014 },
        { "fx4_p3_kept",     5, 10,   2014, 10,   2014 },
        { "fx57_kept",       7, 1239, 5000, 1239, 5000 },
        { "fx57_gap",        7, 2489, 0,    1240, 0 },
        { "fx57_shifted",    7, 2495, 0,    1245, 0 },
        { "fx57_capped",     7, 9000, 0,    1251, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = patchOf (kModelR6);
        source.editBuf.grid[0][1] = c.r6Effect;
        source.editBuf.grid[0][2] = c.p2;
        source.editBuf.grid[0][3] = c.p3;
        auto destination = patchOf (kModelR6v2);
        ASSERT_TRUE (convertPatchR6ToR6Q (destination, source));
        EXPECT_EQ (destination.editBuf.grid[0][2], c.expectedP2);
        EXPECT_EQ (destination.editBuf.grid[0][3], c.expectedP3);
    }

    // The R6 dynamics types (96 to 108) re-number their step in parameter 9.
    struct Step { int effect, step, expected; };
    // Effects 100 and 5 both convert to 12 on R9, yet only 100 has its step changed, so the choice
    // rests on the source number and not on the converted one. Steps outside the re-numbered
    // range, here 14 and -1, pass through.
    for (auto c : { Step { 100, 4, 11 }, Step { 100, 13, 22 }, Step { 100, 14, 14 }, Step { 100, -1, -1 }, Step { 5, 4, 4 } })
    {
        SCOPED_TRACE (juce::String (c.effect) + "/" + juce::String (c.step));
        auto source = patchOf (kModelR6);
        source.editBuf.grid[2][1] = c.effect;
        source.editBuf.grid[2][9] = c.step;
        auto destination = patchOf (kModelR9);
        ASSERT_TRUE (convertPatchR6ToR9 (destination, source));
        EXPECT_EQ (destination.editBuf.grid[2][9], c.expected);
    }
}

TEST (ConversionHelpersTest, TotalPanelMapAndPedalTargetUnpacking)
{
    struct Case { int m, p; bool found; int mm, mp; };
    for (auto c : { Case { 6, 2, true, 6, 0 }, Case { 6, 7, true, 6, 2 }, Case { 6, 4, true, 6, 4 },
                    Case { 6, 5, true, 6, 5 }, Case { 6, 0, false, -9, -9 }, Case { 5, 2, false, -9, -9 } })
    {
        // The -9 is a marker: when nothing is found the function returns false and leaves both
        // outputs as they were, so a caller must test the result before using them.
        int mm = -9, mp = -9;
        EXPECT_EQ (mapTotalParamR6v2 (c.m, c.p, mm, mp), c.found) << c.m << "/" << c.p;
        EXPECT_EQ (mm, c.mm);
        EXPECT_EQ (mp, c.mp);
    }

    int module = 0, param = 0;
    unpackPedalTarget (0x85, module, param);
    EXPECT_EQ (module, 8);
    EXPECT_EQ (param, 5);
    // A negative code does not give negative parts; both halves come out as 15, the largest value
    // of four bits.
    unpackPedalTarget (-1, module, param);
    EXPECT_EQ (module, 15);
    EXPECT_EQ (param, 15);
}

// Defaults are written over selected cells and the rest keep their values, so a caller that wants
// a clean buffer has to clear it first. The size is set as well, to 8 by 11. Flags of no known
// model leave the buffer exactly as constructed.
TEST (ConversionHelpersTest, InitEditBufDefaultsWritesWithoutClearing)
{
    EditBuf buf;
    buf.grid[0][0] = 5;
    buf.grid[20][20] = 7;
    initEditBufDefaults (kModelR6v2, buf);
    EXPECT_EQ (buf.grid[0][0], 5);
    EXPECT_EQ (buf.grid[20][20], 7);
    EXPECT_EQ (buf.grid[6][3], 112);
    EXPECT_EQ (buf.moduleCount, 8);
    EXPECT_EQ (buf.paramCount, 11);

    EditBuf none;
    initEditBufDefaults (0x400, none);
    EXPECT_EQ (none, EditBuf());
}

TEST_F (ConversionTest, RatioStepsFollowTheSourceWordWhicheverConversionRuns)
{
    // The R6 dynamics step re-numbering is the R6's: a source word that also holds the R6 gets
    // it through the R6Q conversion too, and a word without the R6 never does.
    struct Case { const char* name; juce::uint32 sourceFlags; bool (*convert) (PatchData&, const PatchData&); int expected; };
    const Case cases[] = {
        { "r6_to_r9",          kModelR6,             convertPatchR6ToR9,  11 },
        { "r6q_to_r9",         kModelR6Q,            convertPatchR6QToR9, 4 },
        { "r6_and_r6q_to_r9",  kModelR6 | kModelR6Q, convertPatchR6QToR9, 11 },
        { "r6_to_r6v2",        kModelR6,             convertPatchR6ToR6Q, 11 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = patchOf (c.sourceFlags);
        // Sets the word to exactly the bits of the case, because the re-numbering depends on
        // whether R6 is among them: with R6 and R6Q together step 4 becomes 11, with R6Q alone it
        // stays 4.
        source.modelFlags = c.sourceFlags;
        source.editBuf.grid[2][1] = 100;
        source.editBuf.grid[2][9] = 4;
        // An R9 patch serves as destination in the R6v2 case too, and the call still succeeds: the
        // converters check the model of the source, not that of the destination.
        auto destination = patchOf (kModelR9);
        ASSERT_TRUE (c.convert (destination, source));
        EXPECT_EQ (destination.editBuf.grid[2][9], c.expected);
    }
}
