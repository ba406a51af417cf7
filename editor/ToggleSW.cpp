/*
 * Flips a two-state value on the release, not on the press, so sliding off the switch first leaves
 * it unchanged.
 */
#include "editor/ToggleSW.h"

namespace T913
{
ToggleSW::ToggleSW (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : ToggleLed (toggle, setup, imageFolder, modelFlags)
{
}

void ToggleSW::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e))
        pressOrReset (e);
}

void ToggleSW::mouseUp (const juce::MouseEvent& e)
{
    if (! accepts (e) || ! pressed)
        return;
    pressed = false;
    if (isInside (e))
    {
        // Any value but 0 goes to 0.
        setValue (getValue() == 0 ? 1 : 0);
        notify();
    }
}
} // namespace T913
