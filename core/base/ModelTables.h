#pragma once

#include <juce_core/juce_core.h>

// The pedal models as bits of one flags word, and every small table that is a plain function of
// those flags. All functions are pure and safe on any thread.
//
// Each table tests the bits in a fixed order and the first match decides, so a word holding
// several models (such as kModelsR6v2) is answered by its first member in that order.
namespace T913
{
constexpr juce::uint32 kModelR4Ko  = 0x001;
constexpr juce::uint32 kModelR48Ko = 0x002;
constexpr juce::uint32 kModelR6    = 0x004;
constexpr juce::uint32 kModelR48Pa = 0x008;
constexpr juce::uint32 kModelR48Te = 0x010;
constexpr juce::uint32 kModelR48Wo = 0x020;
constexpr juce::uint32 kModelL6    = 0x040;
constexpr juce::uint32 kModelR9    = 0x080;
constexpr juce::uint32 kModelR6Q   = 0x100;
constexpr juce::uint32 kModelR6v2  = 0x200;

/** R4Ko and R4.8Ko: one patch format, one strategy, one catalogue, one file extension. */
constexpr juce::uint32 kModelsR4Ko = 0x003;
constexpr juce::uint32 kModelsArtist = 0x038;
constexpr juce::uint32 kModelsR4 = 0x03B;
constexpr juce::uint32 kModelsR6L6 = 0x044;
/** R6Q and R6v2: patch files and settings entries carry the family as this whole mask. */
constexpr juce::uint32 kModelsR6v2 = 0x300;
constexpr juce::uint32 kModelsWithViewsRefresh = 0x3C4;

/** What modelIdOfFlags gives for flags of no model. */
constexpr juce::uint8 kNoModelId = 0xFF;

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
} // namespace T913
