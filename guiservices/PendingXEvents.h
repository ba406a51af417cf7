#pragma once

#include <juce_events/juce_events.h>

namespace T913
{
/** Hands JUCE the X events that wait in the client's queue with nothing left on the connection.

    JUCE 7 reads X events only when the connection's socket becomes readable. Any request that
    waits for an answer outside that moment (the pointer's position asked by a tooltip's timer,
    a window's attributes) lets the client library read every event that has come meanwhile into
    its own queue, where it stays until more traffic arrives: a close from the window manager or
    a key press sent to an idle program could wait for ever, a click until the pointer next
    moves. Every few milliseconds this looks at that queue (no traffic) and, when it holds
    something, sends one of the program's own windows a message the program ignores: its arrival
    makes the socket readable and JUCE dispatches the whole queue.

    Message thread only. A no-op where there is no X display. */
class PendingXEvents : private juce::Timer
{
public:
    static constexpr int kCheckIntervalMs = 10;

    PendingXEvents();
    ~PendingXEvents() override;

    /** True when the client's queue holds X events JUCE has not been handed (no traffic). */
    static bool anyWaiting();

    /** Wakes JUCE's reading of the connection once if events wait; true if a wake was sent. */
    static bool handOver();

private:
    void timerCallback() override;
};
} // namespace T913
