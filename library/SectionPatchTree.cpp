/*
 * Builds the library tree panel, lays it out and paints it, and turns mouse clicks and menu
 * choices into commands for the selected item. The panel owns both the tree view and the hidden
 * root item; the PC, Temporary and online roots hang below that item and are reached through plain
 * pointers that are renewed whenever the roots are rebuilt. Because a rebuild deletes items,
 * anything that must outlive one is kept as a path and looked up again. Work that may not run
 * while painting waits as a flag: paint posts an async update, and handleAsyncUpdate does the work
 * and clears the flag.
 */
#include "library/SectionPatchTree.h"

#include "base/AppSetting.h"
#include "controller/InstController.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YCursors.h"
#include "guiservices/YDialog.h"
#include "library/SP_TreeItemPC.h"
#include "library/SP_TreeItemTemporary.h"
#include "resources/BuiltinImages.h"

// The panel itself: construction, the roots, layout, painting, the menu button, the popups and
// the mouse. What a click publishes is in SectionPatchTreeSelection.cpp, the PC library's items
// and copies in SectionPatchTreeLibrary.cpp, the shared helpers in SectionPatchTreeHelpers.cpp.
namespace T913
{
namespace
{
const juce::Colour kPanel (62, 62, 62);
const juce::Colour kHeaderTop (141, 141, 141);
const juce::Colour kHeaderBottom (78, 78, 78);
const juce::Colour kHeaderLower (50, 50, 50);
const juce::Colour kOutline (45, 45, 45);

/** The tree view leaves every drag to the panel: JUCE's tree view would take each one itself. */
class PanelTreeView : public juce::TreeView
{
public:
    // When a component declines a drag, JUCE asks its parents in turn, so these two refusals are
    // what let the panel's own drag methods see drags over the tree.
    bool isInterestedInDragSource (const SourceDetails&) override        { return false; }
    bool isInterestedInFileDrag (const juce::StringArray&) override       { return false; }
};
} // namespace

// The first layoutChildren runs before buildRoots has made the tree view, which is why it has to
// cope with a null treeView.
SectionPatchTree::SectionPatchTree (InstController& c)
    : controller (c), onlineManager ([this] { return onlineHost(); }), machineManager (c)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    createMenuButton();
    layoutChildren();
    buildRoots();
}

SectionPatchTree::~SectionPatchTree()
{
    // An update still posted must not run once the items it works on are being destroyed.
    cancelPendingUpdate();
    // The tree view lets go of the items before they go.
    if (treeView != nullptr)
        treeView->setRootItem (nullptr);
    treeView.reset();
    rootItem.reset();
    renameLabel.reset();
}

// The result is converted from the controller at each call, so callers hold no lasting wrapper.
ControllerCalls SectionPatchTree::calls() const
{
    return controller;
}

DirectoryManager* SectionPatchTree::getLibraryRoot() const
{
    DirectoryManager* root = calls().getLocalLibraryRoot();
    return root;
}

void SectionPatchTree::showMessage (const char* key)
{
    YDialog::showMessage (LocalizeManager::getInstance()->getString (key));
}

// When `why` did not fail, only the text of `key` is shown and nothing is logged. The reason line
// is also left out when the failure has no reason key, but the detail is logged all the same.
void SectionPatchTree::showFailure (const char* key, const CopyResult& why)
{
    auto* texts = LocalizeManager::getInstance();
    auto text = texts->getString (key);
    if (why.failed())
    {
        if (const juce::String reason (reasonKeyOf (why.failure)); reason.isNotEmpty())
            text << "\n" << texts->getString (reason);
        juce::Logger::writeToLog ("Tree: " + why.detail);
    }
    YDialog::showMessage (text);
}

//==============================================================================
void SectionPatchTree::createMenuButton()
{
    // If either image is missing, the button gets no listener and is never added to the panel, so
    // the later setVisible calls on it show nothing.
    const auto normal = BuiltinImages::get ("Tree_MenuButton");
    const auto over = BuiltinImages::get ("Tree_MenuButtonOver");
    if (! normal.isValid() || ! over.isValid())
        return;

    menuButton.setImages (false, false, true,
                          normal, 1.0f, juce::Colours::transparentBlack,
                          over, 1.0f, juce::Colours::transparentBlack,
                          over, 1.0f, juce::Colours::transparentBlack);
    menuButton.setWantsKeyboardFocus (false);
    menuButton.addListener (this);
    // While the mouse is over the button, JUCE sends the events to the button and not to the
    // panel. Listening here keeps mouseEnter and mouseExit informed, so the button does not vanish
    // under the pointer.
    menuButton.addMouseListener (this, false);
    // Added hidden; mouseEnter shows it.
    addChildComponent (menuButton);
}

