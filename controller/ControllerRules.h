#pragma once

#include <juce_core/juce_core.h>

// Model rules the controller applies. Pure functions; any thread.
namespace T913
{
class MidiDeviceData;

/** The order of the connected pedals in the device list and the editor tabs: the smallest connection rank (the model table's order of connected devices) of the models the
    flags hold; the count of models (after all of them) when none. */
int connectionOrderRank (juce::uint32 modelFlags) noexcept;

/** Sorts into the model table's connection order, keeping the relative order of connections of
    one model. Connections of no listed model go to the end, as they stand. Null entries count as such. */
void sortConnectionsByModel (juce::Array<MidiDeviceData*>& connections);

/** The same order over plain model flags (the rule itself, without connections). */
void sortModelFlagsByConnectionOrder (juce::Array<juce::uint32>& flags);

/** The application command id of the Display menu's model-family check; 0 for flags of no
    family (nothing is invoked then). */
int modelCheckCommandId (juce::uint32 modelFlags) noexcept;

/** Whether a bank and patch number that a pedal reported name a place of the model's memory:
    the patch number below the model's patch count, the bank a MIDI data byte, and for the R4
    family one of its two areas (0 user, 1 preset). Patch sets are indexed by these. */
bool isPedalPlaceOfModel (juce::uint32 modelFlags, int bank, int patchNumber) noexcept;

/** The model masks that a settings index (0 to 7) of the Display menu's model list stands for:
    0 gives 0x001 and 0x002, 7 gives 0x100 and 0x200; empty outside 0..7. */
juce::Array<juce::uint32> masksOfCheckIndex (int checkIndex);
} // namespace T913
