#pragma once

#include "core/EditBuf.h"
#include "base/RecordXmlReader.h"

namespace T913
{
/** Reads the grid's "Module%d/Prm%d" cells below the element for the cells inside the buffer's
    counts (a missing value reads 0); cells outside the counts keep their values. */
template <typename Node>
void loadCells (EditBuf& editBuf, const Node& element)
{
    const int modules = juce::jlimit (0, EditBuf::gridSize, editBuf.moduleCount);
    const int params = juce::jlimit (0, EditBuf::gridSize, editBuf.paramCount);

    for (int m = 0; m < modules; ++m)
        for (int p = 0; p < params; ++p)
            editBuf.setCell (m, p, 0);

    // One pass over the children instead of a path look-up per cell; the first element of each
    // tag wins, as a path look-up would take it.
    bool moduleSeen[EditBuf::gridSize] {};

    for (auto moduleElement = element.firstChildElement(); moduleElement; moduleElement = moduleElement.nextElement())
    {
        const int m = numberAfterPrefix (moduleElement.tagName(), "Module", 6);

        if (! juce::isPositiveAndBelow (m, modules) || moduleSeen[m])
            continue;

        moduleSeen[m] = true;
        bool paramSeen[EditBuf::gridSize] {};

        for (auto paramElement = moduleElement.firstChildElement(); paramElement; paramElement = paramElement.nextElement())
        {
            const int p = numberAfterPrefix (paramElement.tagName(), "Prm", 3);

            if (! juce::isPositiveAndBelow (p, params) || paramSeen[p])
                continue;

            paramSeen[p] = true;
            editBuf.setCell (m, p, paramElement.leadingIntOfAllText());
        }
    }
}
} // namespace T913
