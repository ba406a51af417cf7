/*
 * Turns a command number, three integers and an untyped pointer into a call on the controller,
 * MidiMain, the main component or the code of a pedal model. command() finds the table row,
 * answers by itself when something the row needs is absent, and otherwise runs the handler.
 * Several handlers call command() again, so the needs of the inner command are checked as well.
 * The methods after the table do the longer work: selecting and closing devices, sending an edit
 * buffer, firmware checks and the clipboard. Replies from the pedal come in on MIDI input threads,
 * so methods that wait for one hold no lock meanwhile.
 */
#include "controller/InstController.h"

#include "controller/BackupProgressInfo.h"
#include "controller/ChangeRecord.h"
#include "controller/CommandRoutes.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "base/Timeouts.h"
#include "core/FirmwareLimits.h"
#include "core/GlobalObj.h"
#include "core/PatchSet.h"

// The numbered commands. They run on the caller's thread (the message thread, the backup
// thread, a MIDI input thread while an editor answers a device event); there is no lock around
// the routing, and a command takes a lock only where it says so.
//
// Every number has one row in the table of findCommandRoute, in number order: its name, what it
// needs (a MIDI link, the main component, a current entry) and what it answers without that, and
// its handler. A reserved number has no handler. Where an answer is not kDone, the row's handler
// says which helper gives it:
//   handOutOrZero  getters: the value goes through out and the answer is kDone; a null out
//                  receives nothing and the answer is 0;
//   oneOrZero      questions: 1 yes, 0 no;
//   doneOrZero     actions that may fail: kDone done, 0 not done.
namespace T913
{
namespace
{
// Value is spelled out by each row and fixes what out must point to: handOutOrZero<MidiMain*>
// writes a pointer, so the caller passes the address of a MidiMain*. The cast cannot check this. A
// null value is handed out like any other: asking for the current entry when there is none writes
// null and still answers kDone, so the caller has to test the pointer too.
template <typename Value>
int handOutOrZero (void* out, Value value)
{
    if (out == nullptr)
        return 0;
    *static_cast<Value*> (out) = value;
    return kDone;
}

int oneOrZero (bool yes)     { return yes ? 1 : 0; }
int doneOrZero (bool done)   { return done ? kDone : 0; }

using Self = InstController;
using Call = const CommandCall&;
using Needs = CommandNeeds;

// Null in two cases: the manager has not been built, or it has no current entry. Rows that need a
// current rely on this same lookup, made once by the routing and again by the handler.
CurrentData* currentOf (const InstController& self)
{
    auto* manager = self.getCurrentDataManager();
    return manager != nullptr ? manager->getCurrent() : nullptr;
}

/** The main component's own commands: it is there (the row needs it). */
int passToMainComponent (Self& self, Call call)
{
    // b and c are not passed on, so a command routed here can use a and out alone.
    return self.getGuiMain()->handleCommand (call.cmd, call.a, call.out);
}

/** The current's model answers (the row needs a current). */
int askCurrentsModel (Self& self, Call call)
{
    // The flags of the current pick the model that answers. The meaning of out, a, b and c is then
    // a matter between the caller and that model.
    return dispatchGlobalObjCommand (currentOf (self)->getModelFlags(), call.out, call.cmd, call.a, call.b, call.c);
}

/** As askCurrentsModel, with the flag of the data given instead of the data (161, 166). */
int askCurrentsModelAboutFlag (Self& self, Call call)
{
    // Here out carries a CurrentData going in, which need not be the current entry. Command 161
    // reads its edited flag and command 166 its changed-by-device flag; null data counts as false.
    auto* data = static_cast<const CurrentData*> (call.out);
    bool flag = data != nullptr && (call.cmd == kModelEditedFlag ? data->isEdited() : data->isChangedByDevice());
    // The model receives the address of a local variable, valid until this call returns, so the
    // model must not keep it.
    return dispatchGlobalObjCommand (currentOf (self)->getModelFlags(), &flag, call.cmd, call.a, call.b, call.c);
}

/** The model of the flags given in a (89 to 91). */
int askModelOfA (Self&, Call call)
{
    // a serves twice: it selects the model and is also passed along as the first argument.
    return dispatchGlobalObjCommand ((juce::uint32) call.a, call.out, call.cmd, call.a, call.b, call.c);
}

// Row i must carry number i + 1, so index 4 has to hold number 5. Being constexpr, it can run
// inside the static_assert below the table, where a missing, doubled or misplaced row stops the
// build.
constexpr bool isInNumberOrder (const CommandRoute* routes, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (routes[i].number != i + 1)
            return false;
    return true;
}
} // namespace

// Keeps no state between calls and may be entered again from a handler. Since it takes no lock, a
// handler that touches shared data has to see to that itself.
int InstController::command (int cmd, int a, int b, int c, void* out)
{
    auto* route = findCommandRoute (cmd);
    if (route == nullptr)
        return 0;
    // Reserved rows must leave here, since their handler is null and the call at the end would go
    // through it.
    if (route->isReserved())
        return route->answerWithout;

    // Once past this switch a handler may use what its row names without testing it again. The
    // answer for an absent need differs by row: without a current, the bank getter gives 0 while
    // the patch number getter gives kDone. Changing a row's need therefore also means looking at
    // its handler's dereferences and its fallback answer.
    switch (route->needs)
    {
        case CommandNeeds::midiMain:       if (midiMain == nullptr) return route->answerWithout; break;
        case CommandNeeds::mainComponent:  if (getGuiMain() == nullptr) return route->answerWithout; break;
        case CommandNeeds::current:        if (currentOf (*this) == nullptr) return route->answerWithout; break;
        case CommandNeeds::nothing:        break;
    }

    return route->handler (*this, { cmd, a, b, c, out });
}

//==============================================================================
const CommandRoute* InstController::findCommandRoute (int cmd) noexcept
{
    // The handlers capture nothing, which lets them become plain function pointers in a constant
    // table. Such a table needs no set-up at run time, so it can be read from any thread. Being
    // written inside a member function, the lambdas may use the controller's private members,
    // while the free helpers above keep to its public getters. A new command needs its row here
    // and a matching kLastControllerCommand.
    static constexpr CommandRoute routes[] = {
        //==========================================================================
        // 1 to 43: settings, the device-edit history, the current-device list and its entries,
        // focus, library roots, backup and restore.
        { kGetAppSetting, "getAppSetting", Needs::nothing, 0, [] (Self& s, Call k) { return handOutOrZero<AppSetting*> (k.out, &s.appSetting); } },
        { kPatchEdited, "patchEdited", Needs::nothing, 0, [] (Self& s, Call) {
              // The entry is marked edited first, so the flag is already set when the save point
              // is taken. Without a current entry the save point is still taken and counted.
              if (auto* current = currentOf (s))
                  current->setEdited (true);
              s.deviceHistory.savePoint();
              ++s.savePointCount;
              return kDone; } },
        { kResetHistory, "resetHistory", Needs::nothing, 0, [] (Self& s, Call) { s.deviceHistory.reset(); return kDone; } },
        { kSetEdited, "setEdited", Needs::current, kDone, [] (Self& s, Call) { currentOf (s)->setEdited (true); return kDone; } },
        { 5, "reserved5", Needs::nothing, kDone, nullptr },
        { kCanQuit, "canQuit", Needs::nothing, 0, [] (Self&, Call) { return kDone; } },
        { kCloseDevice, "closeDevice", Needs::current, kDone, [] (Self& s, Call k) {
              // a is an entry's id, not its place in the list, so it is converted first. An id
              // that gives no valid index closes nothing, and the answer is kDone all the same.
              s.closeDeviceAt (s.currentDataManager->indexOfId (k.a));
              return kDone; } },
        { kCanUndoEditor, "canUndoEditor", Needs::nothing, 0, [] (Self& s, Call) { return doneOrZero (s.deviceHistory.canUndo()); } },
        { kGetMidiMain, "getMidiMain", Needs::nothing, 0, [] (Self& s, Call k) { return handOutOrZero<MidiMain*> (k.out, s.midiMain.get()); } },
        { kGetCurrentData, "getCurrentData", Needs::nothing, 0, [] (Self& s, Call k) { return handOutOrZero<CurrentData*> (k.out, currentOf (s)); } },
        { kGetCurrentDataManager, "getCurrentDataManager", Needs::nothing, 0, [] (Self& s, Call k) {
              return handOutOrZero<CurrentDataManager*> (k.out, s.currentDataManager.get()); } },
        { kGetMidiConnectManager, "getMidiConnectManager", Needs::nothing, 0, [] (Self& s, Call k) {
              return handOutOrZero<MidiConnectManager*> (k.out, s.midiConnectManager.get()); } },
        { kGetModelName, "getModelName", Needs::nothing, 0, [] (Self&, Call k) {
              // The name is written straight into the caller's string, so the null test has to be
              // made here rather than by handOutOrZero.
              if (k.out == nullptr)
                  return 0;
              modelShortName ((juce::uint32) k.a, *static_cast<juce::String*> (k.out));
              return kDone; } },
        { kGetModelLongName, "getModelLongName", Needs::nothing, 0, [] (Self&, Call k) {
              if (k.out == nullptr)
                  return 0;
              modelLongName ((juce::uint32) k.a, *static_cast<juce::String*> (k.out));
              return kDone; } },
        { kNotifyCurrentChanged, "notifyCurrentChanged", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              // The kind is stored before the main component is told, so a view that asks for the
              // change kind while handling the notice gets the new one. It is stored without a
              // current entry too, though then nobody is notified.
              s.changeKind = k.a;
              if (auto* current = currentOf (s))
                  s.getGuiMain()->currentChanged (k.a, current);
              return kDone; } },
        { kNotifyAdded, "notifyAdded", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              if (auto* current = currentOf (s))
                  s.getGuiMain()->added (k.a, current);
              return kDone; } },
        { kNotifyRemoved, "notifyRemoved", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              // Both histories are reset before the main component hears of the removal, so its
              // views do not react while undo steps from the former list are still there. Unlike
              // the row below, the notice goes out without a current as well: removed() must
              // accept a null entry.
              s.command (kResetHistory, 0, 0, 0, nullptr);
              s.command (kWorkAreaResetHistory, 0, 0, 0, nullptr);
              s.getGuiMain()->removed (k.a, currentOf (s), k.b);
              return kDone; } },
        { kNotifyRemovedAt, "notifyRemovedAt", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              s.command (kResetHistory, 0, 0, 0, nullptr);
              s.command (kWorkAreaResetHistory, 0, 0, 0, nullptr);
              if (auto* current = currentOf (s))
                  s.getGuiMain()->removedAt (k.a, current, k.b);
              return kDone; } },
        { kSelectDevice, "selectDevice", Needs::nothing, 0, [] (Self& s, Call k) { return s.selectDevice (k.a, (juce::uint32) k.b, k.c); } },
        { kGetChangeKind, "getChangeKind", Needs::nothing, 0, [] (Self& s, Call) { return s.changeKind.load(); } },
        { kSetChangeKind, "setChangeKind", Needs::nothing, 0, [] (Self& s, Call k) { s.changeKind = k.a; return kDone; } },
        { kCloseOfflineDevice, "closeOfflineDevice", Needs::nothing, 0, [] (Self& s, Call k) {
              return s.closeOfflineDevice (static_cast<CurrentData*> (k.out)); } },
        { kSetFocusSection, "setFocusSection", Needs::nothing, 0, [] (Self& s, Call k) {
              // While the focus is locked the request is dropped but still answered kDone. A
              // caller that must know which section has the focus has to ask with
              // kGetFocusSection.
              if (! s.focusLocked.load() && s.currentDataManager != nullptr)
              {
                  {
                      // The inner block ends the lock before the repaint is posted. The focus
                      // section is written here and read by kGetFocusSection under this same lock.
                      const juce::ScopedLock hold (s.dataLock);
                      s.currentDataManager->setFocusSection (k.a);
                  }
                  s.postRepaint (UiMask::kAll);
              }
              return kDone; } },
        { kGetFocusSection, "getFocusSection", Needs::nothing, 0, [] (Self& s, Call) {
              // Without a manager the answer is kDone in place of a section number.
              if (s.currentDataManager == nullptr)
                  return kDone;
              const juce::ScopedLock hold (s.dataLock);
              return s.currentDataManager->getFocusSection(); } },
        { kLockFocus, "lockFocus", Needs::nothing, 0, [] (Self& s, Call) { s.focusLocked = true; return kDone; } },
        { kUnlockFocus, "unlockFocus", Needs::nothing, 0, [] (Self& s, Call) { s.focusLocked = false; return kDone; } },
        { kGetCommandLine, "getCommandLine", Needs::nothing, 0, [] (Self& s, Call k) { return handOutOrZero<juce::String> (k.out, s.commandLine); } },
        { kClearClipboards, "clearClipboards", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->clearClipboards(); return kDone; } },
        { kSetExternalDragActive, "setExternalDragActive", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              // Just the value 1 switches the drag state on; any other number switches it off.
              s.getGuiMain()->setExternalDragActive (k.a == 1);
              return kDone; } },
        { kGetDeviceModelFlags, "getDeviceModelFlags", Needs::midiMain, kDone, [] (Self& s, Call) { return (int) s.midiMain->getModelFlags(); } },
        { 31, "reserved31", Needs::nothing, kDone, nullptr },
        { kGetLocalLibraryRoot, "getLocalLibraryRoot", Needs::nothing, 0, [] (Self& s, Call k) {
              return handOutOrZero<DirectoryManager*> (k.out, s.directories.getLocalRoot()); } },
        { kGetOnlineLibraryRoot, "getOnlineLibraryRoot", Needs::nothing, 0, [] (Self& s, Call k) {
              return handOutOrZero<DirectoryManager*> (k.out, s.directories.getOnlineRoot()); } },
        { kSetCurrentEditBuf, "setCurrentEditBuf", Needs::nothing, 0, [] (Self& s, Call k) {
              // The contents are copied into the current entry's own buffer, so the given one
              // stays with the caller. The three updates are posted even when there was nothing to
              // copy.
              auto* current = currentOf (s);
              if (current != nullptr && k.out != nullptr)
                  copyEditBufLocked (*static_cast<const EditBuf*> (k.out), *current->getEditBuf());
              s.postUpdate (UiMask::kEditor);
              s.postUpdate (UiMask::kTotalPanel);
              s.postUpdate (UiMask::kTitleBar);
              return kDone; } },
        { kSetCurrentPatchNumber, "setCurrentPatchNumber", Needs::nothing, 0, [] (Self& s, Call k) {
              return s.setCurrentPatchNumber (k.a, k.b == 1); } },
        { kSavePoint, "savePoint", Needs::nothing, 0, [] (Self& s, Call) {
              // Unlike kPatchEdited this leaves the edited flag alone, and it refreshes the whole
              // interface. Both raise savePointCount, which must follow each point taken so that
              // an edit-buffer reply can be matched to its save point.
              s.deviceHistory.savePoint();
              ++s.savePointCount;
              s.postUpdate (UiMask::kAll);
              return kDone; } },
        { 37, "reserved37", Needs::nothing, kDone, nullptr },
        { kStartBackup, "startBackup", Needs::nothing, 0, [] (Self& s, Call k) {
              // With c equal to 1 the request is given the controller's transferDoneEvent, the one
              // kWaitBackupDone waits on. With any other c the request keeps the event its caller
              // put in, and kWaitBackupDone hears nothing from it through this row. The answer is
              // 1 or 0, whereas the two restore commands answer kDone or 0.
              auto* request = static_cast<BackupProgressInfo*> (k.out);
              if (request == nullptr)
                  return 0;
              if (k.c == 1)
                  request->doneEvent = &s.transferDoneEvent;
              return oneOrZero (s.backup != nullptr && s.backup->startBackup (*request)); } },
        { kStartRestore, "startRestore", Needs::nothing, 0, [] (Self& s, Call k) {
              auto* set = static_cast<PatchSet*> (k.out);
              return set != nullptr && s.backup != nullptr ? doneOrZero (s.backup->startRestore (*set, k.a)) : 0; } },
        { kStartRestoreRange, "startRestoreRange", Needs::nothing, 0, [] (Self& s, Call k) {
              auto* set = static_cast<PatchSet*> (k.out);
              return set != nullptr && s.backup != nullptr ? doneOrZero (s.backup->startRestoreRange (*set, k.a, k.b, k.c)) : 0; } },
        { kWaitBackupDone, "waitBackupDone", Needs::nothing, 0, [] (Self& s, Call k) { return doneOrZero (s.transferDoneEvent.wait (k.a)); } },
        { kWriteBackEditedPatch, "writeBackEditedPatch", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              s.getGuiMain()->writeBackEditBuffer (k.a == 1);
              return kDone; } },
        { kGetCurrentEditBuf, "getCurrentEditBuf", Needs::current, kDone, [] (Self& s, Call k) {
              // Hands out the address of the live buffer, not a copy, so what the caller writes
              // there changes the current entry.
              return handOutOrZero<EditBuf*> (k.out, currentOf (s)->getEditBuf()); } },

        //==========================================================================
        // 44 to 51: reserved.
        { 44, "reserved44", Needs::nothing, kDone, nullptr },
        { 45, "reserved45", Needs::nothing, kDone, nullptr },
        { 46, "reserved46", Needs::nothing, kDone, nullptr },
        { 47, "reserved47", Needs::nothing, kDone, nullptr },
        { 48, "reserved48", Needs::nothing, kDone, nullptr },
        { 49, "reserved49", Needs::nothing, kDone, nullptr },
        { 50, "reserved50", Needs::nothing, kDone, nullptr },
        { 51, "reserved51", Needs::nothing, 0, nullptr },

        //==========================================================================
        // 52 to 81: messages to the selected pedal, the mode word, the current's place.
        { kSendParam, "sendParam", Needs::midiMain, kDone, [] (Self& s, Call k) {
              // A null record sends nothing, yet the answer is still kDone.
              if (auto* record = static_cast<const ChangeRecord*> (k.out))
                  s.midiMain->sendParam (record->module, record->parameter, record->value);
              return kDone; } },
        { kSendEditBuf, "sendEditBuf", Needs::nothing, 0, [] (Self& s, Call k) {
              return s.sendEditBufToPedal (k.a, k.b == 1, static_cast<const EditBuf*> (k.out)); } },
        { kRequestIdentity, "requestIdentity", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->requestIdentity(); return kDone; } },
        { kBeginWrite, "beginWrite", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->beginWrite(); return kDone; } },
        { kWritePatch, "writePatch", Needs::midiMain, kDone, [] (Self& s, Call k) {
              if (auto* patch = static_cast<const PatchDumpData*> (k.out))
                  s.midiMain->writePatch (*patch);
              return kDone; } },
        { kEndWrite, "endWrite", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->endWrite(); return kDone; } },
        { kRequestPatchInfo, "requestPatchInfo", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->requestPatchInfo(); return kDone; } },
        { kRequestPatch, "requestPatch", Needs::midiMain, kDone, [] (Self& s, Call k) { s.midiMain->requestPatch (k.a, k.b); return kDone; } },
        { kRequestEditBuf, "requestEditBuf", Needs::midiMain, kDone, [] (Self& s, Call) {
              // The count is noted before the request goes out, because the reply comes in on a
              // MIDI input thread and may be handled at once. For example, with three save points
              // taken 3 is noted here; if a fourth follows before the reply, the count is 4 and
              // the two no longer agree.
              s.savePointsAtEditBufRequest = s.savePointCount.load();
              s.midiMain->requestEditBuf();
              return kDone; } },
        { kSendCC75On, "sendCC75On", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->sendCC75On(); return kDone; } },
        { kSendCC75Off, "sendCC75Off", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->sendCC75Off(); return kDone; } },
        { kSetR4Mode, "setR4Mode", Needs::midiMain, kDone, [] (Self& s, Call k) {
              // Parameter 0 of the family's mode module holds the mode.
              auto* family = modelFamilyOfLayout (layoutOfModelId (s.midiMain->getModelId()));
              // Nothing is sent for a model without a known family, for a family whose modeModule
              // is negative, or for a mode other than 0 and 1.
              if (family != nullptr && family->modeModule >= 0 && (k.a == 0 || k.a == 1))
                  s.midiMain->sendParam (family->modeModule, 0, k.a);
              return kDone; } },
        { kRequestModeWord, "requestModeWord", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->requestModeWord(); return kDone; } },
        { kGetModeWord, "getModeWord", Needs::midiMain, kDone, [] (Self& s, Call) { return (int) s.midiMain->getModeWord(); } },
        { kSendProgram127, "sendProgram127", Needs::midiMain, kDone, [] (Self& s, Call) {
              // The pedal selected in MidiMain may be of another model than the current entry. The
              // program goes out just when the two share a model.
              if (s.currentMatchesSelectedDevice())
                  s.midiMain->sendProgram127();
              return kDone; } },
        { kStorePatch, "storePatch", Needs::midiMain, kDone, [] (Self& s, Call k) { s.midiMain->storePatch (k.a); return kDone; } },
        { kSwapPatches, "swapPatches", Needs::midiMain, kDone, [] (Self& s, Call k) { s.midiMain->swapPatches (k.a, k.b); return kDone; } },
        { kSelectPatch, "selectPatch", Needs::current, kDone, [] (Self& s, Call k) {
              // The row needs a current but no MIDI link, so the entry takes its new bank and
              // number even when no pedal can be told. Note the order of the arguments: a is the
              // patch number and b the bank.
              auto* current = currentOf (s);
              current->setBank (k.b);
              current->setPatchNumber (k.a);
              if (s.midiMain != nullptr)
                  s.midiMain->selectPatch (k.a, k.b);
              return kDone; } },
        { kGetCurrentBankR4, "getCurrentBankR4", Needs::current, 0, [] (Self& s, Call) {
              // 0 has three sources: bank 0 itself, a model that does not report its bank, and no
              // current entry.
              auto* current = currentOf (s);
              return reportsCurrentBank (current->getModelFlags()) ? current->getBank() : 0; } },
        { kGetCurrentPatchNumber, "getCurrentPatchNumber", Needs::current, kDone, [] (Self& s, Call) { return currentOf (s)->getPatchNumber(); } },
        { kAnyDeviceConnected, "anyDeviceConnected", Needs::nothing, 0, [] (Self& s, Call) {
              // This and the next row are questions answered with kDone or 0, not 1 or 0, so
              // callers should compare with 0 rather than with 1.
              return doneOrZero (s.currentDataManager != nullptr && s.currentDataManager->getNumConnections() > 0); } },
        { kModelConnected, "modelConnected", Needs::nothing, 0, [] (Self& s, Call k) {
              return doneOrZero (s.currentDataManager != nullptr && s.currentDataManager->hasConnectionOfModel ((juce::uint32) k.a)); } },
        { kGetSelectedDeviceModel, "getSelectedDeviceModel", Needs::midiMain, kDone, [] (Self& s, Call) {
              // Worked out from the model id MidiMain holds, while kGetDeviceModelFlags returns
              // MidiMain's flags as they are.
              return (int) modelFlagOfDeviceId (s.midiMain->getModelId()); } },
        { kModeBit80, "modeBit80", Needs::midiMain, kDone, [] (Self& s, Call) { return oneOrZero (s.midiMain->isModeBit80()); } },
        { kModeBit100, "modeBit100", Needs::midiMain, kDone, [] (Self& s, Call) { return oneOrZero (s.midiMain->isModeBit100()); } },
        { kModeBit200, "modeBit200", Needs::midiMain, kDone, [] (Self& s, Call) { return oneOrZero (s.midiMain->isModeBit200()); } },
        { kModeBit1000, "modeBit1000", Needs::midiMain, kDone, [] (Self& s, Call) { return oneOrZero (s.midiMain->isModeBit1000()); } },
        { kWaitDeviceEvent, "waitDeviceEvent", Needs::nothing, 0, [] (Self& s, Call k) { return oneOrZero (s.deviceReplyEvent.wait (k.a)); } },
        { kSendSysEx33, "sendSysEx33", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->sendSysEx33(); return kDone; } },
        { kSendSysEx2B, "sendSysEx2B", Needs::midiMain, kDone, [] (Self& s, Call) { s.midiMain->sendSysEx2B(); return kDone; } },

        //==========================================================================
        // 82 to 94: the work area's source, the global flag, received-event switches, the
        // models' global-flag rules.
        { kProgram127IfTreePatch, "program127IfTreePatch", Needs::nothing, 0, [] (Self& s, Call) {
              // Going through command() keeps the checks of the inner row: without a MIDI link, or
              // with a pedal of another model selected, nothing is sent.
              if (s.workArea.isOffPedalSource())
                  s.command (kSendProgram127, 0, 0, 0, nullptr);
              return kDone; } },
        { kLastStoreNotCurrent, "lastStoreNotCurrent", Needs::nothing, 0, [] (Self& s, Call) { return s.lastStoreNamedCurrent.load() ? 0 : kDone; } },
        { kGetGlobalFlag, "getGlobalFlag", Needs::current, 0, [] (Self& s, Call) { return oneOrZero (currentOf (s)->getGlobalFlag()); } },
        { kSetGlobalFlag, "setGlobalFlag", Needs::current, kDone, [] (Self& s, Call k) { currentOf (s)->setGlobalFlag (k.a != 0); return kDone; } },
        { kEnableMidiEvents, "enableMidiEvents", Needs::nothing, 0, [] (Self& s, Call k) { s.midiEventsEnabled = (k.a != 0); return kDone; } },
        { kSetWrongPatchType, "setWrongPatchType", Needs::nothing, 0, [] (Self& s, Call k) { s.wrongPatchType = (k.a != 0); return kDone; } },
        { kIsWrongPatchType, "isWrongPatchType", Needs::nothing, 0, [] (Self& s, Call) { return oneOrZero (s.wrongPatchType.load()); } },
        { kIsGlobalFlagParam, "isGlobalFlagParam", Needs::nothing, 0, askModelOfA },
        { kHasGlobalFlag, "hasGlobalFlag", Needs::nothing, 0, askModelOfA },
        { kGlobalFlagFromValue, "globalFlagFromValue", Needs::nothing, 0, askModelOfA },
        { kSetPatchInfoFromTree, "setPatchInfoFromTree", Needs::nothing, 0, [] (Self& s, Call k) {
              // Under the work area's lock, as every writer of the record.
              s.workArea.setSource (k.a, static_cast<PatchSet*> (k.out));
              s.postUpdate (UiMask::kPatchView);
              return kDone; } },
        { 93, "reserved93", Needs::nothing, 0, nullptr },
        { kGetPatchInfoFromTree, "getPatchInfoFromTree", Needs::nothing, 0, [] (Self& s, Call k) {
              return handOutOrZero<PatchInfoFromTree*> (k.out, &s.workArea); } },

        //==========================================================================
        // 95 to 122: the main component's views and editors, the clipboard, firmware checks.
        { kGetUserAreaPatchSet, "getUserAreaPatchSet", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              return handOutOrZero<PatchSet*> (k.out, s.getGuiMain()->getUserAreaPatchSet()); } },
        { kIsDeviceAreaSelected, "isDeviceAreaSelected", Needs::mainComponent, kDone, [] (Self& s, Call) {
              return oneOrZero (s.getGuiMain()->isDeviceAreaSelected()); } },
        { kSetTabToSelect, "setTabToSelect", Needs::mainComponent, kDone, [] (Self& s, Call k) { s.getGuiMain()->setTabToSelect (k.a); return kDone; } },
        { kSuppressDeviceChange, "suppressDeviceChange", Needs::nothing, 0, [] (Self& s, Call k) { s.suppressDeviceChange = (k.a == 1); return kDone; } },
        { kSelectPatchGroupOf, "selectPatchGroupOf", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              s.getGuiMain()->selectPatchGroupOf (static_cast<PatchData*> (k.out));
              return kDone; } },
        { kShowDeviceUserArea, "showDeviceUserArea", Needs::mainComponent, kDone, [] (Self& s, Call k) { s.getGuiMain()->showDeviceUserArea (k.a); return kDone; } },
        { kClearTreeDropHighlight, "clearTreeDropHighlight", Needs::mainComponent, kDone, passToMainComponent },
        { kSetEditorExpanded, "setEditorExpanded", Needs::mainComponent, kDone, [] (Self& s, Call k) { s.getGuiMain()->setEditorEnabled (k.a, k.b); return kDone; } },
        { kExpandEditorForWorkArea, "expandEditorForWorkArea", Needs::mainComponent, kDone, [] (Self& s, Call) {
              // The pedal area and a PC group file pass 1 when a patch set is there and 0 when
              // not; the kinds from kOnlineSet to kNothingSelected pass 0. Any other kind leaves
              // the editors as they are. The range test depends on the order of the kind
              // constants, so a new constant placed between those two is collapsed as well.
              const int kind = s.workArea.getSourceKind();
              if (kind == PatchInfoFromTree::kPedalArea || kind == PatchInfoFromTree::kPcGroupFile)
                  s.command (kSetEditorExpanded, s.workArea.getPatchSet() != nullptr ? 1 : 0, 1, 0, nullptr);
              else if (kind >= PatchInfoFromTree::kOnlineSet && kind <= PatchInfoFromTree::kNothingSelected)
                  s.command (kSetEditorExpanded, 0, 1, 0, nullptr);
              return kDone; } },
        { kApplyEditorCollapseToAll, "applyEditorCollapseToAll", Needs::mainComponent, kDone, [] (Self& s, Call) {
              // Calls a toggle, so the outcome depends on the state the editors are in; no wanted
              // state can be passed.
              s.getGuiMain()->toggleEditorsMinimised();
              return kDone; } },
        { kRequestTitleBarRefresh, "requestTitleBarRefresh", Needs::mainComponent, kDone, [] (Self& s, Call) {
              // What happens here is that the patch name editor is closed; no title bar update is
              // posted.
              s.getGuiMain()->closePatchNameEditor();
              return kDone; } },
        { kSetUiEnabled, "setUiEnabled", Needs::nothing, 0, [] (Self& s, Call k) { s.uiBusy = (k.a == 0); return kDone; } },
        { kIsUiBusy, "isUiBusy", Needs::nothing, 0, [] (Self& s, Call) { return oneOrZero (s.uiBusy.load() || s.rescanRunning.load()); } },
        { kIsChainOrderReversed, "isChainOrderReversed", Needs::mainComponent, kDone, [] (Self& s, Call) {
              return oneOrZero (s.getGuiMain()->isSignalPathOn()); } },
        { kResetEditorCursor, "resetEditorCursor", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->resetEditorCursor(); return kDone; } },
        { kSetEditorResetFlag, "setEditorResetFlag", Needs::mainComponent, kDone, passToMainComponent },
        { kSkipNextEditorReset, "skipNextEditorReset", Needs::mainComponent, kDone, passToMainComponent },
        { kCopyToClipboard, "copyToClipboard", Needs::nothing, 0, [] (Self& s, Call k) {
              s.copyToClipboard (static_cast<const juce::Array<PatchData*>*> (k.out));
              return kDone; } },
        { kGetClipboard, "getClipboard", Needs::nothing, 0, [] (Self& s, Call k) {
              // The address of the clipboard array stays the same for the controller's life, but
              // the patches in it are deleted at the next copy or clear. Callers should not keep
              // pointers to single patches.
              return handOutOrZero<juce::OwnedArray<PatchData>*> (k.out, &s.clipboard); } },
        { kClearClipboard, "clearClipboard", Needs::nothing, 0, [] (Self& s, Call) { s.clipboard.clear(); return kDone; } },
        { kSetLastProgram, "setLastProgram", Needs::nothing, 0, [] (Self& s, Call k) { s.lastProgram = k.a; return kDone; } },
        { kGetLastProgram, "getLastProgram", Needs::nothing, 0, [] (Self& s, Call) { return s.lastProgram.load(); } },
        { kCheckPatchForDevice, "checkPatchForDevice", Needs::nothing, 0, [] (Self& s, Call k) {
              return s.checkPatchForDevice ((juce::uint32) k.a, k.b == 1, static_cast<PatchData*> (k.out)); } },
        { kCheckPatchSetForDevice, "checkPatchSetForDevice", Needs::nothing, 0, [] (Self& s, Call k) {
              return s.checkPatchSetForDevice ((juce::uint32) k.a, static_cast<PatchSet*> (k.out)); } },
        { kTypeAboveFirmwareLimit, "typeAboveFirmwareLimit", Needs::nothing, 0, [] (Self& s, Call k) {
              // a gives the model whose limits are loaded and b the effect number, while the
              // firmware version is that of the pedal selected in MidiMain. The limit itself is
              // still allowed: with a limit of 50, number 50 answers 0 and number 51 answers
              // kDone.
              MaxTypeNoPerVersionList limits;
              loadMaxTypeList ((juce::uint32) k.a, limits);
              return k.b > maxEffectNumberForVersion (s.firmwareOfMidiMain(), limits) ? kDone : 0; } },
        { kSetOverlay, "setOverlay", Needs::mainComponent, kDone, passToMainComponent },
        { kRemoveOverlay, "removeOverlay", Needs::mainComponent, kDone, passToMainComponent },
        { kMarkEditorsTabDirty, "markEditorsTabDirty", Needs::mainComponent, kDone, passToMainComponent },

        //==========================================================================
        // 123 to 142: firmware, the timer, model checks, view refreshes and locks, dialogs.
        { kCheckFirmwareUpdate, "checkFirmwareUpdate", Needs::nothing, 0, [] (Self& s, Call) {
              // Needs three things at once, more than a row's single need can express, so they are
              // tested here: the MIDI link, a connection behind the current entry and the update
              // service. If one is absent the command does nothing.
              auto* manager = s.currentDataManager.get();
              auto* connection = manager != nullptr ? manager->getCurrentConnection() : nullptr;
              if (s.midiMain != nullptr && connection != nullptr && s.selfUpdate != nullptr)
                  s.selfUpdate->checkFirmwareVersion (modelFlagOfDeviceId (s.midiMain->getModelId()),
                                                      connection->getFirmwareVersion());
              return kDone; } },
        { kGetDeviceFirmwareById, "getDeviceFirmwareById", Needs::current, kDone, [] (Self& s, Call k) {
              return s.getDeviceFirmwareById (k.a, static_cast<juce::String*> (k.out)); } },
        { kGetCurrentDeviceFirmware, "getCurrentDeviceFirmware", Needs::nothing, 0, [] (Self& s, Call k) {
              // The inner row needs a current entry, so the id 0 used without a manager is not
              // looked up. In that case out stays untouched although the answer is kDone, so it is
              // the string that tells whether a version was found.
              auto* manager = s.currentDataManager.get();
              return s.command (kGetDeviceFirmwareById, manager != nullptr ? manager->getCurrentId() : 0, 0, 0, k.out); } },
        { kStopTimer, "stopTimer", Needs::nothing, 0, [] (Self& s, Call) { s.stopTimer(); return kDone; } },
        { kStartTimer, "startTimer", Needs::nothing, 0, [] (Self& s, Call) { s.startTimer (Timeouts::get().timerPeriodMs.load()); return kDone; } },
        { kInvokeModelCheckCommand, "invokeModelCheckCommand", Needs::nothing, 0, [] (Self& s, Call k) {
              s.invokeModelCheckCommand ((juce::uint32) k.a);
              return kDone; } },
        { kSetModelChecked, "setModelChecked", Needs::nothing, 0, [] (Self& s, Call k) {
              s.appSetting.setDeviceChecked (true, (juce::uint32) k.a);
              return kDone; } },
        { kRefreshViewName, "refreshViewName", Needs::mainComponent, kDone, passToMainComponent },
        { kRefreshViewPatch, "refreshViewPatch", Needs::mainComponent, kDone, passToMainComponent },
        { kSetViewOneShot, "setViewOneShot", Needs::mainComponent, kDone, passToMainComponent },
        { kGetSecondLock, "getSecondLock", Needs::nothing, 0, [] (Self& s, Call k) {
              // Hands out the lock object itself, not yet entered; the caller enters and leaves
              // it.
              return handOutOrZero<juce::CriticalSection*> (k.out, &s.selectionLock); } },
        { kLockView, "lockView", Needs::mainComponent, kDone, passToMainComponent },
        { kUnlockView, "unlockView", Needs::mainComponent, kDone, passToMainComponent },
        { kSkipNextWriteBack, "skipNextWriteBack", Needs::mainComponent, kDone, passToMainComponent },
        { kIsEditBufReloadPending, "isEditBufReloadPending", Needs::nothing, 0, [] (Self& s, Call) { return oneOrZero (s.editBufReloadPending.load()); } },
        { kSetEditBufReloadPending, "setEditBufReloadPending", Needs::nothing, 0, [] (Self& s, Call k) {
              s.editBufReloadPending = (k.a == 1);
              return kDone; } },
        { kShowDialog, "showDialog", Needs::nothing, 0, [] (Self& s, Call k) { return s.dialogs != nullptr ? s.dialogs->showDialog (k.a) : 0; } },
        { kAddChildToMain, "addChildToMain", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              if (auto* child = static_cast<juce::Component*> (k.out))
                  s.getGuiMain()->addHiddenChild (*child);
              return kDone; } },
        { kRemoveChildFromMain, "removeChildFromMain", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              if (auto* child = static_cast<juce::Component*> (k.out))
                  s.getGuiMain()->removeChild (*child);
              return kDone; } },
        { kIsSelfUpdateBusy, "isSelfUpdateBusy", Needs::nothing, 0, [] (Self& s, Call) {
              // Read through the atomic view because MIDI input threads ask as well. Without an
              // updater the answer is kDone rather than 0, so a plain test for non-zero takes that
              // case as busy.
              auto* updater = s.selfUpdateView.load();
              return updater != nullptr ? oneOrZero (updater->isBusy()) : kDone; } },

        //==========================================================================
        // 143 to 169: list views, the work area's and the device's histories, conversion and
        // the current model's policies.
        { kAddListColumns, "addListColumns", Needs::current, kDone, askCurrentsModel },
        { kFillListRow, "fillListRow", Needs::current, kDone, askCurrentsModel },
        { kWorkAreaSavePoint, "workAreaSavePoint", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->saveWorkAreaState(); return kDone; } },
        { kWorkAreaResetHistory, "workAreaResetHistory", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->resetWorkAreaHistory(); return kDone; } },
        { kWorkAreaUndo, "workAreaUndo", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->undoWorkArea(); return kDone; } },
        { kWorkAreaRedo, "workAreaRedo", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->redoWorkArea(); return kDone; } },
        { kWorkAreaCanUndo, "workAreaCanUndo", Needs::mainComponent, 0, [] (Self& s, Call) { return oneOrZero (s.getGuiMain()->canUndoWorkArea()); } },
        { kWorkAreaCanRedo, "workAreaCanRedo", Needs::mainComponent, 0, [] (Self& s, Call) { return oneOrZero (s.getGuiMain()->canRedoWorkArea()); } },
        { kHasUndo, "hasUndo", Needs::nothing, 0, [] (Self& s, Call) { return oneOrZero (s.deviceHistory.hasUndoHistory()); } },
        // Under the history's lock, so that no save point or undo runs into the emptied lists.
        { kClearHistory, "clearHistory", Needs::nothing, 0, [] (Self& s, Call) { s.deviceHistory.clear(); return kDone; } },
        { kWorkAreaClearHistory, "workAreaClearHistory", Needs::mainComponent, kDone, [] (Self& s, Call) { s.getGuiMain()->clearWorkAreaHistory(); return kDone; } },
        { kWorkAreaHasUndo, "workAreaHasUndo", Needs::mainComponent, kDone, [] (Self& s, Call) { return oneOrZero (s.getGuiMain()->hasWorkAreaHistory()); } },
        { kIsCurrentEditorModified, "isCurrentEditorModified", Needs::mainComponent, kDone, [] (Self& s, Call) {
              return oneOrZero (s.getGuiMain()->isCurrentEditorModified()); } },
        { kSetCurrentEditorModified, "setCurrentEditorModified", Needs::mainComponent, kDone, [] (Self& s, Call k) {
              s.getGuiMain()->setCurrentEditorModified (k.a != 0);
              return kDone; } },
        { kConvertPatch, "convertPatch", Needs::nothing, 0, [] (Self&, Call k) {
              // The target model, in b, converts.
              return dispatchGlobalObjCommand ((juce::uint32) k.b, k.out, k.cmd, k.a, k.b, k.c); } },
        { kCreateTableState, "createTableState", Needs::current, kDone, askCurrentsModel },
        { kListGridSizeA, "listGridSizeA", Needs::current, kDone, askCurrentsModel },
        { kListGridSizeB, "listGridSizeB", Needs::current, kDone, askCurrentsModel },
        { kModelEditedFlag, "modelEditedFlag", Needs::current, kDone, askCurrentsModelAboutFlag },
        { kModelWriteBackPolicy, "modelWriteBackPolicy", Needs::current, kDone, askCurrentsModel },
        { kWriteBackIfModelAllows, "writeBackIfModelAllows", Needs::nothing, 0, [] (Self& s, Call) {
              // A policy answer of 0 means write back. Without a current entry the policy row
              // answers kDone, so nothing is written. The inner command gets a equal to 0, which
              // passes false to the main component.
              if (s.command (kModelWriteBackPolicy, 0, 0, 0, nullptr) == 0)
                  s.command (kWriteBackEditedPatch, 0, 0, 0, nullptr);
              return kDone; } },
        { kCreateRowSorter, "createRowSorter", Needs::current, kDone, askCurrentsModel },
        { kBankProgramToIndex, "bankProgramToIndex", Needs::nothing, 0, [] (Self&, Call k) {
              // The model, in c, numbers its slots.
              return dispatchGlobalObjCommand ((juce::uint32) k.c, k.out, k.cmd, k.a, k.b, 0); } },
        { kModelChangedFlag, "modelChangedFlag", Needs::current, kDone, askCurrentsModelAboutFlag },
        { kWriteBackMark, "writeBackMark", Needs::mainComponent, kDone, passToMainComponent },
        { kWriteBackSkipIfMarked, "writeBackSkipIfMarked", Needs::mainComponent, kDone, passToMainComponent },
        { kCreateRadarchartState, "createRadarchartState", Needs::current, kDone, askCurrentsModel },
    };

    constexpr int count = (int) (sizeof (routes) / sizeof (routes[0]));
    // The lookup below uses the number as an index, which holds just as long as this check does.
    static_assert (count == kLastControllerCommand && isInNumberOrder (routes, count),
                   "one row per command number, in number order");

    // Compared before subtracting: a number from a caller may be anything, INT_MIN included.
    if (cmd < kFirstControllerCommand || cmd > kLastControllerCommand)
        return nullptr;
    // Command 1 is at index 0 and command 169 at index 168. The table is static, so the pointer
    // stays valid for the whole run.
    return &routes[cmd - kFirstControllerCommand];
}

