// The shell's own images: the slider thumb, the six mouse cursors, the splash picture and the
// three pieces of the progress window.

#include "tools/builtin_images/BuiltinImageDrawers.h"

#include <cmath>

namespace T913::BuiltinImageTool
{
namespace
{
// The cursors share this pair. Ink and paper must stay far apart in brightness, because a cursor
// relies on one of them standing out from whatever lies below.
const juce::Colour kInk (0xff101010);
const juce::Colour kPaper (0xfff4f4f4);

/** Fills the path in white with a dark outline: cursors read on light and dark backgrounds. */
void drawCursorShape (juce::Graphics& g, const juce::Path& p, float outline = 1.4f)
{
    // The outline goes on after the fill and is centred on the path, so half of it, 0.7 pixels by
    // default, lies outside the shape. Paths need that much room to the image's edge.
    g.setColour (kPaper);
    g.fillPath (p);
    g.setColour (kInk);
    g.strokePath (p, juce::PathStrokeType (outline, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image drawSliderThumb()
{
    auto image = makeImage (12, 12);
    juce::Graphics g (image);
    const juce::Rectangle<float> r (0.5f, 0.5f, 11.0f, 11.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8e8e8), 0.0f, 0.0f,
                                             juce::Colour (0xff8a8a8a), 0.0f, 12.0f, false));
    g.fillRoundedRectangle (r, 2.5f);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.drawRoundedRectangle (r, 2.5f, 1.0f);
    g.setColour (juce::Colour (0xff505050));
    // Three grip lines with a pixel between them, kept clear of the rim by running from y 3 to 9.
    for (int x : { 4, 6, 8 })
        g.drawVerticalLine (x, 3.0f, 9.0f);
    return image;
}

juce::Image drawPenCursor()
{
    auto image = makeImage (24, 24);
    juce::Graphics g (image);
    // A pencil lying from the bottom right to its tip at the top left (the hotspot, 2, 2).
    juce::Path body;
    // The first point is the tip, and has to stay on the hotspot if the shape is changed. The two
    // long edges run at 45 degrees, from (8.5, 4.5) to (21.5, 17.5) and from (4.5, 8.5) to (17.5,
    // 21.5).
    body.startNewSubPath (2.0f, 2.0f);
    body.lineTo (8.5f, 4.5f);
    body.lineTo (21.5f, 17.5f);
    body.lineTo (17.5f, 21.5f);
    body.lineTo (4.5f, 8.5f);
    body.closeSubPath();
    drawCursorShape (g, body);
    g.setColour (kInk);
    // Divides the sharpened end from the shaft, joining the two points where the outline changes
    // direction.
    g.drawLine (4.5f, 8.5f, 8.5f, 4.5f, 1.2f);
    // A band near the blunt end. Its ends lie on the long edges, where x and y differ by 4, so it
    // spans the shaft exactly.
    g.drawLine (17.0f, 13.0f, 13.0f, 17.0f, 1.0f);
    juce::Path tip;
    tip.startNewSubPath (2.0f, 2.0f);
    tip.lineTo (5.0f, 3.2f);
    tip.lineTo (3.2f, 5.0f);
    tip.closeSubPath();
    g.fillPath (tip);
    return image;
}

// Returns overlapping rounded rectangles, not one merged contour. The inner edges remain in the
// path, so a caller has to stroke first and fill afterwards to hide them.
juce::Path handOutline (bool open)
{
    juce::Path p;
    if (open)
    {
        // Four spread fingers and a thumb over a round palm.
        for (int i = 0; i < 4; ++i)
            p.addRoundedRectangle (5.0f + (float) i * 3.6f, 2.5f + (i == 0 || i == 3 ? 2.0f : 0.0f), 3.2f, 11.0f, 1.6f);
        p.addRoundedRectangle (1.5f, 10.0f, 7.0f, 3.2f, 1.6f);
        p.addRoundedRectangle (4.5f, 9.0f, 15.0f, 12.0f, 4.5f);
    }
    else
    {
        // Fingers curled into the palm.
        for (int i = 0; i < 4; ++i)
            p.addRoundedRectangle (5.0f + (float) i * 3.6f, 7.0f, 3.2f, 6.0f, 1.6f);
        p.addRoundedRectangle (3.0f, 12.0f, 6.0f, 3.2f, 1.6f);
        p.addRoundedRectangle (4.5f, 10.0f, 15.0f, 11.0f, 4.5f);
    }
    return p;
}

juce::Image drawHandCursor (bool open)
{
    auto image = makeImage (24, 24);
    juce::Graphics g (image);
    auto p = handOutline (open);
    g.setColour (kInk);
    // Stroke before fill, the reverse of drawCursorShape: the fill then covers the ink along the
    // inner edges of the overlapping parts and leaves about 1.1 pixels of outline around the whole
    // hand.
    g.strokePath (p, juce::PathStrokeType (2.2f));
    g.setColour (kPaper);
    g.fillPath (p);
    g.setColour (kInk.withAlpha (0.6f));
    // The fill has just covered most of the ink between the fingers, so thin lines at x 8, 12 and
    // 16 part them again.
    for (int i = 1; i < 4; ++i)
        g.drawVerticalLine (5 + i * 4 - 1, open ? 9.0f : 10.0f, 13.0f);
    return image;
}

juce::Image drawPointingHandCursor()
{
    auto image = makeImage (24, 24);
    juce::Graphics g (image);
    juce::Path p;
    p.addRoundedRectangle (4.5f, 0.5f, 3.4f, 12.0f, 1.7f);          // the index finger, tip at 6, 0
    // The folded fingers start at y 8, well below the index finger's top at 0.5, which is what
    // makes the hand point.
    for (int i = 0; i < 3; ++i)
        p.addRoundedRectangle (8.0f + (float) i * 3.4f, 8.0f, 3.2f, 5.5f, 1.6f);
    p.addRoundedRectangle (1.0f, 12.0f, 5.5f, 3.2f, 1.6f);
    p.addRoundedRectangle (4.0f, 10.5f, 14.5f, 11.5f, 4.5f);
    g.setColour (kInk);
    // The same stroke-then-fill order as in drawHandCursor, for the same reason: the parts overlap
    // and their inner edges must not show.
    g.strokePath (p, juce::PathStrokeType (2.2f));
    g.setColour (kPaper);
    g.fillPath (p);
    return image;
}

juce::Image drawNoDropCursor()
{
    auto image = makeImage (16, 16);
    juce::Graphics g (image);
    const juce::Rectangle<float> ring (1.5f, 1.5f, 13.0f, 13.0f);
    // Ring and bar are first drawn 3.6 wide in the light colour, then 2 wide in red over it. That
    // leaves a light rim of 0.8 pixels on each side, which keeps the sign visible on dark or red
    // backgrounds.
    g.setColour (kPaper);
    g.drawEllipse (ring, 3.6f);
    g.drawLine (4.0f, 12.0f, 12.0f, 4.0f, 3.6f);
    g.setColour (juce::Colour (0xffcc1a1a));
    g.drawEllipse (ring, 2.0f);
    g.drawLine (4.3f, 11.7f, 11.7f, 4.3f, 2.0f);
    return image;
}

juce::Image drawSwapCursor()
{
    auto image = makeImage (24, 24);
    juce::Graphics g (image);
    // Two arcs around the centre (10, 10), each ending in an arrow head, pointing opposite ways.
    const juce::Point<float> c (10.0f, 10.0f);
    const float radius = 6.5f;
    for (int half = 0; half < 2; ++half)
    {
        // Angles are in radians, clockwise from the top. The first arc runs from 0.35 to about
        // 2.79 and the second is the same turned by half a circle. The gaps between them are 0.7
        // radians, about 4.5 pixels at this radius, enough for a head reaching 3.5 pixels ahead.
        const float start = (float) half * juce::MathConstants<float>::pi + 0.35f;
        const float end = start + juce::MathConstants<float>::pi - 0.7f;
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, radius, radius, 0.0f, start, end, true);
        g.setColour (kPaper);
        g.strokePath (arc, juce::PathStrokeType (4.4f));
        g.setColour (kInk);
        g.strokePath (arc, juce::PathStrokeType (2.0f));

        const auto tipPoint = c.getPointOnCircumference (radius, end);
        // A point half a radian back on the circle. The unit vector from it to the arc's end gives
        // the head's direction, close to the tangent but turned slightly outwards from the curve's
        // inside.
        const auto along = c.getPointOnCircumference (radius, end - 0.5f);
        const auto dir = (tipPoint - along) / tipPoint.getDistanceFrom (along);
        const juce::Point<float> normal (-dir.y, dir.x);
        juce::Path head;
        // The head's base is 7 pixels wide, centred on the arc's end, and its point lies 3.5
        // pixels further on.
        head.addTriangle (tipPoint + dir * 3.5f, tipPoint + normal * 3.5f, tipPoint - normal * 3.5f);
        drawCursorShape (g, head, 1.0f);
    }
    return image;
}

juce::Image drawSplash()
{
    constexpr int w = 452, h = 283;
    auto image = makeImage (w, h);
    juce::Graphics g (image);

    // The dark gradient ends at y 214, where the light band begins; this height recurs in the
    // band's code below and must change with it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d31), 0.0f, 0.0f,
                                             juce::Colour (0xff111214), 0.0f, 214.0f, false));
    g.fillRect (0, 0, w, 214);

