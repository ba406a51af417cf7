#pragma once

#include "controller/ControllerCalls.h"

#include <juce_core/juce_core.h>

namespace T913
{
struct EditBuf;
class SP_PatchViewBase;

/** The name goes to the pedal's edit buffer letter by letter, padded with blanks to the length of
    the shown group's model (`shownFlags`); `groupFlags` picks the name's module. Message thread. */
void sendPatchName (ControllerCalls calls, const juce::String& name, juce::uint32 groupFlags, juce::uint32 shownFlags);

/** A rename's store from a view: the shown group's slot `index` already carries the new name,
    `before` is the slot as it was. True when stored. Otherwise (the pedal refused the store, which
    the store reported) the slot and its file hold `before` again and the pedal's edit buffer,
    which took the new name letter by letter, takes the old one back: the views, the title and the
    pedal name the patch as the pedal keeps it. Message thread. */
bool storeRename (SP_PatchViewBase& view, ControllerCalls calls, int index, const juce::String& name, const EditBuf& before);
} // namespace T913
