/*
 * Checks three linked steps: a firmware version text becomes a number, the number picks the
 * highest effect number from a per-version list, and a patch is held against that limit. The plain
 * test uses a list built in memory. The fixture's tests go through the XML of a test install,
 * which some of them rewrite before loading to provoke a skipped entry or a list that turns up
 * late.
 */
#include "core/FirmwareLimits.h"
#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "PatchTestInstall.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

using namespace T913;

namespace
{
// Entries stand in ascending version order. A version between two of them takes the lower one, so
// 105 falls to the entry for 100 and gets 40.
MaxTypeNoPerVersionList sampleList()
{
    MaxTypeNoPerVersionList list;
    list.add ({ 100, 40 });
    list.add ({ 110, 52 });
    list.add ({ 200, 60 });
    return list;
}

class FirmwareLimitsTest : public tptest::PatchInstallTest {};
} // namespace

TEST (FirmwareVersionTest, VersionNumbersAndLimitLookUp)
{
    struct Case { const char* text; int number; int limit; };
    // The number is major * 100 + minor, with the minor piece read as a whole number: "1.5" gives
    // 105 and so ranks below "1.10" with 110.
    const Case cases[] = {
        { "1.10", 110, 52 },
        { "1.5",  105, 40 },
        { "2.1",  201, 60 },
        { "2.0",  200, 60 },
        { "0.9",  9,   40 },   // no entry qualifies: the first
        { "3",    300, 60 },
        { "x.y",  0,   40 },
        { "",     0,   60 },   // empty: the last entry
        { "21474836.47", 2147483647, 60 },   // the largest number there is
        { "21474836.48", -1, 40 },           // one more: unreadable, no entry qualifies
        { "99999999999.0", -1, 40 },         // a piece beyond the int range
        { "1.99999999999", -1, 40 },
        { "-21474837.0", -1, 40 },
    };

    const auto list = sampleList();
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (versionNumberOf (c.text), c.number);
        EXPECT_EQ (maxEffectNumberForVersion (c.text, list), c.limit);
    }

    EXPECT_EQ (maxEffectNumberForVersion ("1.0", {}), -1);
    EXPECT_EQ (maxEffectNumberForVersion ("", {}), -1);
}

TEST_F (FirmwareLimitsTest, ListsAreReadInFileOrder)
{
    MaxTypeNoPerVersionList list;
    ASSERT_TRUE (loadMaxTypeList (kModelR9, list));
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[1].version, 110);
    EXPECT_EQ (list[1].maxEffectNumber, 52);
    EXPECT_EQ (maxTypeFilePathOfModel (kModelR9), resourceFile ("R9", "MaxTypeNoPerVersion.xml").getFullPathName());
}

TEST_F (FirmwareLimitsTest, AnEntryWithAnUnreadableVersionIsSkippedAndLogged)
{
    // The middle entry is the unreadable one, so index 1 below must hold version 2.0.
    ASSERT_TRUE (resourceFile ("R9", "MaxTypeNoPerVersion.xml")
                     .replaceWithText ("<M><Info version=\"1.0\">10</Info><Info version=\"99999999999.5\">90</Info>"
                                       "<Info version=\"2.0\">20</Info></M>"));
    MaxTypeNoPerVersionList list;
    tptest::CapturingLogger log;
    ASSERT_TRUE (loadMaxTypeList (kModelR9, list));
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[1].version, 200);
    EXPECT_EQ (list[1].maxEffectNumber, 20);
    EXPECT_TRUE (log.contains ("99999999999.5"));
    // 300 lies past both surviving entries and takes the last one's 20; the skipped entry's 90
    // must not show through.
    EXPECT_EQ (maxEffectNumberForVersion ("3.0", list), 20);
}

TEST_F (FirmwareLimitsTest, PatchFitsFirmwareByModel)
{
    PatchSet r9 (kModelR9);
    auto& grid = r9.getPatch (0)->editBuf;
    grid.grid[8][1] = 52;   // the pedal module counts too
    grid.grid[9][1] = 500;  // not an effect module
    // 52 equals the limit for 1.10 and still fits, so the limit is inclusive.
    EXPECT_TRUE (patchFitsFirmware (&grid, kModelR9, "1.10"));
    EXPECT_FALSE (patchFitsFirmware (&grid, kModelR9, "1.0"));
    EXPECT_TRUE (patchFitsFirmware (&grid, kModelR9, ""));
    EXPECT_TRUE (patchFitsFirmware (nullptr, kModelR9, "1.0"));

    EditBuf r4;
    // The same buffer passes for one model flag and is refused for another, so the model decides
    // here.
    r4.grid[3][1] = 1000;
    EXPECT_TRUE (patchFitsFirmware (&r4, kModelR48Te, "0.1"));
    EXPECT_FALSE (patchFitsFirmware (&r4, 0x400, "1.0"));

    EditBuf r6;
    // Row 3 keeps 999 through both checks, so the changed answer comes from row 2 alone: 101 is
    // refused, 100 fits.
    r6.grid[2][1] = 101;
    r6.grid[3][1] = 999;
    EXPECT_FALSE (patchFitsFirmware (&r6, kModelR6, "1.0"));
    r6.grid[2][1] = 100;
    EXPECT_TRUE (patchFitsFirmware (&r6, kModelR6, "1.0"));
}

TEST_F (FirmwareLimitsTest, AMissingListRefusesEveryPatchIsLoggedAndIsTriedAgain)
{
    EditBuf empty;   // every effect number 0
    {
        tptest::CapturingLogger log;
        EXPECT_FALSE (patchFitsFirmware (&empty, kModelR6v2, "1.0"));
        EXPECT_FALSE (patchFitsFirmware (&empty, kModelL6, "1.0"));
        EXPECT_TRUE (log.contains ("MaxTypeNoPerVersion.xml"));
    }

    // The file appears after a failed load. The next call has to find it, so a failure must not be
    // remembered.
    ASSERT_TRUE (resourceFile ("R6Q", "MaxTypeNoPerVersion.xml")
                     .replaceWithText ("<M><Info version=\"1.0\">10</Info></M>"));
    EXPECT_TRUE (patchFitsFirmware (&empty, kModelR6v2, "1.0"));
}
