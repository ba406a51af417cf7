// The core's own rows and classes of the R6v2 family (R6v2 and R6Q): its catalogue, its wire layout
// and its row of the core's family parts.
#include "core/ModelFamilyParts.h"

#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/GlobalObjR6v2.h"
#include "core/InitialPatch.h"
#include "core/ModuleNameLoaderR6v2.h"
#include "core/PatchBitLayoutRow.h"
#include "core/PatchStateR6v2.h"

namespace T913
{
//==============================================================================
ModuleNameLoaderR6v2::ModuleNameLoaderR6v2()
    : ModuleNameLoader ({ "UNIT1", 0, 8, true, true, true, false, true })
{
}

ModuleNameLoaderR6v2::~ModuleNameLoaderR6v2()
{
    clearSingletonInstance();
}

// Defines the static holder behind getInstance, so it must stand in exactly one source file.
JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR6v2)

int effectNumberOfTypeR6v2 (int typeIndex)   { return effectNumberOfType (kModelFamilyR6v2.catalogueFlags, typeIndex); }
int typeIndexOfEffectR6v2 (int effectNumber) { return typeIndexOfEffect (kModelFamilyR6v2.catalogueFlags, effectNumber); }

//==============================================================================
namespace
{
// Each use of the macro stands for one effect unit's run of widths. The R6 and R9 tables use the
// same macro, so a change to it alters all three wire layouts.
constexpr juce::uint8 kPatchWidths[] = {
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    7, 4, 3, 8, 13, 13, 6, 3, 3, 3, 0 };
// Matches the R6 table except for one extra 1-bit field at index 9, which shifts everything after
// it. The 6-bit field that follows the 4-bit ones is at index 11 with 44 bits before it on the R6,
// but at index 12 with 45 bits before it here.
constexpr juce::uint8 kGlobalWidths[] = { 8, 6, 8, 1, 1, 0, 4, 4, 4, 1, 4, 4, 6, 8, 8, 1, 3, 8 };

constexpr PatchBitLayoutRow kBitLayout {
    91, 104, 80, 10, 12,
    kPatchWidths, fieldCountOf (kPatchWidths), kGlobalWidths, fieldCountOf (kGlobalWidths)
};

static_assert (layoutFitsItsModels (kBitLayout, ModelLayout::r6v2), "the wire layout fits the family's models");

// Stores the address of the lookup function without calling it, so the row is still a compile-time
// constant. It has to come before kParts, which keeps a pointer to it.
constexpr ChartTableFamily kChart = chartTableRowOf (ModelLayout::r6v2, 6, 6, true, typeIndexOfEffectR6v2);

constexpr ModelFamilyParts kParts {
    ModelLayout::r6v2, catalogueOf<ModuleNameLoaderR6v2>, deleteCatalogueOf<ModuleNameLoaderR6v2>,
    makeStateOf<PatchStateR6v2>, policyOf<GlobalObjR6v2>, addInitialCellsR6v2, &kChart
};

static_assert (partsAgreeWith (kParts, kModelFamilyR6v2), "the parts' row is the family's");
} // namespace

const PatchBitLayoutRow& patchBitLayoutR6v2() { return kBitLayout; }

const ModelFamilyParts& modelFamilyPartsR6v2() { return kParts; }
} // namespace T913
