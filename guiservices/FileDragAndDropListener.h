#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** An area of the main window that takes part in files dragged in from the desktop. The main
    component asks each area and passes the drag on with coordinates relative to the area; it
    keeps, per area, whether the area wants the files and whether the pointer is inside it.
    Message thread. */
class FileDragAndDropListener
{
public:
    virtual ~FileDragAndDropListener() = default;

    virtual bool isInterestedInFileDrag (const juce::StringArray& files) = 0;
    virtual void fileDragMove (const juce::StringArray& files, int x, int y)   { (void) files; (void) x; (void) y; }
    virtual void fileDragEnter (const juce::StringArray& files, int x, int y)  { (void) files; (void) x; (void) y; }
    virtual void fileDragExit (const juce::StringArray& files)                 { (void) files; }
    virtual void filesDropped (const juce::StringArray& files, int x, int y) = 0;

    /** Kept by the main component while a drag runs. */
    bool dragInside = false;
    bool dragInterested = false;
};
} // namespace T913