//==============================================================================
int InstController::selectDevice (int kind, juce::uint32 modelMask, int id)
{
    // The answer is -1 on each path, so it does not tell whether an entry was selected, added or
    // neither.
    auto* manager = currentDataManager.get();
    if (manager == nullptr)
        return -1;

    // The lock guards the decision only: adding and selecting connect to the pedal and wait for
    // its identity reply, and the input thread that delivers the reply may need this lock (an
    // editor asking for the focus section while it handles the event).
    bool exists = false;
    // Keeps -1 when an entry of the model exists, as the value is then not used. Otherwise the
    // manager looks for a connection of the model that is still free.
    int connection = -1;
    {
        const juce::ScopedLock hold (dataLock);
        exists = manager->idForModel (modelMask, false) != -1;
        if (! exists)
            connection = manager->firstFreeConnectionOfModel (modelMask);
    }

    // Whether to select or add is decided by the model mask, but the selection itself goes by id.
    // When a device is added the id plays no part.
    if (exists)
        manager->selectById (id, kind);
    else
        manager->addDevice (kind, modelMask, connection);
    return -1;
}

int InstController::closeOfflineDevice (CurrentData* entry)
{
    // Removes an entry that has no pedal connected. The answer is -1 for a null entry or after the
    // removal, and 0 when the entry was left alone.
    auto* manager = currentDataManager.get();
    if (entry == nullptr)
        return -1;

    // The id is read from the entry before it is known to be in the list, so the pointer must
    // refer to a live object. Comparing addresses afterwards turns away another object with the
    // same id, such as a copy of an entry, which must not cause the listed one to be removed.
    const int index = manager != nullptr ? manager->indexOfId (entry->getId()) : -1;
    if (index < 0 || manager->getEntry (index) != entry)
        return 0;   // not one of the entries: nothing to remove

    // An entry whose connection still exists belongs to a pedal that is present and stays in the
    // list.
    if (manager->getConnection (entry->getConnectionIndex()) != nullptr)
        return 0;

    // The current entry has its own way out through the manager, as removing it also affects which
    // entry is current; the others are removed by index.
    if (entry == manager->getCurrent())
        manager->removeCurrentDevice (0, -1, true);
    else
        manager->removeAt (index, 0, -1, true);
    return -1;
}

