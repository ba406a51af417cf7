#pragma once

#include "core/PatchConversionSteps.h"

// The steps that the conversions of R6 patches share (R6 -> R9, R6 -> R6v2 family).
namespace T913
{
/** The R6 dynamics types' ratio steps, re-ordered for the newer models; only when the source
    flags hold the R6. A conversion's module adjustment. */
void adjustModuleFromR6 (EditGrid::Row module, int sourceEffectNumber, juce::uint32 sourceFlags);

/** The R6's pedal target (a module code only) for a newer model: a module code above 3 moves up
    by `moduleCodeShift`. For an effect module the parameter is matched by the name of the R6
    type's first pedal-assignable parameter in the target's catalogue (`targetCatalogueFlags`);
    `pedalMin` and `pedalMax` change when the R6 type has none. */
int mapPedalTargetR6 (int code, int moduleCodeShift, juce::uint32 targetCatalogueFlags,
                      const SourceGrid::Grid& source, const EditGrid& destination,
                      int& pedalMin, int& pedalMax);
} // namespace T913
