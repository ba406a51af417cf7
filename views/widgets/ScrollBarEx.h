#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A scroll bar that leaves wheel scrolling to its owner: a wheel over the bar goes to the parent
    component unchanged. Message thread only. */
class ScrollBarEx : public juce::ScrollBar,
                    public juce::MultiTimer
{
public:
    explicit ScrollBarEx (bool isVertical);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback (int) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollBarEx)
};
