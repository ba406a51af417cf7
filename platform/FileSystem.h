#pragma once

#include <juce_core/juce_core.h>

// The file-system calls that JUCE has no exact form of: a listing in one order on every machine,
// checks that do not follow symbolic links, and a rename that never replaces. Any thread; nothing
// here keeps state.
namespace T913::platform
{
/** Lists the children of a folder by name, ignoring case, so that the order is the same on every
    machine and file system. */
juce::Array<juce::File> listFolderSorted (const juce::File& folder, int whatToLookFor,
                                          const juce::String& wildcard = "*");

/** Sorts files in place by name, ignoring case (ties broken by exact name). */
void sortFilesByName (juce::Array<juce::File>& files);

/** True when anything is at the path, a dangling symbolic link included. */
bool entryExists (const juce::File& file);

/** A folder that is a real folder, not a symbolic link to one. */
bool isRealFolder (const juce::File& file);

/** Renames `source` to `target` and never replaces anything that is at the target. */
bool renameWithoutReplacing (const juce::File& source, const juce::File& target);
} // namespace T913::platform
