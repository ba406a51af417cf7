/*
 * Turns MIDI received from pedals into listener events, and builds and sends the frames that go
 * the other way. Input enters at handleIncomingMidiMessage on the source's thread and is sorted by
 * kind, sender and command. Requests and writes run on the caller's thread and first switch on
 * editor mode where the model needs it. Both sides share the model id, the mode word, the output
 * and a queue of owed acknowledgements, which are atomic or guarded by a lock. The reply event
 * wakes a sender that waits for an identity or a mode word.
 */
#include "core/MidiMain.h"

#include "base/ModelFamily.h"
#include "base/Timeouts.h"

#include <juce_core/juce_core.h>

namespace T913
{
//==============================================================================
MidiDeviceData::MidiDeviceData (std::unique_ptr<MidiInputPort> inputToOwn, std::unique_ptr<MidiOutputPort> outputToOwn,
                                juce::uint32 modelFlagsToUse)
    : input (std::move (inputToOwn)), output (std::move (outputToOwn)), modelFlags (modelFlagsToUse)
{
}

// The input is stopped and freed before the output because handling a received dump can send a new
// request from the input's thread, so the output has to outlive it.
MidiDeviceData::~MidiDeviceData()
{
    if (input != nullptr)
        input->stop();

    input.reset();
    output.reset();
}

MidiSourceHandle MidiDeviceData::getSource() const noexcept
{
    return input != nullptr ? input->getSourceHandle() : MidiSourceHandle();
}

//==============================================================================
MidiMain::MidiMain (MidiMainListener* listenerToUse, juce::WaitableEvent* replyEventToUse)
    : listener (listenerToUse), replyEvent (replyEventToUse)
{
}

MidiMain::~MidiMain() = default;

// The port is not owned. Its owner must set another port or null before deleting it. Sends hold
// the same lock, so once this returns no send is still using the old port.
void MidiMain::setOutput (MidiOutputPort* newOutput, MidiSourceHandle pedalInput)
{
    bool changed = false;
    {
        const juce::ScopedLock hold (outputLock);

        if (newOutput != output)
        {
            output = newOutput;
            // The mode bits described the pedal behind the old output. With 0 the isModeBit
            // methods answer false until the new pedal reports its own word.
            modeWord = 0;
            changed = true;

            if (! pedalInput.isNull())
                setBank (pedalInput, 0);
        }
    }

    if (changed)
        forgetOwedAnswers();   // the pedal behind another output owes nothing

    // Done even when the output stays the same: a signal left from an earlier reply would let the
    // next wait return at once.
    if (replyEvent != nullptr)
        replyEvent->reset();
}

MidiOutputPort* MidiMain::getOutput() const noexcept
{
    const juce::ScopedLock hold (outputLock);
    return output;
}

juce::uint32 MidiMain::getModelFlags() const noexcept   { return modelFlagOfId (modelId.load()); }

juce::String MidiMain::getFirmwareVersion() const
{
    const juce::SpinLock::ScopedLockType hold (firmwareLock);
    return firmwareVersion;
}

// These four answers depend on the last mode word and on the present model id, since the mask is
// looked up for the pair of model and bit.
bool MidiMain::isModeBit80() const noexcept   { return (modeWord.load() & modeWordMask (modelId.load(), SysEx::kModeBitResendBeforeStore)) != 0; }
bool MidiMain::isModeBit100() const noexcept  { return (modeWord.load() & modeWordMask (modelId.load(), SysEx::kModeBit100)) != 0; }
bool MidiMain::isModeBit200() const noexcept  { return (modeWord.load() & modeWordMask (modelId.load(), SysEx::kModeBit200)) != 0; }
bool MidiMain::isModeBit1000() const noexcept { return (modeWord.load() & modeWordMask (modelId.load(), SysEx::kModeBit1000)) != 0; }

int MidiMain::getBank (MidiSourceHandle source) const noexcept
{
    const juce::SpinLock::ScopedLockType hold (bankLock);

    for (auto& e : banks)
        if (! e.source.isNull() && e.source == source)
            return e.bank;

    return 0;
}

// Stores the bank for a source in a table of fixed size. A known source is updated in place,
// otherwise an empty entry is used, and a full table gives up the entry that was set longest ago.
void MidiMain::setBank (MidiSourceHandle source, int value) noexcept
{
    const juce::SpinLock::ScopedLockType hold (bankLock);
    BankEntry* target = nullptr;

    for (auto& e : banks)
    {
        if (! e.source.isNull() && e.source == source)
        {
            target = &e;
            break;
        }

        // An empty entry beats a used one, and among used ones the lowest age wins: with ages 5, 3
        // and 9 and no empty entry, the one with 3 is replaced. The loop runs on, since a later
        // entry may still match the source.
        if (target == nullptr || e.source.isNull() || (! target->source.isNull() && e.age < target->age))
            target = &e;
    }

    target->source = source;
    target->bank = value;
    target->age = ++bankClock;
}

//==============================================================================
// Receiving: MIDI input thread of `source`.

void MidiMain::handleIncomingMidiMessage (MidiSourceHandle source, const juce::MidiMessage& message)
{
    if (listener == nullptr)
        return;

    if (message.isController())
    {
        handleControlChange (source, message);
        return;
    }

    if (message.isProgramChange())
    {
        // A program change carries no bank, so the last one noted for this source is added. A bank
        // select of 2 followed by program 1 is reported as bank 2, program 1.
        listener->handleMidiEvent (std::make_unique<MidiRechPatchChg> (source, getBank (source),
                                                                       message.getProgramChangeNumber()));
        return;
    }

    const auto view = SysExView::of (message);

    // Shorter than a header, or longer than any frame of the protocol: not looked at.
    if (view.size < 4 || view.size > SysEx::kMaxDataBytes)
        return;

    // Universal frames are taken before the model test below because the identity reply is what
    // sets modelId.
    if (view.isUniversalFrame())
    {
        handleUniversal (source, view);
        return;
    }

    if (! view.isMakerFrame())
        return;

    // The listener is asked before the model ids are compared, so a frame it accepts here may come
    // from a pedal of another model.
    if (listener->acceptFromOtherDevice (std::make_unique<MidiRecvFromNotCurrent> (source, view.command())))
    {
        handleOtherDeviceSysEx (source, view);
        return;
    }

    if (view.modelId() != modelId.load())
    {
        // Only the sender and the command are passed on; the content is not parsed under the wrong
        // model.
        listener->handleMidiEvent (std::make_unique<MidiRecvFromNotCurrent> (source, view.command()));
        return;
    }

    handleCurrentDeviceSysEx (source, view);
}

void MidiMain::handleControlChange (MidiSourceHandle source, const juce::MidiMessage& message)
{
    // The flags stay 0 unless the listener fills them in, and 0 leads to the single-bank rule
    // below.
    juce::uint32 flags = 0;
    listener->getSenderModelFlags (std::make_unique<MidiRecvEv> (source, MidiRecvEv::kSenderQuery), flags);

    const int controller = message.getControllerNumber();
    const int value = message.getControllerValue();

    // A family with banks selects them by its one controller; either bank select sends a
    // single-bank pedal (and a sender of no model) back to bank 0.
    auto* family = firstFamilyWhere (flags, [] (const ModelFamily& f) { return f.bankSelectController >= 0; });
    if (family != nullptr)
    {
        // Other controllers change nothing for such a family, not even 0 or 32, unless one of them
        // is its bank controller.
        if (controller == family->bankSelectController)
            setBank (source, value);
    }
    else if (controller == 0 || controller == 32)
    {
        setBank (source, 0);
    }
}

void MidiMain::handleUniversal (MidiSourceHandle source, SysExView view)
{
    if (replyEvent != nullptr)
        replyEvent->reset();

    int id = 0;
    juce::String firmware;

    if (! parseIdentityReply (view, id, firmware))
        return;

    // The id and firmware are stored before the signal because a sender woken by it goes on to
    // build frames with the new id. The listener gets its event only after that.
    modelId = id;
    {
        const juce::SpinLock::ScopedLockType hold (firmwareLock);
        firmwareVersion = firmware;
    }

    if (replyEvent != nullptr)
        replyEvent->signal();

    listener->handleMidiEvent (std::make_unique<MidiRecvIDReply> (source, id));
}

std::unique_ptr<MidiRecvEv> MidiMain::makeStoreOrSwapEvent (MidiSourceHandle source, SysExView view) const
{
    // The frame's own identifier decides the slot rule: the report may come from a pedal other
    // than the current one.
    const int frameModel = view.modelId();
    const int slots = patchCountOfModel (modelFlagOfId (frameModel));
    StoreOrSwap s;

    if (! parseStoreOrSwap (view, frameModel, s) || ! juce::isPositiveAndBelow (s.slot, slots))
        return {};

    if (s.subCommand == SysEx::kSubStore)
        return std::make_unique<MidiRechPatchStore> (source, s.slot, s.rawS0, s.rawS1);

    // The second slot has a meaning for a swap only, so it is checked after a store has already
    // returned.
    if (! juce::isPositiveAndBelow (s.slotB, slots))
        return {};

    return std::make_unique<MidiRechPatchSwap> (source, s.slotB, s.slot);
}

std::unique_ptr<MidiRecvPrmChg> MidiMain::makeParamEvent (MidiSourceHandle source, SysExView view) const
{
    int module = 0, param = 0, value = 0;

    // A cell outside the 32 x 32 grid never reaches it.
    if (! parseParamChange (view, module, param, value) || ! EditBuf::isCellInGrid (module, param))
        return {};

    // The grid test keeps module and param below 32, so narrowing them to 8 bits loses nothing.
    return std::make_unique<MidiRecvPrmChg> (source, (juce::uint8) module, (juce::uint8) param, (juce::uint16) value);
}

// Store, swap and parameter frames are the only ones followed for a pedal that is not current.
// Other commands are dropped without an event.
void MidiMain::handleOtherDeviceSysEx (MidiSourceHandle source, SysExView view)
{
    if (view.command() == SysEx::kStoreOrSwap)
    {
        if (auto ev = makeStoreOrSwapEvent (source, view))
            listener->handleStoreFromOtherDevice (std::move (ev));
    }
    else if (view.command() == SysEx::kParamChange)
    {
        if (auto ev = makeParamEvent (source, view))
            listener->handleParamFromOtherDevice (std::move (ev));
    }
}

void MidiMain::handleCurrentDeviceSysEx (MidiSourceHandle source, SysExView view)
{
    switch (view.command())
    {
        case SysEx::kAck:
        {
            int status = 0;
            if (parseAck (view, status))
            {
                // An acknowledgement does not say here which command it answers, so that is taken
                // from the order of sending. A frame that fails to parse takes no entry from the
                // queue.
                const bool store = takeOwedAnswer();
                listener->handleMidiEvent (std::make_unique<MidiRecvRespondence> (source, status, store));
            }
            break;
        }

        case SysEx::kPatchCount:
        {
            int count = 0;
            if (parsePatchCount (view, count))
                listener->handleMidiEvent (std::make_unique<MidiRecvPatchDatInfo> (source, count));
            break;
        }

        case SysEx::kPatchDump:     handlePatchDump (source, view); break;
        case SysEx::kModeWord:      handleModeWord (source, view); break;
        case SysEx::kEditBufDump:   handleEditBufDump (source, view); break;

        case SysEx::kGlobalDump:
        {
            // Read once, so that the size of the setting and the parsing follow the same model
            // even if an identity reply on another thread changes modelId meanwhile.
            const int id = modelId.load();
            GlobalSetting setting (modelFlagOfId (id));
            if (parseGlobalFrame (view, id, setting))
                listener->handleMidiEvent (std::make_unique<MidiRechGlobalSetting> (source, setting));
            break;
        }

        case SysEx::kParamChange:
            if (auto ev = makeParamEvent (source, view))
                listener->handleMidiEvent (std::move (ev));
            break;

        case SysEx::kStoreOrSwap:
            if (auto ev = makeStoreOrSwapEvent (source, view))
                listener->handleMidiEvent (std::move (ev));
            break;

        default:
            break;
    }
}

void MidiMain::handlePatchDump (MidiSourceHandle source, SysExView view)
{
    const int id = modelId.load();
    const auto flags = modelFlagOfId (id);
    PatchDumpData patch (flags);
    int slot = 0;
    const auto result = parsePatchDumpFrame (view, id, patch.editBuf, slot);

    if (result == PatchDumpResult::badChecksum)
    {
        // A damaged dump reaches the listener as a failed response, the same event type an
        // acknowledgement uses, but it takes nothing from the owed answers.
        listener->handleMidiEvent (std::make_unique<MidiRecvRespondence> (source, SysEx::kChecksumFailureStatus));
    }
    else if (result == PatchDumpResult::ok && juce::isPositiveAndBelow (slot, patchCountOfModel (flags)))
    {
        patch.slot = (juce::uint16) slot;
        listener->handleMidiEvent (std::make_unique<MidiRecvPatchDat> (source, patch));
    }
}

void MidiMain::handleModeWord (MidiSourceHandle source, SysExView view)
{
    juce::uint32 word = 0;

    if (! parseModeWord (view, word))
        return;

    // Stored before the event goes out, so a listener that asks for a mode bit while handling it
    // sees the new word.
    modeWord = word;
    const int flag = (word & modeReplyFlagMask (modelId.load())) != 0 ? 1 : 0;
    listener->handleMidiEvent (std::make_unique<MidiRecvCurrentModeReply> (source, flag));

    // The waiting sender reads the mode word only after the event has been handed on.
    if (replyEvent != nullptr)
        replyEvent->signal();
}

// The payload length alone picks the path: the model's own packed size is parsed, a size known as
// foreign is reported to the listener, and any other length leads to a limited number of new
// requests.
void MidiMain::handleEditBufDump (MidiSourceHandle source, SysExView view)
{
    const int id = modelId.load();
    const auto flags = modelFlagOfId (id);
    const int count = editBufPayloadLength (view);

    if (count == patchPackedSize (flags))
    {
        EditBuf editBuf;
        if (parseEditBufFrame (view, id, editBuf))
            listener->handleMidiEvent (std::make_unique<MidiRecvEditBuf> (source, editBuf));
    }
    else if (isForeignEditBufSize (flags, count))
    {
        listener->handleForeignPatchSize (flags, 4);
    }
    else if (editBufAskedAgain.fetch_add (1) < kEditBufAskAgainLimit)
    {
        // A dump cut short or run long on its way: once more, a few times at most, since a pedal
        // that always answers so would be asked for ever.
        sendCommand (SysEx::kRequestEditBuf);
    }
    else if (editBufAskedAgain.load() == kEditBufAskAgainLimit + 1)
    {
        // The count was already raised by the test above, so this holds for the first surplus dump
        // only. With a limit of 3, three bad dumps are asked for again, the fourth is logged and
        // later ones pass silently.
        juce::Logger::writeToLog ("Edit buffer of " + juce::String (count) + " bytes from the pedal (expected "
                                  + juce::String (patchPackedSize (flags)) + "): not asked again");
    }
}

//==============================================================================
// Sending: caller's thread.

void MidiMain::sendMessage (const juce::MidiMessage& message)
{
    // Held through the send itself, so setOutput cannot exchange the port halfway.
    const juce::ScopedLock hold (outputLock);

    if (output != nullptr)
        output->sendMessageNow (message);
}

void MidiMain::sendFrame (const SysExFrame& frame)
{
    // Spares building a message that has nowhere to go. sendMessage tests the output again, as it
    // may change in between.
    if (! frame.isEmpty() && getOutput() != nullptr)
        sendMessage (frame.toMidiMessage());
}

void MidiMain::ensureEditorMode()
{
    // The argument must be false: with true this would call requestIdentity, which calls back here
    // without end.
    if (modelIdNeedsEditorMode (modelId.load()))
        sendEditorModeOn (false);
}

void MidiMain::sendEditorModeOn (bool withIdentityRequest)
{
    // The identity comes first because its reply may change modelId, which is read afterwards for
    // the frame below.
    if (withIdentityRequest)
        requestIdentity();

    sendFrame (makeCommandFrame (modelId.load(), SysEx::kEditorModeOn));
}

void MidiMain::sendEditorModeOff()
{
    sendFrame (makeCommandFrame (modelId.load(), SysEx::kEditorModeOff));
}

// Takes the model from the caller instead of modelId, so a pedal can be addressed whatever model
// is current.
void MidiMain::sendEditorModeOffForModel (juce::uint32 modelFlags)
{
    const int id = modelIdOfFlags (modelFlags);

    if (id == kNoModelId)
        return;

    sendFrame (makeCommandFrame (id, SysEx::kEditorModeOff));

    // A pedal that answers with a second identifier is told under that one as well.
    if (auto* row = modelRowOfId (id); row != nullptr && row->otherDeviceId != 0)
        sendFrame (makeCommandFrame (row->otherDeviceId, SysEx::kEditorModeOff));
}

void MidiMain::requestIdentity()
{
    ensureEditorMode();

    // Without an output no reply can come, and the wait below would last its full timeout.
    if (getOutput() == nullptr)
        return;

    sendFrame (makeIdentityRequest());

    // Returns on a reply or on timeout without telling which. It must not run on the thread that
    // delivers the pedal's input, since that thread gives the signal.
    if (replyEvent != nullptr)
        replyEvent->wait (identityTimeoutMs.load());
}

void MidiMain::sendParam (int module, int param, int value)
{
    ensureEditorMode();
    sendFrame (makeParamChangeFrame (modelId.load(), module, param, value));
}

void MidiMain::sendEditBuf (const EditBuf& editBuf)
{
    ensureEditorMode();
    SysExFrame frame;
    {
        // Covers only the packing of the cells into the frame. It is released before sending, so a
        // slow port does not hold up other users of the buffer.
        const juce::ScopedLock hold (editBuf.lock);
        frame = makeEditBufFrame (modelId.load(), editBuf);
    }
    sendFrame (frame);
}

void MidiMain::writePatch (const PatchDumpData& patch)
{
    ensureEditorMode();
    SysExFrame frame;
    {
        const juce::ScopedLock hold (patch.editBuf.lock);
        frame = makePatchDumpFrame (modelId.load(), patch.slot, patch.editBuf);
    }
    sendAcknowledgedFrame (frame, false);
}

void MidiMain::requestPatch (int slot, int areaByte)
{
    ensureEditorMode();
    sendFrame (makePatchRequestFrame (modelId.load(), slot, areaByte));
}

void MidiMain::storePatch (int slot)
{
    ensureEditorMode();
    // The true marks the queue entry as a store, and the response event for its acknowledgement
    // then carries that mark.
    sendAcknowledgedFrame (makeStoreFrame (modelId.load(), slot), true);
}

void MidiMain::swapPatches (int slotA, int slotB)
{
    ensureEditorMode();
    sendAcknowledgedFrame (makeSwapFrame (modelId.load(), slotA, slotB), false);
}

void MidiMain::sendAcknowledgedFrame (const SysExFrame& frame, bool isStore)
{
    // A frame that is not sent must not be noted, or its entry would be matched with the answer to
    // a later command.
    if (frame.isEmpty() || getOutput() == nullptr)
        return;
    {
        // Noted before it goes out: the answer may come before the send returns.
        const juce::SpinLock::ScopedLockType hold (owedLock);
        // When the ring is full the oldest entry is given up, so the newest commands stay matched.
        if (owedCount == kOwedAnswers)
        {
            owedFirst = (owedFirst + 1) % kOwedAnswers;
            --owedCount;
        }
        // The index wraps round: with owedFirst on the last place and one entry queued, the new
        // one goes to place 0.
        owed[(owedFirst + owedCount) % kOwedAnswers] = { isStore, juce::Time::getMillisecondCounter() };
        ++owedCount;
    }
    sendFrame (frame);
}

bool MidiMain::takeOwedAnswer()
{
    const auto now = juce::Time::getMillisecondCounter();
    // A negative timeout counts as 0; converted directly it would become a huge unsigned number
    // and no entry would expire.
    const auto givenUpAfter = (juce::uint32) juce::jmax (0, Timeouts::get().storeReplyMs.load());
    const juce::SpinLock::ScopedLockType hold (owedLock);
    // Entries older than the timeout are discarded on the way, so a command the pedal never
    // answered does not shift the matching of those after it.
    while (owedCount > 0)
    {
        const auto entry = owed[owedFirst];
        owedFirst = (owedFirst + 1) % kOwedAnswers;
        --owedCount;
        // The unsigned difference stays right when the millisecond counter wraps: sent at
        // 4294967290 and answered at 4 gives 10 ms.
        if (now - entry.sentMs <= givenUpAfter)
            return entry.store;
    }
    return false;   // an answer nobody is owed
}

void MidiMain::forgetOwedAnswers() noexcept
{
    const juce::SpinLock::ScopedLockType hold (owedLock);
    owedFirst = 0;
    owedCount = 0;
}

void MidiMain::selectPatch (int program, int bank)
{
    ensureEditorMode();

    if (getOutput() == nullptr)
        return;

    juce::MidiMessage messages[3];
    makePatchSelectMessages (modelId.load(), program, bank, messages);

    for (auto& m : messages)
        sendMessage (m);
}

void MidiMain::sendCommand (juce::uint8 command)
{
    ensureEditorMode();
    sendFrame (makeCommandFrame (modelId.load(), command));
}

void MidiMain::beginWrite()
{
    ensureEditorMode();
    // Goes through the owed queue, unlike the requests of sendCommand, so its answer is not taken
    // for that of a following store.
    sendAcknowledgedFrame (makeCommandFrame (modelId.load(), SysEx::kBeginWrite), false);
}

void MidiMain::endWrite()
{
    ensureEditorMode();
    sendAcknowledgedFrame (makeCommandFrame (modelId.load(), SysEx::kEndWrite), false);
}
void MidiMain::requestPatchInfo()  { sendCommand (SysEx::kRequestPatchCount); }
void MidiMain::requestEditBuf()
{
    // Each request from outside starts a new count. The repeat in handleEditBufDump calls
    // sendCommand directly, because coming through here would reset the count and remove the
    // limit.
    editBufAskedAgain = 0;
    sendCommand (SysEx::kRequestEditBuf);
}
void MidiMain::requestModeWord()   { sendCommand (SysEx::kRequestModeWord); }
void MidiMain::sendSysEx33()       { sendCommand (SysEx::kTreeOpened); }
void MidiMain::sendSysEx2B()       { sendCommand (SysEx::kChainRebuild); }

void MidiMain::sendChannelMessage (const juce::MidiMessage& message)
{
    ensureEditorMode();
    sendMessage (message);
}

// JUCE numbers channels from 1, so this goes out as the bytes B0 4B 7F, and the off message as B0
// 4B 00.
void MidiMain::sendCC75On()        { sendChannelMessage (juce::MidiMessage::controllerEvent (1, 75, 127)); }
void MidiMain::sendCC75Off()       { sendChannelMessage (juce::MidiMessage::controllerEvent (1, 75, 0)); }
// Programs count from 0, so 127 is the highest one MIDI can name.
void MidiMain::sendProgram127()    { sendChannelMessage (juce::MidiMessage::programChange (1, 127)); }
} // namespace T913
