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

/** The model whose files the oldest releases' library folder held (it is checked when that
    folder is moved). */
constexpr juce::uint32 kLegacyFolderModel = kModelR4Ko;

/** What modelIdOfFlags gives for flags of no model. */
constexpr juce::uint8 kNoModelId = 0xFF;

/** The dump layout a model's pedal speaks on the wire. */
enum class ModelLayout : juce::uint8 { none, r4, r6, l6, r9, r6v2 };

/** Every per-model fact, one row per model bit. Rows stand in bit order, which is also the order
    of the settings' check list; a flags word holding several models is answered by the first row
    whose bit it holds. */
struct ModelRow
{
    juce::uint32 flag;              // the model's own bit
    juce::uint32 family;            // the mask its files and settings entry carry
    juce::uint8 deviceId;           // the identifier that addresses the pedal
    juce::uint8 otherDeviceId;      // a second identifier the pedal answers with; 0 for none
    ModelLayout layout;
    int checkIndex;                 // entry of the settings' check list
    int gridModules, gridParams;    // the patch grid in use
    int banks, patchesPerBank;      // the device memory
    int patchNameModule;            // the grid module whose cells hold the name characters
    const char* shortName;
    const char* longName;
    const char* product;            // the product text its files carry
    const char* groupProducts[3];   // products a group of the model reads, own first
    const char* fileStem;           // extension stem: stem + "p" a patch, stem + "a" a group
    const char* acceptedStems[3];   // the files a group of the model loads, own stem first
    const char* settingsKey;        // its element in the settings' check list
    const char* resourceFolder;     // its folder below the install's resources
    int patchNameLength;            // characters of a patch name
    int effectUnits;                // the chain's effect units (the R4 family's modules are fixed: 0)
    const char* commonSkinFolder;   // the skin archive of the images its types share ("Common:")
    int connectionRank;             // its place among connected devices (the device list, the tabs)
    const char* treeLabel;          // the label the library tree gives its groups
    const char* checkMenuKey;       // the text key of its entry in the Display menu's model checks
    int treeIcon, treeSecondIcon;   // the tree icons of its device node (closed, open)
    const char* onlineCataloguePath;   // the online library's index of its patch sets on the server
    const char* onlineFolder;          // the local folder of its downloaded patch sets
};

