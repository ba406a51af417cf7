#include "core/InitialPatch.h"

#include "core/CatalogueAccessors.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"

namespace T913
{
juce::Array<InitialCell> initialCellsOfModel (juce::uint32 flags, bool forTest)
{
    juce::Array<InitialCell> cells;
    auto add = [&cells] (int m, int p, int v) { cells.add ({ m, p, v }); };
    auto zeros = [&add] (int m, int firstParam, int lastParam)
    {
        for (int p = firstParam; p <= lastParam; ++p)
            add (m, p, 0);
    };

    if ((flags & kModelsR4) != 0)
    {
        add (0, 5, 39);
        add (1, 2, 6);   add (1, 4, 39);
        add (2, 2, 17);  add (2, 3, 8);   add (2, 4, 39);
        add (3, 2, 11);
        add (4, 2, 60);  add (4, 3, 15);  add (4, 4, 79);
        for (int p = 2; p <= 7; ++p)
            add (5, p, 12);
        add (7, 2, 20);  add (7, 3, 24);  add (7, 4, 25);
        add (8, 2, 356); add (8, 3, 10);  add (8, 4, 20);
        add (9, 2, 9);   add (9, 3, 5);   add (9, 4, 30);
    }
    else if ((flags & kModelsR6L6) != 0)
    {
        const bool isL6 = (flags & kModelR6) == 0;
        const int a = defaultEffectNumberOfModel (isL6 ? kModelL6 : kModelR6);

        for (int m = 0; m < effectUnitsOfModel (kModelR6); ++m)
        {
            add (m, 1, a);
            add (m, 2, 6);
            add (m, 3, isL6 ? 58 : 6);
            add (m, 4, isL6 ? 77 : 100);

            if (forTest)
                zeros (m, 5, 10);
        }

        add (3, 0, 100);

        if (forTest)
            zeros (3, 1, 3);

        if (isL6)
            add (3, 7, 100);
    }
    else if ((flags & kModelR9) != 0)
    {
        const int a = defaultEffectNumberOfModel (kModelR9);
        const int d = defaultPedalEffectNumber();

        // Every unit but the last, the pedal unit.
        for (int m = 0; m < effectUnitsOfModel (kModelR9) - 1; ++m)
        {
            add (m, 1, a);

            if (forTest)
                zeros (m, 2, 10);
        }

        if (forTest)
        {
            add (8, 1, d);
            zeros (8, 2, 10);
            add (9, 2, 100);
            zeros (9, 3, 5);
        }
        else
        {
            add (8, 0, 1);   // the pedal module is on
            add (8, 1, d);
            add (9, 2, 100);
            add (10, 10, 1);
            add (11, 0, 2);  add (11, 1, 3);  add (11, 2, 8);
        }
    }
    else if ((flags & kModelsR6v2) != 0)
    {
        const int a = defaultEffectNumberOfModel (kModelR6Q);

        for (int m = 0; m < effectUnitsOfModel (kModelR6Q); ++m)
        {
            add (m, 1, a);

            if (forTest)
                zeros (m, 2, 10);
        }

        add (6, 0, 100);

        if (forTest)
            zeros (6, 1, 2);

        add (6, 3, 112);   // pedal target: module code 7, parameter 0
    }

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
