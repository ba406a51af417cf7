/*
 * Hands wheel events to the parent instead of moving the bar itself.
 */
#include "views/widgets/ScrollBarEx.h"

ScrollBarEx::ScrollBarEx (bool isVertical) : juce::ScrollBar (isVertical) {}

void ScrollBarEx::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With no parent, the wheel event is dropped.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove (e.getEventRelativeTo (parent), wheel);
}
