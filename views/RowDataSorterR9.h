#pragma once

#include "views/RowDataSorter.h"

namespace T913
{
/** The R9's sorter: its number labels ("01-1") sort as text, every other column as the plain
    sorter's. */
class RowDataSorterR9 : public RowDataSorter
{
public:
    using RowDataSorter::RowDataSorter;
    int compareElements (const juce::XmlElement* first, const juce::XmlElement* second) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RowDataSorterR9)
};
} // namespace T913
