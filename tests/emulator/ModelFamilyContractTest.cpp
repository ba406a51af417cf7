// One contract over every model family: its descriptor and its models' rows of the model table
// checked against the factories, the build's install folder, the patch file and wire formats and
// the family's emulated pedal. A new family passes these before anything else of it is tried.
#include "base/ModelFamily.h"
#include "base/AppPaths.h"
#include "core/CatalogueAccessors.h"
#include "core/FirmwareLimits.h"
#include "core/ModelFamilyParts.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchBitLayout.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "core/SysExMessages.h"
#include "emulator/EmulatedFamilies.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"
#include "support/RegistryFamilies.h"
#include "support/TestHelpers.h"
#include "PedalRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace T913;

namespace T913
{
// googletest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ModelFamily. Failure messages then show the family's code; without it googletest would fall back
// to dumping the parameter's raw bytes.
inline void PrintTo (const ModelFamily& f, std::ostream* os) { *os << f.code; }
}

namespace
{
// Rows are matched by layout and returned in table order, as pointers into kModelRows, so callers
// may compare them by address. A family without rows gives an empty list, over which the loops in
// the tests below would pass without checking anything; the comparison of the collected bits with
// the family's members guards against that.
std::vector<const ModelRow*> rowsOf (const ModelFamily& family)
{
    std::vector<const ModelRow*> rows;
    for (const auto& row : kModelRows)
        if (row.layout == family.layout)
            rows.push_back (&row);
    return rows;
}

// Builds the path from the build's install folder directly instead of asking AppPaths, so the
// expected files are looked up independently of the environment variable and the cached folder
// that the fixture sets up.
juce::File resourceFolderOf (const ModelRow& row)
{
    return juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources").getChildFile (row.resourceFolder);
}

// The catalogues and the environment override are set up once for the whole suite and shared by
// its tests, which only read them. GetParam() yields a copy of the family, because ValuesIn copies
// the table. The tests therefore compare families by layout or code, and take the entry from
// kModelFamilies where an address matters.
class EveryModelFamily : public ::testing::TestWithParam<ModelFamily>
{
protected:
    // The order matters: the variable is set first, then the cached install folder is dropped so
    // that the next lookup reads the new value, and only then are the catalogues loaded. A missing
    // loader is skipped here, as the tests assert its presence and can name the family that lacks
    // it.
    static void SetUpTestSuite()
    {
        env = std::make_unique<tptest::ScopedEnv> (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR);
        AppPaths::resetInstallFolderCache();
        resetFirmwareLimitLists();
        for (const auto& family : kModelFamilies)
            if (auto* loader = getModuleNameLoader (family.catalogueFlags))
                loader->load (nullptr);
    }

    static void TearDownTestSuite()
    {
        // Ends the shared state for suites that run later in the same process. The override goes
        // before the last cache reset; the other way round, a lookup in between could cache the
        // test's folder again.
        deleteAllModuleNameLoaders();
        resetFirmwareLimitLists();
        env.reset();
        AppPaths::resetInstallFolderCache();
    }

