#pragma once

#include "core/PatchState.h"

// The R6v2 family's patch-group strategy.
namespace T913
{
struct InitialCellList;

/** R6Q and R6v2 (0x300): converts R6 groups; group files must carry "Version" 1 or less. */
class PatchStateR6v2 : public PatchState
{
public:
    void collectPatchesWithKeyword (const PatchSet&, juce::Array<PatchData>&, const juce::String&) const override {}
    void collectPatchesUsingType (const PatchSet&, juce::Array<PatchData>&, int, int, bool) const override {}
    juce::uint32 getModelFlags() const override;

protected:
    bool requiresGroupVersion() const override   { return true; }
    bool convertLoadedPatch (PatchData& target, const PatchData& source) const override;
};

/** The family's initial cells (see initialCellsOfModel), reached through the family's parts. */
void addInitialCellsR6v2 (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
} // namespace T913
