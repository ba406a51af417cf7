// The memory an emulated pedal starts with, checked against the program's own catalogue, layouts
// and firmware limits of the build's install folder, and the patch-group files it leaves.
#include "emulator/EmulatedPatchBuilder.h"
#include "emulator/EmulatedPedals.h"
#include "emulator/EmulatorProbe.h"
#include "core/CatalogueAccessors.h"
#include "core/FirmwareLimits.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchSet.h"
#include "core/SysExMessages.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"
#include "typelib/TypeLib.h"
#include "PedalRig.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace T913;


namespace
{
// Test names may hold letters, digits and underscores, so each dot in a model's name becomes an
// underscore.
std::string testNameOf (const ::testing::TestParamInfo<EmulatedModelInfo>& info)
{
    return juce::String (info.param.name).replace (".", "_").toStdString();
}

std::vector<EmulatedModelInfo> everyModel()
{
    std::vector<EmulatedModelInfo> all;
    for (auto& m : getEmulatedModels())
        all.push_back (m);
    return all;
}

/** The flags of a model's catalogue (the R6v2 family shares one). */
juce::uint32 catalogueFlagsOf (juce::uint32 flags)
{
    // A model with a bit of the R6v2 mask is looked up under kModelR6Q, the one flag of that
    // family that InstalledProgram loads. Other flags pass unchanged.
    return (flags & kModelsR6v2) != 0 ? kModelR6Q : flags;
}

/** Points the program at the build's install folder and loads its catalogues, as the program does
    at start-up, for the tests of one suite. */
class InstalledProgram
{
public:
    // The order matters: the variable is set before the cached folder is dropped, so the next
    // lookup sees the new value, and the catalogues are loaded last because they come from that
    // folder.
    static void setUp()
    {
        env = std::make_unique<tptest::ScopedEnv> (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR);
        AppPaths::resetInstallFolderCache();
        resetFirmwareLimitLists();
        for (auto flags : { kModelR4Ko, kModelR6, kModelL6, kModelR9, kModelR6Q })
            getModuleNameLoader (flags)->load (nullptr);
    }

    // What was read from the folder goes first, then the variable gets its former state back. The
    // cached folder is dropped last, so that a later suite looks it up anew and does not find this
    // one's.
    static void tearDown()
    {
        deleteAllModuleNameLoaders();
        resetFirmwareLimitLists();
        env.reset();
        AppPaths::resetInstallFolderCache();
    }

private:
    // Static because gtest's suite set-up and tear-down are static functions. It holds the
    // variable from one to the other.
    static inline std::unique_ptr<tptest::ScopedEnv> env;
};

class InstalledMemory : public ::testing::TestWithParam<EmulatedModelInfo>
{
protected:
    static void SetUpTestSuite()    { InstalledProgram::setUp(); }
    static void TearDownTestSuite() { InstalledProgram::tearDown(); }
};

/** The type library of the type a module holds; null when the catalogue does not list it. */
std::unique_ptr<TypeLib> layoutOfModule (const EditBuf& patch, int module, juce::uint32 flags)
{
    // The R4 family counts its effect modules from 1 while the catalogue's units start at 0:
    // module 1 reads unit 0 and module 9 reads unit 8. For the others, module and unit are the
    // same number.
    const bool r4 = (flags & kModelsR4) != 0;
    auto* loader = getModuleNameLoader (catalogueFlagsOf (flags));
    auto* unit = loader != nullptr ? loader->getUnit (r4 ? module - 1 : module) : nullptr;
    const int type = typeIndexOfModule (patch.grid, module, flags);
    // A negative index or one past the unit's list ends here, before it can be used on typeNames.
    if (unit == nullptr || ! juce::isPositiveAndBelow (type, unit->typeNames.size()))
        return {};
    auto lib = std::make_unique<TypeLib> (unit->typeNames[type], nullptr, true, true, catalogueFlagsOf (flags));
    lib->setUpParams();
    return lib;
}

/** The modules whose type a type change may set and the parameters their types own: the R4
    family's effect units (the cabinet without values of its own), and the units of the others
    that share the model's type list (the R9's last one is its pedal unit). */
struct EffectModules
{
    // All three are inclusive. Parameters start at column 2 of a module's row in the grid, since
    // column 1 holds the effect number, so a lastParam of 4 means columns 2, 3 and 4.
    int first, last, lastParam;
};

EffectModules effectModulesOf (juce::uint32 flags)
{
    if ((flags & kModelsR4) != 0)   return { 1, 9, 4 };
    if ((flags & kModelR9) != 0)    return { 0, 8, 10 };
    if ((flags & kModelsR6v2) != 0) return { 0, 5, 10 };
    // Reached by models in none of the masks above: three modules, 0 to 2, with columns 2 to 10.
    return { 0, 2, 10 };
}
} // namespace

