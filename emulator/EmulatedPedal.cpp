/*
 * Acts as a pedal on an emulated MIDI port: it keeps patch memory, an edit buffer and global
 * settings, and answers the editor's messages from them. Messages and the pedal's own reports
 * become jobs in one queue, which the thread in run() works off in order, so answers never
 * overlap. Every answer goes through answer() or answerChannel(), which pick the faults due, spoil
 * the frame or its timing, and then send. stateLock guards memory, edit buffer, globals, firmware
 * text and faults, queueLock the jobs, endpointLock the port. The handlers release stateLock
 * before they answer, because an answer takes it again and may sleep. attach() must come before
 * any traffic, and detach() ends it.
 */
#include "emulator/EmulatedPedal.h"

#include "emulator/EmulatedPatchBuilder.h"
#include "core/PatchBitLayout.h"
#include "core/PatchData.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"

#include <algorithm>

namespace T913
{
namespace
{
/** The memory of a new pedal: the model's initial patch in every slot. Without the model's
    catalogue the initial effect numbers are unknown (negative); those cells start at 0, since
    the dump would turn them into the field's highest value, an effect no firmware has. */
EditBuf initialPatchOf (juce::uint32 flags, int modelId)
{
    // Without a state for these flags there is no initial patch to copy, but the grid still needs
    // the model's size, or the cells could not be packed later.
    PatchData patch;
    if (auto state = createPatchStateOfModel (flags))
        state->initPatch (patch);
    else
        patch.editBuf.setGridSize (gridModulesOfModelId (modelId), gridParamsOfModelId (modelId));

    // Runs over the whole square array, not only the model's modules and parameters, so that no
    // negative cell is left whatever the grid size is.
    for (int m = 0; m < EditBuf::gridSize; ++m)
        for (int p = 0; p < EditBuf::gridSize; ++p)
            patch.editBuf.grid[m][p] = juce::jmax (0, patch.editBuf.grid[m][p]);
    return patch.editBuf;
}

/** The buffer as the pedal's memory holds it: only what the model's dump carries (each cell
    within its field, the name within its field and character set). */
EditBuf carriedPart (const EditBuf& buffer, int modelId)
{
    // A model without a known bit layout cannot be packed, so its buffer passes through unchanged.
    if (! isKnownModelId (modelId))
        return buffer;
    // Packing and unpacking does the trimming, so the rules for widths and characters live in the
    // layout code alone. Whatever the raw block has no field for comes back as a fresh EditBuf
    // holds it.
    RawPatchBlock raw {};
    editBufToRaw (buffer, modelId, raw);
    EditBuf carried;
    rawToEditBuf (raw, carried, modelId);
    return carried;
}

/** An identifier of another model for the foreign-id fault. */
int otherModelId (int ownId) noexcept
{
    // Differs from ownId for any input: 0x51 gives 0x4F, and everything else, 0x4F included, gives
    // 0x51.
    return ownId == 0x51 ? 0x4F : 0x51;
}
} // namespace

// Fills the memory completely before any port exists, so no lock is needed here. The initial patch
// goes through carriedPart first, because the builder expects it as a dump would carry it.
EmulatedPedal::EmulatedPedal (const EmulatedModelInfo& model, int areas)
    : juce::Thread (juce::String ("Emulated pedal ") + model.name),
      modelFlags (model.modelFlags),
      modelId (model.modelId),
      modelName (model.name),
      patchCount (patchCountOfModel (model.modelFlags)),
      initialPatch (carriedPart (initialPatchOf (model.modelFlags, model.modelId), model.modelId)),
      globals (model.modelFlags),
      firmware (model.firmware),
      frameLog (model.name)
{
    const EmulatedPatchBuilder builder (model, initialPatch);
    // At least one area is made even when the caller asks for none, since the user area is indexed
    // below and by the store and swap handlers without a further check.
    memory.resize ((size_t) juce::jmax (1, areas));
    for (size_t area = 0; area < memory.size(); ++area)
    {
        memory[area].reserve ((size_t) juce::jmax (0, patchCount));
        for (int slot = 0; slot < patchCount; ++slot)
            memory[area].push_back (carriedPart (builder.build ((int) area, slot), modelId));
    }
    // The pedal starts with its first user slot selected; a model with a patch count of zero has
    // no such slot and starts from the initial patch.
    editBuf = memory[userArea].empty() ? initialPatch : memory[userArea][0];
}

EmulatedPedal::~EmulatedPedal()
{
    // Subclasses have stopped the thread already; this only catches a pedal that never had one.
    shutDown();
}

// May be called more than once: a second call finds the thread stopped, no endpoint and an empty
// queue, and changes nothing.
void EmulatedPedal::shutDown()
{
    detach();
}

//==============================================================================
void EmulatedPedal::attach (EmulatedMidiPorts& ports, const juce::String& portName)
{
    // Ends an earlier connection and also empties the queue, so reports queued before attach() are
    // dropped and not sent to the new port.
    detach();
    attachedPorts = &ports;
    attachedName = portName;
    {
        // The endpoint is in place before the thread starts, as send() reads it without the lock.
        // A message that arrives in between only waits in the queue.
        const juce::ScopedLock sl (endpointLock);
        endpoint = ports.registerDevice (portName, *this);
    }
    pluggedIn = true;
    startThread();
}

void EmulatedPedal::detach()
{
    // The thread goes first: it may be delivering an answer through the endpoint.
    signalThreadShouldExit();
    // An idle thread sleeps on this event for up to 50 ms; the signal lets it see the exit request
    // at once.
    wakeUp.signal();
    stopThread (5000);

    // The endpoint is moved out under the lock but destroyed after it, so that a caller of
    // getPortName is not held up while the destructor waits.
    std::unique_ptr<EmulatedMidiPorts::Endpoint> old;
    {
        const juce::ScopedLock sl (endpointLock);
        old = std::move (endpoint);
    }
    old.reset();   // waits for a handleMessageFromEditor in progress
    pluggedIn = false;
    attachedPorts = nullptr;

    // Comes last: with the endpoint gone the editor can add no more messages, so none of them is
    // left to be answered after the next attach().
    dropQueuedJobs();
}

// The counter goes down only by the jobs removed here. A job that is running has left the queue
// already and is counted down by run(), also when it was that job that led to this call.
void EmulatedPedal::dropQueuedJobs()
{
    const juce::ScopedLock sl (queueLock);
    pendingJobs -= (int) queue.size();
    queue.clear();
}

juce::String EmulatedPedal::getPortName() const
{
    const juce::ScopedLock sl (endpointLock);
    return endpoint != nullptr ? endpoint->getName() : juce::String();
}

// A job counts from enqueue() until it has returned, late answers and their waiting included, so
// true means that the answers have gone out as well. Jobs queued while no thread runs are never
// worked off, and the wait then ends with false after timeoutMs. Calling it from a job would wait
// for that job itself.
bool EmulatedPedal::waitUntilIdle (int timeoutMs) const
{
    auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (pendingJobs.load() > 0)
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

//==============================================================================
EditBuf EmulatedPedal::getPatch (int slot, int area) const
{
    // The patch is copied out under the lock; a place outside the memory gives an empty EditBuf,
    // which looks no different from a real result, so callers that care test isPlace first.
    const juce::ScopedLock sl (stateLock);
    if (! isPlace (area, slot))
        return {};
    return memory[(size_t) area][(size_t) slot];
}

bool EmulatedPedal::setPatch (int slot, const EditBuf& patch, int area)
{
    const juce::ScopedLock sl (stateLock);
    if (! isPlace (area, slot))
        return false;
    // Trimmed on the way in, so a later dump of the slot gives back exactly what the memory holds.
    // The edit buffer is left alone, even when this slot is the selected one.
    memory[(size_t) area][(size_t) slot] = carriedPart (patch, modelId);
    return true;
}

void EmulatedPedal::fillWithInitialPatches()
{
    const juce::ScopedLock sl (stateLock);
    for (auto& area : memory)
        std::fill (area.begin(), area.end(), initialPatch);
    editBuf = initialPatch;
}

juce::Result EmulatedPedal::writeMemoryFile (const juce::File& file, int area, const juce::String& groupName) const
{
    PatchSet group (modelFlags);
    // Fails before anything is written when the model has no patch state or the area does not
    // exist, as on a pedal made with one area and asked for area 1.
    if (group.getState() == nullptr || ! juce::isPositiveAndBelow (area, (int) memory.size()))
        return juce::Result::fail ("no patch-group file for this memory");

    group.name = groupName;
    group.presetArea = area == presetArea ? 1 : 0;
    group.setCount (patchCount);
    {
        // The lock covers only the copying. The file is written afterwards, so a slow disk does
        // not keep the pedal's thread from answering.
        const juce::ScopedLock sl (stateLock);
        for (int slot = 0; slot < patchCount && slot < group.getNumSlots(); ++slot)
            copyEditBufLocked (memory[(size_t) area][(size_t) slot], group.getPatch (slot)->editBuf);
    }
    group.setVersionOfAllPatches (getFirmwareVersion());
    return group.saveFile (file);
}

EditBuf EmulatedPedal::getEditBuf() const
{
    const juce::ScopedLock sl (stateLock);
    return editBuf;
}

void EmulatedPedal::setEditBuf (const EditBuf& buffer)
{
    // Packed before the lock is taken, since only the assignment touches shared state.
    auto carried = carriedPart (buffer, modelId);
    const juce::ScopedLock sl (stateLock);
    editBuf = carried;
}

GlobalSetting EmulatedPedal::getGlobalSetting() const
{
    const juce::ScopedLock sl (stateLock);
    return globals;
}

void EmulatedPedal::setGlobalSetting (const GlobalSetting& setting)
{
    const juce::ScopedLock sl (stateLock);
    globals = setting;
}

juce::String EmulatedPedal::getFirmwareVersion() const
{
    const juce::ScopedLock sl (stateLock);
    return firmware;
}

void EmulatedPedal::setFirmwareVersion (const juce::String& text)
{
    const juce::ScopedLock sl (stateLock);
    firmware = text;
}

bool EmulatedPedal::isPlace (int area, int slot) const noexcept
{
    return juce::isPositiveAndBelow (area, (int) memory.size()) && juce::isPositiveAndBelow (slot, patchCount);
}

//==============================================================================
void EmulatedPedal::addFault (const EmulatorFault& fault)
{
    {
        const juce::ScopedLock sl (stateLock);
        faults.push_back (fault);
    }
    wakeUp.signal();   // an unplug may be due
}

void EmulatedPedal::clearFaults()
{
    {
        const juce::ScopedLock sl (stateLock);
        faults.clear();
    }
    wakeUp.signal();   // an unplugged pedal comes back
}

// A fault is active from startMs up to but not including endMs. One with nth above zero also needs
// its nth matching request first: with nth 3 it stays inactive while seen is 1 or 2.
bool EmulatedPedal::isActive (const EmulatorFault& fault, int nowMs) noexcept
{
    return nowMs >= fault.startMs && ! isOver (fault, nowMs) && (fault.nth <= 0 || fault.seen >= fault.nth);
}

bool EmulatedPedal::isOver (const EmulatorFault& fault, int nowMs) noexcept
{
    // A negative endMs means that the fault never runs out by time.
    return fault.endMs >= 0 && nowMs >= fault.endMs;
}

// Has to run before the request is handled, so that the nth request is itself the first one to
// meet the fault.
void EmulatedPedal::countRequest (int request)
{
    const int now = frameLog.elapsedMs();
    const juce::ScopedLock sl (stateLock);
    for (auto& f : faults)
    {
        // Skipped are faults that do not count, have counted enough, have not begun, are over, or
        // look for another request. Requests before startMs therefore do not bring a fault nearer
        // to its nth.
        if (f.nth <= 0 || f.seen >= f.nth || now < f.startMs || isOver (f, now)
            || (f.request != EmulatorFault::anyRequest && f.request != request))
            continue;
        if (++f.seen == f.nth)
        {
            // The clock of a counted fault starts here: if the nth request comes at 5000 ms with a
            // duration of 2000, the fault lasts from 5000 to 7000. With a negative duration endMs
            // stays as it was given.
            f.startMs = now;
            if (f.durationMs >= 0)
                f.endMs = now + f.durationMs;
        }
    }
}

// Brings the connection in line with the unplug faults and returns the milliseconds until the next
// one starts or ends, or -1 when none is timed. Runs on the pedal's thread only, from run()
// between jobs and from handleMessage after counting.
int EmulatedPedal::followUnplugFaults()
{
    const int now = frameLog.elapsedMs();
    bool wanted = true;
    int nextChange = -1;
    {
        const juce::ScopedLock sl (stateLock);
        // Faults that are over go first, so a pedal whose unplug has just ended counts as wanted
        // again in the loop below.
        faults.erase (std::remove_if (faults.begin(), faults.end(),
                                      [now] (const EmulatorFault& f) { return isOver (f, now); }),
                      faults.end());
        for (auto& f : faults)
        {
            if (f.kind != EmulatorFault::Kind::unplug)
                continue;
            if (isActive (f, now))
                wanted = false;
            // A fault still waiting for its nth request starts with that request, not by time.
            const int change = now < f.startMs ? f.startMs : f.endMs;
            // The nearest change wins. At 400 ms, an unplug from 1000 to 3000 gives 600; once it
            // has begun, at 2980, its end gives 20. An endless fault has a negative endMs and adds
            // nothing.
            if (change > now && (f.nth <= 0 || f.seen >= f.nth))
                nextChange = nextChange < 0 ? change - now : juce::jmin (nextChange, change - now);
        }
    }

    // Nearly every call ends here. Registering again while still plugged in would replace a live
    // endpoint.
    if (wanted == pluggedIn.load() || attachedPorts == nullptr)
        return nextChange;

    // The endpoint changes on this thread only while the pedal is attached, so send() may read it
    // without the lock.
    std::unique_ptr<EmulatedMidiPorts::Endpoint> old;
    {
        const juce::ScopedLock sl (endpointLock);
        if (wanted)
            endpoint = attachedPorts->registerDevice (attachedName, *this);
        else
            old = std::move (endpoint);
    }
    old.reset();   // waits for a handleMessageFromEditor in progress, which only queues

    pluggedIn = wanted;
    if (wanted)
    {
        // Plugged in again, the pedal has started afresh, outside editor mode.
        editorMode = false;
        writing = false;
    }
    else
    {
        dropQueuedJobs();   // what was on its way is lost with the cable
    }
    frameLog.recordEvent (wanted ? "plug" : "unplug");
    return nextChange;
}

// Uses up one count of the first matching fault: with a count of 2, two stores go unanswered and
// the fault is then erased. This kind is taken here and not in takeFaults, because the store
// itself must be left out and not just its answer.
bool EmulatedPedal::takeStoreRefusal()
{
    const int now = frameLog.elapsedMs();
    const juce::ScopedLock sl (stateLock);
    for (auto it = faults.begin(); it != faults.end(); ++it)
    {
        if (it->kind != EmulatorFault::Kind::storeUnanswered || ! isActive (*it, now)
            || (it->request != EmulatorFault::anyRequest && it->request != SysEx::kStoreOrSwap))
            continue;
        if (it->count != EmulatorFault::always && --(it->count) <= 0)
            faults.erase (it);
        return true;
    }
    return false;
}

// Only looks and uses up no count. The acknowledgement that follows goes through takeFaults, which
// does the counting; counting here too would spend two for one request.
int EmulatedPedal::errorStatusFor (int request)
{
    const int now = frameLog.elapsedMs();
    const juce::ScopedLock sl (stateLock);
    for (const auto& f : faults)
        if (f.kind == EmulatorFault::Kind::errorStatus && isActive (f, now)
            && (f.request == EmulatorFault::anyRequest || f.request == request))
            return f.status;
    return kStatusDone;
}

void EmulatedPedal::sendProgramChange (int slot, int area)
{
    enqueue ([this, slot, area] { selectPatch (area, slot, EmulatorFault::patchSelect); });
}

void EmulatedPedal::sendValueChange (int module, int param, int value)
{
    // Reports go through the queue like the editor's messages, so they keep their order with the
    // answers and reach the endpoint only on the pedal's thread. The frame carries the address as
    // given, not the cell that applyValue maps it to.
    enqueue ([this, module, param, value]
    {
        applyValue (module, param, value);
        answer (SysEx::kParamChange, makeParamChangeFrame (modelId, module, param, value));
    });
}

void EmulatedPedal::sendStoreReport (int slot)
{
    enqueue ([this, slot]
    {
        {
            const juce::ScopedLock sl (stateLock);
            // A slot outside the user area stores nothing and sends no report.
            if (! isPlace (userArea, slot))
                return;
            memory[userArea][(size_t) slot] = editBuf;
        }
        currentArea = userArea;
        currentSlot = slot;
        answer (SysEx::kStoreOrSwap, makeStoreFrame (modelId, slot));
    });
}

void EmulatedPedal::sendGlobalBlock()
{
    enqueue ([this]
    {
        // Copied out first, so that stateLock is free again when the frame is built and answered.
        GlobalSetting setting;
        {
            const juce::ScopedLock sl (stateLock);
            setting = globals;
        }
        auto frame = makeGlobalFrame (modelId, setting);
        if (frame.isEmpty())   // a model without global values: the command alone
            frame = makeCommandFrame (modelId, SysEx::kGlobalDump);
        answer (SysEx::kGlobalDump, frame);
    });
}

void EmulatedPedal::sendEditBufDump()
{
    enqueue ([this] { answer (SysEx::kEditBufDump, makeEditBufFrame (modelId, getEditBuf())); });
}

//==============================================================================
bool EmulatedPedal::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    cellModule = module;
    cellParam = param;
    return true;
}

// At the patch module the address and the cell differ for three parameters: 2, 6 and 7 on the wire
// are cells 0, 1 and 2. Other parameters there, and all parameters of other modules, pass through
// unchanged.
void EmulatedPedal::mapPatchModuleAddress (int patchModule, int module, int param,
                                           int& cellModule, int& cellParam) noexcept
{
    cellModule = module;
    cellParam = param;
    if (module != patchModule)
        return;
    switch (param)
    {
        case 2: cellParam = 0; break;
        case 6: cellParam = 1; break;
        case 7: cellParam = 2; break;
        default: break;
    }
}

// By default the bank is ignored and the program number is the user slot. It is not checked here,
// since selectPatch refuses a slot that does not exist.
bool EmulatedPedal::slotOfSelection (int, int, int program, int& area, int& slot) const
{
    area = userArea;
    slot = program;
    return true;
}

// Bank select before program change, the order a receiver needs. The program number has seven
// bits, so this default suits slots 0 to 127.
void EmulatedPedal::reportSelection (int, int slot, std::vector<juce::MidiMessage>& out) const
{
    out.push_back (juce::MidiMessage::controllerEvent (1, 0, 0));
    out.push_back (juce::MidiMessage::programChange (1, slot));
}

bool EmulatedPedal::cellOfAddress (int module, int param, int& cellModule, int& cellParam) const
{
    if (! EditBuf::isCellInGrid (module, param) || ! mapAddress (module, param, cellModule, cellParam))
        return false;

    // The mapped cell is checked as well as the address. With 8 parameters per module, cell (2, 3)
    // would be field 19; a parameter of 8 or more is refused, as it would land on the next
    // module's fields. A width of zero marks a cell that the dump does not carry.
    auto perModule = paramsPerModule (modelId);
    return juce::isPositiveAndBelow (cellParam, perModule)
        && cellModule >= 0
        && patchFieldWidth (modelId, cellModule * perModule + cellParam) > 0;
}

bool EmulatedPedal::applyNameCharacter (EditBuf& buffer, int module, int param, int value) const
{
    const int nameModule = patchNameModuleOfModel (modelFlags);
    if (nameModule < 0 || module != nameModule || ! juce::isPositiveAndBelow (param, patchNameLength (modelId)))
        return false;
    auto name = buffer.name;
    // Pads a short name up to and including the position to be written. With the name "AB",
    // position 4 and the letter C, the name grows to five characters and becomes "AB", two spaces
    // and C.
    while (name.length() <= param)
        name << " ";
    buffer.name = name.substring (0, param) + juce::String::charToString ((juce::juce_wchar) (value & 0x7F)) + name.substring (param + 1);
    buffer = carriedPart (buffer, modelId);
    return true;
}

// Returns false and leaves the edit buffer alone when the address is neither a name character nor
// a carried cell. The lock is held from the copy to the assignment, so a buffer set by another
// thread in between cannot be lost.
bool EmulatedPedal::applyValue (int module, int param, int value)
{
    // The name's characters travel at the name module: there a change is one of them, also
    // where the grid has cells at the same address (the R9's module 11).
    const juce::ScopedLock sl (stateLock);
    auto changed = editBuf;
    if (applyNameCharacter (changed, module, param, value))
    {
        editBuf = changed;
        return true;
    }
    int m = 0, p = 0;
    if (! cellOfAddress (module, param, m, p))
        return false;
    changed.setCell (m, p, value);
    editBuf = carriedPart (changed, modelId);
    return true;
}

bool EmulatedPedal::acceptsModelId (int id) const noexcept
{
    // A pedal answers to each identifier of its own row (the R9 to both of its).
    auto* own = modelRowOfId (modelId);
    return id == modelId || (own != nullptr && modelRowOfId (id) == own);
}

//==============================================================================
void EmulatedPedal::handleMessageFromEditor (const juce::MidiMessage& message)
{
    frameLog.record (true, message.getRawData(), message.getRawDataSize());
    enqueue ([this, message] { handleMessage (message); });
}

void EmulatedPedal::enqueue (Job job)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.push_back (std::move (job));
        // Counted under the same lock as the push, so that dropQueuedJobs never takes off a job
        // that has not been counted yet.
        ++pendingJobs;
    }
    wakeUp.signal();
}

