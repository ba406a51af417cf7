#pragma once

#include "base/ModelFamily.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <memory>

// The core's own classes of each model family: one row per family of kModelFamilies, in the same
// order, so that shared code reaches a family's catalogue, strategy, policy and initial patch
// (and chart table) through its descriptor and never by testing model bits. Each family defines its row in its own
// file (core/ModelFamily<Name>.cpp) as modelFamilyParts<Name>(); the list is expanded from the
// registry. Pure data; the functions it points to state their own threads.
namespace T913
{
struct ChartTableFamily;
class GlobalObj;
class ModuleNameLoader;
class PatchState;

struct ModelFamilyParts
{
    ModelLayout layout;                                         // the descriptor's key
    ModuleNameLoader* (*catalogue)();                           // its effect catalogue, made on first use
    void (*deleteCatalogue)();                                  // deletes it (the next use makes an empty one)
    std::unique_ptr<PatchState> (*makePatchState) (juce::uint32 modelFlag);   // for one model bit of the family
    GlobalObj* (*policy)();                                     // its policy object; null for none
    void (*addInitialCells) (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
    const ChartTableFamily* chart;                              // its chart table's row; null for a
                                                                // family charted without one (R4)
};

/** The parts of a family whose classes are the template arguments. */
template <typename Loader>
ModuleNameLoader* catalogueOf() { return Loader::getInstance(); }

template <typename Loader>
void deleteCatalogueOf() { Loader::deleteInstance(); }

template <typename Policy>
GlobalObj* policyOf() { return Policy::getInstance(); }

template <typename State>
std::unique_ptr<PatchState> makeStateOf (juce::uint32) { return std::make_unique<State>(); }

/** True when a family's row names the family and has a policy exactly where the family reads one. */
constexpr bool partsAgreeWith (const ModelFamilyParts& parts, const ModelFamily& family) noexcept
{
    return parts.layout == family.layout && (parts.policy != nullptr) == family.readsGlobalPolicy;
}

/** The row of a family of kModelFamilies. */
const ModelFamilyParts& partsOf (const ModelFamily& family) noexcept;

/** The row of the family of the first model the flags hold (in model-bit order); null for flags
    of no model. */
const ModelFamilyParts* partsOfModel (juce::uint32 modelFlags) noexcept;
} // namespace T913