inline constexpr ModelRow kModelRows[] = {
    { kModelR4Ko,  kModelsR4Ko, 0x4C, 0, ModelLayout::r4,   0, 13, 8,  1, 100, 11, "R4Ko",   "R4Ko",     "R4Ko",   { "R4Ko" },             "r4ko", { "r4ko" },               "R4Ko",     "R4Ko", 8, 0, "R4_Common", 8, "[R4]", "Menu/SubMenu/CheckDeviceR4", 3, 4,
      "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko" },
    { kModelR48Ko, kModelsR4Ko, 0x4D, 0, ModelLayout::r4,   0, 13, 8,  1, 100, 11, "R4.8Ko", "R4.8Ko",   "R4Ko",   { "R4Ko" },             "r4ko", { "r4ko" },               "R4Ko",     "R4Ko", 8, 0, "R4_Common", 9, "[R4]", "Menu/SubMenu/CheckDeviceR4", 5, 6,
      "/archive/tweak_pass/R4Ko/DownloadInfo.xml", "R4Ko" },
    { kModelR6,    kModelR6,    0x51, 0, ModelLayout::r6,   1, 5,  11, 1, 100, 4,  "R6",     "R6",       "R6",     { "R6" },               "r6",   { "r6" },                 "R6",       "R6", 10, 3, "R6_Common", 4, "[R6]", "Menu/SubMenu/CheckDeviceR6", 7, 7,
      "/archive/tweak_pass/R6/R6DownloadInfo.xml", "R6" },
    { kModelR48Pa, kModelR48Pa, 0x7D, 0, ModelLayout::r4,   2, 13, 8,  1, 100, 11, "R4.8Pa", "R4.8Pa",   "R4.8Pa", { "R4.8Pa", "R4Ko" },   "r4pa", { "r4pa", "r4ko" },       "R4_8Pa",   "R4Ko", 8, 0, "R4_Common", 5, "[R4.8Pa]", "Menu/SubMenu/CheckDeviceR4_8Pa", 5, 6,
      "/archive/tweak_pass/R4Pa/R4PaDownloadInfo.xml", "R4_8Pa" },
    { kModelR48Te, kModelR48Te, 0x53, 0, ModelLayout::r4,   3, 13, 8,  1, 100, 11, "R4.8Te", "R4.8Te",   "R4.8Te", { "R4.8Te", "R4Ko" },   "r4te", { "r4te", "r4ko" },       "R4_8Te",   "R4Ko", 8, 0, "R4_Common", 6, "[R4.8Te]", "Menu/SubMenu/CheckDeviceR4_8Te", 5, 6,
      "/archive/tweak_pass/R4Te/R4TeDownloadInfo.xml", "R4_8Te" },
    { kModelR48Wo, kModelR48Wo, 0x54, 0, ModelLayout::r4,   4, 13, 8,  1, 100, 11, "R4.8Wo", "R4.8Wo",   "R4.8Wo", { "R4.8Wo", "R4Ko" },   "r4wo", { "r4wo", "r4ko" },       "R4_8Wo",   "R4Ko", 8, 0, "R4_Common", 7, "[R4.8Wo]", "Menu/SubMenu/CheckDeviceR4_8Wo", 5, 6,
      "/archive/tweak_pass/R4Wo/R4WoDownloadInfo.xml", "R4_8Wo" },
    { kModelL6,    kModelL6,    0x4F, 0, ModelLayout::l6,   5, 5,  11, 1, 100, 4,  "L6",     "L6",       "L6",     { "L6" },               "l6",   { "l6" },                 "L6",       "L6", 10, 3, "L6_Common", 3, "[L6]", "Menu/SubMenu/CheckDeviceL6", 8, 8,
      "/archive/tweak_pass/L6/L6DownloadInfo.xml", "L6" },
    { kModelR9,    kModelR9,    0x55, 0x5B, ModelLayout::r9, 6, 12, 11, 99, 3, 11, "R9",     "R9",       "R9",     { "R9", "R6", "R6Q" },  "r9",   { "r9", "r6q", "r6" },    "R9",       "R9", 10, 9, "R9_Common", 2, "[R9]", "Menu/SubMenu/CheckDeviceR9", 9, 9,
      "/archive/tweak_pass/R9/R9DownloadInfo.xml", "R9" },
    { kModelR6Q,   kModelsR6v2, 0x5A, 0, ModelLayout::r6v2, 7, 8,  11, 1, 100, 7,  "R6Q",    "R6v2/R6Q", "R6Q",    { "R6Q", "R6" },        "r6q",  { "r6q", "r6" },          "R6v2_R6Q", "R6Q", 10, 6, "R6Q_Common", 0, "[R6v2]", "Menu/SubMenu/CheckDeviceR6v2", 10, 10,
      "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q" },
    { kModelR6v2,  kModelsR6v2, 0x59, 0, ModelLayout::r6v2, 7, 8,  11, 1, 100, 7,  "R6Q",    "R6v2/R6Q", "R6Q",    { "R6Q", "R6" },        "r6q",  { "r6q", "r6" },          "R6v2_R6Q", "R6Q", 10, 6, "Common", 1, "[R6v2]", "Menu/SubMenu/CheckDeviceR6v2", 10, 10,
      "/archive/tweak_pass/R6v2/R6v2DownloadInfo.xml", "R6Q" },
};

// The R6v2 bit alone reads the shared skin archive ("Common"); the family's word (kModelsR6v2)
// is answered by the R6Q row and reads "R6Q_Common".

constexpr int kNumModelRows = (int) (sizeof (kModelRows) / sizeof (kModelRows[0]));

/** Entries of the settings' check list: one per file family. */
constexpr int kNumCheckedFamilies = 8;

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