void EmulatedPedal::run()
{
    while (! threadShouldExit())
    {
        // Checked before each job, so an unplug that has come due drops the waiting jobs before
        // another is taken.
        const int nextChange = followUnplugFaults();

        Job job;
        {
            const juce::ScopedLock sl (queueLock);
            if (! queue.empty())
            {
                job = std::move (queue.front());
                queue.pop_front();
            }
        }

        if (job == nullptr)
        {
            // Sleeps until the next plug change but at most 50 ms: 600 becomes 50, 20 stays 20. A
            // new job, a fault change or detach() ends the sleep early.
            wakeUp.wait (nextChange >= 0 ? juce::jlimit (1, 50, nextChange) : 50);
            continue;
        }

        // Runs without queueLock, so the editor can go on queueing while an answer is held back.
        // The count drops only afterwards, which waitUntilIdle relies on.
        job();
        --pendingJobs;
    }
}

// Gives the number that faults are matched against. Messages that are no known request get -2;
// countRequest still sees them, so a fault for any request counts them too.
int EmulatedPedal::requestCodeOf (const juce::MidiMessage& message) const
{
    constexpr int none = -2;
    if (message.isProgramChange())
        return EmulatorFault::patchSelect;
    if (! message.isSysEx())
        return none;
    auto view = SysExView::of (message);
    if (view.isUniversalFrame())
        return isIdentityRequest (view) ? EmulatorFault::identityRequest : none;
    if (view.isMakerFrame() && acceptsModelId (view.modelId()))
        return view.command();
    return none;
}

