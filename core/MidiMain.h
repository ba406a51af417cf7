#pragma once

#include "core/MidiRecvEv.h"
#include "core/SysExMessages.h"
#include "platform/MidiPorts.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace T913
{
/** What the MIDI link hands over. Implemented by the controller. Every call runs on the MIDI
    input thread that delivered the message; every event passed in is owned by the listener from
    then on, also when it ignores it. */
class MidiMainListener
{
public:
    virtual ~MidiMainListener() = default;

    /** Events of types 0-11 for the current pedal, every identity reply, program change and
        type-11 event. */
    virtual void handleMidiEvent (std::unique_ptr<MidiRecvEv> event) = 0;

    /** Asked before any maker frame is decoded: true when the frame comes from a connected pedal
        that is not the current one. */
    virtual bool acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> event) = 0;

    /** A store (type 8) or swap (type 9) reported by another connected pedal. */
    virtual void handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv> event) = 0;

    /** For a control change (type-12 event): the sender's model flags; true when the sender is
        the current pedal. Leaves the flags alone when the sender is no connected pedal. */
    virtual bool getSenderModelFlags (std::unique_ptr<MidiRecvEv> event, juce::uint32& modelFlags) = 0;

    /** An edit buffer of another model's size arrived (current model flags, size flags). */
    virtual void handleForeignPatchSize (juce::uint32 modelFlags, int sizeFlags) = 0;

    /** A parameter change reported by another connected pedal. */
    virtual void handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg> event) = 0;
};

/** One connection found by the device scan: the input on which the pedal answered and the
    output that was probed, both owned (deleting the connection stops and closes them). */
class MidiDeviceData
{
public:
    MidiDeviceData (std::unique_ptr<MidiInputPort> inputToOwn, std::unique_ptr<MidiOutputPort> outputToOwn,
                    juce::uint32 modelFlagsToUse);
    virtual ~MidiDeviceData();

    MidiInputPort* getInput() const noexcept            { return input.get(); }
    MidiOutputPort* getOutput() const noexcept          { return output.get(); }
    /** The key by which received events name this connection. */
    MidiSourceHandle getSource() const noexcept;
    juce::uint32 getModelFlags() const noexcept         { return modelFlags; }
    /** Set on the MIDI input thread that delivers the pedal's identity reply, read on the
        message thread: both under the connection's own lock. */
    juce::String getFirmwareVersion() const
    {
        const juce::SpinLock::ScopedLockType hold (firmwareLock);
        return firmwareVersion;
    }

    void setFirmwareVersion (const juce::String& version)
    {
        const juce::SpinLock::ScopedLockType hold (firmwareLock);
        firmwareVersion = version;
    }

private:
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    juce::uint32 modelFlags;
    juce::String firmwareVersion;
    mutable juce::SpinLock firmwareLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiDeviceData)
};

/** The one object through which the editor talks to pedals. It is the callback of every input the
    device scan opens: each message is parsed on the thread of the input that delivered it and the
    resulting event goes, on that thread, to the listener. Senders write to the one output the
    controller selected, from the caller's thread (message thread or backup thread); a send and a
    change of output never overlap.

    modelId, firmwareVersion, the banks and modeWord are written by input threads and read by
    sending threads; they are atomics or guarded by a lock. */
class MidiMain : public MidiInputPortCallback
{
public:
    /** The time requestIdentity waits for the reply. */
    static constexpr int kIdentityReplyTimeoutMs = 1000;
    /** The identifier assumed before any pedal has answered (R4.8Ko). */
    static constexpr int kInitialModelId = 0x4D;

    /** Neither is owned; the reply event is an automatically resetting event. */
    MidiMain (MidiMainListener* listener, juce::WaitableEvent* replyEvent);
    ~MidiMain() override;

    /** Selects the output (null for none). When it differs from the selected one, the mode word
        becomes 0 and so does the bank of `pedalInput`, the input of the pedal behind the new
        output (a null handle resets no bank). In every case the reply event is reset. Waits for a
        send in progress. */
    void setOutput (MidiOutputPort* newOutput, MidiSourceHandle pedalInput = {});
    MidiOutputPort* getOutput() const noexcept;

    juce::uint32 getModelFlags() const noexcept;
    int getModelId() const noexcept                   { return modelId.load(); }
    juce::String getFirmwareVersion() const;
    juce::uint32 getModeWord() const noexcept         { return modeWord.load(); }
    /** The bank last selected on that input (0 when none). */
    int getBank (MidiSourceHandle source) const noexcept;

    bool isModeBit80() const noexcept;
    bool isModeBit100() const noexcept;
    bool isModeBit200() const noexcept;
    bool isModeBit1000() const noexcept;

    /** Shortens the identity wait (tests only). */
    void setIdentityTimeoutMs (int ms) noexcept       { identityTimeoutMs = ms; }

