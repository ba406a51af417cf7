/*
 * Shows a text, with an optional picture beside it, in a box sized to fit both. The setters store
 * their part, refit the box unless told to keep its size, and repaint. Sizing and painting build
 * the layout through the same function, so the margins added in one match the offsets used in the
 * other.
 */
#include "editor/FloorToolTip.h"

#include "guiservices/LocalizeManager.h"
#include "base/LazySingleton.h"

#include <cmath>

namespace T913
{
namespace
{
LazySingleton<FloorToolTip>& floorToolTipHolder()
{
    static LazySingleton<FloorToolTip> holder;
    return holder;
}
} // namespace

FloorToolTip* FloorToolTip::getInstance()
{
    return floorToolTipHolder().get ([] { return new FloorToolTip(); });
}

void FloorToolTip::deleteInstance()
{
    floorToolTipHolder().destroy();
}

FloorToolTip::FloorToolTip()
{
    // Lets clicks through to whatever lies under the tooltip.
    setInterceptsMouseClicks (false, false);
}

FloorToolTip::~FloorToolTip() = default;

juce::TextLayout FloorToolTip::makeLayout() const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::left);
    s.append (text, LocalizeManager::getInstance()->getFont ("Editor/Tooltip"), juce::Colours::black);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, (float) maxTextWidth);
    return layout;
}

void FloorToolTip::fitSize()
{
    const auto layout = makeLayout();
    // Rounds up so that a fractional text size is not cut off. Text 120.3 by 14 with a 30 by 20
    // picture gives 121 + 30 + 8 = 159 by 24.
    const int w = (int) std::ceil (layout.getWidth()), h = (int) std::ceil (layout.getHeight());
    if (valueImage.isValid())
        setSize (w + valueImage.getWidth() + 8, juce::jmax (valueImage.getHeight(), h) + 4);
    else
        setSize (w + 8, h + 4);
}

void FloorToolTip::setText (const juce::String& newText, bool keepSize)
{
    text = newText;
    if (! keepSize)
        fitSize();
    repaint();
}

void FloorToolTip::setImage (const juce::Image& image, bool keepSize)
{
    valueImage = image;
    if (! keepSize)
        fitSize();
    repaint();
}

void FloorToolTip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFEEEEBB));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
    g.drawRect (getLocalBounds(), 1);

    const auto layout = makeLayout();
    if (valueImage.isValid())
    {
        const float h = layout.getHeight();
        layout.draw (g, { 4.0f, ((float) getHeight() - h) * 0.5f, (float) getWidth(), h });
        // Continuing that example, the picture starts at x 125 and ends at 155, leaving 4 pixels
        // at the right.
        g.drawImageAt (valueImage, (int) std::ceil (layout.getWidth()) + 4, 2);
    }
    else
    {
        const float w = layout.getWidth(), h = layout.getHeight();
        layout.draw (g, { ((float) getWidth() - w) * 0.5f, ((float) getHeight() - h) * 0.5f, w, h });
    }
}
} // namespace T913