int InstController::setCurrentPatchNumber (int patchNumber, bool skipCC75Step)
{
    // Without an open output nobody could reply, so the question and the wait are left out and
    // just the entry's number changes.
    if (midiMain != nullptr && midiMain->getOutput() != nullptr)
    {
        // No lock is held across the wait: the reply arrives on a MIDI input thread.
        deviceReplyEvent.reset();
        // The reset has to come before the request. A signal left from an earlier reply would end
        // the wait immediately, and the mode bits would be tested before the new word is in; a
        // reset after the request could wipe out a fast reply.
        command (kRequestModeWord, 0, 0, 0, nullptr);
        // The result is not looked at: when the time runs out, the mode bits are tested as they
        // last stood.
        deviceReplyEvent.wait (Timeouts::get().modeWordReplyMs.load());

        // Either bit is enough to have CC75 switched off, unless the caller asked to skip that
        // step.
        if ((midiMain->isModeBit100() || midiMain->isModeBit200()) && ! skipCC75Step)
            command (kSendCC75Off, 0, 0, 0, nullptr);
    }

    // Done with or without a pedal, and after the exchange with it, so the entry keeps its former
    // number while the reply is awaited.
    if (auto* current = currentDataManager != nullptr ? currentDataManager->getCurrent() : nullptr)
        current->setPatchNumber (patchNumber);
    return -1;
}

