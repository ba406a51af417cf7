#pragma once

#include <juce_graphics/juce_graphics.h>

namespace T913
{
/** What the chain-drawing thread needs of its section editor: the size it shows the floor at,
    its two screen buffers and which of them is in front, and the chain's direction.

    The buffers and the front index are read and written only under the drawing thread's blit
    lock (FloorThread::getBlitLock): the blit writes the back buffer and flips the index, the
    editor paints the front one through FloorThread::paintFront, and a resize sets the front index
    to -1 so that the next blit recreates both at the new size. Size and direction may be read by
    the drawing thread at any time: implementations keep them in atomics. */
class FloorEditor
{
public:
    virtual ~FloorEditor() = default;

    virtual int getFloorViewWidth() const = 0;
    virtual int getFloorViewHeight() const = 0;
    /** Buffer 0 or 1. */
    virtual juce::Image& getScreenBuffer (int index) = 0;
    /** The buffer in front; -1 when the buffers must be (re)made. */
    virtual int getFrontIndex() const = 0;
    virtual void setFrontIndex (int index) = 0;
    /** The chain runs from right to left (R6 family and R9). */
    virtual bool isRightToLeft() const = 0;
    /** Drawing thread, after a blit flipped the front buffer: the editor repaints itself on the
        message thread. */
    virtual void floorBlitted() {}
};
} // namespace T913
