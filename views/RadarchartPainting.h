#pragma once

#include "views/RadarchartState.h"

namespace T913
{
/** The drawing steps that the ladder chart's layouts share: the plain layout and each family's
    own. Message thread (they paint). */
namespace RadarchartPainting
{
using L = LaderLayout;

inline const juce::Colour kFrameLight (128, 128, 128);
inline const juce::Colour kMarkerRed (255, 0, 0);
constexpr float kMarkerSlack = 0.000001f;

/** A one-pixel line from one pixel to another, both included (the lines are all horizontal
    or vertical), on whole pixels. */
inline void drawLine (juce::Graphics& g, int x0, int y0, int x1, int y1)
{
    g.fillRect (juce::Rectangle<int>::leftTopRightBottom (juce::jmin (x0, x1), juce::jmin (y0, y1),
                                                          juce::jmax (x0, x1) + 1, juce::jmax (y0, y1) + 1));
}

/** A number centred in its strip, without ellipsis. */
inline void drawNumber (RadarchartLayoutView& view, juce::Graphics& g, const juce::String& text, juce::Rectangle<int> strip)
{
    if (text.isEmpty())
        return;
    g.setColour (view.numberTextColour());
    g.setFont (view.numberFont());
    g.drawText (text, strip, juce::Justification::centred, false);
}
} // namespace RadarchartPainting
} // namespace T913
