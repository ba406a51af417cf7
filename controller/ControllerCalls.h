#pragma once

#include "base/ControllerCommands.h"
#include "controller/ChangeRecord.h"
#include "controller/MainWindowController.h"

#include <juce_core/juce_core.h>

namespace T913
{
class AppSetting;
class CurrentData;
class CurrentDataManager;
class DirectoryManager;
class EditBuf;
class PatchData;
class PatchInfoFromTree;
class PatchSet;
class RadarchartState;
class RowDataSorter;
class TableState;
struct BackupProgressInfo;

/** The controller's numbered commands under the names of its routing table, with the types
    their arguments and answers have. Each call is one line over MainWindowController::command:
    the number still carries every call, and the routing table (InstController::findCommandRoute)
    stays the one place that says what a command does and what it answers (CommandRoutes.h).

    Answers keep the table's convention: kDone (-1) done, 0 not done or no, 1 yes; a getter
    answers what it gets. Without a controller nothing is sent: getters give null or an empty
    value and every other call answers 0, as the number outside the table would.

    A value that observes the controller: make one where it is used, on the thread the command
    allows (most run on the message thread; the edit-buffer commands also on the MIDI input
    thread that hands a device event to an editor). */
class ControllerCalls
{
public:
    ControllerCalls (MainWindowController* c) noexcept : controller (c) {}
    ControllerCalls (MainWindowController& c) noexcept : controller (&c) {}

    //==============================================================================
    // The controller's objects, the device list and the current entry.
    AppSetting* getAppSetting() const                    { return get<AppSetting*> (kGetAppSetting); }
    int patchEdited() const                              { return call (kPatchEdited); }
    int resetHistory() const                             { return call (kResetHistory); }
    int closeDevice (int id) const                       { return call (kCloseDevice, id); }
    CurrentData* getCurrentData() const                  { return get<CurrentData*> (kGetCurrentData); }
    CurrentDataManager* getCurrentDataManager() const    { return get<CurrentDataManager*> (kGetCurrentDataManager); }
    juce::String getModelName (juce::uint32 modelFlags) const { return get<juce::String> (kGetModelName, (int) modelFlags); }
    int selectDevice (int kind, juce::uint32 modelMask, int id) const { return call (kSelectDevice, kind, (int) modelMask, id); }
    int getChangeKind() const                            { return call (kGetChangeKind); }
    int setChangeKind (int kind) const                   { return call (kSetChangeKind, kind); }
    int closeOfflineDevice (CurrentData* entry) const    { return call (kCloseOfflineDevice, 0, 0, 0, entry); }
    int setFocusSection (int section) const              { return call (kSetFocusSection, section); }
    int getFocusSection() const                          { return call (kGetFocusSection); }
    int lockFocus() const                                { return call (kLockFocus); }
    int unlockFocus() const                              { return call (kUnlockFocus); }
    juce::String getCommandLine() const                  { return get<juce::String> (kGetCommandLine); }
    int clearClipboards() const                          { return call (kClearClipboards); }
    int setExternalDragActive (bool active) const        { return call (kSetExternalDragActive, active ? 1 : 0); }
    int getDeviceModelFlags() const                      { return call (kGetDeviceModelFlags); }
    DirectoryManager* getLocalLibraryRoot() const        { return get<DirectoryManager*> (kGetLocalLibraryRoot); }
    DirectoryManager* getOnlineLibraryRoot() const       { return get<DirectoryManager*> (kGetOnlineLibraryRoot); }
    /** The current entry's edit buffer becomes a copy of `source`. */
    int setCurrentEditBuf (const EditBuf& source) const  { return call (kSetCurrentEditBuf, 0, 0, 0, const_cast<EditBuf*> (&source)); }
    int setCurrentPatchNumber (int patchNumber, bool withoutCC75 = false) const { return call (kSetCurrentPatchNumber, patchNumber, withoutCC75 ? 1 : 0); }
    int startBackup (BackupProgressInfo& request) const  { return call (kStartBackup, 0, 0, 0, &request); }
    int startRestore (PatchSet& set, int count) const    { return call (kStartRestore, count, 0, 0, &set); }
    int startRestoreRange (PatchSet& set, int first, int last) const { return call (kStartRestoreRange, last - first + 1, first, last, &set); }
    int writeBackEditedPatch (bool alsoStore = false) const { return call (kWriteBackEditedPatch, alsoStore ? 1 : 0); }
    /** The current entry's edit buffer; null without one. */
    EditBuf* getCurrentEditBuf() const                   { return get<EditBuf*> (kGetCurrentEditBuf); }