TEST_P (InstalledMemory, EverySlotIsAPatchOfItsOwnThatTheProgramTakes)
{
    const auto& model = GetParam();
    const auto flags = model.modelFlags;
    auto pedal = createEmulatedPedal (model);
    auto* loader = getModuleNameLoader (catalogueFlagsOf (flags));
    // For models outside the R4 family, unit 0's type list serves all their effect modules, so it
    // is fetched once here.
    auto* unit0 = loader != nullptr ? loader->getUnit (0) : nullptr;
    ASSERT_NE (unit0, nullptr);

    // Sets drop duplicates, so at the end their sizes equal the slot count only if no name and no
    // chain of effects came twice.
    std::set<juce::String> names;
    std::set<std::vector<int>> chains;
    std::map<juce::String, std::unique_ptr<TypeLib>> layouts;
    const auto modules = effectModulesOf (flags);
    int slots = 0;

    // The slot counter runs on across the areas, so a name used in one area may not return in
    // another.
    for (int area = 0; area < pedal->getAreaCount(); ++area)
    {
        for (int slot = 0; slot < pedal->getPatchCount(); ++slot, ++slots)
        {
            SCOPED_TRACE ("area " + std::to_string (area) + " slot " + std::to_string (slot));
            const auto patch = pedal->getPatch (slot, area);
            EXPECT_TRUE (patch.name.trim().isNotEmpty());
            names.insert (patch.name);
            EXPECT_TRUE (patchFitsFirmware (&patch, flags, model.firmware));

            std::vector<int> chain;
            for (int m = modules.first; m <= modules.last; ++m)
            {
                const int effect = patch.grid[m][1];
                chain.push_back (effect);
                if ((flags & kModelsR4) != 0)
                {
                    // The clamp leaves a number alone only when the module can hold it, so an
                    // unchanged result shows that the effect is in range.
                    EXPECT_EQ (clampTypeOfModuleR4 (m, effect), effect) << "module " << m;
                }
                else
                {
                    // offered by a type change: visible, and an expression-pedal type only in
                    // the R9's pedal unit
                    const int type = typeIndexOfModule (patch.grid, m, flags);
                    // Hidden types stand at the end of the list. With 100 types of which 10 are
                    // hidden, indexes 0 to 89 pass. The check must stop the test on failure,
                    // because the index is used on isPedal below.
                    ASSERT_TRUE (juce::isPositiveAndBelow (type, unit0->typeNames.size() - unit0->hiddenCount))
                        << "module " << m << " effect " << effect;
                    if ((flags & kModelR9) != 0)
                    {
                        // Comparing the two conditions checks both directions: module 8 must hold
                        // a pedal type, and modules 0 to 7 must not.
                        EXPECT_EQ (unit0->isPedal[type] != 0, m == 8) << "module " << m;
                    }
                }

                // every value within its type's range
                auto lib = layoutOfModule (patch, m, flags);
                ASSERT_NE (lib, nullptr) << "module " << m;
                // Columns for which the type has no parameter are passed over, and so is module 6
                // of the R4 family, the cabinet. The limit is inclusive: a maximum of 10 allows 0
                // to 10.
                for (int p = 2; p <= modules.lastParam; ++p)
                    if (lib->getParamProps (p) != nullptr && (m != 6 || (flags & kModelsR4) == 0))
                    {
                        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (patch.grid[m][p], lib->getParamMax (p)))
                            << lib->getName() << " module " << m << " parameter " << p << " = " << patch.grid[m][p];
                    }
            }
            chains.insert (chain);
        }
    }

    // One repeat among 300 slots would leave 299 entries.
    EXPECT_EQ ((int) names.size(), slots) << "two slots share a name";
    EXPECT_EQ ((int) chains.size(), slots) << "two slots share their effect types";
    EXPECT_EQ (pedal->getEditBuf(), pedal->getPatch (0));

    // the same model makes the same memory
    auto again = createEmulatedPedal (model);
    // The first two slots and the last stand for the whole memory here.
    for (int slot : { 0, 1, pedal->getPatchCount() - 1 })
        EXPECT_EQ (again->getPatch (slot), pedal->getPatch (slot));
}

