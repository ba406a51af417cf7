#pragma once

#include "core/PatchState.h"

// The R6's patch-group strategy.
namespace T913
{
struct InitialCellList;

/** R6 (0x004); L6 shares its grid size and searches. */
class PatchStateR6 : public PatchState
{
public:
    void collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                  int module, int type, bool includeEdited) const override;
    juce::uint32 getModelFlags() const override;
};

/** The family's initial cells (see initialCellsOfModel), reached through the family's parts. */
void addInitialCellsR6 (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
} // namespace T913
