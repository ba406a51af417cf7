#pragma once

#include <atomic>

namespace T913
{
/** Every wait of the device link and the controller, in milliseconds, in one place. The program
    keeps the defaults; tests shorten them with ScopedTimeouts. Read on any thread (each value is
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

    // The effect chain and its drawing thread.
    /** A chain's reload of one unit waits this long for a rebuild running on another thread. */
    std::atomic<int> chainReadyMs { 2000 };
    /** A full floor drawing waits this long for the chain-idle signal, then draws anyway. */
    std::atomic<int> chainIdleMs { 50 };
    /** The floor drawing thread's longest sleep between requests. */
    std::atomic<int> floorWakeMs { 1024 };
    /** How long a section editor waits for its drawing thread to finish before it applies a
        received change. */
    std::atomic<int> floorBusyMs { 5000 };

    /** The values in force. */
    static Timeouts& get() noexcept
    {
        static Timeouts values;
        return values;
    }
};

/** Shortens (or lengthens) the waits for its lifetime, then restores the previous values. Tests. */
class ScopedTimeouts
{
public:
    ScopedTimeouts() noexcept   { copy (saved, Timeouts::get()); }
    ~ScopedTimeouts() noexcept  { copy (Timeouts::get(), saved); }

    Timeouts& operator*() noexcept   { return Timeouts::get(); }
    Timeouts* operator->() noexcept  { return &Timeouts::get(); }

    ScopedTimeouts (const ScopedTimeouts&) = delete;
    ScopedTimeouts& operator= (const ScopedTimeouts&) = delete;

private:
    static void copy (Timeouts& to, const Timeouts& from) noexcept
    {
        to.probeMs = from.probeMs.load();
        to.probePollMs = from.probePollMs.load();
        to.identityReplyMs = from.identityReplyMs.load();
        to.exitReplyMs = from.exitReplyMs.load();
        to.modeWordReplyMs = from.modeWordReplyMs.load();
        to.timerPeriodMs = from.timerPeriodMs.load();
        to.splashMs = from.splashMs.load();
        to.deviceChangeSettleMs = from.deviceChangeSettleMs.load();

        to.chainReadyMs = from.chainReadyMs.load();
        to.chainIdleMs = from.chainIdleMs.load();
        to.floorWakeMs = from.floorWakeMs.load();
        to.floorBusyMs = from.floorBusyMs.load();
    }

    Timeouts saved;
};
} // namespace T913