    // Static because the override has to outlive the single test: it is created in SetUpTestSuite
    // and held until TearDownTestSuite, while a fixture object exists for one test only.
    static inline std::unique_ptr<tptest::ScopedEnv> env;
};

TEST_P (EveryModelFamily, OwnsItsModelsAndNoOtherFamilyDoes)
{
    const auto& family = GetParam();
    juce::uint32 bits = 0;
    // The flags of the rows are joined and must equal the members exactly. Rows with 0x1 and 0x4
    // give 0x5; a member without a row and a row whose bit is absent from the members both break
    // the equality.
    for (auto* row : rowsOf (family))
        bits |= row->flag;
    EXPECT_EQ (bits, family.members);
    ASSERT_NE (modelFamilyOf (family.members), nullptr);
    EXPECT_EQ (modelFamilyOf (family.members)->layout, family.layout);
    ASSERT_NE (modelFamilyOfLayout (family.layout), nullptr);
    EXPECT_STREQ (modelFamilyOfLayout (family.layout)->code, family.code);
    // The family itself is skipped by its layout, not by its address, since the parameter is a
    // copy and would never be the same object as its table entry.
    for (const auto& other : kModelFamilies)
    {
        if (other.layout != family.layout)
        {
            EXPECT_FALSE (shareModel (other.members, family.members)) << other.code;
        }
    }
}

TEST_P (EveryModelFamily, FactoriesMakeTheFamilysObjects)
{
    const auto& family = GetParam();
    ASSERT_NE (getModuleNameLoader (family.catalogueFlags), nullptr);

    for (auto* row : rowsOf (family))
    {
        SCOPED_TRACE (row->shortName + std::string (" ") + juce::String::toHexString (row->flag).toStdString());
        auto state = createPatchStateOfModel (row->flag);
        ASSERT_NE (state, nullptr);
        // The state is made from one model's bit but reports the flags in the row's family field,
        // so the expected value here is row->family and not row->flag.
        EXPECT_EQ (state->getModelFlags(), row->family);
        EXPECT_EQ (state->getPatchCount(), patchCountOfModel (row->flag));

        // Goes from identifier to emulator entry to pedal and back: the pedal made from the entry
        // must report the identifier that found the entry, and hold as many patches as the patch
        // state above.
        auto* model = findEmulatedModelOfId (row->deviceId);
        ASSERT_NE (model, nullptr);
        EXPECT_EQ (model->modelFlags, row->flag);
        auto pedal = createEmulatedPedal (*model);
        ASSERT_NE (pedal, nullptr);
        EXPECT_EQ (pedal->getModelId(), row->deviceId);
        EXPECT_EQ (pedal->getPatchCount(), patchCountOfModel (row->flag));
    }
}

TEST_P (EveryModelFamily, TheEmulatorsEntryOffersEachModelOfTheFamilyOnce)
{
    const auto& family = GetParam();
    auto* emulated = emulatedFamilyOf (family.members);
    ASSERT_NE (emulated, nullptr);
    EXPECT_EQ (emulated->layout, family.layout);
    ASSERT_NE (emulated->makePedal, nullptr);

    // Gathers the bits seen so far. Each entry is tested against them before its own bit is added;
    // in the reverse order every entry would clash with itself. A second entry with 0x1 meets an
    // offered value that already holds 0x1 and fails.
    juce::uint32 offered = 0;
    for (auto& model : emulated->models)
    {
        SCOPED_TRACE (model.name);
        EXPECT_FALSE (shareModel (offered, model.modelFlags)) << "offered twice";
        offered |= model.modelFlags;
        auto* row = modelRowOf (model.modelFlags);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->flag, model.modelFlags);
        EXPECT_EQ (model.modelId, (int) row->deviceId);
        // Compares addresses, so the name must lead back to this very entry and not to another one
        // of the same name. The loop variable has to stay a reference for this to hold.
        EXPECT_EQ (findEmulatedModel (model.name), &model);
        EXPECT_EQ (emulatedFamilyOf (model.modelFlags), emulated);
    }
    EXPECT_EQ (offered, family.members);

    // A model with a second identifier answers with it as well.
    for (auto* row : rowsOf (family))
    {
        if (row->otherDeviceId == 0)
            continue;
        // The second identifier must lead to the same model bit, yet the pedal made from this
        // entry reports the second identifier, not the row's first one.
        auto* second = findEmulatedModelOfId (row->otherDeviceId);
        ASSERT_NE (second, nullptr) << row->shortName;
        EXPECT_EQ (second->modelFlags, row->flag);
        auto pedal = createEmulatedPedal (*second);
        ASSERT_NE (pedal, nullptr);
        EXPECT_EQ (pedal->getModelId(), (int) row->otherDeviceId);
    }
}

