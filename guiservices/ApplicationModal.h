#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Keeps the program's other top-level windows from taking input while a dialog, message box or
    file chooser is open, and lets them take it again when it goes.

    The constructor collects every window on the desktop that is visible, is not a temporary
    window (tooltip, popup menu) and is not already held by another ApplicationModal; each then
    ignores the mouse and the keyboard, and is drawn exactly as before. The destructor gives the
    input back, in collection order. A window deleted meanwhile is skipped. Message thread. */
class ApplicationModal
{
public:
    /** forComponent: the dialog or the chooser's owner; a dialog not yet visible is not held. */
    explicit ApplicationModal (juce::Component* forComponent);
    ~ApplicationModal();

    /** True while some ApplicationModal holds the window. */
    static bool isHeld (const juce::Component& window);

    int getNumHeldWindows() const noexcept             { return held.size(); }

private:
    struct HeldWindow;
    juce::OwnedArray<HeldWindow> held;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationModal)
};
} // namespace T913
