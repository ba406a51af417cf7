#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
class AppSetting;

/** What the main window holds of the controller: the controller implements this.

    The window owns it and deletes it in its destructor; the main component it hands out belongs
    to the controller. Message thread.
*/
class MainWindowController
{
public:
    virtual ~MainWindowController() = default;

    /** The numbered command entry (one command number, three ints, an out-pointer). */
    virtual int command (int commandNumber, int a, int b, int c, void* out) = 0;

    /** The main component that becomes the window's content, or null when there is none. */
    virtual juce::Component* getMainComponent() = 0;

    /** The main component's menu bar model, or null. */
    virtual juce::MenuBarModel* getMenuBarModel() = 0;

    /** The main component's command target whose commands are registered, or null. */
    virtual juce::ApplicationCommandTarget* getCommandTarget() = 0;
};

/** The seams through which the main window reaches the rest of the program at start-up. Each one
    may be left empty: the window then uses its own plain default, so it can be built alone. */
struct MainWindowServices
{
    /** Localised text of a slash-separated key (the menu titles). Default: the key's last step. */
    std::function<juce::String (const juce::String& key)> textSource;

    /** Fills the table of dialog texts before the controller is created. Default: nothing. */
    std::function<void()> loadDialogTexts;

    /** Creates the controller for the command line; it builds every other top-level object.
        Default: none, and the window shows an empty content component. */
    std::function<std::unique_ptr<MainWindowController> (const juce::String& commandLine)> createController;

    /** Creates the program's look-and-feel. Default: none (JUCE's own). */
    std::function<std::unique_ptr<juce::LookAndFeel>()> createLookAndFeel;

    /** The settings whose window position the window moves to, or null when there are none.
        Default: the controller's command 1. */
    std::function<const AppSetting* (MainWindowController* controller)> settingsSource;

    /** The services the program itself uses; later parts of the program fill them in here. */
    static MainWindowServices& forProgram();
};
} // namespace T913
