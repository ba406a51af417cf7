#pragma once

#include <juce_graphics/juce_graphics.h>

namespace T913
{
/** A left-aligned line of text drawn exactly as juce::Graphics::drawSingleLineText draws it, with
    its glyphs laid out once per font and text and kept. A grid paints hundreds of lines per frame,
    more than JUCE's shared arrangement cache holds, so without this every line is laid out again
    on every paint. Message thread. */
class CachedTextLine
{
public:
    /** Draws `text` in the context's current font with its baseline's left end at (x, baseline). */
    void draw (juce::Graphics& g, const juce::String& text, int x, int baseline)
    {
        if (text.isEmpty() || x > g.getClipBounds().getRight())
            return;
        const auto& font = g.getCurrentFont();
        if (text != laidText || font != laidFont)
        {
            glyphs.clear();
            glyphs.addLineOfText (font, text, 0.0f, 0.0f);
            laidText = text;
            laidFont = font;
        }
        // Whole-pixel offsets added to the glyphs' positions give the same positions as a line
        // laid out at (x, baseline).
        glyphs.draw (g, juce::AffineTransform::translation ((float) x, (float) baseline));
    }

private:
    juce::GlyphArrangement glyphs;
    juce::String laidText;
    juce::Font laidFont;
};
} // namespace T913
