#pragma once

#include "core/PatchStateR6.h"

// The L6's patch-group strategy (the R6's, with its own model).
namespace T913
{
struct InitialCellList;

/** L6 (0x040): the R6's grid size and searches. */
class PatchStateL6 : public PatchStateR6
{
public:
    juce::uint32 getModelFlags() const override;
};

/** The family's initial cells (see initialCellsOfModel), reached through the family's parts. */
void addInitialCellsL6 (juce::uint32 modelFlags, bool forTest, InitialCellList& cells);
} // namespace T913
