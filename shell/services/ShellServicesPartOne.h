#pragma once

namespace T913
{
struct MainWindowServices;
struct ControllerServices;

/** Wires the localisation and the dialogs into the window's and the controller's seams: both
    text sources, the window's dialog-text loader and the controller's message boxes. Called once
    at start-up, before the main window is made. Message thread. */
void installShellServicesPartOne (MainWindowServices& window, ControllerServices& controller);
} // namespace T913
