#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** The floating tooltip over the chain view: a text, laid out at most 400 pixels wide with
    balanced lines, and optionally the value shown as a picture to its right. It keeps its own
    reference to the picture, so the image cache may drop the original. Message thread. */
class FloorToolTip : public juce::Component
{
public:
    static constexpr int maxTextWidth = 400;

    FloorToolTip();
    ~FloorToolTip() override;

    /** Stores the text and, unless keepSize, fits the size to it. */
    void setText (const juce::String& text, bool keepSize);
    /** Stores the picture (an invalid image for none) and, unless keepSize, fits the size to text
        and picture. */
    void setImage (const juce::Image& image, bool keepSize);
    const juce::String& getText() const noexcept   { return text; }
    const juce::Image& getImage() const noexcept   { return valueImage; }

    void paint (juce::Graphics& g) override;

    /** The one floor tooltip of the program, created on first use under its lock (a creation
        already under way is not started twice); any thread may ask, the message thread uses it. */
    static FloorToolTip* getInstance();
    /** Under the same lock: clears the instance, then deletes it; the next use makes a new one.
        Message thread. */
    static void deleteInstance();

private:
    juce::TextLayout makeLayout() const;
    void fitSize();

    juce::String text;
    juce::Image valueImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloorToolTip)
};
} // namespace T913
