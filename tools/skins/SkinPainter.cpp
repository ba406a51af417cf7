/*
 * Draws the controls and the unit panel entirely in code, with no source bitmaps. A painter takes
 * a cleared image from blank, lays shapes on it from back to front through one Graphics and
 * returns it; encodePng turns the result into bytes. Later shapes cover earlier ones, so the order
 * of the fills is part of the look: shadow first, then body, outline and highlight. The drawing
 * helpers leave the Graphics with another colour or gradient, so a painter sets its own again
 * after calling one. The knob and the scale behind it are separate images that line up only
 * because both take their angles from arcStart and arcEnd.
 */
#include "tools/skins/SkinPainter.h"

#include <cmath>
#include <tuple>

namespace T913::Skins
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float arcStart = -0.75f * pi;   // 7:30, JUCE angles run clockwise from 12 o'clock
// 4:30, so the full travel is 1.5 pi, or 270 degrees, with its middle at 12 o'clock.
constexpr float arcEnd = 0.75f * pi;

// Sine gives x and minus cosine gives y because angle 0 points up and y grows downward. With
// radius 10, angle 0 lands 10 above the centre and pi / 2 lands 10 to its right, which matches the
// angles addCentredArc takes.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

juce::Image blank (int width, int height)
{
    // A size of 0 or less becomes 1, so the painters still get a valid image to draw on. The last
    // argument clears the pixels, which keeps whatever is left unpainted, such as the corners
    // round a knob, transparent.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
}

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    return p;
}

// The gradient spans the path's own bounds, so both colours are reached in full whatever the size
// of the shape. Passing the lighter colour first makes a shape look raised, and passing it last
// makes it look hollow.
void fillVertical (juce::Graphics& g, const juce::Path& p, juce::Colour top, juce::Colour bottom)
{
    const auto b = p.getBounds();
    g.setGradientFill (juce::ColourGradient (top, b.getX(), b.getY(), bottom, b.getX(), b.getBottom(), false));
    g.fillPath (p);
}

/** A soft highlight spot, as light from the upper left gives on a rounded face. */
void glossSpot (juce::Graphics& g, const juce::Path& clip, juce::Point<float> at, float radius, float alpha)
{
    // Undoes the clip and the gradient on return; without it the caller's later drawing would stay
    // confined to this shape.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (clip);
    // The second point only sets the radius of the radial gradient. The fade reaches zero exactly
    // where the ellipse ends, so the spot shows no edge of its own.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (alpha), at.x, at.y,
                                             juce::Colours::transparentWhite, at.x + radius, at.y, true));
    g.fillEllipse (at.x - radius, at.y - radius, 2.0f * radius, 2.0f * radius);
}

/** The raised body shared by keys, toggles and image keys. */
void paintButtonBody (juce::Graphics& g, juce::Rectangle<float> r, bool sunk)
{
    // A fifth of the height, up to 4 pixels: a body 10 high gets corners of 2, one 30 high gets 4.
    const float corner = juce::jmin (4.0f, r.getHeight() * 0.2f);
    juce::Path body;
    body.addRoundedRectangle (r, corner);
    // The shadow goes down before the body, which then hides all but its outer fringe. A sunk body
    // casts none.
    if (! sunk)
        juce::DropShadow (juce::Colours::black.withAlpha (0.75f), 3, { 0, 1 }).drawForPath (g, body);
    // Sunk bodies swap the direction of the shading, darker at the top, so they read as pressed
    // below the surface.
    fillVertical (g, body, sunk ? juce::Colour (0xff2a2d31) : juce::Colour (0xff5b6068),
                  sunk ? juce::Colour (0xff3a3e44) : juce::Colour (0xff2b2e32));
    g.setColour (juce::Colours::black.withAlpha (0.85f));
    g.strokePath (body, juce::PathStrokeType (1.0f));
    juce::Path rim;
    // The light rim runs one pixel inside the outline, so its corner radius is one less to keep
    // the curves parallel. The limit at 0 covers bodies so low that the corner is under one pixel.
    rim.addRoundedRectangle (r.reduced (1.0f), juce::jmax (0.0f, corner - 1.0f));
    g.setColour (juce::Colours::white.withAlpha (sunk ? 0.05f : 0.16f));
    g.strokePath (rim, juce::PathStrokeType (1.0f));
}

/** A dark recessed window (displays, meters), lit from above: a faint edge along its bottom. */
juce::Rectangle<float> paintWindow (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    g.setColour (juce::Colour (0xff0b0c0d));
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    // Half a pixel up from the bottom centres the line on the last pixel row, which keeps it
    // sharp. It stops short by the corner radius at both ends so that it doesn't stick out past
    // the rounding. The rectangle is then returned unchanged for the caller to lay out its
    // contents.
    g.drawLine (r.getX() + corner, r.getBottom() - 0.5f, r.getRight() - corner, r.getBottom() - 0.5f, 1.0f);
    return r;
}

