// The X headers come into this file only: they define names (None, Bool, Status) that clash
// with the rest of the program.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include <juce_gui_basics/juce_gui_basics.h>

#include "PendingXEvents.h"

namespace T913
{
#if defined (__linux__)
namespace
{
::Display* display()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

/** A window of this program that X knows: the message goes to the client that made it. */
::Window ownWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent (i)->getPeer())
            if (auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle())
                return handle;
    return 0;
}
} // namespace

bool PendingXEvents::anyWaiting()
{
    auto* d = display();
    if (d == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued (d, QueuedAlready) > 0;
}

bool PendingXEvents::handOver()
{
    auto* d = display();
    if (d == nullptr || ! anyWaiting())
        return false;
    const auto window = ownWindow();
    if (window == 0)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = d;
    wake.xclient.window = window;
    // An atom no part of JUCE answers: the message only wakes the reading.
    wake.xclient.message_type = x->xInternAtom (d, "TWEAKPASS_WAKE", False);
    wake.xclient.format = 32;
    x->xSendEvent (d, window, False, NoEventMask, &wake);
    x->xFlush (d);
    return true;
}
#else
bool PendingXEvents::anyWaiting()   { return false; }
bool PendingXEvents::handOver()     { return false; }
#endif

PendingXEvents::PendingXEvents()
{
    startTimer (kCheckIntervalMs);
}

PendingXEvents::~PendingXEvents()
{
    stopTimer();
}

void PendingXEvents::timerCallback()
{
    handOver();
}
} // namespace T913
