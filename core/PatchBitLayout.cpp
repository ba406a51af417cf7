#include "core/PatchBitLayout.h"
#include "core/PatchBitLayoutRow.h"

#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "base/ModelFamily.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace T913
{
namespace
{
using Layout = PatchBitLayoutRow;

// The wire layouts of the families, one in each family's own file.
struct FamilyLayout
{
    ModelLayout key;
    const Layout& (*layout)();
};

constexpr FamilyLayout kFamilyLayouts[] = {
   #define TP_MODEL_FAMILY(Name, key) { ModelLayout::key, patchBitLayout##Name },
   #include "base/ModelFamilies.def"
};

constexpr bool layoutsFollowTheFamilies() noexcept
{
    if ((int) (sizeof (kFamilyLayouts) / sizeof (kFamilyLayouts[0])) != kNumModelFamilies)
        return false;
    for (int i = 0; i < kNumModelFamilies; ++i)
        if (kFamilyLayouts[i].key != kModelFamilies[i].layout)
            return false;
    return true;
}

static_assert (layoutsFollowTheFamilies(), "one wire layout per family, in the families' order");

const Layout* layoutOf (ModelLayout layout) noexcept
{
    const int index = indexOfModelFamily (modelFamilyOfLayout (layout));
    return index >= 0 ? &kFamilyLayouts[index].layout() : nullptr;
}

const Layout* layoutOfId (int modelId) noexcept      { return layoutOf (layoutOfModelId (modelId)); }
const Layout* layoutOfFlags (juce::uint32 f) noexcept { return layoutOf (layoutOfModel (f)); }

/** Characters of a patch name of the identifier's model; 0 for no model. */
int nameLengthOfId (int modelId) noexcept
{
    auto* row = modelRowOfId (modelId);
    return row != nullptr ? row->patchNameLength : 0;
}

/** Fields per grid row of the identifier's model; 0 for no model. */
int fieldsPerModuleOfId (int modelId) noexcept
{
    auto* row = modelRowOfId (modelId);
    return row != nullptr ? row->gridParams : 0;
}

// A block's fields lie one after the other, least significant bit first. Both directions work
// on a copy of the block with room past its end, so that every field is one unaligned word read
// or write with no test per byte: fields are at most 16 bits, so a field starting at bit 7 of a
// byte still ends inside the word. The values go through an array of their own, so that the
// block's bytes and the grid's cells are apart from the loop's state.
constexpr int kFieldSlack = 8;
using PaddedBlock = std::array<juce::uint8, kMaxPatchRawBytes + kFieldSlack>;

using FieldValues = std::array<juce::uint32, kMaxLayoutFields>;

/** The fields of the first `size` bytes of `raw`, in order; bytes at `size` and beyond read as 0. */
void unpackFields (const juce::uint8* raw, int size, const juce::uint8* widths, int count, FieldValues& values) noexcept
{
    PaddedBlock bytes {};
    std::memcpy (bytes.data(), raw, (size_t) size);

    for (int i = 0, pos = 0; i < count; ++i)
    {
        juce::uint32 word;
        std::memcpy (&word, bytes.data() + (pos >> 3), sizeof (word));
        values[(size_t) i] = (juce::ByteOrder::swapIfBigEndian (word) >> (pos & 7)) & ((1u << widths[i]) - 1u);
        pos += widths[i];
    }
}

/** Writes the values, each masked to its field's width, into the first `size` bytes of `raw`
    (which the fields fill from its start; the rest of those bytes become 0). */
void packFields (const FieldValues& values, const juce::uint8* widths, int count, juce::uint8* raw, int size) noexcept
{
    PaddedBlock bytes {};
    juce::uint32 window = 0;
    int held = 0, at = 0;

    for (int i = 0; i < count; ++i)
    {
        // The word's bytes past the field are 0 here and filled in by the fields after it.
        window |= (values[(size_t) i] & ((1u << widths[i]) - 1u)) << held;
        held += widths[i];
        const juce::uint32 word = juce::ByteOrder::swapIfBigEndian (window);
        std::memcpy (bytes.data() + at, &word, sizeof (word));
        const int whole = held >> 3;
        at += whole;
        window >>= 8 * whole;
        held &= 7;
    }

    std::memcpy (raw, bytes.data(), (size_t) size);
}

juce::juce_wchar nameByteOf (juce::juce_wchar c) noexcept
{
    return c <= 0xFF ? c : (juce::juce_wchar) '?';
}
} // namespace

bool isKnownModelId (int modelId) noexcept   { return layoutOfModelId (modelId) != ModelLayout::none; }
bool isR4FamilyId (int modelId) noexcept     { return layoutOfModelId (modelId) == ModelLayout::r4; }
bool isR9Id (int modelId) noexcept           { return layoutOfModelId (modelId) == ModelLayout::r9; }

int patchRawSize (juce::uint32 f) noexcept     { auto* l = layoutOfFlags (f); return l != nullptr ? l->rawPatch : 0; }
int patchPackedSize (juce::uint32 f) noexcept  { auto* l = layoutOfFlags (f); return l != nullptr ? l->packedPatch : 0; }
int globalRawSize (juce::uint32 f) noexcept    { auto* l = layoutOfFlags (f); return l != nullptr ? l->rawGlobal : 0; }
int globalPackedSize (juce::uint32 f) noexcept { auto* l = layoutOfFlags (f); return l != nullptr ? l->packedGlobal : 0; }

int patchFieldCount (int id) noexcept  { auto* l = layoutOfId (id); return l != nullptr ? l->patchFields : 0; }
int paramsPerModule (int id) noexcept  { return fieldsPerModuleOfId (id); }
int patchNameOffset (int id) noexcept  { auto* l = layoutOfId (id); return l != nullptr ? l->nameOffset : 0; }
int patchNameLength (int id) noexcept  { return nameLengthOfId (id); }
int globalFieldCount (int id) noexcept { auto* l = layoutOfId (id); return l != nullptr ? l->globalFields : 0; }

int patchFieldWidth (int modelId, int index) noexcept
{
    auto* l = layoutOfId (modelId);
    return l != nullptr && juce::isPositiveAndBelow (index, l->patchFields) ? l->patchWidths[index] : 0;
}

int globalFieldWidth (int modelId, int index) noexcept
{
    auto* l = layoutOfId (modelId);

    if (l == nullptr || l->globalFields == 0)
        return 0;

    return juce::isPositiveAndBelow (index, l->globalFields) ? l->globalWidths[index] : -1;
}

int gridModulesOfModelId (int modelId) noexcept
{
    auto* row = modelRowOfId (modelId);
    return row != nullptr ? row->gridModules : EditBuf::gridSize;
}

int gridParamsOfModelId (int modelId) noexcept
{
    auto* row = modelRowOfId (modelId);
    return row != nullptr ? row->gridParams : EditBuf::gridSize;
}

void boundCellsToFields (EditGrid& grid, int modelId) noexcept
{
    const int perModule = layoutOfId (modelId) != nullptr ? fieldsPerModuleOfId (modelId) : 0;

    // A cell the grid does not store is 0, which every bound keeps.
    for (int m = 0; m < grid.getStoredModules(); ++m)
    {
        for (int p = 0; p < grid.getStoredParams(); ++p)
        {
            const int width = p < perModule ? patchFieldWidth (modelId, m * perModule + p) : 0;
            grid[m][p] = width > 0 ? juce::jlimit (0, (1 << width) - 1, grid[m][p])
                                   : juce::jlimit (-kWidestCellValue, kWidestCellValue, grid[m][p]);
        }
    }
}

void rawToEditBuf (const RawPatchBlock& raw, EditBuf& editBuf, int modelId)
{
    editBuf.clear();
    editBuf.setGridSize (gridModulesOfModelId (modelId), gridParamsOfModelId (modelId));

    auto* l = layoutOfId (modelId);

    if (l == nullptr)
        return;

    const int size = l->rawPatch;
    const int perModule = fieldsPerModuleOfId (modelId);

    FieldValues values;
    unpackFields (raw.data(), size, l->patchWidths, l->patchFields, values);

    // Field i is cell [i / perModule][i % perModule], written a row at a time.
    for (int i = 0, m = 0; i < l->patchFields && perModule > 0; ++m)
    {
        auto row = editBuf.grid[m];

        for (int p = 0; p < perModule && i < l->patchFields; ++p, ++i)
            row[p] = (int) values[(size_t) i];
    }

    juce::juce_wchar chars[kMaxLayoutNameLength] {};
    const int nameLength = nameLengthOfId (modelId);
    int n = 0;

    while (n < nameLength && raw[(size_t) (l->nameOffset + n)] != 0)
    {
        chars[n] = raw[(size_t) (l->nameOffset + n)];
        ++n;
    }

    editBuf.name = juce::String (juce::CharPointer_UTF32 (chars), (size_t) n);
}

void editBufToRaw (const EditBuf& editBuf, int modelId, RawPatchBlock& raw)
{
    raw.fill (0);
    auto* l = layoutOfId (modelId);

    if (l == nullptr)
        return;

    const int perModule = fieldsPerModuleOfId (modelId);

    FieldValues values;

    for (int i = 0, m = 0; i < l->patchFields && perModule > 0; ++m)
    {
        const auto row = editBuf.grid[m];

        for (int p = 0; p < perModule && i < l->patchFields; ++p, ++i)
            values[(size_t) i] = (juce::uint32) row[p];
    }

    packFields (values, l->patchWidths, l->patchFields, raw.data(), l->rawPatch);

    auto p = editBuf.name.getCharPointer();

    const int nameLength = nameLengthOfId (modelId);
    for (int k = 0; k < nameLength; ++k)
    {
        const auto c = p.getAndAdvance();

        if (c == 0)
            break;

        raw[(size_t) (l->nameOffset + k)] = (juce::uint8) nameByteOf (c);
    }
}

void rawToGlobalSetting (const RawGlobalBlock& raw, GlobalSetting& setting, int modelId)
{
    auto* l = layoutOfId (modelId);

    if (l == nullptr)
        return;

    FieldValues values;
    unpackFields (raw.data(), l->rawGlobal, l->globalWidths, l->globalFields, values);

    for (int i = 0; i < l->globalFields; ++i)
        setting.setValue (i, (int) values[(size_t) i]);
}

void globalSettingToRaw (const GlobalSetting& setting, int modelId, RawGlobalBlock& raw)
{
    raw.fill (0);
    auto* l = layoutOfId (modelId);

    if (l == nullptr)
        return;

    FieldValues values;

    for (int i = 0; i < l->globalFields; ++i)
        values[(size_t) i] = (juce::uint32) (i < setting.getNumValues() ? setting.getValue (i) : 0);

    packFields (values, l->globalWidths, l->globalFields, raw.data(), l->rawGlobal);
}
} // namespace T913
