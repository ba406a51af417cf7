/*
 * Runs a time entry when the key is released inside, and passes the result to the owner.
 */
#include "editor/TimeInputBtn.h"

#include "editor/TimeInputWindow.h"

namespace T913
{
TimeInputBtn::TimeInputBtn (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (timeKey, setup, imageFolder, modelFlags, 1), runEntry (&TimeInputWindow::runModalAt)
{
}

void TimeInputBtn::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e))
        pressed = true;
}

void TimeInputBtn::mouseUp (const juce::MouseEvent& e)
{
    if (! accepts (e))
        return;
    // Cleared before the entry runs, so getFrameIndex() gives 0 while the window is open.
    pressed = false;
    if (! isInside (e) || ! runEntry)
        return;

    const int ms = runEntry (e.getScreenPosition());
    // Both 0 and the -1 of a cancelled entry are dropped; 250 ms reaches the owner as 0.25.
    if (ms > 0)
        if (auto* o = getOwner())
            o->onTimeEntered (this, ms / 1000.0);
}
} // namespace T913
