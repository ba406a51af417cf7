// Kept apart: Xlib's headers define macros (None, Bool, Status) that clash with JUCE and GoogleTest.
#include "XErrors.h"

#include <X11/Xlib.h>

namespace
{
/** The test executables are no JUCE applications, so JUCE leaves Xlib's default error handler in
    place, which ends the process on the first error: a window test that asks about a window the
    window manager has just destroyed (X_QueryTree on a closed box, say) would die. As the program
    does under JUCE, an error is ignored; the call that made it simply finds nothing. */
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

namespace tptest
{
void ignoreXErrors()
{
    XSetErrorHandler (ignoreXError);
}

bool isWindowInTree (unsigned long window)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    const auto found = XQueryTree (display, (::Window) window, &root, &parent, &children, &count);
    if (children != nullptr)
        XFree (children);
    XSync (display, False);     // the error of a gone window is handled before the answer is used
    XCloseDisplay (display);
    return found != 0;
}

bool sendCloseRequest (unsigned long window)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = (::Window) window;
    close.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    close.xclient.data.l[1] = CurrentTime;
    const auto sent = XSendEvent (display, (::Window) window, False, NoEventMask, &close);
    XSync (display, False);
    XCloseDisplay (display);
    return sent != 0;
}
} // namespace tptest