void SectionPatchTree::loadItemIcons()
{
    // Emptied first, so that another load replaces the icons and does not append to them. The
    // names run from "Tree_Icon00" to "Tree_Icon19", and an item's icon index is the position in
    // this array.
    itemIcons.clearQuick();
    for (int i = 0; i < kNumItemIcons; ++i)
        itemIcons.add (BuiltinImages::get ("Tree_Icon" + juce::String (i).paddedLeft ('0', 2)));
}

std::unique_ptr<SP_TreeItem> SectionPatchTree::createRootItem()
{
    auto root = std::make_unique<SP_TreeItem> (this, juce::String(), juce::String(), false, this, itemIcons);
    // Sub-items appear only below an open item, and as this one is hidden the user could never
    // open it by hand.
    root->setOpen (true);
    root->setItemEnabled (false);
    return root;
}

SP_TreeItem* SectionPatchTree::createPCRoot()
{
    return new SP_TreeItemPC (this, this, itemIcons);
}

void SectionPatchTree::buildRoots()
{
    // The Temporary folder's loose files are of the last run; the command line's own file stays.
    clearTemporaryFolder (commandLineFile());
    // The icons come first because every root made below is handed itemIcons.
    loadItemIcons();

    treeView = std::make_unique<PanelTreeView>();
    rootItem = createRootItem();

    addAndMakeVisible (*treeView);
    // The tree view only refers to the root item; rootItem keeps the ownership, which is why the
    // destructor detaches the two.
    treeView->setRootItem (rootItem.get());
    treeView->setRootItemVisible (false);
    // getSelectedItem looks at the first selected item alone, so it relies on there being at most
    // one.
    treeView->setMultiSelectEnabled (false);
    // The panel takes the keyboard focus itself in mouseDown, so that key presses reach its own
    // keyPressed.
    treeView->setWantsKeyboardFocus (false);
    // With `true`, events of the components nested inside the tree view also arrive here; without
    // it, a click on a row would not reach the panel's mouseDown and mouseUp.
    treeView->addMouseListener (this, true);
    treeView->setColour (juce::TreeView::linesColourId, kPanel);
    treeView->setColour (juce::TreeView::backgroundColourId, kPanel);
    treeView->setColour (juce::TreeView::selectedItemBackgroundColourId, juce::Colours::transparentBlack);
    treeView->setColour (juce::TreeView::oddItemsColourId, juce::Colours::transparentBlack);
    treeView->setColour (juce::TreeView::evenItemsColourId, juce::Colours::transparentBlack);

    int temporaryFlags = 0;
    temporaryRoot = createTemporaryRoot (temporaryFlags);
    if (temporaryFlags != 0)
        calls().setModelChecked (temporaryFlags);

    if (auto* settings = calls().getAppSetting())
        enabledModels = settings->checkDevices;

    machineManager.setTree (this);
    machineManager.rebuild (rootItem.get());

    // The order of these additions is the order on screen: pedals, PC library, Temporary, online.
    pcRoot = createPCRoot();
    rootItem->addSubItem (pcRoot);
    if (temporaryRoot != nullptr)
        rootItem->addSubItem (temporaryRoot);
    onlineRoot = createOnlineRoot();
    rootItem->addSubItem (onlineRoot);

    treeView->setBounds (0, kHeaderHeight, getWidth(), juce::jmax (0, getHeight() - 96));
    layoutChildren();
}

