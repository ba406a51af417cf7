#pragma once

#include "core/PatchState.h"

// The R9's patch-group strategy.
namespace T913
{
struct InitialCellList;

/** R9 (0x080): 297 patches; converts R6 and R6Q groups. No library searches. */
class PatchStateR9 : public PatchState
{
public:
    void collectPatchesWithKeyword (const PatchSet&, juce::Array<PatchData>&, const juce::String&) const override {}
    void collectPatchesUsingType (const PatchSet&, juce::Array<PatchData>&, int, int, bool) const override {}
    juce::uint32 getModelFlags() const override;

protected:
    bool convertLoadedPatch (PatchData& target, const PatchData& source) const override;
};

/** The family's initial cells (see initialCellsOfModel), reached through the family's parts. */
void addInitialCellsR9 (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
} // namespace T913
