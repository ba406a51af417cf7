#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

/** A quit asked for while a job's progress window is up (the window's close button, File > Quit
    or its key) is kept, and run from the message loop once the last such window has closed: the
    job's own steps (a pedal's area read to its end) finish first. True when the quit was kept;
    the first one kept is the one run. Message thread. */
bool keepQuitUntilJobsEnd (std::function<void()> quit);
/** Ends the program's message loop (JUCEApplication::quit) and wakes it, so that it ends even
    when the quit comes in a turn of the loop in which a nested loop ran (a kept quit after a
    read). Message thread. */
void quitProgram();
/** Bracket each job's progress window; the close of the last one runs a kept quit. */
void jobWindowOpened() noexcept;
void jobWindowClosed();
} // namespace AppGlobals
} // namespace T913
