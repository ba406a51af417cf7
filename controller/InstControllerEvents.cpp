#include "controller/InstController.h"

#include "controller/ControllerRules.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "core/GlobalObj.h"
#include "core/SysExMessages.h"

// Received events: every function here runs on the MIDI input thread that delivered the event.
// The current-data manager's lists change on the message thread only; the list lock is held
// while an entry found in them is used, and released before the event is forwarded, since the
// main component's handlers send commands that take other locks.
namespace T913
{
namespace
{
/** Frames a pedal sends only in answer to this side's own requests (the mode word, and the
    acknowledges, counts and patches of an area read or write): they say nothing about a change
    made on the pedal, so a late one from a pedal that is no longer current leaves its areas as
    read. */
bool answersOurRequest (int command) noexcept
{
    switch (command)
    {
        case SysEx::kAck: case SysEx::kPatchCount: case SysEx::kPatchDump: case SysEx::kModeWord:
            return true;
        default:
            return false;
    }
}
} // namespace

bool InstController::isFromKnownDevice (const MidiRecvEv& event) const
{
    if (midiMain == nullptr || currentDataManager == nullptr)
        return false;

    switch (event.type)
    {
        case MidiRecvEv::kPrmChg: case MidiRecvEv::kEditBuf: case MidiRecvEv::kPatchDat:
        case MidiRecvEv::kPatchChg: case MidiRecvEv::kPatchStore: case MidiRecvEv::kPatchSwap:
        {
            const juce::ScopedLock hold (currentDataManager->getListLock());
            const int c = currentDataManager->indexOfConnectionInput (event.source);
            return c >= 0 && currentDataManager->indexOfConnection (c) >= 0;
        }
        default:
            return true;
    }
}

CurrentData* InstController::findOtherSender (MidiSourceHandle source) const
{
    auto& manager = *currentDataManager;
    auto* current = manager.getCurrent();
    if (current == nullptr || manager.getNumConnections() == 0)
        return nullptr;

    const int c = manager.indexOfConnectionInput (source);
    if (c < 0 || c == current->getConnectionIndex())
        return nullptr;

    return manager.getEntry (manager.indexOfConnection (c));
}

bool InstController::applyProgramChange (MidiRechPatchChg& event, CurrentData& entry)
{
    const auto flags = entry.getModelFlags();

    // The R9 and the R6v2 family number their patches bank x 3 + program; their policy answers
    // -1 for a pair that names no slot.
    int index = 0;
    const int answer = dispatchGlobalObjCommand (flags, &index, kBankProgramToIndex, event.bank, event.program, 0);
    if (answer == 0)
        event.program = index;
    else if (getGlobalObj (flags) != nullptr)
        return false;

    if (! isPedalPlaceOfModel (flags, event.bank, event.program))
        return false;

    entry.setBank (event.bank);
    entry.setPatchNumber (event.program);
    return true;
}

bool InstController::applyStoreSwap (const MidiRecvEv& event, CurrentData* entry)
{
    if (entry == nullptr)
        return true;

    const auto flags = entry->getModelFlags();
    int bank = -1, slot = -1;

    if (event.type == MidiRecvEv::kPatchStore)
    {
        auto& store = static_cast<const MidiRechPatchStore&> (event);
        bank = storeSlotBankOfModel (flags, store.rawS1);
        slot = store.slot;
        // `kLastStoreNotCurrent` asks about the current pedal's stores only.
        if (entry == currentDataManager->getCurrent())
            lastStoreNamedCurrent = (slot == entry->getPatchNumber());
    }
    else if (event.type == MidiRecvEv::kPatchSwap)
    {
        slot = static_cast<const MidiRechPatchSwap&> (event).slotB;
        bank = swapSlotBankOfModel (flags, slot);
    }

    if (bank == -1 || slot == -1)
        return true;

    // The report may come from a pedal of another model than the entry's (the frame carries
    // its own identifier): a slot outside the entry's memory reaches no set.
    if (! isPedalPlaceOfModel (flags, bank, slot))
        return false;

    entry->setBank (bank);
    entry->setPatchNumber (slot);
    return true;
}

void InstController::handleMidiEvent (std::unique_ptr<MidiRecvEv> event)
{
    if (event == nullptr)
        return;

    // The scan waits for identity replies, also while other events are dropped.
    if (event->type == MidiRecvEv::kIDReply && midiConnectManager != nullptr)
        midiConnectManager->onProbeReply (*event);

    auto* updater = selfUpdateView.load();
    if (! isFromKnownDevice (*event) || (updater != nullptr && updater->isBusy())
        || sendBlockDepth.load() > 0 || ! midiEventsEnabled.load())
        return;

    {
        const juce::ScopedLock hold (currentDataManager->getListLock());
        auto* current = currentDataManager->getCurrent();

        switch (event->type)
        {
            case MidiRecvEv::kPrmChg:
                // Waits for a writer of the edit buffer (an editor applying an edit) to finish.
                if (current != nullptr)
                {
                    const juce::ScopedLock waitForWriter (current->getEditBuf()->lock);
                }
                break;

            case MidiRecvEv::kEditBuf:
                if (current != nullptr)
                {
                    auto& target = *current->getEditBuf();
                    const juce::ScopedLock holdBuffer (target.lock);
                    current->setEditBuf (static_cast<const MidiRecvEditBuf&> (*event).editBuf);
                }
                answerEditBufRequest();
                break;

            case MidiRecvEv::kIDReply:
            {
                // Only the pedal whose input the reply came on gets the firmware text.
                const auto firmware = midiMain->getFirmwareVersion();
                auto* connection = currentDataManager->getConnection (currentDataManager->indexOfConnectionInput (event->source));
                if (connection != nullptr && firmware.isNotEmpty())
                    connection->setFirmwareVersion (firmware);
                identityReplied = true;
                break;
            }

            case MidiRecvEv::kPatchChg:
            {
                auto* other = findOtherSender (event->source);
                auto* entry = other != nullptr ? other : current;
                if (entry == nullptr)
                    break;

                auto& change = static_cast<MidiRechPatchChg&> (*event);
                if (! applyProgramChange (change, *entry))
                    return;

                if (other == nullptr)
                    lastProgram = change.program;
                else if (! other->getGlobalFlag())
                    other->setNeedsRefresh (true);
                break;
            }

            case MidiRecvEv::kPatchStore:
            {
                auto& store = static_cast<MidiRechPatchStore&> (*event);
                if (current != nullptr && storeS0NamesCurrentPatch (current->getModelFlags()) && store.rawS0 != 0)
                    store.slot = current->getPatchNumber();
                break;
            }

            case MidiRecvEv::kFromNotCurrent:
                if (auto* sender = findOtherSender (event->source))
                {
                    if (! answersOurRequest (static_cast<const MidiRecvFromNotCurrent&> (*event).command))
                        sender->setNeedsRefresh (true);
                    return;
                }
                break;

            default:
                break;
        }

        if (event->type == MidiRecvEv::kPatchStore || event->type == MidiRecvEv::kPatchSwap)
            if (! applyStoreSwap (*event, current))
                return;
    }

    forwardEvent (*event);
}

void InstController::forwardEvent (const MidiRecvEv& event)
{
    if (auto* gui = getGuiMain())
        if (backup == nullptr || ! backup->isTransferRunning())
            gui->handleMidiEvent (event);

    if (backup != nullptr)
        backup->handleMidiEvent (event);
}

bool InstController::acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> event)
{
    if (event == nullptr || event->type != MidiRecvEv::kFromNotCurrent || currentDataManager == nullptr)
        return false;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    auto* sender = findOtherSender (event->source);
    if (sender == nullptr)
        return false;

    if (! answersOurRequest (event->command))
        sender->setNeedsRefresh (true);
    return true;
}

