/*
 * Sends commands through dispatchGlobalObjCommand and checks the returned number, what is written
 * through the object pointer and what stays untouched. Most tests are tables: a case struct
 * carries model, arguments and expected outcome, and a TEST_P body runs each case in a freshly
 * loaded scratch install. A result of -1 can mean a model without a policy, a refused request or,
 * for conversion on paste, simply the usual answer, so the tests look at the output as well. View
 * objects are replaced by tokens from a recording factory, and the last tests cover creation of
 * the lazy singletons under re-entry and from several threads.
 */
#include "core/GlobalObj.h"
#include "core/GlobalObjR6v2.h"
#include "core/GlobalObjR9.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchConverter.h"
#include "core/PatchData.h"
#include "core/ViewStrategyFactory.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "base/LazySingleton.h"
#include "base/ModelTables.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"
#include "core/InitialPatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace
{
using namespace T913;

// Models for which getGlobalObj gives null. Tests loop over them to show that a command then
// answers -1 and leaves its output object as it was.
constexpr juce::uint32 kNoPolicyModels[] = { kModelR4Ko, kModelR6, kModelL6, kModelsArtist };

/** A scratch install holding the catalogues and conversion tables of tests/data/globalobj, loaded
    for every test; the policies' singletons and the strategy factory are cleared afterwards. */
class PolicyTest : public ::testing::Test
{
protected:
    // The order matters. The variable must point at the scratch copy before the cached install
    // folder is dropped, and old tables and loaders must be gone before the catalogues load, or
    // data from an earlier test could answer instead.
    void SetUp() override
    {
        install = tptest::makeScratchFolder ("globalobj-install");
        ASSERT_TRUE (tptest::testDataFolder().getChildFile ("globalobj/install").copyDirectoryTo (install));
        env.emplace (platform::kInstallDirVariable, install.getFullPathName());
        AppPaths::resetInstallFolderCache();
        resetConversionTables();
        deleteAllModuleNameLoaders();

        // Fetching a loader does not fill it: after deleteAllModuleNameLoaders a newly fetched one
        // yields empty names, as a later test relies on. So the three catalogues are loaded
        // explicitly.
        for (auto flags : { kModelR6, kModelR9, kModelR6Q })
            getModuleNameLoader (flags)->load (nullptr);

        // The row and column tests count on 9 and 6 units. A failed assertion in SetUp keeps the
        // test body from running, so a bad install shows up here and not as dozens of wrong cells.
        ASSERT_EQ (getModuleNameLoader (kModelR9)->getNumUnits(), 9);
        ASSERT_EQ (getModuleNameLoader (kModelR6Q)->getNumUnits(), 6);
    }

    void TearDown() override
    {
        // Tests register a factory that lives on their own stack, and the table test leaves it
        // registered. Clearing the pointer here keeps it from outliving that object.
        setViewStrategyFactory (nullptr);
        GlobalObjR9::deleteInstance();
        deleteAllModuleNameLoaders();
        resetConversionTables();
        // The variable goes first and the folder cache after it, so a path looked up while the
        // scratch install was active is not carried into the next test.
        env.reset();
        AppPaths::resetInstallFolderCache();
    }

    juce::File install;
    // Optional because it can be set up only once the scratch folder exists, and because TearDown
    // has to end it at a definite point, before the last cache reset.
    std::optional<tptest::ScopedEnv> env;
};

//==============================================================================
// Answers that are plain numbers, per model.
struct AnswerCase
{
    const char* name;
    juce::uint32 model;
    // Handed on unchanged as the three command arguments; their meaning depends on the command.
    int command, a, b, c;
    int expected;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages;
// without it the struct would appear as raw bytes.
void PrintTo (const AnswerCase& c, std::ostream* os)   { *os << c.name; }

class PolicyAnswer : public PolicyTest, public ::testing::WithParamInterface<AnswerCase> {};

// The object pointer is null throughout, so these commands must answer through the return value
// alone.
TEST_P (PolicyAnswer, MatchesTable)
{
    const auto& c = GetParam();
    EXPECT_EQ (dispatchGlobalObjCommand (c.model, nullptr, c.command, c.a, c.b, c.c), c.expected);
}

// Points to watch in the table: the flag parameter is the pair 12, 4 for R9 but 6, 10 for the R6v2
// family, and each pair gives 0 on the other policy. The value meaning is inverted too: for R9
// value 0 gives 1, for R6Q value 1 gives 1. That value travels in b, and a is ignored. When a mask
// holds both the R9 and the R6Q bit, R9 is chosen, hence 85 and not 125.
INSTANTIATE_TEST_SUITE_P (Models, PolicyAnswer, ::testing::Values (
    AnswerCase { "cellWidth_r9",            kModelR9,   kListGridSizeA, 0, 0, 0, 85 },
    AnswerCase { "cellWidth_r6q",           kModelR6Q,  kListGridSizeA, 0, 0, 0, 125 },
    AnswerCase { "cellWidth_r6v2",          kModelR6v2, kListGridSizeA, 0, 0, 0, 125 },
    AnswerCase { "cellWidth_r6",            kModelR6,   kListGridSizeA, 0, 0, 0, -1 },
    AnswerCase { "cellWidth_noModel",       0,          kListGridSizeA, 0, 0, 0, -1 },
    AnswerCase { "cellHeight_r9",           kModelR9,   kListGridSizeB, 0, 0, 0, 16 },
    AnswerCase { "cellHeight_r6v2",         kModelR6v2, kListGridSizeB, 0, 0, 0, 16 },
    AnswerCase { "cellHeight_l6",           kModelL6,   kListGridSizeB, 0, 0, 0, -1 },
    AnswerCase { "writeBack_r9",            kModelR9,   kModelWriteBackPolicy, 0, 0, 0, 0 },
    AnswerCase { "writeBack_r6q",           kModelR6Q,  kModelWriteBackPolicy, 0, 0, 0, 0 },
    AnswerCase { "writeBack_r4",            kModelR4Ko, kModelWriteBackPolicy, 0, 0, 0, -1 },
    AnswerCase { "modeParam_12_4_r9",       kModelR9,   kIsGlobalFlagParam, kModelR9, 12, 4, 1 },
    AnswerCase { "modeParam_12_4_r6v2",     kModelR6v2, kIsGlobalFlagParam, kModelR6v2, 12, 4, 0 },
    AnswerCase { "modeParam_12_4_r6",       kModelR6,   kIsGlobalFlagParam, kModelR6, 12, 4, -1 },
    AnswerCase { "modeParam_6_10_r6q",      kModelR6Q,  kIsGlobalFlagParam, kModelR6Q, 6, 10, 1 },
    AnswerCase { "modeParam_6_10_r9",       kModelR9,   kIsGlobalFlagParam, kModelR9, 6, 10, 0 },
    AnswerCase { "modeParam_12_5_r9",       kModelR9,   kIsGlobalFlagParam, kModelR9, 12, 5, 0 },
    AnswerCase { "hasMode_r9",              kModelR9,   kHasGlobalFlag, 0, 0, 0, 1 },
    AnswerCase { "hasMode_r6q",             kModelR6Q,  kHasGlobalFlag, 0, 0, 0, 1 },
    AnswerCase { "hasMode_r6",              kModelR6,   kHasGlobalFlag, 0, 0, 0, -1 },
    AnswerCase { "modeFromValue0_r9",       kModelR9,   kGlobalFlagFromValue, 0, 0, 0, 1 },
    AnswerCase { "modeFromValue1_r9",       kModelR9,   kGlobalFlagFromValue, 0, 1, 0, 0 },
    AnswerCase { "modeFromValue1_r6q",      kModelR6Q,  kGlobalFlagFromValue, 0, 1, 0, 1 },
    AnswerCase { "modeFromValue0_r6q",      kModelR6Q,  kGlobalFlagFromValue, 0, 0, 0, 0 },
    AnswerCase { "modeFromValue_aIgnored",  kModelR9,   kGlobalFlagFromValue, 5, 0, 0, 1 },
    AnswerCase { "otherCommand_r9",         kModelR9,   kSelectPatch, 0, 0, 0, -1 },
    AnswerCase { "otherCommand_r6q",        kModelR6Q,  kWriteBackIfModelAllows, 0, 0, 0, -1 },
    AnswerCase { "r9BitWinsOverR6v2",       kModelR9 | kModelR6Q, kListGridSizeA, 0, 0, 0, 85 },
    AnswerCase { "r6v2FamilyMask",          kModelsR6v2 | kModelR6, kListGridSizeA, 0, 0, 0, 125 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (PolicyTest, PolicyObjectsByModel)
{
    // R6Q and R6v2 are separate flags that share one policy object.
    EXPECT_EQ (getGlobalObj (kModelR9), GlobalObjR9::getInstance());
    EXPECT_EQ (getGlobalObj (kModelR6Q), GlobalObjR6v2::getInstance());
    EXPECT_EQ (getGlobalObj (kModelR6v2), GlobalObjR6v2::getInstance());
    EXPECT_NE (GlobalObjR9::getInstance(), nullptr);
    EXPECT_NE (GlobalObjR6v2::getInstance(), nullptr);

    for (auto flags : kNoPolicyModels)
        EXPECT_EQ (getGlobalObj (flags), nullptr) << flags;
}

TEST_F (PolicyTest, DeletedR9PolicyIsMadeAgainOnNextUse)
{
    ASSERT_NE (GlobalObjR9::getInstance(), nullptr);
    GlobalObjR9::deleteInstance();
    GlobalObjR9::deleteInstance();   // a second delete finds nothing

    // The new object may land at the old address, so comparing pointers would prove nothing. A
    // non-null instance that answers correctly is what counts.
    EXPECT_NE (GlobalObjR9::getInstance(), nullptr);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kListGridSizeA, 0, 0, 0), 85);
}

// Both commands read a bool through the object pointer and return it as 1 or 0. A null pointer
// counts as a clear flag, while a model without a policy gives -1 even when the flag is set, so
// callers can tell "not set" from "no policy".
TEST_F (PolicyTest, FlagAnswersReadTheFlagPassedAsObject)
{
    for (int command : { (int) kModelEditedFlag, (int) kModelChangedFlag })
    {
        SCOPED_TRACE (command);
        bool set = true, clear = false;

        for (auto flags : { kModelR9, kModelR6Q, kModelR6v2 })
        {
            EXPECT_EQ (dispatchGlobalObjCommand (flags, &set, command, 0, 0, 0), 1);
            EXPECT_EQ (dispatchGlobalObjCommand (flags, &clear, command, 0, 0, 0), 0);
            EXPECT_EQ (dispatchGlobalObjCommand (flags, nullptr, command, 0, 0, 0), 0);
        }

        // The flag is true here, so -1 can only come from the missing policy.
        EXPECT_EQ (dispatchGlobalObjCommand (kModelR6, &set, command, 0, 0, 0), -1);
    }
}

//==============================================================================
// Bank and program to slot index (`kBankProgramToIndex`).
struct IndexCase
{
    const char* name;
    juce::uint32 model;
    int bank, program;
    int expectedResult;
    // Kept apart from the result because a refusal must leave the caller's variable alone as well
    // as return -1.
    int expectedIndex;      // what out holds afterwards; -7 = untouched
};

void PrintTo (const IndexCase& c, std::ostream* os)   { *os << c.name; }

class BankProgramIndex : public PolicyTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P (BankProgramIndex, MatchesTable)
{
    const auto& c = GetParam();
    // A start value that no valid bank and program can produce, so a stray write would show.
    int index = -7;
    EXPECT_EQ (dispatchGlobalObjCommand (c.model, &index, kBankProgramToIndex, c.bank, c.program, 0), c.expectedResult);
    EXPECT_EQ (index, c.expectedIndex);
}

// The index is bank * 3 + program: bank 4, program 2 gives 14. R9 ends at 98 * 3 + 2 = 296 and the
// R6v2 family at 33 * 3 + 0 = 99. Checking the index alone is not enough: bank 4 with program 3
// would give 15 and with program -1 would give 11, both valid slots of other banks, yet both are
// refused. The bank needs its own check before the multiplication, because 0x7fffffff * 3
// overflows an int.
INSTANTIATE_TEST_SUITE_P (Models, BankProgramIndex, ::testing::Values (
    IndexCase { "r9_bank4_program2",      kModelR9,   4, 2, 0, 14 },
    IndexCase { "r6v2_bank4_program2",    kModelR6v2, 4, 2, 0, 14 },
    IndexCase { "r6q_bank4_program2",     kModelR6Q,  4, 2, 0, 14 },
    IndexCase { "r9_first",               kModelR9,   0, 0, 0, 0 },
    IndexCase { "r9_last",                kModelR9,   98, 2, 0, 296 },
    IndexCase { "r9_pastLastBank",        kModelR9,   99, 0, -1, -7 },
    IndexCase { "r6q_last",               kModelR6Q,  33, 0, 0, 99 },
    IndexCase { "r6q_pastLast",           kModelR6Q,  33, 1, -1, -7 },
    IndexCase { "r9_programPastBank",     kModelR9,   4, 3, -1, -7 },
    IndexCase { "r9_negativeProgram",     kModelR9,   4, -1, -1, -7 },
    IndexCase { "r9_negativeBank",        kModelR9,   -1, 2, -1, -7 },
    IndexCase { "r9_hugeBankNoOverflow",  kModelR9,   0x7fffffff, 2, -1, -7 },
    IndexCase { "r6_noPolicy",            kModelR6,   4, 2, -1, -7 }),
    [] (const auto& info) { return std::string (info.param.name); });

// With no place for the index, the return code still tells whether the pair is in range, so a
// caller can use the command as a mere check.
TEST_F (PolicyTest, BankProgramIndexWithoutOutAnswersWithoutWriting)
{
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kBankProgramToIndex, 4, 2, 0), 0);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kBankProgramToIndex, 99, 0, 0), -1);
}

