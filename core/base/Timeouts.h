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
    /** While the device list does not settle: the pause before the next scan, and the longest
        time the rescan goes on before it gives up. */
    std::atomic<int> rescanRetryMs { 1000 };
    std::atomic<int> rescanLimitMs { 60000 };

    /** Backup and restore: how long a new transfer waits for the previous one to end, then each
        step's wait for the pedal's answer (identity, patch count, begin writing, one patch or
        its acknowledge per try, end writing) and the pause before end writing. */
    std::atomic<int> transferPreviousMs { 1000 };
    std::atomic<int> transferIdentityMs { 10000 };
    std::atomic<int> transferPatchCountMs { 1000 };
    std::atomic<int> transferBeginWriteMs { 100 };
    std::atomic<int> transferPatchMs { 5000 };
    std::atomic<int> transferEndWriteMs { 1000 };
    std::atomic<int> transferSettleMs { 200 };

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
        to.rescanRetryMs = from.rescanRetryMs.load();
        to.rescanLimitMs = from.rescanLimitMs.load();
        to.transferPreviousMs = from.transferPreviousMs.load();
        to.transferIdentityMs = from.transferIdentityMs.load();
        to.transferPatchCountMs = from.transferPatchCountMs.load();
        to.transferBeginWriteMs = from.transferBeginWriteMs.load();
        to.transferPatchMs = from.transferPatchMs.load();
        to.transferEndWriteMs = from.transferEndWriteMs.load();
        to.transferSettleMs = from.transferSettleMs.load();
    }

    Timeouts saved;
};
} // namespace T913
