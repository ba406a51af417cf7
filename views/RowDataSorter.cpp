#include "views/RowDataSorter.h"

namespace T913
{
namespace
{
/** The number column's key: the unit models keep their labels in text order. */
const char* const kNumberColumnKey = "0";
/** A leading run of digits stops counting here; no label or name comes near it. */
constexpr juce::int64 kLargestLeadingNumber = 1000000000000LL;
} // namespace

RowDataSorter::RowDataSorter (const juce::String& columnKey, bool ascending)
    : key (columnKey), direction (ascending ? 1 : -1)
{
}

bool RowDataSorter::countsAsNumber (const juce::String& text, juce::int64& value) noexcept
{
    value = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            break;
        if (value < kLargestLeadingNumber)
            value = value * 10 + (c - '0');
    }
    return value != 0 || text == "0";
}

int RowDataSorter::compareIgnoringCase (const juce::String& a, const juce::String& b) noexcept
{
    auto pa = a.getCharPointer();
    auto pb = b.getCharPointer();
    for (;;)
    {
        const auto ca = juce::CharacterFunctions::toLowerCase (pa.getAndAdvance());
        const auto cb = juce::CharacterFunctions::toLowerCase (pb.getAndAdvance());
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int RowDataSorter::compareCells (const juce::String& a, const juce::String& b, bool numbersCompared)
{
    juce::int64 na = 0, nb = 0;
    const bool aNumber = countsAsNumber (a, na);
    const bool bNumber = countsAsNumber (b, nb);
    if (numbersCompared && aNumber && bNumber)
        return na < nb ? -1 : (na > nb ? 1 : 0);
    return compareIgnoringCase (a, b);
}

int RowDataSorter::compareRows (const juce::XmlElement* first, const juce::XmlElement* second, bool numbersCompared) const
{
    const auto a = first != nullptr ? first->getStringAttribute (key) : juce::String();
    const auto b = second != nullptr ? second->getStringAttribute (key) : juce::String();

    // Empty cells stay at the bottom whichever way the column is sorted.
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? 1 : -1;
    return compareCells (a, b, numbersCompared) * direction;
}

int RowDataSorter::compareElements (const juce::XmlElement* first, const juce::XmlElement* second)
{
    return compareRows (first, second, true);
}

void RowDataSorter::sortRows (juce::XmlElement& data)
{
    // A stable sort (merge sort) never reads outside the rows, whatever the comparison answers.
    data.sortChildElements (*this, true);
}

int RowDataSorter::compareRowsWithLabelsAsText (const juce::XmlElement* first, const juce::XmlElement* second) const
{
    return compareRows (first, second, key != kNumberColumnKey);
}
} // namespace T913
