// The editor's total panel and its store dialog: the panel backgrounds (common, R4, L6), the
// Store and mode buttons, and the dialog's Apply All toggle, slot steppers and arrow.
#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
// These sizes drive the plate, its rim and its streaks, but the knob bounds and slot places in the
// three panel functions are literal pixels in a 100 x 146 plate, so a new size means placing those
// again.
constexpr int kPanelW = 100, kPanelH = 146;
// Shared by the slots and both kinds of key, so a key and its socket keep matching. The lamp
// positions in modeKey are literals and do not follow.
constexpr int kButtonW = 36, kButtonH = 22;

/** A brushed dark plate with a bevelled rim and an accent line under its top edge. */
juce::Image panelPlate (juce::Colour accent)
{
    auto image = makeImage (kPanelW, kPanelH);
    juce::Graphics g (image);
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, (float) kPanelW, (float) kPanelH);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff4a4a4f), 0.0f, juce::Colour (0xff26262a), (float) kPanelH));
    g.fillRect (r);

    // The fixed seed gives the same streaks on every run, and since each call starts its own
    // generator, all three panels get the same grain.
    juce::Random random (0x707A1);
    // Rows 2, 4 ... 142 get a streak, 71 in all; the rows between show the bare gradient. Alpha
    // stays between 0.025 and 0.045, so the streaks only tint it.
    for (int y = 2; y < kPanelH - 2; y += 2)
    {
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.025f + 0.02f * random.nextFloat()));
        g.drawHorizontalLine (y, 2.0f, (float) kPanelW - 2.0f);
    }

    // Light top and left edges against dark bottom and right ones make the plate look raised. The
    // dark pair comes second and so darkens the two corners where the pairs meet.
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawHorizontalLine (0, 0.0f, (float) kPanelW);
    g.drawVerticalLine (0, 0.0f, (float) kPanelH);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawHorizontalLine (kPanelH - 1, 0.0f, (float) kPanelW);
    g.drawVerticalLine (kPanelW - 1, 0.0f, (float) kPanelH);

    g.setColour (accent);
    g.fillRect (6.0f, 6.0f, kPanelW - 12.0f, 2.0f);
    return image;
}

/** A recessed ring that a knob of the given bounds sits in, with a dotted scale from 7 to 5
    o'clock around it. */
void knobWell (juce::Graphics& g, juce::Rectangle<float> knob, juce::Colour scale)
{
    // The bounds are taken to be square: the radius comes from the width alone, and the dots lie
    // on a circle. A 46 pixel knob has radius 23, a well 50 across and its dots 29 from the
    // centre.
    const auto centre = knob.getCentre();
    const float radius = knob.getWidth() * 0.5f;
    const auto well = knob.expanded (2.0f);
    // Dark at the top and lighter at the bottom, the reverse of the plate's own gradient, which
    // makes the well look sunken.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff141416), well.getY(), juce::Colour (0xff3c3c42), well.getBottom()));
    g.fillEllipse (well);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (well, 1.0f);

    constexpr int dots = 11;
    for (int i = 0; i < dots; ++i)
    {
        // Runs clockwise from 225 degrees in steps of 27: dot 0 at 7 o'clock, dot 5 at 90 degrees
        // (straight up), dot 10 at -45 degrees, 5 o'clock.
        const float angle = juce::MathConstants<float>::pi * (1.25f - 1.5f * (float) i / (float) (dots - 1));
        const float d = radius + 6.0f;
        // The two end dots are larger, to mark the limits of the scale.
        const float size = (i == 0 || i == dots - 1) ? 2.6f : 1.8f;
        g.setColour (scale);
        // The sine is subtracted because y grows downwards in the image. Half the size comes off
        // both coordinates because fillEllipse takes the top left corner, not the centre.
        g.fillEllipse (centre.x + d * std::cos (angle) - size * 0.5f, centre.y - d * std::sin (angle) - size * 0.5f, size, size);
    }
}

/** The socket a button sits in: a dark rounded slot one pixel larger than the button. */
void buttonSlot (juce::Graphics& g, int x, int y)
{
    // The slot reaches 1.5 pixels past the button on each side, 39 x 25 in all; x and y are the
    // button's own top left corner.
    const auto r = juce::Rectangle<float> ((float) x - 1.5f, (float) y - 1.5f, kButtonW + 3.0f, kButtonH + 3.0f);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // Moved down one pixel, the pale outline shows below the dark fill as a lit lower lip.
    g.drawRoundedRectangle (r.translated (0.0f, 1.0f), 4.0f, 1.0f);
}

