#pragma once

#include "controller/AllMenu.h"
#include "core/PatchInfoFromTree.h"
#include "views/PatchViewListeners.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <utility>

namespace T913
{
class InstController;
class MidiRecvEv;
class PatchData;
class PatchInfoFromTree;
class PatchSet;
class CurrentData;

/** The common base of the three patch views (ladder chart, list grid, sort table): the
    controller, the shown patch set, the flags that couple a view's selection to the pedal and to
    the editor, the view lock and the reply event, the context-menu items and the clipboard.

    Threads: message thread, except handleMidiEvent, which the patch-view area calls on the MIDI
    input thread. There it only signals the reply event, logs and sets atomic flags; everything
    that touches the view (the pedal's selection, the listener, the edit-buffer request, the drag
    cancel) is posted in order to the message thread with copies of the event's values.

    Locks, in this order only: the controller's selection lock (`kGetSecondLock`), the view lock, the
    work area's lock, edit-buffer locks last. */
class SP_PatchViewBase : public juce::Component,
                         public juce::Timer
{
public:
    static constexpr int kNoPatch = -1;
    /** A view sits this far below the top of the patch-view area. */
    static constexpr int kTopOffset = 40;
    /** The context menu's items: copy, paste, initialise, import, export, rename. */
    static constexpr int kNumMenuItems = 6;

    explicit SP_PatchViewBase (InstController* controller);
    ~SP_PatchViewBase() override;

    //==============================================================================
    // What every view provides or may override.

    /** Rebuilds the view from the work area (refresh, mode switch, after an undo or redo). */
    virtual void rebuildFromWorkArea() = 0;
    /** A received device event; MIDI input thread. The event stays the caller's. */
    virtual void handleMidiEvent (const MidiRecvEv& event);
    /** Runs the context menu at the component (the area's menu button); modal. */
    virtual void showContextMenu (juce::Component* anchor) = 0;
    /** Shows and marks the patch the pedal reports; true when the view showed it. Message thread. */
    virtual bool selectPatchByIndex (int program, int bank) = 0;
    virtual PatchData getSelectedPatch() = 0;
    /** Sets the enabled flags of the six context-menu items. */
    virtual void updateMenuStates() = 0;

    /** The menu and context-menu commands 1 to 6, in this order. */
    virtual void copySelected() {}
    virtual void paste() {}
    virtual void initialiseSelected() {}
    virtual void importPatchFile() {}
    virtual void exportPatchFile() {}
    virtual void renameSelected() {}

    /** The pedal stored a patch (the event is a copy, on the message thread). */
    virtual void patchStoredOnDevice (const MidiRecvEv& storeReport);
    /** A parameter of the patch-name module changed on the pedal (message thread). */
    virtual void parameterChangeReceived (const MidiRecvEv& parameterChange);
    virtual int getScrollPositionForIndex (int index);
    /** Files dropped from the desktop (onEditor: they were dropped on the editor area). */
    virtual int filesDropped (const juce::StringArray& files, int x, int y, bool onEditor);
    virtual void fileDragMove (const juce::StringArray& files, int x, int y);
    virtual void fileDragExit (const juce::StringArray& files);
    /** Whether the view takes the file; showMessages lets it explain a refusal. */
    virtual bool isInterestedInFile (const juce::String& path, bool showMessages);
    virtual void scrollToCurrentPatch() {}
    /** Controller commands 130 and 131. */
    virtual void refreshCurrentName() {}
    virtual void refreshCurrentPatch() {}
    virtual void markParameterChanged() {}
    /** Controller commands 134 and 135. */
    virtual void lockView() {}
    virtual void unlockView() {}
    /** Called when the pedal reports a patch change, before selectPatchByIndex. */
    virtual void startRedrawTimer() {}
    virtual void grabFocus();
    /** Called before the view is replaced by another mode. */
    virtual void aboutToHide() {}
    /** The controller's last program (`kGetLastProgram`); 0 without controller. */
    virtual int getCurrentPatchIndex();

    //==============================================================================
    // The selection road and its helpers.

    /** The view's user picked `patch`, the index-th patch of the shown group: the one command
        sequence under the controller's selection lock. Message thread. */
    void selectPatch (PatchData* patch, int index, bool noDeviceSelect, bool skipModelCheck);

    /** The controller's work area (`kGetPatchInfoFromTree`), or null. */
    PatchInfoFromTree* currentWorkArea() const;
    /** The work area's source kind; 4 without a work area. */
    int currentKind() const;

    void setPatchChangeListener (PatchChangeReceivedListener* l) noexcept   { patchChangeListener = l; }
    PatchChangeReceivedListener* getPatchChangeListener() const noexcept    { return patchChangeListener; }

    /** The edited patch goes back into the shown group before the selection leaves it. */
    void writeBackBeforeLeaving();

    void rememberProgram();
    int getRememberedProgram() const noexcept                 { return rememberedProgram; }
    bool isProgramRemembered() const noexcept                 { return programRemembered; }
    void setRestoringRebuild (bool b) noexcept                { restoringRebuild = b; }
    bool isRestoringRebuild() const noexcept                  { return restoringRebuild; }
    bool isEditedFlagSet();
    bool isChangedByDevice();

    /** Index steps for keyboard movement in a grid; see the header of the .cpp for the rules. */
    static int gridStepBack (int perLine, int index, int count, bool flag);
    static int gridStepForwardAcross (int lines, int index, int count, bool flag);
    static int gridStepForward (int perLine, int index, int count, bool flag);
    static int gridStepBackAcross (int lines, int index, int count, bool flag);
    /** The scroll offset that brings the index's line into view in a component of that height. */
    static int scrollOffsetToShow (int index, int offset, int divisor, int modulus, int cellSize,
                                   int margin, bool byDivision, const juce::Component& component);

    //==============================================================================
    // The shown set. Held weakly: the library tree owns it and may delete it at any time.
    PatchSet* getShownSet() const noexcept;
    void setShownSet (PatchSet* set) noexcept;

    //==============================================================================
    // One-shot and state flags (message thread unless atomic).
    void setSkipNextSelection (bool b) noexcept               { skipNextSelection = b; }
    bool isSkipNextSelection() const noexcept                 { return skipNextSelection; }
    void setSkipEditorReset (bool b) noexcept                 { skipEditorReset = b; }
    /** The next rebuild picks its current patch again, even when it shows the same group on the
        same patch: that slot's patch was replaced behind the view (a store from the tree). */
    void reselectOnNextRebuild() noexcept                     { reselectNext = true; }
    bool takeReselectOnNextRebuild() noexcept                 { return std::exchange (reselectNext, false); }
    bool isSkipEditorReset() const noexcept                   { return skipEditorReset.load(); }
    void setSkipWriteBack (bool b) noexcept                   { skipWriteBack = b; }
    bool isSkipWriteBack() const noexcept                     { return skipWriteBack; }
    void setSkipWriteBackCheckOnce (bool b) noexcept          { skipWriteBackCheckOnce = b; }
    bool isSkipWriteBackCheckOnce() const noexcept            { return skipWriteBackCheckOnce; }
    void setSkipWriteBackAfterMove (bool b) noexcept          { skipWriteBackAfterMove = b; }
    bool isDevicePatchChanged() const noexcept                { return devicePatchChanged.load(); }
    void clearDevicePatchChanged() noexcept                   { devicePatchChanged = false; }
    void setInternalDragActive (bool b) noexcept              { internalDragActive = b; }
    bool isInternalDragActive() const noexcept                { return internalDragActive.load(); }
    bool isDragCancelPending() const noexcept                 { return dragCancelPending.load(); }
    void setContextMenuOpen (bool b) noexcept                 { contextMenuOpen = b; }
    bool isContextMenuOpen() const noexcept                   { return contextMenuOpen; }
    void setRestoring (bool b, int index = kNoPatch) noexcept { restoring = b; restoredIndex = index; }
    bool isRestoring() const noexcept                         { return restoring; }
    /** The index an undo or redo restored; the rebuild selects it. */
    int getRestoredIndex() const noexcept                     { return restoredIndex; }
    void setImporting (bool b) noexcept                       { importing = b; }
    void setUndoPointTaken (bool b) noexcept                  { undoPointTaken = b; }

    /** Signalled by every response from the current pedal; the store waits on it. */
    juce::WaitableEvent& getReplyEvent() noexcept             { return replyEvent; }
    juce::CriticalSection& getViewLock() noexcept             { return viewLock; }
    InstController* getController() const noexcept            { return controller; }
    const Menu& getMenuItem (int i) const                     { return menuItems[juce::jlimit (0, kNumMenuItems - 1, i)]; }

    /** The invisible source component of the running internal drag (owned here; JUCE ends a drag
        when its source goes). Null when none runs. */
    juce::Component* getDragSource() const noexcept           { return dragSource.get(); }
    /** Makes a new drag source (deleting the previous one) and returns it. */
    juce::Component* makeDragSource (const juce::String& description);
    /** Ends the running internal drag by deleting its source. */
    void cancelInternalDrag();

    //==============================================================================
    // Storing, files, clipboard and undo points. Declared here; their bodies live beside the
    // storing code (SP_PatchViewBaseStore.cpp), all but the two the area needs already.
    /** 0 when stored (a pedal that does not answer the store within its wait is taken to have
        stored, with a log line); 1 when nothing was stored or the pedal answered with an error
        status (reported). */
    int storeToSlot (int index, const juce::String& name, bool noEditorReload, bool bufferAlreadySent);
    /** Writes the group to its file, whole or not at all; false (reported) when it could not,
        false without a path. */
    bool saveSetToFile (PatchSet* set);
    /** The shown group as it is now, kept before a change that goes to the pedal; null unless
        a pedal's area is shown. */
    std::unique_ptr<PatchSet> keepAreaBeforeChange() const;
    /** The shown pedal area (whole, or the slots first to last) goes to the pedal. A write that
        stops part way leaves the area showing what the pedal holds, `before` being the group
        before the change (see the main component's userAreaRestoreFailed). */
    void writeSetToDevice (const PatchSet* before = nullptr);
    void writeRangeToDevice (int first, int last, const PatchSet* before = nullptr);
    void resendEditBufferAndCC75();
    void initialisePatch (PatchData* patch);
    void reselectAfterInitialise (int index);
    void writeBackAfterMove();
    /** The patch being edited was moved to `index` of the shown group: the pedal's program, the
        editor's patch number and the slot a store goes to follow it there, and on the pedal's
        area the pedal plays the editor's buffer again. The editor keeps what it shows. */
    void followMovedPatch (int index);
    void exportPatchToFile (const juce::String& name, int index);
    int importPatchFileInto (int index);
    int importFileIntoSlot (const juce::String& path, int index);
    /** A patch (of the model its flags name) made fit for a slot of the group: converted to the
        group's model when the two share no model bit, then, on a pedal's area, checked against
        the pedal's firmware with the group's flags (command 117; the controller explains a
        refusal). False when the pedal would refuse it. Imports and pastes of every view. */
    bool convertForShownGroup (PatchData& patch, const PatchSet& group);
    void readDroppedFileNames (const juce::String& path, juce::String& patchName, juce::String& fileName);
    /** The store dialog for a dropped file; the chosen slot, or -1 when cancelled. */
    int askDropTarget (int slot, int fileCount, const juce::String& patchName, const juce::String& fileName, bool& applyAll);
    void selectOnDeviceAfterDrop (int index);
    void exportSelectionForDrag (const juce::Array<int>& indices);
    const juce::StringArray& getDragFiles() const noexcept    { return dragFiles; }
    /** Starts the system's drag of the drag files; returns at once, the drag ends in a callback.
        Nothing while one runs, so a gesture starts one drag however often the pointer moves. */
    void startExternalDrag();
    bool isExternalDragRunning() const noexcept               { return externalDragRunning; }
    /** A drag that leaves the window by less than this at the bottom stays inside. */
    static constexpr int kBelowWindowMargin = 20;
    bool isOutsideMainWindow (int screenX, int screenY);
    void buildContextMenu (juce::PopupMenu& menu);
    /** Runs the context-menu item of that id: 1 copy, 2 paste, 3 initialise, 4 import, 5 export,
        6 rename; any other id (0: none chosen) does nothing. */
    void runMenuResult (int item);
    /** The view's menu states (the area's menu answer); all enabled here. */
    virtual void getMenuStates (AllMenu& states);
    void clearClipboard();
    void addToClipboard (const juce::String& text, const PatchData& patch);
    void copyClipboardToController();
    void loadClipboardFromController();
    const juce::OwnedArray<PatchData>& getClipboard() const noexcept { return clipboard; }
    void markUndoPoint();
    void undoPointIfEditorModified();
    void clearEditorModified();
    juce::String shownPatchExtension();

    /** A patch name made fit for a file name: separators, "..", control characters and a
        leading "~" replaced; "No Name" when nothing is left. */
    static juce::String fileSafeName (const juce::String& name);
    /** The file of that (file-safe) name and extension in the folder; an empty File when it would
        lie outside it. */
    static juce::File fileInFolder (const juce::File& folder, const juce::String& name, const juce::String& extension);
    /** Name characters a store sends: 8 for the R4 family, 10 for the others. */
    static int nameLengthOfModel (juce::uint32 modelFlags) noexcept;

    /** What the work area shows, read under its lock in one go. */
    struct ShownArea
    {
        PatchInfoFromTree* workArea = nullptr;
        PatchSet* set = nullptr;
        int kind = PatchInfoFromTree::kNothingSelected;
        int area = 0;
        juce::uint32 modelFlags = 0;
        bool selectDevicePatch = false;
        /** A group the views may change: a PC group, or a pedal's User Area. */
        bool isWritable() const noexcept;
    };
    ShownArea readShownArea() const;
    /** A write of the shown pedal area stopped part way: the main component makes the area show
        what the pedal holds (without `before`, nothing changes). */
    void restoreFailed (PatchSet& set, const PatchSet* before, int first, int last);

    // juce::Component
    bool keyPressed (const juce::KeyPress&) override;
    // juce::Timer
    void timerCallback() override;

protected:
    /** How Delete is taken by a grid view's editing keys. */
    enum class DeleteKey { withoutModifiers, withAnyModifiers };
    /** The editing keys the grid views share: Ctrl+C copies; Ctrl+V pastes into at most one
        selected patch and Delete initialises, both only where the shown group takes writes;
        Ctrl+Z and Ctrl+Y undo and redo the work area. False for any other key (the menus'
        shortcuts). Message thread, no lock held. */
    bool runEditingKey (const juce::KeyPress& key, bool writable, bool oneSelectedAtMost, DeleteKey deleteKey);

    /** The posted part of a pedal patch change, on the message thread. */
    void onDevicePatchChange (int program, int bank);
    /** True when the event came in on the current pedal's input. Any thread. */
    bool isFromCurrentPedal (const MidiRecvEv& event) const;
    /** True while the main component's drag-and-drop container runs a drag. */
    bool isInternalDragRunning() const;

    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;
    /** The work area is a pedal area and the pedal's global flag is off. */
    bool isDeviceAreaWithoutGlobalFlag();

    InstController* controller = nullptr;
    juce::OwnedArray<PatchData> clipboard;
    juce::StringArray clipboardNames;
    juce::StringArray dragFiles;
    Menu menuItems[kNumMenuItems];

private:
    bool devicePatchDiffers (CurrentData* current, int index, int area) const;
    void loadIntoEditBuffer (CurrentData* current, PatchData* patch);
    void undoPointBeforeSelect (int index, int previous);
    void undoPointAfterSelect (int index, int previous);

    juce::WeakReference<PatchSet> shownSet;
    PatchChangeReceivedListener* patchChangeListener = nullptr;

    bool skipNextSelection = false;
    bool reselectNext = false;
    bool skipWriteBackCheckOnce = false;
    bool skipWriteBackAfterMove = false;
    bool contextMenuOpen = false;
    bool skipWriteBack = false;
    bool restoring = false;
    int restoredIndex = kNoPatch;
    bool undoPointTaken = false;
    int rememberedProgram = 0;
    bool programRemembered = false;
    bool importing = false;
    bool restoringRebuild = false;

    // Written on the MIDI input thread.
    std::atomic<bool> devicePatchChanged { false };
    std::atomic<bool> internalDragActive { false };
    std::atomic<bool> dragCancelPending { false };
    std::atomic<bool> skipEditorReset { false };

    juce::CriticalSection viewLock;
    juce::WaitableEvent replyEvent { true };
    /** The status of the pedal's answer to the last store (set before the reply event, which
        every response signals); kNoReply until it comes. */
    static constexpr int kNoReply = -1;
    std::atomic<int> lastReplyStatus { kNoReply };
    bool externalDragRunning = false;
    std::unique_ptr<juce::Component> dragSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_PatchViewBase)
};
} // namespace T913
