/*
 * Gives tests scratch folders, a message loop with a time limit, a probe for a thread asleep on a
 * lock, and objects that change process-wide state and put it back. The waits poll against a
 * deadline and answer false when it passes. The scoped objects note in the constructor what they
 * changed, and the destructor undoes that much.
 */
#include "TestHelpers.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tptest
{
juce::File scratchHome()
{
    if (auto* home = std::getenv ("HOME"))
        return juce::File (juce::String::fromUTF8 (home));
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

juce::File makeScratchFolder (const juce::String& name)
{
    // A name already taken gets a number added, so two calls with the same name return two
    // different folders.
    auto folder = scratchHome().getChildFile ("scratch").getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    return folder;
}

juce::File testDataFolder()
{
    return juce::File (TP_TEST_DATA_DIR);
}

bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        // The condition is asked once more at the deadline, since it may have come true after the
        // loop's own check.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

void LockArrival::arrive()
{
    // The id is stored before the signal, so a waiter woken by the event reads this thread's id
    // and not 0.
    threadId = (int) ::syscall (SYS_gettid);
    arrived.signal();
}

bool LockArrival::isBlockedOn (const juce::CriticalSection& lock) const
{
    // "202 0x7f..." while the thread sits in futex(2) on that word; "running" or another call
    // otherwise. A contended priority-inheritance mutex always ends in the kernel.
    auto line = juce::File ("/proc/self/task/" + juce::String (threadId.load()) + "/syscall").loadFileAsString();
    auto words = juce::StringArray::fromTokens (line.trim(), " ", {});
    if (words.size() < 2 || words[0].getIntValue() != SYS_futex)
        return false;
    const auto address = (juce::pointer_sized_uint) words[1].fromFirstOccurrenceOf ("0x", false, true).getHexValue64();
    return address == (juce::pointer_sized_uint) &lock;
}

bool LockArrival::waitUntilBlockedOn (const juce::CriticalSection& lock, int timeoutMs)
{
    // Taken before the wait for arrival, so both stages share one deadline: of 5000 ms, an arrival
    // after 4000 leaves 1000 for falling asleep.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    if (! arrived.wait (timeoutMs))
        return false;
    while (! isBlockedOn (lock))
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

ScopedEnv::ScopedEnv (const char* n, const juce::String& value) : name (n)
{
    if (auto* v = std::getenv (n))
    {
        // The flag tells an unset variable from an empty one; the text is copied because setenv
        // may replace what getenv points at.
        hadOld = true;
        old = v;
    }
    ::setenv (n, value.toRawUTF8(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (hadOld)
        ::setenv (name.c_str(), old.c_str(), 1);
    else
        ::unsetenv (name.c_str());
}
ScopedFileSizeLimit::ScopedFileSizeLimit (size_t bytes)
{
    previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limit {};
    if (::getrlimit (RLIMIT_FSIZE, &limit) != 0)
        return;
    savedCurrent = (unsigned long long) limit.rlim_cur;
    // The soft limit alone is lowered; with the hard limit untouched, the destructor may raise the
    // soft one again.
    limit.rlim_cur = (rlim_t) bytes;
    active = ::setrlimit (RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    if (active)
    {
        rlimit limit {};
        ::getrlimit (RLIMIT_FSIZE, &limit);
        limit.rlim_cur = (rlim_t) savedCurrent;
        ::setrlimit (RLIMIT_FSIZE, &limit);
    }
    std::signal (SIGXFSZ, previousHandler);
}

ScopedFifo::ScopedFifo (const juce::File& fifoPath, int releaseAfterMs)
    : path (fifoPath)
{
    made = ::mkfifo (path.getFullPathName().toRawUTF8(), 0644) == 0;
    if (! made)
        return;
    watchdog = std::thread ([this, releaseAfterMs]
    {
        // Opening the write end without blocking succeeds only while a reader waits in its open;
        // a faulty reader may open it again, so the release goes on until the end.
        for (int wait = releaseAfterMs; ! done.wait (wait); wait = 100)
        {
            const int fd = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                released = true;
                ::close (fd);
            }
        }
    });
}

ScopedFifo::~ScopedFifo()
{
    // The signal cuts the watchdog's current wait short, so the join does not sit out the release
    // time. The thread uses this object's members and must end before they do.
    done.signal();
    if (watchdog.joinable())
        watchdog.join();
    if (made)
        ::unlink (path.getFullPathName().toRawUTF8());
}
} // namespace tptest
