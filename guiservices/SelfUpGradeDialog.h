#pragma once

#include "guiservices/DialogKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
class QVDialogButton;

/** The content of both version-up dialogs: two lines of text, the download link, an OK button
    and the "don't show again" tick box, on a dark panel. The link opens its address through the
    program's opener and then quits the program; OK ends the dialog's modal loop. Return and
    Escape press OK, its one button (never the link, which would quit). Message thread. */
class SelfUpGradeDialog : public juce::Component,
                          public DialogKeys,
                          private juce::Button::Listener
{
public:
    enum class Kind { application, firmware };

    using TextLookUp = std::function<juce::String (const juce::String& key)>;

    /** The display and folder names are the pedal's for the firmware dialog, empty otherwise. */
    SelfUpGradeDialog (Kind, const juce::String& displayName, const juce::String& folderName,
                       TextLookUp lookUpText, std::function<bool (const juce::String&)> openLink,
                       std::function<void()> quitProgram);
    ~SelfUpGradeDialog() override;

    bool isDontShowAgainTicked() const;
    /** The download link's address (and caption). */
    juce::String getLinkAddress() const;

    juce::Button& getOkButton();
    juce::Button& getLink();
    juce::ToggleButton& getTickBox()                         { return tickBox; }
    juce::Label& getFirstLine()                              { return firstLine; }
    juce::Label& getSecondLine()                             { return secondLine; }

    void paint (juce::Graphics&) override;
    bool dialogKeyPressed (const juce::KeyPress& key) override;

private:
    class Link;
    void buttonClicked (juce::Button*) override;
    void endDialog();

    juce::Label firstLine, secondLine;
    std::unique_ptr<Link> link;
    std::unique_ptr<QVDialogButton> okButton;
    juce::ToggleButton tickBox;
    std::function<void()> quitProgram;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelfUpGradeDialog)
};
} // namespace T913
