#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Wrapped text for message boxes and tooltips. Lines break at spaces and also between Japanese
    characters (JUCE's own layout breaks only at spaces, so a Japanese sentence would stay on one
    line), never before closing punctuation or after opening brackets. Any thread that may lay
    out text (the message thread in practice). */
namespace BalancedText
{
/** The text broken into lines at most maxWidth wide (a single word wider than that keeps its own
    line); "\n" in the text always breaks. */
juce::StringArray breakIntoLines (const juce::String& text, const juce::Font& font, float maxWidth);

/** As breakIntoLines, at the narrowest width that needs no more lines than maxWidth does, so that
    the lines come out of about equal length. */
juce::StringArray breakBalanced (const juce::String& text, const juce::Font& font, float maxWidth);

/** Lays the text out left-justified in the font and colour, broken as breakBalanced does. */
void layOut (juce::TextLayout& layout, const juce::String& text, const juce::Font& font,
             juce::Colour colour, float maxWidth);
} // namespace BalancedText
} // namespace T913
