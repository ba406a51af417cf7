// The patch-view area's buttons: the list, ladder and sort mode buttons (35 x 19) and the menu
// button (37 x 21), each in a normal and an "on" form.

#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
// The face and ink colours form pairs: light ink on the grey face, dark ink on the orange one.
// Changing a face means checking that its ink still stands out.
const juce::Colour kFaceNormal (0xff4a4a4a);
const juce::Colour kFaceOn (0xffe08a1e);
const juce::Colour kEdge (0xff1c1c1c);
const juce::Colour kInkNormal (0xffd8d8d8);
const juce::Colour kInkOn (0xff1a1a1a);

using DrawIcon = void (*) (juce::Graphics&, juce::Rectangle<float> face, juce::Colour ink);

// Draws the shared face, then lets the icon function draw on top in the area left inside the
// border. A 35 x 19 button gives the icon 26 x 12 pixels starting at (4.5, 3.5), a 37 x 21 one 28
// x 14.
juce::Image drawButton (int w, int h, bool on, DrawIcon icon)
{
    auto image = makeImage (w, h);
    juce::Graphics g (image);
    const auto face = juce::Rectangle<float> (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f);
    // The gradient is built from the chosen base colour, lighter above and darker below, so both
    // states keep the same relief.
    g.setGradientFill (juce::ColourGradient ((on ? kFaceOn : kFaceNormal).brighter (0.25f), 0.0f, 0.0f,
                                             (on ? kFaceOn : kFaceNormal).darker (0.2f), 0.0f, (float) h, false));
    g.fillRoundedRectangle (face, 4.0f);
    g.setColour (kEdge);
    g.drawRoundedRectangle (face, 4.0f, 1.0f);
    icon (g, face.reduced (4.0f, 3.0f), on ? kInkOn : kInkNormal);
    return image;
}

/** Five rows of names. */
void listIcon (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    g.setColour (ink);
    for (int row = 0; row < 4; ++row)
    {
        // On a 35 x 19 button the rows start at y 4.5, 8, 11.5 and 15. The last ends at 17, below
        // the icon area but still inside the face, so a fifth row would not fit.
        const float y = r.getY() + 1.0f + (float) row * 3.5f;
        g.fillRect (r.getX() + 4.0f, y, 2.0f, 2.0f);
        g.fillRect (r.getX() + 8.0f, y, r.getWidth() - 12.0f, 2.0f);
    }
}

/** Three columns of rungs with a chart line over them. */
void ladderIcon (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    g.setColour (ink);
    const float colW = 6.0f;
    for (int c = 0; c < 3; ++c)
    {
        // The columns start at x 7.5, 16 and 24.5 on a 35 pixel button. The last one ends at 30.5,
        // exactly the right edge of the icon area.
        const float x = r.getX() + 3.0f + (float) c * 8.5f;
        g.drawRect (x, r.getY() + 1.0f, colW, r.getHeight() - 2.0f, 1.0f);
        // Rungs sit at one and two thirds of the column's height; the box itself supplies the top
        // and bottom lines.
        for (int rung = 1; rung < 3; ++rung)
            g.fillRect (x, r.getY() + 1.0f + (float) rung * (r.getHeight() - 2.0f) / 3.0f, colW, 1.0f);
    }
}

/** Bars of falling length with a down arrow. */
void sortIcon (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    // The bars shrink by 3 pixels a row, 14, 11, 8 and 5, which leaves room at the lower right for
    // the arrow head.
    g.setColour (ink);
    for (int row = 0; row < 4; ++row)
        g.fillRect (r.getX() + 3.0f, r.getY() + 1.0f + (float) row * 3.5f, 14.0f - (float) row * 3.0f, 2.0f);
    const float ax = r.getRight() - 6.0f;
    // The shaft ends 4 pixels above the area's bottom and the head begins 5 above it, so they
    // overlap by 1 pixel and no gap shows.
    g.fillRect (ax - 0.75f, r.getY() + 1.0f, 1.5f, r.getHeight() - 5.0f);
    juce::Path arrow;
    arrow.addTriangle (ax - 3.5f, r.getBottom() - 5.0f, ax + 3.5f, r.getBottom() - 5.0f, ax, r.getBottom() - 0.5f);
    g.fillPath (arrow);
}

/** Three dots under a small menu bar. */
void menuIcon (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour ink)
{
    g.setColour (ink);
    const float cy = r.getCentreY();
    // Counting from -1 to 1 keeps the middle dot on the centre line, with the others 7 pixels to
    // each side; the 2 taken off is the dot's radius.
    for (int i = -1; i <= 1; ++i)
        g.fillEllipse (r.getCentreX() + (float) i * 7.0f - 2.0f, cy - 2.0f, 4.0f, 4.0f);
}

void drawPatchViewImages (ImageSink& sink)
{
    // A plain function pointer is enough for the icon, as the icon functions take all they need as
    // arguments.
    struct ButtonImage { const char* name; int w, h; DrawIcon icon; };
    const ButtonImage images[] = {
        { "PatchView_ListButton", 35, 19, listIcon },
        { "PatchView_LaderButton", 35, 19, ladderIcon },
        { "PatchView_SortButton", 35, 19, sortIcon },
        { "PatchView_MenuButton", 37, 21, menuIcon },
    };
    for (auto& s : images)
    {
        // Each row gives two images whose names differ by the suffix "On", so a new button needs
        // one row and a name not used elsewhere.
        sink.add (s.name, drawButton (s.w, s.h, false, s.icon));
        sink.add (juce::String (s.name) + "On", drawButton (s.w, s.h, true, s.icon));
    }
}

// Registers the drawer during static initialisation; the images are drawn later, when the tool
// calls it.
BuiltinImageDrawer patchViewImages ("patchview", drawPatchViewImages);
} // namespace
} // namespace T913::BuiltinImageTool