TEST (EmulatedFamilies, ListEachModelFamilyOnceInTheFamiliesOrder)
{
    const auto& families = emulatedFamilies();
    // Asserted rather than expected, because the loop indexes both lists up to this count and
    // would read past the end of a shorter one.
    ASSERT_EQ ((int) families.size(), kNumModelFamilies);
    for (int i = 0; i < kNumModelFamilies; ++i)
        EXPECT_EQ (families[(size_t) i]->layout, kModelFamilies[i].layout) << kModelFamilies[i].code;
    // No model bits belong to no family, so an empty mask must give null and not the first entry.
    EXPECT_EQ (emulatedFamilyOf (0), nullptr);

    // The models stand in model-bit order, every row of the model table once.
    const auto models = getEmulatedModels();
    ASSERT_EQ (models.size(), kNumModelRows);
    for (int i = 0; i < kNumModelRows; ++i)
        EXPECT_EQ (models[i].modelFlags, kModelRows[i].flag) << kModelRows[i].shortName;
}

// The registry is the one list of families: the family table, the core's parts and the
// emulator's list each hold exactly its families, in its order.
TEST (EmulatedFamilies, ListTheRegistrysFamiliesInItsOrder)
{
    // Collected as pointers to the table's own entries, so that the same helper can check this
    // list and the emulator's list.
    std::vector<const ModelFamily*> families;
    for (const auto& family : kModelFamilies)
        families.push_back (&family);
    tptest::expectTheRegistrysFamilies (families, [] (const ModelFamily& family, int line)
    {
        EXPECT_STREQ (family.code, tptest::registryFamilies()[(size_t) line].name);
        EXPECT_EQ (partsOf (family).layout, family.layout);
    });
    tptest::expectTheRegistrysFamilies (emulatedFamilies());
}

TEST_P (EveryModelFamily, ItsCoreRowsAreItsOwnAtItsRegistryLine)
{
    const auto& family = GetParam();
    const int line = tptest::registryLineOf (family.layout);
    // Both bounds are asserted before the line is used as an index into kModelFamilies; a layout
    // the registry lacks stops the test here.
    ASSERT_GE (line, 0);
    ASSERT_LT (line, kNumModelFamilies);
    EXPECT_EQ (modelFamilyOfLayout (family.layout), &kModelFamilies[line]);

    // Its parts: its own catalogue (reached by its flags, holding only its models), its policy
    // where it reads one, its patch states and initial patch for each of its models.
    const auto& parts = partsOf (kModelFamilies[line]);
    // The same object must be reached through the table entry and through the model bits, hence
    // the comparison of addresses.
    EXPECT_EQ (&parts, partsOfModel (family.members));
    ASSERT_NE (parts.catalogue(), nullptr);
    EXPECT_EQ (parts.catalogue(), getModuleNameLoader (family.catalogueFlags));
    // The two checks together ask for at least one of the family's models and none from outside.
    // With members 0x6, catalogue flags of 0x2 pass, while 0xA fails the second check because 0x8
    // remains. The catalogue need not cover every member.
    EXPECT_NE (parts.catalogue()->getModelFlags() & family.members, 0u);
    EXPECT_EQ (parts.catalogue()->getModelFlags() & ~family.members, 0u);
    // Checked in both directions: a family that reads the global policy must have one, and a
    // family that does not must leave the pointer null.
    EXPECT_EQ (parts.policy != nullptr, family.readsGlobalPolicy);
    for (auto* row : rowsOf (family))
    {
        SCOPED_TRACE (row->shortName);
        auto state = parts.makePatchState (row->flag);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getModelFlags(), row->family);
        juce::Array<InitialCell> cells;
        // The list writes through to the cells array, which is why the result is read from cells
        // afterwards and cells is declared first.
        InitialCellList list { cells };
        parts.addInitialCells (row->flag, false, list);
        EXPECT_FALSE (cells.isEmpty());

        // Its wire layout answers for each of its identifiers and fits its grid.
        for (int id : { (int) row->deviceId, (int) row->otherDeviceId })
        {
            // Zero in otherDeviceId means that the model has no second identifier, so there is
            // nothing to look up.
            if (id == 0)
                continue;
            EXPECT_EQ (patchRawSize (row->flag), patchRawSize (modelFlagOfId (id)));
            EXPECT_GT (patchFieldCount (id), 0);
            // The fields may fill the grid or leave places empty, but never exceed it: 10 modules
            // of 5 parameters allow at most 50 fields.
            EXPECT_LE (patchFieldCount (id), row->gridModules * row->gridParams);
            EXPECT_EQ (paramsPerModule (id), row->gridParams);
        }
    }
}

