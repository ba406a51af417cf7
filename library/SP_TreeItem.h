#pragma once

#include "controller/AllMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace T913
{
class DirectoryManager;
class PatchSet;
class SP_TreeItem;
class SectionPatchTree;

/** What the library tree's items ask of the panel that shows them; the panel is the one
    implementation. Message thread. */
class SP_TreeListener
{
public:
    virtual ~SP_TreeListener() = default;

    /** An item was clicked or selected; the answer becomes the item's children-built flag. */
    virtual bool itemClicked (SP_TreeItem* item, int flag) = 0;
    /** An item that has not built its children was opened; the answer is stored as above. */
    virtual bool itemOpened (SP_TreeItem* item) = 0;
    /** A popup or main-menu command on an item (or on none). */
    virtual void performCommand (SP_TreeItem* item, int commandId, int now) = 0;
    virtual void startRename (SP_TreeItem* item) = 0;
    virtual bool isModelConnected (int modelFlags) = 0;
    virtual bool canPasteInto (SP_TreeItem* target) = 0;
    /** Asked before a press selects the item; false keeps the selection where it is. */
    virtual bool canChangeSelectionTo (SP_TreeItem* item) = 0;
    /** Shows an item's popup menu; the chosen id, 0 when dismissed. */
    virtual int showPopup (SP_TreeItem* item, juce::PopupMenu& menu) = 0;
    virtual void setSelectedArea (int area) = 0;
    virtual void setSelectedAreaDevice (int id) = 0;
    /** 1 while the tree has the keyboard focus. */
    virtual int getFocusSection() = 0;
    virtual bool isTemporaryFile (SP_TreeItem* item) = 0;
};

/** The images every item may draw, in the tree panel's order (see SectionPatchTree); held by
    value, each image shared. */
using TreeIcons = juce::Array<juce::Image>;

/** The common base of every item of the library tree: label, key, kind, model flags, the patch
    group it shows, its icons, its ten popup entries and how it draws itself. Everything that
    needs the rest of the program goes to the SP_TreeListener the item was made with.

    Items are made and deleted by the tree panel and by their parent items. Anybody who keeps an
    item across a modal loop (a popup, a message box, a dialog) keeps its key instead and looks it
    up again afterwards: the loop may rebuild the tree.

    Message thread only. */
class SP_TreeItem : public juce::TreeViewItem,
                    private juce::Timer
{
public:
    /** The kind codes (getKind). */
    enum Kind
    {
        kDeviceNode = 100,
        kUserArea = 110,
        kPresetArea = 120,
        kPcRoot = 200,
        kFolder = 300,
        kGroupFile = 400,
        kOnlineRoot = 500,
        kOnlineModelFolder = 550,
        kOnlineSet = 600,
        kOnlineSetMissing = 610,
        kTemporaryRoot = 700
    };

    /** The popup ids, in the order of the ten popup entries. */
    static constexpr int kNumPopupEntries = 10;
    static constexpr int kPopupIds[kNumPopupEntries] = { 2000, 2001, 2002, 2003, 2009, 2004, 2005, 2007, 2006, 1001 };
    enum PopupEntry { kNewFolder = 0, kNewGroup, kCopy, kPaste, kCut, kDelete, kRename, kImport, kExport, kEject };

    /** The entries of the icon list the base uses. */
    enum IconEntry { kIconButtonClosed = 0, kIconButtonToggled = 1, kIconButtonOpen = 2 };

    SP_TreeItem (SectionPatchTree* treePanel, const juce::String& name, const juce::String& key,
                 bool clickFlag, SP_TreeListener* listener, const TreeIcons& icons);
    /** Dismisses the open popup menus first when this item's popup is showing. */
    ~SP_TreeItem() override;

    //==============================================================================
    // juce::TreeViewItem
    bool mightContainSubItems() override                  { return mayHaveChildren; }
    juce::String getUniqueName() const override           { return {}; }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override;
    int getItemHeight() const override                    { return 20; }
    /** A disabled item never; otherwise a selection from the program's own code always, and a
        user's press only when canSelectOnClick answers true. */
    bool canBeSelected() const override;
    void paintItem (juce::Graphics& g, int width, int height) override;
    void paintOpenCloseButton (juce::Graphics& g, const juce::Rectangle<float>& area,
                               juce::Colour backgroundColour, bool isMouseOver) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemDoubleClicked (const juce::MouseEvent& e) override;
    void itemSelectionChanged (bool) override             {}
    juce::String getTooltip() override                    { return {}; }
    juce::var getDragSourceDescription() override         { return {}; }

    /** Asked before a press selects the item: the listener's canChangeSelectionTo. */
    virtual bool canSelectOnClick();

    //==============================================================================
    virtual void paintIcon (juce::Graphics& g);
    virtual void setPath (const juce::String& newKey)     { key = newKey; }
    virtual juce::String getPath() const                  { return key; }
    /** Runs the item's popup menu of the enabled entries; the chosen id, 0 when dismissed (also
        when the item went away while the menu was open). */
    virtual int showPopupMenu();
    virtual int runPopup (juce::PopupMenu& menu);
    virtual void setKind (int newKind)                    { kind = newKind; }
    virtual int getKind() const                           { return kind; }

    /** Library operations of the kinds that stand for a folder; the base does nothing. */
    virtual DirectoryManager* createNewFolder (DirectoryManager* libraryRoot);
    virtual PatchSet* createNewPatchGroup (DirectoryManager* libraryRoot, juce::String& newPath, int modelFlags);
    virtual bool removeFromLibrary (DirectoryManager* libraryRoot, bool writeOrder);
    virtual bool removeFromLibrary (DirectoryManager* libraryRoot);
    virtual bool insertPatchGroup (DirectoryManager* libraryRoot, const juce::String& path, int index);
    virtual bool importFile (DirectoryManager* libraryRoot, const juce::String& path);

    virtual void setName (const juce::String& newName)    { name = newName; }
    virtual void setPatchSet (PatchSet* set);
    virtual bool acceptsPatches() const                   { return false; }
    virtual bool acceptsPatchGroups() const               { return false; }
    virtual void setDropHighlight (bool on)               { dropHighlight = on; }
    virtual void setFileDropHighlight (bool on)           { fileDropHighlight = on; }
    virtual bool isWritable() const                       { return false; }
    virtual bool isFolder() const                         { return false; }
    /** Sets the enabled flags of the popup entries; the base disables all ten. */
    virtual void updateMenuEnables();
    virtual void setDropInsertIndex (int marker)          { dropInsertMarker = marker; }

    //==============================================================================
    /** Where a dragged item of the same kind would be inserted beside this item or one of its
        open descendants: -1 before, 1 after (target receives that item), 0 nowhere. y is relative
        to the tree view's top left, like getItemPosition (true). */
    int findDropInsertPosition (SP_TreeItem* dragged, SP_TreeItem*& target, int x, int y,
                                int innerTolerance, int outerTolerance);
    /** True when `other` is among this item's ancestors. */
    bool isInside (const SP_TreeItem* other) const;
    bool isFileKind() const noexcept
    {
        return kind == kGroupFile || kind == kOnlineSet || kind == kOnlineSetMissing;
    }

    /** The drawn label: the model label and the name for the file kinds, else the name. */
    juce::String getLabel() const;
    const juce::String& getName() const noexcept          { return name; }
    PatchSet* getPatchSet() const noexcept                { return patchSet.get(); }
    int getModelFlags() const noexcept                    { return modelFlags; }
    bool isInLibrary() const noexcept                     { return inLibrary; }
    bool isRenamable() const noexcept                     { return renamable; }
    bool isRenaming() const noexcept                      { return renaming; }
    void setRenaming (bool on) noexcept                   { renaming = on; }
    bool getClickFlag() const noexcept                    { return clickFlag; }
    bool areChildrenBuilt() const noexcept                { return childrenBuilt; }
    void setChildrenBuilt (bool built) noexcept           { childrenBuilt = built; }
    bool hasCutMark() const noexcept                      { return cutMark; }
    void setCutMark (bool on) noexcept                    { cutMark = on; }
    bool isItemEnabled() const noexcept                   { return enabled; }
    void setItemEnabled (bool on) noexcept                { enabled = on; }
    bool isPopupShowing() const noexcept                  { return popupShowing; }
    bool showsOpenCloseButton() const noexcept            { return hasOpenCloseButton; }
    int getButtonCounter() const noexcept                 { return buttonCounter; }
    int getDropInsertMarker() const noexcept              { return dropInsertMarker; }
    bool hasDropHighlight() const noexcept                { return dropHighlight; }
    bool hasFileDropHighlight() const noexcept            { return fileDropHighlight; }
    const Menu& getPopupEntry (int entry) const           { return popupEntries[(size_t) juce::jlimit (0, kNumPopupEntries - 1, entry)]; }
    /** The enabled flag of the entry with that popup id (false for an unknown id). */
    bool isPopupIdEnabled (int popupId) const;
    SP_TreeListener* getListener() const noexcept         { return listener; }
    const juce::Image& getIcon() const noexcept           { return icon; }

    /** The popup menu as showPopupMenu builds it (its entries updated first). */
    juce::PopupMenu buildPopupMenu();

protected:
    /** The icon list's entry, or no image outside the list. */
    static juce::Image iconAt (const TreeIcons& icons, int index);
    void enableEntries (std::initializer_list<int> popupIds);

    SectionPatchTree* treePanel = nullptr;
    juce::String name, key;
    bool mayHaveChildren = true;
    bool clickFlag = false;
    SP_TreeListener* listener = nullptr;
    int kind = -1;
    bool renamable = false;
    bool hasOpenCloseButton = false;
    int modelFlags = 0;
    bool inLibrary = true;
    juce::Image icon, secondIcon;
    std::array<Menu, kNumPopupEntries> popupEntries;

private:
    void timerCallback() override;

    int buttonCounter = 0;
    bool childrenBuilt = false;
    bool cutMark = false;
    bool renaming = false;
    /** Not owned: the library (or the area item) keeps it; a rescan may delete it, and the
        pointer then reads null until the tree is rebuilt. */
    juce::WeakReference<PatchSet> patchSet;
    bool dropHighlight = false;
    bool fileDropHighlight = false;
    bool popupShowing = false;
    int dropInsertMarker = 0;
    bool enabled = true;
    std::array<juce::Image, 3> buttonImages;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SP_TreeItem)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SP_TreeItem)
};

/** True for a patch-group file of the Temporary area (a file item outside the library). */
bool isTemporaryFileItem (const SP_TreeItem* item);
/** R4Ko, R4.8Ko and the three artist editions. */
bool isR4FamilyModel (int modelFlags) noexcept;
/** Whether patches of the source model may be placed into a group of the target model. */
bool areModelsCompatible (int targetModelFlags, int sourceModelFlags) noexcept;

/** The model label of the item's model flags ("[R4]", "[R6]", ...; empty for none). */
juce::String modelLabelOf (const SP_TreeItem& item);
juce::String modelLabelOf (int modelFlags);
/** The localisation key of a model's display check item; empty for flags of no model. */
juce::String modelCheckKeyOf (int modelFlags);
} // namespace T913