void EmulatedPedal::handleMessage (const juce::MidiMessage& message)
{
    countRequest (requestCodeOf (message));
    // Follows the counting directly, because this request may be the nth one that an unplug fault
    // waits for.
    followUnplugFaults();
    if (! pluggedIn.load())
        return;   // the request that pulled the cable goes unanswered

    if (! message.isSysEx())
    {
        handleChannelMessage (message);
        return;
    }

    auto view = SysExView::of (message);
    if (view.isUniversalFrame())
    {
        auto number = view.at (1);
        // A pedal answers to its own device number and to 0x7F, which addresses all devices.
        if (isIdentityRequest (view) && (number == deviceNumber.load() || number == 0x7F))
            answer (EmulatorFault::identityRequest,
                    makeIdentityReply (modelId, deviceNumber.load(), getFirmwareVersion()));
        return;
    }

    if (view.isMakerFrame() && acceptsModelId (view.modelId()))
        handleMakerFrame (view);
}

void EmulatedPedal::handleMakerFrame (SysExView view)
{
    const auto command = view.command();

    // Parameter changes and edit-buffer dumps are taken silently; a frame that does not parse
    // leaves the edit buffer as it was.
    switch (command)
    {
        case SysEx::kEditorModeOn:  editorMode = true;  break;
        case SysEx::kEditorModeOff: editorMode = false; break;

        case SysEx::kRequestModeWord:
            answer (command, makeModeWordFrame (modelId, modeWord.load()));
            break;

        case SysEx::kRequestEditBuf:
            answer (command, makeEditBufFrame (modelId, getEditBuf()));
            break;

        case SysEx::kParamChange:
        {
            int module = 0, param = 0, value = 0;
            if (parseParamChange (view, module, param, value))
                applyValue (module, param, value);
            break;
        }

        case SysEx::kEditBufDump:
        {
            EditBuf received;
            if (parseEditBufFrame (view, modelId, received))
                setEditBuf (received);
            break;
        }

        case SysEx::kRequestPatchCount:
            answer (command, makePatchCountFrame (modelId, patchCount));
            break;

        case SysEx::kRequestPatch:  handlePatchRequest (view); break;
        case SysEx::kPatchDump:     handlePatchWrite (view); break;
        case SysEx::kStoreOrSwap:   handleStoreOrSwap (view); break;

        case SysEx::kBeginWrite:
            writing = true;
            answerAck (command, kStatusDone);
            break;

        case SysEx::kEndWrite:
            writing = false;
            answerAck (command, kStatusDone);
            break;

        default:
            break;   // 0x2B, 0x33 and anything else: nothing to do
    }
}

