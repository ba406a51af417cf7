// The chain view's two scroll arrows (27 x 30), each in a quiet form for the normal state and a
// lit form for hover and press.
#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
constexpr int kWidth = 27, kHeight = 30;

/** A rounded dark plate with a triangle pointing left (or right), lit or quiet. */
juce::Image drawArrow (bool pointsLeft, bool lit)
{
    auto image = makeImage (kWidth, kHeight);
    juce::Graphics g (image);
    const auto plate = juce::Rectangle<float> (1.0f, 1.0f, (float) kWidth - 2.0f, (float) kHeight - 2.0f);
    const auto top = lit ? juce::Colour (0xff5a6a7a) : juce::Colour (0xff303438);
    const auto bottom = lit ? juce::Colour (0xff2c3a48) : juce::Colour (0xff181a1c);
    g.setGradientFill (juce::ColourGradient (top.withAlpha (0.92f), 0.0f, plate.getY(), bottom.withAlpha (0.92f),
                                             0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (lit ? juce::Colour (0xffa8d0f0) : juce::Colour (0xff707880));
    g.drawRoundedRectangle (plate.reduced (0.5f), 5.0f, 1.0f);

    const float cx = (float) kWidth * 0.5f, cy = (float) kHeight * 0.5f, half = 7.0f, depth = 6.0f;
    juce::Path arrow;
    if (pointsLeft)
        arrow.addTriangle (cx - depth, cy, cx + depth * 0.6f, cy - half, cx + depth * 0.6f, cy + half);
    else
        arrow.addTriangle (cx + depth, cy, cx - depth * 0.6f, cy - half, cx - depth * 0.6f, cy + half);
    if (lit)
    {
        g.setColour (juce::Colour (0x6090d0ff));
        g.strokePath (arrow, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved));
    }
    g.setColour (lit ? juce::Colours::white : juce::Colour (0xffc8ccd0));
    g.fillPath (arrow);
    return image;
}

void drawScrollArrows (ImageSink& sink)
{
    sink.add ("FxScrollLeft", drawArrow (true, false));
    sink.add ("FxScrollLeftLit", drawArrow (true, true));
    sink.add ("FxScrollRight", drawArrow (false, false));
    sink.add ("FxScrollRightLit", drawArrow (false, true));
}

BuiltinImageDrawer scrollArrows ("scroll_arrows", drawScrollArrows);
} // namespace
} // namespace T913::BuiltinImageTool