// Draws the text twice, first a dark copy one pixel lower and then the coloured one over it, which
// keeps it legible on light and dark grounds. It stays on one line: JUCE may squeeze it to 70% of
// its width before shortening it.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float height,
               juce::Colour colour, juce::Justification justification = juce::Justification::centred)
{
    g.setFont (labelFont (height));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawFittedText (text, area.translated (0, 1), justification, 1, 0.7f);
    g.setColour (colour);
    g.drawFittedText (text, area, justification, 1, 0.7f);
}

/** Text as large as fits, up to `maxHeight`: on one line, else on two (split at the space nearest
    the middle), else squeezed at the smallest legible size. */
void drawFitting (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float maxHeight,
                  juce::Colour colour)
{
    constexpr float smallest = 7.0f;
    const auto width = (float) area.getWidth();
    // Tries heights in half pixel steps from the largest down and takes the first whose width
    // fits. Only the width is tested, so the caller must pass a maxHeight that suits the height of
    // the area.
    for (float h = maxHeight; h >= smallest; h -= 0.5f)
        if (labelFont (h).getStringWidthFloat (text) <= width)
            return drawText (g, text, area, h, colour);

    // Looks for the space closest to the middle. The strict comparison keeps the earlier of two
    // equally close ones: "LOW CUT OFF" has its middle at 5 and spaces at 3 and 7, so it splits at
    // 3 into "LOW" and "CUT OFF".
    const int middle = text.length() / 2;
    int split = -1;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == ' ' && (split < 0 || std::abs (i - middle) < std::abs (split - middle)))
            split = i;
    // A split of -1 means there is no space, and 0 would leave the first line empty, so both fall
    // through to the single squeezed line. Two lines also need at least 2 * 7 + 1 = 15 pixels of
    // height.
    if (split > 0 && area.getHeight() >= 2 * (int) smallest + 1)
    {
        const auto first = text.substring (0, split), second = text.substring (split + 1);
        // Both lines share one height, starting at no more than half the area, and the wider of
        // the two decides how far it shrinks. If they are still too wide when the loop stops,
        // drawText squeezes them.
        float h = juce::jmin (maxHeight, area.getHeight() / 2.0f);
        while (h > smallest && juce::jmax (labelFont (h).getStringWidthFloat (first),
                                           labelFont (h).getStringWidthFloat (second)) > width)
            h -= 0.5f;
        // A line box is one pixel taller than the text, and the two boxes meet at the centre of
        // the area, so the block stays centred whatever height was found.
        const int lineHeight = juce::roundToInt (h) + 1;
        const int top = area.getCentreY() - lineHeight;
        drawText (g, first, area.withY (top).withHeight (lineHeight), h, colour);
        drawText (g, second, area.withY (top + lineHeight).withHeight (lineHeight), h, colour);
        return;
    }
    drawText (g, text, area, smallest, colour);
}

/** A plus or minus sign drawn as bars, crisper than a glyph at key sizes. */
void drawSign (juce::Graphics& g, juce::Rectangle<float> area, bool plus, juce::Colour colour)
{
    // Taken from the shorter side, so the sign keeps its proportions on wide keys. On a key 20
    // high and wider than that, the arm is 6.4 and the bar about 2.7 thick; small keys keep a bar
    // of at least 2 pixels.
    const float arm = juce::jmin (area.getWidth(), area.getHeight()) * 0.32f;
    const float thick = juce::jmax (2.0f, arm * 0.42f);
    const auto c = area.getCentre();
    g.setColour (colour);
    g.fillRoundedRectangle (c.x - arm, c.y - thick * 0.5f, 2.0f * arm, thick, thick * 0.3f);
    if (plus)
        g.fillRoundedRectangle (c.x - thick * 0.5f, c.y - arm, thick, 2.0f * arm, thick * 0.3f);
}

// The state must be 1 or more, as it is turned into an array index by subtracting 1. States 1 to 5
// give green, warm, red, cool and violet, and 6 starts again at green. paintSliderThumb handles 0
// itself and doesn't call this for it.
juce::Colour ledStateColour (int state)
{
    static const juce::Colour colours[] = { Palette::green, Palette::warm, Palette::red, Palette::cool, Palette::violet };
    return colours[(state - 1) % 5];
}
} // namespace

// Orders by kind, then from top to bottom and left to right, then by size. The text is compared
// only when all of those are equal. Two items of which neither is less are exactly those
// operator== calls equal, so sorting and removing duplicates agree.
bool Decor::operator< (const Decor& o) const
{
    const auto key = [] (const Decor& d)
    { return std::make_tuple ((int) d.kind, d.area.getY(), d.area.getX(), d.area.getWidth(), d.area.getHeight()); };
    if (key (*this) != key (o))
        return key (*this) < key (o);
    return text < o.text;
}

