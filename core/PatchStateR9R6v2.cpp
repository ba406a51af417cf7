/*
 * Gives two patch groups, the R9 and the R6v2 family, their model flags and the conversion of a
 * loaded patch, and adds the initial cells of both families. The conversions only pick a converter
 * function; the cell functions write into the caller's list and keep no state.
 */
#include "core/PatchStateR9.h"
#include "core/PatchStateR6v2.h"

#include "core/PatchConverter.h"
#include "core/InitialPatch.h"
#include "core/CatalogueAccessors.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
juce::uint32 PatchStateR9::getModelFlags() const    { return kModelR9; }

bool PatchStateR9::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    // The R6 flag is tested first and anything else is read as R6Q, so a further source model
    // needs its own branch here.
    return (source.modelFlags & kModelR6) != 0 ? convertPatchR6ToR9 (target, source)
                                               : convertPatchR6QToR9 (target, source);
}

juce::uint32 PatchStateR6v2::getModelFlags() const    { return kModelsR6v2; }

bool PatchStateR6v2::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    return convertPatchR6ToR6Q (target, source);
}

//==============================================================================
void addInitialCellsR9 (juce::uint32, bool forTest, InitialCellList& cells)
{
    // The flags argument is unnamed and unused: the R9 constants apply whatever the caller passes.
    const int a = defaultEffectNumberOfModel (kModelR9);
    const int d = defaultPedalEffectNumber();

    // Every unit but the last, the pedal unit.
    for (int m = 0; m < effectUnitsOfModel (kModelR9) - 1; ++m)
    {
        cells.add (m, 1, a);

        if (forTest)
            cells.zeros (m, 2, 10);
    }

    // Module 8 gets the pedal default d in both modes, since the loop above stops before the pedal
    // unit.
    if (forTest)
    {
        cells.add (8, 1, d);
        cells.zeros (8, 2, 10);
        cells.add (9, 2, 100);
        cells.zeros (9, 3, 5);
    }
    else
    {
        cells.add (8, 0, 1);   // the pedal module is on
        cells.add (8, 1, d);
        cells.add (9, 2, 100);
        cells.add (10, 10, 1);
        cells.add (11, 0, 2);  cells.add (11, 1, 3);  cells.add (11, 2, 8);
    }
}

void addInitialCellsR6v2 (juce::uint32, bool forTest, InitialCellList& cells)
{
    const int a = defaultEffectNumberOfModel (kModelR6Q);

    // Unlike the R9 loop, this one covers all the units.
    for (int m = 0; m < effectUnitsOfModel (kModelR6Q); ++m)
    {
        cells.add (m, 1, a);

        if (forTest)
            cells.zeros (m, 2, 10);
    }

    cells.add (6, 0, 100);

    if (forTest)
        cells.zeros (6, 1, 2);

    cells.add (6, 3, 112);   // pedal target: module code 7, parameter 0
}
} // namespace T913
