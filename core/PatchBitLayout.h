#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

#include <array>

// The per-model sizes of the pedal's dump blocks and the bit layouts that map a patch grid and
// the pedal's global values onto raw (8-bit, unpacked) dump bytes. Pure functions of constant
// tables; reentrant on any thread.
//
// Sizes are chosen by model flags, layouts by the model identifier byte of the wire; both go
// through the model table's layout column (R4 family 0x4C 0x4D 0x7D 0x53 0x54, R6 0x51, L6 0x4F,
// R9 0x55 0x5B, R6v2 family 0x59 0x5A), and the grid a layout fills is the table's grid. Anything
// else selects nothing: every count and size is 0.
namespace T913
{
class EditBuf;
class GlobalSetting;

/** The largest raw and packed blocks of any model (R9). */
constexpr int kMaxPatchRawBytes = 138;
constexpr int kMaxPatchPackedBytes = 158;
constexpr int kMaxGlobalRawBytes = 15;
constexpr int kMaxGlobalPackedBytes = 18;

/** Raw blocks are fixed arrays large enough for every model, so no conversion can run past one. */
using RawPatchBlock = std::array<juce::uint8, kMaxPatchRawBytes>;
using RawGlobalBlock = std::array<juce::uint8, kMaxGlobalRawBytes>;

/** True for exactly the eleven model identifiers of the protocol. */
bool isKnownModelId (int modelId) noexcept;

/** R4 family by identifier (0x4C, 0x4D, 0x7D, 0x53, 0x54). */
bool isR4FamilyId (int modelId) noexcept;
/** R9 by identifier (0x55, 0x5B). */
bool isR9Id (int modelId) noexcept;

int patchRawSize (juce::uint32 modelFlags) noexcept;
int patchPackedSize (juce::uint32 modelFlags) noexcept;
int globalRawSize (juce::uint32 modelFlags) noexcept;
int globalPackedSize (juce::uint32 modelFlags) noexcept;

/** Bit fields of the patch stream (R4 96, R6 40, L6 41, R9 124, R6v2 77). */
int patchFieldCount (int modelId) noexcept;
/** Fields per grid row: 8 for the R4 family, 11 for the others. */
int paramsPerModule (int modelId) noexcept;
int patchNameOffset (int modelId) noexcept;
int patchNameLength (int modelId) noexcept;
int globalFieldCount (int modelId) noexcept;

/** Width in bits of patch field `index` (cell [index / paramsPerModule][index % paramsPerModule]);
    0 outside 0 .. count - 1 and for cells the model does not carry. */
int patchFieldWidth (int modelId, int index) noexcept;

/** Width of global field `index`; -1 past the table of a model that has one, 0 for a model
    without a global layout. */
int globalFieldWidth (int modelId, int index) noexcept;

/** Modules and parameters of the grid in use for the model (R4 family 13 x 8, R6 and L6 5 x 11,
    R9 12 x 11, R6v2 family 8 x 11); 32 x 32 for an unknown identifier. */
int gridModulesOfModelId (int modelId) noexcept;
int gridParamsOfModelId (int modelId) noexcept;

/** No patch field is wider than this; a cell that the model's layout does not carry is bounded
    to +- this much. */
constexpr int kWidestCellValue = 0xFFFF;

/** Bounds every cell of the grid to what the model's patch layout can hold: a cell with a field
    of w bits to 0 .. 2^w - 1, every other cell (an unknown identifier's included) to
    +- kWidestCellValue. For cells read from files, before any conversion or mapping uses them. */
void boundCellsToFields (EditGrid& grid, int modelId) noexcept;

/** Clears the buffer, gives it the model's grid counts, then reads the model's bit fields and
    the name from the raw block (one character per byte up to the first zero). */
void rawToEditBuf (const RawPatchBlock& raw, EditBuf& editBuf, int modelId);

/** Zero-fills the raw block, then writes every cell masked to its field's width and the name:
    ASCII as it is, other characters with a code up to 0xFF as that code, any other character
    as '?'; the rest of the name field and its terminating byte are 0. The buffer is read
    without its lock: callers that share it hold the lock. */
void editBufToRaw (const EditBuf& editBuf, int modelId, RawPatchBlock& raw);

/** Reads the model's global fields into values 0, 1, 2, ... through GlobalSetting::setValue. A
    model without a global layout leaves the setting as it is. */
void rawToGlobalSetting (const RawGlobalBlock& raw, GlobalSetting& setting, int modelId);

/** The reverse, for whatever stands in for a pedal: value i masked to field i's width; values
    the setting lacks are 0. */
void globalSettingToRaw (const GlobalSetting& setting, int modelId, RawGlobalBlock& raw);
} // namespace T913
