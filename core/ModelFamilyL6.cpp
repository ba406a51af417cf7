// The core's own rows and classes of the L6: its catalogue, its wire layout and its row of the
// core's family parts.
#include "core/ModelFamilyParts.h"

#include "core/CatalogueAccessors.h"
#include "core/ChartValues.h"
#include "core/GlobalObj.h"
#include "core/InitialPatch.h"
#include "core/ModuleNameLoaderL6.h"
#include "core/PatchBitLayoutRow.h"
#include "core/PatchStateL6.h"

namespace T913
{
//==============================================================================
ModuleNameLoaderL6::~ModuleNameLoaderL6()
{
    // Drops the singleton pointer if it still names this object, so a later getInstance() cannot
    // hand out a deleted catalogue.
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderL6)

int effectNumberOfTypeL6 (int typeIndex)   { return effectNumberOfType (kModelFamilyL6.catalogueFlags, typeIndex); }
// Binding the L6 flags leaves a function of one argument, the form in which kChart takes it below.
int typeIndexOfEffectL6 (int effectNumber) { return typeIndexOfEffect (kModelFamilyL6.catalogueFlags, effectNumber); }

//==============================================================================
namespace
{
constexpr juce::uint8 kPatchWidths[] = {
    TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS, TP_PATCH_EFFECT_UNIT_WIDTHS,
    7, 3, 3, 3, 13, 13, 3, 7 };
// The L6's global values stand as the R6's.
constexpr juce::uint8 kGlobalWidths[] = { 8, 6, 8, 1, 1, 0, 4, 4, 4, 4, 4, 6, 8, 8, 1, 3, 8 };

// Both field counts are computed from the arrays, so they follow when a width is added or removed.
constexpr PatchBitLayoutRow kBitLayout {
    54, 62, 43, 13, 15,
    kPatchWidths, fieldCountOf (kPatchWidths), kGlobalWidths, fieldCountOf (kGlobalWidths)
};

static_assert (layoutFitsItsModels (kBitLayout, ModelLayout::l6), "the wire layout fits the family's models");

constexpr ChartTableFamily kChart = chartTableRowOf (ModelLayout::l6, 3, 6, false, typeIndexOfEffectL6);

// The entries are positional. The null is the policy, which the assertion below accepts only while
// the family's readsGlobalPolicy is false. makeStateOf ignores the model bit it is given.
constexpr ModelFamilyParts kParts {
    ModelLayout::l6, catalogueOf<ModuleNameLoaderL6>, deleteCatalogueOf<ModuleNameLoaderL6>,
    makeStateOf<PatchStateL6>, nullptr, addInitialCellsL6, &kChart
};

// Compares the layout key and the presence of a policy; the other pointers are not checked.
static_assert (partsAgreeWith (kParts, kModelFamilyL6), "the parts' row is the family's");
} // namespace

const PatchBitLayoutRow& patchBitLayoutL6() { return kBitLayout; }

// The family list builds this name from the registry's entry, so the suffix must match it.
const ModelFamilyParts& modelFamilyPartsL6() { return kParts; }
} // namespace T913
