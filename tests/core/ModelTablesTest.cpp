/*
 * Checks the lookups that turn a model, given as a bit flag or an identifier byte, into names,
 * file extensions, grid sizes, memory sizes and settings. Most tests walk a table of inputs and
 * expected results, and SCOPED_TRACE names the row that failed. Flags may hold several bits: a
 * family such as 0x300 shares its names and extensions, and many lookups let the first matching
 * bit decide. The later parameterized tests take one row per model through these functions and
 * compare it with the emulator's model table and the patch state as well. A final sweep makes sure
 * that no other identifier is known.
 */
#include "base/ModelTables.h"
#include "core/PatchBitLayout.h"
#include "core/PatchState.h"
#include "emulator/EmulatedPedals.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace T913;

namespace
{
// Widening to 64 bits first keeps a flag with the top bit set positive, so 0x80000000 is not shown
// as a negative number.
juce::String hex (juce::uint32 v) { return "0x" + juce::String::toHexString ((juce::int64) v); }

juce::Array<int> listOf (std::initializer_list<int> values)
{
    juce::Array<int> list;
    for (auto v : values)
        list.add (v);
    return list;
}
} // namespace

//==============================================================================
TEST (ModelIds, IdBytesToFlagsInBothMaps)
{
    // The id is an int so that the table can hold values outside a byte. 0x14C has the low byte of
    // 0x4C and must still give 0, so the lookup may not cut its argument down to a byte.
    struct Case { int id; juce::uint32 link; juce::uint32 controller; };
    const Case cases[] = {
        { 0x4C, 0x001, 0x001 }, { 0x4D, 0x002, 0x002 }, { 0x51, 0x004, 0x004 },
        { 0x7D, 0x008, 0x008 }, { 0x53, 0x010, 0x010 }, { 0x54, 0x020, 0x020 },
        { 0x4F, 0x040, 0x040 }, { 0x55, 0x080, 0x080 }, { 0x5B, 0x080, 0x080 },
        { 0x5A, 0x100, 0x100 },
        { 0x59, 0x200, 0x100 },     // the controller treats the whole R6v2 family as R6Q
        { 0x00, 0, 0 }, { 0x52, 0, 0 }, { 0xFF, 0, 0 }, { -1, 0, 0 }, { 0x14C, 0, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex ((juce::uint32) c.id).toStdString());
        EXPECT_EQ (modelFlagOfId (c.id), c.link);
        // The two maps differ in one row only: 0x59 is 0x200 for the link but 0x100 for the
        // controller. Code that mixes them up would fail for that model alone.
        EXPECT_EQ (modelFlagOfDeviceId (c.id), c.controller);
    }
}

TEST (ModelIds, FlagsToIdByteFirstMatchWins)
{
    struct Case { juce::uint32 flags; int id; };
    // With several bits set, the lowest one decides in these rows: 0x3C4 holds 0x004, 0x040,
    // 0x080, 0x100 and 0x200, and gives 0x51, the identifier of 0x004. Bits above 0x200 belong to
    // no model and give kNoModelId.
    const Case cases[] = {
        { 0x001, 0x4C }, { 0x002, 0x4D }, { 0x004, 0x51 }, { 0x008, 0x7D }, { 0x010, 0x53 },
        { 0x020, 0x54 }, { 0x040, 0x4F }, { 0x080, 0x55 }, { 0x100, 0x5A }, { 0x200, 0x59 },
        { 0x003, 0x4C }, { 0x300, 0x5A }, { 0x3C4, 0x51 }, { 0x0C0, 0x4F },
        { 0, kNoModelId }, { 0x400, kNoModelId }, { 0xFFFFFC00, kNoModelId },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ ((int) modelIdOfFlags (c.flags), c.id);
    }
}

TEST (ModelIds, EveryModelBitRoundTripsThroughItsIdByte)
{
    // Covers the ten single bits from 0x001 to 0x200. A family would not survive the trip, since
    // 0x300 becomes 0x5A and comes back as 0x100.
    for (juce::uint32 bit = 1; bit <= 0x200; bit <<= 1)
    {
        SCOPED_TRACE (hex (bit).toStdString());
        EXPECT_EQ (modelFlagOfId (modelIdOfFlags (bit)), bit);
    }
}

