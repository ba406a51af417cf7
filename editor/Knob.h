#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** A rotary knob of 49 frames (or the layout's count): a vertical drag turns it, a full drag
    range covering the whole range; with Shift held a fine mode moves one step per few pixels;
    a Ctrl-click resets it when the layout allows. Used by the unit panels and the total panel. */
class Knob : public CtrlBase
{
public:
    Knob (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    int getDragRange() const noexcept       { return dragRange; }
    int getFinePixelStep() const noexcept   { return finePixelStep; }

private:
    const int finePixelStep;
    const int dragRange;
};

/** The fine-mode drag shared by knobs and sliders: pixels per step start at `pixelStep` and
    double while the whole range would take fewer than 300 pixels. */
int fineDragValue (int anchorValue, int anchorY, int eventY, int pixelStep, int maximum) noexcept;
} // namespace T913
