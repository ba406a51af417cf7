// The core's own rows and classes of the R6: its catalogue, its wire layout and its row of the
// core's family parts.
#include "core/ModelFamilyParts.h"

#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/GlobalObj.h"
#include "core/InitialPatch.h"
#include "core/ModuleNameLoaderR6.h"
#include "core/PatchBitLayoutRow.h"
#include "core/PatchStateR6.h"

namespace T913
{
//==============================================================================
ModuleNameLoaderR6::ModuleNameLoaderR6()
    : ModuleNameLoader ({ "UNIT1", 0, 5, false, true, true, false, true })
{
}

ModuleNameLoaderR6::~ModuleNameLoaderR6()
{
    // JUCE keeps the instance in a static pointer. Clearing it here makes a later getInstance
    // build a new object instead of returning this deleted one.
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR6)

int effectNumberOfTypeR6 (int typeIndex)   { return effectNumberOfType (kModelFamilyR6.catalogueFlags, typeIndex); }
// Binds the family's flags, so that the chart row can hold a plain function that takes only an
// effect number.
int typeIndexOfEffectR6 (int effectNumber) { return typeIndexOfEffect (kModelFamilyR6.catalogueFlags, effectNumber); }

//==============================================================================
namespace
{
constexpr juce::uint8 kPatchWidths[] = {
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    7, 3, 3, 3, 13, 13, 3 };
// The 17 widths add up to 78 bits. The 0 at index 5 adds no bits but holds its place, so the
// fields after it keep their indexes.
constexpr juce::uint8 kGlobalWidths[] = { 8, 6, 8, 1, 1, 0, 4, 4, 4, 4, 4, 6, 8, 8, 1, 3, 8 };

constexpr PatchBitLayoutRow kBitLayout {
    53, 61, 42, 13, 15,
    kPatchWidths, fieldCountOf (kPatchWidths), kGlobalWidths, fieldCountOf (kGlobalWidths)
};

static_assert (layoutFitsItsModels (kBitLayout, ModelLayout::r6), "the wire layout fits the family's models");

constexpr ChartTableFamily kChart = chartTableRowOf (ModelLayout::r6, 3, 6, false, typeIndexOfEffectR6);

// The fourth entry is null here, while the R6v2 and R9 rows name a policy, so code that uses it
// has to test it first. Both catalogue entries must name the same class, or teardown would miss
// this catalogue.
constexpr ModelFamilyParts kParts {
    ModelLayout::r6, catalogueOf<ModuleNameLoaderR6>, deleteCatalogueOf<ModuleNameLoaderR6>,
    makeStateOf<PatchStateR6>, nullptr, addInitialCellsR6, &kChart
};

static_assert (partsAgreeWith (kParts, kModelFamilyR6), "the parts' row is the family's");
} // namespace

const PatchBitLayoutRow& patchBitLayoutR6() { return kBitLayout; }

const ModelFamilyParts& modelFamilyPartsR6() { return kParts; }
} // namespace T913
