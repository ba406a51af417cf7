#pragma once

#include "guiservices/FileDragAndDropListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace T913
{
/** Routes files dragged in from the desktop over the main component to the areas under the
    pointer. Each area says once, at the start of the drag, whether it wants the files; an area
    that does is told when the pointer enters it, moves inside it, leaves it and drops there,
    with points relative to it. Message thread. */
class FileDropRouter
{
public:
    struct Area
    {
        /** The area's listener; null while the area does not exist (it then takes no part). */
        std::function<FileDragAndDropListener*()> listener;
        /** A point of the main component in the area's coordinates. */
        std::function<juce::Point<int> (juce::Point<int>)> toLocal;
        /** Whether the area contains a point in its own coordinates. */
        std::function<bool (juce::Point<int>)> contains;
        /** -1: the area is asked itself; otherwise it takes the answer of that area. */
        int answerOf = -1;
        /** Runs after the area took a drop, with the same files and its local point. */
        std::function<void (const juce::StringArray&, juce::Point<int>)> afterDrop;
    };

    void addArea (Area area)                                { areas.push_back (std::move (area)); }

    /** Asks the areas; the main component itself answers true. */
    void askAreas (const juce::StringArray& files);
    void move (const juce::StringArray& files, juce::Point<int> point);
    void exit (const juce::StringArray& files);
    void drop (const juce::StringArray& files, juce::Point<int> point);

private:
    std::vector<Area> areas;
};
} // namespace T913
