/*
 * Wraps text by cutting each paragraph into unbreakable pieces and filling lines with them
 * greedily, measured in the given font. Balancing repeats that wrapping at other widths and keeps
 * the narrowest result that needs no extra line. The layout step then places the finished lines
 * with its own wrapping off.
 */
#include "guiservices/BalancedText.h"

namespace T913::BalancedText
{
namespace
{
bool isWideScript (juce::juce_wchar c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool mustNotStartLine (juce::juce_wchar c)
{
    static const juce::String closing (juce::CharPointer_UTF8 (
        "\xe3\x80\x81\xe3\x80\x82\xef\xbc\x8c\xef\xbc\x8e\xe3\x83\xbb\xef\xbc\x9f\xef\xbc\x81\xe3\x83\xbc"    // 、。，．・？！ー
        "\xef\xbc\x89\xe3\x80\x8d\xe3\x80\x8f\xe3\x80\x91\xe3\x80\x95\xe3\x80\x89\xe3\x80\x8b"                // ）」』】〕〉》
        "\xe3\x81\x81\xe3\x81\x83\xe3\x81\x85\xe3\x81\x87\xe3\x81\x89\xe3\x81\xa3\xe3\x82\x83\xe3\x82\x85\xe3\x82\x87" // ぁぃぅぇぉっゃゅょ
        "\xe3\x82\xa1\xe3\x82\xa3\xe3\x82\xa5\xe3\x82\xa7\xe3\x82\xa9\xe3\x83\x83\xe3\x83\xa3\xe3\x83\xa5\xe3\x83\xa7" // ァィゥェォッャュョ
        ")]}.,!?:;%"));
    return closing.containsChar (c);
}

bool mustNotEndLine (juce::juce_wchar c)
{
    static const juce::String opening (juce::CharPointer_UTF8 (
        "\xef\xbc\x88\xe3\x80\x8c\xe3\x80\x8e\xe3\x80\x90\xe3\x80\x94\xe3\x80\x88\xe3\x80\x8a([{"));       // （「『【〔〈《
    return opening.containsChar (c);
}

bool isSpace (juce::juce_wchar c)
{
    return c == ' ' || c == '\t';
}

/** The pieces of a paragraph after which a line may end: a word with the spaces after it, or
    one wide character with the punctuation that must stay with it. */
juce::StringArray piecesOf (const juce::String& paragraph)
{
    juce::StringArray pieces;
    juce::String current;
    // Empty pieces are not added, so an empty paragraph yields an empty array.
    auto flush = [&]
    {
        if (current.isNotEmpty())
            pieces.add (current);
        current.clear();
    };

    for (auto p = paragraph.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const auto last = current.getLastCharacter();
        // Spaces join the piece before them, so a break falls after them and the line's end can be
        // trimmed.
        if (isSpace (c))
        {
            current << juce::String::charToString (c);
            continue;
        }
        // For "Save (all) now" the pieces are "Save ", "(all) " and "now": the bracket starts a
        // piece after a space, the "a" may not be parted from it, and ")" may not start one.
        const bool breakBefore = current.isNotEmpty() && ! mustNotStartLine (c) && ! mustNotEndLine (last)
                                 && (isSpace (last) || isWideScript (c) || isWideScript (last));
        if (breakBefore)
            flush();
        current << juce::String::charToString (c);
    }
    flush();
    return pieces;
}

void breakParagraph (const juce::String& paragraph, const juce::Font& font, float maxWidth, juce::StringArray& lines)
{
    juce::String line;
    for (auto& piece : piecesOf (paragraph))
    {
        const auto candidate = line + piece;
        // Trailing spaces don't count towards the width. The first piece of a line is taken
        // unmeasured, so a word that is too wide can't leave an empty line before it.
        if (line.isNotEmpty() && font.getStringWidthFloat (candidate.trimEnd()) > maxWidth)
        {
            lines.add (line.trimEnd());
            line = piece;
        }
        else
        {
            line = candidate;
        }
    }
    // Also reached with no pieces, which keeps a blank line of the text as an empty line.
    lines.add (line.trimEnd());
}
} // namespace

juce::StringArray breakIntoLines (const juce::String& text, const juce::Font& font, float maxWidth)
{
    juce::StringArray lines;
    for (auto& paragraph : juce::StringArray::fromLines (text))
        breakParagraph (paragraph, font, maxWidth, lines);
    return lines;
}

juce::StringArray breakBalanced (const juce::String& text, const juce::Font& font, float maxWidth)
{
    auto best = breakIntoLines (text, font, maxWidth);
    if (best.size() < 2)
        return best;

    // The line count only grows as the width shrinks: look for the narrowest width that keeps it.
    float wide = maxWidth, narrow = 0.0f;
    // wide is a width known to keep the line count; narrow is one that needs more lines, or zero.
    // From 400 the gap halves to 0.78 in nine steps; the cap of twelve bounds the work for very
    // large widths.
    for (int step = 0; step < 12 && wide - narrow > 1.0f; ++step)
    {
        const float middle = (wide + narrow) * 0.5f;
        auto lines = breakIntoLines (text, font, middle);
        if (lines.size() <= best.size())
        {
            wide = middle;
            best = lines;
        }
        else
        {
            narrow = middle;
        }
    }
    return best;
}

void layOut (juce::TextLayout& layout, const juce::String& text, const juce::Font& font, juce::Colour colour, float maxWidth)
{
    juce::AttributedString attributed;
    attributed.setText (breakBalanced (text, font, maxWidth).joinIntoString ("\n"));
    attributed.setFont (font);
    attributed.setColour (colour);
    attributed.setJustification (juce::Justification::left);
    // A second wrap by the layout could split lines that were already balanced.
    attributed.setWordWrap (juce::AttributedString::none);
    // The lines are broken already; the layout only places them.
    layout.createLayout (attributed, 1.0e6f);
}
} // namespace T913::BalancedText