//==============================================================================
// Effect columns of the sort table (`kAddListColumns`).
struct ColumnCase
{
    const char* name;
    juce::uint32 model;
    int firstId, width;
    // An int and not a bool, because just the value 1 reverses the order; the last row passes 2
    // and gets the normal order.
    int reversedArg;
    std::vector<const char*> titles;
};

void PrintTo (const ColumnCase& c, std::ostream* os)   { *os << c.name; }

class EffectColumns : public PolicyTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P (EffectColumns, MatchesTable)
{
    const auto& c = GetParam();
    // The header starts with one column of its own, which shows that the effect columns are
    // appended behind it and do not replace it. That is why the count below is one higher and the
    // child index is shifted by one.
    juce::XmlElement header ("COLHEADER");
    header.createNewChildElement ("COLUMN")->setAttribute ("Title", "No.");

    EXPECT_EQ (dispatchGlobalObjCommand (c.model, &header, kAddListColumns, c.firstId, c.width, c.reversedArg), 0);

    ASSERT_EQ (header.getNumChildElements(), (int) c.titles.size() + 1);

    for (int i = 0; i < (int) c.titles.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto* column = header.getChildElement (i + 1);
        EXPECT_TRUE (column->hasTagName ("COLUMN"));
        EXPECT_EQ (column->getStringAttribute ("Title"), juce::String (c.titles[(size_t) i]));
        // Ids follow the position and not the effect number. In the reversed R9 case, which starts
        // at id 2, "EFFECT 9" has id 2 and "EFFECT 1" has id 10.
        EXPECT_EQ (column->getIntAttribute ("ColumnId"), c.firstId + i);
        EXPECT_EQ (column->getIntAttribute ("Width"), c.width);
    }
}