// drawFitting measures with the same default weight that drawText draws with. If one of them
// changed it, the measured widths would no longer match the drawn text.
juce::Font labelFont (float height, bool bold)
{
    return juce::Font ("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Colour accentFor (const juce::String& name, juce::Colour fallback)
{
    // The order of this table decides, not the order of the words in the name. Colour words come
    // first so that they override a category: "Cool Drive" holds both and turns out cool, not
    // warm. Words match anywhere, even inside a longer word, so "Sequencer" counts as "eq" and
    // gets green.
    static const std::pair<const char*, juce::Colour> words[] = {
        { "warm", Palette::warm },     { "cool", Palette::cool },      { "neutral", Palette::neutral },
        { "green", Palette::green },   { "violet", Palette::violet },  { "red", Palette::red },
        { "gold", Palette::gold },     { "drive", Palette::warm },     { "amp", Palette::warm },
        { "cab", Palette::warm },      { "mod", Palette::cool },       { "delay", Palette::cool },
        { "reverb", Palette::cool },   { "efx", Palette::cool },       { "comp", Palette::green },
        { "dyn", Palette::green },     { "nr", Palette::green },       { "eq", Palette::green },
        { "filter", Palette::green },  { "wah", Palette::green },      { "pedal", Palette::violet },
        { "fsunit", Palette::violet },
    };
    // Entries in the table must be lower case, since only the name is converted.
    const auto lower = name.toLowerCase();
    for (auto& [word, colour] : words)
        if (lower.contains (word))
            return colour;
    return fallback;
}

juce::Colour accentFor (const juce::String& name)
{
    // The position in this list is what the hash selects, so adding, removing or reordering
    // colours changes the accent of names that have no known word.
    static const juce::Colour spare[] = { Palette::warm, Palette::cool, Palette::green, Palette::violet, Palette::gold };
    juce::uint32 hash = 2166136261u;   // FNV-1a: the same on every machine, unlike String::hash
    // Runs over the UTF-8 bytes. The cast to unsigned matters: where char is signed, a byte above
    // 127 would extend its sign into the upper bits and give another hash. The product wraps at 32
    // bits, which is well defined for unsigned values. Upper and lower case hash differently here,
    // although the word search ignores case.
    for (auto c : name.toStdString())
        hash = (hash ^ (juce::uint8) c) * 16777619u;
    return accentFor (name, spare[hash % 5]);
}

juce::Image paintKnob (int width, int height, float fraction, juce::Colour accent)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    // Without this limit, a value out of range would carry the arc and the indicator past the ends
    // of the track.
    fraction = juce::jlimit (0.0f, 1.0f, fraction);

    // The shorter side sets all the sizes below, so the knob stays round and centred in a frame
    // that isn't square.
    const float size = (float) juce::jmin (width, height);
    const juce::Point<float> centre (width * 0.5f, height * 0.5f);
    // The radii nest inward from the edge. At size 64 the arc is 5.12 wide on a radius of 28.44,
    // which puts its outer side at 31, one pixel inside the frame. The cap then gets 22.36,
    // leaving a gap of 3.52 to the arc. The minimum widths keep small knobs readable.
    const float arcWidth = juce::jmax (2.5f, size * 0.08f);
    const float arcRadius = size * 0.5f - 1.0f - arcWidth * 0.5f;
    const float capRadius = arcRadius - arcWidth * 0.5f - juce::jmax (2.0f, size * 0.055f);
    // A fraction of 0.5 gives angle 0, straight up. The value arc, the marker and the indicator
    // line all use this one angle.
    const float angle = arcStart + fraction * (arcEnd - arcStart);
    const juce::PathStrokeType arcStroke (arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, arcStart, arcEnd, true);
    g.setColour (juce::Colour (0xff0b0c0e));
    g.strokePath (track, arcStroke);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.strokePath (track, juce::PathStrokeType (1.0f));

    if (fraction > 0.0f)
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, arcStart, angle, true);
        // A wider, faint stroke goes under the solid one as a glow. It reaches one pixel further
        // out, which uses up the margin left in arcRadius.
        g.setColour (accent.withAlpha (0.3f));
        g.strokePath (value, juce::PathStrokeType (arcWidth + 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (accent);
        g.strokePath (value, arcStroke);
    }
    // The end of the arc is marked even at 0, so the knob's position reads at a glance.
    const auto marker = onCircle (centre, arcRadius, angle);
    // Brighter than the arc when there is one; dimmed at 0, so that the lone dot doesn't look like
    // a lit value.
    g.setColour (fraction > 0.0f ? accent.brighter (0.6f) : accent.withMultipliedBrightness (0.7f));
    g.fillEllipse (marker.x - arcWidth * 0.5f, marker.y - arcWidth * 0.5f, arcWidth, arcWidth);

    // Painted after the arcs, so the cap's shadow falls across the gap and onto them.
    const auto cap = circle (centre, capRadius);
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), juce::roundToInt (size * 0.09f),
                      { 0, juce::roundToInt (size * 0.045f) }).drawForPath (g, cap);
    fillVertical (g, cap, juce::Colour (0xff6c7178), juce::Colour (0xff1f2124));
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.strokePath (cap, juce::PathStrokeType (1.0f));

    const float faceRadius = capRadius * 0.8f;
    const auto face = circle (centre, faceRadius);
    // Shaded the opposite way to the cap, darker at the top, which makes the face look slightly
    // dished inside its bright edge.
    fillVertical (g, face, juce::Colour (0xff3a3e43), juce::Colour (0xff4d5258));
    glossSpot (g, face, { centre.x - faceRadius * 0.35f, centre.y - faceRadius * 0.45f }, faceRadius, 0.16f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (face, juce::PathStrokeType (0.8f));

    const float lineWidth = juce::jmax (2.0f, size * 0.055f);
    juce::Path line;
    // The indicator starts at 28% of the cap radius and stops 1.2 pixels short of its edge. It is
    // stroked twice, the dark pass 1.6 wider, which leaves an outline of 0.8 on both sides.
    line.startNewSubPath (onCircle (centre, capRadius * 0.28f, angle));
    line.lineTo (onCircle (centre, capRadius - 1.2f, angle));
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (line, juce::PathStrokeType (lineWidth + 1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colour (0xfff7f8f9));
    g.strokePath (line, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

juce::Image paintLed (int width, int height, bool lit, juce::Colour colour)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const juce::Point<float> centre (width * 0.5f, height * 0.5f);
    const float half = juce::jmin (width, height) * 0.5f;
    // Leaves 1.5 pixels round the lens, of which the dark ring takes one. In a 12 pixel frame the
    // lens has a radius of 4.5 and the ring reaches 5.5.
    const float lens = juce::jmax (1.5f, half - 1.5f);

    if (lit)
    {
        // The halo must come before the ring and the lens, which cover its middle. It fades to
        // nothing at the edge of the frame, so it isn't cut off there.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.75f), centre.x, centre.y,
                                                 colour.withAlpha (0.0f), centre.x + half, centre.y, true));
        g.fillEllipse (centre.x - half, centre.y - half, 2.0f * half, 2.0f * half);
    }
    g.setColour (juce::Colour (0xff0a0a0b));
    g.fillPath (circle (centre, lens + 1.0f));

    const auto body = circle (centre, lens);
    // Both branches only set the gradient that the fill below uses. A lit lens is nearly white at
    // its centre and coloured towards the rim; a dark one keeps a dull trace of its colour, so the
    // kind of LED can still be told.
    if (lit)
        g.setGradientFill (juce::ColourGradient (colour.interpolatedWith (juce::Colours::white, 0.75f),
                                                 centre.x, centre.y - lens * 0.2f,
                                                 colour.darker (0.2f), centre.x + lens, centre.y, true));
    else
        g.setGradientFill (juce::ColourGradient (colour.withMultipliedBrightness (0.3f).withMultipliedSaturation (0.6f),
                                                 centre.x, centre.y - lens * 0.3f,
                                                 colour.withMultipliedBrightness (0.1f), centre.x + lens, centre.y, true));
    g.fillPath (body);
    glossSpot (g, body, { centre.x - lens * 0.3f, centre.y - lens * 0.4f }, lens * 0.6f, lit ? 0.8f : 0.35f);
    return image;
}

