/*
 * Answers questions about pedal models from two constant tables, one with a row per model bit and
 * one with a row per file family. Callers pass a set of model flags; a helper finds the first row
 * that shares a bit with it, and the public functions read ids, names, extensions or check-list
 * positions from that row. Counts, labels and module numbers come from mask tests made in a fixed
 * order. Nothing here changes after start, so the functions share no mutable state.
 */
#include "core/base/ModelTables.h"

namespace T913
{
namespace
{
// One row per single model bit, in bit order: the order of the id and name tables.
struct ModelBit
{
    juce::uint32 flag;
    juce::uint8 deviceId;
    const char* shortName;
    const char* longName;
};

// Row order matters when flags hold several bits: kModelR6 together with kModelR9 finds the R6
// row. The last two rows share their names but keep separate ids.
constexpr ModelBit modelBits[] = {
    { kModelR4Ko,  0x4C, "R4Ko",   "R4Ko" },
    { kModelR48Ko, 0x4D, "R4.8Ko", "R4.8Ko" },
    { kModelR6,    0x51, "R6",     "R6" },
    { kModelR48Pa, 0x7D, "R4.8Pa", "R4.8Pa" },
    { kModelR48Te, 0x53, "R4.8Te", "R4.8Te" },
    { kModelR48Wo, 0x54, "R4.8Wo", "R4.8Wo" },
    { kModelL6,    0x4F, "L6",     "L6" },
    { kModelR9,    0x55, "R9",     "R9" },
    { kModelR6Q,   0x5A, "R6Q",    "R6v2/R6Q" },
    { kModelR6v2,  0x59, "R6Q",    "R6v2/R6Q" },
};

// One row per file family, in the order of the extension tables, which is also the order of the
// settings' check list. A family's single-patch extension is its stem + "p", its patch-group
// extension its stem + "a".
struct ModelFamily
{
    juce::uint32 mask;
    const char* stem;
    // Unused places are null and are skipped when the list is read.
    const char* acceptedStems[3];   // what a patch group of the family loads, own stem first
};

// A row's position is its index in the stored check list, so moving or inserting a row would shift
// the meaning of existing settings.
constexpr ModelFamily modelFamilies[] = {
    { kModelsR4Ko, "r4ko", { "r4ko" } },
    { kModelR6,    "r6",   { "r6" } },
    { kModelR48Pa, "r4pa", { "r4pa", "r4ko" } },
    { kModelR48Te, "r4te", { "r4te", "r4ko" } },
    { kModelR48Wo, "r4wo", { "r4wo", "r4ko" } },
    { kModelL6,    "l6",   { "l6" } },
    { kModelR9,    "r9",   { "r9", "r6q", "r6" } },
    { kModelsR6v2, "r6q",  { "r6q", "r6" } },
};

constexpr int numFamilies = (int) (sizeof (modelFamilies) / sizeof (modelFamilies[0]));

const ModelBit* findModelBit (juce::uint32 flags) noexcept
{
    for (auto& m : modelBits)
        if ((flags & m.flag) != 0)
            return &m;
    return nullptr;
}

// Returns -1 when no family shares a bit with the flags; callers test for it before indexing the
// table.
int familyIndexOf (juce::uint32 flags) noexcept
{
    for (int i = 0; i < numFamilies; ++i)
        if ((flags & modelFamilies[i].mask) != 0)
            return i;
    return -1;
}

juce::String extensionOfFamily (juce::uint32 flags, const char* suffix)
{
    auto i = familyIndexOf (flags);
    return i < 0 ? juce::String() : juce::String (modelFamilies[i].stem) + suffix;
}

void addAcceptedExtensions (juce::uint32 flags, const char* suffix, juce::StringArray& extensions)
{
    auto i = familyIndexOf (flags);
    if (i < 0)
        return;
    for (auto* stem : modelFamilies[i].acceptedStems)
        if (stem != nullptr)
            extensions.add (juce::String (stem) + suffix);
}

// The text from the last "." to the end when that "." lies after the last separator; empty for
// an existing folder.
juce::String extensionOfPath (const juce::String& path)
{
    // The absolute-path test comes first because juce::File expects a full path. A folder named
    // "set.r6a" thus does not pass for a patch group.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return {};
    auto dot = path.lastIndexOfChar ('.');
    // A dot inside a folder name does not count: with "/" as separator, "a.b/file" has its last
    // dot before the separator and yields nothing.
    if (dot < 0 || dot < path.lastIndexOfChar (juce::File::getSeparatorChar()))
        return {};
    return path.substring (dot);
}

juce::uint32 familyOfExtension (const juce::String& path, const char* suffix)
{
    auto extension = extensionOfPath (path);
    if (extension.isEmpty())
        return 0;
    // The match ignores case and looks for the text anywhere in the extension, first row first.
    // The suffix keeps similar stems apart: ".r6qp" does not contain "r6p", so it passes the R6
    // row and reaches the "r6q" one.
    for (auto& f : modelFamilies)
        if (extension.containsIgnoreCase (juce::String (f.stem) + suffix))
            return f.mask;
    return 0;
}

// The second character is the index modulo 10, the first its tens as a digit or a letter: 25 gives
// "25" or "C5". From the patch count on, a star replaces the tens, so with 100 patches index 103
// gives "*3".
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

// Three patches to a bank, both numbered from 1: index 0 gives "01-1" and the last one, 296, gives
// "99-3".
juce::String labelR9 (int index)
{
    auto bank = index / 3;
    return juce::String (bank + 1).paddedLeft ('0', 2) + "-" + juce::String (index - bank * 3 + 1);
}
} // namespace

juce::uint32 modelFlagOfId (int deviceId) noexcept
{
    // A second id for the R9. It has no table row, so modelIdOfFlags turns the flag back into
    // 0x55, not 0x5B.
    if (deviceId == 0x5B)
        return kModelR9;
    for (auto& m : modelBits)
        if (m.deviceId == deviceId)
            return m.flag;
    return 0;
}

// Folds the two R6v2/R6Q ids into one flag: 0x59 and 0x5A both give kModelR6Q. Use modelFlagOfId
// where they must stay distinct.
juce::uint32 modelFlagOfDeviceId (int deviceId) noexcept
{
    auto flag = modelFlagOfId (deviceId);
    return flag == kModelR6v2 ? kModelR6Q : flag;
}

juce::uint8 modelIdOfFlags (juce::uint32 modelFlags) noexcept
{
    auto* m = findModelBit (modelFlags);
    return m != nullptr ? m->deviceId : kNoModelId;
}

// Without a matching row the name keeps what the caller put in it; the same holds for the long
// name.
void modelShortName (juce::uint32 modelFlags, juce::String& name)
{
    if (auto* m = findModelBit (modelFlags))
        name = m->shortName;
}

void modelLongName (juce::uint32 modelFlags, juce::String& name)
{
    if (auto* m = findModelBit (modelFlags))
        name = m->longName;
}

juce::String patchExtensionOfModel (juce::uint32 modelFlags) { return extensionOfFamily (modelFlags, "p"); }
juce::String groupExtensionOfModel (juce::uint32 modelFlags) { return extensionOfFamily (modelFlags, "a"); }

juce::uint32 modelFlagsFromPatchExtension (const juce::String& path) { return familyOfExtension (path, "p"); }
juce::uint32 modelFlagsFromGroupExtension (const juce::String& path) { return familyOfExtension (path, "a"); }

// Flags that match no mask give 0, so a loop over the patches of an unknown model does nothing.
// 297 is 99 banks of three, in step with labelR9.
int patchCountOfModel (juce::uint32 modelFlags) noexcept
{
    if ((modelFlags & (kModelsR4 | kModelsR6L6)) != 0)
        return 100;
    if ((modelFlags & kModelR9) != 0)
        return 297;
    if ((modelFlags & kModelsR6v2) != 0)
        return 100;
    return 0;
}

juce::String patchNumberLabel (bool digitBanks, juce::uint32 modelFlags, int index)
{
    // A negative index names no slot; its quotient and remainder would fall outside the
    // character tables.
    if (index < 0)
        return {};
    // One representative flag per group is passed on, as the helper needs it just for the patch
    // count.
    if ((modelFlags & kModelsR4) != 0)
        return twoCharacterLabel (digitBanks, kModelR4Ko, index);
    if ((modelFlags & kModelsR6L6) != 0)
        return twoCharacterLabel (digitBanks, kModelR6, index);
    if ((modelFlags & kModelR9) != 0)
        return labelR9 (index);
    if ((modelFlags & kModelsR6v2) != 0)
        return twoCharacterLabel (digitBanks, kModelR6Q, index);
    return {};
}

// One shared bit is enough. The other pairs run one way: R6 patches go into an R9, but R9 patches
// do not go into an R6.
bool canPlacePatchesInto (juce::uint32 sourceFlags, juce::uint32 targetFlags) noexcept
{
    auto from = [sourceFlags] (juce::uint32 mask) { return (sourceFlags & mask) != 0; };
    auto into = [targetFlags] (juce::uint32 mask) { return (targetFlags & mask) != 0; };
    return (sourceFlags & targetFlags) != 0
        || (from (kModelR6) && into (kModelR9))
        || (from (kModelsR4Ko) && into (kModelsArtist))
        || (from (kModelsR6v2) && into (kModelR9))
        || (from (kModelR6) && into (kModelsR6v2));
}

// Appends to the caller's list without clearing it or dropping duplicates. For an R9 it adds
// "r9a", "r6qa" and "r6a", in that order.
void addGroupExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions)
{
    addAcceptedExtensions (modelFlags, "a", extensions);
}

