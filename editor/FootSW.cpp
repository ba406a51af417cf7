/*
 * Turns mouse presses and releases into a 0 or 1 value and a picture frame.
 */
#include "editor/FootSW.h"

namespace T913
{
FootSW::FootSW (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (pushKey, setup, imageFolder, modelFlags, 1), imageToggles (setup.notChangeImgByMouseDown)
{
}

void FootSW::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e) && ! imageToggles)
        pressed = true;
}

void FootSW::mouseUp (const juce::MouseEvent& e)
{
    if (! accepts (e))
        return;
    // Runs before the inside test, so a release outside still updates the picture but leaves the
    // value alone.
    pressed = imageToggles ? ! pressed : false;
    if (isInside (e))
    {
        setValue (getValue() == 0 ? 1 : 0);
        notify();
    }
}
} // namespace T913
