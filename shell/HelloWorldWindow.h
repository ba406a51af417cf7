#pragma once

#include "MainWindowServices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
/** The editor's main window. It builds, once, everything the user sees: menu titles, dialog
    texts, the command manager and the controller (which builds every other top-level object),
    then shows the controller's main component as content and menu bar. Deleting the window
    deletes the controller and with it everything else. Message thread.
*/
class HelloWorldWindow : public juce::DocumentWindow,
                         private juce::Timer
{
public:
    static constexpr int kMinWidth = 800, kMinHeight = 550;
    static constexpr int kMaxWidth = 3840, kMaxHeight = 2400;

    HelloWorldWindow (const juce::String& commandLine, MainWindowServices services);
    ~HelloWorldWindow() override;

    /** Builds the window's contents; runs once, from the constructor. */
    void initialiseOnce();

    /** Asks the controller and quits when it agrees. A close asked for while the window is still
        starting is kept and carried out as soon as the start is over, when the controller (and
        with it the pedals' exit sequence) is in place. */
    void closeButtonPressed() override;

    /** True from the start of initialiseOnce until it has shown the window. */
    bool isStarting() const noexcept                      { return starting; }

    /** The controller, or null when the services created none. */
    MainWindowController* getController() const noexcept { return controller.get(); }

    const juce::String& getCommandLine() const noexcept { return commandLine; }

private:
    void timerCallback() override;
    void moveToSavedPosition();

    MainWindowServices services;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    std::unique_ptr<MainWindowController> controller;
    juce::String commandLine;
    bool initialised = false;
    bool starting = false;
    bool closeRequestedWhileStarting = false;

    // Shown when there is no controller (or it has no main component yet).
    std::unique_ptr<juce::Component> placeholderContent;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelloWorldWindow)
};
} // namespace T913
