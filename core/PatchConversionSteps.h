#pragma once

#include "core/PatchConverter.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

// What every conversion between two families' patches shares, and the entry each conversion
// gives of itself. A conversion lives in a file named for its pair (PatchConversion<source>To<target>.cpp)
// and is listed by a TP_MODEL_CONVERSION line of base/ModelFamilies.def; PatchConverter.cpp
// picks among the listed ones.
namespace T913
{
/** The source's grid, copied first: destination and source may be the same record. Cells read
    from files are bounded to their fields already; a grid made some other way is held within
    the widest field, so that no offset the conversion adds can overflow. */
struct SourceGrid
{
    using Grid = int[EditBuf::gridSize][EditBuf::gridSize];

    explicit SourceGrid (const PatchData& source);
    Grid g;
};

/** One conversion: the pair of families, the effect-number table it reads, the models whose
    patches it takes and the steps it adds to the common frame. The table lives for the program,
    used inside a ConversionTableScope only. */
struct PatchConversion
{
    ModelLayout target, source;
    const char* tableFileName;                     // in the target model's resource folder
    EfxTypeNumberConverer& table;
    juce::uint32 sourceModels;                     // a source whose flags hold none is refused
    juce::uint32 targetFlags;                      // the model the patch is rebuilt for
    /** The conversion's own change to each converted effect module (the destination row after
        the copy, the source's device effect number, the source's model flags); null for none. */
    void (*adjustModule) (EditGrid::Row module, int sourceEffectNumber, juce::uint32 sourceFlags);
    /** The patch-level cells of the target, from the source's grid. */
    void (*convertPatchCells) (EditGrid& destination, const SourceGrid::Grid& source);
};

/** Rebuilds `destination` from `source` by the conversion: refused (false, destination
    untouched) when the source's flags hold none of the conversion's source models. Otherwise a
    cleared grid with the target's initial cells (the name kept), the source's effect units
    copied with converted numbers and adjusted, then the conversion's patch-level cells. */
bool runPatchConversion (const PatchConversion& conversion, PatchData& destination, const PatchData& source);

// Each listed conversion's entry, defined in the pair's own file.
#define TP_MODEL_CONVERSION(Target, Source) const PatchConversion& patchConversion##Source##To##Target();
#include "base/ModelFamilies.def"
} // namespace T913