// Knob bounds and button places as the panels lay them out.
juce::Image commonPanel()
{
    auto image = panelPlate (juce::Colour (0xffd08a2c));
    // A juce::Image is a shared handle to its pixels, so this second Graphics draws on top of the
    // finished plate.
    juce::Graphics g (image);
    knobWell (g, { 32.0f, 27.0f, 46.0f, 46.0f }, juce::Colour (0xffe0c9a0));
    buttonSlot (g, 37, 90);
    return image;
}

juce::Image r4Panel()
{
    auto image = panelPlate (juce::Colour (0xffc0453a));
    juce::Graphics g (image);
    knobWell (g, { 32.0f, 27.0f, 46.0f, 46.0f }, juce::Colour (0xffe8b0a8));
    buttonSlot (g, 13, 90);
    // The two slots cover x 11.5 to 50.5 and 55.5 to 94.5, which leaves 5 pixels of plate between
    // them.
    buttonSlot (g, 57, 90);
    return image;
}

juce::Image l6Panel()
{
    auto image = panelPlate (juce::Colour (0xff4a9ad0));
    juce::Graphics g (image);
    // Two smaller knobs share the height: the upper scale ends near y 55 and the lower one starts
    // near y 61, so the dots do not touch.
    knobWell (g, { 34.0f, 19.0f, 36.0f, 36.0f }, juce::Colour (0xffb0d4ee));
    knobWell (g, { 34.0f, 68.0f, 36.0f, 36.0f }, juce::Colour (0xffb0d4ee));
    buttonSlot (g, 35, 117);
    return image;
}

/** A rounded key face; its caption is drawn over it by the panel in the user's language. */
juce::Image keyFace (bool over)
{
    auto image = makeImage (kButtonW, kButtonH);
    juce::Graphics g (image);
    // The half-pixel inset puts the one pixel outline exactly on the outermost pixels, so it is
    // sharp and not clipped.
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, kButtonW - 1.0f, kButtonH - 1.0f);
    const auto top = over ? juce::Colour (0xfffff0d0) : juce::Colour (0xffe6e6e6);
    const auto bottom = over ? juce::Colour (0xfff0a848) : juce::Colour (0xffa8a8ac);
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, 3.5f);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.drawHorizontalLine (2, 3.0f, kButtonW - 3.0f);
    g.setColour (over ? juce::Colour (0xff8a5010) : juce::Colour (0xff505054));
    g.drawRoundedRectangle (r, 3.5f, 1.0f);
    return image;
}

/** The R4 mode key: a dark face with two lamps, the left lit in mode 0, the right in mode 1. */
juce::Image modeKey (int mode, bool over)
{
    auto image = makeImage (kButtonW, kButtonH);
    juce::Graphics g (image);
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, kButtonW - 1.0f, kButtonH - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (over ? juce::Colour (0xff6a6a72) : juce::Colour (0xff55555b), r.getY(),
                                                       juce::Colour (0xff2a2a2e), r.getBottom()));
    g.fillRoundedRectangle (r, 3.5f);
    g.setColour (over ? juce::Colour (0xfff0a848) : juce::Colour (0xff151517));
    g.drawRoundedRectangle (r, 3.5f, 1.0f);

    for (int lamp = 0; lamp < 2; ++lamp)
    {
        // The bulbs span x 7 to 15 and 21 to 29, 7 pixels from either end of the 36 pixel key. A
        // mode other than 0 or 1 would leave both dark.
        const auto bulb = juce::Rectangle<float> (lamp == 0 ? 7.0f : 21.0f, 7.0f, 8.0f, 8.0f);
        const bool lit = lamp == mode;
        // The glow goes down first so that the bulb covers its middle and only a 2.5 pixel halo
        // shows. The halos end at x 17.5 and start at 18.5, so a lit lamp does not spill onto the
        // other.
        if (lit)
        {
            g.setColour (juce::Colour (0xffff4a30).withAlpha (0.35f));
            g.fillEllipse (bulb.expanded (2.5f));
        }
        // The last argument makes the gradient radial: its bright spot sits 2 pixels in from the
        // top left, and the outer colour is reached at the bottom right corner of the bounds.
        g.setGradientFill (juce::ColourGradient (lit ? juce::Colour (0xffffd0a0) : juce::Colour (0xff5a2020), bulb.getX() + 2.0f, bulb.getY() + 2.0f,
                                                 lit ? juce::Colour (0xffe02810) : juce::Colour (0xff2a0c0c), bulb.getRight(), bulb.getBottom(), true));
        g.fillEllipse (bulb);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (bulb, 1.0f);
    }
    return image;
}