    //==============================================================================
    // Messages to the current pedal, its mode word and flags.
    int sendParam (ChangeRecord change) const            { return call (kSendParam, 0, 0, 0, &change); }
    /** The edit buffer to the pedal, checked against its firmware unless told not to; a model
        filter other than 0 sends only to a pedal of that model. */
    int sendEditBuf (const EditBuf* buffer, bool skipFirmwareCheck = false, juce::uint32 modelFilter = 0) const
    {
        return call (kSendEditBuf, (int) modelFilter, skipFirmwareCheck ? 1 : 0, 0, const_cast<EditBuf*> (buffer));
    }
    int requestEditBuf() const                           { return call (kRequestEditBuf); }
    int setR4Mode (int mode) const                       { return call (kSetR4Mode, mode); }
    int requestModeWord() const                          { return call (kRequestModeWord); }
    int sendProgram127() const                           { return call (kSendProgram127); }
    int storePatch (int slot) const                      { return call (kStorePatch, slot); }
    int selectPatch (int program, int bank) const        { return call (kSelectPatch, program, bank); }
    int getCurrentBankR4() const                         { return call (kGetCurrentBankR4); }
    int getCurrentPatchNumber() const                    { return call (kGetCurrentPatchNumber); }
    int anyDeviceConnected() const                       { return call (kAnyDeviceConnected); }
    int modelConnected (juce::uint32 modelMask) const    { return call (kModelConnected, (int) modelMask); }
    int getSelectedDeviceModel() const                   { return call (kGetSelectedDeviceModel); }
    int modeBit80() const                                { return call (kModeBit80); }
    int modeBit1000() const                              { return call (kModeBit1000); }
    int waitDeviceEvent (int milliseconds) const         { return call (kWaitDeviceEvent, milliseconds); }
    int sendSysEx33() const                              { return call (kSendSysEx33); }
    int sendSysEx2B() const                              { return call (kSendSysEx2B); }
    int program127IfTreePatch() const                    { return call (kProgram127IfTreePatch); }
    int lastStoreNotCurrent() const                      { return call (kLastStoreNotCurrent); }
    int getGlobalFlag() const                            { return call (kGetGlobalFlag); }
    int setGlobalFlag (int value) const                  { return call (kSetGlobalFlag, value); }
    int hasGlobalFlag (juce::uint32 modelFlags) const    { return call (kHasGlobalFlag, (int) modelFlags); }

    //==============================================================================
    // The work area, the main component's parts, the clipboard and the checks.
    /** The work area that links the tree to the patch views (the controller's own). */
    PatchInfoFromTree* getPatchInfoFromTree() const      { return get<PatchInfoFromTree*> (kGetPatchInfoFromTree); }
    PatchSet* getUserAreaPatchSet() const                { return get<PatchSet*> (kGetUserAreaPatchSet); }
    int setTabToSelect (int id) const                    { return call (kSetTabToSelect, id); }
    int suppressDeviceChange (bool suppress) const       { return call (kSuppressDeviceChange, suppress ? 1 : 0); }
    int showDeviceUserArea (int slot) const              { return call (kShowDeviceUserArea, slot); }
    int clearTreeDropHighlight() const                   { return call (kClearTreeDropHighlight); }
    int setEditorExpanded (int show, bool quiet) const   { return call (kSetEditorExpanded, show, quiet ? 1 : 0); }
    int expandEditorForWorkArea() const                  { return call (kExpandEditorForWorkArea); }
    int applyEditorCollapseToAll() const                 { return call (kApplyEditorCollapseToAll); }
    int requestTitleBarRefresh() const                   { return call (kRequestTitleBarRefresh); }
    int setUiEnabled (bool enabled) const                { return call (kSetUiEnabled, enabled ? 1 : 0); }
    int isUiBusy() const                                 { return call (kIsUiBusy); }
    int isChainOrderReversed() const                     { return call (kIsChainOrderReversed); }
    int resetEditorCursor() const                        { return call (kResetEditorCursor); }
    int setEditorResetFlag (int value) const             { return call (kSetEditorResetFlag, value); }
    int skipNextEditorReset() const                      { return call (kSkipNextEditorReset); }
    int copyToClipboard (const juce::Array<PatchData*>& patches) const { return call (kCopyToClipboard, 0, 0, 0, const_cast<juce::Array<PatchData*>*> (&patches)); }
    juce::OwnedArray<PatchData>* getClipboard() const    { return get<juce::OwnedArray<PatchData>*> (kGetClipboard); }
    int clearClipboard() const                           { return call (kClearClipboard); }
    int setLastProgram (int program) const               { return call (kSetLastProgram, program); }
    int getLastProgram() const                           { return call (kGetLastProgram); }
    /** Whether the patch fits the connected pedal of the model; quiet shows no message. */
    int checkPatchForDevice (juce::uint32 modelFlags, PatchData* patch, bool quiet = false) const { return call (kCheckPatchForDevice, (int) modelFlags, quiet ? 1 : 0, 0, patch); }
    int checkPatchSetForDevice (juce::uint32 modelFlags, PatchSet* set) const { return call (kCheckPatchSetForDevice, (int) modelFlags, 0, 0, set); }
    int typeAboveFirmwareLimit (juce::uint32 modelFlags, int effectNumber) const { return call (kTypeAboveFirmwareLimit, (int) modelFlags, effectNumber); }
    int setOverlay (juce::Component* overlay) const      { return call (kSetOverlay, 0, 0, 0, overlay); }
    int removeOverlay (juce::Component* overlay) const   { return call (kRemoveOverlay, 0, 0, 0, overlay); }
    int markEditorsTabDirty() const                      { return call (kMarkEditorsTabDirty); }
    int checkFirmwareUpdate() const                      { return call (kCheckFirmwareUpdate); }
    /** The firmware version of the entry's pedal; empty when there is none. */
    juce::String getDeviceFirmwareById (int id) const    { return get<juce::String> (kGetDeviceFirmwareById, id); }
    juce::String getCurrentDeviceFirmware() const        { return get<juce::String> (kGetCurrentDeviceFirmware); }
    int invokeModelCheckCommand (juce::uint32 modelFlags) const { return call (kInvokeModelCheckCommand, (int) modelFlags); }
    int setModelChecked (juce::uint32 modelFlags) const  { return call (kSetModelChecked, (int) modelFlags); }
    int refreshViewName() const                          { return call (kRefreshViewName); }
    int refreshViewPatch() const                         { return call (kRefreshViewPatch); }
    int setViewOneShot() const                           { return call (kSetViewOneShot); }
    /** The controller's selection lock; null without a controller. */
    juce::CriticalSection* getSecondLock() const         { return get<juce::CriticalSection*> (kGetSecondLock); }
    int lockView() const                                 { return call (kLockView); }
    int unlockView() const                               { return call (kUnlockView); }
    int isEditBufReloadPending() const                   { return call (kIsEditBufReloadPending); }
    int setEditBufReloadPending (bool pending) const { return call (kSetEditBufReloadPending, pending ? 1 : 0); }
    int showDialog (int dialogType) const                { return call (kShowDialog, dialogType); }

