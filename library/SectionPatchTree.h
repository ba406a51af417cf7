#pragma once

#include "core/PatchSet.h"
#include "base/WholeFileCopy.h"
#include "controller/AllMenu.h"
#include "guiservices/FileDragAndDropListener.h"
#include "library/SP_TreeItem.h"
#include "library/SP_TreeItemKey.h"
#include "library/SectionPatchTree_MachineManager.h"
#include "library/WebDirectoryManager.h"
#include "views/widgets/ModalEditLabel.h"
#include "controller/ControllerCalls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace T913
{
class CurrentData;
class DirectoryManager;
class EditBuf;
class InstController;
class MidiRecvEv;
class PatchData;
class PatchSet;
class SP_StoreAs;
class SectionPatchTree_Machine;
class SP_TreeItemOnlineFile;

/** The library tree area of the main window: a 28-pixel header with its title and a menu
    button, and below it the tree of the connected pedals, the PC library and the online
    library. Created and laid out by the main component, which owns it as a child.

    The panel is the listener of every item: a click or an opening decides which patch group the
    controller's work area shows (the only writer of the work area is this panel), a popup command
    creates folders and groups. It keeps the openness of the items, the current item, the item
    being renamed and the item on the tree's clipboard across every rebuild, by their keys.

    The work area never points at a group that goes away: before the library deletes or rescans
    groups, and before the items are rebuilt, the work area lets go of its group, and the group
    shown is published again afterwards (found anew by its path).

    Message thread, except handleMidiEvent (MIDI input thread). */
class SectionPatchTree : public juce::Component,
                         public juce::DragAndDropTarget,
                         public FileDragAndDropListener,
                         public SP_TreeListener,
                         public ModalEditLabelListener,
                         private juce::Button::Listener,
                         private juce::AsyncUpdater,
                         private juce::MultiTimer
{
public:
    static constexpr int kHeaderHeight = 28;
    static constexpr int kNumItemIcons = 20;

    explicit SectionPatchTree (InstController& controller);
    ~SectionPatchTree() override;

    //==============================================================================
    // What the main component and the menus call.

    /** Update bit 0x40: the device part of the tree follows the device list. */
    void updateDevices();
    /** Set by the main component: patches dropped on a group were stored into it, which is then
        shown (perhaps on the very cell the patch view showed before). Message thread. */
    std::function<void()> patchesStored;
    /** MIDI input thread; the event stays the caller's. Only the current pedal's events count:
        a name character is written into its edit buffer here, under the buffer's lock; patch
        changes, stores and swaps go to the message thread with copies of their values (and wait
        there while a pedal area is being read). */
    void handleMidiEvent (const MidiRecvEv& event);
    /** Command 95: the group of the current pedal's User Area, or null. */
    PatchSet* getUserAreaPatchSet() const;
    PatchSet* getPresetAreaPatchSet() const;
    /** Command 96: a pedal's area item (not the pedal's node) is selected. */
    bool isDeviceAreaSelected() const;
    /** Command 100: shows the current pedal's User Area at the program. */
    void showDeviceUserArea (int program);
    /** After a restore of the current pedal's User Area group (slots first to last) that failed
        part way: the area shows what the pedal holds and says so. It is read again, or, when the
        pedal does not answer that either, the slots of the range that the pedal did not
        acknowledge get back their patches from `before`. Nothing for another group. */
    void showUserAreaAfterFailedRestore (PatchSet& set, const PatchSet& before, int first, int last);
    /** Command 99: selects and shows the group the patch belongs to, while that group exists. */
    void selectPatchGroupOf (PatchData* patch);
    /** Command 28: the tree's clipboard forgets its item. */
    void clearCopiedItem();
    void clearDropHighlight (bool forget, bool repaint);
    /** The settings' CheckDevices entries, one 0 or 1 per model family; the roots are rebuilt. */
    void setEnabledModels (const juce::Array<int>& checks);
    const juce::Array<int>& getEnabledModels() const noexcept { return enabledModels; }
    /** The enable states of the main menu while the tree has the focus. */
    AllMenu getMenuState() const;
    SP_TreeItem* getSelectedItem() const;
    void scrollToSelectedItem();

    /** The pedal notifications, as the main component passes them on. */
    void added (int kind, CurrentData* current);
    void removed (int kind, CurrentData* current, int removedId);
    void currentChanged (int kind, CurrentData* current);

    //==============================================================================
    // The pedals' part of the tree (SectionPatchTreeDevices.cpp).

    /** The first build of the device nodes, at the first device-list update. */
    void buildDevicePart();
    /** Reads an area of the current pedal into a new group (set null), or stores a given group:
        named "User Patch"/"Preset Patch", written to its Temporary file and read back from it.
        False, set null, when the read failed. Holds deviceReadLock throughout, the progress
        window's modal loop included. */
    bool readDeviceArea (PatchSet*& set, const juce::String& title, int area, bool showError);
    /** The work area after a pedal's patch change: its area's group, the pedal's patch chosen. */
    void publishDeviceArea (PatchSet* set, int program, int area);
    /** The pedal that became current changed patches meanwhile: its edit buffer is stored or
        dropped (asked, unless the global flag says), and its User Area read again. */
    bool refreshCurrentDeviceUserArea (int deviceId, bool& stored);
    /** Before the current User Area is left: an edit buffer the pedal changed is stored on it
        (R6, R9, R6v2 family with the global flag); true when that took the place of the save. */
    bool storeChangedEditBuffer();
    /** Patch 0 of the current User Area into the pedal and its edit buffer. */
    void loadFirstUserPatch();
    /** Before a node goes: the work area and the keys let go of it and its areas. */
    void aboutToRemoveNode (SectionPatchTree_Machine* node);
    SectionPatchTree_MachineManager& getMachineManager() noexcept { return machineManager; }
    /** The store dialog of a drop onto the tree while it is open (a pedal's patch change
        cancels it); null when none is. */
    void setOpenStoreDialog (SP_StoreAs* dialog);
    bool isRefreshing() const noexcept                         { return refreshing; }

    //==============================================================================
    // The Temporary area (SP_TreeItemTemporary.cpp).

    /** The Temporary root with the command line's group file, or null when it names none that
        loads; out: the model flags of the file loaded. */
    SP_TreeItem* createTemporaryRoot (int& modelFlags);
    /** A single-patch file wrapped into a new group of the Converted folder; false when that
        could not be made. */
    bool convertPatchFileToGroup (const juce::String& patchFile, juce::String& groupPath);
    SP_TreeItem* getTemporaryRoot() const noexcept             { return temporaryRoot; }

    //==============================================================================
    // SP_TreeListener
    bool itemClicked (SP_TreeItem* item, int flag) override;
    bool itemOpened (SP_TreeItem* item) override;
    /** A popup entry's or the main menu's command on the item: 1001 eject, 2000 new folder,
        2001 new patch group, 2002 copy, 2003 paste, 2004 delete, 2005 rename, 2006 export,
        2007 import, 2009 cut; other ids only update the menu button and repaint. */
    void performCommand (SP_TreeItem* item, int commandId, int now) override;
    void startRename (SP_TreeItem* item) override;
    bool isModelConnected (int modelFlags) override;
    /** False while the tree's clipboard is empty; else the paste rule for its item. */
    bool canPasteInto (SP_TreeItem* target) override;
    /** While an R4-family pedal is in its global mode the selection cannot leave its areas. */
    bool canChangeSelectionTo (SP_TreeItem* item) override;
    int showPopup (SP_TreeItem* item, juce::PopupMenu& menu) override;
    void setSelectedArea (int area) override                  { selectedArea = area; }
    void setSelectedAreaDevice (int id) override              { selectedAreaDevice = id; }
    int getFocusSection() override;
    bool isTemporaryFile (SP_TreeItem* item) override         { return isTemporaryFileItem (item); }

    // ModalEditLabelListener: the rename label.
    bool textChangeRequested (ModalEditLabel* label, const juce::String& newName) override;
    void editFinished (ModalEditLabel* label) override;

    // FileDragAndDropListener: files from the desktop (SectionPatchTreeDesktop.cpp).
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // juce::DragAndDropTarget: tree items and the views' patches (SectionPatchTreeDrop.cpp).
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    //==============================================================================
    // The placement rules of drops and of the tree's paste. Both items must be tree items.

    /** A dragged item onto a target item. */
    static bool canDropItemOn (SP_TreeItem* dragged, SP_TreeItem* target);
    /** The clipboard's item pasted into a target item. */
    static bool canPasteItemInto (SP_TreeItem* clipboard, SP_TreeItem* target);
    /** Patches of the selected item's group dropped onto a target item; a selected item that is
        not a tree item does not restrict the drop. */
    static bool canDropPatchesOn (SP_TreeItem* selected, SP_TreeItem* target);

    //==============================================================================
    // The tree's commands (SectionPatchTreeCommands.cpp).
    void pasteInto (SP_TreeItem* target, bool now);
    void deleteItem (SP_TreeItem* item, bool ask, bool now);
    void exportGroup (SP_TreeItem* item);
    void importGroup (SP_TreeItem* item, bool now);
    void importIntoUserArea (SP_TreeItem* userArea, const juce::String& path);
    AllMenu menuStateFromItem (SP_TreeItem* item) const;
    /** Ctrl+C, Ctrl+V, Ctrl+X and Delete on the selected item. */
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    // Drops (SectionPatchTreeDrop.cpp).
    /** The dragged group file (or area) placed beside the reference item, at its insert marker. */
    bool moveGroupBeside (SP_TreeItem* dragged, SP_TreeItem* reference);
    /** A pedal area's copy in the library takes its file's name as the group's name. */
    void nameAreaCopyAfterItsFile (const juce::File& copied);
    void clearInsertMarker (bool forget);
    /** A patch change of the pedal ends a drag over the tree, on the next turn of the loop. */
    void requestDragCancel();
    bool isDragInProgress() const noexcept                     { return dragInProgress; }
    SP_TreeItem* getDropHighlightItem() const noexcept         { return dropHighlightItem.get(); }
    SP_TreeItem* getInsertTargetItem() const noexcept          { return insertTargetItem.get(); }
    SP_TreeItem* getFileDropHighlightItem() const noexcept     { return fileDropHighlightItem.get(); }
    static constexpr int kDragCancelTimer = 10000;

    //==============================================================================
    // Patches dropped on the tree (SectionPatchTreeStore.cpp).
    /** Stores the dragged patches (indices of the shown group) into the group under y. */
    void storeDroppedPatches (const juce::Array<int>& draggedIndices, int dropY);
    /** The name of the pedal that holds a pedal area item; empty for every other item. */
    juce::String deviceNameOf (SP_TreeItem* item) const;
    void convertStoredPatch (PatchData& patch, int sourceModelFlags, int targetModelFlags);

    //==============================================================================
    // Files from and to the desktop (SectionPatchTreeDesktop.cpp).
    bool canDropFileOn (SP_TreeItem* item, const juce::String& file);
    void dropFilesOnDeviceArea (const juce::StringArray& files, SP_TreeItem* target, const juce::String& modelName);
    void dropFilesOnFolder (const juce::StringArray& files, SP_TreeItem* target);
    void dropFilesOnGroupFile (const juce::StringArray& files, SP_TreeItem* target, const juce::String& modelName);
    void importGroupFilesIntoFolder (SP_TreeItem* target, const juce::StringArray& files);
    void importGroupFileIntoUserArea (const juce::String& file, SP_TreeItem* target);
    void storeDroppedPatchFiles (SP_TreeItem* target, const juce::StringArray& files);
    /** The selected group copied into the ExtractTmp folder under its (file-safe) name, for a
        drag out to the desktop; false when there is none to hand out. */
    bool prepareDragOutFile (juce::String& outPath);
    /** A file over this size is no patch file of ours and is never read by a drag. */
    static constexpr juce::int64 kMaxDroppedFileSize = 8 * 1024 * 1024;

    //==============================================================================
    // The roots.
    void buildRoots();
    /** Rebuilds the PC, Temporary and online roots; openness, the three keys and the selection
        stay (the PC root is selected when the current item is gone). */
    void rebuildRoots();
    /** Rebuilds every item below the PC root from the library; openness and keys stay. */
    void rebuildPCSubtree();
    /** Adds the library's folders and groups below the PC root item. */
    void fillPCRoot (SP_TreeItem* pcRoot);
    /** The PC root's children, built on its first click or opening, and the root opened. While
        the library's groups are still being read (the start reads them on worker threads), this
        takes them in (reading with the workers) for Timeouts::libraryReadWaitMs; a library not
        read by then is built, and the root opened, once the reads are done, the message loop
        going on meanwhile. True when they are built (the item's children-built flag). */
    bool buildPCRootWhenRead (SP_TreeItem* pcRoot);
    /** The wait for the library's reads: looks every kLibraryReadPollMs. */
    void libraryReadTimerFired();
    static constexpr int kLibraryReadTimer = 10001;
    static constexpr int kLibraryReadPollMs = 10;

    /** Popup ids 2000 and 2001 on an item: a new folder or patch group where the item stands. */
    void newFolderCommand (SP_TreeItem* item, bool selectNow);
    void newPatchGroupCommand (SP_TreeItem* item, bool selectNow);

    //==============================================================================
    // Copies onto the library's items (the tree's paste and drops call these).

    /** A file or folder item (or a pedal area) onto a folder, the PC root or a file (into the
        file's folder); out path: the new file or folder. The pedal is parked on program 127
        afterwards (command 66) unless the target is a pedal's area. */
    bool copyItemOnto (SP_TreeItem* source, SP_TreeItem* target, juce::String& newPath);
    bool copyGroupFileInto (SP_TreeItem* targetFolder, SP_TreeItem* source, juce::String& newPath);
    bool copyFolderItemInto (SP_TreeItem* targetFolder, SP_TreeItem* sourceFolder, juce::String& newPath);
    /** The copying half of a folder's move (0 copied, 1 failed, 2 only reordered, 3 not a
        folder); the index is the reference item's place among its folder siblings. */
    int moveFolderItemInto (SP_TreeItem* targetFolder, SP_TreeItem* sourceFolder, juce::String& newPath,
                            SP_TreeItem* reference, bool after);
    /** The source's patches into the target's group, converted to its model, slot by slot as far
        as both go; then the target's group is written to its file. */
    void copyPatchesIntoArea (SP_TreeItem* targetArea, SP_TreeItem* source);
    /** The file name a copy of the source gets in the folder. */
    juce::String copyTargetFileName (SP_TreeItem* source, const juce::String& targetFolderPath);

    /** Writes the group to its own file (or to the path), whole or not at all, and posts an
        update of the patch view when asked; false, logged, when it could not be written. */
    bool saveSet (PatchSet* set, bool postUpdate);
    bool saveSetToFile (PatchSet* set, const juce::String& path, bool postUpdate);

    //==============================================================================
    // The work area.

    /** One publication of the work area, in the tree's terms. */
    struct Publication
    {
        PatchSet* set = nullptr;
        int program = 0;
        int sourceKind = 0;
        int spareA = -1, spareB = -1;
        int modelFlagsIfNoSet = 0;
        int listKind = 0;
        int area = 0;
        int deviceId = -1;
        bool selectDevicePatch = false;
        bool editorFollows = true;
        bool noUpdate = false;
        bool hideTitle = false;
        juce::String onlineName;
        bool downloaded = false;
        /** After a pedal's event: the online name, the downloaded flag and (without a group) the
            model flags stay, and the editor is not expanded. */
        bool fromPedalEvent = false;
    };
    /** Fills the whole work area under its lock, then the commands that follow a new group. */
    void publishWorkArea (const Publication& publication);
    void publishItemGroup (PatchSet* set, int program, int sourceKind, bool editorFollows, int area, bool hideTitle);
    void publishEmptyWorkArea (int sourceKind, const juce::String& onlineName = {});
    /** The group of the current pedal's bank area. */
    void showCurrentDeviceArea (bool selectDevicePatch);
    /** The work area lets go of a group of the library, the Temporary area or the online library,
        which a rebuild or a library operation may delete (nothing is posted). */
    void clearWorkAreaPatchSet();

    //==============================================================================
    // Helpers that the tree's parts share.
    void cancelRename();
    void setRenameCancelRequest (bool request);
    bool isRenameCancelRequested() const noexcept              { return renameCancelRequest; }
    void saveKeys();
    void restoreKeys();
    /** Each key that names the item forgets it; called before an item goes. */
    void forgetItem (SP_TreeItem* item);
    void openParents (SP_TreeItem* item);
    /** Opens the item's parents, selects it alone, reports the click and scrolls to it. */
    void selectAndShowItem (SP_TreeItem* item);
    /** now: rebuilds the PC subtree and selects the item of the path (the PC root when there is
        none); otherwise the same happens on the next turn of the message loop. */
    void showItemByPath (const juce::String& path, bool now);
    /** Selects the item alone as the current one; its pedal may become current. */
    void selectAsCurrent (SP_TreeItem* item);
    void updateUiEnabled();
    void scrollItemIntoView (SP_TreeItem* item);
    void setRebuildingRoots()                                  { rebuildingRoots = true; }
    void sendProgram127UnlessRebuilding();
    /** Runs the display check of the model when the tree does not show it (command 128). */
    void ensureModelShown (int modelFlags);
    /** Opens the rename label over the item. */
    void beginRename (SP_TreeItem* item);
    /** The tree's clipboard (copy and cut of folders, files and areas). */
    void copyItem (SP_TreeItem* item);
    void cutItem (SP_TreeItem* item);
    const juce::String& getClipboardPath() const noexcept      { return clipboardKey.getPath(); }
    const juce::String& getCurrentPath() const noexcept        { return currentKey.getPath(); }
    const juce::String& getRenamePath() const noexcept         { return renameKey.getPath(); }

    /** Models shown in the tree; pedals by model (5.122's choices). */
    bool isModelEnabled (int modelFlags) const;
    int idForModel (int modelMask, bool ask) const;
    CurrentData* getDeviceForModel (int modelMask) const;

    //==============================================================================
    // The online library (SectionPatchTreeOnline.cpp): its root, one folder per model shown,
    // each filled from the model's catalogue on its first opening or click, and the sets
    // downloaded on their first click behind the progress window.

    /** The online root with its model folders, not yet in the tree. */
    SP_TreeItem* createOnlineRoot();
    /** One folder per model shown, in the models' order. */
    void addOnlineModelFolders (juce::TreeViewItem* onlineRoot);
    void addOnlineModelFolder (juce::TreeViewItem* parent, int modelFlags, const juce::String& labelKey,
                               const juce::String& modelCode);
    /** True for a model folder whose model the tree shows. */
    bool isModelFolderShown (juce::TreeViewItem* item) const;
    /** Fetches the folder's catalogue, waiting for it without dispatching messages, and makes one
        item per set; false (the folder empty) when the catalogue could not be read, with the
        "cannot connect" message when the fetch failed. */
    bool fillOnlineModelFolder (juce::TreeViewItem* folder);
    /** The clicks on the kinds 500, 550, 600 and 610. */
    bool onOnlineItemClicked (SP_TreeItem* item);
    /** Downloads the set's files behind the progress window and, back on the message thread,
        gives the item what the download brought (its own copy of the first group, the first
        file's path, kind 600) and rescans the online library's root; a failed file shows the
        "cannot connect" message and closes the online root at the next turn. The item's group
        afterwards: null when it has none or went away meanwhile. */
    PatchSet* downloadOnlineSet (SP_TreeItem* item);
    /** True while a set download runs. */
    bool isOnlineDownloadBusy() const noexcept                 { return onlineBusy.load(); }
    /** "R9 > Set name": what the views' title shows for an online item; empty for none. */
    juce::String onlineLocationText (SP_TreeItem* item) const;
    SP_TreeItem* getOnlineRoot() const noexcept                { return onlineRoot; }
    bool isOnlineFailurePending() const noexcept               { return onlineFailed; }

    //==============================================================================
    // Lookups.
    static SP_TreeItem* findItemByPath (juce::TreeViewItem* from, const juce::String& path);
    static int indexOfSubItem (juce::TreeViewItem* parent, juce::TreeViewItem* item);
    SP_TreeItem* itemAt (int y) const;
    CurrentData* getCurrentData() const;
    CurrentData* findCurrentDataById (int id) const;
    EditBuf* getCurrentEditBuf() const;
    void setPendingDeviceItem (SP_TreeItem* item);
    SP_TreeItem* getPendingDeviceItem() const;
    void rememberDeviceItem (SP_TreeItem* item, int deviceId);
    void forgetDeviceItem (int deviceId);
    bool findRememberedDevice (SP_TreeItem* item, int& outId) const;

    juce::TreeView* getTreeView() const noexcept               { return treeView.get(); }
    SP_TreeItem* getRootItem() const noexcept                  { return rootItem.get(); }
    SP_TreeItem* getPCRoot() const noexcept                    { return pcRoot; }
    juce::ImageButton& getMenuButton() noexcept                { return menuButton; }
    ModalEditLabel* getRenameLabel() const noexcept            { return renameLabel.get(); }
    const TreeIcons& getItemIcons() const noexcept             { return itemIcons; }
    bool wasLastClickHandled() const noexcept                  { return lastClickHandled; }
    bool isReselectPending() const noexcept                    { return reselectPending; }

    /** Where an item's popup opens: nothing (at the mouse) while the mouse is over the panel,
        else the screen point right of the item's label. */
    std::optional<juce::Point<int>> popupPointFor (SP_TreeItem* item, juce::Point<int> mouseInPanel) const;
    void updateMenuButtonVisibility (int x, int y);
    void layoutChildren();

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override                                    { layoutChildren(); }
    void parentSizeChanged() override                          { layoutChildren(); }
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    /** Brackets a library operation that may delete or rescan groups: the work area lets go of
        its group first, and the group shown is published again afterwards, found anew by its
        path. */
    class LibraryChange
    {
    public:
        explicit LibraryChange (SectionPatchTree& t) : tree (t)  { tree.clearWorkAreaPatchSet(); }
        ~LibraryChange()                                         { tree.republishIfReleased(); }

    private:
        SectionPatchTree& tree;
        JUCE_DECLARE_NON_COPYABLE (LibraryChange)
    };

    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;
    /** The item of the drag's source: the tree view's selected item for the tree view, else
        null; whether the source is a patch view (or a sort table of one). */
    bool isPatchViewSource (const SourceDetails& details) const;
    juce::Point<int> dragPointInPanel (const SourceDetails& details) const;
    void dropTreeItem (SP_TreeItem* dragged, int y);
    /** A file dragged in, read once per drag: whether it loads, and its model. */
    struct DroppedFile
    {
        bool isGroup = false, isPatch = false, loads = false;
        juce::uint32 modelFlags = 0;
    };
    const DroppedFile& examineDroppedFile (const juce::String& file);
    void forgetDroppedFiles()                                  { droppedFiles.clear(); }
    /** Selects, shows and publishes the group of the path after patches were stored into it. */
    void showStoredGroup (const juce::String& path, bool userArea, int program);
    /** Writes the stored slots of a User Area to its pedal, the pedal made current first (and
        its edit buffer set to the patch at its last program, when asked). `before` is the group
        as it was before the store: a failed write shows what the pedal holds. */
    void writeStoredRangeToDevice (SP_TreeItem* userArea, PatchSet* set, const PatchSet& before, int lowest, int highest,
                                   bool setEditBuffer);
    /** The node of a pedal area item, or null. */
    SP_TreeItem* deviceNodeOf (SP_TreeItem* item) const;
    /** The User Area item of a pedal's node, or null. */
    SP_TreeItem* userAreaOfNode (SP_TreeItem* node) const;
    /** True while the tree's own drag of a group to the desktop runs. */
    bool externalDragRunning = false;
    CurrentData* deviceDataOf (SP_TreeItem* item) const;
    /** The requests kept for the next turn of the message loop, in their order. */
    void handleAsyncUpdate() override;

    void createMenuButton();
    void loadItemIcons();
    std::unique_ptr<SP_TreeItem> createRootItem();
    SP_TreeItem* createPCRoot();
    /** The controller's commands by name; nothing is sent without a controller. */
    ControllerCalls calls() const;
    DirectoryManager* getLibraryRoot() const;
    void showMessage (const char* key);
    /** The box of a refused copy, move, rename or delete: the text of `key`, then the reason in
        the user's words ("The disk is full."); the details go to the log. One box per refusal. */
    void showFailure (const char* key, const CopyResult& why);

    /** Runs the popup of an item and its command, the item looked up again after the menu. */
    void runItemPopup (SP_TreeItem* item);
    void addFolderItem (juce::TreeViewItem* parent, DirectoryManager* folder);
    void addGroupItems (juce::TreeViewItem* parent, DirectoryManager* folder);
    /** Selects the item alone without the selection guard (the program's own choice). */
    void selectAlone (SP_TreeItem* item);
    void saveLeftGroup();
    /** Whether the program changed the group since this panel showed it (a group not shown by it
        counts as changed). */
    bool changedSinceShown (PatchSet* set);
    /** The left group's file changed on disk while the group was shown and changed here, and
        the program's copy was written beside it (copyFile): the copy is listed as a new group in
        the item's folder and the user is told. */
    void listKeptCopy (SP_TreeItem* item, const juce::File& copyFile);
    /** The group of a file item, published as a PC or Temporary group. */
    void publishFileItem (SP_TreeItem* file);
    void clickGroupFile (SP_TreeItem* file);
    /** Kinds 100, 110 and 120: a click and a node's first opening. */
    void clickDeviceItem (SP_TreeItem* item);
    bool openDeviceNode (SP_TreeItem* node);
    /** A group onto a User Area: its pedal gets the patches (made current first). */
    bool copyOntoUserArea (SP_TreeItem* source, SP_TreeItem* target);
    /** Writes the current User Area's group, which holds the new patches, into its pedal; true
        when the restore succeeded. After a failed one the area shows what the pedal holds
        (showUserAreaAfterFailedRestore). */
    bool restoreUserArea (PatchSet& set, const PatchSet& before);
    /** The part of a pedal event that runs on the message thread, with the event's values. */
    struct DeviceEvent
    {
        int type = 0;
        int deviceId = -1;
        int first = 0, second = 0;
    };
    void handleDeviceEvent (const DeviceEvent& event);
    void runQueuedDeviceEvents();
    /** The command-line file of the Temporary area, or empty. */
    juce::String commandLineFile() const;
    /** After the work area let go of its group: the current item's group is published again. */
    void republishIfReleased();

    /** An opening of a model folder; false leaves it not filled (and closed). */
    bool onlineFolderOpened (SP_TreeItem* folder);
    /** The online item's group (a downloaded set) or an empty online work area, titled with the
        item's place. */
    void publishOnlineItem (SP_TreeItem* item);
    /** Deletes the parent's sub-items: the keys that name one of them are forgotten first, and a
        group of theirs that the work area shows is let go (and the current item's published). */
    void deleteOnlineItemsBelow (SP_TreeItem* parent);
    /** After a failed set download: the online root closed and made anew, the PC root shown. */
    void resetOnlineRootAfterFailure();
    juce::String onlineHost() const;

    InstController& controller;
    /** Asks the settings' host at each catalogue fetch; its threads are joined when it goes. */
    WebDirectoryManager onlineManager;
    SectionPatchTree_MachineManager machineManager;

    std::unique_ptr<juce::TreeView> treeView;
    std::unique_ptr<SP_TreeItem> rootItem;
    SP_TreeItem* pcRoot = nullptr;
    SP_TreeItem* temporaryRoot = nullptr;
    SP_TreeItem* onlineRoot = nullptr;

    bool devicePartBuilt = false;
    bool showCurrentAreaAfterBuild = false;
    bool selectDeviceNodePending = false;
    bool foldRequested = true;
    int foldDeviceId = -1;
    bool deviceNodeOpened = false;
    bool storeSeen = false;
    bool refreshing = false;
    juce::CriticalSection deviceReadLock;
    /** Reads running (the panel's own count, on the message thread) and the pedal events that
        came meanwhile, in their order. */
    int readsRunning = 0;
    std::vector<DeviceEvent> queuedDeviceEvents;
    juce::Component::SafePointer<SP_StoreAs> openStoreDialog;
    bool showCurrentAreaPending = false;
    bool reselectPending = false;
    juce::String reselectPath;
    bool lastClickHandled = false;
    bool renameCancelRequest = false;
    bool rebuildingRoots = false;
    /** A set download runs (its progress window is up). */
    std::atomic<bool> onlineBusy { false };
    /** A set download failed: the online root is closed and made anew at the next turn. */
    bool onlineFailed = false;
    /** A model folder is being filled or closed by the tree itself: its openings do nothing. */
    bool handlingOnlineFolder = false;
    /** True while the program itself changes the selection (the guard lets it through). */
    bool selectingFromCode = false;

    SP_TreeItemKey clipboardKey, renameKey, currentKey;
    struct SavedKeys
    {
        juce::String clipboardPath, renamePath, currentPath;
        bool cutMark = false;
    } savedKeys;
    juce::String pendingDeviceKey;
    juce::OwnedArray<TreeMNtoItemInfo> deviceItems;

    juce::Array<int> enabledModels;
    int selectedArea = -1, selectedAreaDevice = -1;

    /** What this panel last put into the work area, compared by pointer only (the group may be
        gone), and whether the work area let go of it since. */
    PatchSet* publishedSet = nullptr;
    juce::String publishedPath;
    bool workAreaReleased = false;
    /** The last group put into the work area as it was then, and the group it is a copy of:
        leaving a group writes it back only when it changed since (saveLeftGroup). */
    std::unique_ptr<PatchSet> shownAsPublished;
    juce::WeakReference<PatchSet> shownAsPublishedOf;

    bool dragInProgress = false;
    juce::WeakReference<SP_TreeItem> dropHighlightItem, insertTargetItem, fileDropHighlightItem;
    std::map<juce::String, DroppedFile> droppedFiles;

    TreeIcons itemIcons;
    juce::ImageButton menuButton;
    std::unique_ptr<ModalEditLabel> renameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree)
};

