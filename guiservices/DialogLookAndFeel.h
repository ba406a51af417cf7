#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The look of the program's dialog windows: a title bar shaded from the window's background,
    with the title in the localised font of "Dialog/Title". Message thread. */
class DialogLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                     int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
};
} // namespace T913
