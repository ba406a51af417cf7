#include "editor/Knob.h"

namespace T913
{
int fineDragValue (int anchorValue, int anchorY, int eventY, int pixelStep, int maximum) noexcept
{
    int step = juce::jmax (1, pixelStep);
    if (maximum > 0)
        while ((juce::int64) maximum * step < 300)
            step *= 2;
    return anchorValue + (anchorY - eventY) / step;
}

Knob::Knob (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (knob, setup, imageFolder, modelFlags, 48),
      finePixelStep (juce::jmax (1, setup.shiftPixelStep)),
      dragRange (setup.dragRangeNormal > 0 ? setup.dragRangeNormal : 50)
{
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    if (! accepts (e))
        return;
    anchorValue = getValue();
    anchorY = e.y;
    fineMode = e.mods.isShiftDown();
    if (e.mods.isCtrlDown() && isResetOnCtrlClick())
    {
        setValue (getDefaultValue());
        notify();
    }
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! accepts (e))
        return;

    // Each change of mode starts a new anchor, so the value does not jump.
    if (e.mods.isShiftDown() != fineMode)
    {
        fineMode = e.mods.isShiftDown();
        anchorValue = getValue();
        anchorY = e.y;
        return;
    }

    const int m = getMax();
    const int newValue = fineMode ? fineDragValue (anchorValue, anchorY, e.y, finePixelStep, m)
                                  : anchorValue + (int) ((juce::int64) m * (anchorY - e.y) / dragRange);
    if (newValue != getValue())
    {
        const int before = getValue();
        setValue (newValue);
        if (getValue() != before)
            notify();
    }
}
} // namespace T913