// A true answer also means that the current entry and midiMain exist. sendEditBufToPedal relies on
// this when it uses midiMain without a test of its own.
bool InstController::currentMatchesSelectedDevice() const
{
    auto* current = currentDataManager != nullptr ? currentDataManager->getCurrent() : nullptr;
    return current != nullptr && midiMain != nullptr && shareModel (current->getModelFlags(), midiMain->getModelFlags());
}

// An empty string stands for no MIDI link, and the firmware checks below are called with it in
// that case.
juce::String InstController::firmwareOfMidiMain() const
{
    return midiMain != nullptr ? midiMain->getFirmwareVersion() : juce::String();
}

// Answers 0 just when the firmware check refused the buffer, and -1 otherwise. So -1 covers a sent
// buffer as well as the early exits, where nothing was sent.
int InstController::sendEditBufToPedal (int modelFilter, bool skipFirmwareCheck, const EditBuf* editBuf)
{
    if (! currentMatchesSelectedDevice())
        return -1;

    const auto selectedFlags = midiMain->getModelFlags();
    // A filter of 0 lets each model through; otherwise one shared bit is enough. With selected
    // flags 4, a filter of 6 passes since 6 & 4 is 4, while a filter of 3 gives 0 and ends here.
    if (modelFilter != 0 && ((juce::uint32) modelFilter & selectedFlags) == 0)
        return -1;

    const auto firmware = firmwareOfMidiMain();
    int result = -1;

    // The check is left out when the caller has already made it, when there is no buffer, or when
    // no output is open, in which case no refusal is shown.
    if (! skipFirmwareCheck && editBuf != nullptr && midiMain->getOutput() != nullptr
        && ! patchFitsFirmware (editBuf, selectedFlags, firmware))
    {
        juce::String name;
        {
            // The name is copied under the buffer's lock, and the lock is released before the
            // refusal is shown. Held any longer, it would block the threads that need this buffer
            // for as long as the box stays open.
            const juce::ScopedLock hold (editBuf->lock);
            name = editBuf->name;
        }
        result = 0;
        refuseEditBuf (name, selectedFlags);
    }

    // Sent also after a refusal: the pedal, parked on program 127, then holds the patch.
    if (editBuf != nullptr)
        midiMain->sendEditBuf (*editBuf);
    return result;
}