// The frame is judged before the place, so a malformed request never reports a bad slot. Both
// refusals are answered, which spares the editor a timeout.
void EmulatedPedal::handlePatchRequest (SysExView view)
{
    int slot = 0, area = 0;
    if (! parsePatchRequest (view, modelId, slot, area))
        answerAck (SysEx::kRequestPatch, kStatusBadFrame);
    else if (! isPlace (area, slot))
        answerAck (SysEx::kRequestPatch, kStatusBadSlot);
    else
        answer (SysEx::kRequestPatch, makePatchDumpFrame (modelId, slot, getPatch (slot, area)));
}

void EmulatedPedal::handlePatchWrite (SysExView view)
{
    EditBuf received;
    int slot = 0;
    auto result = parsePatchDumpFrame (view, modelId, received, slot);
    // The received patch is used only once length and checksum have passed. Whether the slot
    // exists is left to setPatch, which writes nothing when it does not.
    if (result == PatchDumpResult::badLength)
        answerAck (SysEx::kPatchDump, kStatusBadFrame);
    else if (result == PatchDumpResult::badChecksum)
        answerAck (SysEx::kPatchDump, kStatusBadChecksum);
    else
        answerAck (SysEx::kPatchDump, setPatch (slot, received) ? kStatusDone : kStatusBadSlot);
}

