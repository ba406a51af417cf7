// The dialog pieces: the message-box icons and the dialog-button faces.
#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
// One size for the normal, hover and pressed faces, so swapping one for another does not move the
// button's edges.
constexpr int kButtonW = 64, kButtonH = 19;

/** A rounded button face shaded from top to bottom, with a thin rim. */
juce::Image buttonFace (juce::Colour top, juce::Colour bottom, juce::Colour rim)
{
    auto image = makeImage (kButtonW, kButtonH);
    juce::Graphics g (image);
    // The half-pixel inset centres the 1 pixel rim on the outermost pixels; with a rectangle at 0
    // half of the rim would be cut off at the image's edge.
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, kButtonW - 1.0f, kButtonH - 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom()));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // A light line just under the top edge. It runs from x 3 to 61, which keeps it off the corners
    // of radius 3.
    g.drawHorizontalLine (2, 3.0f, kButtonW - 3.0f);
    g.setColour (rim);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    return image;
}

juce::Image warningIcon()
{
    auto image = makeImage (33, 28);
    juce::Graphics g (image);
    juce::Path triangle;
    triangle.addTriangle (16.5f, 1.0f, 32.0f, 27.0f, 1.0f, 27.0f);
    // Rounding comes before both the fill and the outline, so they follow the same corners.
    triangle = triangle.createPathWithRoundedCorners (3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (255, 214, 64), 1.0f, juce::Colour (236, 160, 20), 27.0f));
    g.fillPath (triangle);
    g.setColour (juce::Colour (120, 70, 0));
    g.strokePath (triangle, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colour (40, 30, 10));
    // The bar (15 to 18) and the dot (14.8 to 18.2) both centre on x 16.5, the triangle's axis;
    // move them together.
    g.fillRoundedRectangle (15.0f, 8.0f, 3.0f, 11.0f, 1.2f);
    g.fillEllipse (14.8f, 20.5f, 3.4f, 3.4f);
    return image;
}

juce::Image informationIcon()
{
    auto image = makeImage (30, 31);
    juce::Graphics g (image);
    const auto disc = juce::Rectangle<float> (1.0f, 1.5f, 28.0f, 28.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (110, 170, 240), disc.getY(), juce::Colour (30, 90, 190), disc.getBottom()));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (20, 50, 120));
    g.drawEllipse (disc, 1.0f);
    g.setColour (juce::Colours::white);
    // Dot, stem and foot all centre on x 15, the disc's middle: 13.2 + 1.8, 13.3 + 1.7 and 11 + 4.
    // The foot overlaps the stem's lower end, so they read as one shape.
    g.fillEllipse (13.2f, 6.5f, 3.6f, 3.6f);
    g.fillRoundedRectangle (13.3f, 12.0f, 3.4f, 12.0f, 1.2f);
    g.fillRect (11.0f, 22.5f, 8.0f, 1.8f);
    return image;
}

void drawDialogImages (ImageSink& sink)
{
    sink.add ("MessageBox_Warning", warningIcon());
    sink.add ("MessageBox_Information", informationIcon());
    // Light faces: the captions are drawn over them in black.
    sink.add ("DialogButton_Normal", buttonFace (juce::Colour (236, 236, 236), juce::Colour (188, 188, 188), juce::Colour (96, 96, 96)));
    sink.add ("DialogButton_Over", buttonFace (juce::Colour (255, 226, 170), juce::Colour (240, 170, 70), juce::Colour (150, 90, 20)));
    // The tempo dialog's OK button: pointer over it, and held down.
    sink.add ("Bpm_Hover", buttonFace (juce::Colour (250, 250, 250), juce::Colour (205, 205, 205), juce::Colour (255, 170, 60)));
    // The shading is reversed against the other faces, darker at the top (170) than at the bottom
    // (215), which makes the button look pushed in.
    sink.add ("Bpm_Pressed", buttonFace (juce::Colour (170, 170, 170), juce::Colour (215, 215, 215), juce::Colour (80, 80, 80)));
}

// Constructing this object is what hands drawDialogImages to the tool. Nothing refers to it by
// name, so the file has to be linked in directly: out of a static library the linker could drop
// it, and its images with it.
BuiltinImageDrawer dialogs ("dialogs", drawDialogImages);
} // namespace
} // namespace T913::BuiltinImageTool
