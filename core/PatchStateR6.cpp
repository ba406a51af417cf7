/*
 * Searches R6 and L6 groups by effect and lists the initial cells of both models. The L6 strategy
 * inherits the search and supplies its own model flags, which steer the base class's table
 * lookups. A search for a type appends rearranged copies, so the patches in the set stay as they
 * are.
 */
#include "core/PatchStateR6.h"
#include "core/PatchStateL6.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoaderR6.h"
#include "core/PatchSet.h"
#include "core/InitialPatch.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace T913
{
juce::uint32 PatchStateR6::getModelFlags() const    { return kModelR6; }
juce::uint32 PatchStateL6::getModelFlags() const    { return kModelL6; }

void PatchStateR6::collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                            int module, int type, bool includeEdited) const
{
    // A module without a type finds nothing. With a type, the module number is not used again:
    // modules 0 to 2 are all searched.
    if (module != -1 && type == -1)
        return;

    // The L6 shares this search, type numbers included.
    const int effectNumber = module == -1 ? 0 : effectNumberOfTypeR6 (type);

    for (int i = 0; i < set.getCount(); ++i)
    {
        const auto& patch = *set.getPatch (i);
        const auto& buf = patch.editBuf;
        const bool edited = isEdited (set, patch, includeEdited);

        if (module == -1)
        {
            if (edited || buf.getCell (0, 0) == 1 || buf.getCell (1, 0) == 1 || buf.getCell (2, 0) == 1)
                out.add (patch);

            continue;
        }

        // One entry per effect module that holds the type, shown in module 0's row.
        for (int m = 0; m <= 2; ++m)
        {
            if (buf.grid[m][0] == 1 && buf.grid[m][1] == effectNumber)
            {
                // Reading from buf keeps the source row intact while the copy's row 0 is
                // overwritten. For a match in module 2, the copy shows row 2 in row 0 and still
                // holds it in row 2; a patch with the type in two modules gives two such entries.
                auto copy = patch;
                for (int p = 0; p < EditBuf::gridSize; ++p)
                    copy.editBuf.grid[0][p] = buf.grid[m][p];
                out.add (copy);
            }
            else if (edited)
            {
                out.add (patch);
            }
        }
    }
}

//==============================================================================
namespace
{
/** The R6 and the L6 start alike but for a few values. */
void addInitialCellsR6L6 (bool isL6, bool forTest, InitialCellList& cells)
{
    const int a = defaultEffectNumberOfModel (isL6 ? kModelL6 : kModelR6);

    for (int m = 0; m < effectUnitsOfModel (kModelR6); ++m)
    {
        cells.add (m, 1, a);
        cells.add (m, 2, 6);
        cells.add (m, 3, isL6 ? 58 : 6);
        cells.add (m, 4, isL6 ? 77 : 100);

        // isInitialPatch compares listed cells only, so the zeros must be listed for a change in
        // them to be noticed. Filling starts from a cleared grid and can do without them.
        if (forTest)
            cells.zeros (m, 5, 10);
    }

    cells.add (3, 0, 100);

    if (forTest)
        cells.zeros (3, 1, 3);

    if (isL6)
        cells.add (3, 7, 100);
}
} // namespace

void addInitialCellsR6 (juce::uint32, bool forTest, InitialCellList& cells)   { addInitialCellsR6L6 (false, forTest, cells); }
void addInitialCellsL6 (juce::uint32, bool forTest, InitialCellList& cells)   { addInitialCellsR6L6 (true, forTest, cells); }
} // namespace T913