TEST_P (InstalledMemory, WritesEachAreaAsThePatchGroupFileOfItsModel)
{
    const auto& model = GetParam();
    auto pedal = createEmulatedPedal (model);
    auto folder = tptest::makeScratchFolder ("emulator-memory");

    for (int area = 0; area < pedal->getAreaCount(); ++area)
    {
        SCOPED_TRACE ("area " + std::to_string (area));
        const auto file = folder.getChildFile ("memory" + juce::String (area) + "." + groupExtensionOfModel (model.modelFlags));
        ASSERT_TRUE (pedal->writeMemoryFile (file, area, "Kept").wasOk());

        PatchSet group (model.modelFlags);
        // The file is read back through the program's own PatchSet, so the test covers what the
        // program can load and not just the bytes written.
        ASSERT_TRUE (group.loadFile (file.getFullPathName()));
        EXPECT_EQ (group.name, "Kept");
        // Must hold before the loop, which uses the same index on the group and on the pedal.
        ASSERT_EQ (group.getCount(), pedal->getPatchCount());
        for (int slot = 0; slot < group.getCount(); ++slot)
        {
            const auto kept = pedal->getPatch (slot, area);
            const auto& read = group.getPatch (slot)->editBuf;
            EXPECT_EQ (read.name, kept.name) << "slot " << slot;
            EXPECT_TRUE (read.grid == kept.grid) << "slot " << slot;
            EXPECT_EQ (group.getPatch (slot)->version, model.firmware);
        }
    }

    // a folder in the way: refused, nothing written
    const auto blocked = folder.getChildFile ("taken." + groupExtensionOfModel (model.modelFlags));
    ASSERT_TRUE (blocked.createDirectory().wasOk());
    EXPECT_TRUE (pedal->writeMemoryFile (blocked, 0, "Kept").failed());
    EXPECT_TRUE (blocked.isDirectory());
}

INSTANTIATE_TEST_SUITE_P (Models, InstalledMemory, ::testing::ValuesIn (everyModel()), testNameOf);

//==============================================================================
TEST (EmulatedMemory, WithoutAnInstallFolderTheSlotsDifferByNameOnly)
{
    // A plain TEST, so InstalledProgram::setUp does not run for it and no catalogues are loaded on
    // its behalf.
    auto pedal = createEmulatedPedal ("R9");
    auto first = pedal->getPatch (0);
    std::set<juce::String> names;
    for (int slot = 0; slot < pedal->getPatchCount(); ++slot)
    {
        auto patch = pedal->getPatch (slot);
        names.insert (patch.name);
        // With the name made equal, a remaining difference must lie in another part of the patch.
        patch.name = first.name;
        EXPECT_EQ (patch, first) << "slot " << slot;
    }
    EXPECT_EQ ((int) names.size(), pedal->getPatchCount());

    // Refilling removes even the names: slots 0 and 296 become equal and blank.
    pedal->fillWithInitialPatches();
    EXPECT_EQ (pedal->getPatch (0), pedal->getPatch (296));
    EXPECT_TRUE (pedal->getPatch (0).name.isEmpty());
}

TEST (EmulatedMemory, NamesFitTheirFieldAndNumberTheSlot)
{
    struct Case { int area, slot, length; const char* name; };
    // The number is the slot plus one, with at least two digits, and area 1 puts a P before it.
    // The word is cut to fit: length 10 less a space and "297" leaves six letters, "Sparkl". At
    // length 3, "100" takes the whole field, so word and space go.
    for (auto c : { Case { 0, 0, 10, "Clean 01" }, Case { 0, 296, 10, "Sparkl 297" }, Case { 0, 32, 8, "Spark 33" },
                    Case { 1, 4, 10, "Jazz P05" }, Case { 0, 99, 6, "Cl 100" }, Case { 0, 99, 3, "100" } })
        EXPECT_EQ (EmulatedPatchBuilder::nameOfSlot (c.area, c.slot, c.length), c.name) << c.slot << " in " << c.length;
}

