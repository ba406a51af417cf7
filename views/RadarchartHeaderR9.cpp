/*
 * Paints one filled block per bank column, asking the listener for the measures on each paint, so
 * a changed layout needs only a repaint. A bank column count of 0 draws nothing.
 */
#include "views/RadarchartHeaderR9.h"

namespace T913
{
void RadarchartHeaderR9::paint (juce::Graphics& g)
{
    if (listener == nullptr)
        return;
    const int w = listener->getBankBlockWidth();
    const int h = listener->getHeaderHeight();
    const int lw = listener->getBankLabelWidth();
    const int pw = listener->getPatchColumnWidth();
    const int gap = listener->getPatchColumnGap();
    const auto text = listener->getNumberTextColour();
    const juce::Colour fill (39, 105, 123);

    for (int i = 0; i < listener->getBankColumnCount(); ++i)
    {
        const int x0 = (listener->getBankGap() + w) * i + listener->getHeaderLeft();
        // One pixel wider than the bank on either side, so the border lies outside the bank's own
        // width.
        const juce::Rectangle<int> block (x0 - 1, 0, w + 2, h);
        g.setColour (fill);
        g.fillRect (block);
        g.setColour (juce::Colours::black);
        g.drawRect (block, 1);
        // One line follows the bank label and one halves each gap between tiles: with lw 30, pw 95
        // and gap 10 they fall at x0 + 31, 130 and 235.
        for (const int x : { x0 + lw + 1, x0 + lw + pw + gap / 2, x0 + lw + 2 * pw + gap + gap / 2 })
            g.drawVerticalLine (x, 0.0f, (float) h);

        // The words are the pedal's own, the same in every language.
        g.setColour (text);
        g.drawText ("BANK", x0, 0, lw, h, juce::Justification::centred, false);
        for (int k = 0; k < 3; ++k)
            g.drawText (juce::String (k + 1), x0 + lw + k * (pw + gap), 0, pw, h, juce::Justification::centred, false);
    }
}
} // namespace T913