void SectionPatchTree::rebuildRoots()
{
    // The Temporary and online roots own their groups: the work area lets go first.
    clearWorkAreaPatchSet();
    // The keys are saved while the old items still exist and restored once the new ones are in
    // place.
    saveKeys();

    if (rootItem != nullptr)
    {
        // Openness is read into local objects now, since the items it comes from are deleted
        // below.
        SP_TreeOpennessInfo pcOpenness, temporaryOpenness;
        if (pcRoot != nullptr)
            pcOpenness.takeFrom (*pcRoot);
        if (temporaryRoot != nullptr)
            temporaryOpenness.takeFrom (*temporaryRoot);

        // All three roots go before any returns. The new ones are then appended behind the pedals'
        // nodes, which stay untouched, in the same order as in buildRoots.
        for (auto* root : { &pcRoot, &onlineRoot, &temporaryRoot })
        {
            if (*root == nullptr)
                continue;
            // The index is looked up while the pointer is still valid, and the member is set to
            // null before the deletion, so that code running during the deletion finds null and
            // not a dying item.
            const int index = indexOfSubItem (rootItem.get(), *root);
            *root = nullptr;
            if (index >= 0)
                rootItem->removeSubItem (index, true);
        }

        pcRoot = createPCRoot();
        rootItem->addSubItem (pcRoot);
        pcOpenness.applyTo (*pcRoot);

        // The flags are ignored here; only the first build passes them to the controller.
        int unusedFlags = 0;
        temporaryRoot = createTemporaryRoot (unusedFlags);
        if (temporaryRoot != nullptr)
        {
            rootItem->addSubItem (temporaryRoot);
            temporaryOpenness.applyTo (*temporaryRoot);
        }

        // The online root comes back closed, its model folders not yet filled.
        onlineRoot = createOnlineRoot();
        rootItem->addSubItem (onlineRoot);
    }

    restoreKeys();
    auto* current = currentKey.findIn (rootItem.get());
    selectAndShowItem (current != nullptr ? current : pcRoot);
}

//==============================================================================
void SectionPatchTree::layoutChildren()
{
    // At a width of 300 the button covers x 250 to 294, leaving 6 pixels at the right edge. Below
    // a width of 50 it stays at x 0.
    menuButton.setBounds (juce::jmax (getWidth() - 50, 0), 5, 44, 23);
    if (treeView != nullptr)
    {
        treeView->setBounds (0, kHeaderHeight, getWidth(), juce::jmax (0, getHeight() - kHeaderHeight));
        treeView->repaint();
    }
}

// The two 14-pixel bands together fill the 28 pixels of kHeaderHeight, so the three numbers have
// to change together. At a width of 300 the title gets 300 - 12 - 56 = 232 pixels and ends at x
// 244, 6 before the menu button.
void SectionPatchTree::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (kPanel);

    g.setGradientFill (juce::ColourGradient (kHeaderTop, 0.0f, 0.0f, kHeaderBottom, 0.0f, 14.0f, false));
    g.fillRect (0, 0, w, 14);
    g.setColour (kHeaderLower);
    g.fillRect (0, 14, w, 14);
    g.setColour (kOutline);
    g.drawRect (0, 0, w, 14, 1);
    g.drawRect (0, 0, w, h, 1);

    auto* texts = LocalizeManager::getInstance();
    const auto title = texts->getString ("Tree/Top/Library");
    g.setFont (texts->getFont ("Tree/Top/Library"));
    // At least 64 pixels wide, and as wide as the room left of the menu button, so that a longer
    // title ("ライブラリ") is not cut where the panel has room for it.
    const int titleWidth = juce::jmax (64, w - 12 - 56);
    for (auto colour : { juce::Colours::black, juce::Colours::white })
    {
        g.setColour (colour);
        g.drawText (title, 12, 2, titleWidth, 24, juce::Justification::centredLeft, true);
    }

    // The requests kept for later run from a posted call: they rebuild items and publish, which
    // a paint must never do.
    if (showCurrentAreaPending || reselectPending || onlineFailed || renameCancelRequest || ! queuedDeviceEvents.empty())
        triggerAsyncUpdate();
}