juce::Image paintFootSwitch (int width, int height, bool pressed)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const float radius = juce::jmin (width, height) * 0.5f - 1.0f;
    const juce::Point<float> centre (width * 0.5f, height * 0.5f);

    // The threaded collar the switch sits in; it does not move.
    const auto collar = circle (centre, radius);
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 3, { 0, 1 }).drawForPath (g, collar);
    fillVertical (g, collar, juce::Colour (0xff8d939a), juce::Colour (0xff2c2f33));
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.strokePath (collar, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xff0c0d0e));
    // The dark hole stays the same size while the cap changes. In a 40 pixel frame it has a radius
    // of 16.5 against 16 for the raised cap and 14.5 for the pressed one, so the dark ring widens
    // as the switch goes down.
    g.fillPath (circle (centre, radius - 2.5f));

    // The cap: up it stands high, bright and casts a long shadow; pressed it sinks, darkens and
    // shrinks into the collar.
    const float capRadius = pressed ? radius - 4.5f : radius - 3.0f;
    // The shift of one pixel up or down adds to the change in size. Everything on the cap is
    // placed from this centre and moves with it.
    const auto capCentre = centre.translated (0.0f, pressed ? 1.0f : -1.0f);
    const auto cap = circle (capCentre, capRadius);
    if (! pressed)
        juce::DropShadow (juce::Colours::black, 4, { 0, 3 }).drawForPath (g, cap);
    fillVertical (g, cap, pressed ? juce::Colour (0xff9aa0a7) : juce::Colour (0xffeff2f5),
                  pressed ? juce::Colour (0xff3b3f44) : juce::Colour (0xff6b7178));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (cap, juce::PathStrokeType (1.0f));

    const float topRadius = capRadius * 0.62f;
    const auto top = circle (capCentre, topRadius);
    // The top plate is shaded the opposite way to the cap around it, which sets it off as a
    // separate, slightly hollow surface.
    fillVertical (g, top, pressed ? juce::Colour (0xff4a4f55) : juce::Colour (0xff8c9299),
                  pressed ? juce::Colour (0xff7d838a) : juce::Colour (0xffdfe3e7));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (top, juce::PathStrokeType (0.8f));
    glossSpot (g, cap, capCentre.translated (-capRadius * 0.3f, -capRadius * 0.45f), capRadius * 0.7f,
               pressed ? 0.1f : 0.55f);
    return image;
}

