// Line breaking of message-box and tooltip texts, Latin and Japanese.
#include "guiservices/BalancedText.h"

#include <gtest/gtest.h>

namespace
{
using namespace T913;

// Plain juce::String (const char*) is meant for ASCII; the Japanese texts need their bytes read as
// UTF-8.
juce::String utf8 (const char* s) { return juce::String (juce::CharPointer_UTF8 (s)); }

// The fonts are named so that the measured widths depend on known faces; both have to be installed
// for the widths to hold.
juce::Font fontFor (bool japanese) { return juce::Font (japanese ? "IPAGothic" : "DejaVu Sans", 13.0f, juce::Font::plain); }

struct BreakCase { const char* name; const char* text; bool japanese; float width; };
// Lets GoogleTest print the case's name instead of the struct's raw bytes.
void PrintTo (const BreakCase& c, std::ostream* os) { *os << c.name; }
class BalancedLines : public ::testing::TestWithParam<BreakCase> {};

// The plain filling of lines gives the yardstick: balancing may move the breaks but must not need
// more lines.
TEST_P (BalancedLines, FitTheWidthKeepEveryCharacterAndBalance)
{
    const auto& c = GetParam();
    const auto font = fontFor (c.japanese);
    const auto text = utf8 (c.text);
    const auto lines = BalancedText::breakBalanced (text, font, c.width);
    const auto greedy = BalancedText::breakIntoLines (text, font, c.width);

    // A text that fits on one line would make the balance check empty, so each case must be long
    // enough to break.
    EXPECT_GE (lines.size(), 2);
    EXPECT_EQ (lines.size(), greedy.size());
    // Start values that the first line replaces in both directions.
    float widest = 0, narrowest = 1.0e6f;
    for (auto& line : lines)
    {
        EXPECT_LE (font.getStringWidthFloat (line), c.width) << line;
        widest = juce::jmax (widest, font.getStringWidthFloat (line));
        narrowest = juce::jmin (narrowest, font.getStringWidthFloat (line));
        // Nothing closing starts a line.
        EXPECT_FALSE (utf8 ("、。）」").containsChar (line[0])) << line;
    }
    // Nothing is lost but the spaces where lines break.
    EXPECT_EQ (lines.joinIntoString ("").removeCharacters (" "), text.removeCharacters (" "));
    // The narrowest line must be at least half the widest: with a widest of 380, no line may be
    // under 190.
    EXPECT_LE (widest - narrowest, widest * 0.5f) << lines.joinIntoString ("|");
}

INSTANTIATE_TEST_SUITE_P (Texts, BalancedLines, ::testing::Values (
    BreakCase { "english_words", "This patch uses effects that the device's firmware does not know, so it cannot be sent to the device.", false, 400.0f },
    BreakCase { "japanese_sentence", "このパッチには、デバイスのファームウェアが対応していないエフェクトが含まれているため、デバイスに送信できません。", true, 400.0f },
    BreakCase { "mixed", "R6では、このパッチグループファイル「Live Set」は使用できません。ファームウェアを更新してください。", true, 300.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (BalancedText, KeepsNewlinesAndShortTexts)
{
    const auto font = fontFor (false);
    EXPECT_EQ (BalancedText::breakBalanced ("Done.", font, 400.0f), juce::StringArray ("Done."));
    // Two newlines in a row keep the empty line between them.
    EXPECT_EQ (BalancedText::breakBalanced ("One\n\nTwo", font, 400.0f), juce::StringArray ({ "One", "", "Two" }));
    // A word wider than the width keeps a line of its own.
    const auto lines = BalancedText::breakIntoLines ("a VeryLongFileNameWithoutAnySpaceInIt.r9g b", font, 60.0f);
    // The long word exceeds 60 on its own, so neither neighbour can share its line.
    EXPECT_EQ (lines, juce::StringArray ({ "a", "VeryLongFileNameWithoutAnySpaceInIt.r9g", "b" }));
    // Brackets stay with what they enclose.
    for (auto& line : BalancedText::breakIntoLines (utf8 ("「あいうえおかきくけこ」さしすせそ"), fontFor (true), 70.0f))
        EXPECT_FALSE (line.endsWith (utf8 ("「"))) << line;
}

TEST (BalancedText, LayoutHoldsTheBrokenLines)
{
    juce::TextLayout layout;
    BalancedText::layOut (layout, utf8 ("このパッチには、デバイスのファームウェアが対応していないエフェクトが含まれているため、デバイスに送信できません。"),
                          fontFor (true), juce::Colours::white, 400.0f);
    EXPECT_GE (layout.getNumLines(), 2);
    // Two pixels more than the 400 asked for are allowed to the layout.
    EXPECT_LE (layout.getWidth(), 402.0f);
}
} // namespace