void SectionPatchTree::handleAsyncUpdate()
{
    // The pedal events that came while a pedal area was read.
    runQueuedDeviceEvents();

    // While a read runs, the flag stays set and a later paint posts the update again.
    if (showCurrentAreaPending && readsRunning == 0)
    {
        // Cleared before the work, so that an update arriving in the middle does not start it a
        // second time. Without pedal nodes the request is simply dropped.
        showCurrentAreaPending = false;
        if (machineManager.hasNodes())
        {
            // An area other than 0 or 1 changes no selection, yet the editor call below is still
            // made.
            const int area = machineManager.currentBankArea();
            if (area == 0 || area == 1)
                selectAsCurrent (area == 0 ? machineManager.getCurrentUserAreaItem() : machineManager.getCurrentPresetAreaItem());
            calls().setEditorExpanded (1, false);
        }
    }

    if (reselectPending)
    {
        reselectPending = false;
        // The rebuild deletes the PC items, so the path may be looked up only after it.
        rebuildPCSubtree();
        auto* item = T913::findItemByPath (pcRoot, reselectPath);
        selectAndShowItem (item != nullptr ? item : pcRoot);
        reselectPath = {};
    }

    if (onlineFailed)
        resetOnlineRootAfterFailure();

    if (renameCancelRequest)
    {
        renameCancelRequest = false;
        cancelRename();
    }
}

//==============================================================================
void SectionPatchTree::updateMenuButtonVisibility (int x, int y)
{
    // The edges count as outside: x 0 hides the button, x 1 shows it.
    menuButton.setVisible (x > 0 && x < getWidth() && y > 0 && y < getHeight());
}

void SectionPatchTree::mouseEnter (const juce::MouseEvent&)
{
    menuButton.setVisible (true);
}

void SectionPatchTree::mouseExit (const juce::MouseEvent& e)
{
    // The event may come from the tree view or the button, so its position is converted to the
    // panel's coordinates. Moving from the panel onto one of its children also counts as an exit,
    // and this check then keeps the button visible.
    const auto p = e.getEventRelativeTo (this).getPosition();
    updateMenuButtonVisibility (p.x, p.y);
}

void SectionPatchTree::buttonClicked (juce::Button* button)
{
    if (button != &menuButton || treeView == nullptr)
        return;
    if (auto* item = getSelectedItem())
        runItemPopup (item);
}

void SectionPatchTree::runItemPopup (SP_TreeItem* item)
{
    // The menu runs the message loop, where the tree may be rebuilt: the item is looked up again.
    const auto key = item->getPath();
    const int chosen = item->showPopupMenu();
    // performCommand receives null when no item has that path any more.
    performCommand (T913::findItemByPath (rootItem.get(), key), chosen, 1);
}

// Unlike the menu button's test, the edges count as inside here. In a panel 300 wide, a mouse at x
// 300 gives no point and the menu opens at the mouse; at x 301 it opens beside the item.
std::optional<juce::Point<int>> SectionPatchTree::popupPointFor (SP_TreeItem* item, juce::Point<int> mouse) const
{
    if (item == nullptr || treeView == nullptr
        || (mouse.x >= 0 && mouse.x <= getWidth() && mouse.y >= 0 && mouse.y <= getHeight()))
        return std::nullopt;
    // With `true` the position is relative to the tree view's visible corner, so scrolling is
    // already accounted for and the tree view is the right component to convert it to screen
    // coordinates.
    const auto position = item->getItemPosition (true);
    return treeView->localPointToGlobal (juce::Point<int> (position.getX() + item->getItemWidth(), position.getY()));
}

int SectionPatchTree::showPopup (SP_TreeItem* item, juce::PopupMenu& menu)
{
    auto options = juce::PopupMenu::Options();
    if (const auto point = popupPointFor (item, getMouseXYRelative()))
        options = options.withTargetScreenArea ({ point->x, point->y, 1, 1 });
    return menu.showMenu (options);
}

void SectionPatchTree::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
    calls().setFocusSection (1);
}

// JUCE still reports the released button in the event's modifiers, so the right-button test works
// on release. No popup opens during a refresh, a pedal read or a set download.
void SectionPatchTree::mouseUp (const juce::MouseEvent& e)
{
    dragInProgress = false;
    if (treeView != nullptr && e.eventComponent != nullptr && treeView->isParentOf (e.eventComponent))
        e.eventComponent->setMouseCursor (juce::MouseCursor::NormalCursor);

    // A right-button release on the item that was already current opens its popup; the release
    // that made another item current does not.
    if (! refreshing && ! lastClickHandled && e.mods.isRightButtonDown() && treeView != nullptr && ! machineManager.isReading()
        && ! isOnlineDownloadBusy())
        if (auto* item = getSelectedItem())
            runItemPopup (item);
}