// -1 means the patch may be used, which includes a null patch; 0 means it does not fit. The model
// comes from the caller, the firmware version from the pedal selected in MidiMain. quiet holds
// back the message but does not change the answer.
int InstController::checkPatchForDevice (juce::uint32 modelFlags, bool quiet, PatchData* patch)
{
    if (patch == nullptr)
        return -1;

    if (patchFitsFirmware (&patch->editBuf, modelFlags, firmwareOfMidiMain()))
        return -1;

    if (! quiet && dialogs != nullptr)
    {
        // A patch may have no live owner. Its label is then empty, and the message still gives the
        // patch's name.
        auto* owner = patch->getLiveOwner();
        const auto label = owner != nullptr ? patchNumberLabel (owner->isPresetArea(), owner, patch->index) : juce::String();
        dialogs->showCopyPatchError (label, patch->editBuf.name);
    }
    return 0;
}

// Checks a whole set and answers as checkPatchForDevice does. If a set's flags stand for 100
// patches but it has 80 slots, indices 0 to 79 are checked, so getPatch is not asked for a slot
// that is not there.
int InstController::checkPatchSetForDevice (juce::uint32 modelFlags, PatchSet* set)
{
    if (set == nullptr)
        return -1;

    // The set holds a slot for each patch of its own model; a count past its slots (a set of
    // another model than its flags say) is checked only as far as the slots go.
    const int count = juce::jmin (patchCountOfModel (set->getModelFlags()), set->getNumSlots());
    // Read once, so that each patch is measured against the same version.
    const auto firmware = firmwareOfMidiMain();

    // Stops at the first patch that does not fit, so the user sees one message for the set and not
    // one for each patch.
    for (int i = 0; i < count; ++i)
        if (! patchFitsFirmware (&set->getPatch (i)->editBuf, modelFlags, firmware))
        {
            if (dialogs != nullptr)
                dialogs->showCopyPatchGroupError();
            return 0;
        }

    return -1;
}

