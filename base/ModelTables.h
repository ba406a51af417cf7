#pragma once

#include "base/ModelFamilyRow.h"

// The families' model bits and rows, each in its family's own header.
#define TP_MODEL_FAMILY_HEADERS
#include "base/ModelFamilies.def"
#undef TP_MODEL_FAMILY_HEADERS

#include <juce_core/juce_core.h>

// The pedal models as bits of one flags word, and every small table that is a plain function of
// those flags. All functions are pure and safe on any thread.
//
// Each table tests the bits in a fixed order and the first match decides, so a word holding
// several models (such as kModelsR6v2) is answered by its first member in that order.
namespace T913
{
constexpr juce::uint32 kModelsR6L6 = kModelR6 | kModelL6;

/** The model whose files the oldest releases' library folder held (it is checked when that
    folder is moved). */
constexpr juce::uint32 kLegacyFolderModel = kModelR4Ko;

/** What modelIdOfFlags gives for flags of no model. */
constexpr juce::uint8 kNoModelId = 0xFF;

namespace detail
{
/** One family's rows as its header gives them. */
struct FamilyModelRows
{
    const ModelRow* rows;
    int count;
};

template <size_t N>
constexpr FamilyModelRows familyModelRows (const ModelRow (&rows)[N]) noexcept { return { rows, (int) N }; }

inline constexpr FamilyModelRows kFamilyModelRows[] = {
   #define TP_MODEL_FAMILY(Name, key) familyModelRows (kModelRows##Name),
   #include "base/ModelFamilies.def"
};

constexpr int countModelRows() noexcept
{
    int count = 0;
    for (const auto& family : kFamilyModelRows)
        count += family.count;
    return count;
}
} // namespace detail

constexpr int kNumModelRows = detail::countModelRows();

namespace detail
{
struct ModelRowTable
{
    ModelRow rows[kNumModelRows];
};

/** Every family's rows, put in bit order (a family's models need not hold adjacent bits). */
constexpr ModelRowTable assembleModelRows() noexcept
{
    ModelRowTable table {};
    int count = 0;
    for (const auto& family : kFamilyModelRows)
        for (int i = 0; i < family.count; ++i)
            table.rows[count++] = family.rows[i];
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && table.rows[j].flag < table.rows[j - 1].flag; --j)
        {
            const ModelRow moved = table.rows[j];
            table.rows[j] = table.rows[j - 1];
            table.rows[j - 1] = moved;
        }
    return table;
}

inline constexpr ModelRowTable kModelRowTable = assembleModelRows();
} // namespace detail

/** Every per-model fact, one row per model bit. Rows stand in bit order, which is also the order
    of the settings' check list; a flags word holding several models is answered by the first row
    whose bit it holds. One object for the whole program (inline), assembled from the families'
    rows in their own headers. */
inline constexpr const ModelRow (&kModelRows)[kNumModelRows] = detail::kModelRowTable.rows;

namespace detail
{
/** Distinct check-list entries the rows name. */
constexpr int countCheckIndexes() noexcept
{
    int count = 0;
    for (int i = 0; i < kNumModelRows; ++i)
    {
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || kModelRows[j].checkIndex == kModelRows[i].checkIndex;
        count += seen ? 0 : 1;
    }
    return count;
}

/** True when the rows' check-list entries are 0 .. count - 1 without a gap, the rows of one entry
    carry one Display command, and no two entries share a command. */
constexpr bool checkEntriesAreWellFormed (int count) noexcept
{
    for (const auto& row : kModelRows)
    {
        if (row.checkIndex < 0 || row.checkIndex >= count || row.checkCommandId == 0)
            return false;
        for (const auto& other : kModelRows)
            if ((other.checkIndex == row.checkIndex) != (other.checkCommandId == row.checkCommandId))
                return false;
    }
    return true;
}
} // namespace detail

/** Entries of the settings' check list: one per file family, as many as the rows name. */
constexpr int kNumCheckedFamilies = detail::countCheckIndexes();

static_assert (detail::checkEntriesAreWellFormed (kNumCheckedFamilies),
               "the check list's entries are 0 .. N-1, each with one Display command of its own");

