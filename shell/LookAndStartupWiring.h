#pragma once

namespace T913
{
struct MainWindowServices;
struct ControllerServices;

/** The program's look-and-feel in the window's seams. Message thread, before the window is made. */
void installLookAndStartup (MainWindowServices& window);
/** The splash, the first-run copy thread, the stop when it fails, the self-update checker, the
    progress window and the shared tooltip's release in the controller's seams. */
void installLookAndStartup (ControllerServices& controller);
/** Both of the above. */
void installLookAndStartup (MainWindowServices& window, ControllerServices& controller);
} // namespace T913