    // A row of stylised pedals.
    const juce::Colour bodies[] = { juce::Colour (0xffd8892b), juce::Colour (0xff3f7fbf), juce::Colour (0xff8a9a3a) };
    for (int i = 0; i < 3; ++i)
    {
        // Each pedal is 54 wide at a step of 64, leaving gaps of 10, and stands 6 pixels higher
        // than the one before. The third ends at x 432, 20 pixels from the right edge.
        const juce::Rectangle<float> pedal (250.0f + (float) i * 64.0f, 70.0f - (float) i * 6.0f, 54.0f, 86.0f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The shadow is the same shape moved by (3, 4) and must be drawn before the body that
        // covers most of it.
        g.fillRoundedRectangle (pedal.translated (3.0f, 4.0f), 6.0f);
        g.setGradientFill (juce::ColourGradient (bodies[i].brighter (0.25f), pedal.getX(), pedal.getY(),
                                                 bodies[i].darker (0.4f), pedal.getX(), pedal.getBottom(), false));
        g.fillRoundedRectangle (pedal, 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawRoundedRectangle (pedal, 6.0f, 1.2f);
        for (int k = 0; k < 2; ++k)
        {
            // Knob centres lie 15 and 39 pixels from the left, so both are 15 from the nearer side
            // of the 54 pixel body.
            const auto knob = juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ pedal.getX() + 15.0f + (float) k * 24.0f, pedal.getY() + 16.0f });
            g.setColour (juce::Colour (0xff1d1d1d));
            g.fillEllipse (knob);
            g.setColour (juce::Colour (0xffe0e0e0));
            g.drawLine (knob.getCentreX(), knob.getCentreY(), knob.getCentreX() + 3.0f, knob.getY() + 1.5f, 1.4f);
        }
        g.setColour (juce::Colour (0xffc8c8c8));
        g.fillRoundedRectangle (pedal.getX() + 12.0f, pedal.getBottom() - 30.0f, pedal.getWidth() - 24.0f, 20.0f, 3.0f);
    }