//==============================================================================
TEST (ModelNames, ShortAndLongNames)
{
    struct Case { juce::uint32 flags; const char* shortName; const char* longName; };
    const Case cases[] = {
        { 0x001, "R4Ko", "R4Ko" },     { 0x002, "R4.8Ko", "R4.8Ko" }, { 0x004, "R6", "R6" },
        { 0x008, "R4.8Pa", "R4.8Pa" }, { 0x010, "R4.8Te", "R4.8Te" }, { 0x020, "R4.8Wo", "R4.8Wo" },
        { 0x040, "L6", "L6" },         { 0x080, "R9", "R9" },
        { 0x100, "R6Q", "R6v2/R6Q" },  { 0x200, "R6Q", "R6v2/R6Q" },  { 0x300, "R6Q", "R6v2/R6Q" },
        { 0x003, "R4Ko", "R4Ko" },     { 0x006, "R4.8Ko", "R4.8Ko" }, { 0x3C4, "R6", "R6" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        // Both texts start with other content, so the test also shows that the functions replace
        // the text and do not append to it.
        juce::String s ("old"), l ("old");
        modelShortName (c.flags, s);
        modelLongName (c.flags, l);
        EXPECT_EQ (s, c.shortName);
        EXPECT_EQ (l, c.longName);
    }
}

TEST (ModelNames, NoModelLeavesTheTextAsItWas)
{
    // Callers get no sign that the flags were unknown: the text they passed in simply stays, so it
    // has to hold a sensible value before the call.
    for (juce::uint32 flags : { 0u, 0x400u, 0x80000000u })
    {
        juce::String s ("kept"), l ("kept too");
        modelShortName (flags, s);
        modelLongName (flags, l);
        EXPECT_EQ (s, "kept");
        EXPECT_EQ (l, "kept too");
    }
}

//==============================================================================
struct ExtensionCase { juce::uint32 flags; const char* patch; const char* group; juce::uint32 family; };

// Shared by the forward and the backward test. The family is what an extension maps back to, which
// can be more than the flags it came from: 0x001 gives "r4kop", and that gives 0x003. A family of
// 0 marks flags without an extension.
const ExtensionCase extensionCases[] = {
    { 0x001, "r4kop", "r4koa", 0x003 }, { 0x002, "r4kop", "r4koa", 0x003 },
    { 0x003, "r4kop", "r4koa", 0x003 }, { 0x004, "r6p", "r6a", 0x004 },
    { 0x008, "r4pap", "r4paa", 0x008 }, { 0x010, "r4tep", "r4tea", 0x010 },
    { 0x020, "r4wop", "r4woa", 0x020 }, { 0x040, "l6p", "l6a", 0x040 },
    { 0x080, "r9p", "r9a", 0x080 },     { 0x100, "r6qp", "r6qa", 0x300 },
    { 0x200, "r6qp", "r6qa", 0x300 },   { 0x300, "r6qp", "r6qa", 0x300 },
    { 0x00C, "r6p", "r6a", 0x004 },     // first match in table order: 0x004 before 0x008
    { 0, "", "", 0 },                   { 0x400, "", "", 0 },
};

TEST (ModelExtensions, ExtensionsOfEachModel)
{
    for (auto& c : extensionCases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ (patchExtensionOfModel (c.flags), c.patch);
        EXPECT_EQ (groupExtensionOfModel (c.flags), c.group);
    }
}

TEST (ModelExtensions, ExtensionsMapBackToTheFamily)
{
    for (auto& c : extensionCases)
    {
        // Without an extension the path would end in a bare ".", and there is nothing to map back.
        if (c.family == 0)
            continue;
        SCOPED_TRACE (hex (c.flags).toStdString());
        auto patchPath = "/home/u/Patches/My Patch." + juce::String (c.patch);
        // The group path is in upper case and the patch path in lower case, so the pair also shows
        // that the comparison ignores case.
        auto groupPath = "/home/u/Patches/Set." + juce::String (c.group).toUpperCase();
        EXPECT_EQ (modelFlagsFromPatchExtension (patchPath), c.family);
        EXPECT_EQ (modelFlagsFromGroupExtension (groupPath), c.family);
        // A patch extension is not a group extension and the other way round.
        EXPECT_EQ (modelFlagsFromGroupExtension (patchPath), 0u);
        EXPECT_EQ (modelFlagsFromPatchExtension (groupPath), 0u);
    }
}

TEST (ModelExtensions, InverseMapEdgeCases)
{
    struct Case { const char* path; juce::uint32 group; juce::uint32 patch; };
    // Only the text behind the last "." of the file name counts. For "/lib/my.r9a/Set.r6p" that is
    // "r6p", so the group lookup gives 0 and the patch lookup 0x004, whatever the folder is
    // called.
    const Case cases[] = {
        { "/lib/Set.R6QA", 0x300, 0 },
        { "/lib/Set.r6Qa", 0x300, 0 },
        { "Set.r9a", 0x080, 0 },                // relative names work as well
        { "/lib/my.r6qa/Set", 0, 0 },           // the only "." lies in a folder name
        { "/lib/my.r9a/Set.r6p", 0, 0x004 },
        { "/lib/Set.r6qa.bak", 0, 0 },          // the last "." decides
        { "/lib/Set", 0, 0 },
        { "/lib/Set.", 0, 0 },
        { "", 0, 0 },
        { "/lib/Set.xr4koaz", 0x003, 0 },       // the extension need only contain the name
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (modelFlagsFromGroupExtension (c.path), c.group);
        EXPECT_EQ (modelFlagsFromPatchExtension (c.path), c.patch);
    }
}

TEST (ModelExtensions, ExistingFolderHasNoExtension)
{
    // The folder has to exist on disk, because the lookup treats an existing folder differently
    // from a path that merely ends in the same letters.
    auto folder = tptest::makeScratchFolder ("groups.r6qa");
    ASSERT_TRUE (folder.isDirectory());
    EXPECT_EQ (modelFlagsFromGroupExtension (folder.getFullPathName()), 0u);
    // Only the path is formed here and no file is written, so the extension is also read from
    // names that do not exist yet.
    auto file = folder.getSiblingFile ("plain.r6qa");
    EXPECT_EQ (modelFlagsFromGroupExtension (file.getFullPathName()), 0x300u);
}

//==============================================================================
TEST (ModelCounts, PatchesPerDeviceMemory)
{
    struct Case { juce::uint32 flags; int count; };
    // 0x080 holds 99 banks of 3 patches, which makes 297. In 0x084 the bit 0x004 is matched first,
    // so the count is 100 and not 297.
    const Case cases[] = {
        { 0x001, 100 }, { 0x002, 100 }, { 0x004, 100 }, { 0x008, 100 }, { 0x010, 100 },
        { 0x020, 100 }, { 0x040, 100 }, { 0x080, 297 }, { 0x100, 100 }, { 0x200, 100 },
        { 0x300, 100 }, { 0x084, 100 }, { 0, 0 }, { 0x400, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ (patchCountOfModel (c.flags), c.count);
    }
}

//==============================================================================
struct LabelCase { const char* name; bool digitBanks; juce::uint32 flags; int index; const char* expected; };
// GoogleTest finds this overload through the argument's type and prints the case name in failures
// instead of the bytes of the struct.
void PrintTo (const LabelCase& c, std::ostream* os) { *os << c.name; }

class PatchNumberLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P (PatchNumberLabel, MatchesTable)
{
    auto& c = GetParam();
    EXPECT_EQ (patchNumberLabel (c.digitBanks, c.flags, c.index), juce::String (c.expected));
}

// For models with 100 patches the bank is index / 10 and the place index % 10: 42 gives "42" with
// digit banks and "E2" with letters. From 100 on, "*" replaces the bank, so 123 gives "*3". The
// 0x080 rows count from 1 in banks of three and look the same in either mode: 27 gives 27 / 3 + 1
// = 10 and 27 % 3 + 1 = 1, so "10-1". A negative index gives an empty text, down to the smallest
// int.
INSTANTIATE_TEST_SUITE_P (Models, PatchNumberLabel, ::testing::Values (
    LabelCase { "r4_digits_7",       true,  0x001, 7,   "07" },
    LabelCase { "r4_letters_7",      false, 0x001, 7,   "A7" },
    LabelCase { "r4_digits_42",      true,  0x002, 42,  "42" },
    LabelCase { "r4_letters_42",     false, 0x002, 42,  "E2" },
    LabelCase { "artist_letters_99", false, 0x020, 99,  "J9" },
    LabelCase { "r4_past_memory",    false, 0x003, 123, "*3" },
    LabelCase { "r6_first",          true,  0x004, 0,   "00" },
    LabelCase { "r6_past_memory",    true,  0x004, 100, "*0" },
    LabelCase { "l6_letters_58",     false, 0x040, 58,  "F8" },
    LabelCase { "r6v2_digits_42",    true,  0x200, 42,  "42" },
    LabelCase { "r6q_past_memory",   false, 0x300, 105, "*5" },
    LabelCase { "r9_first",          true,  0x080, 0,   "01-1" },
    LabelCase { "r9_second_bank",    false, 0x080, 5,   "02-3" },
    LabelCase { "r9_bank_nine",      true,  0x080, 26,  "09-3" },
    LabelCase { "r9_bank_ten",       true,  0x080, 27,  "10-1" },
    LabelCase { "r9_last",           false, 0x080, 296, "99-3" },
    LabelCase { "no_model",          true,  0x400, 7,   "" },
    LabelCase { "r4_negative",       true,  0x001, -1,  "" },
    LabelCase { "r6_negative",       false, 0x004, -15, "" },
    LabelCase { "r9_negative",       true,  0x080, -1,  "" },
    LabelCase { "r6q_most_negative", true,  0x100, std::numeric_limits<int>::min(), "" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (ModelPlacement, WhichModelsTakePatchesOfWhich)
{
    struct Case { juce::uint32 source; juce::uint32 target; bool allowed; };
    // The relation has a direction: 0x004 may go into 0x200, but 0x300 may not go into 0x004.
    // Sharing a bit is enough, as with 0x003 into 0x002, while 0x001 into 0x002 fails although
    // both belong to one family. An empty source fits nowhere, not even into a target with every
    // model bit.
    const Case cases[] = {
        { 0x004, 0x004, true },  { 0x300, 0x100, true },  { 0x003, 0x002, true },
        { 0x004, 0x080, true },  // R6 into R9
        { 0x001, 0x008, true },  { 0x002, 0x020, true },  { 0x003, 0x010, true },
        { 0x100, 0x080, true },  { 0x200, 0x080, true },
        { 0x004, 0x200, true },  { 0x004, 0x100, true },
        { 0x080, 0x004, false }, { 0x001, 0x002, false }, // the pair's members are different bits
        { 0x008, 0x001, false }, { 0x008, 0x010, false }, { 0x040, 0x004, false },
        { 0x004, 0x040, false }, { 0x080, 0x300, false }, { 0x300, 0x004, false },
        { 0x040, 0x080, false }, { 0, 0, false },         { 0, 0x3FF, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE ((hex (c.source) + " into " + hex (c.target)).toStdString());
        EXPECT_EQ (canPlacePatchesInto (c.source, c.target), c.allowed);
    }
}

//==============================================================================
TEST (ModelExtensions, ExtensionsAcceptedByEachModel)
{
    struct Case { juce::uint32 flags; const char* groups; const char* patches; };
    // The order counts, because the lists are compared as joined text: the model's own extension
    // comes first, followed by those of the models whose patches it can take over.
    const Case cases[] = {
        { 0x001, "r4koa", "r4kop" },              { 0x002, "r4koa", "r4kop" },
        { 0x004, "r6a", "r6p" },
        { 0x008, "r4paa,r4koa", "r4pap,r4kop" },  { 0x010, "r4tea,r4koa", "r4tep,r4kop" },
        { 0x020, "r4woa,r4koa", "r4wop,r4kop" },  { 0x040, "l6a", "l6p" },
        { 0x080, "r9a,r6qa,r6a", "r9p,r6qp,r6p" },
        { 0x100, "r6qa,r6a", "r6qp,r6p" },        { 0x200, "r6qa,r6a", "r6qp,r6p" },
        { 0, "", "" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        // Starting with one entry shows whether the functions append or replace.
        juce::StringArray groups ("first"), patches ("first");
        addGroupExtensionsAcceptedBy (c.flags, groups);
        addPatchExtensionsAcceptedBy (c.flags, patches);
        // Appended behind what the list already held.
        EXPECT_EQ (groups.joinIntoString (","), ("first," + juce::String (c.groups)).trimCharactersAtEnd (","));
        EXPECT_EQ (patches.joinIntoString (","), ("first," + juce::String (c.patches)).trimCharactersAtEnd (","));
    }
}

//==============================================================================
TEST (ModelChecks, GroupExtensionsOfCheckedModels)
{
    struct Case { const char* name; juce::Array<int> checks; const char* expected; };
    // The position in the list selects the family and only the value 1 counts as checked. { 2, -1,
    // 1 } therefore yields just the third family, "r4paa". Missing positions count as unchecked,
    // and positions past the eighth are ignored.
    const Case cases[] = {
        { "all", listOf ({ 1, 1, 1, 1, 1, 1, 1, 1 }), "r4koa,r6a,r4paa,r4tea,r4woa,l6a,r9a,r6qa" },
        { "none", listOf ({ 0, 0, 0, 0, 0, 0, 0, 0 }), "" },
        { "some", listOf ({ 0, 1, 0, 0, 0, 0, 1, 1 }), "r6a,r9a,r6qa" },
        { "only_one_counts", listOf ({ 2, -1, 1 }), "r4paa" },
        { "short", listOf ({ 1 }), "r4koa" },
        { "empty", {}, "" },
        { "longer_than_the_models", listOf ({ 0, 0, 0, 0, 0, 0, 0, 1, 1, 1 }), "r6qa" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray extensions;
        addGroupExtensionsOfCheckedModels (c.checks, extensions);
        EXPECT_EQ (extensions.joinIntoString (","), c.expected);
    }
}

TEST (ModelChecks, CheckIndexAndIsChecked)
{
    struct Case { juce::uint32 flags; int index; };
    // Members of a family share one check: 0x001, 0x002 and 0x003 all use index 0. Flags without a
    // model give -1, which must not be used as a list position.
    const Case cases[] = {
        { 0x001, 0 }, { 0x002, 0 }, { 0x003, 0 }, { 0x004, 1 }, { 0x008, 2 }, { 0x010, 3 },
        { 0x020, 4 }, { 0x040, 5 }, { 0x080, 6 }, { 0x100, 7 }, { 0x200, 7 }, { 0x300, 7 },
        { 0, -1 }, { 0x400, -1 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ (checkIndexOfModel (c.flags), c.index);

        // Builds a list in which only this model's place is 1. For index -1 no place matches, the
        // list is all zeros and the expected answer is false.
        juce::Array<int> onlyThis;
        for (int i = 0; i < 8; ++i)
            onlyThis.add (i == c.index ? 1 : 0);
        EXPECT_EQ (isModelChecked (onlyThis, c.flags), c.index >= 0);

        // The opposite list catches a lookup that reads a neighbouring place. For index -1 it is
        // all ones, and a flag without a model must still not count as checked.
        juce::Array<int> allButThis;
        for (int i = 0; i < 8; ++i)
            allButThis.add (i == c.index ? 0 : 1);
        EXPECT_FALSE (isModelChecked (allButThis, c.flags));
    }
}

TEST (ModelChecks, ShortListOrOtherValuesAreNotChecked)
{
    // 0x080 reads index 6, past the end of this list of three. That has to give false and not an
    // error, so a shorter list stays usable.
    EXPECT_FALSE (isModelChecked (listOf ({ 1, 1, 1 }), 0x080));
    EXPECT_FALSE (isModelChecked ({}, 0x001));
    EXPECT_TRUE (isModelChecked (listOf ({ 1 }), 0x002));
    // The place of 0x004 is index 1, which holds 2. A value other than 1 is not a check, even when
    // it is not zero.
    EXPECT_FALSE (isModelChecked (listOf ({ 0, 2 }), 0x004));
    EXPECT_FALSE (isModelChecked (listOf ({ 1, 1, 1, 1, 1, 1, 1, 1 }), 0));
}

//==============================================================================
TEST (ModelTables, PatchNameModule)
{
    struct Case { juce::uint32 flags; int module; };
    // The module number depends on the model, so it cannot be carried over from one to another. -1
    // means no model, and 0x084 follows 0x004, the first match, giving 4 and not 11.
    const Case cases[] = {
        { 0x001, 11 }, { 0x002, 11 }, { 0x008, 11 }, { 0x010, 11 }, { 0x020, 11 },
        { 0x004, 4 },  { 0x040, 4 },  { 0x080, 11 }, { 0x100, 7 },  { 0x200, 7 }, { 0x300, 7 },
        { 0x084, 4 },  { 0, -1 },     { 0x400, -1 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ (patchNameModuleOfModel (c.flags), c.module);
    }
}

TEST (ModelTables, ClampTypeOfModuleR4)
{
    // The number of types in each of the 13 modules. Modules 0, 11 and 12 have none, so any type
    // from 0 up comes back as 0 there.
    const int typesPerModule[] = { 0, 3, 9, 3, 30, 1, 4, 21, 5, 7, 7, 0, 0 };
    // Starts one below the first module, so that a module outside the table is covered too. Its
    // count is taken as 0 without reading the array.
    for (int module = -1; module <= 12; ++module)
    {
        SCOPED_TRACE (module);
        auto count = module >= 0 ? typesPerModule[module] : 0;
        if (count > 0)
        {
            EXPECT_EQ (clampTypeOfModuleR4 (module, count - 1), count - 1);
        }
        // The count is the first type that no longer fits. It falls back to 0 and not to the last
        // type: module 4 has 30 types, so 29 stays 29 and 30 becomes 0.
        EXPECT_EQ (clampTypeOfModuleR4 (module, count), 0);
        EXPECT_EQ (clampTypeOfModuleR4 (module, 1000), 0);
        EXPECT_EQ (clampTypeOfModuleR4 (module, -3), -3);   // negative indexes pass through
    }
    EXPECT_EQ (clampTypeOfModuleR4 (4, 29), 29);
    EXPECT_EQ (clampTypeOfModuleR4 (5, 0), 0);
    // A module far above the table must be caught by a range check before anything is looked up.
    EXPECT_EQ (clampTypeOfModuleR4 (std::numeric_limits<int>::max(), 2), 0);
}

TEST (ModelTables, StoreSlotBank)
{
    struct Case { juce::uint32 flags; int bank; int expected; };
    // The bank is kept only when the flags hold 0x080, the model with more than one bank. Here
    // 0x084 keeps its bank 1, although the patch count of the same flags follows 0x004, so the two
    // lookups treat mixed flags differently.
    const Case cases[] = {
        { 0x080, 2, 2 }, { 0x080, 0, 0 }, { 0x084, 1, 1 },
        { 0x001, 2, 0 }, { 0x004, 1, 0 }, { 0x300, 3, 0 }, { 0, 2, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (hex (c.flags).toStdString());
        EXPECT_EQ (storeSlotBankOfModel (c.flags, c.bank), c.expected);
    }
}

//==============================================================================
// Every model through every table-reading function, against the facts written out here once
// more: identifiers, wire layout, grid, memory, names, products and the settings' check list.
// The emulator's own table is a second, independent source of the identifiers.

struct ModelCase
{
    const char* name;
    // The flag is the single bit of this model. The family is the set of bits that its file
    // extensions map back to, so the two differ for models that share an extension.
    juce::uint32 flag, family;
    // A second identifier byte that leads to the same flag, or 0 if there is none. The way back
    // from the flag gives the first one.
    int id, secondId;
    ModelLayout layout;
    // The grid is modules by params and the memory is banks times perBank. A single bank also
    // means that the store slot bank is 0.
    int modules, params, banks, perBank;
    int checkIndex;
    const char* shortName;
    const char* longName;
    const char* product;
    const char* readsProducts;      // comma-separated
    const char* settingsKey;
    const char* resourceFolder;
    bool editorMode;
    int nameLength;
    int effectUnits;
};
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.name; }

// Adding a model means adding a row here, because the last test compares the number of rows with
// kNumModelRows. The names in the first column become parts of test names, so they may hold only
// letters, digits and underscores: "R48Ko", not "R4.8Ko".
const ModelCase modelCases[] = {
    { "R4Ko",   0x001, 0x003, 0x4C, 0, ModelLayout::r4,   13, 8,  1, 100, 0, "R4Ko",   "R4Ko",     "R4Ko",   "R4Ko",         "R4Ko",     "R4Ko", false, 8, 0 },
    { "R48Ko",  0x002, 0x003, 0x4D, 0, ModelLayout::r4,   13, 8,  1, 100, 0, "R4.8Ko", "R4.8Ko",   "R4Ko",   "R4Ko",         "R4Ko",     "R4Ko", false, 8, 0 },
    { "R6",     0x004, 0x004, 0x51, 0, ModelLayout::r6,   5,  11, 1, 100, 1, "R6",     "R6",       "R6",     "R6",           "R6",       "R6",   true, 10, 3 },
    { "R48Pa",  0x008, 0x008, 0x7D, 0, ModelLayout::r4,   13, 8,  1, 100, 2, "R4.8Pa", "R4.8Pa",   "R4.8Pa", "R4.8Pa,R4Ko",  "R4_8Pa",   "R4Ko", false, 8, 0 },
    { "R48Te",  0x010, 0x010, 0x53, 0, ModelLayout::r4,   13, 8,  1, 100, 3, "R4.8Te", "R4.8Te",   "R4.8Te", "R4.8Te,R4Ko",  "R4_8Te",   "R4Ko", false, 8, 0 },
    { "R48Wo",  0x020, 0x020, 0x54, 0, ModelLayout::r4,   13, 8,  1, 100, 4, "R4.8Wo", "R4.8Wo",   "R4.8Wo", "R4.8Wo,R4Ko",  "R4_8Wo",   "R4Ko", false, 8, 0 },
    { "L6",     0x040, 0x040, 0x4F, 0, ModelLayout::l6,   5,  11, 1, 100, 5, "L6",     "L6",       "L6",     "L6",           "L6",       "L6",   true, 10, 3 },
    { "R9",     0x080, 0x080, 0x55, 0x5B, ModelLayout::r9, 12, 11, 99, 3,  6, "R9",     "R9",       "R9",     "R9,R6,R6Q",    "R9",       "R9",   true, 10, 9 },
    { "R6Q",    0x100, 0x300, 0x5A, 0, ModelLayout::r6v2, 8,  11, 1, 100, 7, "R6Q",    "R6v2/R6Q", "R6Q",    "R6Q,R6",       "R6v2_R6Q", "R6Q",  true, 10, 6 },
    { "R6v2",   0x200, 0x300, 0x59, 0, ModelLayout::r6v2, 8,  11, 1, 100, 7, "R6Q",    "R6v2/R6Q", "R6Q",    "R6Q,R6",       "R6v2_R6Q", "R6Q",  true, 10, 6 },
};

class ModelTableRow : public ::testing::TestWithParam<ModelCase> {};

TEST_P (ModelTableRow, IdentifiersAndLayout)
{
    const auto& c = GetParam();
    EXPECT_EQ (modelFlagOfId (c.id), c.flag);
    EXPECT_EQ ((int) modelIdOfFlags (c.flag), c.id);
    EXPECT_EQ (layoutOfModelId (c.id), c.layout);
    EXPECT_EQ (layoutOfModel (c.flag), c.layout);
    EXPECT_EQ (modelIdNeedsEditorMode (c.id), c.editorMode);
    if (c.secondId != 0)
    {
        EXPECT_EQ (modelFlagOfId (c.secondId), c.flag);
        EXPECT_EQ (layoutOfModelId (c.secondId), c.layout);
        EXPECT_EQ (modelIdNeedsEditorMode (c.secondId), c.editorMode);
    }

    // The emulator's table is written apart from ours: it must name the same identifier.
    auto* emulated = findEmulatedModelOfId (c.id);
    // Ends the test here if the emulator lacks the model, since the next line reads through the
    // pointer.
    ASSERT_NE (emulated, nullptr);
    EXPECT_EQ (emulated->modelFlags, c.flag);
}

TEST_P (ModelTableRow, GridAndMemory)
{
    const auto& c = GetParam();
    EXPECT_EQ (gridModulesOfModel (c.flag), c.modules);
    EXPECT_EQ (gridParamsOfModel (c.flag), c.params);
    EXPECT_EQ (gridModulesOfModelId (c.id), c.modules);
    EXPECT_EQ (gridParamsOfModelId (c.id), c.params);
    EXPECT_EQ (patchesPerBankOfModel (c.flag), c.perBank);
    EXPECT_EQ (patchCountOfModel (c.flag), c.banks * c.perBank);
    // Bank 5 exists only for a model with several banks, so it comes back unchanged there and as 0
    // elsewhere.
    EXPECT_EQ (storeSlotBankOfModel (c.flag, 5), c.banks > 1 ? 5 : 0);
    EXPECT_EQ (patchNameLengthOfModel (c.flag), c.nameLength);
    EXPECT_EQ (patchNameLength (c.id), c.nameLength);
    EXPECT_EQ (effectUnitsOfModel (c.flag), c.effectUnits);

    // The bit layout fills the grid row by row: every field lies inside the grid.
    EXPECT_LE (patchFieldCount (c.id), c.modules * c.params);
    EXPECT_EQ (paramsPerModule (c.id), c.params);

    // The patch group's strategy reads the same grid and memory.
    auto state = createPatchStateOfModel (c.flag);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getModuleCount(), c.modules);
    EXPECT_EQ (state->getParamCount(), c.params);
    EXPECT_EQ (state->getPatchCount(), c.banks * c.perBank);
    // The state may carry more bits than the one asked for, so only this model's own bit is
    // compared.
    EXPECT_EQ (state->getModelFlags() & c.flag, c.flag);
}

TEST_P (ModelTableRow, NamesProductsAndSettings)
{
    const auto& c = GetParam();
    juce::String shortName, longName;
    modelShortName (c.flag, shortName);
    modelLongName (c.flag, longName);
    EXPECT_EQ (shortName, c.shortName);
    EXPECT_EQ (longName, c.longName);
    EXPECT_EQ (productOfModel (c.flag), c.product);
    EXPECT_EQ (productNameOfModel (c.flag), c.product);

    // Whole names are compared after the split, so a list with only "R6Q" would not accept "R6".
    // "R6v2" and the empty name stand in no row's list and must be refused throughout.
    const auto reads = juce::StringArray::fromTokens (c.readsProducts, ",", {});
    for (auto* product : { "R4Ko", "R4.8Ko", "R6", "R4.8Pa", "R4.8Te", "R4.8Wo", "L6", "R9", "R6Q", "R6v2", "" })
    {
        SCOPED_TRACE (product);
        EXPECT_EQ (modelReadsProduct (c.flag, product), reads.contains (product));
        // A product of the own grid is read as it stands; another is converted from its family.
        const auto source = groupSourceOfProduct (c.flag, product);
        // Three outcomes are possible. A product the model cannot read gives 0. One with the same
        // layout gives the model's own family: 0x008 reads "R4Ko" as 0x008, since both use the r4
        // layout. One with another layout gives flags of that other layout, as when 0x080 reads
        // "R6", so the caller can tell that a conversion is needed.
        if (! reads.contains (product))
            EXPECT_EQ (source, 0u);
        else if (juce::String (product) == c.product || layoutOfModel (source) == c.layout)
            EXPECT_EQ (source, c.family);
        else
            EXPECT_NE (layoutOfModel (source), c.layout);
    }

    EXPECT_EQ (checkIndexOfModel (c.flag), c.checkIndex);
    EXPECT_EQ (settingsKeyOfCheckIndex (c.checkIndex), c.settingsKey);
    EXPECT_EQ (resourceFolderOfModel (c.flag), c.resourceFolder);
    // Goes out through the extension and back again, so the two lookups cannot drift apart for a
    // model.
    EXPECT_EQ (modelFlagsFromGroupExtension ("/lib/Set." + groupExtensionOfModel (c.flag)), c.family);
}

INSTANTIATE_TEST_SUITE_P (Models, ModelTableRow, ::testing::ValuesIn (modelCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ModelTables, EveryModelBitHasItsRowAndNothingElseHasOne)
{
    EXPECT_EQ (kNumModelRows, (int) (sizeof (modelCases) / sizeof (modelCases[0])));
    EXPECT_EQ (getEmulatedModels().size(), kNumModelRows);
    // Runs through all byte values and one more on either side, so an identifier added to the
    // lookup but not to the table above is noticed.
    for (int id = -1; id <= 0x100; ++id)
    {
        // The test for 0 is needed because most rows have no second identifier. Without it, id 0
        // would match their empty field and count as known.
        const bool known = std::any_of (std::begin (modelCases), std::end (modelCases),
                                        [id] (const ModelCase& c) { return c.id == id || (c.secondId != 0 && c.secondId == id); });
        EXPECT_EQ (modelRowOfId (id) != nullptr, known) << id;
        EXPECT_EQ (isKnownModelId (id), known) << id;
    }
    EXPECT_EQ (settingsKeyOfCheckIndex (-1), "");
    // The number of families is the first index past the end. Like -1, it gives an empty key.
    EXPECT_EQ (settingsKeyOfCheckIndex (kNumCheckedFamilies), "");
    EXPECT_EQ (gridModulesOfModel (0x400), 0);
    EXPECT_EQ (gridModulesOfModelId (0x52), 32);    // an unknown identifier keeps the full grid
    EXPECT_EQ (productOfModel (0), "");
    EXPECT_EQ (groupSourceOfProduct (0, "R9"), 0u);
}