INSTANTIATE_TEST_SUITE_P (Models, EffectColumns, ::testing::Values (
    ColumnCase { "r9", kModelR9, 2, 85, 0,
                 { "EFFECT 1", "EFFECT 2", "EFFECT 3", "EFFECT 4", "EFFECT 5", "EFFECT 6", "EFFECT 7", "EFFECT 8", "EFFECT 9" } },
    ColumnCase { "r9_reversed", kModelR9, 2, 85, 1,
                 { "EFFECT 9", "EFFECT 8", "EFFECT 7", "EFFECT 6", "EFFECT 5", "EFFECT 4", "EFFECT 3", "EFFECT 2", "EFFECT 1" } },
    ColumnCase { "r6v2", kModelR6v2, 5, 120, 0,
                 { "EFFECT 1", "EFFECT 2", "EFFECT 3", "EFFECT 4", "EFFECT 5", "EFFECT 6" } },
    ColumnCase { "r6q_reversed", kModelR6Q, 5, 120, 1,
                 { "EFFECT 6", "EFFECT 5", "EFFECT 4", "EFFECT 3", "EFFECT 2", "EFFECT 1" } },
    ColumnCase { "r9_reversedOnlyForOne", kModelR9, 0, 10, 2,
                 { "EFFECT 1", "EFFECT 2", "EFFECT 3", "EFFECT 4", "EFFECT 5", "EFFECT 6", "EFFECT 7", "EFFECT 8", "EFFECT 9" } }),
    [] (const auto& info) { return std::string (info.param.name); });