TEST_P (EveryModelFamily, TableFactsAgreeWithTheInstallFolder)
{
    const auto& family = GetParam();
    auto* loader = getModuleNameLoader (family.catalogueFlags);
    ASSERT_NE (loader, nullptr);
    // With no units, the loops over the catalogue below would pass without checking anything, so
    // an empty catalogue stops the test here.
    ASSERT_GT (loader->getNumUnits(), 0);

    for (auto* row : rowsOf (family))
    {
        SCOPED_TRACE (row->shortName);
        const auto folder = resourceFolderOf (*row);
        EXPECT_TRUE (folder.getChildFile ("Module.xml").existsAsFile()) << folder.getFullPathName();
        EXPECT_TRUE (folder.getChildFile (juce::String (row->commonSkinFolder) + ".yrc").existsAsFile());

        // The grid and the name of the table are those of the wire layout.
        EXPECT_EQ (row->gridModules, gridModulesOfModelId (row->deviceId));
        EXPECT_EQ (row->gridParams, gridParamsOfModelId (row->deviceId));
        EXPECT_EQ (row->patchNameLength, patchNameLength (row->deviceId));
        EXPECT_TRUE (juce::isPositiveAndBelow (row->patchNameModule, row->gridModules));

        // Every catalogue unit names a module of the grid, and every effect type of the chain's
        // units has its layout archive in the model's folder.
        for (int u = 0; u < loader->getNumUnits(); ++u)
        {
            auto* unit = loader->getUnit (u);
            ASSERT_NE (unit, nullptr);
            EXPECT_TRUE (juce::isPositiveAndBelow (unit->moduleNumber, row->gridModules)) << "unit " << u;
        }
        // A row with 0 effect units still has the types of unit 0 checked. With 6, units 0 to 5
        // are checked, and the catalogue must then hold at least a seventh unit beyond the chain.
        const int chainUnits = juce::jmax (1, row->effectUnits);
        for (int u = 0; u < chainUnits && u < loader->getNumUnits(); ++u)
            for (auto& type : loader->getUnit (u)->typeNames)
                EXPECT_TRUE (folder.getChildFile (type + ".yrc").existsAsFile()) << type;
        if (row->effectUnits > 0)
        {
            EXPECT_GT (loader->getNumUnits(), row->effectUnits);
        }
    }
}

TEST_P (EveryModelFamily, BehaviourFactsAgreeWithTheInstallFolderAndTheWire)
{
    const auto& family = GetParam();
    auto* loader = getModuleNameLoader (family.catalogueFlags);
    ASSERT_NE (loader, nullptr);
    // Asserted before unit 0 is dereferenced below. A negative thruEffectNumber counts as no thru
    // effect.
    ASSERT_NE (loader->getUnit (0), nullptr);

    // The catalogue names a thru effect exactly where the family says it has one.
    EXPECT_EQ (loader->getUnit (0)->thruEffectNumber >= 0, family.hasThruEffect);

    for (auto* row : rowsOf (family))
    {
        SCOPED_TRACE (row->shortName + std::string (" ") + juce::String::toHexString (row->flag).toStdString());

        // Each model bit reaches the family's catalogue, or none where the family says so.
        EXPECT_EQ (getModuleNameLoader (row->flag), (family.catalogueMembers & row->flag) != 0 ? loader : nullptr);

        // The firmware's limits are installed for exactly the families they bound.
        EXPECT_EQ (resourceFolderOf (*row).getChildFile ("MaxTypeNoPerVersion.xml").existsAsFile(), family.firmwareLimitsTypes);

        // The global settings' values stand inside the pedal's global dump.
        const int fields = globalFieldCount (row->deviceId);
        // Both counts are zero or neither is. The family may use fewer values than the dump has
        // fields, but not more.
        EXPECT_EQ (family.globalValueCount == 0, fields == 0);
        EXPECT_LE (family.globalValueCount, fields);
        // Only the upper bound is checked, so a negative position passes as a value the family
        // does not have. For a family with a count of 0, a negative position is the only one that
        // passes.
        for (int position : { family.signalPathValue, family.tempoValue, family.modeBitValue })
        {
            EXPECT_LT (position, family.globalValueCount);
        }

        // A place's bank and the bank select fit the memory; the mode module is one of the grid.
        EXPECT_EQ (family.bankSelectController == 32, row->banks > 1);
        // A family whose highest place bank is not 127 must name a bank select controller; with
        // 127 it may go without one. Controller 32, tied above to memories of several banks, is
        // MIDI's Bank Select LSB.
        EXPECT_TRUE (family.highestPlaceBank == 127 || family.bankSelectController >= 0);
        EXPECT_LT (family.modeModule, row->gridModules);

        // A foreign edit buffer is told from the family's own by its size alone.
        if (family.foreignBufferModel != 0)
        {
            EXPECT_NE (patchPackedSize (family.foreignBufferModel), patchPackedSize (row->flag));
            EXPECT_TRUE (isForeignEditBufSize (row->flag, patchPackedSize (family.foreignBufferModel)));
        }
        // Stands outside the condition on purpose: a buffer of the model's own size must not count
        // as foreign, whether or not the family has a foreign model.
        EXPECT_FALSE (isForeignEditBufSize (row->flag, patchPackedSize (row->flag)));
    }
}