/** True when the two model words share a model: the test every "same model" rule makes. */
constexpr bool shareModel (juce::uint32 a, juce::uint32 b) noexcept { return (a & b) != 0; }

/** The first row whose bit the word holds; null for flags of no model. */
constexpr const ModelRow* modelRowOf (juce::uint32 modelFlags) noexcept
{
    for (const auto& row : kModelRows)
        if ((modelFlags & row.flag) != 0)
            return &row;
    return nullptr;
}

/** The row of an identifier byte of the wire (either of a model's identifiers); null for any
    other byte. */
constexpr const ModelRow* modelRowOfId (int deviceId) noexcept
{
    for (const auto& row : kModelRows)
        if (deviceId == row.deviceId || (row.otherDeviceId != 0 && deviceId == row.otherDeviceId))
            return &row;
    return nullptr;
}

/** The first row of check-list entry `index`; null outside 0 .. kNumCheckedFamilies - 1. */
constexpr const ModelRow* modelRowOfCheckIndex (int index) noexcept
{
    for (const auto& row : kModelRows)
        if (row.checkIndex == index)
            return &row;
    return nullptr;
}

/** The Display menu's command of check-list entry `index`; 0 outside 0 .. kNumCheckedFamilies - 1. */
constexpr int checkCommandIdOfIndex (int index) noexcept
{
    auto* row = modelRowOfCheckIndex (index);
    return row != nullptr ? row->checkCommandId : 0;
}

/** Programs in one R9 bank: its slots are bank * 3 + program. */
constexpr int kR9PatchesPerBank = modelRowOf (kModelR9)->patchesPerBank;

/** The wire layout of an identifier byte; none for a byte of no model. */
constexpr ModelLayout layoutOfModelId (int deviceId) noexcept
{
    auto* row = modelRowOfId (deviceId);
    return row != nullptr ? row->layout : ModelLayout::none;
}

/** The wire layout of the first model the flags hold; none for flags of no model. */
constexpr ModelLayout layoutOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->layout : ModelLayout::none;
}

/** Modules and parameters of the model's grid; 0 for flags of no model. */
constexpr int gridModulesOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->gridModules : 0;
}

constexpr int gridParamsOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->gridParams : 0;
}

/** Slots in one bank of the model's memory (3 for the R9, 100 for the single-bank models); 0
    for flags of no model. */
constexpr int patchesPerBankOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->patchesPerBank : 0;
}

/** Characters of a patch name of the model: 8 for the R4 family, 10 for the others; 0 for flags
    of no model. */
constexpr int patchNameLengthOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->patchNameLength : 0;
}

/** Effect units of the model's chain: 3 for the R6 and L6, 9 for the R9, 6 for the R6v2 family;
    0 for the R4 family (fixed modules) and for flags of no model. */
constexpr int effectUnitsOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->effectUnits : 0;
}

/** True for the pedals that must be put into editor mode before they answer (all but the R4
    family); false for an identifier of no model. */
constexpr bool modelIdNeedsEditorMode (int deviceId) noexcept
{
    auto layout = layoutOfModelId (deviceId);
    return layout != ModelLayout::none && layout != ModelLayout::r4;
}

/** Device ID byte of an identity reply to model flag; 0 for an unknown byte. The MIDI link's map:
    0x59 is R6v2 and 0x5A R6Q; R9 answers as 0x55 or 0x5B. */
juce::uint32 modelFlagOfId (int deviceId) noexcept;

/** The controller's map of the selected device's ID byte: as modelFlagOfId, except that both
    R6v2-family bytes give kModelR6Q, so the controller treats the whole family alike. */
juce::uint32 modelFlagOfDeviceId (int deviceId) noexcept;

/** Model flag to the device ID byte that addresses the pedal (R9 always as 0x55).
    Gives kNoModelId (0xFF) for flags of no model. 0xFF is not a device ID: callers must never put
    it into a frame; check for kNoModelId and send nothing instead. */
juce::uint8 modelIdOfFlags (juce::uint32 modelFlags) noexcept;

/** Short display name ("R4Ko" ... "R9", "R6Q" for the R6v2 family). Leaves `name` as it was for
    flags of no model. */
