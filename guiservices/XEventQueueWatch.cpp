// JUCE's X11 layer with its Xlib headers, kept to this file (Xlib's macros clash with JUCE).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "guiservices/XEventQueueWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// JUCE's hidden window for its own messages; its events are never handed to a component.
extern ::Window juce_messageWindowHandle;
} // namespace juce

namespace T913
{
XEventQueueWatch::XEventQueueWatch()
{
    JUCE_ASSERT_MESSAGE_THREAD
    startTimer (periodMs);
}

XEventQueueWatch::~XEventQueueWatch()
{
    stopTimer();
}

bool XEventQueueWatch::wakeIfEventsWait()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || juce::juce_messageWindowHandle == 0)
        return false;

    auto& x = *juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // What Xlib holds already; this reads nothing from the server.
    if (x.xEventsQueued (display, QueuedAlready) <= 0)
        return false;

    if (wakeAtom == 0)
        wakeAtom = (unsigned long) x.xInternAtom (display, "TWEAKPASS_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = juce::juce_messageWindowHandle;
    wake.xclient.message_type = (Atom) wakeAtom;
    wake.xclient.format = 32;
    x.xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &wake);
    x.xFlush (display);
    return true;
}
} // namespace T913