void EmulatedPedal::handleStoreOrSwap (SysExView view)
{
    StoreOrSwap request;
    if (! parseStoreOrSwap (view, modelId, request))
        return;   // a sub-command the pedal does not know

    // Comes before any change to the memory: a store that goes unanswered has not happened either.
    // Swaps are not affected.
    if (request.subCommand == SysEx::kSubStore && takeStoreRefusal())
        return;

    // A pedal that answers with an error number has not done what it was asked.
    if (const int refusal = errorStatusFor (SysEx::kStoreOrSwap); refusal != kStatusDone)
    {
        answerAck (SysEx::kStoreOrSwap, refusal);
        return;
    }

    bool done = false;
    {
        const juce::ScopedLock sl (stateLock);
        if (request.subCommand == SysEx::kSubStore && isPlace (userArea, request.slot))
        {
            memory[userArea][(size_t) request.slot] = editBuf;
            done = true;
        }
        else if (request.subCommand == SysEx::kSubSwap
                 && isPlace (userArea, request.slot) && isPlace (userArea, request.slotB))
        {
            auto& area = memory[userArea];
            // A swap moves only the stored patches; the edit buffer and the current slot stay as
            // they are.
            std::swap (area[(size_t) request.slot], area[(size_t) request.slotB]);
            done = true;
        }
    }
    if (done && request.subCommand == SysEx::kSubStore)
    {
        currentArea = userArea;
        currentSlot = request.slot;
    }
    answerAck (SysEx::kStoreOrSwap, done ? kStatusDone : kStatusBadSlot);
}

