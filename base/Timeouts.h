#pragma once

#include <atomic>

namespace T913
{
/** Every wait of the device link, the controller and the online library, in milliseconds, in
    one place. The program runs with the defaults (set by its composition root,
    shell/ProgramServices); tests shorten them with ScopedTimeouts. Read on any thread (each value
    is an atomic); changed only while nothing waits. */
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
    /** `kSetCurrentPatchNumber`'s wait for the mode-word reply. */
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

    /** The self-update checks' longest wait for the version server (connection and whole read);
        short, as they run on the message thread at start-up and inside `kCheckFirmwareUpdate`. */
    std::atomic<int> selfUpdateFetchMs { 2000 };

    /** The tree's first opening of the PC root takes in (and helps read) the library's groups for
        this long; a library not read by then is shown once it is, the message loop going on. */
    std::atomic<int> libraryReadWaitMs { 500 };

    /** A patch view's store into a slot of the pedal waits this long for the pedal's answer. */
    std::atomic<int> storeReplyMs { 10000 };

    // The online library. Each read ends well within the tree's wait for a catalogue, so a new
    // fetch never waits long for the one before it.
    /** The tree's wait for a model's catalogue (the message thread, without dispatching). */
    std::atomic<int> onlineCatalogueWaitMs { 180000 };
    /** The longest wait for the server's connection, and for the server while it sends nothing. */
    std::atomic<int> onlineConnectMs { 10000 };
    /** A catalogue's whole read. */
    std::atomic<int> onlineCatalogueDeadlineMs { 30000 };
    /** The whole read of one file of a patch set. */
    std::atomic<int> onlineSetFileDeadlineMs { 60000 };

    /** A click on a patch-group file of the library tree waits this long for the pedal's mode
        word (whether it is in its global mode). */
    std::atomic<int> treeModeWordMs { 100 };
    /** The library tree's device-list update waits this long for the pedal before it opens the
        current pedal's node again (command 79). */
    std::atomic<int> treeDeviceWaitMs { 2000 };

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
        rescanRetryMs = from.rescanRetryMs.load();
        rescanLimitMs = from.rescanLimitMs.load();
        transferPreviousMs = from.transferPreviousMs.load();
        transferIdentityMs = from.transferIdentityMs.load();
        transferPatchCountMs = from.transferPatchCountMs.load();
        transferBeginWriteMs = from.transferBeginWriteMs.load();
        transferPatchMs = from.transferPatchMs.load();
        transferEndWriteMs = from.transferEndWriteMs.load();
        transferSettleMs = from.transferSettleMs.load();
        chainReadyMs = from.chainReadyMs.load();
        chainIdleMs = from.chainIdleMs.load();
        floorWakeMs = from.floorWakeMs.load();
        floorBusyMs = from.floorBusyMs.load();
        selfUpdateFetchMs = from.selfUpdateFetchMs.load();
        libraryReadWaitMs = from.libraryReadWaitMs.load();
        storeReplyMs = from.storeReplyMs.load();
        onlineCatalogueWaitMs = from.onlineCatalogueWaitMs.load();
        onlineConnectMs = from.onlineConnectMs.load();
        onlineCatalogueDeadlineMs = from.onlineCatalogueDeadlineMs.load();
        onlineSetFileDeadlineMs = from.onlineSetFileDeadlineMs.load();
        treeModeWordMs = from.treeModeWordMs.load();
        treeDeviceWaitMs = from.treeDeviceWaitMs.load();
    }
};

// assign() copies every field: a wait added above without its line there fails here.
static_assert (sizeof (Timeouts) == 30 * sizeof (std::atomic<int>), "Timeouts::assign must copy every wait");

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
