#pragma once

namespace T913
{
struct MainWindowServices;
struct ControllerServices;

/** The localisation and the dialogs in the window's seams: its text source and dialog-text
    loader. Message thread, before the main window is made. */
void installTextsAndDialogs (MainWindowServices& window);
/** The localisation and the dialogs in the controller's seams: its text source and message boxes. */
void installTextsAndDialogs (ControllerServices& controller);
/** Both of the above. */
void installTextsAndDialogs (MainWindowServices& window, ControllerServices& controller);
} // namespace T913
