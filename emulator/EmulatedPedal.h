#pragma once

#include "emulator/EmulatorFault.h"
#include "emulator/EmulatorFrameLog.h"
#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "core/SysExMessages.h"
#include "platform/MidiEmulatedPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace T913
{
/** One emulated model: its name (as the environment variable and the frame log write it), model
    flag, identifier byte and default firmware text. */
struct EmulatedModelInfo
{
    const char* name;
    juce::uint32 modelFlags;
    int modelId;
    const char* firmware;
};

/** A pedal that exists only in software: it holds a patch memory (100 slots, 297 for the R9, and
    a preset area for the R4 family), an edit buffer, its global values, a firmware text, a mode
    word and a device number, and speaks the pedal protocol through a pair of emulated MIDI ports.
    The memory starts with a patch of its own in every slot (EmulatedPatchBuilder) and the first
    user patch in the edit buffer.

    Threads: what the editor sends arrives on the editor's sending thread and is only queued;
    the pedal's own thread handles one message at a time, in arrival order, and sends each answer
    whole through the port layer, which calls the editor's input callback on that thread. The
    state accessors and the scripting calls may be used from any thread (a lock guards the state).

    The subclasses, one per model family, say how a parameter address maps onto the grid cell the
    pedal's dump carries, and how a patch is selected and reported. */
class EmulatedPedal : public EmulatedMidiDevice,
                      private juce::Thread
{
public:
    /** The pedal's own error numbers in an acknowledge (0x00) frame. */
    static constexpr int kStatusDone = 0;
    static constexpr int kStatusBadFrame = 1;
    static constexpr int kStatusBadChecksum = 2;
    static constexpr int kStatusBadSlot = 3;

    static constexpr int userArea = 0;
    static constexpr int presetArea = 1;

    ~EmulatedPedal() override;

    juce::uint32 getModelFlags() const noexcept   { return modelFlags; }
    int getModelId() const noexcept               { return modelId; }
    /** The model's name as the environment variable and the frame log write it ("R9", "R6v2"). */
    const juce::String& getModelName() const noexcept { return modelName; }

    //==============================================================================
    /** Registers the pedal as a named input+output pair and starts its thread. A pedal is
        attached to one port set at a time; attaching again detaches first. */
    void attach (EmulatedMidiPorts& ports, const juce::String& portName);
    /** Stops the thread (dropping queued work) and unregisters the ports. */
    void detach();
    /** The name it was attached under; empty while it has no ports (detached or unplugged). */
    juce::String getPortName() const;
    /** False while an unplug fault keeps its ports away (and while detached). */
    bool isPluggedIn() const noexcept             { return pluggedIn.load(); }

    /** True once every message queued so far has been handled and answered (late answers
        included); false when the time runs out first. */
    bool waitUntilIdle (int timeoutMs) const;
    /** True while the pedal's thread holds an answer back for a late fault. */
    bool isHoldingALateAnswer() const noexcept    { return holdingLateAnswer.load(); }

    //==============================================================================
    // State. Any thread.

    int getPatchCount() const noexcept            { return patchCount; }
    int getAreaCount() const noexcept             { return (int) memory.size(); }
    /** A copy of a stored patch; a cleared buffer outside the memory. */
    EditBuf getPatch (int slot, int area = userArea) const;
    /** The memory keeps what the model's dump carries of the patch: each cell masked to its
        field, cells without a field 0, the name cut to its field. */
    bool setPatch (int slot, const EditBuf& patch, int area = userArea);

    /** Every slot of every area and the edit buffer the model's initial patch, as a new pedal
        held before its memory had patches of its own (for tests that compare with it). */
    void fillWithInitialPatches();

    /** Writes one area of the memory as the model's patch-group file, whole or not at all: the
        group named `groupName`, each patch with the pedal's firmware as its version. */
    juce::Result writeMemoryFile (const juce::File& file, int area, const juce::String& groupName) const;

    EditBuf getEditBuf() const;
    /** Kept as setPatch keeps a patch. */
    void setEditBuf (const EditBuf& buffer);

    GlobalSetting getGlobalSetting() const;
    void setGlobalSetting (const GlobalSetting& setting);

    juce::String getFirmwareVersion() const;
    /** The identity reply carries the first four characters (seven bits each). */
    void setFirmwareVersion (const juce::String& text);

    juce::uint32 getModeWord() const noexcept     { return modeWord.load(); }
    void setModeWord (juce::uint32 word) noexcept { modeWord = word; }

    int getDeviceNumber() const noexcept          { return deviceNumber.load(); }
    /** 0..0x7F; the pedal answers identity requests for its number and for 0x7F (all). */
    void setDeviceNumber (int number) noexcept    { deviceNumber = number & 0x7F; }

    bool isEditorModeOn() const noexcept          { return editorMode.load(); }
    bool isWriting() const noexcept               { return writing.load(); }
    int getCurrentSlot() const noexcept           { return currentSlot.load(); }
    int getCurrentArea() const noexcept           { return currentArea.load(); }

    //==============================================================================
    // Scripting. Any thread.

    void addFault (const EmulatorFault& fault);
    void clearFaults();

    /** Messages of its own, sent on the pedal's thread in turn with its answers. */
    /** The pedal's user selects a patch: it becomes the edit buffer and is reported. */
    void sendProgramChange (int slot, int area = userArea);
    /** The pedal's user turns a knob: the pedal address is applied to the edit buffer and sent. */
    void sendValueChange (int module, int param, int value);
    /** The pedal's user stores the edit buffer into a slot, and the pedal reports it. */
    void sendStoreReport (int slot);
    /** The pedal sends its global values (an R4-family pedal sends a frame without values). */
    void sendGlobalBlock();
    /** The pedal sends its edit buffer unasked (0x28), as after a change on the pedal itself. */
    void sendEditBufDump();

    //==============================================================================
    EmulatorFrameLog& getFrameLog() noexcept      { return frameLog; }
    void setLogFile (std::shared_ptr<EmulatorLogFile> file) { frameLog.setFile (std::move (file)); }

    /** The pedal address (module, parameter) of a value change to the grid cell that the pedal's
        dump carries it in; false when the pedal does not take the address. */
    bool cellOfAddress (int module, int param, int& cellModule, int& cellParam) const;
    /** A value change at the model's name module sets the name's character at the parameter's
        index (blanks fill up to it), as the pedal keeps the name; false, and the buffer as it
        was, for any other address. */
    bool applyNameCharacter (EditBuf& buffer, int module, int param, int value) const;

    /** EmulatedMidiDevice: queues the message (editor's sending thread). */
    void handleMessageFromEditor (const juce::MidiMessage& message) override;

protected:
    EmulatedPedal (const EmulatedModelInfo& model, int areas);

    /** Per family: the grid cell of a pedal address before the check that the dump carries it.
        The default is the cell of the same address. */
    virtual bool mapAddress (int module, int param, int& cellModule, int& cellParam) const;

    /** Per family: the memory place that bank select and program change name. The default, for
        pedals of one bank: the program is the slot, the bank is not looked at. */
    virtual bool slotOfSelection (int bankMsb, int bankLsb, int program, int& area, int& slot) const;

    /** Per family: the channel messages the pedal sends when a patch has been selected. The
        default: bank select 0, then the slot as program change. */
    virtual void reportSelection (int area, int slot, std::vector<juce::MidiMessage>& out) const;

    /** The R6 family's patch-value module: pedal addresses (m, 2), (m, 6) and (m, 7) live in
        cells [m][0], [m][1] and [m][2]; the module's other addresses keep their cells. */
    static void mapPatchModuleAddress (int patchModule, int module, int param, int& cellModule, int& cellParam) noexcept;

    /** Stops the thread and unregisters the ports. Every concrete class's destructor calls it
        first, so that the thread never runs into a family part that is gone. */
    void shutDown();

private:
    using Job = std::function<void()>;

    void run() override;
    void enqueue (Job job);
    void dropQueuedJobs();
    void handleMessage (const juce::MidiMessage& message);
    /** The request code that faults name for a received message; none for bank selects and
        frames the pedal does not take. */
    int requestCodeOf (const juce::MidiMessage& message) const;
    /** Counts a received request toward the faults that wait for their nth one. */
    void countRequest (int request);
    /** Unplugs or plugs in again as the unplug faults want it now; the milliseconds until that
        can next change (-1: not by time). Pedal thread. */
    int followUnplugFaults();
    bool takeStoreRefusal();
    /** The status of an error-status fault that will answer the request now, 0 for none; the
        fault is used up by that answer, not here. */
    int errorStatusFor (int request);
    void handleMakerFrame (SysExView view);
    void handlePatchRequest (SysExView view);
    void handlePatchWrite (SysExView view);
    void handleStoreOrSwap (SysExView view);
    void handleChannelMessage (const juce::MidiMessage& message);
    void selectPatch (int area, int slot, int request);

    void answer (int request, SysExFrame frame);
    void answerAck (int request, int status);
    void answerChannel (int request, std::vector<juce::MidiMessage> messages);
    /** Takes the faults that apply to one answer; those used up are removed. */
    std::vector<EmulatorFault> takeFaults (int request, bool isSysEx, int makerCommand);
    void applyFrameFaults (const std::vector<EmulatorFault>& faults, int request, SysExFrame& frame);
    bool waitBeforeSending (const std::vector<EmulatorFault>& faults);
    /** How many times the spoilt answer goes out (a flood sends it again and again). */
    static int copiesOf (const std::vector<EmulatorFault>& faults) noexcept;
    void send (const juce::MidiMessage& message);

    bool acceptsModelId (int id) const noexcept;
    bool isPlace (int area, int slot) const noexcept;
    /** Whether a fault applies at this time (its nth request seen); false also once it is over. */
    static bool isActive (const EmulatorFault& fault, int nowMs) noexcept;
    static bool isOver (const EmulatorFault& fault, int nowMs) noexcept;
    bool applyValue (int module, int param, int value);

    const juce::uint32 modelFlags;
    const int modelId;
    const juce::String modelName;
    const int patchCount;

    const EditBuf initialPatch;                 // as the dump carries it

    mutable juce::CriticalSection stateLock;
    std::vector<std::vector<EditBuf>> memory;   // [area][slot]
    EditBuf editBuf;
    GlobalSetting globals;
    juce::String firmware;
    std::vector<EmulatorFault> faults;
    int bankMsb = 0, bankLsb = 0;               // pedal thread only
    juce::uint32 garbageSeed = 1;               // pedal thread only

    std::atomic<juce::uint32> modeWord { 0 };
    std::atomic<int> deviceNumber { 0 };
    std::atomic<bool> editorMode { false };
    std::atomic<bool> writing { false };
    std::atomic<int> currentSlot { 0 };
    std::atomic<int> currentArea { userArea };
    std::atomic<bool> holdingLateAnswer { false };

    juce::CriticalSection queueLock;
    std::deque<Job> queue;
    std::atomic<int> pendingJobs { 0 };
    juce::WaitableEvent wakeUp;

    juce::CriticalSection endpointLock;
    std::unique_ptr<EmulatedMidiPorts::Endpoint> endpoint;
    // Where it was attached, to plug in again after an unplug fault; set while the thread is
    // stopped.
    EmulatedMidiPorts* attachedPorts = nullptr;
    juce::String attachedName;
    std::atomic<bool> pluggedIn { false };

    EmulatorFrameLog frameLog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedal)
};
} // namespace T913