// The memory, global-mode and slot-byte facts each family has today, so that a wrong value in a
// descriptor fails here by name.
struct MemoryFacts
{
    // The table below fills these fields by position. Four neighbouring bools swap without a
    // compile error, so a change of order here needs the same change in every line and in the
    // column heading.
    const char* code;
    bool addressesSlotsByBank, modeReplyHasFlag, hasPresetArea, globalModeKeepsAreas;
};

constexpr MemoryFacts kMemoryFacts[] = {
    // code    byBank replyFlag preset globalKeeps
    { "R4",    false, true,     true,  true  },
    { "R6",    false, false,    false, false },
    { "L6",    false, false,    false, false },
    { "R9",    true,  false,    false, false },
    { "R6v2",  false, false,    false, false },
};

TEST_P (EveryModelFamily, MemoryFactsAreTheFamilysOwn)
{
    const auto& family = GetParam();
    // Stays null when no line carries the family's code, which the assertion below reports. The
    // codes are compared as text through std::string, since comparing the two char pointers would
    // compare addresses.
    const MemoryFacts* expected = nullptr;
    for (const auto& facts : kMemoryFacts)
        if (std::string (facts.code) == family.code)
            expected = &facts;
    ASSERT_NE (expected, nullptr) << "a new family adds its line to the table";

    EXPECT_EQ (family.addressesSlotsByBank, expected->addressesSlotsByBank);
    EXPECT_EQ (family.modeReplyHasFlag, expected->modeReplyHasFlag);
    EXPECT_EQ (family.hasPresetArea, expected->hasPresetArea);
    EXPECT_EQ (family.globalModeKeepsAreas, expected->globalModeKeepsAreas);

    // The shared code's questions answer for every model of the family alike.
    EXPECT_EQ (addressesSlotsByBank (family.members), family.addressesSlotsByBank);
    EXPECT_EQ (modeReplyHasFlag (family.members), family.modeReplyHasFlag);
    EXPECT_EQ (hasPresetArea (family.members), family.hasPresetArea);
    EXPECT_EQ (globalModeKeepsAreas (family.members), family.globalModeKeepsAreas);

    // The Preset Area is the second bank a place carries.
    EXPECT_EQ (family.hasPresetArea, family.highestPlaceBank == 1);
}

TEST (ModelFamilyFacts, TheTableHasOneLinePerFamily)
{
    // The lookup above proves that each family finds a line; the equal count also rules out a
    // leftover line for a family that is gone.
    EXPECT_EQ ((int) (sizeof (kMemoryFacts) / sizeof (kMemoryFacts[0])), kNumModelFamilies);
}