//==============================================================================
// Files from and to the desktop.

/** The characters a set name made from a file name may hold, in their order. */
extern const char* const kFileSafeCharacters;
/** 0 gives a blank; an allowed character stays; any other byte the allowed character at its
    value modulo the count of allowed characters. */
juce::uint8 makeFileSafeChar (juce::uint8 c) noexcept;
/** The set's name from the file's name without extension, each UTF-16 unit's low then high byte
    made file-safe, the bytes 0 left out ("Übung" gives "Wbung"). */
void setSetNameFromFileName (const juce::File& file, PatchSet& set);
/** A single-patch file's title (its name without extension) and the patch name inside it (empty
    when the file does not parse). Nothing for other files. */
void readPatchFileTitles (juce::String& title, juce::String& patchName, const juce::String& file);
/** Loads a single-patch file into the patch; its model becomes the file's. False for other files
    and when it does not load. */
bool loadPatchFromFile (PatchData& patch, const juce::String& file);
/** The kinds a drag out to the desktop hands out: pedal areas, group files, online sets. */
bool isDragOutKind (int kind) noexcept;
/** Whether the screen point lies outside the window bounds (both edges belong to the window). */
bool isOutsideMainWindow (juce::Rectangle<int> window, int x, int y) noexcept;
} // namespace T913