// Two different outcomes for "nothing added": a model without a policy gives -1, while R9 without
// a header still gives 0.
TEST_F (PolicyTest, EffectColumnsOfOtherModelsAndWithoutHeader)
{
    juce::XmlElement header ("COLHEADER");

    for (auto flags : kNoPolicyModels)
        EXPECT_EQ (dispatchGlobalObjCommand (flags, &header, kAddListColumns, 2, 85, 0), -1);

    EXPECT_EQ (header.getNumChildElements(), 0);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kAddListColumns, 2, 85, 0), 0);
}

//==============================================================================
// Effect-name cells of a sort-table row (`kFillListRow`). The catalogues of tests/data/globalobj:
// R9 effect numbers 0 None, 1 Comp, 12 Phaser, 30 Delay, 200 THRU, 150 YP-Vol, 165 YP-None, with
// unit 4's effect 0 named "CUSTOM"; R6v2 family 0 None, 2 Comp, 4 Chorus, 57 Delay, 90 THRU, with
// unit 2's effect 0 named "CUSTOM".
struct RowCase
{
    const char* name;
    juce::uint32 model;
    std::vector<int> effectNumbers;     // grid[u][1] for u = 0, 1, ...
    bool reversed;
    const char* filter;
    // 0 when the row was written, -1 when the filter found no unit and the row must stay bare.
    int expectedResult;
    std::vector<const char*> cells;     // attributes "2", "3", ...; empty when nothing is written
};

void PrintTo (const RowCase& c, std::ostream* os)   { *os << c.name; }

// Fills column 1 of the leading grid rows and leaves everything else at the defaults of PatchData.
// The length of the list is not checked, so it must not exceed the number of grid rows.
PatchData patchWithEffects (juce::uint32 model, const std::vector<int>& effectNumbers)
{
    PatchData patch;
    patch.modelFlags = model;

    for (size_t u = 0; u < effectNumbers.size(); ++u)
        patch.editBuf.grid[u][1] = effectNumbers[u];

    return patch;
}

class EffectNameCells : public PolicyTest, public ::testing::WithParamInterface<RowCase> {};

// The record merely points at the patch and the row, so both are declared before it and live until
// the checks are done.
TEST_P (EffectNameCells, MatchesTable)
{
    const auto& c = GetParam();
    const auto patch = patchWithEffects (c.model, c.effectNumbers);
    juce::XmlElement row ("DATA");

    InstContDirectCall_SortCreateTableData record;
    record.patch = &patch;
    record.row = &row;
    record.firstColumnId = 2;
    record.reversed = c.reversed;
    record.filterName = c.filter;

    EXPECT_EQ (dispatchGlobalObjCommand (c.model, &record, kFillListRow, 0, 0, 0), c.expectedResult);

    // An exact count, so that cells for units the model does not have would be noticed, as would
    // anything written after a filter failed.
    ASSERT_EQ (row.getNumAttributes(), (int) c.cells.size());

    for (int i = 0; i < (int) c.cells.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Attribute names are column ids as text, counted from firstColumnId: the third cell is
        // "4".
        const juce::String name (2 + i);
        EXPECT_TRUE (row.hasAttribute (name));
        EXPECT_EQ (row.getStringAttribute (name), juce::String (c.cells[(size_t) i]));
    }
}

