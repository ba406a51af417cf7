// The views' keyboard steps through a grid and the scroll offset that shows a cell, as tables.
#include "views/SP_PatchViewBase.h"
#include "views/SectionPatchView.h"

#include <gtest/gtest.h>

namespace
{
using T913::SP_PatchViewBase;

enum class Step { back, forwardAcross, forward, backAcross };

// size is the cells per line for back and forward, but the line count for the two across steps.
// The flag is reversed as well: true moves back and forward by size cells, while the across steps
// move by size when it is false and by one when it is true.
struct StepCase { const char* name; Step step; int size; int index; int count; bool flag; int expected; };
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase; a failing row is then shown by its name.
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.name; }

class GridStep : public ::testing::TestWithParam<StepCase> {};

TEST_P (GridStep, MatchesTable)
{
    const auto& c = GetParam();
    // A new Step needs its own case below, because got would otherwise stay 0, the value that
    // several rows expect.
    int got = 0;
    switch (c.step)
    {
        case Step::back:          got = SP_PatchViewBase::gridStepBack (c.size, c.index, c.count, c.flag); break;
        case Step::forwardAcross: got = SP_PatchViewBase::gridStepForwardAcross (c.size, c.index, c.count, c.flag); break;
        case Step::forward:       got = SP_PatchViewBase::gridStepForward (c.size, c.index, c.count, c.flag); break;
        case Step::backAcross:    got = SP_PatchViewBase::gridStepBackAcross (c.size, c.index, c.count, c.flag); break;
    }
    EXPECT_EQ (got, c.expected);
}

// Each backward wrap undoes a forward one: with size 4 and the flag, 7 + 4 passes the last cell 9
// and lands on 2, and back from 2 gives 7. Across 3 lines, 7 goes to 2 and 2 back to 7. The names
// become test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Steps, GridStep, ::testing::Values (
    // s = 4 per line, n = 10 cells (lines 0-3, 4-7, 8-9).
    StepCase { "forward_flag_wraps_to_next_column", Step::forward, 4, 7, 10, true, 2 },
    StepCase { "forward_flag_last_goes_to_first", Step::forward, 4, 9, 10, true, 0 },
    StepCase { "forward_flag_inside", Step::forward, 4, 1, 10, true, 5 },
    StepCase { "forward_plain_next", Step::forward, 4, 3, 10, false, 4 },
    StepCase { "forward_plain_last_wraps", Step::forward, 4, 9, 10, false, 0 },
    StepCase { "back_flag_line_up", Step::back, 4, 6, 10, true, 2 },
    StepCase { "back_flag_first_line_wraps", Step::back, 4, 2, 10, true, 7 },
    StepCase { "back_flag_zero_to_last_column", Step::back, 4, 0, 10, true, 9 },
    StepCase { "back_flag_short_group", Step::back, 4, 0, 3, true, 2 },
    StepCase { "back_plain_previous", Step::back, 4, 5, 10, false, 4 },
    StepCase { "back_plain_zero_wraps", Step::back, 4, 0, 10, false, 9 },
    // c = 3 lines.
    StepCase { "back_across_plain_zero", Step::backAcross, 3, 0, 10, false, 8 },
    StepCase { "back_across_plain_one_line_up", Step::backAcross, 3, 7, 10, false, 4 },
    StepCase { "back_across_plain_first_line", Step::backAcross, 3, 2, 10, false, 7 },
    StepCase { "back_across_flag_previous", Step::backAcross, 3, 4, 10, true, 3 },
    StepCase { "back_across_flag_zero_wraps", Step::backAcross, 3, 0, 10, true, 9 },
    StepCase { "forward_across_plain_next_line", Step::forwardAcross, 3, 4, 10, false, 7 },
    StepCase { "forward_across_plain_wraps_to_next", Step::forwardAcross, 3, 8, 10, false, 0 },
    StepCase { "forward_across_plain_end_of_column", Step::forwardAcross, 3, 7, 10, false, 2 },
    StepCase { "forward_across_flag_next", Step::forwardAcross, 3, 4, 10, true, 5 },
    StepCase { "forward_across_flag_last_wraps", Step::forwardAcross, 3, 9, 10, true, 0 },
    // Numbers that come from an empty group or a zero line count give the first cell.
    StepCase { "empty_group_back", Step::back, 4, 0, 0, false, 0 },
    StepCase { "zero_lines_forward_across", Step::forwardAcross, 0, 5, 3, false, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct ScrollCase { const char* name; int index, offset, divisor, modulus, cellSize, margin; bool byDivision; int height; int expected; };
// The other test file has a ScrollCase with different fields; the unnamed namespaces keep the two
// types apart when both files are linked into one program.
void PrintTo (const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollOffset : public ::testing::TestWithParam<ScrollCase> {};

TEST_P (ScrollOffset, MatchesTable)
{
    const auto& c = GetParam();
    juce::Component view;
    // Only the height differs between the rows, as the scroll is vertical; the width stays at 100.
    view.setSize (100, c.height);
    EXPECT_EQ (SP_PatchViewBase::scrollOffsetToShow (c.index, c.offset, c.divisor, c.modulus, c.cellSize,
                                                     c.margin, c.byDivision, view), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Offsets, ScrollOffset, ::testing::Values (
    ScrollCase { "visible_keeps_offset", 5, 0, 3, 0, 100, 0, true, 400, 0 },
    ScrollCase { "above_scrolls_up_to_line", 2, 250, 3, 0, 100, 0, true, 400, 0 },
    ScrollCase { "below_scrolls_down", 20, 0, 3, 0, 100, 10, true, 400, 310 },
    ScrollCase { "below_rule_wins_over_above_rule", 0, 50, 1, 0, 500, 0, true, 400, 100 },
    ScrollCase { "modulus_line", 7, 0, 0, 5, 100, 0, false, 150, 150 },
    ScrollCase { "modulus_not_positive_is_line_zero", 7, 80, 0, 0, 100, 0, false, 150, 0 },
    ScrollCase { "divisor_zero_is_line_zero", 7, 80, 0, 0, 100, 0, true, 150, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (FitTextToWidth, KeepsFittingTextAndShortensTheRestToWidthLessTwenty)
{
    // Text widths depend on the fonts installed, so the checks below measure with this font and do
    // not expect fixed strings.
    const juce::Font font (juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
    const juce::String longText ("PC Library > Amp > Clean > Bright Blues For The Evening Set");

    EXPECT_EQ (T913::SectionPatchView::fitTextToWidth ("R4e", font, 200), "R4e");

    // Twenty pixels are kept free, which leaves 280, 130 and 60 for the text with its dots.
    for (int width : { 300, 150, 80 })
    {
        const auto fitted = T913::SectionPatchView::fitTextToWidth (longText, font, width);
        EXPECT_TRUE (fitted.endsWith ("...")) << width;
        EXPECT_LE (font.getStringWidthFloat (fitted), (float) (width - 20)) << width;
        // The longest head that fits: one more character would not.
        const auto head = fitted.dropLastCharacters (3);
        const auto longer = longText.substring (0, head.length() + 1) + "...";
        // Together with the upper limit above, this pins the cut to one exact length.
        EXPECT_GT (font.getStringWidthFloat (longer), (float) (width - 20)) << width;
    }

    // Nothing fits: the loop stops at no character and gives the dots alone.
    EXPECT_EQ (T913::SectionPatchView::fitTextToWidth (longText, font, 5), "...");
    // The limit is negative here too, yet an empty text comes back empty and gets no dots.
    EXPECT_EQ (T913::SectionPatchView::fitTextToWidth ("", font, 0), "");
}
} // namespace
