/*
 * Turns a command number, three ints and an untyped pointer into a call on the MIDI side, the
 * device data, the main component or the model-specific dispatcher. command filters the number and
 * gives the fixed answers; runCommand handles the controller's own state and hands the remaining
 * numbers to the pedal, main component or policy handler. Handlers may call command again, so one
 * request can pass through several of them. Depending on the command, out is a place for the
 * answer or the input object itself. Pedal replies arrive on another thread and are awaited
 * through events, so an event has to be reset before its request goes out.
 */
#include "core/controller/InstController.h"

#include "core/controller/BackupProgressInfo.h"
#include "core/controller/ChangeRecord.h"
#include "core/base/ControllerCommands.h"
#include "core/base/ModelTables.h"
#include "core/base/Timeouts.h"
#include "core/FirmwareLimits.h"
#include "core/GlobalObj.h"
#include "core/PatchSet.h"

// The numbered commands. They run on the caller's thread (the message thread, the backup
// thread, a MIDI input thread while an editor answers a device event); there is no lock around
// the dispatcher, and a command takes a lock only where it says so.
namespace T913
{
namespace
{
/** A getter command: out receives the value; with a null out nothing is written and the answer
    is 0. */
template <typename Value>
int handOut (void* out, Value value)
{
    // The cast from void* is unchecked, so the caller's variable must have exactly the type Value:
    // kGetCurrentData needs the address of a CurrentData* variable, not a CurrentData*.
    if (out == nullptr)
        return 0;
    *static_cast<Value*> (out) = value;
    // The answer says that out was written, not that the value is usable: kGetCurrentData without
    // a current writes a null pointer and still answers -1.
    return -1;
}

// Yes has two codings here, 1 from answerOf and -1 from doneOf, while no is 0 in both. A caller
// that compares with 1 would miss the yes of kCanUndoEditor, which is -1.
int answerOf (bool yes)   { return yes ? 1 : 0; }
int doneOf (bool yes)     { return yes ? -1 : 0; }
} // namespace

int InstController::command (int cmd, int a, int b, int c, void* out)
{
    // A number outside the range answers 0, whereas an unhandled number inside it falls through to
    // the handlers below and ends as -1.
    if (cmd < kFirstControllerCommand || cmd > kLastControllerCommand)
        return 0;

    switch (cmd)
    {
        // These numbers have no effect and report done, whatever their arguments are.
        case 5: case 31: case 37:
        case 44: case 45: case 46: case 47: case 48: case 49: case 50:
            return -1;
        // These two also have no effect, but answer 0, so a caller reads them as no or not done.
        case 51: case 93:
            return 0;
        default:
            return runCommand (cmd, a, b, c, out);
    }
}

//==============================================================================
int InstController::runCommand (int cmd, int a, int b, int c, void* out)
{
    // The three pointers are looked up anew for each dispatch, since a nested command may change
    // the current. A non-null current implies a non-null manager, which is why some cases below
    // test current alone before using manager.
    auto* gui = getGuiMain();
    auto* manager = currentDataManager.get();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;

    switch (cmd)
    {
        case kGetAppSetting:            return handOut<AppSetting*> (out, &appSetting);

        case kPatchEdited:
            if (current != nullptr)
                current->setEdited (true);
            // The save point is what sets this command apart from kSetEdited, which marks the
            // current as edited and leaves the history as it is. It is taken even when there is no
            // current to mark.
            deviceHistory.savePoint();
            return -1;

        case kResetHistory:             deviceHistory.reset(); return -1;

        case kSetEdited:
            if (current != nullptr)
                current->setEdited (true);
            return -1;

        case kCanQuit:                  return -1;

        case kCloseDevice:
            // The argument a is an entry's id, not its position, so it is translated to an index
            // first.
            if (current != nullptr)
                closeDeviceAt (manager->indexOfId (a));
            return -1;

        case kCanUndoEditor:            return doneOf (deviceHistory.canUndo());
        case kGetMidiMain:              return handOut<MidiMain*> (out, midiMain.get());
        case kGetCurrentData:           return handOut<CurrentData*> (out, current);
        case kGetCurrentDataManager:    return handOut<CurrentDataManager*> (out, manager);
        case kGetMidiConnectManager:    return handOut<MidiConnectManager*> (out, midiConnectManager.get());

        case kGetModelName:
        case kGetModelLongName:
        {
            // Tested by hand because the name functions fill a string in place, so handOut is not
            // involved.
            if (out == nullptr)
                return 0;
            auto& name = *static_cast<juce::String*> (out);
            if (cmd == kGetModelName)
                modelShortName ((juce::uint32) a, name);
            else
                modelLongName ((juce::uint32) a, name);
            return -1;
        }

        case kNotifyCurrentChanged:
            if (gui != nullptr)
            {
                // Stored before the main component is told, so that a kGetChangeKind sent from
                // within currentChanged reads the new kind. Without a main component the old kind
                // stays.
                changeKind = a;
                if (current != nullptr)
                    gui->currentChanged (a, current);
            }
            return -1;

        case kNotifyAdded:
            if (gui != nullptr && current != nullptr)
                gui->added (a, current);
            return -1;

        case kNotifyRemoved:
        case kNotifyRemovedAt:
            if (gui != nullptr)
            {
                // Both undo histories are reset before the views hear of the removal. The nested
                // calls answer -1 here and their results are not needed.
                command (kResetHistory, 0, 0, 0, nullptr);
                command (kWorkAreaResetHistory, 0, 0, 0, nullptr);
                // removed is called even when no current is left and then receives a null pointer;
                // removedAt is skipped in that case.
                if (cmd == kNotifyRemoved)
                    gui->removed (a, current, b);
                else if (current != nullptr)
                    gui->removedAt (a, current, b);
            }
            return -1;

        case kSelectDevice:             return selectDevice (a, (juce::uint32) b, c);
        case kGetChangeKind:            return changeKind.load();
        case kSetChangeKind:            changeKind = a; return -1;
        // Here out is the entry to close, not a place for an answer.
        case kCloseOfflineDevice:       return closeOfflineDevice (static_cast<CurrentData*> (out));

        case kSetFocusSection:
            // While the focus is locked the request is dropped silently: the answer is -1 either
            // way, so a caller that must know reads the section back with kGetFocusSection.
            if (! focusLocked.load() && manager != nullptr)
            {
                {
                    const juce::ScopedLock hold (dataLock);
                    manager->setFocusSection (a);
                }
                // Posted after the inner block has released dataLock, so the lock covers nothing
                // but the change of section.
                postRepaint (UiMask::kAll);
            }
            return -1;

        case kGetFocusSection:
        {
            if (manager == nullptr)
                return -1;
            const juce::ScopedLock hold (dataLock);
            return manager->getFocusSection();
        }

        case kLockFocus:                focusLocked = true; return -1;
        case kUnlockFocus:              focusLocked = false; return -1;
        case kGetCommandLine:           return handOut<juce::String> (out, commandLine);

        case kClearClipboards:
            if (gui != nullptr)
                gui->clearClipboards();
            return -1;

        case kSetExternalDragActive:
            if (gui != nullptr)
                gui->setExternalDragActive (a == 1);
            return -1;

        case kGetDeviceModelFlags:      return midiMain != nullptr ? (int) midiMain->getModelFlags() : -1;
        case kGetLocalLibraryRoot:      return handOut<DirectoryManager*> (out, directories.getLocalRoot());
        case kGetOnlineLibraryRoot:     return handOut<DirectoryManager*> (out, directories.getOnlineRoot());

        case kSetCurrentEditBuf:
            // copyEditBufLocked overwrites the contents of the current's own edit buffer, so
            // pointers obtained through kGetCurrentEditBuf keep pointing to the same object. The
            // three updates below are posted even when nothing was copied.
            if (current != nullptr && out != nullptr)
                copyEditBufLocked (*static_cast<const EditBuf*> (out), *current->getEditBuf());
            postUpdate (UiMask::kEditor);
            postUpdate (UiMask::kTotalPanel);
            postUpdate (UiMask::kTitleBar);
            return -1;

        case kSetCurrentPatchNumber:    return setCurrentPatchNumber (a, b == 1);

        case kSavePoint:
            deviceHistory.savePoint();
            postUpdate (UiMask::kAll);
            return -1;

        case kStartBackup:
        {
            auto* request = static_cast<BackupProgressInfo*> (out);
            if (request == nullptr)
                return 0;
            // With c == 1 the request points to the controller's own event, the one that
            // kWaitBackupDone waits on. With another c, doneEvent stays as the caller set it.
            if (c == 1)
                request->doneEvent = &transferDoneEvent;
            // A started backup answers 1, while a started restore below answers -1; both answer 0
            // on failure.
            return answerOf (backup != nullptr && backup->startBackup (*request));
        }

        case kStartRestore:
        case kStartRestoreRange:
        {
            auto* set = static_cast<PatchSet*> (out);
            if (set == nullptr || backup == nullptr)
                return 0;
            // kStartRestore uses only a; b and c count for the range form alone.
            return doneOf (cmd == kStartRestore ? backup->startRestore (*set, a)
                                                : backup->startRestoreRange (*set, a, b, c));
        }

        case kWaitBackupDone:           return doneOf (transferDoneEvent.wait (a));

        case kWriteBackEditedPatch:
            if (gui != nullptr)
                gui->writeBackEditBuffer (a == 1);
            return -1;

        case kGetCurrentEditBuf:
            // Without a current the answer is -1 as on success, but out is left untouched. A
            // caller should set its pointer to null beforehand.
            if (current == nullptr)
                return -1;
            return handOut<EditBuf*> (out, current->getEditBuf());

        case kProgram127IfTreePatch:
            // kSendProgram127 makes its own check that the current matches the selected device, so
            // two conditions have to hold before anything is sent.
            if (workArea.isOffPedalSource())
                command (kSendProgram127, 0, 0, 0, nullptr);
            return -1;

        // The sense is inverted: the stored flag tells that the last store did name the current,
        // and the command asks the opposite. A true flag therefore answers 0.
        case kLastStoreNotCurrent:      return lastStoreNamedCurrent.load() ? 0 : -1;
        case kGetGlobalFlag:            return current != nullptr ? answerOf (current->getGlobalFlag()) : 0;

        case kSetGlobalFlag:
            if (current != nullptr)
                current->setGlobalFlag (a != 0);
            return -1;

        case kEnableMidiEvents:         midiEventsEnabled = (a != 0); return -1;
        case kSetWrongPatchType:        wrongPatchType = (a != 0); return -1;
        case kIsWrongPatchType:         return answerOf (wrongPatchType.load());

        case kIsGlobalFlagParam:
        case kHasGlobalFlag:
        case kGlobalFlagFromValue:
            // The model flag travels in a and serves twice: it selects the model to dispatch to
            // and is passed on as the first argument. kConvertPatch takes it from b and
            // kBankProgramToIndex from c.
            return dispatchGlobalObjCommand ((juce::uint32) a, out, cmd, a, b, c);

        case kSetPatchInfoFromTree:
            // Under the work area's lock, as every writer of the record.
            workArea.setSource (a, static_cast<PatchSet*> (out));
            postUpdate (UiMask::kPatchView);
            return -1;

        case kGetPatchInfoFromTree:     return handOut<PatchInfoFromTree*> (out, &workArea);
        case kSuppressDeviceChange:     suppressDeviceChange = (a == 1); return -1;

        case kExpandEditorForWorkArea:
            if (gui != nullptr)
            {
                const int kind = workArea.getSourceKind();
                // These two kinds expand the editor only when the work area holds a patch set, and
                // collapse it otherwise.
                if (kind == PatchInfoFromTree::kPedalArea || kind == PatchInfoFromTree::kPcGroupFile)
                    command (kSetEditorExpanded, workArea.getPatchSet() != nullptr ? 1 : 0, 1, 0, nullptr);
                else if (kind >= PatchInfoFromTree::kOnlineSet && kind <= PatchInfoFromTree::kNothingSelected)
                    command (kSetEditorExpanded, 0, 1, 0, nullptr);
            }
            return -1;

        // The argument means enabled but the stored flag means busy: a == 0 sets uiBusy to true,
        // and any other value clears it.
        case kSetUiEnabled:             uiBusy = (a == 0); return -1;
        case kIsUiBusy:                 return answerOf (uiBusy.load());

        case kCopyToClipboard:          copyToClipboard (static_cast<const juce::Array<PatchData*>*> (out)); return -1;
        case kGetClipboard:             return handOut<juce::OwnedArray<PatchData>*> (out, &clipboard);
        case kClearClipboard:           clipboard.clear(); return -1;
        case kSetLastProgram:           lastProgram = a; return -1;
        case kGetLastProgram:           return lastProgram.load();

        case kCheckPatchForDevice:      return checkPatchForDevice ((juce::uint32) a, b == 1, static_cast<PatchData*> (out));
        case kCheckPatchSetForDevice:   return checkPatchSetForDevice ((juce::uint32) a, static_cast<PatchSet*> (out));

        case kTypeAboveFirmwareLimit:
        {
            MaxTypeNoPerVersionList limits;
            loadMaxTypeList ((juce::uint32) a, limits);
            // Yes is -1 here: with a limit of 120, type 121 answers -1 and type 120 answers 0. The
            // list belongs to the model in a, but the firmware is that of the selected device.
            return b > maxEffectNumberForVersion (firmwareOfMidiMain(), limits) ? -1 : 0;
        }

        case kCheckFirmwareUpdate:
        {
            auto* connection = manager != nullptr ? manager->getCurrentConnection() : nullptr;
            if (midiMain != nullptr && connection != nullptr && selfUpdate != nullptr)
                selfUpdate->checkFirmwareVersion (modelFlagOfDeviceId (midiMain->getModelId()),
                                                  connection->getFirmwareVersion());
            return -1;
        }

        case kGetDeviceFirmwareById:
            // The current is required even when a names another entry. This test also ensures that
            // getDeviceFirmwareById finds a manager.
            if (current == nullptr)
                return -1;
            return getDeviceFirmwareById (a, static_cast<juce::String*> (out));

        case kGetCurrentDeviceFirmware:
            // Without a manager the id 0 is only a filler, because the nested command stops at its
            // test for a current and answers -1.
            return command (kGetDeviceFirmwareById, manager != nullptr ? manager->getCurrentId() : 0, 0, 0, out);

        case kStopTimer:                stopTimer(); return -1;
        case kStartTimer:               startTimer (Timeouts::get().timerPeriodMs.load()); return -1;

        case kInvokeModelCheckCommand:  invokeModelCheckCommand ((juce::uint32) a); return -1;
        case kSetModelChecked:          appSetting.setDeviceChecked (true, (juce::uint32) a); return -1;
        // Hands out the address of the lock without taking it; the caller has to enter and leave
        // it.
        case kGetSecondLock:            return handOut<juce::CriticalSection*> (out, &selectionLock);
        case kIsEditBufReloadPending:   return answerOf (editBufReloadPending.load());
        case kSetEditBufReloadPending:  editBufReloadPending = (a == 1); return -1;
        case kShowDialog:               return dialogs != nullptr ? dialogs->showDialog (a) : 0;

        case kIsSelfUpdateBusy:
        {
            // Loaded once into a local, so the pointer that is tested is also the one that is
            // used. The answers are 1 for busy, 0 for idle and -1 when no view is set.
            auto* updater = selfUpdateView.load();
            return updater != nullptr ? answerOf (updater->isBusy()) : -1;
        }

        case kHasUndo:                  return answerOf (deviceHistory.hasUndoHistory());
        // Under the history's lock, so that no save point or undo runs into the emptied lists.
        case kClearHistory:             deviceHistory.clear(); return -1;

        case kConvertPatch:
            return dispatchGlobalObjCommand ((juce::uint32) b, out, cmd, a, b, c);

        case kWriteBackIfModelAllows:
            // Only an answer of 0 from the model's policy leads to the write-back. Without a
            // current the policy command answers -1, so nothing is written back.
            if (command (kModelWriteBackPolicy, 0, 0, 0, nullptr) == 0)
                command (kWriteBackEditedPatch, 0, 0, 0, nullptr);
            return -1;

        case kBankProgramToIndex:
            // The model flag comes in c and is used up by the dispatch, so 0 is passed on in its
            // place.
            return dispatchGlobalObjCommand ((juce::uint32) c, out, cmd, a, b, 0);

        case kAddListColumns: case kFillListRow: case kCreateTableState: case kListGridSizeA:
        case kListGridSizeB: case kModelEditedFlag: case kModelWriteBackPolicy:
        case kCreateRowSorter: case kModelChangedFlag: case kCreateRadarchartState:
            return runPolicyCommand (cmd, a, b, c, out);

        default:
            break;
    }

    // Another range test on enumerators: a pedal command must be numbered between these two to get
    // there. Everything else goes to the main component handler. Neither handler receives c.
    if (cmd >= kSendParam && cmd <= kSendSysEx2B)
        return runPedalCommand (cmd, a, b, out);
    return runMainComponentCommand (cmd, a, b, out);
}

//==============================================================================
// Commands 52 to 81: messages to the selected pedal and the mode word.
int InstController::runPedalCommand (int cmd, int a, int b, void* out)
{
    auto* mm = midiMain.get();
    auto* manager = currentDataManager.get();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;

    // Placed ahead of the general test for midiMain because sendEditBufToPedal does that test
    // itself, through currentMatchesSelectedDevice.
    if (cmd == kSendEditBuf)
        return sendEditBufToPedal (a, b == 1, static_cast<const EditBuf*> (out));

    // Blocks the calling thread for up to a. The MIDI input thread that delivers the reply must
    // therefore not be the one that waits here.
    if (cmd == kWaitDeviceEvent)
        return answerOf (deviceReplyEvent.wait (a));

    if (cmd == kSelectPatch || cmd == kGetCurrentBankR4 || cmd == kGetCurrentPatchNumber)
    {
        // Models outside the kModelsR4 mask report bank 0, as does a missing current.
        if (cmd == kGetCurrentBankR4)
            return current != nullptr && (current->getModelFlags() & kModelsR4) != 0 ? current->getBank() : 0;
        if (cmd == kGetCurrentPatchNumber)
            return current != nullptr ? current->getPatchNumber() : -1;

        // The current's record is updated even without midiMain, and it is updated before the
        // pedal is told. Without a current the pedal gets no message either.
        if (current != nullptr)
        {
            current->setBank (b);
            current->setPatchNumber (a);
            if (mm != nullptr)
                mm->selectPatch (a, b);
        }
        return -1;
    }

    if (cmd == kAnyDeviceConnected)
        return doneOf (manager != nullptr && manager->getNumConnections() > 0);
    if (cmd == kModelConnected)
        return doneOf (manager != nullptr && manager->hasConnectionOfModel ((juce::uint32) a));

    // The cases below use mm without testing it again. Without midiMain the questions among them
    // answer -1 as well, so kModeBit80 can give 1, 0 or -1.
    if (mm == nullptr)
        return -1;

    switch (cmd)
    {
        case kSendParam:
            // The record is read from out. A null pointer sends nothing and still answers -1.
            if (auto* record = static_cast<const ChangeRecord*> (out))
                mm->sendParam (record->module, record->parameter, record->value);
            return -1;

        case kRequestIdentity:          mm->requestIdentity(); return -1;
        case kBeginWrite:               mm->beginWrite(); return -1;

        case kWritePatch:
            if (auto* patch = static_cast<const PatchDumpData*> (out))
                mm->writePatch (*patch);
            return -1;

        case kEndWrite:                 mm->endWrite(); return -1;
        case kRequestPatchInfo:         mm->requestPatchInfo(); return -1;
        case kRequestPatch:             mm->requestPatch (a, b); return -1;
        case kRequestEditBuf:           mm->requestEditBuf(); return -1;
        case kSendCC75On:               mm->sendCC75On(); return -1;
        case kSendCC75Off:              mm->sendCC75Off(); return -1;

        case kSetR4Mode:
            // Other model ids, and values of a other than 0 and 1, send nothing. The answer is -1
            // in those cases too.
            switch (mm->getModelId())
            {
                case 0x4C: case 0x4D: case 0x7D: case 0x53: case 0x54:
                    if (a == 0 || a == 1)
                        mm->sendParam (6, 0, a);
                    break;
                default:
                    break;
            }
            return -1;

        case kRequestModeWord:          mm->requestModeWord(); return -1;
        case kGetModeWord:              return (int) mm->getModeWord();

        case kSendProgram127:
            // Prevents a program change from reaching a pedal whose model is not that of the entry
            // being shown.
            if (currentMatchesSelectedDevice())
                mm->sendProgram127();
            return -1;

        case kStorePatch:               mm->storePatch (a); return -1;
        case kSwapPatches:              mm->swapPatches (a, b); return -1;
        case kGetSelectedDeviceModel:   return (int) modelFlagOfDeviceId (mm->getModelId());
        case kModeBit80:                return answerOf (mm->isModeBit80());
        case kModeBit100:               return answerOf (mm->isModeBit100());
        case kModeBit200:               return answerOf (mm->isModeBit200());
        case kModeBit1000:              return answerOf (mm->isModeBit1000());
        case kSendSysEx33:              mm->sendSysEx33(); return -1;
        case kSendSysEx2B:              mm->sendSysEx2B(); return -1;
        default:                        return -1;
    }
}

//==============================================================================
// Commands that the main component answers. Without it they do nothing; the questions answer
// as their rows say.
int InstController::runMainComponentCommand (int cmd, int a, int b, void* out)
{
    auto* gui = getGuiMain();

    // Only these two questions get a plain no without a main component. The others,
    // kWorkAreaHasUndo among them, answer -1.
    if (gui == nullptr)
        return cmd == kWorkAreaCanUndo || cmd == kWorkAreaCanRedo ? 0 : -1;

    switch (cmd)
    {
        case kGetUserAreaPatchSet:      return handOut<PatchSet*> (out, gui->getUserAreaPatchSet());
        case kIsDeviceAreaSelected:     return answerOf (gui->isDeviceAreaSelected());
        case kSetTabToSelect:           gui->setTabToSelect (a); return -1;
        case kSelectPatchGroupOf:       gui->selectPatchGroupOf (static_cast<PatchData*> (out)); return -1;
        case kShowDeviceUserArea:       gui->showDeviceUserArea (a); return -1;
        case kSetEditorExpanded:        gui->setEditorEnabled (a, b); return -1;
        case kApplyEditorCollapseToAll: gui->toggleEditorsMinimised(); return -1;
        case kRequestTitleBarRefresh:   gui->closePatchNameEditor(); return -1;
        case kIsChainOrderReversed:     return answerOf (gui->isSignalPathOn());
        case kResetEditorCursor:        gui->resetEditorCursor(); return -1;

        case kClearTreeDropHighlight: case kSetEditorResetFlag: case kSkipNextEditorReset:
        case kSetOverlay: case kRemoveOverlay: case kMarkEditorsTabDirty:
        case kRefreshViewName: case kRefreshViewPatch: case kSetViewOneShot:
        case kLockView: case kUnlockView: case kSkipNextWriteBack:
        case kWriteBackMark: case kWriteBackSkipIfMarked:
            // The main component decodes these numbers itself; b is not passed on.
            return gui->handleCommand (cmd, a, out);

        case kAddChildToMain:
            // A JUCE parent does not own its children, so the caller keeps ownership and has to
            // remove the child before deleting it. The -1 puts it in front of its siblings, and
            // addChildComponent does not make it visible.
            if (auto* child = static_cast<juce::Component*> (out))
                gui->getComponent().addChildComponent (child, -1);
            return -1;

        case kRemoveChildFromMain:
            if (auto* child = static_cast<juce::Component*> (out))
                gui->getComponent().removeChildComponent (child);
            return -1;

        case kWorkAreaSavePoint:        gui->saveWorkAreaState(); return -1;
        case kWorkAreaResetHistory:     gui->resetWorkAreaHistory(); return -1;
        case kWorkAreaUndo:             gui->undoWorkArea(); return -1;
        case kWorkAreaRedo:             gui->redoWorkArea(); return -1;
        case kWorkAreaCanUndo:          return answerOf (gui->canUndoWorkArea());
        case kWorkAreaCanRedo:          return answerOf (gui->canRedoWorkArea());
        case kWorkAreaClearHistory:     gui->clearWorkAreaHistory(); return -1;
        case kWorkAreaHasUndo:          return answerOf (gui->hasWorkAreaHistory());
        case kIsCurrentEditorModified:  return answerOf (gui->isCurrentEditorModified());
        case kSetCurrentEditorModified: gui->setCurrentEditorModified (a != 0); return -1;
        default:                        return -1;
    }
}

//==============================================================================
// Policy commands of the current's model: without a current they do nothing and answer -1.
int InstController::runPolicyCommand (int cmd, int a, int b, int c, void* out)
{
    auto* manager = currentDataManager.get();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;
    if (current == nullptr)
        return -1;

    // The current's model picks the dispatch target, even when out describes another entry.
    const auto flags = current->getModelFlags();

    // 161 and 166 pass the flag of the data they are given, not the data.
    if (cmd == kModelEditedFlag || cmd == kModelChangedFlag)
    {
        auto* data = static_cast<const CurrentData*> (out);
        // Null data counts as not edited and not changed. The flag lives on the stack, so the
        // receiver may use its address only during the call.
        bool flag = data != nullptr && (cmd == kModelEditedFlag ? data->isEdited() : data->isChangedByDevice());
        return dispatchGlobalObjCommand (flags, &flag, cmd, a, b, c);
    }

    return dispatchGlobalObjCommand (flags, out, cmd, a, b, c);
}

//==============================================================================
int InstController::selectDevice (int kind, juce::uint32 modelMask, int id)
{
    auto* manager = currentDataManager.get();
    if (manager == nullptr)
        return -1;

    // The lock guards the decision only: adding and selecting connect to the pedal and wait for
    // its identity reply, and the input thread that delivers the reply may need this lock (an
    // editor asking for the focus section while it handles the event).
    bool exists = false;
    int connection = -1;
    {
        const juce::ScopedLock hold (dataLock);
        exists = manager->idForModel (modelMask, false) != -1;
        if (! exists)
            connection = manager->firstFreeConnectionOfModel (modelMask);
    }

    // The lookup by model only chooses the branch: the entry selected is the one with the id given
    // by the caller.
    if (exists)
        manager->selectById (id, kind);
    else
        manager->addDevice (kind, modelMask, connection);
    return -1;
}

int InstController::closeOfflineDevice (CurrentData* entry)
{
    auto* manager = currentDataManager.get();
    if (entry == nullptr)
        return -1;

    // Without a manager the index is -1, so the next test returns before manager is used.
    // Comparing the pointer as well as the id rejects an object that merely carries the id of an
    // entry.
    const int index = manager != nullptr ? manager->indexOfId (entry->getId()) : -1;
    if (index < 0 || manager->getEntry (index) != entry)
        return 0;   // not one of the entries: nothing to remove

    // An entry that still has a connection is not offline and stays in place, with the answer 0.
    if (manager->getConnection (entry->getConnectionIndex()) != nullptr)
        return 0;

    // The current has a removal path of its own; other entries are removed by position.
    if (entry == manager->getCurrent())
        manager->removeCurrentDevice (0, -1, true);
    else
        manager->removeAt (index, 0, -1, true);
    return -1;
}

int InstController::setCurrentPatchNumber (int patchNumber, bool skipCC75Step)
{
    if (midiMain != nullptr && midiMain->getOutput() != nullptr)
    {
        // No lock is held across the wait: the reply arrives on a MIDI input thread.
        deviceReplyEvent.reset();
        command (kRequestModeWord, 0, 0, 0, nullptr);
        deviceReplyEvent.wait (Timeouts::get().modeWordReplyMs.load());

        // The result of the wait is not looked at. After a timeout, the bits are those midiMain
        // held before.
        if ((midiMain->isModeBit100() || midiMain->isModeBit200()) && ! skipCC75Step)
            command (kSendCC75Off, 0, 0, 0, nullptr);
    }

    // The number is recorded even when no pedal is attached and the exchange above was skipped.
    if (auto* current = currentDataManager != nullptr ? currentDataManager->getCurrent() : nullptr)
        current->setPatchNumber (patchNumber);
    return -1;
}

bool InstController::currentMatchesSelectedDevice() const
{
    auto* current = currentDataManager != nullptr ? currentDataManager->getCurrent() : nullptr;
    // One shared bit is enough: flags 0x6 and 0x4 match, 0x2 and 0x4 do not. A true result also
    // guarantees that midiMain is not null, which sendEditBufToPedal relies on.
    return current != nullptr && midiMain != nullptr && (current->getModelFlags() & midiMain->getModelFlags()) != 0;
}

juce::String InstController::firmwareOfMidiMain() const
{
    return midiMain != nullptr ? midiMain->getFirmwareVersion() : juce::String();
}

int InstController::sendEditBufToPedal (int modelFilter, bool skipFirmwareCheck, const EditBuf* editBuf)
{
    // A mismatch answers -1, the same as a buffer that was sent. Only 0 carries news: the buffer
    // failed the firmware check.
    if (! currentMatchesSelectedDevice())
        return -1;

    const auto selectedFlags = midiMain->getModelFlags();
    // A filter of 0 admits any model. Otherwise one common bit is needed: filter 0x10 against
    // selected flags 0x20 sends nothing.
    if (modelFilter != 0 && ((juce::uint32) modelFilter & selectedFlags) == 0)
        return -1;

    const auto firmware = firmwareOfMidiMain();
    int result = -1;

    // The firmware check runs only with an open output and can be skipped by the caller.
    if (! skipFirmwareCheck && editBuf != nullptr && midiMain->getOutput() != nullptr
        && ! patchFitsFirmware (editBuf, selectedFlags, firmware))
    {
        juce::String name;
        {
            // The name is copied under the buffer's lock, and the lock is released before
            // refuseEditBuf runs, so it is not held during whatever that call does.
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

int InstController::checkPatchForDevice (juce::uint32 modelFlags, bool quiet, PatchData* patch)
{
    // Having nothing to check counts as fitting: -1 means accepted, 0 means refused.
    if (patch == nullptr)
        return -1;

    if (patchFitsFirmware (&patch->editBuf, modelFlags, firmwareOfMidiMain()))
        return -1;

    // quiet suppresses only the message; the answer is the same.
    if (! quiet && dialogs != nullptr)
    {
        auto* owner = patch->getLiveOwner();
        // A patch without a live owner has no position to name, so the message gets an empty
        // label.
        const auto label = owner != nullptr ? patchNumberLabel (owner->isPresetArea(), owner, patch->index) : juce::String();
        dialogs->showCopyPatchError (label, patch->editBuf.name);
    }
    return 0;
}

int InstController::checkPatchSetForDevice (juce::uint32 modelFlags, PatchSet* set)
{
    if (set == nullptr)
        return -1;

    // The set holds a slot for each patch of its own model; a count past its slots (a set of
    // another model than its flags say) is checked only as far as the slots go.
    const int count = juce::jmin (patchCountOfModel (set->getModelFlags()), set->getNumSlots());
    const auto firmware = firmwareOfMidiMain();

    // Stops at the first patch that does not fit, so a set with several such patches shows one
    // message. A count of 0 passes.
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
    // manager is used untested: the caller must have made sure that it exists, as
    // kGetDeviceFirmwareById does by requiring a current.
    auto* manager = currentDataManager.get();
    auto* entry = manager->findById (id);
    auto* connection = entry != nullptr ? manager->getConnection (entry->getConnectionIndex()) : nullptr;

    // -1 stands both for no connection, with out untouched, and for a firmware string written.
    // Only a null out with a live connection answers 0.
    if (connection == nullptr)
        return -1;
    return handOut<juce::String> (out, connection->getFirmwareVersion());
}

void InstController::copyToClipboard (const juce::Array<PatchData*>* patches)
{
    // The copies are made before the old ones go: the array may hold patches of the clipboard.
    juce::OwnedArray<PatchData> copies;
    // A null array leaves copies empty, so the call then empties the clipboard. Null elements are
    // skipped and later patches move up: patch, null, patch becomes two entries.
    if (patches != nullptr)
        for (auto* patch : *patches)
            if (patch != nullptr)
                copies.add (new PatchData (*patch));

    // After the swap, copies owns the old patches and deletes them on return. The array given out
    // by kGetClipboard stays the same object, but patch pointers taken from it before are no
    // longer valid.
    clipboard.swapWith (copies);
}
} // namespace T913