void InstController::handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv> event)
{
    if (event == nullptr || currentDataManager == nullptr)
        return;

    if (event->type != MidiRecvEv::kPatchStore && event->type != MidiRecvEv::kPatchSwap)
        return;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    if (auto* sender = findOtherSender (event->source))
        applyStoreSwap (*event, sender);
}

bool InstController::getSenderModelFlags (std::unique_ptr<MidiRecvEv> event, juce::uint32& modelFlags)
{
    if (event == nullptr || currentDataManager == nullptr)
        return false;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    if (auto* connection = currentDataManager->getCurrentConnection(); connection != nullptr && connection->getSource() == event->source)
    {
        modelFlags = currentDataManager->getCurrent()->getModelFlags();
        return true;
    }

    if (auto* sender = findOtherSender (event->source))
        modelFlags = sender->getModelFlags();
    return false;
}

void InstController::handleForeignPatchSize (juce::uint32 modelFlags, int sizeFlags)
{
    if (familyReceivingForeignBuffer (modelFlags, (juce::uint32) sizeFlags) != nullptr)
        command (kSetWrongPatchType, 1, 0, 0, nullptr);
}

void InstController::handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg> event)
{
    if (event == nullptr || event->type != MidiRecvEv::kPrmChg || currentDataManager == nullptr)
        return;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    auto* sender = findOtherSender (event->source);
    if (sender == nullptr)
        return;

    const auto flags = (int) sender->getModelFlags();
    if (command (kIsGlobalFlagParam, flags, event->module, event->parameter, nullptr) == 1)
        sender->setGlobalFlag (command (kGlobalFlagFromValue, flags, event->value, 0, nullptr) == 1);
}
} // namespace T913