    // A signal trace running through them.
    juce::Path wave;
    wave.startNewSubPath (20.0f, 176.0f);
    // The swing fades exponentially from 10 pixels at the left to about 2 at x 432, where the
    // factor is exp(-412 / 260), roughly 0.2. The trace thus stays between y 166 and 186, below
    // the pedals and above the band.
    for (int x = 20; x <= 432; x += 2)
        wave.lineTo ((float) x, 176.0f + 10.0f * std::sin ((float) x * 0.09f) * std::exp (-(float) (x - 20) / 260.0f));
    g.setColour (juce::Colour (0xffd8892b).withAlpha (0.85f));
    g.strokePath (wave, juce::PathStrokeType (2.0f));

    g.setColour (juce::Colours::white);
    // The font is looked up by name on the machine that runs the tool, so the lettering depends on
    // which fonts are installed there.
    g.setFont (juce::Font ("DejaVu Sans", 30.0f, juce::Font::bold));
    g.drawText ("YOKA", 24, 58, 210, 36, juce::Justification::centredLeft, false);
    g.setFont (juce::Font ("DejaVu Sans", 26.0f, juce::Font::plain));
    g.drawText ("Tweak&Pass", 24, 96, 220, 32, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xffb0b0b0));
    g.setFont (juce::Font ("DejaVu Sans", 12.0f, juce::Font::plain));
    g.drawText ("Editor and librarian", 26, 130, 210, 18, juce::Justification::centredLeft, false);

    // The light band where the program writes its version in black.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe6e6e6), 0.0f, 214.0f,
                                             juce::Colour (0xffc9c9c9), 0.0f, (float) h, false));
    g.fillRect (0, 214, w, h - 214);
    g.setColour (juce::Colour (0xffd8892b));
    // Covers rows 212 to 214 and so hides the seam between the dark area and the band. It has to
    // come after both.
    g.fillRect (0, 212, w, 3);
    g.setColour (juce::Colour (0xff606060));
    g.drawRect (0, 0, w, h, 1);
    return image;
}