juce::Image paintToggle (int width, int height, bool on, juce::Colour accent)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    // The margin of 2 pixels leaves room for the raised body's shadow and for the step down by one
    // when on, so neither state is cut off by the frame.
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (2.0f)
                       .translated (0.0f, on ? 1.0f : 0.0f);
    paintButtonBody (g, r, on);

    // Measured from the body and not from the frame, so the bar moves down with it. It stays at
    // least 3 pixels thick on low buttons.
    const auto bar = juce::Rectangle<float> (r.getX() + r.getWidth() * 0.22f, r.getY() + r.getHeight() * 0.2f,
                                             r.getWidth() * 0.56f, juce::jmax (3.0f, r.getHeight() * 0.16f));
    if (on)
    {
        // The glow is filled at once, while the colour set after it is left for the shared fill of
        // the bar below.
        g.setColour (accent.withAlpha (0.35f));
        g.fillRoundedRectangle (bar.expanded (2.0f), 3.0f);
        g.setColour (accent);
    }
    else
    {
        g.setColour (juce::Colour (0xff111214));
    }
    g.fillRoundedRectangle (bar, 1.5f);
    g.setColour (on ? juce::Colours::white.withAlpha (0.5f) : juce::Colours::white.withAlpha (0.08f));
    g.drawLine (bar.getX() + 1.0f, bar.getY() + 0.8f, bar.getRight() - 1.0f, bar.getY() + 0.8f, 0.8f);

    // A dot under the bar repeats the state for a glance at small sizes.
    const auto dot = juce::Rectangle<float> (0.0f, 0.0f, 4.0f, 4.0f).withCentre ({ r.getCentreX(), r.getY() + r.getHeight() * 0.65f });
    g.setColour (on ? accent.brighter (0.3f) : juce::Colour (0xff1a1b1d));
    g.fillEllipse (dot);
    return image;
}

juce::Image paintKey (int width, int height, const juce::String& label, bool pressed, juce::Colour accent)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (1.5f)
                       .translated (0.0f, pressed ? 1.0f : 0.0f);
    paintButtonBody (g, r, pressed);
    const auto colour = pressed ? accent.brighter (0.2f) : Palette::text;

    if (pressed)
    {
        // The light is strongest at the centre and gone at the left and right edges. It goes under
        // the label, which would otherwise be tinted by it.
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.35f), r.getCentreX(), r.getCentreY(),
                                                 accent.withAlpha (0.0f), r.getRight(), r.getCentreY(), true));
        g.fillRoundedRectangle (r.reduced (2.0f), 3.0f);
    }
    // Only these exact labels become drawn bars; anything longer, such as "-1", is set as text.
    if (label == "+" || label == "-")
        drawSign (g, r, label == "+", colour);
    else
        drawText (g, label, r.toNearestInt().reduced (2, 0), juce::jmin (11.0f, r.getHeight() * 0.5f), colour);
    return image;
}

juce::Image paintSliderThumb (int width, int height, int ledState)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (0.5f);
    juce::Path cap;
    cap.addRoundedRectangle (r, 2.0f);
    fillVertical (g, cap, juce::Colour (0xff7b8189), juce::Colour (0xff2d3034));
    g.setColour (juce::Colours::black);
    g.strokePath (cap, juce::PathStrokeType (1.0f));

    // Grip ridges above and below the centre line.
    for (float dy : { -0.3f, 0.3f })
    {
        const float y = r.getCentreY() + dy * r.getHeight();
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine (r.getX() + 2.0f, y, r.getRight() - 2.0f, y, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (r.getX() + 2.0f, y + 1.0f, r.getRight() - 2.0f, y + 1.0f, 1.0f);
    }
    g.setColour (juce::Colour (0xfff4f5f6));
    // The white line marks the fader's position. It comes before the LED, which covers its middle.
    g.fillRect (juce::Rectangle<float> (r.getX() + 1.5f, r.getCentreY() - 1.0f, r.getWidth() - 3.0f, 2.0f));

    // A negative state leaves a plain cap. State 0 shows an unlit LED, tinted red since it has no
    // colour of its own, and states from 1 up are lit.
    if (ledState >= 0)
    {
        const float d = juce::jmin (r.getHeight() - 4.0f, 7.0f);
        const auto lens = juce::Rectangle<float> (d, d).withCentre (r.getCentre());
        const auto colour = ledState > 0 ? ledStateColour (ledState) : Palette::red;
        // The LED frame is 4 pixels larger than the lens, and it is drawn 2 pixels further up and
        // left to keep the two centred. For a lens of 7 the frame is 11 x 11. Its transparent
        // corners leave the cap visible.
        auto led = paintLed (juce::roundToInt (d) + 4, juce::roundToInt (d) + 4, ledState > 0, colour);
        g.setColour (juce::Colour (0xff0a0a0b));
        g.fillEllipse (lens.expanded (1.0f));
        g.drawImageAt (led, juce::roundToInt (lens.getX()) - 2, juce::roundToInt (lens.getY()) - 2);
    }
    return image;
}