void addPatchExtensionsAcceptedBy (juce::uint32 modelFlags, juce::StringArray& extensions)
{
    addAcceptedExtensions (modelFlags, "p", extensions);
}

// Adds each checked family's own extension, not the others it can load: a list with 1 at positions
// 1 and 6 adds "r6a" and "r9a".
void addGroupExtensionsOfCheckedModels (const juce::Array<int>& checkList, juce::StringArray& extensions)
{
    // The list comes from the settings file and may be longer than the table.
    for (int i = 0; i < juce::jmin (checkList.size(), numFamilies); ++i)
        if (checkList.getUnchecked (i) == 1)
            extensions.add (juce::String (modelFamilies[i].stem) + "a");
}

int checkIndexOfModel (juce::uint32 modelFlags) noexcept
{
    return familyIndexOf (modelFlags);
}

bool isModelChecked (const juce::Array<int>& checkList, juce::uint32 modelFlags) noexcept
{
    auto index = checkIndexOfModel (modelFlags);
    // The range test rejects both the -1 of an unknown model and a position past the end of a
    // short list, so either counts as unchecked.
    return juce::isPositiveAndBelow (index, checkList.size()) && checkList.getUnchecked (index) == 1;
}

// Returns -1 for flags of no known model, since 0 could be taken for a module number.
int patchNameModuleOfModel (juce::uint32 modelFlags) noexcept
{
    if ((modelFlags & kModelsR4) != 0)
        return 11;
    if ((modelFlags & kModelsR6L6) != 0)
        return 4;
    if ((modelFlags & kModelR9) != 0)
        return 11;
    if ((modelFlags & kModelsR6v2) != 0)
        return 7;
    return -1;
}

juce::int32 clampTypeOfModuleR4 (int module, int effectIndex) noexcept
{
    static constexpr int typesPerModule[] = { 0, 3, 9, 3, 30, 1, 4, 21, 5, 7, 7 };
    auto count = juce::isPositiveAndBelow (module, (int) (sizeof (typesPerModule) / sizeof (typesPerModule[0])))
                     ? typesPerModule[module] : 0;
    // An index at or past the module's count falls back to type 0: module 2 has 9 types, so 8
    // stays and 9 becomes 0. A module outside the table has a count of 0.
    return effectIndex < count ? effectIndex : 0;
}

// Only the R9 keeps the bank from the message; for other models it is ignored and the slot bank is
// 0.
int storeSlotBankOfModel (juce::uint32 modelFlags, int messageBank) noexcept
{
    return (modelFlags & kModelR9) != 0 ? messageBank : 0;
}
} // namespace T913
