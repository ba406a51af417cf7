#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace T913
{
/** The small window of a time-entry key: up to six digits and "ms". Return accepts, Escape
    cancels; losing the focus does nothing. Message thread. */
class TimeInputWindow : public juce::Component
{
public:
    static constexpr int windowWidth = 90, windowHeight = 40;
    static constexpr int maxDigits = 6;

    TimeInputWindow();
    ~TimeInputWindow() override;

    /** Shows the window at a screen point and runs it modally; the accepted milliseconds, or -1
        when it was cancelled or left empty. */
    static int runModalAt (juce::Point<int> screenPosition);

    /** The entry's text editor (its filter keeps digits only, at most six). */
    juce::TextEditor& getEditor() noexcept          { return editor; }
    /** Return: accepted; Escape: closed without a value. */
    bool isAccepted() const noexcept                { return accepted; }
    /** The entered milliseconds, -1 when none was accepted. */
    int getMilliseconds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Called when Return or Escape ends the entry (the modal run leaves its loop then). */
    std::function<void()> onFinished;

private:
    void finish (bool accept);

    juce::TextEditor editor;
    bool accepted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeInputWindow)
};
} // namespace T913