juce::Image paintStepDisplay (int width, int height, const juce::String& text, juce::Colour accent)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (1.5f);
    paintButtonBody (g, r, false);

    const auto window = paintWindow (g, r.reduced (3.0f, 3.5f), 2.0f);
    g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.18f), window.getCentreX(), window.getCentreY(),
                                             accent.withAlpha (0.0f), window.getRight(), window.getCentreY(), true));
    g.fillRoundedRectangle (window, 2.0f);

    // Short values get a small arrow at the right that says the key steps on when clicked; words
    // need the whole window.
    auto textArea = window.toNearestInt().reduced (1, 0);
    // Counts characters, not width: "1/4" keeps the arrow, while "SINE" has four and takes the
    // whole window.
    if (text.length() <= 3)
    {
        const float arrow = window.getHeight() * 0.3f;
        juce::Path tri;
        const float ax = window.getRight() - 3.0f, ay = window.getCentreY();
        tri.addTriangle (ax - arrow * 0.8f, ay - arrow * 0.6f, ax - arrow * 0.8f, ay + arrow * 0.6f, ax, ay);
        g.setColour (accent.withAlpha (0.55f));
        g.fillPath (tri);
        // Keeps the text clear of the arrow. In a window 20 high the arrow is 6, its base lies 7.8
        // from the right edge, and the text ends 9 from it: 1 from the inset and 8 trimmed here.
        textArea = textArea.withTrimmedRight (juce::roundToInt (arrow) + 2);
    }
    drawFitting (g, text, textArea, window.getHeight() * 0.75f, accent.brighter (0.3f));
    return image;
}

juce::Image paintMeter (int width, int height, float fraction)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto r = paintWindow (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 2.5f);

    const auto inner = r.reduced (2.5f, 3.0f);
    // Segments are about 4 pixels wide, and there is at least one. The pitch then stretches them
    // to fill the width exactly. A meter 65 wide has 60 inside, so 15 segments at a pitch of 4, of
    // which a fraction of 0.6 lights 9.
    const int segments = juce::jmax (1, (int) (inner.getWidth() / 4.0f));
    const float pitch = inner.getWidth() / (float) segments;
    const int lit = juce::roundToInt (juce::jlimit (0.0f, 1.0f, fraction) * (float) segments);
    for (int i = 0; i < segments; ++i)
    {
        // The centre of a segment picks its colour, whether or not it is lit. With 15 segments the
        // first 9 are green, the next 4 warm and the last 2 red. Unlit ones are dimmed instead of
        // left out, so the scale stays visible.
        const float where = (i + 0.5f) / (float) segments;
        const auto colour = where < 0.6f ? Palette::green : where < 0.85f ? Palette::warm : Palette::red;
        g.setColour (i < lit ? colour : colour.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.6f));
        // One pixel less than the pitch leaves a dark gap between neighbours.
        g.fillRect (juce::Rectangle<float> (inner.getX() + i * pitch, inner.getY(), pitch - 1.0f, inner.getHeight()));
    }
    return image;
}

