/*
 * Paints a dialog's title bar in two steps: a helper draws the background and icon and returns the
 * area for the text, then the window's name is drawn there twice, one pixel apart, in colours
 * derived from the window's background.
 */
#include "guiservices/DialogLookAndFeel.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/T913LookAndFeel.h"

namespace T913
{
void DialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                    int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                    bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    const auto font = LocalizeManager::getInstance()->getFont ("Dialog/Title");
    g.setFont (font);
    const auto area = drawTitleBackgroundAndIcon (window, g, w, h, titleSpaceX, titleSpaceW, icon,
                                                  drawTitleTextOnLeft, font, window.getName());
    const int textX = area.getX(), textW = area.getWidth();

    // An active window uses amounts 0 and 1: the lower copy takes the background's own colour, the
    // upper one full contrast. An inactive one uses 0.4 for both, so its title looks fainter.
    const bool isActive = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    // A soft shadow line, then the title itself.
    g.setColour (background.contrasting (isActive ? 0.0f : 0.4f));
    g.drawText (window.getName(), textX, 2, textW, h, juce::Justification::centredLeft, true);
    g.setColour (background.contrasting (isActive ? 1.0f : 0.4f));
    g.drawText (window.getName(), textX, 1, textW, h, juce::Justification::centredLeft, true);
}
} // namespace T913
