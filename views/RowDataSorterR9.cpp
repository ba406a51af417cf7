/*
 * Compares number labels as text: ascending, "10-1" comes before "2-1".
 */
#include "views/RowDataSorterR9.h"

namespace T913
{
int RowDataSorterR9::compareElements (const juce::XmlElement* first, const juce::XmlElement* second)
{
    return compareRowsWithLabelsAsText (first, second);
}
} // namespace T913
