#pragma once

#include <juce_core/juce_core.h>

// The names the tree gives to groups made from a pedal's areas and to its files of the Temporary
// folder. Each takes the first number from 1 to 100000 ("%03d": 001, ..., 999, 1000) whose file
// does not exist yet. Message thread.
namespace T913
{
/** "User Area nnn" (area 0) or "Preset Area nnn" (area 1), free in the folder for the model's
    group extension; the base and a time stamp when every number is taken, empty for another
    area. */
juce::String uniqueAreaGroupName (int area, const juce::String& folder, int modelFlags);

/** The Temporary folder's file for a group read from a pedal: "User Patch nnn" or "Preset Patch
    nnn" with the model's group extension. */
juce::String uniqueAreaTempPath (int area, int modelFlags);

/** base + " " + the first free "%03d" number in the folder for the extension (without its dot);
    empty when every number is taken. */
juce::String uniqueNumberedName (const juce::String& base, const juce::String& folder, const juce::String& extension);
} // namespace T913
