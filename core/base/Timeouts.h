#pragma once

#include <atomic>

namespace T913
{
/** Every wait of the device link and the controller, in milliseconds, in one place. The program
    runs with the defaults (set by its composition root, shell/ProgramServices); tests shorten them
    with ScopedTimeouts. Read on any thread (each value is
    an atomic); changed only while nothing waits. */
struct Timeouts
{
    /** The device scan's wait per output, the identity request's own wait included. */
    std::atomic<int> probeMs { 5000 };
    /** The device scan's poll period while it waits for an identity reply. */
    std::atomic<int> probePollMs { 20 };
    /** The identity request's wait for the reply (MidiMain::requestIdentity). */
    std::atomic<int> identityReplyMs { 1000 };
    /** At exit, the longest wait for each pedal's identity reply (10,000 polls of 1 ms). */
    std::atomic<int> exitReplyMs { 10000 };
    /** Command 35's wait for the mode-word reply. */
    std::atomic<int> modeWordReplyMs { 2000 };
    /** The controller's timer period. */
    std::atomic<int> timerPeriodMs { 500 };
    /** How long the splash screen runs the message loop when it is shown. */
    std::atomic<int> splashMs { 1000 };
    /** The quiet time after a device-change notice before the rescan. */
    std::atomic<int> deviceChangeSettleMs { 500 };

    /** The values in force. */
    static Timeouts& get() noexcept
    {
        static Timeouts values;
        return values;
    }

    /** Takes every value of the other set. */
    void assign (const Timeouts& from) noexcept
    {
        probeMs = from.probeMs.load();
        probePollMs = from.probePollMs.load();
        identityReplyMs = from.identityReplyMs.load();
        exitReplyMs = from.exitReplyMs.load();
        modeWordReplyMs = from.modeWordReplyMs.load();
        timerPeriodMs = from.timerPeriodMs.load();
        splashMs = from.splashMs.load();
        deviceChangeSettleMs = from.deviceChangeSettleMs.load();
    }
};

/** Shortens (or lengthens) the waits for its lifetime, then restores the previous values. Tests. */
class ScopedTimeouts
{
public:
    ScopedTimeouts() noexcept   { saved.assign (Timeouts::get()); }
    ~ScopedTimeouts() noexcept  { Timeouts::get().assign (saved); }

    Timeouts& operator*() noexcept   { return Timeouts::get(); }
    Timeouts* operator->() noexcept  { return &Timeouts::get(); }

    ScopedTimeouts (const ScopedTimeouts&) = delete;
    ScopedTimeouts& operator= (const ScopedTimeouts&) = delete;

private:
    Timeouts saved;
};
} // namespace T913
