#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

// The initial patch of each model: the cells a new patch starts from, and the cells that tell an
// untouched patch from an edited one.
namespace T913
{
/** One cell of a model's initial patch, or of its initial-patch test. */
struct InitialCell
{
    int module, param, value;
};

/** Collects a model's initial cells in order. Each family adds its own cells by a function
    declared beside its strategy (core/PatchState<Name>.h) and reached through the family's parts. */
struct InitialCellList
{
    juce::Array<InitialCell>& cells;

    void add (int module, int param, int value) { cells.add ({ module, param, value }); }
    /** Value 0 for params firstParam .. lastParam of the module. */
    void zeros (int module, int firstParam, int lastParam)
    {
        for (int p = firstParam; p <= lastParam; ++p)
            add (module, p, 0);
    }
};

/** The model's initial cells (forTest false: what initPatch writes; every other cell is 0), or
    the cells that isInitialPatch compares (forTest true). "a" and "d" of the tables are the
    catalogue's default effect and default pedal effect. Empty for flags of no model. */
juce::Array<InitialCell> initialCellsOfModel (juce::uint32 modelFlags, bool forTest);

/** Writes the model's initial cells and grid size into a grid without clearing it first (model
    flags are not touched). Used for a new device's edit buffer, backup records and before a dump
    is unpacked. */
void initEditBufDefaults (juce::uint32 modelFlags, EditBuf& editBuf);
} // namespace T913
