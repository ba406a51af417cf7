/*
 * Gathers a model's starting cells from the first family its flags name and writes them, after the
 * grid size, into an edit buffer.
 */
#include "core/InitialPatch.h"

#include "core/ModelFamilyParts.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"

namespace T913
{
juce::Array<InitialCell> initialCellsOfModel (juce::uint32 flags, bool forTest)
{
    juce::Array<InitialCell> cells;
    // The list holds a reference, so cells added by the family land directly in the returned
    // array.
    InitialCellList list { cells };
    if (auto* family = firstFamilyOf (flags))
        partsOf (*family).addInitialCells (flags, forTest, list);
    return cells;
}

void initEditBufDefaults (juce::uint32 modelFlags, EditBuf& editBuf)
{
    if (auto state = createPatchStateOfModel (modelFlags))
        editBuf.setGridSize (state->getModuleCount(), state->getParamCount());

    for (auto& cell : initialCellsOfModel (modelFlags, false))
        editBuf.setCell (cell.module, cell.param, cell.value);
}
} // namespace T913
