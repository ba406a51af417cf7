/*
 * Shows a value as a picture, either as a passive display or as a key that steps through the
 * values on release and notifies of each step.
 */
#include "editor/ImgKey.h"

namespace T913
{
ImgPrm::ImgPrm (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (imageParam, setup, imageFolder, modelFlags, 0)
{
    setActive (false);
}

ImgKey::ImgKey (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (imageParam, setup, imageFolder, modelFlags, 0)
{
}

void ImgKey::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e))
        pressOrReset (e);
}

void ImgKey::mouseUp (const juce::MouseEvent& e)
{
    // A release counts only after a press that set pressed, so one that follows a reset changes
    // nothing.
    if (! accepts (e) || ! pressed)
        return;
    pressed = false;
    if (isInside (e))
    {
        const int next = getValue() + 1;
        // With a maximum of 3 the values run 0, 1, 2, 3 and back to 0.
        setValue (next > getMax() ? 0 : next);
        notify();
    }
}
} // namespace T913