// Effect 0 gives an empty cell, except that R9 shows the "CUSTOM" of unit 4; the R6v2 family
// treats its own "CUSTOM" with effect 0 as off, so that filter yields -1. Effect 165 is blank in
// unit order but appears as "YP-None" in reversed order. A filter selects whole rows: one unit
// named "Phaser" is enough, and then all cells are written. It compares exactly, including case,
// and "None" does not match units holding effect 0. Nine numbers given to R6Q still produce six
// cells.
INSTANTIATE_TEST_SUITE_P (Models, EffectNameCells, ::testing::Values (
    RowCase { "r9_unitOrder", kModelR9, { 1, 12, 0, 30, 0, 165, 200, 150, 0 }, false, "", 0,
              { "Comp", "Phaser", "", "Delay", "CUSTOM", "", "THRU", "YP-Vol", "" } },
    RowCase { "r9_reversedOrderKeepsYpNone", kModelR9, { 1, 12, 0, 30, 0, 165, 200, 150, 0 }, true, "", 0,
              { "", "YP-Vol", "THRU", "YP-None", "CUSTOM", "Delay", "", "Phaser", "Comp" } },
    RowCase { "r9_filterCustomMatchesEffectZero", kModelR9, { 0, 0, 0, 0, 0, 0, 0, 0, 0 }, false, "CUSTOM", 0,
              { "", "", "", "", "CUSTOM", "", "", "", "" } },
    RowCase { "r9_filterMatches", kModelR9, { 1, 12, 0, 30, 0, 0, 0, 0, 0 }, false, "Phaser", 0,
              { "Comp", "Phaser", "", "Delay", "CUSTOM", "", "", "", "" } },
    RowCase { "r9_filterNoMatchWritesNothing", kModelR9, { 1, 12, 0, 0, 0, 0, 0, 0, 0 }, false, "Delay", -1, {} },
    RowCase { "r9_filterNeedsUnitOn", kModelR9, { 1, 12, 0, 0, 0, 0, 0, 0, 0 }, false, "None", -1, {} },
    RowCase { "r9_filterIsExact", kModelR9, { 1, 12, 0, 0, 0, 0, 0, 0, 0 }, false, "phaser", -1, {} },
    RowCase { "r9_unknownEffectIsEmpty", kModelR9, { 77, 1, 0, 0, 0, 0, 0, 0, 0 }, false, "", 0,
              { "", "Comp", "", "", "CUSTOM", "", "", "", "" } },
    RowCase { "r6v2_unitOrder", kModelR6v2, { 2, 4, 0, 57, 90, 0 }, false, "", 0,
              { "Comp", "Chorus", "", "Delay", "THRU", "" } },
    RowCase { "r6q_reversed", kModelR6Q, { 2, 4, 0, 57, 90, 0 }, true, "", 0,
              { "", "THRU", "Delay", "", "Chorus", "Comp" } },
    RowCase { "r6q_customWithEffectZeroIsOff", kModelR6Q, { 0, 0, 0, 0, 0, 0 }, false, "CUSTOM", -1, {} },
    RowCase { "r6q_filterMatches", kModelR6Q, { 0, 0, 0, 57, 0, 0 }, false, "Delay", 0,
              { "", "", "", "Delay", "", "" } },
    RowCase { "r6q_onlySixUnits", kModelR6Q, { 2, 2, 2, 2, 2, 2, 2, 2, 2 }, false, "", 0,
              { "Comp", "Comp", "Comp", "Comp", "Comp", "Comp" } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (PolicyTest, EffectNameCellsRefuseIncompleteRecordsAndOtherModels)
{
    const auto patch = patchWithEffects (kModelR9, { 1 });
    juce::XmlElement row ("DATA");

    // Each of the two records lacks one pointer. They are refused as a whole, and the shared row
    // is checked for attributes at the end, so a refusal that came after some writing would be
    // caught.
    InstContDirectCall_SortCreateTableData noPatch;
    noPatch.row = &row;
    InstContDirectCall_SortCreateTableData noRow;
    noRow.patch = &patch;

    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kFillListRow, 0, 0, 0), -1);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &noPatch, kFillListRow, 0, 0, 0), -1);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &noRow, kFillListRow, 0, 0, 0), -1);

    // Complete, so the -1 for these models cannot be blamed on the record.
    InstContDirectCall_SortCreateTableData full;
    full.patch = &patch;
    full.row = &row;

    for (auto flags : kNoPolicyModels)
        EXPECT_EQ (dispatchGlobalObjCommand (flags, &full, kFillListRow, 0, 0, 0), -1);

    EXPECT_EQ (row.getNumAttributes(), 0);
}

TEST_F (PolicyTest, EffectNameCellsOfAShortOrMissingCatalogueStayEmpty)
{
    // A catalogue of two units: the seven units it lacks get empty cells.
    auto shortCatalogue = juce::parseXML (R"(<Module>
        <UNIT1><Type EfxNoOnMachine="0" name="None">A</Type><Type EfxNoOnMachine="1" name="Comp">B</Type></UNIT1>
        <UNIT2><Type EfxNoOnMachine="0" name="None">A</Type><Type EfxNoOnMachine="1" name="Comp">B</Type></UNIT2>
    </Module>)");
    ASSERT_NE (shortCatalogue, nullptr);
    // Takes the place of the nine units that SetUp loaded; the assertion below confirms that none
    // of the old ones remain.
    getModuleNameLoader (kModelR9)->loadFromElement (nullptr, shortCatalogue.get());
    ASSERT_EQ (getModuleNameLoader (kModelR9)->getNumUnits(), 2);

    const auto patch = patchWithEffects (kModelR9, { 1, 1, 1, 1, 1, 1, 1, 1, 1 });

    for (bool reversed : { false, true })
    {
        SCOPED_TRACE (reversed);
        juce::XmlElement row ("DATA");
        InstContDirectCall_SortCreateTableData record;
        record.patch = &patch;
        record.row = &row;
        record.firstColumnId = 2;
        record.reversed = reversed;

        EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &record, kFillListRow, 0, 0, 0), 0);
        ASSERT_EQ (row.getNumAttributes(), 9);

        for (int i = 0; i < 9; ++i)
        {
            // Reversed, cell i shows unit 8 - i. The two known units therefore move from
            // attributes "2" and "3" to "9" and "10", and the empty cells must move with them.
            const int unit = reversed ? 8 - i : i;
            EXPECT_EQ (row.getStringAttribute (juce::String (2 + i)), unit < 2 ? "Comp" : "") << i;
        }
    }

    deleteAllModuleNameLoaders();   // an empty catalogue: every cell empty, filters never match
    juce::XmlElement row ("DATA");
    InstContDirectCall_SortCreateTableData record;
    record.patch = &patch;
    record.row = &row;
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &record, kFillListRow, 0, 0, 0), 0);
    EXPECT_EQ (row.getStringAttribute ("0"), "");
    // Each unit holds effect 1, which the earlier catalogues call "Comp". Without a catalogue
    // there is no name to compare, so the row is refused.
    record.filterName = "Comp";
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &record, kFillListRow, 0, 0, 0), -1);
}

