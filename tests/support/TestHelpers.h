#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <thread>

namespace tptest
{
/** The scratch home folder that the test main made for this process (HOME points at it). */
juce::File scratchHome();

/** A fresh empty folder below the scratch home. */
juce::File makeScratchFolder (const juce::String& name);

/** tests/data in the source tree. */
juce::File testDataFolder();

/** Runs the message loop (the caller is the message thread) until the condition holds or
    `timeoutMs` pass; whether it held. */
bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** For a test that a call waits for a lock another thread holds. The thread about to make the
    call calls arrive() just before it; waitUntilBlockedOn then waits for that, and then until the
    kernel shows the thread asleep on exactly that lock (JUCE's CriticalSection is one pthread
    mutex, whose futex word is its first bytes). A fixed pause proves nothing: a call that takes
    no lock also looks unfinished while its thread has not yet run. */
class LockArrival
{
public:
    /** On the thread that is about to block. */
    void arrive();
    /** False when the thread did not arrive, or did not go to sleep on `lock`, within the time. */
    bool waitUntilBlockedOn (const juce::CriticalSection& lock, int timeoutMs = 5000);
    /** Whether the thread is asleep on `lock` right now. */
    bool isBlockedOn (const juce::CriticalSection& lock) const;

private:
    juce::WaitableEvent arrived;
    std::atomic<int> threadId { 0 };
};

/** Sets an environment variable for the lifetime of the object, then restores the old value. */
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const juce::String& value);
    ~ScopedEnv();

private:
    std::string name;
    bool hadOld = false;
    std::string old;
    JUCE_DECLARE_NON_COPYABLE (ScopedEnv)
};
/** Files may not grow past `bytes` for the lifetime of the object (SIGXFSZ ignored, so a write
    past it just fails), as on a full disk; root is not stopped by permissions, this stops it.
    The limit is the process's: the test's other threads meet it too. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (size_t bytes);
    ~ScopedFileSizeLimit();
    /** False when the limit could not be set. */
    bool isActive() const noexcept   { return active; }

private:
    void (*previousHandler) (int) = nullptr;
    bool active = false;
    unsigned long long savedCurrent = 0;
    JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
};

/** A FIFO made at a path for the lifetime of the object. A reader that blocks in its open
    (nothing writes to it) is let go after `releaseAfterMs` by an open of its write end, so that
    such a fault fails the test (the reader sees an empty file, late) instead of hanging it. */
class ScopedFifo
{
public:
    explicit ScopedFifo (const juce::File& path, int releaseAfterMs = 5000);
    ~ScopedFifo();
    /** False when the FIFO could not be made. */
    bool isMade() const noexcept      { return made; }
    /** True once a blocked reader had to be let go. */
    bool hadToRelease() const noexcept { return released.load(); }

private:
    juce::File path;
    bool made = false;
    std::atomic<bool> released { false };
    juce::WaitableEvent done;
    std::thread watchdog;
    JUCE_DECLARE_NON_COPYABLE (ScopedFifo)
};
} // namespace tptest
