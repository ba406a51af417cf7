#include "support/MessageLoopLatency.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <sched.h>
#include <time.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The window tests bound how long the message thread keeps a posted event waiting. The probe must
// see every stall the program makes, a blocked wait or a long piece of work, and must not take a
// machine that gives the message thread no processor for a stall of the program's.
namespace
{
void pumpUntil (const std::atomic<bool>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (! done && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

/** Runs a piece of work on the message thread, then lets a few more probe messages through. */
void stallOnce (std::function<void()> work)
{
    std::atomic<bool> ran { false };
    juce::MessageManager::callAsync ([&] { work(); ran = true; });
    pumpUntil (ran);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

long long threadId() { return (long long) ::syscall (SYS_gettid); }

long long threadCpuNs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (long long) t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct StallCase { const char* name; std::function<void()> work; };

class MessageLoopStall : public ::testing::TestWithParam<StallCase> {};

TEST_P (MessageLoopStall, CountsInFull)
{
    tptest::MessageLoopLatency latency;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    stallOnce (GetParam().work);
    latency.stop();
    EXPECT_GE (latency.getLongestDelayMs(), 250) << "wall " << latency.getLongestWallDelayMs();
}

INSTANTIATE_TEST_SUITE_P (Stalls, MessageLoopStall, ::testing::Values (
    StallCase { "blocked_on_a_wait", [] { std::this_thread::sleep_for (std::chrono::milliseconds (300)); } },
    StallCase { "busy_working", []
    {
        // 300 ms of the thread's own processor time, however long the machine makes that take
        const auto until = threadCpuNs() + 300000000LL;
        volatile unsigned spin = 0;
        while (threadCpuNs() < until)
            spin = spin + 1;
    } }),
    [] (const auto& info) { return std::string (info.param.name); });

// The message thread shares one processor at the lowest priority with three busy threads: it waits
// for the processor far longer than the program keeps anything waiting.
TEST (MessageLoopLatency, LeavesOutTheWaitForAProcessor)
{
    tptest::MessageLoopLatency latency;     // its thread keeps the processors it started with
    // The probe's first posted message starts the timer thread; under a sanitizer, creating a
    // thread waits until the new one runs, and a new thread born on the starved processor at the
    // lowest priority keeps the message thread in that wait far longer than the program ever
    // would. Let the start-up happen before the processor is taken away.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    cpu_set_t before;
    ASSERT_EQ (sched_getaffinity (0, sizeof (before), &before), 0);
    int cpu = -1;
    for (int i = 0; i < CPU_SETSIZE && cpu < 0; ++i)
        if (CPU_ISSET (i, &before))
            cpu = i;
    cpu_set_t one;
    CPU_ZERO (&one);
    CPU_SET (cpu, &one);

    const auto tid = (id_t) threadId();
    const int niceBefore = getpriority (PRIO_PROCESS, tid);
    std::atomic<bool> stop { false };
    std::vector<std::thread> spinners;
    for (int i = 0; i < 3; ++i)
        spinners.emplace_back ([&]
        {
            sched_setaffinity (0, sizeof (one), &one);
            volatile unsigned spin = 0;
            while (! stop)
                spin = spin + 1;
        });
    ASSERT_EQ (sched_setaffinity (0, sizeof (one), &one), 0);
    setpriority (PRIO_PROCESS, tid, 19);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (600);

    setpriority (PRIO_PROCESS, tid, niceBefore);    // may stay lowered without the right to raise it
    sched_setaffinity (0, sizeof (before), &before);
    stop = true;
    for (auto& t : spinners)
        t.join();
    latency.stop();

    ASSERT_GE (latency.getLongestWallDelayMs(), 100) << "the machine never kept the message thread waiting";
    EXPECT_LT (latency.getLongestDelayMs(), 50) << "wall " << latency.getLongestWallDelayMs();
}
} // namespace
