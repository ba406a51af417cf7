#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** What the keys do in one of the program's dialogs, said in one place per dialog: the content of
    a dialog window (YDialogWindow, message boxes included) implements it, and the window hands it
    every key that no child of the content used while the window's modal loop runs. Return
    presses the dialog's default button where it has one, Escape its cancel (or only) button; a
    dialog may take more keys (the store dialog's arrows step its slot). The dialogs' buttons take
    no keyboard focus, so these keys reach the window whichever button was clicked last.
    Message thread. */
class DialogKeys
{
public:
    virtual ~DialogKeys() = default;

    /** True when the dialog used the key. */
    virtual bool dialogKeyPressed (const juce::KeyPress& key) = 0;

    /** What a dialog window does with a key that reached it: the content's keys while the
        window's modal loop runs (keys after the loop was ended, a second Return, press nothing
        more); true when used. */
    static bool routeToContent (juce::ResizableWindow& window, const juce::KeyPress& key)
    {
        auto* keys = dynamic_cast<DialogKeys*> (window.getContentComponent());
        return keys != nullptr && window.isCurrentlyModal() && keys->dialogKeyPressed (key);
    }

    static bool isReturn (const juce::KeyPress& key)  { return key == juce::KeyPress (juce::KeyPress::returnKey); }
    static bool isEscape (const juce::KeyPress& key)  { return key == juce::KeyPress (juce::KeyPress::escapeKey); }
};
} // namespace T913
