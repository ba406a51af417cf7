// The library tree's pictures: the twenty item icons (open/close buttons, the pedals, the roots,
// folders, patch-group files, the areas and the online sets) and the header's menu button
// (37 x 21) in its normal and mouse-over form.

#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
const juce::Colour kInk (0xffdcdcdc);
const juce::Colour kEdge (0xff202020);
const juce::Colour kAccent (0xffe08a1e);

//==============================================================================
// The open/close buttons (10 x 10): closed points right, open points down, the one shown for a
// moment after a toggle points down-right.
juce::Image triangle (float angle, juce::Colour colour)
{
    auto image = makeImage (10, 10);
    juce::Graphics g (image);
    juce::Path p;
    p.addTriangle (2.0f, 1.0f, 9.0f, 5.0f, 2.0f, 9.0f);
    p.applyTransform (juce::AffineTransform::rotation (angle, 5.0f, 5.0f));
    g.setColour (colour);
    g.fillPath (p);
    g.setColour (kEdge.withAlpha (0.6f));
    g.strokePath (p, juce::PathStrokeType (0.8f));
    return image;
}

//==============================================================================
/** A pedal seen from above: a body with a foot switch and two knobs, in the model's colour.
    The second icon of a node (drawn while it is not connected) is the same pedal greyed out. */
juce::Image pedal (int w, int h, juce::Colour body, bool greyed)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    const auto colour = greyed ? juce::Colour (0xff8a8a8a) : body;
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.35f), 0.0f, 0.0f, colour.darker (0.3f), 0.0f, (float) h, false));
    g.fillRoundedRectangle (r, 2.5f);
    g.setColour (kEdge);
    g.drawRoundedRectangle (r, 2.5f, 1.0f);

    g.setColour (greyed ? juce::Colour (0xffb8b8b8) : kInk);
    const float knobY = 2.5f;
    g.fillEllipse (3.0f, knobY, 3.0f, 3.0f);
    g.fillEllipse ((float) w - 6.0f, knobY, 3.0f, 3.0f);
    g.setColour (juce::Colour (0xff303030));
    g.fillRoundedRectangle ((float) w * 0.5f - 3.0f, (float) h - 7.0f, 6.0f, 4.0f, 1.0f);
    return image;
}

/** A small computer screen on its foot. */
juce::Image computer()
{
    auto image = makeImage (16, 16);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xffb9c4cf));
    g.fillRoundedRectangle (1.0f, 2.0f, 14.0f, 10.0f, 1.5f);
    g.setColour (juce::Colour (0xff2d5d8a));
    g.fillRect (2.5f, 3.5f, 11.0f, 7.0f);
    g.setColour (juce::Colour (0xff8ab6e0));
    g.fillRect (3.5f, 4.5f, 5.0f, 1.0f);
    g.setColour (juce::Colour (0xffb9c4cf));
    g.fillRect (7.0f, 12.0f, 2.0f, 2.0f);
    g.fillRoundedRectangle (4.0f, 13.5f, 8.0f, 1.5f, 0.7f);
    return image;
}

/** A folder with its tab. */
juce::Image folder()
{
    auto image = makeImage (16, 16);
    juce::Graphics g (image);
    juce::Path back;
    back.addRoundedRectangle (1.0f, 3.0f, 6.0f, 3.0f, 1.0f);
    back.addRoundedRectangle (1.0f, 4.5f, 14.0f, 9.5f, 1.5f);
    g.setColour (juce::Colour (0xffc99a2e));
    g.fillPath (back);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff3cf6a), 0.0f, 6.0f, juce::Colour (0xffd9a53c), 0.0f, 14.0f, false));
    g.fillRoundedRectangle (1.0f, 6.5f, 14.0f, 7.5f, 1.5f);
    g.setColour (kEdge.withAlpha (0.7f));
    g.drawRoundedRectangle (1.0f, 4.5f, 14.0f, 9.5f, 1.5f, 0.8f);
    return image;
}

/** A sheet with a folded corner and rows of patches. */
juce::Image document (int w, int h, juce::Colour rows, bool downArrow)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    const float left = 2.5f, right = (float) w - 3.5f, top = 1.0f, bottom = (float) h - 1.0f, fold = 4.0f;
    juce::Path sheet;
    sheet.startNewSubPath (left, top);
    sheet.lineTo (right - fold, top);
    sheet.lineTo (right, top + fold);
    sheet.lineTo (right, bottom);
    sheet.lineTo (left, bottom);
    sheet.closeSubPath();
    g.setColour (juce::Colour (0xfff4f4f4));
    g.fillPath (sheet);
    g.setColour (kEdge);
    g.strokePath (sheet, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (0xffbdbdbd));
    juce::Path corner;
    corner.addTriangle (right - fold, top, right - fold, top + fold, right, top + fold);
    g.fillPath (corner);

    g.setColour (rows);
    for (float y = top + 5.0f; y < bottom - 2.0f; y += 2.5f)
    {
        g.fillRect (left + 2.0f, y, 1.5f, 1.2f);
        g.fillRect (left + 4.5f, y, right - left - 6.5f, 1.2f);
    }

    if (downArrow)
    {
        juce::Path arrow;
        const float cx = (float) w - 4.0f, cy = (float) h - 5.0f;
        arrow.addTriangle (cx - 3.5f, cy - 0.5f, cx + 3.5f, cy - 0.5f, cx, cy + 3.5f);
        arrow.addRectangle (cx - 1.2f, cy - 4.5f, 2.4f, 4.0f);
        g.setColour (kAccent);
        g.fillPath (arrow);
    }
    return image;
}

