#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Where a dialog of ours goes on the screen: above the window it belongs to. A window manager
    may put a new window that does not take the focus at once below the focused one (openbox
    does), which would hide a modal dialog behind a maximised main window; a dialog that names
    its owner comes up and stays above it. Message thread. */
struct DialogOwner
{
    /** The window a dialog opening now belongs to: the foremost modal window of ours (a box
        over a dialog), else the active top-level window, else the main window (the first
        visible document window that is not a dialog); never the dialog itself; null when
        there is none. */
    static juce::Component* find (const juce::Component& dialog);

    /** Tells the window manager that the dialog belongs to the owner (on X: the owner as its
        WM_TRANSIENT_FOR and a dialog's window type). Call once the dialog is on the desktop and
        before it shows. Nothing happens without an owner or without native windows. */
    static void keepAbove (juce::Component& dialog, const juce::Component* owner);
};
} // namespace T913
