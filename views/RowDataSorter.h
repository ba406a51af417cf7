#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Orders the "PATCH" rows of the sort table by one column: a JUCE element comparator over the
    row attribute named by the column key ("0" the number column, "1" the name, "2" and up the
    effect columns).

    Two cells are compared as numbers only when both count as numbers (a text whose leading
    digits give a value other than 0, or the text "0"); otherwise an empty cell goes after every
    other one in both directions, and the rest compare as text, letter case ignored. That rule is
    no strict weak ordering ("05" < "0_" and "0_" < "1" as text, yet "1" < "05" as numbers), so
    rows are only ever sorted through sortRows, a stable merge sort that stays inside the array
    whatever the comparison answers.

    Made by the sort view (or a model's policy through the views' strategies) for one sort and
    deleted after it. Any thread; holds no shared state. */
class RowDataSorter
{
public:
    RowDataSorter (const juce::String& columnKey, bool ascending);
    virtual ~RowDataSorter() = default;

    /** Negative when first belongs before second, positive when after, 0 when equal. */
    virtual int compareElements (const juce::XmlElement* first, const juce::XmlElement* second);

    /** Sorts the children of the "DATA" element with this sorter, equal rows keeping their
        order. */
    void sortRows (juce::XmlElement& data);

    const juce::String& getKey() const noexcept        { return key; }
    /** +1 ascending, -1 descending. */
    int getDirection() const noexcept                   { return direction; }

    /** The comparison of two cell texts; numbersCompared false compares numbers as text too. */
    static int compareCells (const juce::String& a, const juce::String& b, bool numbersCompared);
    /** True when the text counts as a number; its value (bounded) goes into value. */
    static bool countsAsNumber (const juce::String& text, juce::int64& value) noexcept;
    /** Case-insensitive comparison by lower-case character codes: -1, 0 or +1. */
    static int compareIgnoringCase (const juce::String& a, const juce::String& b) noexcept;

protected:
    /** The shared steps, with the number rule switched on or off. */
    int compareRows (const juce::XmlElement* first, const juce::XmlElement* second, bool numbersCompared) const;
    /** The comparison of the models whose number labels ("01-1") sort as text: the number
        column as text, every other column as the plain sorter's. */
    int compareRowsWithLabelsAsText (const juce::XmlElement* first, const juce::XmlElement* second) const;

    const juce::String key;
    const int direction;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RowDataSorter)
};
} // namespace T913