/** The Apply All check box, 18 x 17. */
juce::Image checkBox (bool checked)
{
    auto image = makeImage (18, 17);
    juce::Graphics g (image);
    const auto box = juce::Rectangle<float> (1.5f, 1.0f, 15.0f, 15.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff4f4f4), box.getY(), juce::Colour (0xffc4c4c4), box.getBottom()));
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (juce::Colour (0xff303030));
    g.drawRoundedRectangle (box, 2.5f, 1.2f);
    if (checked)
    {
        juce::Path tick;
        tick.startNewSubPath (4.5f, 8.5f);
        tick.lineTo (8.0f, 12.5f);
        tick.lineTo (14.0f, 3.5f);
        g.setColour (juce::Colour (0xffd07010));
        g.strokePath (tick, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    return image;
}

/** A slot stepper, 22 x 25: a triangle pointing up or down on a small key. */
juce::Image stepper (bool up, bool over)
{
    auto image = makeImage (22, 25);
    juce::Graphics g (image);
    // The key leaves one pixel free all round, and both directions use the same face.
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, 20.0f, 23.0f);
    g.setGradientFill (juce::ColourGradient::vertical (over ? juce::Colour (0xff8a8a90) : juce::Colour (0xff6a6a70), r.getY(),
                                                       over ? juce::Colour (0xff505056) : juce::Colour (0xff3a3a3e), r.getBottom()));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (over ? juce::Colour (0xfff0a848) : juce::Colour (0xff1c1c1e));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    // The down triangle is the up one mirrored about the middle of the 25 pixel height: the tip at
    // 7 becomes 18 and the base at 17 becomes 8.
    juce::Path arrow;
    if (up)
        arrow.addTriangle (11.0f, 7.0f, 17.0f, 17.0f, 5.0f, 17.0f);
    else
        arrow.addTriangle (5.0f, 8.0f, 17.0f, 8.0f, 11.0f, 18.0f);
    g.setColour (over ? juce::Colour (0xffffd9a0) : juce::Colour (0xffd8d8d8));
    g.fillPath (arrow);
    return image;
}

/** The arrow from the source row to the destination, 40 x 32, pointing down. */
juce::Image storeArrow()
{
    auto image = makeImage (40, 32);
    juce::Graphics g (image);
    juce::Path arrow;
    arrow.startNewSubPath (13.0f, 1.0f);
    arrow.lineTo (27.0f, 1.0f);
    arrow.lineTo (27.0f, 15.0f);
    arrow.lineTo (37.0f, 15.0f);
    arrow.lineTo (20.0f, 31.0f);
    arrow.lineTo (3.0f, 15.0f);
    arrow.lineTo (13.0f, 15.0f);
    arrow.closeSubPath();
    // The gradient runs from the shaft's top edge at y 1 to the tip at y 31, so the arrow shows
    // its full range.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffffc46a), 1.0f, juce::Colour (0xffd06a10), 31.0f));
    g.fillPath (arrow);
    g.setColour (juce::Colour (0xff6a3000));
    // Stroked after the fill to keep the edge whole. Half the line lies outside the path, which is
    // why the points stay at least one pixel inside the image.
    g.strokePath (arrow, juce::PathStrokeType (1.0f));
    return image;
}

void drawTotalPanelImages (ImageSink& sink)
{
    sink.add ("TotalPanel_Common", commonPanel());
    sink.add ("TotalPanel_R4", r4Panel());
    sink.add ("TotalPanel_L6", l6Panel());
    sink.add ("TotalPanel_Store", keyFace (false));
    sink.add ("TotalPanel_StoreOver", keyFace (true));
    // The digit in the name is the lit lamp, and the Over names pass true as the last argument, as
    // the steppers do below.
    sink.add ("TotalPanel_Mode0", modeKey (0, false));
    sink.add ("TotalPanel_Mode0Over", modeKey (0, true));
    sink.add ("TotalPanel_Mode1", modeKey (1, false));
    sink.add ("TotalPanel_Mode1Over", modeKey (1, true));
    sink.add ("StoreAs_ApplyAllOff", checkBox (false));
    sink.add ("StoreAs_ApplyAllOn", checkBox (true));
    sink.add ("StoreAs_Up", stepper (true, false));
    sink.add ("StoreAs_UpOver", stepper (true, true));
    sink.add ("StoreAs_Down", stepper (false, false));
    sink.add ("StoreAs_DownOver", stepper (false, true));
    sink.add ("StoreAs_Arrow", storeArrow());
}

// The drawing function is local to this file, so the rest of the program reaches it only through
// this object; without it none of these images would be added.
BuiltinImageDrawer totalPanel ("totalpanel", drawTotalPanelImages);
} // namespace
} // namespace T913::BuiltinImageTool
