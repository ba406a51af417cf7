/*
 * A press inside sets the pressed state before the owner hears of the tap; an accepted release
 * clears it with no inside test.
 */
#include "editor/YTap.h"

namespace T913
{
YTap::YTap (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (tapKey, setup, imageFolder, modelFlags, 1)
{
}

void YTap::mouseDown (const juce::MouseEvent& e)
{
    if (! accepts (e) || ! isInside (e))
        return;
    pressed = true;
    if (auto* o = getOwner())
        o->onTap (this);
}

void YTap::mouseUp (const juce::MouseEvent& e)
{
    if (accepts (e))
        pressed = false;
}
} // namespace T913