void EmulatedPedal::handleChannelMessage (const juce::MidiMessage& message)
{
    if (message.isController())
    {
        // The bank is only remembered here and takes effect with the next program change. It stays
        // in force for later ones until the editor sends another.
        if (message.getControllerNumber() == 0)
            bankMsb = message.getControllerValue();
        else if (message.getControllerNumber() == 32)
            bankLsb = message.getControllerValue();
        return;
    }

    if (message.isProgramChange())
    {
        int area = 0, slot = 0;
        if (slotOfSelection (bankMsb, bankLsb, message.getProgramChangeNumber(), area, slot))
            selectPatch (area, slot, EmulatorFault::patchSelect);
    }
}

void EmulatedPedal::selectPatch (int area, int slot, int request)
{
    {
        const juce::ScopedLock sl (stateLock);
        // An unknown place changes nothing and is not reported, so the current slot and the edit
        // buffer keep belonging together.
        if (! isPlace (area, slot))
            return;
        editBuf = memory[(size_t) area][(size_t) slot];
    }
    currentArea = area;
    currentSlot = slot;

    std::vector<juce::MidiMessage> report;
    reportSelection (area, slot, report);
    answerChannel (request, std::move (report));
}

//==============================================================================
std::vector<EmulatorFault> EmulatedPedal::takeFaults (int request, bool isSysEx, int makerCommand)
{
    const bool isMaker = makerCommand >= 0;
    const int now = frameLog.elapsedMs();
    std::vector<EmulatorFault> taken;
    const juce::ScopedLock sl (stateLock);

    for (auto it = faults.begin(); it != faults.end();)
    {
        if (isOver (*it, now))
        {
            it = faults.erase (it);
            continue;
        }

        using Kind = EmulatorFault::Kind;
        // The kind narrows this down by the answer's form. A bad checksum meant for patch requests
        // hits the dump but not an acknowledgement that refuses the slot.
        bool applies = isActive (*it, now) && (it->request == EmulatorFault::anyRequest || it->request == request);
        switch (it->kind)
        {
            case Kind::silence:
            case Kind::late:
            case Kind::flood:       break;
            case Kind::wrongLength:
            case Kind::foreignId:
            case Kind::garbage:     applies = applies && isSysEx; break;
            case Kind::errorStatus: applies = applies && isMaker; break;
            case Kind::badChecksum: applies = applies && makerCommand == SysEx::kPatchDump; break;
            case Kind::padded:      applies = applies && isSysEx && makerCommand != SysEx::kEditBufDump; break;
            case Kind::storeUnanswered:
            case Kind::unplug:      applies = false; break;
        }

        if (! applies)
        {
            ++it;
            continue;
        }

        // The copy is taken before the count goes down and the entry is perhaps erased, so the
        // caller can still read the fault's values.
        taken.push_back (*it);
        if (it->count != EmulatorFault::always && --(it->count) <= 0)
            it = faults.erase (it);
        else
            ++it;
    }
    return taken;
}

