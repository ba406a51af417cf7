/*
 * Paints an R9 bank table cell in layers, row stripe, highlight, then name, leaving out the last
 * two while its editor is open.
 */
#include "views/PatchViewListEditLabelR9.h"

namespace T913
{
void PatchViewListEditLabelR9::paintCell (juce::Graphics& g, int w, int h)
{
    // This call also sets the name font, so it has to come before the name is drawn.
    if (paintEmpty (g, w, h))
        return;

    const bool even = getRow() % 2 == 0;
    g.setColour (even ? juce::Colour (65, 65, 65) : juce::Colour (35, 35, 35));
    g.fillRect (0, 0, w, h);

    auto nameColour = plainNameColour();
    const auto highlight = highlightColour();
    if (! highlight.isTransparent())
    {
        if (! isEditing())
        {
            g.setColour (highlight);
            g.fillRect (0, 0, w, h);
        }
        nameColour = selectedTextColour;
    }
    if (! isEditing())
    {
        g.setColour (nameColour);
        nameLine.draw (g, getText(), 2, h - baselineFromBottom);
    }
}

juce::Rectangle<int> PatchViewListEditLabelR9::getEditorArea() const
{
    return { 1, 0, getWidth() - 2, getHeight() };
}
} // namespace T913
