#include "controller/BackupProgress.h"

#include "controller/BackupProgressInfo.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/Timeouts.h"
#include "core/PatchSet.h"

namespace T913
{
namespace
{
constexpr const char* kMidiCommunicationErrorKey = "Dialog/MidiCommunicationError";
constexpr const char* kIllegalPatchTypeErrorKey = "Dialog/IllegalPatchTypeError";

/** How long the destructor lets a transfer that is still running wind down: its polls stop at
    once, a command in progress (the identity request) may still wait for the pedal. */
constexpr int kStopWaitMs = 5000;
} // namespace

BackupProgress::BackupProgress (InstController& c)
    : juce::Thread ("ProgressThread"), controller (c)
{
}

BackupProgress::~BackupProgress()
{
    stopThread (kStopWaitMs);
}

//==============================================================================
bool BackupProgress::startBackup (BackupProgressInfo& request)
{
    if (! begin (request.patchSet, false, total, -1, -1))
        return false;

    title = request.title;
    area = request.area;
    doneEvent = request.doneEvent;
    startThread();
    return runToEnd (request.reportErrors != 0);
}

bool BackupProgress::startRestore (PatchSet& set, int totalToWrite)
{
    return restore (set, totalToWrite, false, 0, 0);
}

bool BackupProgress::startRestoreRange (PatchSet& set, int count, int first, int last)
{
    return restore (set, count, true, first, last);
}

bool BackupProgress::restore (PatchSet& set, int count, bool ranged, int first, int last)
{
    if (! begin (&set, true, count, first, last))
        return false;

    isRanged = ranged;
    title = {};
    area = 0;
    startThread();
    return runToEnd (true);
}

bool BackupProgress::begin (PatchSet* set, bool restore, int totalToUse, int first, int last)
{
    // A transfer still running is not this one's: nothing changes and this one does not start.
    if (! waitForThreadToExit (Timeouts::get().transferPreviousMs.load()) || set == nullptr)
        return false;

    patchSet = set;
    isRestore = restore;
    total = totalToUse;
    rangeFirst = first;
    rangeLast = last;
    isRanged = false;
    succeeded = false;
    stopped = false;
    progress = 0;
    patchCount = 0;
    lastSlotWritten = -1;
    state = kIdle;

    // The answers that count come on the input of the pedal whose output is selected.
    MidiSourceHandle source;
    if (auto* manager = controller.getCurrentDataManager())
    {
        const juce::ScopedLock hold (manager->getListLock());
        if (auto* connection = manager->getCurrentConnection())
            source = connection->getSource();
    }
    pedalSource = source;

    // A foreign edit buffer seen before this transfer says nothing about its patches.
    controller.command (kSetWrongPatchType, 0, 0, 0, nullptr);
    return true;
}

bool BackupProgress::runToEnd (bool reportErrors)
{
    // The window closes when the thread has finished; a window closed early asks it to stop.
    // Either way the result is read only after the thread has ended.
    controller.runProgressWindow (title, *this);
    waitForThreadToExit (-1);

    if (! succeeded.load() && ! stopped.load() && reportErrors)
        if (auto* dialogs = controller.getDialogs())
            dialogs->showTransferError (errorText);

    return succeeded.load();
}

float BackupProgress::getProgress()
{
    const int count = patchCount.load();
    return count < 1 ? 0.0f : juce::jmin (1.0f, (float) progress.load() / (float) count);
}

//==============================================================================
void BackupProgress::handleMidiEvent (const MidiRecvEv& event)
{
    const int s = state.load();
    if (s == kIdle)
        return;

    const auto from = pedalSource.load();
    if (! from.isNull() && event.source != from)
        return;

    switch (event.type)
    {
        case MidiRecvEv::kIDReply:
            advance (kAwaitIdentity, kGotIdentity);
            break;

        case MidiRecvEv::kPatchDatInfo:
            if (s == kAwaitCount)
            {
                patchCount = juce::jmax (0, static_cast<const MidiRecvPatchDatInfo&> (event).count);
                advance (kAwaitCount, kGotCount);
            }
            break;

        case MidiRecvEv::kRespondence:
        {
            const int status = static_cast<const MidiRecvRespondence&> (event).status;
            if (status != 0)
            {
                juce::Logger::writeToLog (juce::String::formatted ("MIDI error no%d", status));
                break;
            }
            advance (kAwaitAck, kGotAck);
            advance (kAwaitSpareAck, kGotSpareAck);
            advance (kAwaitEndAck, kGotEndAck);
            break;
        }

        case MidiRecvEv::kPatchDat:
        {
            auto& dump = static_cast<const MidiRecvPatchDat&> (event).patch;
            if (s != kAwaitPatch || (int) dump.slot != awaitedSlot.load())
                break;      // late, repeated or not asked for

            {
                const juce::SpinLock::ScopedLockType hold (transferLock);
                transferData = dump;
            }
            advance (kAwaitPatch, kGotPatch);
            break;
        }

        default:
            break;
    }
}

void BackupProgress::advance (int from, int to)
{
    if (state.compare_exchange_strong (from, to))
        advanced.signal();
}

//==============================================================================
void BackupProgress::run()
{
    controller.command (kStopTimer, 0, 0, 0, nullptr);
    errorKey = kMidiCommunicationErrorKey;
    errorText = textOf (false);
    progress = 0;
    state = kIdle;

    const bool ok = transfer();
    succeeded = ok;

    if (! ok && ! stopped.load())
        juce::Logger::writeToLog (errorText.isNotEmpty() ? errorText : juce::String (errorKey));

    if (doneEvent != nullptr)
        doneEvent->signal();

    // A restore signals the event of the last backup; one that the request brought along may be
    // gone by then, so only the controller's own is kept.
    if (doneEvent != &controller.transferDoneEvent)
        doneEvent = nullptr;
    controller.command (kStartTimer, 0, 0, 0, nullptr);
}

bool BackupProgress::transfer()
{
    auto& timeouts = Timeouts::get();

    if (! exchange (kAwaitIdentity, kRequestIdentity, 0, 0, nullptr, timeouts.transferIdentityMs.load()))
        return false;
    if (! exchange (kAwaitCount, kRequestPatchInfo, 0, 0, nullptr, timeouts.transferPatchCountMs.load()))
        return false;

    if (isRestore)
    {
        if (! checkRestoreRange())
            return false;
        if (! exchange (kAwaitAck, kBeginWrite, 0, 0, nullptr, timeouts.transferBeginWriteMs.load()))
            return false;
        patchCount = total;
    }

    bool ok = isRestore ? writeLoop() : readLoop();
    if (ok)
    {
        wait (timeouts.transferSettleMs.load());
        if (threadShouldExit())
        {
            fail ("Transfer stopped before its end");
            ok = false;
        }
    }

    // Once it has acknowledged 0x05 the pedal writes until it is told the end, whatever happened
    // meanwhile (a failure of the write loop stays the one reported).
    if (isRestore)
        ok = exchange (kAwaitEndAck, kEndWrite, 0, 0, nullptr, timeouts.transferEndWriteMs.load()) && ok;
    return ok;
}

bool BackupProgress::checkRestoreRange()
{
    // A whole restore writes patches 0 below total (at most the set's slots); a ranged one its
    // count of patches, first to last. The group's patches and the pedal's memory bound both, and
    // a request beyond them fails before the pedal is put into writing.
    int first = 0, last = 0, limit = 0;
    if (isRanged)
    {
        first = rangeFirst;
        last = rangeLast;
        limit = patchSet->getCount();
    }
    else
    {
        total = juce::jmin (total, patchSet->getNumSlots());
        last = total - 1;
        limit = patchSet->getNumSlots();
    }

    const int pedalCount = patchCount.load();
    if (total < 1 || first < 0 || first > last || last - first + 1 != total || last >= limit || last >= pedalCount)
    {
        fail (juce::String::formatted ("Restore of %d patches, %d to %d, refused: the group holds %d, the pedal %d",
                                       total, first + 1, last + 1, limit, pedalCount));
        return false;
    }
    rangeFirst = first;
    rangeLast = last;
    return true;
}

bool BackupProgress::readLoop()
{
    const int count = patchCount.load();
    if (count > patchSet->getNumSlots())
    {
        fail (juce::String::formatted ("Backup refused: the pedal reports %d patches, the group holds %d",
                                       count, patchSet->getNumSlots()));
        return false;
    }

    const int waitMs = Timeouts::get().transferPatchMs.load();

    for (int slot = 0; slot < count; ++slot)
    {
        awaitedSlot = slot;
        if (! exchange (kAwaitPatch, kRequestPatch, slot, area, nullptr, waitMs, kTriesPerPatch, true))
            return false;

        EditBuf received;
        {
            const juce::SpinLock::ScopedLockType hold (transferLock);
            received = transferData.editBuf;
        }

        auto& target = patchSet->getPatch (slot)->editBuf;
        {
            const juce::ScopedLock hold (target.lock);
            target = received;
        }
        ++progress;
    }

    awaitedSlot = -1;
    return true;
}

bool BackupProgress::writeLoop()
{
    const int waitMs = Timeouts::get().transferPatchMs.load();

    for (int index = rangeFirst; index <= rangeLast; ++index)
    {
        ++progress;

        PatchDumpData dump (patchSet->getModelFlags());
        dump.slot = (juce::uint16) index;
        {
            auto& source = patchSet->getPatch (index)->editBuf;
            const juce::ScopedLock hold (source.lock);
            dump.editBuf = source;
        }

        if (! exchange (kAwaitAck, kWritePatch, 0, 0, &dump, waitMs, kTriesPerPatch))
            return false;
        lastSlotWritten = index;
    }
    return true;
}

//==============================================================================
bool BackupProgress::exchange (int waitingState, int command, int a, int b, void* out, int waitMs, int tries,
                               bool watchPatchType)
{
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        state = waitingState;
        controller.command (command, a, b, 0, out);

        switch (awaitState (waitingState + 1, waitMs, watchPatchType))
        {
            case Wait::answered:    return true;
            case Wait::timedOut:    break;      // asked again
            case Wait::wrongType:
                errorKey = kIllegalPatchTypeErrorKey;
                errorText = textOf (true);
                return false;
            case Wait::stopped:
                fail ("Transfer stopped before its end");
                return false;
        }
    }
    return false;
}

