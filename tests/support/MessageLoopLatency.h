#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include <sys/syscall.h>
#include <unistd.h>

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
    stop() (or destruction); messages still queued then count with their delay so far.

    A delay counts what the program did with the message thread: running, or blocked on a lock or
    a wait. The time the message thread stood ready while the machine gave its processors to
    others (its run-queue wait, which the kernel keeps per thread) is taken out, so a loaded machine
    does not pass for a frozen window. Made on the message thread; elsewhere, or where the kernel
    keeps no such figure, delays are plain wall time. */
class MessageLoopLatency : private juce::Thread
{
public:
    explicit MessageLoopLatency (int periodMs = 5)
        : juce::Thread ("Latency probe"),
          period (periodMs),
          messageThread (juce::MessageManager::existsAndIsCurrentThread() ? (long) ::syscall (SYS_gettid) : 0)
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
            noteDelay (*state, now - pending, state->oldestPendingQueuedNs.load(), runQueueWaitNs (messageThread));
    }

    /** The longest wait of a posted message, in milliseconds. */
    int getLongestDelayMs() const   { return state->longest.load(); }
    /** The same in wall time, the machine's share included. */
    int getLongestWallDelayMs() const   { return state->longestWall.load(); }
    int getDelivered() const        { return state->delivered.load(); }

private:
    struct State
    {
        std::atomic<int> longest { 0 }, longestWall { 0 }, delivered { 0 };
        /** When the oldest message not yet delivered was posted; 0 when none waits. */
        std::atomic<juce::uint32> oldestPendingMs { 0 };
        /** The message thread's run-queue wait when that message was posted. */
        std::atomic<long long> oldestPendingQueuedNs { -1 };
    };

    /** The message thread's total wait for a processor so far, in ns; -1 when it can't be read. */
    static long long runQueueWaitNs (long thread)
    {
        if (thread == 0)
            return -1;
        char path[64];
        std::snprintf (path, sizeof (path), "/proc/self/task/%ld/schedstat", thread);
        long long running = 0, waiting = -1;
        if (auto* f = std::fopen (path, "r"))
        {
            if (std::fscanf (f, "%lld %lld", &running, &waiting) != 2)
                waiting = -1;
            std::fclose (f);
        }
        return waiting;
    }

    /** A wall-time delay less the run-queue wait between the two readings, when both were read. */
    static int ownDelayMs (juce::uint32 wallMs, long long queuedAtPostNs, long long queuedNowNs) noexcept
    {
        auto delay = (long long) wallMs;
        if (queuedAtPostNs >= 0 && queuedNowNs >= queuedAtPostNs)
            delay -= (queuedNowNs - queuedAtPostNs) / 1000000;
        return (int) std::max (0LL, delay);
    }

    static void noteLongest (std::atomic<int>& longest, int delay)
    {
        int seen = longest.load();
        while (delay > seen && ! longest.compare_exchange_weak (seen, delay)) {}
    }

    static void noteDelay (State& s, juce::uint32 wallMs, long long queuedAtPostNs, long long queuedNowNs)
    {
        noteLongest (s.longestWall, (int) wallMs);
        noteLongest (s.longest, ownDelayMs (wallMs, queuedAtPostNs, queuedNowNs));
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            const auto queued = runQueueWaitNs (messageThread);
            const auto posted = juce::Time::getMillisecondCounter();
            juce::uint32 none = 0;
            if (state->oldestPendingMs.compare_exchange_strong (none, posted == 0 ? 1 : posted))
                state->oldestPendingQueuedNs = queued;
            juce::MessageManager::callAsync ([s = state, posted, queued, thread = messageThread]
            {
                noteDelay (*s, juce::Time::getMillisecondCounter() - posted, queued, runQueueWaitNs (thread));
                ++s->delivered;
                auto expected = posted == 0 ? 1u : posted;
                s->oldestPendingMs.compare_exchange_strong (expected, 0);
            });
            wait (period);
        }
    }

    std::shared_ptr<State> state = std::make_shared<State>();
    const int period;
    const long messageThread;   // its kernel thread id; 0 when made off the message thread
};
} // namespace tptest
