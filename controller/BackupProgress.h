#pragma once

#include "controller/ControllerServices.h"
#include "base/ProgressWindowListener.h"
#include "core/MidiRecvEv.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace T913
{
class InstController;
class PatchSet;
struct BackupProgressInfo;

/** Backup (the pedal's whole memory read into a patch group) and restore (a group, or a range of
    it, written into the pedal). The transfer runs on a thread of its own, "ProgressThread", which
    drives the selected pedal through the controller's commands and polls a small state machine;
    the pedal's answers advance that machine on the MIDI input thread (handleMidiEvent). The
    caller, on the message thread, is held in the progress window (or, without one, waits for the
    thread) until the transfer ends. Owned by the controller; one transfer at a time.

    Only answers from the pedal being read or written count, and a patch dump only when it carries
    the slot asked for: a late or repeated answer never lands in the next slot. A transfer never
    reads past its group or writes past the group or the pedal's patch count: such a request fails
    before the pedal is put into writing. A restore whose begin (0x05) was acknowledged always
    ends the writing (0x04), also after a failure or a stop. A failure (and a stop from the
    window) signals the done event, starts the controller's timer again and leaves the patches
    read so far in the group. */
class BackupProgress : public juce::Thread,
                       public ProgressWindowListener,
                       public BackupService
{
public:
    /** The states the thread sets and the answers move on (0 idle). */
    enum State
    {
        kIdle = 0,
        kAwaitIdentity = 1,  kGotIdentity = 2,
        kAwaitCount = 3,     kGotCount = 4,
        kAwaitAck = 5,       kGotAck = 6,
        kAwaitSpareAck = 7,  kGotSpareAck = 8,
        kAwaitPatch = 9,     kGotPatch = 10,
        kAwaitEndAck = 11,   kGotEndAck = 12
    };

    static constexpr int kTriesPerPatch = 10;

    explicit BackupProgress (InstController& controller);
    ~BackupProgress() override;

    //==============================================================================
    // Message thread. Each answers whether this transfer succeeded; false at once when the
    // previous transfer is still running.

    /** `kStartBackup`: reads the pedal's memory (the request's area) into the request's group. */
    bool startBackup (BackupProgressInfo& request) override;
    /** `kStartRestore`: writes patches 0 below total of the group. */
    bool startRestore (PatchSet& set, int total) override;
    /** `kStartRestoreRange`: writes the count patches first..last of the group; the count must
        be last - first + 1. */
    bool startRestoreRange (PatchSet& set, int count, int first, int last) override;

    /** MIDI input thread: every event the controller handles. The event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event) override;
    bool isTransferRunning() const override             { return isThreadRunning(); }
    int getLastSlotWritten() const override             { return lastSlotWritten.load(); }

    //==============================================================================
    // ProgressWindowListener: asked by the progress window on the message thread.
    float getProgress() override;
    void progressWindowClosed() override                { signalThreadShouldExit(); }
    bool isFinished() override                          { return ! isThreadRunning(); }

    int getState() const noexcept                       { return state.load(); }
    int getPatchCount() const noexcept                  { return patchCount.load(); }
    int getPatchesDone() const noexcept                 { return progress.load(); }
    /** The text of the last failure; read after the transfer has ended. */
    juce::String getErrorText() const                   { return errorText; }

private:
    void run() override;
    bool transfer();
    bool readLoop();
    bool writeLoop();

    bool restore (PatchSet& set, int count, bool ranged, int first, int last);
    bool begin (PatchSet* set, bool restore, int total, int first, int last);
    /** Transfer thread: the restore's range inside the group and the pedal; fails (logged) when
        it is not. */
    bool checkRestoreRange();
    bool runToEnd (bool reportErrors);
    /** Sets the state, sends the command and waits for the answer's state, `tries` times. */
    bool exchange (int waitingState, int command, int a, int b, void* out, int waitMs, int tries = 1,
                   bool watchPatchType = false);
    enum class Wait { answered, timedOut, wrongType, stopped };
    Wait awaitState (int target, int waitMs, bool watchPatchType);
    void advance (int from, int to);
    void fail (const juce::String& logLine);
    juce::String textOf (bool illegalPatchType) const;

    InstController& controller;

    // Set on the message thread before the thread starts; read by it and, for pedalSource, by
    // the MIDI input thread.
    PatchSet* patchSet = nullptr;
    bool isRestore = false;
    int total = 100;
    int area = 0;
    juce::WaitableEvent* doneEvent = nullptr;
    juce::String title;
    int rangeFirst = -1, rangeLast = -1;
    bool isRanged = false;         // a range of command 40 rather than the whole group
    std::atomic<MidiSourceHandle> pedalSource { MidiSourceHandle() };

    std::atomic<int> state { kIdle };
    std::atomic<bool> succeeded { false };
    std::atomic<bool> stopped { false };
    std::atomic<int> progress { 0 };
    std::atomic<int> patchCount { 0 };
    std::atomic<int> awaitedSlot { -1 };
    std::atomic<int> lastSlotWritten { -1 };   // a restore's last acknowledged slot

    // Written by the MIDI input thread before it advances the state, read by the transfer
    // thread after it has seen the new state.
    juce::SpinLock transferLock;
    PatchDumpData transferData;

    juce::String errorText;              // transfer thread while it runs, then the caller
    const char* errorKey = nullptr;      // the text's key, logged when the text is empty
    juce::WaitableEvent advanced;        // signalled on every change of state by an answer

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackupProgress)
};
} // namespace T913
