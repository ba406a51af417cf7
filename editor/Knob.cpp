/*
 * Turns vertical mouse movement into knob values, measured from an anchor instead of the previous
 * event.
 */
#include "editor/Knob.h"

namespace T913
{
int fineDragValue (int anchorValue, int anchorY, int eventY, int pixelStep, int maximum) noexcept
{
    int step = juce::jmax (1, pixelStep);
    // A maximum of 100 with step 1 doubles to 2 and then 4, as 400 reaches 300. A maximum of 0
    // must skip the loop, which would never end.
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
    if (accepts (e))
        beginDrag (e);
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! accepts (e) || reanchorOnModeChange (e))
        return;

    // With maximum 100 and drag range 50, moving up 10 pixels adds 20; the 64-bit product avoids
    // overflow.
    const int m = getMax();
    dragTo (drag.fine ? fineDragValue (drag.value, drag.y, e.y, finePixelStep, m)
                      : drag.value + (int) ((juce::int64) m * (drag.y - e.y) / dragRange));
}
} // namespace T913
