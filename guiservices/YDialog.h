#pragma once

#include "guiservices/DialogKeys.h"
#include "guiservices/QVDialogButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
/** The program's message box: a dark panel with an icon, the text in the font of "Dialog/Main"
    laid out at most 400 pixels wide, and one button (a message) or two (a confirmation, the
    first on the right). Shown with showDialog and its short forms. Return presses the first
    button (OK of a message, the asked action of a confirmation); Escape closes the box as its
    close key does (false). Message thread unless stated. */
class YDialog : public juce::Component, public DialogKeys, private juce::Button::Listener
{
public:
    enum Kind { kConfirm = 1, kMessage = 2 };

    YDialog (const juce::String& text, int kind, const juce::StringArray& buttonLabels);
    ~YDialog() override;

    /** Shows the box modally over the program's windows; true when its first button closed it
        (escape, the close key and the second button answer false). */
    static bool showDialog (const juce::String& text, int kind, const juce::StringArray& buttonLabels);
    /** A message with one "OK" button. */
    static void showMessage (const juce::String& text);
    /** A confirmation: labels[0] on the first (right) button, labels[1] on the second. */
    static bool showConfirm (const juce::StringArray& buttonLabels, const juce::String& text);

    /** Ends the open message box, if any, as if it had been closed. Any thread: from another
        thread the close is posted to the message thread, where it ends the box only if that box
        is still the one open. */
    static void closeCurrent();
    /** True while a message box or a dialog window is open. Any thread. */
    static bool isShowing() noexcept;
    /** The open message box, or null. */
    static YDialog* getCurrent() noexcept;

    /** Called on the message thread once each box is up and its modal loop runs; tests answer
        boxes from it. Empty: nothing is called. */
    static void setOpenedHook (std::function<void (YDialog&)> hook);

    int getKind() const noexcept                        { return kind; }
    const juce::String& getText() const noexcept        { return text; }
    /** 0 none yet, 1 first button, 2 second button. */
    int getResult() const noexcept                      { return result; }
    QVDialogButton* getFirstButton() noexcept           { return firstButton.get(); }
    QVDialogButton* getSecondButton() noexcept          { return secondButton.get(); }
    /** The area the laid-out text is drawn in. */
    juce::Rectangle<float> getTextArea() const;

    void paint (juce::Graphics& g) override;
    bool dialogKeyPressed (const juce::KeyPress& key) override;

private:
    void buttonClicked (juce::Button* button) override;

    const int kind;
    const juce::String text;
    juce::TextLayout layout;
    std::unique_ptr<QVDialogButton> firstButton, secondButton;
    juce::Image warningIcon, informationIcon;
    int result = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YDialog)
};
} // namespace T913
