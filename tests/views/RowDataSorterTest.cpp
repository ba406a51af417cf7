// The sort table's row sorters: the order they give a column's cells, as a table, and sorts of
// rows whose cells break the ordering.
#include "views/RowDataSorterR6v2.h"
#include "views/RowDataSorterR9.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using namespace T913;

enum class Sorter { plain, r9, r6v2 };

std::unique_ptr<RowDataSorter> makeSorter (Sorter kind, const juce::String& key, bool ascending)
{
    switch (kind)
    {
        case Sorter::r9:   return std::make_unique<RowDataSorterR9> (key, ascending);
        case Sorter::r6v2: return std::make_unique<RowDataSorterR6v2> (key, ascending);
        case Sorter::plain: break;
    }
    return std::make_unique<RowDataSorter> (key, ascending);
}

/** A "DATA" element with one "PATCH" row per cell, "PatchId" the cell's position. */
std::unique_ptr<juce::XmlElement> rowsOf (const juce::String& key, const std::vector<juce::String>& cells)
{
    auto data = std::make_unique<juce::XmlElement> ("DATA");
    for (size_t i = 0; i < cells.size(); ++i)
    {
        auto* row = data->createNewChildElement ("PATCH");
        row->setAttribute ("PatchId", (int) i);
        row->setAttribute (key, cells[i]);
    }
    return data;
}

std::vector<int> orderOf (const juce::XmlElement& data)
{
    std::vector<int> order;
    for (auto* row : data.getChildIterator())
        order.push_back (row->getIntAttribute ("PatchId"));
    return order;
}

struct SortCase
{
    const char* name;
    Sorter sorter;
    const char* key;
    bool ascending;
    std::vector<juce::String> cells;
    std::vector<int> expected;    // the cells' positions after the sort
};
void PrintTo (const SortCase& c, std::ostream* os) { *os << c.name; }

class RowSort : public ::testing::TestWithParam<SortCase> {};

TEST_P (RowSort, GivesTheTablesOrder)
{
    const auto& c = GetParam();
    auto data = rowsOf (c.key, c.cells);
    makeSorter (c.sorter, c.key, c.ascending)->sortRows (*data);
    EXPECT_EQ (orderOf (*data), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cells, RowSort, ::testing::Values (
    // Two type names and two empty cells: the names by letters (case ignored), the empty ones
    // last whichever way.
    SortCase { "names_ascending_empty_last", Sorter::plain, "2", true, { "Hall", "", "chorus", "" }, { 2, 0, 1, 3 } },
    SortCase { "names_descending_empty_still_last", Sorter::plain, "2", false, { "Hall", "", "chorus", "" }, { 0, 2, 1, 3 } },
    SortCase { "r9_empty_last_descending", Sorter::r9, "4", false, { "", "Comp", "", "Booster" }, { 1, 3, 0, 2 } },
    // Numbers only when both cells are numbers.
    SortCase { "r4_labels_by_value", Sorter::plain, "0", true, { "10", "2", "01", "05" }, { 2, 1, 3, 0 } },
    SortCase { "numbers_descending", Sorter::plain, "0", false, { "2", "10", "7" }, { 1, 2, 0 } },
    SortCase { "zero_and_five_as_numbers", Sorter::plain, "2", true, { "5", "0" }, { 1, 0 } },
    SortCase { "double_zero_is_text", Sorter::plain, "2", true, { "5", "00", "0" }, { 2, 1, 0 } },
    SortCase { "digits_then_letters_count_their_digits", Sorter::plain, "1", true, { "12abc", "3x" }, { 1, 0 } },
    SortCase { "equal_numbers_keep_order", Sorter::plain, "1", true, { "20", "3", "3a" }, { 1, 2, 0 } },
    // Letter case: equal names keep their order both ways; lower-case codes decide ('_' < 'a').
    SortCase { "case_equal_keep_order_ascending", Sorter::plain, "1", true, { "Delay", "delay", "DELAY" }, { 0, 1, 2 } },
    SortCase { "case_equal_keep_order_descending", Sorter::plain, "1", false, { "Delay", "delay", "DELAY" }, { 0, 1, 2 } },
    SortCase { "lower_case_codes", Sorter::plain, "1", true, { "a", "_", "B" }, { 1, 0, 2 } },
    // The unit models' number column sorts as text; their other columns as the plain sorter's.
    SortCase { "plain_r9_labels_equal_by_bank", Sorter::plain, "0", true, { "01-2", "01-1", "02-1" }, { 0, 1, 2 } },
    SortCase { "r9_labels_as_text", Sorter::r9, "0", true, { "01-2", "01-1", "02-1" }, { 1, 0, 2 } },
    SortCase { "r6v2_labels_as_text", Sorter::r6v2, "0", true, { "10", "9", "02" }, { 2, 0, 1 } },
    SortCase { "r9_effect_column_numbers", Sorter::r9, "3", true, { "10", "9" }, { 1, 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// "05" < "0_" and "0_" < "1" as text, yet "1" < "05" as numbers: no strict weak ordering. A sort of
// many such rows keeps every row once and still puts the empty cells last.
struct CycleCase { const char* name; Sorter sorter; bool ascending; };
void PrintTo (const CycleCase& c, std::ostream* os) { *os << c.name; }

class RowSortBreakingTheOrder : public ::testing::TestWithParam<CycleCase> {};

TEST_P (RowSortBreakingTheOrder, StaysInsideTheRows)
{
    const auto& c = GetParam();
    const juce::String cycle[] = { "05", "0_", "1", "", "5", "0", "00", "x" };
    std::vector<juce::String> cells;
    for (int i = 0; i < 600; ++i)
        cells.push_back (cycle[(i * 7 + i / 8) % 8]);
    auto data = rowsOf ("2", cells);

    makeSorter (c.sorter, "2", c.ascending)->sortRows (*data);

    auto order = orderOf (*data);
    ASSERT_EQ (order.size(), cells.size());
    auto sorted = order;
    std::sort (sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        ASSERT_EQ (sorted[i], (int) i) << "every row once";

    const auto firstEmpty = std::find_if (order.begin(), order.end(), [&] (int id) { return cells[(size_t) id].isEmpty(); });
    EXPECT_TRUE (std::all_of (firstEmpty, order.end(), [&] (int id) { return cells[(size_t) id].isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P (Sorters, RowSortBreakingTheOrder, ::testing::Values (
    CycleCase { "plain_ascending", Sorter::plain, true },
    CycleCase { "plain_descending", Sorter::plain, false },
    CycleCase { "r9_ascending", Sorter::r9, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RowDataSorter, ComparesByTheRulesSign)
{
    RowDataSorter ascending ("1", true), descending ("1", false);
    juce::XmlElement a ("PATCH"), b ("PATCH"), empty ("PATCH");
    a.setAttribute ("1", "Amp");
    b.setAttribute ("1", "bass");
    EXPECT_LT (ascending.compareElements (&a, &b), 0);
    EXPECT_GT (descending.compareElements (&a, &b), 0);
    EXPECT_GT (ascending.compareElements (&empty, &a), 0);
    EXPECT_GT (descending.compareElements (&empty, &a), 0);
    EXPECT_EQ (ascending.compareElements (&empty, &empty), 0);
}
} // namespace