int InstController::getDeviceFirmwareById (int id, juce::String* out)
{
    // The manager is used without a test because the command's row needs a current entry, which
    // implies a manager. A direct call has to make sure of the same.
    auto* manager = currentDataManager.get();
    auto* entry = manager->findById (id);
    // An entry may be in the list without a connection, when its pedal is not plugged in. That
    // case and an unknown id both end with -1 and leave out untouched.
    auto* connection = entry != nullptr ? manager->getConnection (entry->getConnectionIndex()) : nullptr;

    if (connection == nullptr)
        return -1;
    return handOutOrZero<juce::String> (out, connection->getFirmwareVersion());
}

void InstController::copyToClipboard (const juce::Array<PatchData*>* patches)
{
    // The copies are made before the old ones go: the array may hold patches of the clipboard.
    juce::OwnedArray<PatchData> copies;
    // Null elements are skipped. A null array leaves the copies empty, so the call then empties
    // the clipboard.
    if (patches != nullptr)
        for (auto* patch : *patches)
            if (patch != nullptr)
                copies.add (new PatchData (*patch));

    // After the swap the local array owns the former clipboard patches and deletes them on return.
    // Pointers to them taken earlier through kGetClipboard are invalid from then on.
    clipboard.swapWith (copies);
}
} // namespace T913
