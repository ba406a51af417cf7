/*
 * Steps a value by a fixed amount when the mouse is released over the key.
 */
#include "editor/IncKey.h"

namespace T913
{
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
        // Added in 64 bits so the sum cannot overflow. Wrapping goes to the opposite end without
        // carrying the excess: with maximum 10, 9 plus 3 gives 0.
        const juce::int64 v = (juce::int64) getValue() + delta;
        setValue (v < 0 ? getMax() : (v > getMax() ? 0 : (int) v));
        notify();
    }
}
} // namespace T913