//==============================================================================
class InstalledPedalSet : public ::testing::Test
{
protected:
    static void SetUpTestSuite()    { InstalledProgram::setUp(); }
    static void TearDownTestSuite() { InstalledProgram::tearDown(); }
};

TEST_F (InstalledPedalSet, FromTheEnvironmentWriteTheirMemoryWhenClosed)
{
    // The test only names this subfolder and does not create it; closing the pedals has to.
    auto folder = tptest::makeScratchFolder ("emulator-closed").getChildFile ("kept");
    // Naming R9 twice gives two pedals, at indexes 1 and 2, and the second gets a 2 after its
    // name.
    tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R4Ko,R9,R9");
    tptest::ScopedEnv memory (platform::kEmulatorMemoryVariable, folder.getFullPathName());

    // Declared before the set, so the ports still exist while the pedals are destroyed.
    EmulatedMidiPorts ports;
    auto set = createEmulatedPedalsFromEnvironment (ports);
    ASSERT_NE (set, nullptr);
    {
        // the second R9 stores its edit buffer, renamed, into slot 7
        EmulatorProbe probe (ports, "Emulated R9 2");
        auto renamed = set->getPedal (2)->getEditBuf();
        renamed.name = "Stored";
        // The edit buffer must arrive before the store request, which saves what the buffer holds
        // at that moment. Waiting for the one reply also ensures that the store is handled before
        // the set is closed.
        probe.send (makeEditBufFrame (0x55, renamed).toMidiMessage());
        EXPECT_EQ (probe.exchange (makeStoreFrame (0x55, 7).toMidiMessage(), 1).size(), 1u);
    }
    // Copied now, because the pedals are gone after the reset below, which is what writes the
    // files.
    const auto firstR9 = set->getPedal (1)->getPatch (7);
    set.reset();

    const auto r4 = "." + groupExtensionOfModel (kModelR4Ko);
    const auto r9 = "." + groupExtensionOfModel (kModelR9);
    juce::StringArray written;
    for (auto& f : folder.findChildFiles (juce::File::findFiles, false))
        written.add (f.getFileName());
    // Folder listings have no fixed order. In the sorted one a space comes before a dot, so
    // "Emulated R4Ko Preset" precedes "Emulated R4Ko" with its extension. Three pedals give four
    // files, as the R4Ko has a second area.
    written.sort (false);
    const juce::StringArray expected { juce::String ("Emulated R4Ko Preset") + r4, "Emulated R4Ko" + r4,
                                       "Emulated R9 2" + r9, "Emulated R9" + r9 };
    EXPECT_EQ (written, expected);

    PatchSet second (kModelR9), first (kModelR9);
    ASSERT_TRUE (second.loadFile (folder.getChildFile ("Emulated R9 2" + r9).getFullPathName()));
    ASSERT_TRUE (first.loadFile (folder.getChildFile ("Emulated R9" + r9).getFullPathName()));
    // The store reached only the pedal it was sent to: the other R9 keeps its own name in slot 7.
    EXPECT_EQ (second.getPatch (7)->editBuf.name, "Stored");
    EXPECT_EQ (first.getPatch (7)->editBuf.name, firstR9.name);
}

TEST_F (InstalledPedalSet, AnOlderFirmwareGetsOnlyTheEffectsItPlays)
{
    for (auto* name : { "R6", "L6", "R9", "R6v2" })
    {
        SCOPED_TRACE (name);
        // A copy, so that the lowered firmware does not change the shared model table.
        auto older = *findEmulatedModel (name);
        older.firmware = "1.00";
        auto pedal = createEmulatedPedal (older);
        auto current = createEmulatedPedal (name);

        bool currentNeedsNewer = false;
        for (int slot = 0; slot < pedal->getPatchCount(); ++slot)
        {
            const auto patch = pedal->getPatch (slot);
            EXPECT_TRUE (patchFitsFirmware (&patch, older.modelFlags, "1.00")) << "slot " << slot;
            const auto now = current->getPatch (slot);
            // One slot that 1.00 cannot play is enough. Without this the test would also pass if
            // the builder ignored the firmware and the effects it picks all happened to suit 1.00.
            currentNeedsNewer = currentNeedsNewer || ! patchFitsFirmware (&now, older.modelFlags, "1.00");
        }
        EXPECT_TRUE (currentNeedsNewer) << "the model's own firmware plays no more than 1.00";
    }
}
