// The sort view's icons: the clear icon beside the effect filter (18 x 18) and the filter icon of
// a hovered effect cell (20 x 20), in a normal form and one for selected rows.

#include "tools/builtin_images/BuiltinImageDrawers.h"

namespace T913::BuiltinImageTool
{
namespace
{
const juce::Colour kClearFace (0xff5a5a5a);
const juce::Colour kClearEdge (0xff1c1c1c);
const juce::Colour kClearInk (0xffe8e8e8);
const juce::Colour kFunnelNormal (0xffe08a1e);
const juce::Colour kFunnelSelected (0xffffffff);
const juce::Colour kBadgeNormal (0xff262626);
const juce::Colour kBadgeSelected (0xff34516c);

/** A round button with a cross: takes the filter away. */
juce::Image drawClearIcon()
{
    auto image = makeImage (18, 18);
    juce::Graphics g (image);
    const juce::Rectangle<float> face (1.0f, 1.0f, 16.0f, 16.0f);
    g.setColour (kClearFace);
    g.fillEllipse (face);
    g.setColour (kClearEdge);
    g.drawEllipse (face, 1.0f);
    g.setColour (kClearInk);
    juce::Path cross;
    cross.startNewSubPath (5.5f, 5.5f);
    cross.lineTo (12.5f, 12.5f);
    cross.startNewSubPath (12.5f, 5.5f);
    cross.lineTo (5.5f, 12.5f);
    g.strokePath (cross, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

/** A funnel on a small rounded badge that matches the row it sits in. */
juce::Image drawFilterIcon (bool selected)
{
    auto image = makeImage (20, 20);
    juce::Graphics g (image);
    g.setColour (selected ? kBadgeSelected : kBadgeNormal);
    g.fillRoundedRectangle (1.0f, 1.0f, 18.0f, 18.0f, 4.0f);
    g.setColour ((selected ? kFunnelSelected : kFunnelNormal).withAlpha (0.55f));
    g.drawRoundedRectangle (1.5f, 1.5f, 17.0f, 17.0f, 4.0f, 1.0f);

    juce::Path funnel;
    funnel.startNewSubPath (4.5f, 5.0f);
    funnel.lineTo (15.5f, 5.0f);
    funnel.lineTo (11.5f, 10.0f);
    funnel.lineTo (11.5f, 15.0f);
    funnel.lineTo (8.5f, 16.0f);
    funnel.lineTo (8.5f, 10.0f);
    funnel.closeSubPath();
    g.setColour (selected ? kFunnelSelected : kFunnelNormal);
    g.fillPath (funnel);
    return image;
}

void drawSortViewImages (ImageSink& sink)
{
    sink.add ("SortView_ClearIcon", drawClearIcon());
    sink.add ("SortView_FilterIcon", drawFilterIcon (false));
    sink.add ("SortView_FilterIconSelected", drawFilterIcon (true));
}

BuiltinImageDrawer sortViewImages ("sortview", drawSortViewImages);
} // namespace
} // namespace T913::BuiltinImageTool
