#pragma once

#include "guiservices/T913LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class CustomSlider;

/** Supplies the value tooltip's text of a custom slider; an empty text shows none. */
class CustomSliderListener
{
public:
    virtual void getTooltipText (CustomSlider* slider, juce::String& text) = 0;

protected:
    ~CustomSliderListener() = default;
};

/** A vertical slider with the program's own look and a value tooltip (the shared ToolTipEx) at
    the thumb while the pointer is over it and while it is dragged. Message thread only. */
class CustomSlider : public juce::Slider
{
public:
    explicit CustomSlider (const juce::String& name);
    ~CustomSlider() override;

    /** The listener is not owned and may be null. */
    void setListener (CustomSliderListener* newListener) noexcept    { listener = newListener; }
    /** True from the first drag of a gesture until its release. */
    bool isDragging() const noexcept                                 { return dragging; }

    /** Hides the shared value tooltip when it is visible. */
    static void hideToolTip();

    /** The hover area of the tooltip: the thumb's size, centred across the slider and at the
        current value's position. */
    juce::Rectangle<int> getThumbArea();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void showValueTooltip (juce::Point<int> screenPosition);

    SliderLookAndFeel sliderLook;
    CustomSliderListener* listener = nullptr;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
} // namespace T913
