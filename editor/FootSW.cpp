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
    pressed = imageToggles ? ! pressed : false;
    if (isInside (e))
    {
        setValue (getValue() == 0 ? 1 : 0);
        notify();
    }
}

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

IncKey::IncKey (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (incrementKey, setup, imageFolder, modelFlags, 1), delta (setup.delta)
{
}

void IncKey::mouseDown (const juce::MouseEvent& e)
{
    if (accepts (e))
        pressed = true;
}

void IncKey::mouseUp (const juce::MouseEvent& e)
{
    if (! accepts (e))
        return;
    pressed = false;
    if (isInside (e))
    {
        const juce::int64 v = (juce::int64) getValue() + delta;
        setValue (v < 0 ? getMax() : (v > getMax() ? 0 : (int) v));
        notify();
    }
}
} // namespace T913
