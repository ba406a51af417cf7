/*
 * Answers questions about pedal models from the constant model table: names, file extensions, slot
 * labels, check-list entries, and which patches or groups one model takes from another. A caller's
 * flag word, device identifier, check-list index or file path is first resolved to a ModelRow,
 * whose fields give the answer. Without a matching row the lookups return empty text, 0, -1,
 * kNoModelId or false, and functions that fill a caller's string or list leave it unchanged.
 * Nothing is kept between calls, so their order does not matter; compile-time checks guard the
 * table's shape.
 */
#include "base/ModelTables.h"

namespace T913
{
namespace
{
constexpr int numFamilies = kNumCheckedFamilies;

constexpr bool checkListIsComplete() noexcept
{
    for (int i = 0; i < numFamilies; ++i)
        if (modelRowOfCheckIndex (i) == nullptr)
            return false;
    // One index past the end must find nothing, so a row added with a new checkIndex fails the
    // build until the family count grows too.
    return modelRowOfCheckIndex (numFamilies) == nullptr;
}

constexpr bool rowsStandInBitOrder() noexcept
{
    // Row i must carry bit i, as 0x004 for row 2. Looking its deviceId up must lead back to the
    // same row, which fails when two rows share an identifier.
    for (int i = 0; i < kNumModelRows; ++i)
        if (kModelRows[i].flag != (1u << i) || modelRowOfId (kModelRows[i].deviceId) != &kModelRows[i])
            return false;
    return true;
}

// familyOfExtension and addGroupExtensionsOfCheckedModels dereference the row of a check index
// without a null test and rely on this.
static_assert (checkListIsComplete(), "every check-list entry has a family, and only those");
static_assert (rowsStandInBitOrder(), "one row per model bit, in bit order, each with its own identifier");

juce::String extensionOfFamily (juce::uint32 flags, const char* suffix)
{
    auto* row = modelRowOf (flags);
    return row == nullptr ? juce::String() : juce::String (row->fileStem) + suffix;
}

void addAcceptedExtensions (juce::uint32 flags, const char* suffix, juce::StringArray& extensions)
{
    auto* row = modelRowOf (flags);
    if (row == nullptr)
        return;
    // Unused places of the three-entry array are null. For R9 and suffix "a" the order is "r9a",
    // "r6qa", "r6a", own stem first.
    for (auto* stem : row->acceptedStems)
        if (stem != nullptr)
            extensions.add (juce::String (stem) + suffix);
}

// The text from the last "." to the end when that "." lies after the last separator; empty for
// an existing folder.
juce::String extensionOfPath (const juce::String& path)
{
    // The absolute-path test comes first because juce::File expects a full path; a bare file name
    // goes straight to the text search.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return {};
    auto dot = path.lastIndexOfChar ('.');
    if (dot < 0 || dot < path.lastIndexOfChar (juce::File::getSeparatorChar()))
        return {};
    return path.substring (dot);
}

juce::uint32 familyOfExtension (const juce::String& path, const char* suffix)
{
    auto extension = extensionOfPath (path);
    if (extension.isEmpty())
        return 0;
    for (int i = 0; i < numFamilies; ++i)
    {
        auto* row = modelRowOfCheckIndex (i);
        // The extension still has its leading dot, so the stem is searched for inside it: ".R6QP"
        // contains "r6qp" and gives the whole mask 0x300, not one model's bit.
        if (extension.containsIgnoreCase (juce::String (row->fileStem) + suffix))
            return row->family;
    }
    return 0;
}

// Tens character, then units: index 23 reads "C3", or "23" with digitBanks. An index at or past
// the model's patch count shows "*" for the tens, so 100 of 100 reads "*0".
juce::String twoCharacterLabel (bool digitBanks, juce::uint32 countFlags, int index)
{
    static constexpr const char* digits = "0123456789";
    static constexpr const char* letters = "ABCDEFGHIJ";
    juce::String label;
    if (index < patchCountOfModel (countFlags))
        label << juce::String::charToString ((juce::juce_wchar) (digitBanks ? digits : letters)[(index / 10) % 10]);
    else
        label << "*";
    return label << juce::String::charToString ((juce::juce_wchar) digits[index % 10]);
}

// Both parts count from 1 and the bank has at least two digits: with 3 patches per bank, index 7
// is bank 2, remainder 1, and reads "03-2".
juce::String bankProgramLabel (int perBank, int index)
{
    auto bank = index / perBank;
    return juce::String (bank + 1).paddedLeft ('0', 2) + "-" + juce::String (index - bank * perBank + 1);
}
} // namespace

juce::uint32 modelFlagOfId (int deviceId) noexcept
{
    auto* row = modelRowOfId (deviceId);
    return row != nullptr ? row->flag : 0;
}

juce::uint32 modelFlagOfDeviceId (int deviceId) noexcept
{
    auto flag = modelFlagOfId (deviceId);
    // The R6v2 bit alone reaches no effect catalogue, so a pedal with that identifier is reported
    // under the R6Q bit; modelFlagOfId keeps the two apart.
    return flag == kModelR6v2 ? kModelR6Q : flag;
}

juce::uint8 modelIdOfFlags (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->deviceId : kNoModelId;
}

void modelShortName (juce::uint32 modelFlags, juce::String& name)
{
    if (auto* row = modelRowOf (modelFlags))
        name = row->shortName;
}

void modelLongName (juce::uint32 modelFlags, juce::String& name)
{
    if (auto* row = modelRowOf (modelFlags))
        name = row->longName;
}

juce::String productOfModel (juce::uint32 modelFlags)
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? juce::String (row->product) : juce::String();
}

