// The chain view's floor pieces: the floor texture tiled under the units, the cable strip that
// runs along the jack row, and the highlight bar (middle tile and two caps) over chosen units.
#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
/** Dark stage boards: planks of slightly different tone with a grain of fixed pseudo-random
    streaks, so every build draws the same pixels. */
juce::Image drawFloorTexture()
{
    constexpr int w = 1500, h = 143;
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    juce::Random random (0x5EED);
    const int plankHeight = 143 / 5;
    for (int p = 0; p * plankHeight < h; ++p)
    {
        const auto base = juce::Colour (0xff2a2623).withBrightness (0.13f + 0.03f * (float) (p % 3));
        const int y = p * plankHeight;
        g.setGradientFill (juce::ColourGradient (base.brighter (0.15f), 0.0f, (float) y, base.darker (0.2f),
                                                 0.0f, (float) (y + plankHeight), false));
        g.fillRect (0, y, w, plankHeight);
        for (int s = 0; s < 90; ++s)
        {
            const int sx = random.nextInt (w), sy = y + 2 + random.nextInt (juce::jmax (1, plankHeight - 4));
            const int len = 40 + random.nextInt (260);
            g.setColour ((random.nextBool() ? juce::Colours::black : juce::Colours::white).withAlpha (0.05f + 0.05f * random.nextFloat()));
            g.drawHorizontalLine (sy, (float) sx, (float) juce::jmin (w, sx + len));
        }
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawHorizontalLine (y, 0.0f, (float) w);
        const int seam = (p * 577) % w;
        g.drawVerticalLine (seam, (float) y, (float) (y + plankHeight));
    }
    return image;
}

/** A black cable with a soft highlight and shadow, stretched along the jack row at the height of
    the units' jacks. */
juce::Image drawCableStrip()
{
    auto image = makeImage (56, 63);
    juce::Graphics g (image);
    // The jacks' holes sit 61 pixels down the strip (the strip starts 22 pixels above the jack row).
    const float top = 54.0f, thickness = 8.0f;
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (0.0f, top + 2.0f, 56.0f, 63.0f - top - 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3e), 0.0f, top, juce::Colour (0xff0c0c0e),
                                             0.0f, top + thickness, false));
    g.fillRect (0.0f, top, 56.0f, thickness);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawHorizontalLine ((int) top + 2, 0.0f, 56.0f);
    return image;
}

void fillBar (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffc24a), 0.0f, r.getY(), juce::Colour (0xffc86a00),
                                             0.0f, r.getBottom(), false));
    g.fillRect (r);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawHorizontalLine ((int) r.getY() + 1, r.getX(), r.getRight());
}

juce::Image drawHighlightMiddle()
{
    auto image = makeImage (116, 12);
    juce::Graphics g (image);
    fillBar (g, { 0.0f, 2.0f, 116.0f, 8.0f });
    return image;
}

/** A cap: the bar's end rounded off at one side, the rest of it plain bar. */
juce::Image drawHighlightCap (int width, bool left)
{
    auto image = makeImage (width, 12);
    juce::Graphics g (image);
    juce::Path end;
    end.addRoundedRectangle (0.0f, 1.0f, (float) width, 10.0f, 5.0f);
    g.saveState();
    g.reduceClipRegion (end);
    fillBar (g, { 0.0f, 1.0f, (float) width, 10.0f });
    g.restoreState();
    // The inner side joins the middle tile: square it off there.
    fillBar (g, { left ? (float) width - 12.0f : 0.0f, 2.0f, 12.0f, 8.0f });
    g.setColour (juce::Colour (0xff7a3f00));
    g.fillEllipse (left ? 6.0f : (float) width - 12.0f, 3.0f, 6.0f, 6.0f);
    return image;
}

void drawFloorImages (ImageSink& sink)
{
    sink.add ("FloorTexture", drawFloorTexture());
    sink.add ("FloorCable", drawCableStrip());
    sink.add ("FloorHighlight", drawHighlightMiddle());
    sink.add ("FloorHighlightLeft", drawHighlightCap (62, true));
    sink.add ("FloorHighlightRight", drawHighlightCap (53, false));
}

BuiltinImageDrawer floorImages ("floor", drawFloorImages);
} // namespace
} // namespace T913::BuiltinImageTool
