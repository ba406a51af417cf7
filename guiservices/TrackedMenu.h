#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Message thread: shows a popup menu modally (nothing where modal loops are not built in), with
    `open` pointing at it meanwhile so that its owner can dismiss it (when the owner goes or the
    pedal changes what the menu offers); the chosen item, 0 for none. */
int showTrackedMenu (juce::PopupMenu& menu, juce::PopupMenu*& open);
} // namespace T913