//==============================================================================
// Conversion on paste (`kConvertPatch`): the source model named by the caller decides.
PatchData r6Patch (juce::uint32 labelledFlags)
{
    PatchData patch;
    patch.modelFlags = kModelR6;
    initEditBufDefaults (kModelR6, patch.editBuf);
    patch.editBuf.grid[0][0] = 1;
    patch.editBuf.grid[0][1] = 5;     // R6 Phaser
    patch.editBuf.grid[1][0] = 1;
    patch.editBuf.grid[1][1] = 7;     // R6 Delay
    patch.editBuf.grid[1][2] = 42;
    patch.editBuf.name = "Lead";
    // Relabelled last, after the defaults and effect numbers of an R6 patch are in place. Content
    // and label can thus disagree, which lets the table show that the label does not steer the
    // conversion.
    patch.modelFlags = labelledFlags;
    return patch;
}

// Builds the expected patch by calling the converter directly on a copy labelled with the wanted
// source. The tests using it therefore check which converter is chosen and how the result is
// labelled, not the mapping of single effects. The converter's success is checked with EXPECT
// because the fatal ASSERT macros cannot be used in a function that returns a value.
PatchData expectedConversion (const PatchData& original, juce::uint32 sourceFlags,
                              bool (*convert) (PatchData&, const PatchData&), juce::uint32 resultFlags)
{
    PatchData expected (original), source (original);
    source.modelFlags = sourceFlags;
    EXPECT_TRUE (convert (expected, source));
    expected.modelFlags = resultFlags;
    return expected;
}

struct ConvertCase
{
    const char* name;
    juce::uint32 policyModel;
    juce::uint32 patchLabel;      // the model flags the patch carries
    juce::uint32 sourceFlags;     // command argument a
    // Names the source whose converter must have run. It matches sourceFlags where a conversion is
    // due and is 0 where the policy has none for that source or the model has no policy.
    juce::uint32 conversionSource;    // 0: the patch stays as it is
};

void PrintTo (const ConvertCase& c, std::ostream* os)   { *os << c.name; }

class ConvertOnPaste : public PolicyTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P (ConvertOnPaste, MatchesTable)
{
    const auto& c = GetParam();
    const auto original = r6Patch (c.patchLabel);
    auto patch = original;

    // The command answers -1 whether or not it converted, so success has to be read from the patch
    // itself.
    EXPECT_EQ (dispatchGlobalObjCommand (c.policyModel, &patch, kConvertPatch, (int) c.sourceFlags, (int) c.policyModel, 0), -1);

    if (c.conversionSource == 0)
    {
        EXPECT_TRUE (patch == original);
        return;
    }

    // For an R9 target the source decides between two converters, and an R6v2 source takes the R6Q
    // one. For the R6v2 family the single conversion is from R6.
    const bool toR9 = (c.policyModel & kModelR9) != 0;
    auto* convert = toR9 ? ((c.conversionSource & kModelR6) != 0 ? &convertPatchR6ToR9 : &convertPatchR6QToR9)
                         : &convertPatchR6ToR6Q;
    const auto expected = expectedConversion (original, c.conversionSource, convert, toR9 ? kModelR9 : kModelR6Q);

    EXPECT_TRUE (patch.editBuf == expected.editBuf);
    // Guards against an empty success: had the converter changed nothing, the comparison above
    // would pass even if the command never called it.
    EXPECT_FALSE (patch.editBuf == original.editBuf);
    // A paste under the kModelR6v2 policy is labelled kModelR6Q too, so the result does not carry
    // the policy model's own flag.
    EXPECT_EQ (patch.modelFlags, toR9 ? kModelR9 : kModelR6Q);
    EXPECT_EQ (patch.editBuf.name, "Lead");
}

// The rows whose label differs from the source are the telling ones: a patch labelled R6 but
// pasted with source R6Q must go through the R6Q converter. Sources R4 and R9 leave an R9 paste
// alone, although the label says R6.
INSTANTIATE_TEST_SUITE_P (Models, ConvertOnPaste, ::testing::Values (
    ConvertCase { "r9_fromR6",                      kModelR9,  kModelR6,  kModelR6,  kModelR6 },
    ConvertCase { "r9_fromR6_patchLabelledR9",      kModelR9,  kModelR9,  kModelR6,  kModelR6 },
    ConvertCase { "r9_fromR6Q_patchLabelledR6",     kModelR9,  kModelR6,  kModelR6Q, kModelR6Q },
    ConvertCase { "r9_fromR6v2",                    kModelR9,  0,         kModelR6v2, kModelR6v2 },
    ConvertCase { "r9_fromR4_untouched",            kModelR9,  kModelR6,  kModelR4Ko, 0 },
    ConvertCase { "r9_fromR9_untouched",            kModelR9,  kModelR6,  kModelR9,  0 },
    ConvertCase { "r6q_fromR6",                     kModelR6Q, kModelR6,  kModelR6,  kModelR6 },
    ConvertCase { "r6v2_fromR6_patchLabelledR6Q",   kModelR6v2, kModelR6Q, kModelR6, kModelR6 },
    ConvertCase { "r6q_fromR9_untouched",           kModelR6Q, kModelR6,  kModelR9,  0 },
    ConvertCase { "r6_noPolicy_untouched",          kModelR6,  kModelR6,  kModelR6,  0 }),
    [] (const auto& info) { return std::string (info.param.name); });

