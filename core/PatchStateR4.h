#pragma once

#include "core/PatchState.h"

// The R4 family's patch-group strategies: the R4Ko pair's and the artist editions'.
namespace T913
{
struct InitialCellList;

/** R4Ko and R4.8Ko (0x003). */
class PatchStateR4 : public PatchState
{
public:
    void collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                  int module, int type, bool includeEdited) const override;
    juce::uint32 getModelFlags() const override;
};

/** The artist editions (which also take the R4Ko pair's products): tag initial patches "Artist". */
class PatchStateR4Artist : public PatchStateR4
{
public:
    void initPatch (PatchData& patch) const override;
};

class PatchStateR4Pa : public PatchStateR4Artist
{
public:
    juce::uint32 getModelFlags() const override;
};

class PatchStateR4Te : public PatchStateR4Artist
{
public:
    juce::uint32 getModelFlags() const override;
};

class PatchStateR4Wo : public PatchStateR4Artist
{
public:
    juce::uint32 getModelFlags() const override;
};

/** The R4 family's strategy of one of its model bits; null for another bit. */
std::unique_ptr<PatchState> makePatchStateR4 (juce::uint32 modelFlag);

/** The family's initial cells (see initialCellsOfModel), reached through the family's parts. */
void addInitialCellsR4 (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
} // namespace T913
