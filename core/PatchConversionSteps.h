#pragma once

#include "core/PatchConverter.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

// What every conversion between two families' patches shares, and the entry each conversion
// gives of itself. A conversion lives in a file named for its pair (PatchConversionR6ToR9.cpp)
// and is listed by a TP_MODEL_CONVERSION line of base/ModelFamilies.def; PatchConverter.cpp
// picks among the listed ones.
namespace T913
{
/** One conversion: the pair of families, the effect-number table it reads and the function that
    rebuilds a patch. The table lives for the program, used inside a ConversionTableScope only. */
struct PatchConversion
{
    ModelLayout target, source;
    const char* tableFileName;                     // in the target model's resource folder
    EfxTypeNumberConverer& table;
    bool (*convert) (PatchData& destination, const PatchData& source);
};

// Each listed conversion's entry, defined in the pair's own file.
#define TP_MODEL_CONVERSION(Target, Source) const PatchConversion& patchConversion##Source##To##Target();
#include "base/ModelFamilies.def"

/** The source's grid, copied first: destination and source may be the same record. Cells read
    from files are bounded to their fields already; a grid made some other way is held within
    the widest field, so that no offset the conversion adds can overflow. */
struct SourceGrid
{
    using Grid = int[EditBuf::gridSize][EditBuf::gridSize];

    explicit SourceGrid (const PatchData& source);
    Grid g;
};

/** A conversion's own change to one converted effect module: the destination row after the copy,
    the source's device effect number, and the source's model flags. */
using ModuleAdjustment = void (*) (EditGrid::Row module, int sourceEffectNumber, juce::uint32 sourceFlags);

/** The common frame: a cleared grid with the target's initial cells (the name kept), then the
    first `sourceModules` effect modules copied with converted numbers, each passed to `adjust`
    when one is given. */
void convertEffectModules (PatchData& destination, const SourceGrid::Grid& s, juce::uint32 targetFlags,
                           juce::uint32 sourceFlags, int sourceModules, ModuleAdjustment adjust);
} // namespace T913