bool modelReadsProduct (juce::uint32 modelFlags, const juce::String& product)
{
    if (auto* row = modelRowOf (modelFlags))
        for (auto* accepted : row->groupProducts)
            if (accepted != nullptr && product == accepted)
                return true;
    return false;
}

// Tells which model's format a group file is to be read in. Within one layout the reader's own
// family is returned: R4.8Pa reading "R4Ko" gives 0x008. Across layouts it is the source's family:
// R9 reading "R6Q" gives 0x300. A product the model does not accept gives 0.
juce::uint32 groupSourceOfProduct (juce::uint32 modelFlags, const juce::String& product)
{
    auto* own = modelRowOf (modelFlags);
    if (own == nullptr || ! modelReadsProduct (modelFlags, product))
        return 0;

    for (const auto& row : kModelRows)
        if (product == row.product)
            return row.layout == own->layout ? own->family : row.family;
    return 0;
}

juce::String settingsKeyOfCheckIndex (int index)
{
    auto* row = modelRowOfCheckIndex (index);
    return row != nullptr ? juce::String (row->settingsKey) : juce::String();
}

juce::String resourceFolderOfModel (juce::uint32 modelFlags)
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? juce::String (row->resourceFolder) : juce::String();
}

juce::String patchExtensionOfModel (juce::uint32 modelFlags) { return extensionOfFamily (modelFlags, "p"); }
juce::String groupExtensionOfModel (juce::uint32 modelFlags) { return extensionOfFamily (modelFlags, "a"); }

juce::uint32 modelFlagsFromPatchExtension (const juce::String& path) { return familyOfExtension (path, "p"); }
juce::uint32 modelFlagsFromGroupExtension (const juce::String& path) { return familyOfExtension (path, "a"); }

int patchCountOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->banks * row->patchesPerBank : 0;
}

juce::String patchNumberLabel (bool digitBanks, juce::uint32 modelFlags, int index)
{
    // A negative index names no slot; its quotient and remainder would fall outside the
    // character tables.
    auto* row = modelRowOf (modelFlags);
    if (index < 0 || row == nullptr)
        return {};
    // Models with several banks are labelled by bank and program; the single-bank ones use the
    // two-character form, where digitBanks applies.
    if (row->banks > 1)
        return bankProgramLabel (row->patchesPerBank, index);
    return twoCharacterLabel (digitBanks, row->flag, index);
}

