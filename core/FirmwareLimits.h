#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

namespace T913
{
/** One entry of a firmware-limit list: a firmware version number and the highest device effect
    number that version plays. */
struct MaxTypeNoPerVersionInfo
{
    int version = -1;
    int maxEffectNumber = -1;
};

using MaxTypeNoPerVersionList = juce::Array<MaxTypeNoPerVersionInfo>;

/** "<model resource folder>/MaxTypeNoPerVersion.xml". */
juce::String maxTypeFilePathOfModel (juce::uint32 modelFlags);

/** "a.b" -> a * 100 + b (a missing piece counts 0): 1.10 -> 110, 1.5 -> 105. False, with the
    number untouched, when a piece or the number lies beyond the int range: such a version is
    unreadable. */
bool versionNumberOf (const juce::String& versionText, int& number) noexcept;
/** The same number, or -1 for an unreadable version (which no entry of a list is at or below). */
int versionNumberOf (const juce::String& versionText) noexcept;

/** Appends the file's entries ("Info" elements: attribute "version", text = highest number) in
    file order; an entry with an unreadable version is skipped (logged). False when the file is
    missing (logged). */
bool loadMaxTypeList (juce::uint32 modelFlags, MaxTypeNoPerVersionList& list);

/** The limit of a firmware version: an empty text gives the last entry's value; otherwise the
    last entry whose version is at or below the text's, or the first entry when none is. -1 for an
    empty list, so that nothing passes. */
int maxEffectNumberForVersion (const juce::String& versionText, const MaxTypeNoPerVersionList& list);

/** The program-wide list of a model with limits (R6, L6, R9, R6v2 family), read on first use
    while empty (a missing file is tried again at every use). Message thread. */
const MaxTypeNoPerVersionList& maxTypeListOfModel (juce::uint32 modelFlags);

/** Whether every effect module of the grid holds an effect that the firmware version knows. R4
    family always; R6, L6, R9, R6v2 family by the model's list (a null grid fits); false for other
    flags. */
bool patchFitsFirmware (const EditBuf* editBuf, juce::uint32 modelFlags, const juce::String& firmwareVersion);

/** Forgets the loaded limit lists (tests). */
void resetFirmwareLimitLists();
} // namespace T913