// The source is one that both policies would convert, so the null patch is the sole reason for
// doing nothing.
TEST_F (PolicyTest, ConvertWithoutPatchDoesNothing)
{
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, kConvertPatch, (int) kModelR6, (int) kModelR9, 0), -1);
    EXPECT_EQ (dispatchGlobalObjCommand (kModelR6Q, nullptr, kConvertPatch, (int) kModelR6, (int) kModelR6Q, 0), -1);
}

//==============================================================================
// View strategies (commands 158, 164, 169) through the views' factory. The objects are tokens:
// the core only hands the pointers on.
char verticalToken, horizontalToken, radarToken, sorterR9Token, sorterR6v2Token;

// Dresses the address of a char up as a view object. Separate chars have separate addresses, so
// comparing pointers tells which creator was called. The result must not be dereferenced or
// deleted, as no such object exists.
template <typename T>
T* token (char& c)   { return reinterpret_cast<T*> (&c); }

// Stands in for the views' factory. Each creator counts its call and returns its own token; the
// two sorter creators also keep the key and direction they were given, so a test can check how the
// command arguments were translated.
class RecordingFactory : public ViewStrategyFactory
{
public:
    TableState* createVerticalTableState() override             { ++calls; return token<TableState> (verticalToken); }
    TableState* createHorizontalTableStateR9() override         { ++calls; return token<TableState> (horizontalToken); }
    RadarchartState* createRadarchartStateR9() override         { ++calls; return token<RadarchartState> (radarToken); }

    RowDataSorter* createRowDataSorterR9 (const juce::String& key, bool ascending) override
    {
        ++calls; lastKey = key; lastAscending = ascending;
        return token<RowDataSorter> (sorterR9Token);
    }

    RowDataSorter* createRowDataSorterR6v2 (const juce::String& key, bool ascending) override
    {
        ++calls; lastKey = key; lastAscending = ascending;
        return token<RowDataSorter> (sorterR6v2Token);
    }

    int calls = 0;
    juce::String lastKey;
    bool lastAscending = false;
};

struct StrategyCase
{
    const char* name;
    juce::uint32 model;
    int command, a, b;
    int expectedResult;
    char* expectedToken;          // null: out is set to null
    bool outUntouched;            // no policy: out keeps what the caller put there
    const char* expectedKey;
    bool expectedAscending;
};

void PrintTo (const StrategyCase& c, std::ostream* os)   { *os << c.name; }

class ViewStrategies : public PolicyTest, public ::testing::WithParamInterface<StrategyCase> {};

TEST_P (ViewStrategies, MatchesTable)
{
    const auto& c = GetParam();
    RecordingFactory factory;
    // The factory is a local object; the fixture's TearDown takes the pointer back out after the
    // body ends.
    setViewStrategyFactory (&factory);

    // The address of a local gives out a start value that is neither null nor a token, so "set to
    // null" and "left alone" can be told apart.
    char before;
    void* out = &before;
    EXPECT_EQ (dispatchGlobalObjCommand (c.model, &out, c.command, c.a, c.b, 0), c.expectedResult);

    if (c.outUntouched)
        EXPECT_EQ (out, &before);
    else
        EXPECT_EQ (out, (void*) c.expectedToken);

    // A null key marks commands that make no sorter, for which the recorded arguments mean
    // nothing.
    if (c.expectedKey != nullptr)
    {
        EXPECT_EQ (factory.lastKey, c.expectedKey);
        EXPECT_EQ (factory.lastAscending, c.expectedAscending);
    }
}