// The listed pairs run one way: R6 patches may go into R9, but no pair covers R9 into R6. They are
// not chained either, so R6 into R9 has its own entry beside R6 into R6v2 and R6v2 into R9. One
// matching bit in each word is enough.
bool canPlacePatchesInto (juce::uint32 sourceFlags, juce::uint32 targetFlags) noexcept
{
    auto from = [sourceFlags] (juce::uint32 mask) { return (sourceFlags & mask) != 0; };
    auto into = [targetFlags] (juce::uint32 mask) { return (targetFlags & mask) != 0; };
    return shareModel (sourceFlags, targetFlags)
        || (from (kModelR6) && into (kModelR9))
        || (from (kModelsR4Ko) && into (kModelsArtist))
        || (from (kModelsR6v2) && into (kModelR9))
        || (from (kModelR6) && into (kModelsR6v2));
}

void addGroupExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions)
{
    addAcceptedExtensions (modelFlags, "a", extensions);
}

void addPatchExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions)
{
    addAcceptedExtensions (modelFlags, "p", extensions);
}

// Adds only each ticked entry's own stem, not the other stems that model accepts. An entry counts
// as ticked only when it equals 1.
void addGroupExtensionsOfCheckedModels (const juce::Array<int>& checkList, juce::StringArray& extensions)
{
    // The list comes from the settings file and may be longer than the table.
    for (int i = 0; i < juce::jmin (checkList.size(), numFamilies); ++i)
        if (checkList.getUnchecked (i) == 1)
            extensions.add (juce::String (modelRowOfCheckIndex (i)->fileStem) + "a");
}

int checkIndexOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->checkIndex : -1;
}

bool isModelChecked (const juce::Array<int>& checkList, juce::uint32 modelFlags) noexcept
{
    auto index = checkIndexOfModel (modelFlags);
    // The range test rejects both the -1 of an unknown model and an index beyond a short settings
    // list.
    return juce::isPositiveAndBelow (index, checkList.size()) && checkList.getUnchecked (index) == 1;
}

int patchNameModuleOfModel (juce::uint32 modelFlags) noexcept
{
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->patchNameModule : -1;
}

// An index at or past the module's type count falls back to type 0, not to the last type: in
// module 4, with 30 types, 29 stays and 30 becomes 0. Modules outside the table count as having no
// types.
juce::int32 clampTypeOfModuleR4 (int module, int effectIndex) noexcept
{
    static constexpr int typesPerModule[] = { 0, 3, 9, 3, 30, 1, 4, 21, 5, 7, 7 };
    auto count = juce::isPositiveAndBelow (module, (int) (sizeof (typesPerModule) / sizeof (typesPerModule[0])))
                     ? typesPerModule[module] : 0;
    return effectIndex < count ? effectIndex : 0;
}

namespace
{
/** The first row of a model of the word whose memory has several banks; null for none. */
const ModelRow* firstRowWithBanks (juce::uint32 modelFlags) noexcept
{
    // Scans every row instead of taking the word's single row, so a word that mixes models still
    // finds the one with banks.
    for (const auto& row : kModelRows)
        if ((modelFlags & row.flag) != 0 && row.banks > 1)
            return &row;
    return nullptr;
}
} // namespace

int storeSlotBankOfModel (juce::uint32 modelFlags, int messageBank) noexcept
{
    // Any model of the word with banks keeps the message's bank.
    return firstRowWithBanks (modelFlags) != nullptr ? messageBank : 0;
}

// Derives the bank from a running slot number: for R9, with 3 patches per bank, slot 7 lies in
// bank 2. Words without a banked model give bank 0.
int swapSlotBankOfModel (juce::uint32 modelFlags, int slot) noexcept
{
    auto* row = firstRowWithBanks (modelFlags);
    return row != nullptr ? slot / row->patchesPerBank : 0;
}
} // namespace T913
