/*
 * Takes a whole number of milliseconds in a small black window with amber text. The editor's
 * Return and Escape callbacks call finish, which records the outcome and then calls onFinished.
 * runModalAt links onFinished to the end of its modal loop and reads the result afterwards. Since
 * accepted starts as false, an end by any other way gives -1.
 */
#include "editor/TimeInputWindow.h"

#include "guiservices/LocalizeManager.h"

namespace T913
{
namespace
{
const juce::Colour amber (255, 155, 0);
}

TimeInputWindow::TimeInputWindow()
{
    setSize (windowWidth, windowHeight);
    editor.setInputRestrictions (maxDigits, "0123456789");
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::textColourId, amber);
    editor.setColour (juce::TextEditor::highlightColourId, amber);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.setColour (juce::CaretComponent::caretColourId, amber);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    editor.onReturnKey = [this] { finish (true); };
    editor.onEscapeKey = [this] { finish (false); };
    editor.onFocusLost = [] {};
    addAndMakeVisible (editor);
}

TimeInputWindow::~TimeInputWindow() = default;

void TimeInputWindow::resized()
{
    // Leaves the right 38 of the 90 pixels uncovered for the unit, which paint draws on the window
    // itself.
    editor.setBounds (0, 0, 52, windowHeight);
}

void TimeInputWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (amber);
    g.setFont (15.0f);
    auto unit = LocalizeManager::getInstance()->getString ("Editor/TimeInput/Unit");
    if (unit.isEmpty())
        unit = "ms";   // the unit symbol reads the same in every language
    // Right-justified up to 2 pixels from the window's edge, so the unit is never cut.
    g.drawText (unit, juce::Rectangle<int> (35, 2, windowWidth - 2 - 35, 21), juce::Justification::centredRight, false);
}

int TimeInputWindow::getMilliseconds() const
{
    const auto text = editor.getText();
    // An accepted but empty entry also gives -1, while a typed 0 gives 0.
    if (! accepted || text.isEmpty())
        return -1;
    return text.getIntValue();   // six digits at most: always within int
}

void TimeInputWindow::finish (bool accept)
{
    // Set before the callback, which ends the modal loop whose caller then reads it.
    accepted = accept;
    if (onFinished)
        onFinished();
}

int TimeInputWindow::runModalAt (juce::Point<int> screenPosition)
{
    TimeInputWindow window;
    window.setTopLeftPosition (screenPosition);
    window.setAlwaysOnTop (true);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    window.onFinished = [&window] { window.exitModalState (0); };
    // Comes after setVisible, since a component can take the focus only while it is showing.
    window.editor.grabKeyboardFocus();
   #if JUCE_MODAL_LOOPS_PERMITTED
    // Blocks until exitModalState is called. A build without modal loops goes straight on and
    // returns -1, as nothing has been accepted yet.
    window.runModalLoop();
   #endif
    return window.getMilliseconds();
}
} // namespace T913