TEST_P (EveryModelFamily, SlotBytesModeReplyAndPatchSelectFollowTheFacts)
{
    const auto& family = GetParam();
    for (auto* row : rowsOf (family))
    {
        for (int id : { (int) row->deviceId, (int) row->otherDeviceId })
        {
            if (id == 0)
                continue;
            SCOPED_TRACE (row->shortName + std::string (" id ") + juce::String::toHexString (id).toStdString());

            // A memory of several banks is addressed by bank and program, any other by the slot.
            EXPECT_EQ (family.addressesSlotsByBank, row->banks > 1);
            const int perBank = row->patchesPerBank;
            const int slots = row->banks * perBank;
            // Picks the places around a bank's edge. With 2 banks of 100 these are 0, 1, 99, 100,
            // 101 and 199; with a single bank of 100, slots 100 and 101 lie outside the memory and
            // are skipped.
            for (int slot : { 0, 1, perBank - 1, perBank, perBank + 1, slots - 1 })
            {
                if (slot >= slots)
                    continue;
                juce::uint8 s3[3] {};
                slotBytesOf (id, slot, s3);
                juce::MidiMessage select[3];
                makePatchSelectMessages (id, slot, 0, select);
                if (family.addressesSlotsByBank)
                {
                    // For slot 101 with 100 patches per bank, the bytes are 0, 1, 1: bank 101 /
                    // 100 and program 101 % 100. The bank select in select[1] and the program
                    // change in select[2] must carry the same two numbers.
                    EXPECT_EQ ((int) s3[0], 0);
                    EXPECT_EQ ((int) s3[1], slot / perBank);
                    EXPECT_EQ ((int) s3[2], slot % perBank);
                    EXPECT_EQ (select[1].getControllerNumber(), family.bankSelectController);
                    EXPECT_EQ (select[1].getControllerValue(), slot / perBank);
                    EXPECT_EQ (select[2].getProgramChangeNumber(), slot % perBank);
                }
                else
                {
                    // Without banks the middle byte stays 0 and the slot travels in the last one
                    // alone. A MIDI data byte has 7 bits, hence the mask.
                    EXPECT_EQ ((int) s3[1], 0);
                    EXPECT_EQ ((int) s3[2], slot & 0x7F);
                    EXPECT_EQ (select[2].getProgramChangeNumber(), slot & 0x7F);
                }
                // The way back must restore the slot: bytes 1 and 1 with 100 per bank give 101
                // again. Two 7-bit bytes can hold 14 bits, one holds 7, which sets the two masks.
                EXPECT_EQ (slotFromBytes (id, s3[1], s3[2]), slot & (family.addressesSlotsByBank ? 0x3FFF : 0x7F));
            }

            EXPECT_EQ (modeReplyFlagMask (id), family.modeReplyHasFlag ? SysEx::kModeBitR4Reply : 0u);
        }
    }
}

TEST_P (EveryModelFamily, EmulatedPedalAnswersToItsOwnRowsIdentifiersAlone)
{
    for (auto* row : rowsOf (GetParam()))
    {
        SCOPED_TRACE (row->shortName);
        tptest::PedalRig rig (*findEmulatedModelOfId (row->deviceId));
        ASSERT_FALSE (rig.pedal->isEditorModeOn());

        // Must be a reference, because the check below compares its address with row, and both
        // point into kModelRows. As whole rows are compared, the pedal is expected to answer to
        // its row's second identifier too, although it was built from the first.
        for (const auto& other : kModelRows)
            for (int id : { (int) other.deviceId, (int) other.otherDeviceId })
            {
                if (id == 0)
                    continue;
                rig.probe->send (tptest::msg (makeCommandFrame (id, SysEx::kEditorModeOn)));
                // The mode may be read only once the pedal has worked through the message; read
                // earlier, it could still show the state from before the command.
                ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
                EXPECT_EQ (rig.pedal->isEditorModeOn(), &other == row) << "id " << juce::String::toHexString (id);
                // Switched off with the pedal's own identifier, so that each round starts from the
                // off state. Otherwise one accepted command would make the following foreign
                // identifiers look accepted as well.
                rig.probe->send (tptest::msg (makeCommandFrame (row->deviceId, SysEx::kEditorModeOff)));
                ASSERT_TRUE (rig.pedal->waitUntilIdle (2000));
            }
    }
}

