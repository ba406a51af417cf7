#pragma once

#include "controller/MainWindowController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
class AppSetting;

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
        Default: the controller's `kGetAppSetting`. */
    std::function<const AppSetting* (MainWindowController* controller)> settingsSource;
};
} // namespace T913
