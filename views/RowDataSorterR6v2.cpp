/*
 * Orders rows with the base class's text comparison for number labels.
 */
#include "views/RowDataSorterR6v2.h"

namespace T913
{
int RowDataSorterR6v2::compareElements (const juce::XmlElement* first, const juce::XmlElement* second)
{
    return compareRowsWithLabelsAsText (first, second);
}
} // namespace T913
