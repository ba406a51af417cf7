#pragma once

namespace tptest
{
/** Installs an X error handler that ignores errors, as JUCE does for its own applications. */
void ignoreXErrors();

/** Asks the X server, on a connection of its own, for the window's place in the window tree
    (XQueryTree), as JUCE does when it looks for a window's parent; false when the server knows no
    such window (it has gone) or there is no display. The error that answers a gone window goes
    to the handler in force. */
bool isWindowInTree (unsigned long window);

/** Sends the window the window manager's close request (WM_DELETE_WINDOW), as a close button
    does, from a connection of its own, and waits until the server has passed it on. */
bool sendCloseRequest (unsigned long window);
} // namespace tptest
