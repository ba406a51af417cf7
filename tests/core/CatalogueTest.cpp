/*
 * Checks the unit catalogues of five model families from the packed files of a scratch install
 * folder up to the lookup functions that read them. The shared fixture builds that folder, points
 * the environment at it and loads one loader per family. The tests then compare units, R4 value
 * tables, lookups and parameter texts with the contents of the data files. The loaders are
 * process-wide singletons and the install folder is cached, so both are reset before and after a
 * test; otherwise one test would see another's catalogues. The later tests reload, break or delete
 * loaders and check that nothing of the earlier load stays behind.
 */
#include "core/ModuleNameLoader.h"

#include "core/CatalogueAccessors.h"
#include "base/AppPaths.h"
#include "base/ArchiveWriter.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace T913;

/** A scratch install folder holding the catalogues of tests/data/catalogue, with each layout
    packed into its type's archive; every catalogue is loaded from it. */
class Catalogues : public ::testing::Test
{
protected:
    // Must stay declared before env, whose initialiser takes this path; members are initialised in
    // the order of their declaration.
    juce::File install = tptest::makeScratchFolder ("catalogue-install");
    tptest::ScopedEnv env { platform::kInstallDirVariable, install.getFullPathName() };

    // A failed ASSERT here leaves SetUp at once and GoogleTest skips the test body, so no test
    // runs on a half-built folder. TearDown still runs.
    void SetUp() override
    {
        const auto data = tptest::testDataFolder().getChildFile ("catalogue");
        const auto resources = install.getChildFile ("resources");
        ASSERT_TRUE (data.getChildFile ("resources").copyDirectoryTo (resources));

        // The folder name under layouts picks the resources subfolder and the file name picks the
        // archive: layouts/R4Ko/X.xml ends up as resources/R4Ko/X.yrc. Inside the archive the
        // entry is called EfxType.xml whatever the type, so the type is told by the archive's name
        // alone.
        for (const auto& model : data.getChildFile ("layouts").findChildFiles (juce::File::findDirectories, false))
            for (const auto& layout : model.findChildFiles (juce::File::findFiles, false, "*.xml"))
            {
                ArchiveWriter writer;
                ASSERT_TRUE (writer.addFile ("EfxType.xml", layout).wasOk());
                const auto archive = resources.getChildFile (model.getFileName())
                                              .getChildFile (layout.getFileNameWithoutExtension() + ".yrc");
                ASSERT_TRUE (writer.writeTo (archive).wasOk());
            }

        // The order matters. The cached folder is dropped once the files are in place and the
        // variable is set, then old loaders go, and then one flag per family loads a fresh
        // catalogue.
        AppPaths::resetInstallFolderCache();
        deleteAllModuleNameLoaders();
        for (juce::uint32 flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
            getModuleNameLoader (flags)->load (nullptr);
    }

    void TearDown() override
    {
        deleteAllModuleNameLoaders();
        AppPaths::resetInstallFolderCache();
    }

    // Gives a test a unit to read without a null check. A missing unit is recorded as a failure
    // and replaced by an empty static node, so the calling test goes on to its other checks
    // instead of crashing. It uses EXPECT because the ASSERT macros return without a value and so
    // do not fit a function that returns one.
    static const SE_ModuleInfosNode& unitOf (juce::uint32 flags, int unitIndex)
    {
        static const SE_ModuleInfosNode none;
        auto* unit = getModuleNameLoader (flags)->getUnit (unitIndex);
        EXPECT_NE (unit, nullptr);
        return unit != nullptr ? *unit : none;
    }
};

// Turns a JUCE array of whichever element type into a vector of int, so that numbers and flags
// compare with one literal form and GoogleTest prints both sides on a mismatch.
template <typename T>
std::vector<int> ints (const juce::Array<T>& a)
{
    return std::vector<int> (a.begin(), a.end());
}

std::vector<juce::String> strings (const juce::StringArray& a)
{
    return std::vector<juce::String> (a.begin(), a.end());
}

//==============================================================================
struct UnitCountCase
{
    const char* name;
    juce::uint32 flags;
    int units;              // the files hold one unit more than R4, R6 and the R6v2 family have
    // Module number of unit 0; the units after it count on by one. R4 starts at 1, so its eleven
    // units are modules 1 to 11, while the other families start at 0.
    int firstModule;
    // The whole family word the loader reports, which can hold more bits than the flag that found
    // it: 0x001 finds the R4 loader, which answers 0x003.
    juce::uint32 modelFlags;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo (const UnitCountCase& c, std::ostream* os) { *os << c.name; }

class CatalogueUnits : public Catalogues, public ::testing::WithParamInterface<UnitCountCase> {};

TEST_P (CatalogueUnits, TakeTheFamilysModuleNumbersAndDropExtraUnits)
{
    const auto& c = GetParam();
    auto* loader = getModuleNameLoader (c.flags);
    ASSERT_NE (loader, nullptr);
    EXPECT_EQ (loader->getModelFlags(), c.modelFlags);
    // Has to be an ASSERT: the loop below dereferences getUnit for these indices, and a short
    // catalogue would give it a null pointer.
    ASSERT_EQ (loader->getNumUnits(), c.units);
    for (int i = 0; i < c.units; ++i)
        EXPECT_EQ (loader->getUnit (i)->moduleNumber, c.firstModule + i);
    // One past the last unit and -1 are the two edges of the valid range. Both give null, which
    // also shows that the surplus unit of a file is not reachable.
    EXPECT_EQ (loader->getUnit (c.units), nullptr);
    EXPECT_EQ (loader->getUnit (-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Families, CatalogueUnits, ::testing::Values (
    UnitCountCase { "r4_eleven_from_comp", 0x001, 11, 1, 0x003 },
    UnitCountCase { "r6_five", 0x004, 5, 0, 0x004 },
    UnitCountCase { "l6_small_letter_tags", 0x040, 1, 0, 0x040 },
    UnitCountCase { "r9_as_given", 0x080, 2, 0, 0x080 },
    UnitCountCase { "r6v2_eight", 0x100, 8, 0, 0x100 }),
    [] (const auto& info) { return std::string (info.param.name); });

// The lists of a unit run in parallel, one entry per type in file order. A type without a display
// name of its own shows its type name, as R6_Drive does. Hidden types keep their place and count
// towards the maximum: the 9 comes from R6_Hidden. A flag list that the family does not read stays
// empty rather than being filled with zeros.
TEST_F (Catalogues, R6UnitListsTypesNumbersAndFlagsInFileOrder)
{
    const auto& u = unitOf (0x004, 0);
    EXPECT_EQ (strings (u.typeNames), (std::vector<juce::String> { "R6_Comp", "R6_Drive", "R6_Hidden" }));
    EXPECT_EQ (strings (u.displayNames), (std::vector<juce::String> { "Compressor", "R6_Drive", "R6_Hidden" }));
    EXPECT_EQ (ints (u.effectNumbers), (std::vector<int> { 0, 5, 9 }));
    EXPECT_EQ (u.maxEffectNumber, 9);
    EXPECT_EQ (u.defaultEffectNumber, 5);
    EXPECT_EQ (u.thruEffectNumber, -1);             // the R6 reads no THRU flag
    EXPECT_EQ (u.hiddenCount, 1);
    EXPECT_EQ (ints (u.hidden), (std::vector<int> { 0, 0, 1 }));
    EXPECT_TRUE (u.isPedal.isEmpty());

    EXPECT_TRUE (unitOf (0x004, 2).typeNames.isEmpty());   // a unit without types
    // With no type to raise it, the maximum keeps its start value of -1, which tells an empty unit
    // from one whose highest number is 0.
    EXPECT_EQ (unitOf (0x004, 2).maxEffectNumber, -1);
    EXPECT_EQ (unitOf (0x004, 4).typeNames[0], "R6_Reverb");
}

// Normal and pedal types share one list and are told apart by two flag lists that complement each
// other: three normal types and then the pedal type at index 3. The pedal type has a default of
// its own, 40, beside the normal default of 0.
TEST_F (Catalogues, R9UnitCountsNormalAndPedalTypes)
{
    const auto& u = unitOf (0x080, 0);
    EXPECT_EQ (u.normalCount, 3);
    EXPECT_EQ (u.pedalCount, 1);
    EXPECT_EQ (ints (u.isNormal), (std::vector<int> { 1, 1, 1, 0 }));
    EXPECT_EQ (ints (u.isPedal), (std::vector<int> { 0, 0, 0, 1 }));
    EXPECT_EQ (u.thruEffectNumber, 11);              // the later of two THRU types wins
    EXPECT_EQ (u.defaultEffectNumber, 0);
    EXPECT_EQ (u.defaultPedalEffectNumber, 40);
    EXPECT_EQ (u.hiddenCount, 0);
    EXPECT_EQ (u.displayNames[3], "YP-None");
}

// This family takes the THRU flag but neither the pedal flags nor a pedal default, so that default
// stays -1 and isPedal stays empty. THRU is number 0 here, a real effect number and not a sign of
// absence, which is -1.
TEST_F (Catalogues, R6v2UnitReadsThruButNoPedalFlags)
{
    const auto& u = unitOf (0x100, 0);
    EXPECT_EQ (u.thruEffectNumber, 0);
    EXPECT_EQ (u.defaultEffectNumber, 21);
    EXPECT_EQ (u.defaultPedalEffectNumber, -1);
    EXPECT_TRUE (u.isPedal.isEmpty());
    EXPECT_EQ (u.hiddenCount, 1);
    EXPECT_EQ (unitOf (0x100, 7).typeNames[0], "R6Q_Unit8");
}

TEST_F (Catalogues, R4UnitsNumberTypesByPositionAndReadR4Attributes)
{
    // The translucent names are a member of the R4 loader and not of its units, hence the cast
    // from the base pointer.
    auto* r4 = dynamic_cast<ModuleNameLoaderR4*> (getModuleNameLoader (0x001));
    ASSERT_NE (r4, nullptr);

    const auto& comp = unitOf (0x001, 0);
    EXPECT_EQ (strings (comp.displayNames), (std::vector<juce::String> { "Comp", "R4_Limiter" }));
    EXPECT_EQ (ints (comp.modeling), (std::vector<int> { 1, 0 }));
    // R4 numbers are the positions in the list, so three types give 0, 1, 2 and the maximum is
    // always the type count less one.
    EXPECT_EQ (ints (unitOf (0x001, 6).effectNumbers), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (unitOf (0x001, 6).maxEffectNumber, 2);
    EXPECT_EQ (comp.hiddenCount, 0);
    EXPECT_EQ (comp.thruEffectNumber, -1);
    EXPECT_EQ (comp.defaultEffectNumber, -1);
    EXPECT_EQ (unitOf (0x001, 10).typeNames[0], "R4_Total");
    EXPECT_EQ (strings (r4->translucentNames), (std::vector<juce::String> { "R4_Cab1_t", "R4_Cab2" }));
}

//==============================================================================
// R4 internal-value tables, built from each type's layout (tests/data/catalogue/layouts/R4Ko).
std::vector<float> range (float first, float step, int last)
{
    std::vector<float> v;
    for (int j = 0; j <= last; ++j)
        v.push_back (first + step * (float) j);
    return v;
}

std::vector<float> copies (int count, float value)
{
    return std::vector<float> ((size_t) count, value);
}

std::vector<float> join (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// The values -10 to -1 followed by 1 to 10: twenty entries, with 0 left out.
const std::vector<float> signedTen = join (range (-10, 1, 9), range (1, 1, 9));

struct R4TableCase
{
    const char* name;
    int unitIndex;
    int typeIndex;
    // One list per parameter of the type. An empty outer list means a table without parameters,
    // whereas an empty inner list means a parameter that is present but has no values.
    std::vector<std::vector<float>> lists;
};

void PrintTo (const R4TableCase& c, std::ostream* os) { *os << c.name; }

class R4Tables : public Catalogues, public ::testing::WithParamInterface<R4TableCase> {};

// Looks up the table of one type and compares it list by list. The tables run parallel to the type
// names, so their sizes are checked first, and the index is checked before getReference, which
// must not be given one outside the array. Exact float comparison holds because the expected
// values are small whole numbers.
TEST_P (R4Tables, FollowTheUnitAndTypeRules)
{
    const auto& c = GetParam();
    const auto& unit = unitOf (0x001, c.unitIndex);
    ASSERT_EQ (unit.prmTables.size(), unit.typeNames.size());
    ASSERT_LT (c.typeIndex, unit.prmTables.size());
    const auto& table = unit.prmTables.getReference (c.typeIndex);
    ASSERT_EQ ((size_t) table.prms.size(), c.lists.size());
    for (size_t k = 0; k < c.lists.size(); ++k)
    {
        SCOPED_TRACE (k);
        const auto& values = table.prms.getReference ((int) k).values;
        EXPECT_EQ (std::vector<float> (values.begin(), values.end()), c.lists[k]);
    }
}

// Several lists are a rising part followed by a constant tail: in u7_phaser the first is 2, 3, 4
// and then 28 times 9. The capped case rises from 1 to kMaxR4DspMax + 1, since range counts its
// last index in, and then adds 23 ones. In u4 the first parameter keeps its place with an empty
// list, so the two after it do not move up.
INSTANTIATE_TEST_SUITE_P (Types, R4Tables, ::testing::Values (
    R4TableCase { "u1_compressor", 0, 0, { range (0, 1, 3), { 0, 0 }, range (1, 2, 2) } },
    R4TableCase { "u1_no_layout_takes_defaults", 0, 1, { range (0, 1, 1), range (1, 1, 1), range (2, 2, 1) } },
    R4TableCase { "u2_tremolo", 1, 0, { range (1, 2, 2), join (range (0, 1, 2), copies (28, 4)), copies (4, 0) } },
    R4TableCase { "u2_autowah", 1, 1, { signedTen, range (0, 1, 1), range (0, 2, 1) } },
    R4TableCase { "u2_octave_missing_control_0", 1, 2, { range (0, 1, 1), range (3, 2, 2), range (0, 2, 1) } },
    R4TableCase { "u3_empty", 2, 0, {} },
    R4TableCase { "u4_negative_dspmax_adds_nothing", 3, 0, { {}, range (0, 1, 2), range (1, 1, 1) } },
    R4TableCase { "u5_one_fixed_list", 4, 0, { range (-12, 1, 25) } },
    R4TableCase { "u6_empty", 5, 0, {} },
    R4TableCase { "u7_phaser", 6, 0, { join (range (2, 1, 2), copies (28, 9)), copies (5, 0), range (2, 2, 2) } },
    R4TableCase { "u7_flanger", 6, 1, { range (0, 2, 3), join (range (1, 1, 1), copies (28, 5)), range (-10, 1, 20) } },
    R4TableCase { "u7_detune", 6, 2, { range (-50, 2, 50), range (0, 1, 1), range (0, 2, 1) } },
    R4TableCase { "u8_reverse", 7, 0, { join (range (1, 1, 5), copies (15, 7)), range (0, 2, 1), range (0, 2, 1) } },
    R4TableCase { "u8_huge_dspmax_capped", 7, 1, { join (range (1, 1, kMaxR4DspMax), copies (23, 1)), range (0, 2, 1), range (0, 2, 1) } },
    R4TableCase { "u9_multitap", 8, 0, { join (range (1, 1, 2), copies (19, 356)), range (0, 1, 1), range (0, 2, 1) } },
    R4TableCase { "u10_empty", 9, 0, {} },
    R4TableCase { "u11_empty", 10, 0, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct LoaderCase
{
    const char* name;
    juce::uint32 flags;
    // Doubles as the index into the expected array of the test below, so the two must keep the
    // same order.
    int family;   // 0 none, 1 R4, 2 R6, 3 L6, 4 R9, 5 R6v2
};

void PrintTo (const LoaderCase& c, std::ostream* os) { *os << c.name; }

// Compares loader addresses and reads no catalogue, so it does without the fixture and its install
// folder.
class CatalogueChoice : public ::testing::TestWithParam<LoaderCase> {};

TEST_P (CatalogueChoice, FirstMatchingBitPicksTheCatalogue)
{
    const auto& c = GetParam();
    // Calling getInstance creates the five singletons, so the lookup that follows must return one
    // of these same objects. The check is an EXPECT so that the deletion at the end runs even when
    // it fails.
    ModuleNameLoader* expected[] = { nullptr, ModuleNameLoaderR4::getInstance(), ModuleNameLoaderR6::getInstance(),
                                     ModuleNameLoaderL6::getInstance(), ModuleNameLoaderR9::getInstance(),
                                     ModuleNameLoaderR6v2::getInstance() };
    EXPECT_EQ (getModuleNameLoader (c.flags), expected[c.family]);
    deleteAllModuleNameLoaders();
}

// Words with two families show the order of the tests: 0x044 gives R6 before L6, 0x0C0 gives L6
// before R9 and 0x081 gives R4 before R9. The bit 0x200 finds nothing alone; 0x300 finds the R6v2
// loader through its 0x100 bit.
INSTANTIATE_TEST_SUITE_P (Flags, CatalogueChoice, ::testing::Values (
    LoaderCase { "r4ko", 0x001, 1 },
    LoaderCase { "r48ko", 0x002, 1 },
    LoaderCase { "r48te", 0x010, 1 },
    LoaderCase { "r6", 0x004, 2 },
    LoaderCase { "l6", 0x040, 3 },
    LoaderCase { "r9", 0x080, 4 },
    LoaderCase { "r6q", 0x100, 5 },
    LoaderCase { "r6v2_family", 0x300, 5 },
    LoaderCase { "r6v2_alone_has_none", 0x200, 0 },
    LoaderCase { "no_model", 0, 0 },
    LoaderCase { "r6_before_l6", 0x044, 2 },
    LoaderCase { "l6_before_r9", 0x0C0, 3 },
    LoaderCase { "r4_before_r9", 0x081, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct AccessorCase
{
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The lookup therefore
    // runs in the test body, after SetUp has loaded the catalogues, and not while the cases are
    // being registered.
    int (*accessor)();
    int expected;
};

void PrintTo (const AccessorCase& c, std::ostream* os) { *os << c.name; }

class CatalogueAccessors : public Catalogues, public ::testing::WithParamInterface<AccessorCase> {};

TEST_P (CatalogueAccessors, AnswerFromTheFirstUnit)
{
    EXPECT_EQ (GetParam().accessor(), GetParam().expected);
}

// Column 1 of a module's row holds its effect number. Module 2 has 5 and module 3 has 11, so a
// case picks a number that its family knows or one that it does not.
int gridType (juce::uint32 flags, int module = 2)
{
    int grid[32][32] {};
    grid[2][1] = 5;
    grid[3][1] = 11;
    return typeIndexOfModule (grid, module, flags);
}

// An effect that is not among the visible types gives the visible count: R6 has 0, 5 and a hidden
// 9, so both 9 and 77 answer 2. The shorthand cases pack two answers into one number as index
// times 100 plus effect number, so 105 means index 1 and number 5. R4 modules return the grid
// value itself. The THRU lookup answers 0 for R6 although the unit holds -1, while the default
// lookup passes -1 on.
INSTANTIATE_TEST_SUITE_P (Lookups, CatalogueAccessors, ::testing::Values (
    AccessorCase { "number_of_negative_index", [] { return effectNumberOfType (0x004, -1); }, -1 },
    AccessorCase { "number_of_first", [] { return effectNumberOfType (0x004, 0); }, 0 },
    AccessorCase { "number_of_second", [] { return effectNumberOfType (0x004, 1); }, 5 },
    AccessorCase { "number_of_hidden", [] { return effectNumberOfType (0x004, 2); }, 9 },
    AccessorCase { "number_past_the_list", [] { return effectNumberOfType (0x004, 3); }, 0 },
    AccessorCase { "number_without_catalogue", [] { return effectNumberOfType (0x200, 0); }, 0 },
    AccessorCase { "number_r4_is_position", [] { return effectNumberOfType (0x010, 1); }, 1 },
    AccessorCase { "number_r6v2_family", [] { return effectNumberOfType (0x300, 1); }, 21 },
    AccessorCase { "index_of_visible", [] { return typeIndexOfEffect (0x004, 5); }, 1 },
    AccessorCase { "index_of_hidden_is_visible_count", [] { return typeIndexOfEffect (0x004, 9); }, 2 },
    AccessorCase { "index_of_unknown_is_visible_count", [] { return typeIndexOfEffect (0x004, 77); }, 2 },
    AccessorCase { "index_r9_pedal", [] { return typeIndexOfEffect (0x080, 40); }, 3 },
    AccessorCase { "index_r9_unknown", [] { return typeIndexOfEffect (0x080, 99); }, 4 },
    AccessorCase { "index_without_catalogue", [] { return typeIndexOfEffect (0, 5); }, 0 },
    AccessorCase { "shorthand_r6", [] { return typeIndexOfEffectR6 (5) * 100 + effectNumberOfTypeR6 (1); }, 105 },
    AccessorCase { "shorthand_l6", [] { return typeIndexOfEffectL6 (8) * 100 + effectNumberOfTypeL6 (0); }, 104 },
    AccessorCase { "shorthand_r9", [] { return typeIndexOfEffectR9 (11) * 100 + effectNumberOfTypeR9 (3); }, 140 },
    AccessorCase { "shorthand_r6v2", [] { return typeIndexOfEffectR6v2 (21) * 100 + effectNumberOfTypeR6v2 (0); }, 100 },
    AccessorCase { "module_r4_unchanged", [] { return gridType (0x001); }, 5 },
    AccessorCase { "module_artist_unchanged", [] { return gridType (0x020); }, 5 },
    AccessorCase { "module_r6_mapped", [] { return gridType (0x004); }, 1 },
    AccessorCase { "module_l6_unknown", [] { return gridType (0x040); }, 2 },
    AccessorCase { "module_r9_mapped", [] { return gridType (0x080, 3); }, 1 },
    AccessorCase { "module_r6v2_family", [] { return gridType (0x300); }, 2 },
    AccessorCase { "module_no_model", [] { return gridType (0); }, -1 },
    AccessorCase { "module_past_grid", [] { return gridType (0x004, 32); }, -1 },
    AccessorCase { "module_negative", [] { return gridType (0x004, -1); }, -1 },
    AccessorCase { "module_null_grid", [] { return typeIndexOfModule (static_cast<const int*> (nullptr), 0, 0x004); }, -1 },
    AccessorCase { "thru_r9_later_wins", [] { return thruEffectNumberOfModel (0x080); }, 11 },
    AccessorCase { "thru_r6v2_family", [] { return thruEffectNumberOfModel (0x300); }, 0 },
    AccessorCase { "thru_r6v2_alone_uses_family", [] { return thruEffectNumberOfModel (0x200); }, 0 },
    AccessorCase { "thru_r6_none", [] { return thruEffectNumberOfModel (0x004); }, 0 },
    AccessorCase { "default_r6", [] { return defaultEffectNumberOfModel (0x004); }, 5 },
    AccessorCase { "default_l6", [] { return defaultEffectNumberOfModel (0x040); }, 8 },
    AccessorCase { "default_r9", [] { return defaultEffectNumberOfModel (0x080); }, 0 },
    AccessorCase { "default_r6v2_family", [] { return defaultEffectNumberOfModel (0x300); }, 21 },
    AccessorCase { "default_r6v2_alone_none", [] { return defaultEffectNumberOfModel (0x200); }, -1 },
    AccessorCase { "default_r4_not_flagged", [] { return defaultEffectNumberOfModel (0x001); }, -1 },
    AccessorCase { "default_pedal_r9", [] { return defaultPedalEffectNumber(); }, 40 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (Catalogues, ParameterTextsComeFromATemporaryTypeLibrary)
{
    auto* r6 = getModuleNameLoader (0x004);
    EXPECT_EQ (r6->getParamName (nullptr, 3, 0, 0), "Sense");     // the module is not used
    EXPECT_EQ (r6->getParamName (nullptr, 0, 0, 1), "Attack");
    EXPECT_EQ (r6->getParamValueText (nullptr, 0, 0, 0, 2, true), "3dB");
    EXPECT_EQ (r6->getParamValueText (nullptr, 0, 0, 0, 2, false), "3");
    EXPECT_EQ (r6->getParamValueText (nullptr, 0, 0, 1, 1, true), "Fast");
    EXPECT_EQ (r6->getParamName (nullptr, 0, 1, 0), "");          // no layout for the type
    EXPECT_EQ (r6->getParamName (nullptr, 0, 3, 0), "");          // past the types
    EXPECT_EQ (r6->getParamName (nullptr, 0, -1, 0), "");
    EXPECT_EQ (r6->getParamName (nullptr, 0, 0, 16), "");

    auto* r4 = getModuleNameLoader (0x001);
    // For R4 the module number does choose the unit, and it counts from 1. Modules 0 and 12 lie
    // just outside the eleven units and so give empty names.
    EXPECT_EQ (r4->unitIndexOfModule (1), 0);
    EXPECT_EQ (r4->getParamName (nullptr, 1, 0, 1), "P1");        // module 1 is unit 0
    EXPECT_EQ (r4->getParamName (nullptr, 0, 0, 1), "");
    EXPECT_EQ (r4->getParamName (nullptr, 12, 0, 0), "");
}

// Loading into a filled loader must replace and not append, so the counts stay at 5 and 3 instead
// of doubling. The translucent names need their own check because they are held by the loader and
// are not dropped along with the units.
TEST_F (Catalogues, AReloadReplacesTheUnits)
{
    auto* r6 = getModuleNameLoader (0x004);
    r6->load (nullptr);
    EXPECT_EQ (r6->getNumUnits(), 5);
    EXPECT_EQ (unitOf (0x004, 0).typeNames.size(), 3);

    auto* r4 = dynamic_cast<ModuleNameLoaderR4*> (getModuleNameLoader (0x001));
    r4->load (nullptr);
    EXPECT_EQ (r4->translucentNames.size(), 2);
}

TEST_F (Catalogues, UnusableFilesLeaveTheCatalogueEmpty)
{
    const auto folder = tptest::makeScratchFolder ("catalogue-bad");
    struct BadFile { const char* name; const char* text; };
    for (auto bad : { BadFile { "no_first_unit", "<Module><UNIT2><Type>A</Type></UNIT2></Module>" },
                      BadFile { "not_xml", "<Module><UNIT1>" },
                      BadFile { "instruction_the_parser_hangs_on", "<Module><UNIT1><?x?>text<Type>A</Type></UNIT1></Module>" },
                      BadFile { "empty", "" } })
    {
        SCOPED_TRACE (bad.name);
        auto* r9 = getModuleNameLoader (0x080);
        // Each round has to start from a filled catalogue, or the zero below would prove nothing;
        // the load at the end of the loop fills it again.
        ASSERT_GT (r9->getNumUnits(), 0);
        const auto file = folder.getChildFile (juce::String (bad.name) + ".xml");
        ASSERT_TRUE (file.replaceWithText (bad.text));
        r9->loadFromFile (nullptr, file);
        EXPECT_EQ (r9->getNumUnits(), 0);
        // With the catalogue empty the lookups fall back to their own values: the index is a
        // visible count of 0, an effect number past the list is 0 and THRU is -1. Loaded, the same
        // THRU call gives 11.
        EXPECT_EQ (typeIndexOfEffectR9 (11), 0);
        EXPECT_EQ (effectNumberOfTypeR9 (0), 0);
        EXPECT_EQ (thruEffectNumberOfModel (0x080), -1);
        r9->load (nullptr);
    }

    // A file that does not exist also empties the catalogue that SetUp loaded, so stale units
    // never pass for a successful load.
    getModuleNameLoader (0x004)->loadFromFile (nullptr, folder.getChildFile ("absent.xml"));
    EXPECT_EQ (getModuleNameLoader (0x004)->getNumUnits(), 0);
}

TEST_F (Catalogues, NoInstallFolderMeansEmptyCatalogues)
{
    tptest::ScopedEnv noInstall (platform::kInstallDirVariable, install.getChildFile ("absent").getFullPathName());
    // Without this the folder found during SetUp would still be in the cache and the changed
    // variable would have no effect. The loaders are full at this point, so a count of 0 shows
    // that the load dropped their units.
    AppPaths::resetInstallFolderCache();
    for (juce::uint32 flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
    {
        auto* loader = getModuleNameLoader (flags);
        loader->load (nullptr);
        EXPECT_EQ (loader->getNumUnits(), 0);
    }
}

TEST_F (Catalogues, ThePedalDefaultComesOnlyFromAFamilyWithAPedalUnit)
{
    // Every family's catalogue is searched; one without a pedal unit ignores the flag in its file.
    const auto file = install.getChildFile ("pedal-flag.xml");
    ASSERT_TRUE (file.replaceWithText ("<Module><UNIT1><Type EfxNoOnMachine=\"7\" IsDefaultYPedalEfx=\"1\">A</Type></UNIT1></Module>"));
    for (juce::uint32 flags : { 0x001u, 0x004u, 0x040u, 0x100u })
        getModuleNameLoader (flags)->loadFromFile (nullptr, file);
    EXPECT_EQ (defaultPedalEffectNumber(), 40);

    // The other four catalogues still hold type A, number 7, with the flag set. Once R9 is empty
    // the answer is -1 and not 7, which shows that they ignore it.
    getModuleNameLoader (0x080)->loadFromFile (nullptr, install.getChildFile ("absent.xml"));
    EXPECT_EQ (defaultPedalEffectNumber(), -1);
}

TEST_F (Catalogues, ADeletedSingletonComesBackEmpty)
{
    auto* before = getModuleNameLoader (0x080);
    ASSERT_GT (before->getNumUnits(), 0);
    // The pointer taken above dangles from here on. The null check comes before the next lookup
    // because that lookup creates the loader anew, empty until something calls load.
    ModuleNameLoaderR9::deleteInstance();
    EXPECT_EQ (ModuleNameLoaderR9::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (getModuleNameLoader (0x080)->getNumUnits(), 0);
    EXPECT_EQ (defaultPedalEffectNumber(), -1);
}
} // namespace
