#pragma once

#include "views/RowDataSorter.h"

namespace T913
{
/** The R6v2 family's sorter: the same rule as the R9's. */
class RowDataSorterR6v2 : public RowDataSorter
{
public:
    using RowDataSorter::RowDataSorter;
    int compareElements (const juce::XmlElement* first, const juce::XmlElement* second) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RowDataSorterR6v2)
};
} // namespace T913
