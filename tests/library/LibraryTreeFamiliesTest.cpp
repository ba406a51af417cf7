// The library tree's family descriptors: each family once, in the families' order; the online
// library's model folders in the order shown, each shown by its own display check; and the pedal
// that stands in for another model when the tree chooses the pedal of a group.
#include "base/ModelFamily.h"
#include "library/LibraryTreeFamilies.h"
#include "library/SP_CreatePatchDlg.h"
#include "support/RegistryFamilies.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace T913;

TEST (LibraryTreeFamilies, ListEachModelFamilyOnceInTheFamiliesOrder)
{
    const auto& families = libraryTreeFamilies();
    ASSERT_EQ ((int) families.size(), kNumModelFamilies);
    for (int i = 0; i < kNumModelFamilies; ++i)
    {
        ASSERT_NE (families[(size_t) i], nullptr);
        EXPECT_EQ (families[(size_t) i]->layout, kModelFamilies[i].layout) << kModelFamilies[i].code;
    }
}

TEST (LibraryTreeFamilies, ListTheRegistrysFamiliesInItsOrder)
{
    tptest::expectTheRegistrysFamilies (libraryTreeFamilies());
}

TEST (LibraryTreeFamilies, OnlineFoldersStandInTheirOrderWithTheirFlagsAndCodes)
{
    struct Folder { juce::uint32 check, flags; const char* code; };
    const Folder expected[] = {
        { 0x001, 0x001, "R4Ko" },   { 0x004, 0x004, "R6" },     { 0x008, 0x008, "R4.8Pa" },
        { 0x010, 0x010, "R4.8Te" }, { 0x020, 0x020, "R4.8Wo" }, { 0x040, 0x040, "L6" },
        { 0x080, 0x080, "R9" },     { 0x100, 0x300, "R6Q" },
    };
    const auto& folders = onlineModelFolders();
    ASSERT_EQ (folders.size(), std::size (expected));
    for (size_t i = 0; i < folders.size(); ++i)
    {
        SCOPED_TRACE (expected[i].code);
        EXPECT_EQ (folders[i].checkBit, expected[i].check);
        EXPECT_EQ (folders[i].folderFlags, expected[i].flags);
        EXPECT_STREQ (folders[i].code, expected[i].code);
    }
}

TEST (LibraryTreeFamilies, EachFolderBelongsToItsFamilyAndIsTheTablesOnlineFolder)
{
    for (auto* family : libraryTreeFamilies())
    {
        auto* models = modelFamilyOfLayout (family->layout);
        ASSERT_NE (models, nullptr);
        for (auto& folder : family->onlineFolders)
        {
            SCOPED_TRACE (folder.code);
            auto* row = modelRowOf (folder.checkBit);
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->flag, folder.checkBit);
            EXPECT_EQ (row->layout, family->layout);
            EXPECT_TRUE (shareModel (folder.folderFlags, folder.checkBit));
            EXPECT_EQ (folder.folderFlags & ~models->members, 0u);
            EXPECT_STREQ (folder.code, row->shortName);
        }
    }
}

struct StandInCase { const char* name; juce::uint32 flags, read; };
void PrintTo (const StandInCase& c, std::ostream* os) { *os << c.name; }

class PedalStandIns : public ::testing::TestWithParam<StandInCase> {};

TEST_P (PedalStandIns, AreReadAsTheModelTheyStandInFor)
{
    EXPECT_EQ (readPedalStandIns (GetParam().flags), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P (Models, PedalStandIns, ::testing::Values (
    StandInCase { "r48ko_as_r4ko", 0x002, 0x001 },
    StandInCase { "pair_as_r4ko", 0x003, 0x001 },
    StandInCase { "r4ko_itself", 0x001, 0x001 },
    StandInCase { "artist_unchanged", 0x008, 0x008 },
    StandInCase { "r6v2_unchanged", 0x200, 0x200 },
    StandInCase { "none", 0x000, 0x000 }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace

// The new patch group's list: one entry per family, each making a group of the models that a
// choice of that family has always made (the R4Ko pair that shares one catalogue, one model of the
// others), and nothing outside the list.
TEST (NewPatchGroupModels, EachEntryMakesItsFamilysGroup)
{
    const struct { int entry, flags; } cases[] = {
        { 1, 0x003 }, { 2, 0x004 }, { 3, 0x040 }, { 4, 0x080 }, { 5, 0x100 },
        { 0, 0 }, { 6, 0 }, { -1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SP_CreatePatchDlg::modelFlagsOfEntry (c.entry), c.flags) << "entry " << c.entry;
    EXPECT_EQ (SP_CreatePatchDlg::kNumModels, kNumModelFamilies);
}