/** A cloud: the online library. */
juce::Image cloud()
{
    auto image = makeImage (17, 12);
    juce::Graphics g (image);
    juce::Path p;
    p.addEllipse (1.0f, 5.0f, 6.0f, 6.0f);
    p.addEllipse (4.0f, 1.5f, 8.0f, 8.0f);
    p.addEllipse (10.0f, 4.0f, 6.0f, 7.0f);
    p.addRoundedRectangle (3.5f, 6.5f, 10.5f, 4.5f, 2.0f);
    g.setColour (juce::Colour (0xff9fd0f2));
    g.fillPath (p);
    g.setColour (juce::Colour (0xff4d8fbf));
    g.strokePath (p, juce::PathStrokeType (0.8f));
    return image;
}

/** The slots of a pedal's memory: a grid of cells, the Preset Area's behind a lock bar. */
juce::Image slots (int w, int h, juce::Colour cell, bool locked)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 2.0f);
    g.setColour (cell);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            g.fillRect (2.0f + (float) col * 4.5f, 2.0f + (float) row * ((float) h - 3.0f) / 3.0f,
                        3.5f, ((float) h - 3.0f) / 3.0f - 1.0f);
    if (locked)
    {
        g.setColour (kAccent);
        g.fillRect (0.0f, (float) h * 0.5f - 1.0f, (float) w, 2.0f);
    }
    return image;
}

//==============================================================================
/** The header's menu button: a rounded face with three lines and a small arrow. */
juce::Image menuButton (bool over)
{
    auto image = makeImage (37, 21);
    juce::Graphics g (image);
    const auto face = juce::Rectangle<float> (0.5f, 0.5f, 36.0f, 20.0f);
    const auto colour = over ? juce::Colour (0xff6a6a6a) : juce::Colour (0xff4a4a4a);
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.25f), 0.0f, 0.0f, colour.darker (0.25f), 0.0f, 21.0f, false));
    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (over ? kAccent : kEdge);
    g.drawRoundedRectangle (face, 4.0f, 1.0f);

    g.setColour (over ? juce::Colours::white : kInk);
    for (int i = 0; i < 3; ++i)
        g.fillRect (9.0f, 6.0f + (float) i * 4.0f, 12.0f, 2.0f);
    juce::Path arrow;
    arrow.addTriangle (24.0f, 9.0f, 30.0f, 9.0f, 27.0f, 13.0f);
    g.fillPath (arrow);
    return image;
}

void drawTreeImages (ImageSink& sink)
{
    const float pi = juce::MathConstants<float>::pi;
    const juce::Image groupFile = document (16, 16, juce::Colour (0xff3c78b4), false);
    const juce::Image icons[20] = {
        triangle (0.0f, kInk),                                       // 0 closed
        triangle (pi * 0.25f, kAccent),                              // 1 just toggled
        triangle (pi * 0.5f, kInk),                                  // 2 open
        pedal (15, 16, juce::Colour (0xffc0392b), false),            // 3 R4Ko
        pedal (15, 16, juce::Colour (0xffc0392b), true),             // 4 R4Ko, not connected
        pedal (18, 15, juce::Colour (0xff8e44ad), false),            // 5 R4.8 editions
        pedal (18, 15, juce::Colour (0xff8e44ad), true),             // 6 R4.8, not connected
        pedal (16, 16, juce::Colour (0xff2e86c1), false),            // 7 R6
        pedal (16, 16, juce::Colour (0xff16a085), false),            // 8 L6
        pedal (16, 16, juce::Colour (0xffd68910), false),            // 9 R9
        pedal (16, 16, juce::Colour (0xff5d6d7e), false),            // 10 R6v2 / R6Q
        computer(),                                                  // 11 PC library, Temporary
        folder(),                                                    // 12 folder
        groupFile,                                                   // 13 patch-group file
        cloud(),                                                     // 14 online library
        slots (16, 16, juce::Colour (0xff5dade2), false),            // 15 User Area
        slots (16, 13, juce::Colour (0xffaab7b8), true),             // 16 Preset Area
        document (15, 14, juce::Colour (0xff8c8c8c), true),          // 17 online set, not downloaded
        groupFile,                                                   // 18
        groupFile,                                                   // 19
    };
    for (int i = 0; i < 20; ++i)
        sink.add ("Tree_Icon" + juce::String (i).paddedLeft ('0', 2), icons[i]);

    sink.add ("Tree_MenuButton", menuButton (false));
    sink.add ("Tree_MenuButtonOver", menuButton (true));
}

BuiltinImageDrawer treeImages ("tree", drawTreeImages);
} // namespace
} // namespace T913::BuiltinImageTool