juce::Image drawProgressFrame()
{
    auto image = makeImage (300, 79);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (52, 52, 52));
    g.setColour (juce::Colour (0xff5a5a5a));
    g.drawRect (0, 0, 300, 79, 1);
    g.setColour (juce::Colour (0xff262626));
    // The 1 pixel border leaves an inner slot of 243 x 17 starting at (28, 24). Its width equals
    // that of the progress bar image, so the two must be changed together.
    g.drawRect (27, 23, 245, 19, 1);
    return image;
}

juce::Image drawProgressBar()
{
    auto image = makeImage (243, 29);
    juce::Graphics g (image);
    const juce::Colour light (0xff4f9be0), dark (0xff2a63a8);
    g.fillAll (dark);
    // Diagonal stripes repeating every 27 pixels; 243 is a whole number of them, so the bar
    // scrolls without a seam.
    for (int x = -29; x < 243 + 29; x += 27)
    {
        juce::Path stripe;
        stripe.startNewSubPath ((float) x, 29.0f);
        stripe.lineTo ((float) x + 13.0f, 29.0f);
        stripe.lineTo ((float) x + 13.0f + 29.0f, 0.0f);
        stripe.lineTo ((float) x + 29.0f, 0.0f);
        stripe.closeSubPath();
        g.setColour (light);
        g.fillPath (stripe);
    }
    return image;
}

juce::Image drawProgressHighlight()
{
    auto image = makeImage (244, 31);
    juce::Graphics g (image);
    // White fades out over the top 15 rows and black fades in over the bottom 13, while rows 15 to
    // 17 stay fully transparent. Laid over a flat bar, this makes it look rounded.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, 15.0f, false));
    g.fillRect (0, 0, 244, 15);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), 0.0f, 18.0f,
                                             juce::Colours::black.withAlpha (0.35f), 0.0f, 31.0f, false));
    g.fillRect (0, 18, 244, 13);
    return image;
}

void drawShellImages (ImageSink& sink)
{
    sink.add ("SliderThumb", drawSliderThumb());
    sink.add ("Cursor_Pen", drawPenCursor());
    // The flag picks the hand's form: false is the closed fist, true the spread hand.
    sink.add ("Cursor_Grabbing", drawHandCursor (false));
    sink.add ("Cursor_OpenHand", drawHandCursor (true));
    sink.add ("Cursor_PointingHand", drawPointingHandCursor());
    sink.add ("Cursor_NoDrop", drawNoDropCursor());
    sink.add ("Cursor_Swap", drawSwapCursor());
    sink.add ("Splash", drawSplash());
    sink.add ("Progress_Frame", drawProgressFrame());
    sink.add ("Progress_Bar", drawProgressBar());
    sink.add ("Progress_Highlight", drawProgressHighlight());
}

// Must stay at namespace scope so that its constructor runs before main and registers the drawer;
// inside a function it would register only when that function is called.
static BuiltinImageDrawer shellImages ("shell", drawShellImages);
} // namespace
} // namespace T913::BuiltinImageTool
