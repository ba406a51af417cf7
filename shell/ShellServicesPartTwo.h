#pragma once

namespace T913
{
struct MainWindowServices;
struct ControllerServices;

/** Wires the look-and-feel, the splash, the first-run copy thread, the self-update checker,
    the progress window and the shared tooltip's release into the window's and the controller's
    seams. Called once at start-up, before the main window is made. Message thread. */
void installShellServicesPartTwo (MainWindowServices& window, ControllerServices& controller);
} // namespace T913