void modelShortName (juce::uint32 modelFlags, juce::String& name);

/** As modelShortName, except that the R6v2 family is "R6v2/R6Q". */
void modelLongName (juce::uint32 modelFlags, juce::String& name);

/** Extension, without the dot, of a single-patch file of the model; empty for no model. */
juce::String patchExtensionOfModel (juce::uint32 modelFlags);

/** Extension, without the dot, of a patch-group file of the model; empty for no model. */
juce::String groupExtensionOfModel (juce::uint32 modelFlags);

/** Model of a single-patch file by its path's extension (case ignored): kModelsR4Ko for the pair
    and kModelsR6v2 for the family, never one of their bits; 0 for no model and for a folder. */
juce::uint32 modelFlagsFromPatchExtension (const juce::String& path);

/** Model of a patch-group file by its path's extension; as modelFlagsFromPatchExtension. */
juce::uint32 modelFlagsFromGroupExtension (const juce::String& path);

/** The product text that files of the model carry; empty for flags of no model. */
juce::String productOfModel (juce::uint32 modelFlags);

/** True when a group of the model reads a group document or single patch of the product
    (compared exactly). */
bool modelReadsProduct (juce::uint32 modelFlags, const juce::String& product);

/** What a group of the model makes of a group document's product: 0 refuses it; the model's
    own family reads it as it stands (so does a product of the same grid, the R4Ko pair's for
    an artist edition); any other value is the source family whose patches are converted on
    the way in. */
juce::uint32 groupSourceOfProduct (juce::uint32 modelFlags, const juce::String& product);

/** The element of the settings' check list for entry `index`; empty outside the list. */
juce::String settingsKeyOfCheckIndex (int index);

/** The model's folder below the install's resources; empty for flags of no model. */
juce::String resourceFolderOfModel (juce::uint32 modelFlags);

/** Patches in one device memory: 100, or 297 for the R9; 0 for no model. */
int patchCountOfModel (juce::uint32 modelFlags) noexcept;

/** The text shown for slot `index` of a patch group of the model: "07" or "A7" (digit or letter
    banks) for the R4, R6/L6 and R6v2 families, with "*" as first character past the device
    memory; "01-1" to "99-3" for the R9. Empty for flags of no model and for a negative index. */
juce::String patchNumberLabel (bool digitBanks, juce::uint32 modelFlags, int index);

/** True when patches of the source model may be put into a patch group of the target model. */
bool canPlacePatchesInto (juce::uint32 sourceFlags, juce::uint32 targetFlags) noexcept;

/** Appends the patch-group file extensions that a patch group of the model can load. */
void addGroupExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions);

/** Appends the single-patch file extensions that a patch group of the model can load. */
void addPatchExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions);

/** Appends, in settings-index order, the patch-group extension of every model whose entry in the
    settings' check list is 1. Entries past the eight models are ignored. */
void addGroupExtensionsOfCheckedModels (const juce::Array<int>& checkList, juce::StringArray& extensions);

/** Index of the model in the settings' check list (0 to 7); -1 for no model. */
int checkIndexOfModel (juce::uint32 modelFlags) noexcept;

/** True when the check list holds the model's index with the value 1. */
bool isModelChecked (const juce::Array<int>& checkList, juce::uint32 modelFlags) noexcept;

/** The grid module whose cells hold the patch-name characters; -1 for no model. */
int patchNameModuleOfModel (juce::uint32 modelFlags) noexcept;

/** For the R4 family: an effect index that the module cannot hold becomes 0 (negative indexes
    are passed through). */
juce::int32 clampTypeOfModuleR4 (int module, int effectIndex) noexcept;

/** Bank of a slot that a device reports as stored or swapped: the R9 keeps the message's bank,
    every other model has a single bank 0. */
int storeSlotBankOfModel (juce::uint32 modelFlags, int messageBank) noexcept;

/** Bank of the slot that a device reports as the target of a swap: the R9 numbers its slots
    bank * 3 + program, every other model has a single bank 0. */
int swapSlotBankOfModel (juce::uint32 modelFlags, int slot) noexcept;
} // namespace T913
