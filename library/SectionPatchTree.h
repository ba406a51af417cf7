#pragma once

#include "core/controller/AllMenu.h"
#include "guiservices/FileDragAndDropListener.h"
#include "library/SP_TreeItem.h"
#include "library/SP_TreeItemKey.h"
#include "library/SectionPatchTree_MachineManager.h"
#include "views/widgets/ModalEditLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace T913
{
class CurrentData;
class DirectoryManager;
class EditBuf;
class InstController;
class MidiRecvEv;
class PatchData;
class PatchSet;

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
                         public FileDragAndDropListener,
                         public SP_TreeListener,
                         public ModalEditLabelListener,
                         private juce::Button::Listener,
                         private juce::AsyncUpdater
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
    /** MIDI input thread; the event stays the caller's. */
    void handleMidiEvent (const MidiRecvEv& event);
    /** Command 95: the group of the current pedal's User Area, or null. */
    PatchSet* getUserAreaPatchSet() const;
    PatchSet* getPresetAreaPatchSet() const;
    /** Command 96: a pedal's area item (not the pedal's node) is selected. */
    bool isDeviceAreaSelected() const;
    /** Command 100: shows the current pedal's User Area at the program. */
    void showDeviceUserArea (int program);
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
    // SP_TreeListener
    bool itemClicked (SP_TreeItem* item, int flag) override;
    bool itemOpened (SP_TreeItem* item) override;
    /** The popup ids 2000 (new folder) and 2001 (new patch group); the other ids come with the
        tree's clipboard, delete, rename, export and import commands. */
    void performCommand (SP_TreeItem* item, int commandId, int now) override;
    void startRename (SP_TreeItem* item) override;
    bool isModelConnected (int modelFlags) override;
    /** False while the tree's clipboard is empty; what a paste may go into comes with the
        tree's paste command. */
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

    // FileDragAndDropListener: files from the desktop come with their own part of the tree.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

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
    /** The requests kept for the next turn of the message loop, in their order. */
    void handleAsyncUpdate() override;

    void createMenuButton();
    void loadItemIcons();
    std::unique_ptr<SP_TreeItem> createRootItem();
    SP_TreeItem* createPCRoot();
    /** The panel's commands through the controller. */
    int sendCommand (int cmd, int a = 0, int b = 0, int c = 0, void* out = nullptr) const;
    DirectoryManager* getLibraryRoot() const;
    void showMessage (const char* key);

    /** Runs the popup of an item and its command, the item looked up again after the menu. */
    void runItemPopup (SP_TreeItem* item);
    void addFolderItem (juce::TreeViewItem* parent, DirectoryManager* folder);
    void addGroupItems (juce::TreeViewItem* parent, DirectoryManager* folder);
    /** Selects the item alone without the selection guard (the program's own choice). */
    void selectAlone (SP_TreeItem* item);
    void saveLeftGroup();
    /** The group of a file item, published as a PC or Temporary group. */
    void publishFileItem (SP_TreeItem* file);
    void clickGroupFile (SP_TreeItem* file);
    /** After the work area let go of its group: the current item's group is published again. */
    void republishIfReleased();

    InstController& controller;
    SectionPatchTree_MachineManager machineManager;

    std::unique_ptr<juce::TreeView> treeView;
    std::unique_ptr<SP_TreeItem> rootItem;
    SP_TreeItem* pcRoot = nullptr;
    SP_TreeItem* temporaryRoot = nullptr;
    SP_TreeItem* onlineRoot = nullptr;

    bool devicePartBuilt = false;
    bool showCurrentAreaPending = false;
    bool reselectPending = false;
    juce::String reselectPath;
    bool lastClickHandled = false;
    bool renameCancelRequest = false;
    bool rebuildingRoots = false;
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

    TreeIcons itemIcons;
    juce::ImageButton menuButton;
    std::unique_ptr<ModalEditLabel> renameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionPatchTree)
};
} // namespace T913
