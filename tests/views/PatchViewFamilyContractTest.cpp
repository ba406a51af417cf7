// One contract over every model family's patch-view descriptor: the list holds each family once,
// in the families' order; each model's descriptor makes its tile (the one the views make for the
// model) and its chart header where its memory has banks; its sort columns agree with the model
// table and the family's facts.
#include "base/ModelFamily.h"
#include "views/LaderchartComponentModels.h"
#include "views/PatchViewFamilies.h"
#include "support/RegistryFamilies.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace T913
{
inline void PrintTo (const ModelFamily& f, std::ostream* os) { *os << f.code; }
}

namespace
{
using namespace T913;

TEST (PatchViewFamilies, ListEachModelFamilyOnceInTheFamiliesOrder)
{
    const auto& families = patchViewFamilies();
    ASSERT_EQ ((int) families.size(), kNumModelFamilies);
    for (int i = 0; i < kNumModelFamilies; ++i)
    {
        ASSERT_NE (families[(size_t) i], nullptr);
        EXPECT_EQ (families[(size_t) i]->layout, kModelFamilies[i].layout) << kModelFamilies[i].code;
        EXPECT_NE (families[(size_t) i]->makeTile, nullptr) << kModelFamilies[i].code;
    }
    EXPECT_EQ (patchViewFamilyOf (0), nullptr);
    EXPECT_EQ (patchViewFamilyOf (0x400), nullptr);
    EXPECT_EQ (sortUnitColumnsOf (0), SortUnitColumns::none);
    EXPECT_EQ (makeChartHeaderOf (0), nullptr);
}

TEST (PatchViewFamilies, ListTheRegistrysFamiliesInItsOrder)
{
    tptest::expectTheRegistrysFamilies (patchViewFamilies(), [] (const PatchViewFamily& family, int line)
    {
        EXPECT_EQ (patchViewFamilyOf (kModelFamilies[line].members), &family);
    });
}

class EveryPatchViewFamily : public ::testing::TestWithParam<ModelFamily> {};

TEST_P (EveryPatchViewFamily, MakesItsObjectsForEachModel)
{
    const auto& family = GetParam();
    auto* views = patchViewFamilyOf (family.members);
    ASSERT_NE (views, nullptr);
    EXPECT_EQ (views->layout, family.layout);

    for (const auto& row : kModelRows)
    {
        if (row.layout != family.layout)
            continue;
        SCOPED_TRACE (row.shortName + std::string (" ") + juce::String::toHexString (row.flag).toStdString());
        EXPECT_EQ (patchViewFamilyOf (row.flag), views);
        EXPECT_EQ (patchViewFamilyOf (row.family), views);

        PatchData patch;
        patch.modelFlags = row.flag;
        auto tile = views->makeTile (patch, nullptr);
        ASSERT_NE (tile, nullptr);
        EXPECT_EQ (tile->getLabel().getMaxNameLength(), row.patchNameLength);
        auto made = createLaderchartComponent (row.flag, patch, nullptr);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (typeid (*made), typeid (*tile));

        // A memory of several banks shows them in a header above the chart.
        const bool hasBanks = row.banks > 1;
        EXPECT_EQ (views->makeChartHeader != nullptr, hasBanks);
        EXPECT_EQ (makeChartHeaderOf (row.flag) != nullptr, hasBanks);
    }
}

TEST_P (EveryPatchViewFamily, SortColumnsAgreeWithTheModelTable)
{
    const auto& family = GetParam();
    auto* views = patchViewFamilyOf (family.members);
    ASSERT_NE (views, nullptr);
    const auto columns = sortUnitColumnsOf (family.members);
    EXPECT_EQ (columns, views->sortUnitColumns);
    if (readsGlobalPolicy (family.members))
        EXPECT_EQ (columns, SortUnitColumns::modelPolicy);
    else if (effectUnitsOfModel (family.members) == 0)
        EXPECT_EQ (columns, SortUnitColumns::fixedModules);     // the fixed modules have no chain
    else
        EXPECT_EQ (columns, SortUnitColumns::chainUnits);
}

INSTANTIATE_TEST_SUITE_P (Families, EveryPatchViewFamily, ::testing::ValuesIn (kModelFamilies),
                          [] (const auto& info) { return std::string (info.param.code); });

//==============================================================================
// Flags of several families: the first family in the list answers for the objects, and a fact
// holds when any of them has it, as the views have always asked.
struct MixedCase
{
    const char* name;
    juce::uint32 flags;
    ModelLayout first;
    bool holdsEditedPatch, leavesWithGlobalFlag, hasHeader;
};
void PrintTo (const MixedCase& c, std::ostream* os) { *os << c.name; }

class PatchViewFamilyOfFlags : public ::testing::TestWithParam<MixedCase> {};

TEST_P (PatchViewFamilyOfFlags, FirstFamilyAnswersAndAnyHasTheFact)
{
    const auto& c = GetParam();
    auto* family = patchViewFamilyOf (c.flags);
    ASSERT_NE (family, nullptr);
    EXPECT_EQ (family->layout, c.first);
    EXPECT_EQ (editorHoldsEditedPatch (c.flags), c.holdsEditedPatch);
    EXPECT_EQ (leavesPatchWithGlobalFlag (c.flags), c.leavesWithGlobalFlag);
    EXPECT_EQ (makeChartHeaderOf (c.flags) != nullptr, c.hasHeader);
}

INSTANTIATE_TEST_SUITE_P (Flags, PatchViewFamilyOfFlags, ::testing::Values (
    MixedCase { "r4ko", 0x001, ModelLayout::r4, false, false, false },
    MixedCase { "artist_before_r6", 0x00C, ModelLayout::r4, false, false, false },
    MixedCase { "r6_and_r9", 0x084, ModelLayout::r6, true, false, true },
    MixedCase { "r9", 0x080, ModelLayout::r9, true, false, true },
    MixedCase { "r9_and_r6v2", 0x280, ModelLayout::r9, true, true, true },
    MixedCase { "r6v2_family", 0x300, ModelLayout::r6v2, false, true, false },
    MixedCase { "unknown_bit_and_l6", 0x440, ModelLayout::l6, false, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
