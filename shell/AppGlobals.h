#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class HelloWorldWindow;

/** Process-wide values set once by the main window during start-up, on the message thread. */
namespace AppGlobals
{
/** The main window; set by its start-up, cleared only when that window is deleted. */
HelloWorldWindow* getMainWindow() noexcept;
void setMainWindow (HelloWorldWindow*) noexcept;

/** The application command manager; created by the main window, deleted by its destructor. */
juce::ApplicationCommandManager* getCommandManager() noexcept;
void setCommandManager (juce::ApplicationCommandManager*) noexcept;

/** The five localised menu titles: 0 File, 1 Edit, 2 Device, 3 Display, 4 Help. */
enum MenuTitle { kMenuFile = 0, kMenuEdit, kMenuDevice, kMenuDisplay, kMenuHelp, kNumMenuTitles };
const juce::String& getMenuTitle (int index);
void setMenuTitle (int index, const juce::String& text);

/** The localisation keys of the five menu titles, in the order above. */
const char* getMenuTitleKey (int index) noexcept;
} // namespace AppGlobals
} // namespace T913