//==============================================================================
// The device list, the pedal notifications and the pedals' events are in SectionPatchTreeDevices.cpp.



void SectionPatchTree::setEnabledModels (const juce::Array<int>& checks)
{
    // getEnabledModels hands out this very array, so a caller may pass it back merely to have the
    // roots rebuilt.
    if (&checks != &enabledModels)
        enabledModels = checks;
    // The flag stays up through the selection that ends rebuildRoots, not just while the items are
    // replaced.
    rebuildingRoots = true;
    rebuildRoots();
    rebuildingRoots = false;
}

// Null when nothing is selected or the tree view is not built yet.
SP_TreeItem* SectionPatchTree::getSelectedItem() const
{
    return treeView != nullptr ? dynamic_cast<SP_TreeItem*> (treeView->getSelectedItem (0)) : nullptr;
}

void SectionPatchTree::scrollToSelectedItem()
{
    if (treeView != nullptr)
        treeView->scrollToKeepItemVisible (treeView->getSelectedItem (0));
}

//==============================================================================
SP_TreeItem* SectionPatchTree::findItemByPath (juce::TreeViewItem* from, const juce::String& path)
{
    // The qualifier is needed: without it the name would mean this member, which would call itself
    // forever.
    return T913::findItemByPath (from, path);
}

// Searches direct children only and compares pointers without reading `item`. The result is -1
// when the parent is null or does not hold it.
int SectionPatchTree::indexOfSubItem (juce::TreeViewItem* parent, juce::TreeViewItem* item)
{
    if (parent != nullptr)
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (parent->getSubItem (i) == item)
                return i;
    return -1;
}

SP_TreeItem* SectionPatchTree::itemAt (int y) const
{
    if (treeView == nullptr || rootItem == nullptr)
        return nullptr;
    // `y` is in panel coordinates and the tree view starts below the header, so y 100 becomes 72.
    return dynamic_cast<SP_TreeItem*> (treeView->getItemAt (y - treeView->getY()));
}

CurrentData* SectionPatchTree::getCurrentData() const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    return manager != nullptr ? manager->getCurrent() : nullptr;
}

CurrentData* SectionPatchTree::findCurrentDataById (int id) const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    return manager != nullptr ? manager->findById (id) : nullptr;
}

EditBuf* SectionPatchTree::getCurrentEditBuf() const
{
    auto* current = getCurrentData();
    return current != nullptr ? current->getEditBuf() : nullptr;
}

void SectionPatchTree::setPendingDeviceItem (SP_TreeItem* item)
{
    // The path is kept, not the pointer, so the pending item can be found again after a rebuild.
    // Null clears it.
    pendingDeviceKey = item != nullptr ? item->getPath() : juce::String();
}

SP_TreeItem* SectionPatchTree::getPendingDeviceItem() const
{
    return pendingDeviceKey.isEmpty() ? nullptr : T913::findItemByPath (rootItem.get(), pendingDeviceKey);
}

// Keeps one entry per pedal id: remembering pedal 3 first for one item and then for another
// overwrites the key and adds nothing. forgetDeviceItem depends on this when it stops at the first
// match.
void SectionPatchTree::rememberDeviceItem (SP_TreeItem* item, int deviceId)
{
    if (item == nullptr)
        return;
    for (auto* entry : deviceItems)
        if (entry->deviceId == deviceId)
        {
            entry->key = item->getPath();
            return;
        }
    // The owned array takes over the new entry and deletes it on removal.
    auto* entry = deviceItems.add (new TreeMNtoItemInfo());
    entry->deviceId = deviceId;
    entry->key = item->getPath();
}

void SectionPatchTree::forgetDeviceItem (int deviceId)
{
    for (int i = 0; i < deviceItems.size(); ++i)
        if (deviceItems.getUnchecked (i)->deviceId == deviceId)
        {
            deviceItems.remove (i);
            return;
        }
}

// `outId` is written only when the result is true. If two pedals share a key, the one remembered
// first is returned.
bool SectionPatchTree::findRememberedDevice (SP_TreeItem* item, int& outId) const
{
    if (item == nullptr)
        return false;
    for (auto* entry : deviceItems)
        if (entry->key == item->getPath())
        {
            outId = entry->deviceId;
            return true;
        }
    return false;
}
} // namespace T913
