/*
 * Paints a document window's title bar: a vertical gradient, then an optional icon and the window
 * name side by side. The icon and name are measured as one block, which is placed and clamped to
 * the title space before either is drawn.
 */
#include "shell/services/DialogLookAndFeel.h"

#include "shell/services/LocalizeManager.h"

namespace T913
{
void DialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                    bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    // An inactive window gets a flatter gradient, a fainter icon and a less contrasting title.
    const bool isActive = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    g.setGradientFill (juce::ColourGradient::vertical (background, 0.0f,
                                                       background.contrasting (isActive ? 0.15f : 0.05f), (float) h));
    g.fillAll();

    const auto font = LocalizeManager::getInstance()->getFont ("Dialog/Title");
    g.setFont (font);

    int textW = font.getStringWidth (window.getName());
    int iconW = 0, iconH = 0;
    if (icon != nullptr && icon->isValid())
    {
        iconH = (int) font.getHeight();
        // Scales the width to the title's height and adds a 4 pixel gap: a 32x16 icon at height 20
        // gives 32 * 20 / 16 + 4 = 44. The jmax avoids a division by zero.
        iconW = icon->getWidth() * iconH / juce::jmax (1, icon->getHeight()) + 4;
    }
    textW = juce::jmin (titleSpaceW, textW + iconW);
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    // Centring uses the whole bar, so the block can overrun the title space; since textW is at
    // most titleSpaceW, moving it back never passes titleSpaceX.
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (iconW > 0)
    {
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    // A soft shadow line, then the title itself.
    g.setColour (background.contrasting (isActive ? 0.0f : 0.4f));
    g.drawText (window.getName(), textX, 2, textW, h, juce::Justification::centredLeft, true);
    g.setColour (background.contrasting (isActive ? 1.0f : 0.4f));
    g.drawText (window.getName(), textX, 1, textW, h, juce::Justification::centredLeft, true);
}
} // namespace T913
