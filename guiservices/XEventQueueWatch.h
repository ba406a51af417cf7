#pragma once

#include <juce_events/juce_events.h>

namespace T913
{
/** Keeps X events from waiting in Xlib's queue until some other event comes along.

    JUCE 7 reads the X connection when its socket is readable. Xlib also reads it inside other
    calls that wait for the server's answer (a pointer query, a sync after a paint): events that
    arrive meanwhile go into Xlib's queue, the socket is empty again, and JUCE's loop sleeps with a
    close request or a key press queued, until the mouse moves. While one of these watches exists,
    the message thread looks at the queue every few milliseconds and, when something waits there,
    sends a harmless event of its own to JUCE's hidden message window; its arrival makes JUCE
    read the whole queue. Nothing without an X display.

    Message thread: made and deleted there, for as long as windows are shown (the program's
    services, the window tests' main). */
class XEventQueueWatch : private juce::Timer
{
public:
    /** How often the queue is looked at. */
    static constexpr int periodMs = 20;

    XEventQueueWatch();
    ~XEventQueueWatch() override;

    /** Looks at the queue once (the timer's work). True when events waited and JUCE was woken. */
    bool wakeIfEventsWait();

private:
    void timerCallback() override   { wakeIfEventsWait(); }

    unsigned long wakeAtom = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XEventQueueWatch)
};
} // namespace T913