void EmulatedPedal::applyFrameFaults (const std::vector<EmulatorFault>& spoil, int request, SysExFrame& frame)
{
    using Kind = EmulatorFault::Kind;

    // Done in a pass of its own because it replaces the whole frame; the other faults then spoil
    // the acknowledgement, whatever their order in the list.
    for (auto& f : spoil)
        if (f.kind == Kind::errorStatus)
            frame = makeAckFrame (modelId, f.status);

    for (auto& f : spoil)
    {
        if (f.kind == Kind::badChecksum && frame.size >= 7)
        {
            // Flipping the lowest bit changes the sum but keeps a valid data byte below 0x80. In a
            // frame of 100 bytes this is byte 94, with F7 at 99.
            frame.bytes[(size_t) frame.size - 6] ^= 0x01;   // c0, the first of five groups before F7
        }
        else if (f.kind == Kind::foreignId)
        {
            auto id = (juce::uint8) ((f.foreignModelId >= 0 ? f.foreignModelId : otherModelId (modelId)) & 0x7F);
            // frame offset of the identifier: 3 in a maker frame, 6 in an identity reply
            auto offset = request == EmulatorFault::identityRequest ? 6 : 3;
            // The end marker must stay, so a frame too short to have the identifier at this offset
            // is left as it is.
            if (offset < frame.size - 1)
                frame.bytes[(size_t) offset] = id;
        }
        else if (f.kind == Kind::wrongLength || f.kind == Kind::padded)
        {
            // keep the five header bytes and the end marker; add zeros or drop payload before F7
            const int delta = f.kind == Kind::padded ? 1 : f.lengthDelta;
            // A frame of 20 bytes with a delta of 2 becomes 22: bytes 19 and 20 turn to zero and
            // F7 moves to 21. With -3 it becomes 17, the loop does nothing and F7 overwrites byte
            // 16. The lower limit of 6 is the header and F7.
            auto newSize = juce::jlimit (6, SysEx::kMaxFrameBytes, frame.size + delta);
            for (int i = frame.size - 1; i < newSize - 1; ++i)
                frame.bytes[(size_t) i] = 0;
            frame.size = newSize;
            frame.bytes[(size_t) newSize - 1] = 0xF7;
        }
        else if (f.kind == Kind::garbage)
        {
            // F0, maker or universal byte, device, model (or sub-id) and command stay; the rest
            // up to F7 becomes data bytes of a fixed pseudo-random series
            juce::Random series ((juce::int64) garbageSeed++);
            for (int i = 5; i < frame.size - 1; ++i)
                frame.bytes[(size_t) i] = (juce::uint8) series.nextInt (0x80);
        }
    }
}

