#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace tptest
{
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define TP_TESTS_UNDER_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define TP_TESTS_UNDER_SANITIZER 1
 #endif
#endif

/** A limit on how long the message thread may keep the user waiting, in milliseconds, as a
    release build must keep it; builds under a sanitizer run the same code several times slower
    and get three times as long. */
constexpr int answerLimitMs (int releaseMs) noexcept
{
   #if TP_TESTS_UNDER_SANITIZER
    return 3 * releaseMs;
   #else
    return releaseMs;
   #endif
}

/** How long the message thread keeps what is posted to it waiting, as a mouse event from the
    window system would wait: a thread of its own posts a stamped message every few milliseconds
    and the message thread notes the longest delay it saw. Measures from construction until
    stop() (or destruction); messages still queued then count with their delay so far. */
class MessageLoopLatency : private juce::Thread
{
public:
    explicit MessageLoopLatency (int periodMs = 5) : juce::Thread ("Latency probe"), period (periodMs)
    {
        startThread();
    }

    ~MessageLoopLatency() override   { stop(); }

    /** Stops posting; the delay of a message posted but not yet delivered counts too. */
    void stop()
    {
        stopThread (-1);
        const auto now = juce::Time::getMillisecondCounter();
        const auto pending = state->oldestPendingMs.load();
        if (pending != 0)
            noteDelay (*state, (int) (now - pending));
    }

    /** The longest wait of a posted message, in milliseconds. */
    int getLongestDelayMs() const   { return state->longest.load(); }
    int getDelivered() const        { return state->delivered.load(); }

private:
    struct State
    {
        std::atomic<int> longest { 0 }, delivered { 0 };
        /** When the oldest message not yet delivered was posted; 0 when none waits. */
        std::atomic<juce::uint32> oldestPendingMs { 0 };
    };

    static void noteDelay (State& s, int delay)
    {
        int seen = s.longest.load();
        while (delay > seen && ! s.longest.compare_exchange_weak (seen, delay)) {}
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            const auto posted = juce::Time::getMillisecondCounter();
            juce::uint32 none = 0;
            state->oldestPendingMs.compare_exchange_strong (none, posted == 0 ? 1 : posted);
            juce::MessageManager::callAsync ([s = state, posted]
            {
                noteDelay (*s, (int) (juce::Time::getMillisecondCounter() - posted));
                ++s->delivered;
                auto expected = posted == 0 ? 1u : posted;
                s->oldestPendingMs.compare_exchange_strong (expected, 0);
            });
            wait (period);
        }
    }

    std::shared_ptr<State> state = std::make_shared<State>();
    const int period;
};
} // namespace tptest
