// The core's own rows and classes of the R9: its catalogue, its wire layout and its row of the
// core's family parts.
#include "core/ModelFamilyParts.h"

#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/GlobalObjR9.h"
#include "core/InitialPatch.h"
#include "core/ModuleNameLoaderR9.h"
#include "core/PatchBitLayoutRow.h"
#include "core/PatchStateR9.h"

namespace T913
{
//==============================================================================
ModuleNameLoaderR9::ModuleNameLoaderR9()
    : ModuleNameLoader ({ "UNIT1", 0, 12, true, true, true, true, true })
{
}

ModuleNameLoaderR9::~ModuleNameLoaderR9()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR9)

int effectNumberOfTypeR9 (int typeIndex)   { return effectNumberOfType (kModelFamilyR9.catalogueFlags, typeIndex); }
// A type's effect number is read from the catalogue file and need not equal its position in the
// unit, so the two must be converted here and never swapped.
int typeIndexOfEffectR9 (int effectNumber) { return typeIndexOfEffect (kModelFamilyR9.catalogueFlags, effectNumber); }

//==============================================================================
namespace
{
constexpr juce::uint8 kPatchWidths[] = {
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    0, 0, 7, 4, 3, 8, 13, 13, 0, 0, 0,
    0, 0, 8, 13, 13, 8, 13, 13, 9, 4, 4,
    4, 4, 4 };
// The 25 widths add up to 120 bits, which is exactly 15 bytes, the fourth number of the row below.
// Widening a field by even one bit therefore needs larger byte counts too.
constexpr juce::uint8 kGlobalWidths[] = { 8, 8, 1, 4, 4, 4, 4, 4, 0, 4, 1, 4, 4, 4, 6, 8, 8, 8, 1, 3, 1, 7, 8, 8, 8 };

constexpr PatchBitLayoutRow kBitLayout {
    138, 158, 127, 15, 18,
    kPatchWidths, fieldCountOf (kPatchWidths), kGlobalWidths, fieldCountOf (kGlobalWidths)
};

static_assert (layoutFitsItsModels (kBitLayout, ModelLayout::r9), "the wire layout fits the family's models");
// These test for equality, not for an upper limit: if the R9 layout grows or shrinks, the shared
// maximums have to change with it. The other families stay below them, with 53 and 91 as their
// first number against 138 here.
static_assert (kBitLayout.rawPatch == kMaxPatchRawBytes && kBitLayout.packedPatch == kMaxPatchPackedBytes, "R9 is the largest");
static_assert (kBitLayout.rawGlobal == kMaxGlobalRawBytes && kBitLayout.packedGlobal == kMaxGlobalPackedBytes, "R9 is the largest");

constexpr ChartTableFamily kChart = chartTableRowOf (ModelLayout::r9, 10, 8, true, typeIndexOfEffectR9);

constexpr ModelFamilyParts kParts {
    ModelLayout::r9, catalogueOf<ModuleNameLoaderR9>, deleteCatalogueOf<ModuleNameLoaderR9>,
    makeStateOf<PatchStateR9>, policyOf<GlobalObjR9>, addInitialCellsR9, &kChart
};

static_assert (partsAgreeWith (kParts, kModelFamilyR9), "the parts' row is the family's");
} // namespace

// The row is private to this source file, so other code reaches it through this function. It has
// static storage, so the reference stays valid for the whole run.
const PatchBitLayoutRow& patchBitLayoutR9() { return kBitLayout; }

const ModelFamilyParts& modelFamilyPartsR9() { return kParts; }
} // namespace T913