TEST_P (EveryModelFamily, APatchGoesFileRecordFrameRecordFileUnchanged)
{
    const auto& family = GetParam();
    auto folder = tptest::makeScratchFolder (juce::String ("family-contract-") + family.code);

    for (auto* row : rowsOf (family))
    {
        SCOPED_TRACE (row->shortName);
        // A patch of the pedal's own memory: effect types and values the model really has.
        auto pedal = createEmulatedPedal (*findEmulatedModelOfId (row->deviceId));
        ASSERT_NE (pedal, nullptr);
        // The last slot is used although the contents come from the pedal's patch 1, so the frame
        // has to carry the highest slot number, such as 199 in a memory of 200.
        const int slot = patchCountOfModel (row->flag) - 1;

        PatchSet source (row->flag);
        source.getPatch (slot)->editBuf = pedal->getPatch (1);
        const auto first = folder.getChildFile (juce::String ("first.") + patchExtensionOfModel (row->flag));
        ASSERT_TRUE (source.getPatch (slot)->saveSinglePatchFile (first).wasOk());

        PatchSet loaded (row->flag);
        ASSERT_TRUE (loaded.loadPatchFile (first.getFullPathName(), slot));
        auto& record = *loaded.getPatch (slot);

        const auto frame = makePatchDumpFrame (row->deviceId, slot, record.editBuf);
        ASSERT_GT (frame.size, 0);
        EditBuf received;
        // Starts at a value that is no slot, so the comparison below can succeed only if the
        // parser has written the number.
        int receivedSlot = -1;
        ASSERT_EQ (parsePatchDumpFrame (SysExView::ofFrame (frame.bytes.data(), frame.size), row->deviceId, received, receivedSlot),
                   PatchDumpResult::ok);
        EXPECT_EQ (receivedSlot, slot);

        PatchSet back (row->flag);
        auto& again = *back.getPatch (slot);
        // The whole record is copied first, which brings along whatever the frame does not carry,
        // and then the edit buffer is replaced by the received one. Without that replacement the
        // files would match even if the frame had damaged the patch.
        again = record;
        again.editBuf = received;
        const auto second = folder.getChildFile (juce::String ("second.") + patchExtensionOfModel (row->flag));
        ASSERT_TRUE (again.saveSinglePatchFile (second).wasOk());

        EXPECT_EQ (second.loadFileAsString(), first.loadFileAsString());
    }
}

TEST_P (EveryModelFamily, EmulatedPedalAnswersTheIdentityAndAWholeRead)
{
    for (auto* row : rowsOf (GetParam()))
    {
        SCOPED_TRACE (row->shortName);
        tptest::PedalRig rig (*findEmulatedModelOfId (row->deviceId));

        rig.probe->send (tptest::msg (makeIdentityRequest()));
        auto reply = rig.probe->take (1);
        ASSERT_EQ (reply.size(), 1u);
        int modelId = 0;
        juce::String firmware;
        ASSERT_TRUE (parseIdentityReply (SysExView::of (reply[0]), modelId, firmware));
        // Compares model bits and not identifiers, since both identifiers of a model lead to the
        // same bit.
        EXPECT_EQ (modelFlagOfId (modelId), row->flag);

        const int count = patchCountOfModel (row->flag);
        for (int slot = 0; slot < count; ++slot)
        {
            // Each request must bring exactly one answer, which names the slot asked for and holds
            // the pedal's own contents of it, so a dump from a neighbouring slot fails even if the
            // two patches are alike.
            auto answer = rig.ask (makePatchRequestFrame (row->deviceId, slot, 0));
            ASSERT_EQ (answer.size(), 1u) << "slot " << slot;
            EditBuf buffer;
            int dumped = -1;
            ASSERT_EQ (parsePatchDumpFrame (SysExView::of (answer[0]), row->deviceId, buffer, dumped), PatchDumpResult::ok);
            EXPECT_EQ (dumped, slot);
            EXPECT_EQ (buffer, rig.pedal->getPatch (slot)) << "slot " << slot;
        }
    }
}

// Runs every TEST_P above once per family. The code becomes part of the test's name, so googletest
// needs the codes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Families, EveryModelFamily, ::testing::ValuesIn (kModelFamilies),
                          [] (const auto& info) { return std::string (info.param.code); });
} // namespace