// For sorters the column number in a becomes the text key, 12 giving "12", and a nonzero b means
// ascending, so 5 counts as true. The R6v2 family has a policy but no radar chart: it answers 0
// and sets out to null. A model without a policy answers -1 and does not touch out.
INSTANTIATE_TEST_SUITE_P (Models, ViewStrategies, ::testing::Values (
    StrategyCase { "tableState_r9",       kModelR9,   kCreateTableState, 0, 0, 0, &horizontalToken, false, nullptr, false },
    StrategyCase { "tableState_r6q",      kModelR6Q,  kCreateTableState, 0, 0, 0, &verticalToken, false, nullptr, false },
    StrategyCase { "tableState_r6v2",     kModelR6v2, kCreateTableState, 0, 0, 0, &verticalToken, false, nullptr, false },
    StrategyCase { "tableState_r6",       kModelR6,   kCreateTableState, 0, 0, -1, nullptr, true, nullptr, false },
    StrategyCase { "radarchart_r9",       kModelR9,   kCreateRadarchartState, 0, 0, 0, &radarToken, false, nullptr, false },
    StrategyCase { "radarchart_r6q_none", kModelR6Q,  kCreateRadarchartState, 0, 0, 0, nullptr, false, nullptr, false },
    StrategyCase { "radarchart_l6",       kModelL6,   kCreateRadarchartState, 0, 0, -1, nullptr, true, nullptr, false },
    StrategyCase { "sorter_r9_ascending", kModelR9,   kCreateRowSorter, 7, 1, 0, &sorterR9Token, false, "7", true },
    StrategyCase { "sorter_r9_anyNonZeroAscends", kModelR9, kCreateRowSorter, 12, 5, 0, &sorterR9Token, false, "12", true },
    StrategyCase { "sorter_r6q_descending", kModelR6Q, kCreateRowSorter, 3, 0, 0, &sorterR6v2Token, false, "3", false },
    StrategyCase { "sorter_r6v2_numberColumn", kModelR6v2, kCreateRowSorter, 0, 1, 0, &sorterR6v2Token, false, "0", true },
    StrategyCase { "sorter_r4",           kModelR4Ko, kCreateRowSorter, 3, 1, -1, nullptr, true, nullptr, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (PolicyTest, ViewStrategiesWithoutFactoryOrOutGiveNoObject)
{
    for (int command : { (int) kCreateTableState, (int) kCreateRowSorter, (int) kCreateRadarchartState })
    {
        SCOPED_TRACE (command);
        char before;
        void* out = &before;
        // No factory is registered at this point. The command still counts as handled, and out
        // must be nulled so that the caller does not use a stale pointer.
        EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, &out, command, 1, 1, 0), 0);
        EXPECT_EQ (out, nullptr);

        RecordingFactory factory;
        setViewStrategyFactory (&factory);
        EXPECT_EQ (dispatchGlobalObjCommand (kModelR9, nullptr, command, 1, 1, 0), 0);
        EXPECT_EQ (dispatchGlobalObjCommand (kModelR6Q, nullptr, command, 1, 1, 0), 0);
        EXPECT_EQ (factory.calls, 0);   // nothing is made that nobody would own
        // The factory dies with this round of the loop, and the next round again needs to start
        // without one.
        setViewStrategyFactory (nullptr);
    }
}

//==============================================================================
// Creation on first use under the singleton's lock.
struct ReentrantPolicy;
// Declared ahead because the constructor below calls it, while its body needs the complete type.
LazySingleton<ReentrantPolicy>& reentrantHolder();

// Asks its own holder for the instance while that instance is still being built. The counter goes
// up after the inner call, so a nested construction would be counted as well.
struct ReentrantPolicy
{
    ReentrantPolicy()   { seenFromInside = reentrantHolder().get(); ++made; }
    // Starts as a non-null dummy that is compared but not dereferenced. Finding null later proves
    // that the inner call ran and was refused.
    static inline ReentrantPolicy* seenFromInside = reinterpret_cast<ReentrantPolicy*> (1);
    static inline int made = 0;
};

LazySingleton<ReentrantPolicy>& reentrantHolder()
{
    static LazySingleton<ReentrantPolicy> holder;
    return holder;
}

// The inner get() has to return null at once: waiting for the creation would block the thread on
// itself, and creating again would recurse without end. The outer call still completes, and its
// object is the one that stays.
TEST (GlobalObjSingletonTest, CreationEnteredAgainIsRefused)
{
    auto* made = reentrantHolder().get();
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (ReentrantPolicy::seenFromInside, nullptr);
    EXPECT_EQ (reentrantHolder().get(), made);
    EXPECT_EQ (ReentrantPolicy::made, 1);
    // The holder is static and outlives the test, so its object is destroyed by hand. The check
    // uses getWithoutCreating because get() would make a new one.
    reentrantHolder().destroy();
    EXPECT_EQ (reentrantHolder().getWithoutCreating(), nullptr);
}

// Counts before it sleeps, so overlapping constructions would both be recorded. The 50 ms keep the
// creation open long enough for other threads to arrive in the middle of it. The counter is atomic
// because, if the lock failed, several constructors would run at once.
struct SlowPolicy
{
    SlowPolicy()   { ++made; juce::Thread::sleep (50); }
    static inline std::atomic<int> made { 0 };
};

TEST (GlobalObjSingletonTest, OtherThreadsWaitForTheCreation)
{
    LazySingleton<SlowPolicy> holder;
    // Sized before the threads start and not resized, so each thread can write its own element
    // without a lock.
    std::vector<SlowPolicy*> seen (8, nullptr);
    std::vector<std::thread> threads;

    // The index is captured by value because the loop changes it while threads are already
    // running.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&, i] { seen[i] = holder.get(); });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (SlowPolicy::made.load(), 1);

    for (auto* p : seen)
        EXPECT_EQ (p, seen.front());

    EXPECT_NE (seen.front(), nullptr);
    holder.destroy();
}

TEST_F (PolicyTest, PoliciesAnswerFromManyThreadsAtFirstUse)
{
    // Makes sure that the R9 policy has to be created while the threads compete for it. The R6v2
    // policy is not reset, so it may exist already.
    GlobalObjR9::deleteInstance();
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;

    // Each thread asks both policies 200 times. Mismatches go into an atomic counter that is
    // checked after the joins, which gives one result in place of a message for each wrong answer.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back ([&]
        {
            for (int n = 0; n < 200; ++n)
                if (dispatchGlobalObjCommand (kModelR9, nullptr, kListGridSizeA, 0, 0, 0) != 85
                     || dispatchGlobalObjCommand (kModelR6Q, nullptr, kListGridSizeA, 0, 0, 0) != 125)
                    ++wrong;
        });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (wrong.load(), 0);
}
} // namespace
