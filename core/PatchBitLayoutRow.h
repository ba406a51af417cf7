#pragma once

#include "base/ModelTables.h"
#include "core/PatchBitLayout.h"

#include <juce_core/juce_core.h>

// A model family's wire layout: the sizes of its dump blocks and the widths of the bit fields that
// map its patch grid and its global values onto the raw bytes. Each family defines its own in its
// own file (core/ModelFamily<Name>.cpp) as patchBitLayout<Name>(), and checks it there with
// layoutFitsItsModels; PatchBitLayout.cpp lists them from the registry. Constant data.
namespace T913
{
struct PatchBitLayoutRow
{
    int rawPatch, packedPatch, nameOffset;
    int rawGlobal, packedGlobal;
    const juce::uint8* patchWidths; int patchFields;
    const juce::uint8* globalWidths; int globalFields;
};

#define TP_MODEL_FAMILY(Name, key) const PatchBitLayoutRow& patchBitLayout##Name();
#include "base/ModelFamilies.def"

/** The widths of one effect unit's fields, as the R6, L6, R9 and R6v2 families carry them. */
#define TP_PATCH_EFFECT_UNIT_WIDTHS 1, 8, 13, 13, 13, 8, 8, 8, 8, 8, 8

/** The fields a layout may carry in one block. */
constexpr int kMaxLayoutFields = 124;

/** The characters a decoded patch name may hold. */
constexpr int kMaxLayoutNameLength = 16;

template <size_t N>
constexpr int fieldCountOf (const juce::uint8 (&)[N]) noexcept { return (int) N; }

/** True when the layout fits the models of its family: every field falls inside each model's
    grid, the fields fit the raw blocks, the blocks fit the largest ones, the fields fit the
    field array and the name fits its character buffer. */
constexpr bool layoutFitsItsModels (const PatchBitLayoutRow& l, ModelLayout layout) noexcept
{
    for (const auto& row : kModelRows)
        if (row.layout == layout
            && (l.patchFields > row.gridModules * row.gridParams || row.patchNameLength > kMaxLayoutNameLength))
            return false;
    int bits = 0;
    for (int i = 0; i < l.patchFields; ++i)
        bits += l.patchWidths[i];
    int globalBits = 0;
    for (int i = 0; i < l.globalFields; ++i)
        globalBits += l.globalWidths[i];
    return bits <= l.rawPatch * 8 && globalBits <= l.rawGlobal * 8
        && l.rawPatch <= kMaxPatchRawBytes && l.packedPatch <= kMaxPatchPackedBytes
        && l.rawGlobal <= kMaxGlobalRawBytes && l.packedGlobal <= kMaxGlobalPackedBytes
        && l.patchFields <= kMaxLayoutFields && l.globalFields <= kMaxLayoutFields;
}
} // namespace T913