BackupProgress::Wait BackupProgress::awaitState (int target, int waitMs, bool watchPatchType)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs);

    for (;;)
    {
        if (state.load() == target)
            return Wait::answered;
        if (threadShouldExit())
            return Wait::stopped;
        if (watchPatchType && controller.command (kIsWrongPatchType, 0, 0, 0, nullptr) == 1)
            return Wait::wrongType;

        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return Wait::timedOut;

        // Wakes as soon as an answer moves the state; the patch type is looked at every 1 ms.
        advanced.wait ((int) juce::jmin<juce::uint32> (1, deadline - now));
    }
}

void BackupProgress::fail (const juce::String& logLine)
{
    if (threadShouldExit())
        stopped = true;
    juce::Logger::writeToLog (logLine);
}

juce::String BackupProgress::textOf (bool illegalPatchType) const
{
    // The dialogs' cached text first; a box is never left without its sentence, so the key's own
    // text is looked up when they give none.
    juce::String text;
    if (auto* dialogs = controller.getDialogs())
        text = illegalPatchType ? dialogs->getIllegalPatchTypeErrorText() : dialogs->getMidiCommunicationErrorText();
    if (text.isEmpty())
        text = controller.localisedText (illegalPatchType ? kIllegalPatchTypeErrorKey : kMidiCommunicationErrorKey);
    return text;
}
} // namespace T913