juce::Image paintValueImage (int width, int height, const juce::String& name, juce::Colour accent)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    const auto r = paintWindow (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 3.0f);

    const auto area = r.reduced (5.0f, 5.0f);
    const auto lower = name.toLowerCase();
    juce::Path wave;
    const float x0 = area.getX(), x1 = area.getRight(), top = area.getY(), bottom = area.getBottom();
    const float mid = area.getCentreY(), w = area.getWidth();
    // These tests look for a word anywhere in the whole name, including anything before a colon,
    // and the first that matches wins. The order of the branches therefore matters for names that
    // hold several of the words. Two periods are drawn here, each a ramp with a vertical edge
    // after the first.
    if (lower.contains ("up") || lower.contains ("saw"))
    {
        wave.startNewSubPath (x0, bottom);
        wave.lineTo (x0 + w * 0.5f, top);
        wave.lineTo (x0 + w * 0.5f, bottom);
        wave.lineTo (x1, top);
    }
    else if (lower.contains ("down"))
    {
        wave.startNewSubPath (x0, top);
        wave.lineTo (x0 + w * 0.5f, bottom);
        wave.lineTo (x0 + w * 0.5f, top);
        wave.lineTo (x1, bottom);
    }
    else if (lower.contains ("tri"))
    {
        // Starts and ends on the centre line, with the peak at a quarter and the trough at three
        // quarters, so one whole period is shown.
        wave.startNewSubPath (x0, mid);
        wave.lineTo (x0 + w * 0.25f, top);
        wave.lineTo (x0 + w * 0.75f, bottom);
        wave.lineTo (x1, mid);
    }
    else if (lower.contains ("square") || lower.contains ("pulse"))
    {
        wave.startNewSubPath (x0, bottom);
        wave.lineTo (x0, top);
        wave.lineTo (x0 + w * 0.5f, top);
        wave.lineTo (x0 + w * 0.5f, bottom);
        wave.lineTo (x1, bottom);
        wave.lineTo (x1, top);
    }
    else if (lower.contains ("sin"))
    {
        // One period in 32 straight pieces. The sine is subtracted because y grows downward, so
        // the curve rises first: step 8 reaches the top and step 24 the bottom.
        wave.startNewSubPath (x0, mid);
        for (int i = 1; i <= 32; ++i)
            wave.lineTo (x0 + w * (float) i / 32.0f, mid - (bottom - mid) * std::sin (2.0f * pi * (float) i / 32.0f));
    }

    // The path is still empty only when no waveform word was found, so this is the fallback for
    // other names.
    if (wave.isEmpty())
    {
        // Shows just the part after the last colon; a name without a colon is kept whole.
        auto text = name.fromLastOccurrenceOf (":", false, false);
        drawText (g, text, r.toNearestInt().reduced (3, 1), r.getHeight() * 0.5f, accent);
        return image;
    }
    g.setColour (accent.withAlpha (0.3f));
    g.strokePath (wave, juce::PathStrokeType (3.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    g.setColour (accent.brighter (0.2f));
    g.strokePath (wave, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    return image;
}

namespace
{
void paintKnobScale (juce::Graphics& g, juce::Rectangle<int> knob)
{
    const auto centre = knob.toFloat().getCentre();
    // Starts one pixel outside the knob's frame, so the knob image drawn on top doesn't cover the
    // ticks. The end ticks reach 5 pixels beyond that frame, which the layout has to leave free.
    const float inner = juce::jmin (knob.getWidth(), knob.getHeight()) * 0.5f + 1.0f;
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven ticks divide the same travel as paintKnob into tenths, so tick 5 stands at 12
        // o'clock, where the indicator points at a fraction of 0.5.
        const float angle = arcStart + (arcEnd - arcStart) * (float) i / 10.0f;
        const bool end = i == 0 || i == 10;
        g.setColour (end ? Palette::textDim : Palette::textDim.withAlpha (0.45f));
        g.drawLine (juce::Line<float> (onCircle (centre, inner, angle), onCircle (centre, inner + (end ? 4.0f : 2.5f), angle)),
                    end ? 1.4f : 1.0f);
    }
}

void paintSliderTrack (juce::Graphics& g, juce::Rectangle<int> slider)
{
    const auto r = slider.toFloat();
    // The slot starts 5 pixels below the top and ends 6 above the bottom, hence the 11 taken off
    // its height.
    const auto slot = juce::Rectangle<float> (r.getCentreX() - 2.0f, r.getY() + 5.0f, 4.0f, r.getHeight() - 11.0f);
    g.setColour (juce::Colour (0xff08090a));
    g.fillRoundedRectangle (slot, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.drawLine (slot.getX(), slot.getBottom() + 0.5f, slot.getRight(), slot.getBottom() + 0.5f, 1.0f);
    for (int i = 0; i <= 10; ++i)
    {
        // Counts from the bottom up. A slider 111 high has a slot of 100, so ticks are 10 apart.
        // The ticks at 0, 5 and 10 are longer and brighter.
        const float y = slot.getBottom() - slot.getHeight() * (float) i / 10.0f;
        const float len = (i % 5 == 0) ? 5.0f : 3.0f;
        g.setColour (Palette::textDim.withAlpha (i % 5 == 0 ? 0.8f : 0.4f));
        g.drawLine (slot.getX() - 2.0f - len, y, slot.getX() - 2.0f, y, 1.0f);
        g.drawLine (slot.getRight() + 2.0f, y, slot.getRight() + 2.0f + len, y, 1.0f);
    }
}

void paintJack (juce::Graphics& g, juce::Point<float> centre, const juce::String& label)
{
    const auto nut = circle (centre, 7.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 3, { 0, 1 }).drawForPath (g, nut);
    fillVertical (g, nut, juce::Colour (0xffa3a9b0), juce::Colour (0xff3d4146));
    g.setColour (juce::Colours::black);
    g.strokePath (nut, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xff050506));
    g.fillPath (circle (centre, 3.6f));
    // The label box is 24 x 10 and ends 9 pixels above the centre, 2 clear of the nut's radius of
    // 7.
    drawText (g, label, juce::Rectangle<int> (juce::roundToInt (centre.x) - 12, juce::roundToInt (centre.y) - 19, 24, 10),
              8.0f, Palette::textDim);
}

void paintScrew (juce::Graphics& g, juce::Point<float> centre)
{
    const auto head = circle (centre, 2.6f);
    fillVertical (g, head, juce::Colour (0xff9ca2a9), juce::Colour (0xff3a3e43));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (head, juce::PathStrokeType (0.7f));
    g.drawLine (centre.x - 1.8f, centre.y + 1.0f, centre.x + 1.8f, centre.y - 1.0f, 0.9f);
}
} // namespace

juce::Image paintBackground (const BackgroundDesign& design)
{
    auto image = blank (design.width, design.height);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    juce::Path panel;
    // The inset of half a pixel centres the one pixel outline on the outermost pixels; on the bare
    // bounds half of it would be cut off.
    panel.addRoundedRectangle (bounds.reduced (0.5f), 7.0f);
    fillVertical (g, panel, Palette::panelTop, Palette::panelBottom);
    {
        // Brushed metal: faint horizontal streaks from a fixed pseudo-random sequence.
        juce::Graphics::ScopedSaveState state (g);
        // Keeps the streaks, which are full-width rectangles, out of the transparent rounded
        // corners. The clip ends with this block.
        g.reduceClipRegion (panel);
        juce::uint32 seed = 0x2545f491u;
        for (int y = 1; y < design.height - 1; ++y)
        {
            // Restarts from the same seed on each call and wraps at 32 bits, so a given height
            // always has the same streaks. Changing a constant changes every background.
            seed = seed * 1664525u + 1013904223u;
            // The top byte sets the strength, from 0 to 0.045, and a separate bit picks white or
            // black. Black streaks are 1.5 times as strong, up to 0.0675.
            const float alpha = (float) ((seed >> 24) & 0xff) / 255.0f * 0.045f;
            g.setColour ((seed & 0x100) != 0 ? juce::Colours::white.withAlpha (alpha) : juce::Colours::black.withAlpha (alpha * 1.5f));
            g.fillRect (0, y, design.width, 1);
        }
    }
    g.setColour (juce::Colours::black);
    g.strokePath (panel, juce::PathStrokeType (1.0f));
    juce::Path rim;
    rim.addRoundedRectangle (bounds.reduced (1.5f), 6.0f);
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.strokePath (rim, juce::PathStrokeType (1.0f));
    g.setColour (design.accent.withAlpha (0.7f));
    g.fillRect (juce::Rectangle<float> (8.0f, bounds.getBottom() - 3.0f, bounds.getWidth() - 16.0f, 1.5f));

    if (! design.controlArea.isEmpty())
    {
        const auto area = design.controlArea.toFloat().reduced (0.5f);
        g.setColour (juce::Colours::black.withAlpha (0.2f));
        g.fillRoundedRectangle (area, 5.0f);
        // A dark line along the top and a light one along the bottom make the area look sunk into
        // the panel.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawLine (area.getX() + 4.0f, area.getY(), area.getRight() - 4.0f, area.getY(), 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawLine (area.getX() + 4.0f, area.getBottom(), area.getRight() - 4.0f, area.getBottom(), 1.0f);
    }

    if (! design.titleArea.isEmpty())
    {
        const auto plate = design.titleArea.toFloat();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e0f11), 0.0f, plate.getY(),
                                                 juce::Colour (0xff1c1e21), 0.0f, plate.getBottom(), false));
        g.fillRoundedRectangle (plate, 4.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawLine (plate.getX() + 3.0f, plate.getBottom() + 0.5f, plate.getRight() - 3.0f, plate.getBottom() + 0.5f, 1.0f);
        g.setColour (design.accent);
        g.fillRoundedRectangle (plate.getX() + 3.0f, plate.getY() + 4.0f, 3.0f, plate.getHeight() - 8.0f, 1.5f);

        // A chevron at the right: the strip opens the type chooser.
        const float cx = plate.getRight() - 10.0f, cy = plate.getCentreY();
        juce::Path chevron;
        chevron.addTriangle (cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
        g.setColour (Palette::textDim);
        g.fillPath (chevron);

        // The trims match the ornaments: the accent bar ends 6 pixels from the left, inside the
        // 12, and the chevron begins 14 from the right, inside the 20. Moving either means
        // changing the trim with it.
        drawText (g, design.title, design.titleArea.withTrimmedLeft (12).withTrimmedRight (20),
                  juce::jmin (13.0f, plate.getHeight() * 0.62f), Palette::text, juce::Justification::centredLeft);
    }

    paintScrew (g, { 6.5f, bounds.getBottom() - 8.5f });
    paintScrew (g, { bounds.getRight() - 6.5f, bounds.getBottom() - 8.5f });

    // Comes after the panel, the control area and the title plate, so that scales, tracks and
    // labels lie on top of them. Items are painted in list order, and a later one covers an
    // earlier one where they overlap.
    for (auto& d : design.decor)
    {
        switch (d.kind)
        {
            case Decor::Kind::knobScale:   paintKnobScale (g, d.area); break;
            case Decor::Kind::sliderTrack: paintSliderTrack (g, d.area); break;
            case Decor::Kind::label:
                // Labels narrower than 36 pixels use a height of 9 instead of 10, and a lower area
                // reduces it further.
                drawText (g, d.text, d.area, juce::jmin (d.area.getWidth() < 36 ? 9.0f : 10.0f, (float) d.area.getHeight()), Palette::textDim);
                break;
        }
    }

    // Jack sockets where the chain's cables plug in (a jack is 34 x 78 from its position; the
    // cable runs 36 pixels below the jack row).
    for (auto& p : design.inputs)
        paintJack (g, { p.x + 9.0f, p.y + 36.0f }, "IN");
    // The two kinds mirror each other in the 34 pixel width: an input's socket is 9 from the left
    // edge, an output's 34 - 25 = 9 from the right.
    for (auto& p : design.outputs)
        paintJack (g, { p.x + 25.0f, p.y + 36.0f }, "OUT");
    return image;
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    // Returns the bytes as a block of their own, which stays valid after the stream is gone.
    return out.getMemoryBlock();
}
} // namespace T913::Skins