    /** The receive parser; runs on the delivering input's thread. */
    void handleIncomingMidiMessage (MidiSourceHandle source, const juce::MidiMessage& message) override;

    //==============================================================================
    // Senders (caller's thread). All but the three editor-mode senders first send an editor-mode
    // frame to the models that need one; with no output nothing is sent.
    void sendEditorModeOn (bool withIdentityRequest);
    void sendEditorModeOff();
    /** 0x51 addressed by the flags' own identifier; for the R9 once more as 0x5B. Flags of no
        model send nothing. */
    void sendEditorModeOffForModel (juce::uint32 modelFlags);
    void sendParam (int module, int param, int value);
    void sendEditBuf (const EditBuf& editBuf);
    /** Sends the identity request and waits up to kIdentityReplyTimeoutMs for the reply. */
    void requestIdentity();
    void beginWrite();
    void writePatch (const PatchDumpData& patch);
    void endWrite();
    void requestPatchInfo();
    void requestPatch (int slot, int areaByte);
    /** Asks for the edit buffer. A dump of a length no model of the family sends is asked for
        again, at most kEditBufAskAgainLimit times per request; then the length is logged and
        the request ends there. */
    void requestEditBuf();
    static constexpr int kEditBufAskAgainLimit = 3;
    void sendCC75On();
    void sendCC75Off();
    void requestModeWord();
    void sendProgram127();
    /** The pedal acknowledges a store, a swap, the begin and end of writing and each patch
        written, one answer per request in the order of the requests, and the answer names no
        request. So each of them is noted as an answer owed; an acknowledge is taken as the
        oldest owed answer, and only the one owed to a store says it answers a store. An answer
        owed longer than `Timeouts::storeReplyMs` (the longest wait for one) is given up. */
    void storePatch (int slot);
    void swapPatches (int slotA, int slotB);
    void selectPatch (int program, int bank);
    void sendSysEx33();
    void sendSysEx2B();

private:
    void handleControlChange (MidiSourceHandle source, const juce::MidiMessage& message);
    void handleUniversal (MidiSourceHandle source, SysExView view);
    void handleCurrentDeviceSysEx (MidiSourceHandle source, SysExView view);
    void handlePatchDump (MidiSourceHandle source, SysExView view);
    void handleModeWord (MidiSourceHandle source, SysExView view);
    void handleEditBufDump (MidiSourceHandle source, SysExView view);
    void handleOtherDeviceSysEx (MidiSourceHandle source, SysExView view);
    std::unique_ptr<MidiRecvEv> makeStoreOrSwapEvent (MidiSourceHandle source, SysExView view) const;
    std::unique_ptr<MidiRecvPrmChg> makeParamEvent (MidiSourceHandle source, SysExView view) const;

    void ensureEditorMode();
    void sendCommand (juce::uint8 command);
    void sendChannelMessage (const juce::MidiMessage& message);
    void sendFrame (const SysExFrame& frame);
    void sendMessage (const juce::MidiMessage& message);
    void setBank (MidiSourceHandle source, int value) noexcept;
    /** Sends a frame the pedal acknowledges, noting the answer owed first. */
    void sendAcknowledgedFrame (const SysExFrame& frame, bool isStore);
    /** Input thread: whether the acknowledge just received is the one owed to a store. */
    bool takeOwedAnswer();
    void forgetOwedAnswers() noexcept;

    MidiMainListener* listener;
    MidiOutputPort* output = nullptr;
    mutable juce::CriticalSection outputLock;
    juce::String firmwareVersion;
    juce::SpinLock firmwareLock;
    std::atomic<int> modelId { kInitialModelId };
    juce::WaitableEvent* replyEvent;
    std::atomic<juce::uint32> modeWord { 0 };
    std::atomic<int> identityTimeoutMs { kIdentityReplyTimeoutMs };
    /** How often the present request for the edit buffer has been asked again: reset by every
        request from a caller, counted on the input thread. */
    std::atomic<int> editBufAskedAgain { 0 };

    // Banks by input, without allocation on the input threads: a small table of the inputs
    // seen last (the oldest entry is reused when it is full).
    struct BankEntry { MidiSourceHandle source; int bank = 0; juce::uint32 age = 0; };
    static constexpr int kBankEntries = 32;
    BankEntry banks[kBankEntries];
    juce::uint32 bankClock = 0;
    mutable juce::SpinLock bankLock;

    // The answers owed by the pedal behind the output, oldest first: a ring that drops its
    // oldest entry when full, so that the input thread never allocates.
    struct OwedAnswer { bool store = false; juce::uint32 sentMs = 0; };
    static constexpr int kOwedAnswers = 32;
    OwedAnswer owed[kOwedAnswers];
    int owedFirst = 0, owedCount = 0;
    juce::SpinLock owedLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMain)
};
} // namespace T913
