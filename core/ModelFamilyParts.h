#pragma once

#include "base/ModelFamily.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <memory>

// The core's own classes of each model family: one row per family of kModelFamilies, in the same
// order, so that shared code reaches a family's catalogue, strategy, policy and initial patch
// through its descriptor and never by testing model bits. Pure data; the functions it points to
// state their own threads.
namespace T913
{
class GlobalObj;
class ModuleNameLoader;
class PatchState;

struct ModelFamilyParts
{
    ModelLayout layout;                                         // the descriptor's key
    ModuleNameLoader* (*catalogue)();                           // its effect catalogue, made on first use
    std::unique_ptr<PatchState> (*makePatchState) (juce::uint32 modelFlag);   // for one model bit of the family
    GlobalObj* (*policy)();                                     // its policy object; null for none
    void (*addInitialCells) (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
};

/** The row of a family of kModelFamilies. */
const ModelFamilyParts& partsOf (const ModelFamily& family) noexcept;

/** The row of the family of the first model the flags hold (in model-bit order); null for flags
    of no model. */
const ModelFamilyParts* partsOfModel (juce::uint32 modelFlags) noexcept;
} // namespace T913