// Several floods do not add up; the largest counts, so 3 and 5 give 5. Without one, or with fewer
// than one copy asked for, the answer still goes out once.
int EmulatedPedal::copiesOf (const std::vector<EmulatorFault>& spoil) noexcept
{
    int copies = 1;
    for (auto& f : spoil)
        if (f.kind == EmulatorFault::Kind::flood)
            copies = juce::jmax (copies, f.copies);
    return copies;
}

// Returns false when the answer must not be sent, through a silence fault or because the thread is
// to stop. Silence is tested first, so a lost answer causes no delay.
bool EmulatedPedal::waitBeforeSending (const std::vector<EmulatorFault>& spoil)
{
    for (auto& f : spoil)
        if (f.kind == EmulatorFault::Kind::silence)
            return false;

    int delay = 0;
    for (auto& f : spoil)
        if (f.kind == EmulatorFault::Kind::late)
            delay += juce::jmax (0, f.delayMs);

    holdingLateAnswer = delay > 0;
    auto end = juce::Time::getMillisecondCounterHiRes() + delay;
    bool due = false;
    while (! threadShouldExit() && ! due)
    {
        auto left = end - juce::Time::getMillisecondCounterHiRes();
        due = left <= 0;
        // Sleeps in slices of at most 10 ms, so that detach() need not wait for a long delay to
        // end. With 3.4 ms left it sleeps 4, just past the due time.
        if (! due)
            juce::Thread::sleep (juce::jmin (10, (int) left + 1));
    }
    holdingLateAnswer = false;
    return due;
}

void EmulatedPedal::answer (int request, SysExFrame frame)
{
    if (frame.isEmpty())
        return;
    auto view = SysExView::ofFrame (frame);
    // The command is read from the unspoiled frame, since applyFrameFaults may change the bytes
    // that decide which faults apply.
    auto spoil = takeFaults (request, true, view.isMakerFrame() ? view.command() : -1);
    applyFrameFaults (spoil, request, frame);
    if (! waitBeforeSending (spoil))
        return;
    const auto message = frame.toMidiMessage();
    // The exit request is checked between copies, so that a long flood does not hold up detach().
    for (int i = copiesOf (spoil); --i >= 0 && ! threadShouldExit();)
        send (message);
}

void EmulatedPedal::answerAck (int request, int status)
{
    answer (request, makeAckFrame (modelId, status));
}

void EmulatedPedal::answerChannel (int request, std::vector<juce::MidiMessage> messages)
{
    // As this is no SysEx answer, only silence, late and flood can apply; there is no frame to
    // spoil.
    auto spoil = takeFaults (request, false, -1);
    if (! waitBeforeSending (spoil))
        return;
    // Each copy repeats the whole sequence, so a bank select stays in front of its program change.
    for (int i = copiesOf (spoil); --i >= 0 && ! threadShouldExit();)
        for (auto& m : messages)
            send (m);
}

void EmulatedPedal::send (const juce::MidiMessage& message)
{
    // No lock: the endpoint changes only while the thread is stopped (attach, detach) or on this
    // thread (unplug faults), and holding one here would keep getPortName waiting for the
    // editor's callback. What an unplugged pedal sends goes nowhere and is not logged.
    if (endpoint == nullptr)
        return;
    // Logged before delivery, so whatever the editor sends back from its callback stands after
    // this message in the log.
    frameLog.record (false, message.getRawData(), message.getRawDataSize());
    endpoint->sendToEditor (message);
}
} // namespace T913
