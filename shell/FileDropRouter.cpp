/*
 * Turns one stream of drag events into separate enter, move, exit and drop calls for several
 * areas. askAreas has to run first in a drag, because the other calls act on the dragInterested
 * flag it stores in each listener; dragInside then remembers which areas have been entered. exit
 * and drop clear both flags, ready for the next drag.
 */
#include "shell/FileDropRouter.h"

namespace T913
{
void FileDropRouter::askAreas (const juce::StringArray& files)
{
    for (auto& area : areas)
    {
        auto* l = area.listener();
        if (l == nullptr)
            continue;

        if (area.answerOf < 0)
        {
            l->dragInterested = l->isInterestedInFileDrag (files);
        }
        else if (juce::isPositiveAndBelow (area.answerOf, (int) areas.size()))
        {
            // The stored answer is read, not asked for again, so the area borrowed from must stand
            // earlier in the list; a later one would not have answered yet.
            auto* other = areas[(size_t) area.answerOf].listener();
            l->dragInterested = other != nullptr && other->dragInterested;
        }
    }
}

void FileDropRouter::move (const juce::StringArray& files, juce::Point<int> point)
{
    for (auto& area : areas)
    {
        auto* l = area.listener();
        if (l == nullptr || ! l->dragInterested)
            continue;

        const auto local = area.toLocal (point);
        if (area.contains (local))
        {
            if (! l->dragInside)
            {
                l->dragInside = true;
                l->fileDragEnter (files, local.x, local.y);
            }
            else
            {
                l->fileDragMove (files, local.x, local.y);
            }
        }
        else if (l->dragInside)
        {
            l->dragInside = false;
            l->fileDragExit (files);
        }
    }
}

void FileDropRouter::exit (const juce::StringArray& files)
{
    for (auto& area : areas)
        if (auto* l = area.listener())
        {
            if (l->dragInterested && l->dragInside)
                l->fileDragExit (files);
            l->dragInside = false;
            l->dragInterested = false;
        }
}

void FileDropRouter::drop (const juce::StringArray& files, juce::Point<int> point)
{
    for (auto& area : areas)
    {
        auto* l = area.listener();
        if (l == nullptr)
            continue;

        const auto local = area.toLocal (point);
        // The position decides here, not dragInside. A drop sends no exit call.
        if (l->dragInterested && area.contains (local))
        {
            l->filesDropped (files, local.x, local.y);
            if (area.afterDrop)
                area.afterDrop (files, local);
        }
        l->dragInterested = false;
        l->dragInside = false;
    }
}
} // namespace T913