    //==============================================================================
    // The two undo histories and the per-model answers.
    int workAreaSavePoint() const                        { return call (kWorkAreaSavePoint); }
    int workAreaResetHistory() const                     { return call (kWorkAreaResetHistory); }
    int workAreaUndo() const                             { return call (kWorkAreaUndo); }
    int workAreaRedo() const                             { return call (kWorkAreaRedo); }
    int hasUndo() const                                  { return call (kHasUndo); }
    int clearHistory() const                             { return call (kClearHistory); }
    int workAreaClearHistory() const                     { return call (kWorkAreaClearHistory); }
    int workAreaHasUndo() const                          { return call (kWorkAreaHasUndo); }
    int isCurrentEditorModified() const                  { return call (kIsCurrentEditorModified); }
    int setCurrentEditorModified (bool modified) const   { return call (kSetCurrentEditorModified, modified ? 1 : 0); }
    /** The patch converted in place from its model to the target model. */
    int convertPatch (PatchData& patch, juce::uint32 fromModel, juce::uint32 toModel) const { return call (kConvertPatch, (int) fromModel, (int) toModel, 0, &patch); }
    int modelEditedFlag (CurrentData* entry) const       { return call (kModelEditedFlag, 0, 0, 0, entry); }
    int modelWriteBackPolicy() const                     { return call (kModelWriteBackPolicy); }
    /** The current model's list-cell width and height; negative for a model without one. */
    int listGridSizeA() const                            { return call (kListGridSizeA); }
    int listGridSizeB() const                            { return call (kListGridSizeB); }
    /** The current model's layouts of the list and ladder views; the caller owns what it gets
        (null for a model without its own). */
    TableState* createTableState() const                 { return get<TableState*> (kCreateTableState); }
    RadarchartState* createRadarchartState() const       { return get<RadarchartState*> (kCreateRadarchartState); }
    int writeBackIfModelAllows() const                   { return call (kWriteBackIfModelAllows); }
    int writeBackSkipIfMarked() const                    { return call (kWriteBackSkipIfMarked); }

private:
    int call (int cmd, int a = 0, int b = 0, int c = 0, void* out = nullptr) const
    {
        return controller != nullptr ? controller->command (cmd, a, b, c, out) : 0;
    }

    /** A getter's answer through its out-pointer; the empty value when nothing was handed out. */
    template <typename Value>
    Value get (int cmd, int a = 0) const
    {
        Value value {};
        call (cmd, a, 0, 0, &value);
        return value;
    }

    MainWindowController* controller;
};
} // namespace T913
