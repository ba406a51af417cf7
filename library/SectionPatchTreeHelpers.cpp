/*
 * Runs the inline rename of a tree item, keeps the clipboard, renamed and current items findable
 * while the tree is rebuilt, and turns a chosen item into a device selection. Items are remembered
 * as keys and looked up again under rootItem, because a rebuild can replace the item objects. A
 * rename goes from beginRename to textChangeRequested, which changes the file or folder, and then
 * to editFinished, which removes the label and rebuilds the PC part of the tree. saveKeys must run
 * while the old items still exist, and restoreKeys once the new ones are in place.
 */
#include "library/SectionPatchTree.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "library/LibraryTreeFamilies.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "library/SP_TreeItemDirectory.h"
#include "libraryfolders/DirectoryManager.h"

// The small operations that the tree's commands, rebuilds and clicks share: the rename, the keys
// and openness across a rebuild, selecting and showing an item, making an item current, the
// tree's clipboard and the models shown.
namespace T913
{
namespace
{
/** True when `path` is `folder` itself or lies below it ("Rock" holds "Rock/x", not "Rockabilly"). */
bool isAtOrBelow (const juce::String& path, const juce::String& folder)
{
    // Both tests compare plain, case-sensitive text, so folder must come without a trailing
    // separator: "Rock/" would not match "Rock/x".
    return path == folder || path.startsWith (folder + juce::File::getSeparatorString());
}

// Callers use the item without a further null check once this returns true, so a null item has to
// give false.
bool canCopyKind (const SP_TreeItem* item)
{
    const int k = item != nullptr ? item->getKind() : -1;
    return k == SP_TreeItem::kFolder || k == SP_TreeItem::kGroupFile || k == SP_TreeItem::kUserArea
        || k == SP_TreeItem::kPresetArea || k == SP_TreeItem::kOnlineSet || k == SP_TreeItem::kOnlineSetMissing;
}

// Narrower than canCopyKind: the areas and the online sets can be copied but not cut.
bool canCutKind (const SP_TreeItem* item)
{
    const int k = item != nullptr ? item->getKind() : -1;
    return k == SP_TreeItem::kFolder || k == SP_TreeItem::kGroupFile;
}
} // namespace

//==============================================================================
void SectionPatchTree::startRename (SP_TreeItem* item)   { beginRename (item); }

int SectionPatchTree::getFocusSection()                 { return calls().getFocusSection(); }

void SectionPatchTree::beginRename (SP_TreeItem* item)
{
    if (item == nullptr || treeView == nullptr)
    {
        renameKey.clear();
        return;
    }

    // The parents are opened first, because an item below a closed parent has no row to scroll to
    // or to measure.
    openParents (item);
    if (renameLabel != nullptr)
    {
        // A rename still open on another item ends without its name.
        if (auto* previous = renameKey.findIn (rootItem.get()))
            previous->setRenaming (false);
        removeChildComponent (renameLabel.get());
    }
    renameLabel.reset();

    treeView->scrollToKeepItemVisible (item);
    scrollItemIntoView (item);

    auto label = std::make_unique<ModalEditLabel> ("Item Rename", item->getName(), 0, 0);
    // The position is relative to the visible part of the tree view, so it is read after both
    // scrolls. The label is a child of this component, so the view's own offset is added: a view
    // at (10, 40) and an item at (30, 100) put the label at (66, 140).
    const auto position = item->getItemPosition (true);
    label->setBounds (treeView->getX() + position.getX() + 26, treeView->getY() + position.getY(),
                      item->getItemWidth() + 26, 20);
    label->backgroundColour = juce::Colour (62, 62, 62);
    label->textColour = juce::Colours::white;
    label->setEditable (false, false, true);
    label->listener = this;
    label->setFont (LocalizeManager::getInstance()->getFont ("Tree/TreeRoot"));
    // One place above the tree view in the child order, so that the label is drawn over the row
    // and not behind it.
    addAndMakeVisible (*label, getIndexOfChildComponent (treeView.get()) + 1);

    // The key is set and the label stored in renameLabel before editing starts, because the
    // label's callbacks find the item through the key and remove the label through the member.
    renameKey.setFrom (item);
    item->setRenaming (true);
    renameLabel = std::move (label);
    renameLabel->startEditing();
    treeView->repaint();
}

// Returns whether the new name is accepted. Only group files and folders are really renamed; any
// other kind, or an item no longer in the tree, is accepted with nothing changed on disk.
bool SectionPatchTree::textChangeRequested (ModalEditLabel*, const juce::String& newName)
{
    auto* item = renameKey.findIn (rootItem.get());
    if (item == nullptr)
        return true;

    bool accepted = true;
    if (item->getKind() == SP_TreeItem::kGroupFile)
    {
        // The group's name changes inside its file; the file keeps its name on disk.
        const auto oldName = item->getName();
        item->setName (newName);
        renameKey.setFrom (item);
        if (! saveSet (item->getPatchSet(), true))
        {
            item->setName (oldName);
            accepted = false;
        }
    }
    else if (item->getKind() == SP_TreeItem::kFolder)
    {
        // Paths and the cut mark are copied out before the rename, since the rebuild below can
        // replace both items. The clipboard pointer is not used after that.
        const auto oldPath = item->getPath();
        auto* clipboard = clipboardKey.findIn (rootItem.get());
        const bool clipboardInside = clipboard != nullptr && isAtOrBelow (clipboard->getPath(), oldPath);
        const auto clipboardPath = clipboardInside ? clipboard->getPath() : juce::String();
        const bool clipboardCut = clipboardInside && clipboard->hasCutMark();

        bool renamed = false;
        juce::String newPath;
        {
            // The rename rescans the folder: its groups are made anew.
            LibraryChange change (*this);
            auto* folder = libraryitems::folderAt (getLibraryRoot(), oldPath);
            renamed = folder != nullptr && DirectoryManager::renameFolder (folder, newName);
            if (renamed)
                newPath = folder->getFolderPath();
        }

        if (renamed)
        {
            // The old item takes the new path and name first, so that the key made from it fits
            // the rebuilt tree. showItemByPath then replaces the items, so the old pointer must be
            // given up and the item looked up again; it may come back null.
            item->setPath (newPath);
            item->setName (newName);
            renameKey.setFrom (item);
            showItemByPath (newPath, true);
            item = T913::findItemByPath (pcRoot, newPath);
            // The old folder path is cut off the front and the new one put in its place: with
            // "/L/Rock" renamed to "/L/Blues", "/L/Rock/Live" becomes "/L/Blues/Live". When the
            // folder itself is on the clipboard the rest is empty and the result is just the new
            // path.
            if (clipboardInside)
            {
                // The clipboard item keeps its place inside the renamed folder.
                clipboardKey.setPath (newPath + clipboardPath.substring (oldPath.length()));
                // The cut mark sits on the item and not in the key, so the new item has to be
                // given it again.
                if (auto* moved = clipboardKey.findIn (rootItem.get()))
                    moved->setCutMark (clipboardCut);
            }
        }
        else
        {
            accepted = false;
        }
    }

    if (! accepted)
    {
        // A refused rename (a read-only place, a name taken) is told; the old name stays.
        // The box waits until the label's own call is over: its loop must not run inside it.
        juce::Logger::writeToLog ("Tree: could not be renamed to \"" + newName + "\"");
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchTree> (this)]
        {
            if (safe != nullptr)
                safe->showMessage ("Dialog/CannotRename");
        });
    }
    if (item != nullptr)
        itemClicked (item, 1);
    repaint();
    return accepted;
}

void SectionPatchTree::editFinished (ModalEditLabel*)
{
    auto* item = renameKey.findIn (rootItem.get());
    if (item == nullptr)
        return;

    // The mark and the key go before the rebuild, so that it finds no rename in progress. The path
    // is copied because the item may not outlive showItemByPath.
    item->setRenaming (false);
    renameKey.clear();
    const auto path = item->getPath();
    if (renameLabel != nullptr)
    {
        removeChildComponent (renameLabel.get());
        // The label calls this from its own code, which checks that it still exists afterwards.
        renameLabel.reset();
    }
    showItemByPath (path, true);
}

void SectionPatchTree::cancelRename()
{
    if (renameLabel == nullptr)
        return;
    // Escape is handed to the open text editor, so that the label ends the edit by its own route,
    // as if the key had been pressed. With no editor open nothing happens.
    if (auto* editor = renameLabel->getCurrentTextEditor())
        editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
}

void SectionPatchTree::setRenameCancelRequest (bool request)
{
    // The request is only noted here and dealt with in the asynchronous update. Passing false
    // takes the flag back but does not stop an update already triggered.
    renameCancelRequest = request;
    if (request)
        triggerAsyncUpdate();
}

//==============================================================================
void SectionPatchTree::saveKeys()
{
    // Starting from empty values means that a key whose item is not found is saved as an empty
    // path, which restoreKeys takes as a key to clear. The cut mark is saved as well, because it
    // would be lost with the old item.
    savedKeys = {};
    if (auto* item = clipboardKey.findIn (rootItem.get()))
    {
        savedKeys.clipboardPath = item->getPath();
        savedKeys.cutMark = item->hasCutMark();
    }
    if (auto* item = renameKey.findIn (rootItem.get()))
        savedKeys.renamePath = item->getPath();
    if (auto* item = currentKey.findIn (rootItem.get()))
        savedKeys.currentPath = item->getPath();
}

void SectionPatchTree::restoreKeys()
{
    // The entries hold references, so the loop below changes the member keys themselves. Only the
    // clipboard's item gets a cut mark back.
    const struct { const juce::String& saved; SP_TreeItemKey& key; bool isClipboard; } keys[] = {
        { savedKeys.clipboardPath, clipboardKey, true },
        { savedKeys.renamePath, renameKey, false },
        { savedKeys.currentPath, currentKey, false },
    };
    for (auto& k : keys)
    {
        if (k.saved.isEmpty())
        {
            k.key.clear();
            continue;
        }
        // The search is by path, so an item that was moved or removed during the rebuild comes
        // back as null.
        auto* item = T913::findItemByPath (rootItem.get(), k.saved);
        k.key.setFrom (item);
        if (item != nullptr && k.isClipboard)
            item->setCutMark (savedKeys.cutMark);
    }
}

// Must be called while the item is still in the tree: each key is resolved under rootItem and
// compared by pointer, so a key to an item already taken out would not be recognised.
void SectionPatchTree::forgetItem (SP_TreeItem* item)
{
    if (item == nullptr)
        return;
    for (auto* key : { &clipboardKey, &renameKey, &currentKey })
        if (key->findIn (rootItem.get()) == item)
            key->clear();
}

void SectionPatchTree::clearCopiedItem()
{
    clipboardKey.clear();
}

void SectionPatchTree::copyItem (SP_TreeItem* item)
{
    if (! canCopyKind (item))
        return;
    if (item->getKind() == SP_TreeItem::kOnlineSet || item->getKind() == SP_TreeItem::kOnlineSetMissing)
    {
        // An online set is downloaded first (again, when it was before): the clipboard keeps
        // the path of its file.
        const bool wasDownloaded = item->getKind() == SP_TreeItem::kOnlineSet;
        // The download can rebuild the tree and delete the item. The weak reference then gives
        // null, and the copy ends without touching the clipboard, as it does when the item has no
        // path.
        const juce::WeakReference<SP_TreeItem> alive (item);
        downloadOnlineSet (item);
        if (! wasDownloaded)
            repaint();
        item = alive.get();
        if (item == nullptr || item->getPath().isEmpty())
            return;
    }
    clipboardKey.setFrom (item);
    // The item may still carry the mark of an earlier cut; copying it turns that cut into a copy.
    item->setCutMark (false);
}

void SectionPatchTree::cutItem (SP_TreeItem* item)
{
    if (! canCutKind (item))
        return;
    // Nothing is moved yet. The key tells which item is on the clipboard, and the mark tells that
    // it was cut and not copied.
    clipboardKey.setFrom (item);
    item->setCutMark (true);
}

//==============================================================================
void SectionPatchTree::openParents (SP_TreeItem* item)
{
    if (item == nullptr)
        return;
    // The item itself is opened too, not only those above it. The climb ends at the top or at the
    // first ancestor that is not an SP_TreeItem.
    item->setOpen (true);
    for (auto* parent = dynamic_cast<SP_TreeItem*> (item->getParentItem()); parent != nullptr;
         parent = dynamic_cast<SP_TreeItem*> (parent->getParentItem()))
        parent->setOpen (true);
}

void SectionPatchTree::selectAlone (SP_TreeItem* item)
{
    // The flag is true only while the selection changes, so that code reacting to the change can
    // tell it was made here. It returns to its earlier value, which keeps nested calls correct.
    const juce::ScopedValueSetter<bool> fromCode (selectingFromCode, true);
    if (item != nullptr)
        item->setSelected (true, true);
    else if (treeView != nullptr)
        treeView->clearSelectedItems();
}

void SectionPatchTree::selectAndShowItem (SP_TreeItem* item)
{
    if (item != nullptr)
    {
        openParents (item);
        selectAlone (item);
        // The click can rebuild the tree, so the path is kept and the item looked up again before
        // scrolling to it.
        const auto path = item->getPath();
        itemClicked (item, 1);
        if (auto* shown = T913::findItemByPath (rootItem.get(), path); shown != nullptr && treeView != nullptr)
            treeView->scrollToKeepItemVisible (shown);
    }
    // A rebuild let the work area go; the current item's group is shown again.
    republishIfReleased();
}

// With now set, the PC part is rebuilt before this returns, so item pointers the caller holds from
// it may no longer be valid. A path that is not found selects pcRoot instead.
void SectionPatchTree::showItemByPath (const juce::String& path, bool now)
{
    if (now)
    {
        rebuildPCSubtree();
        auto* item = T913::findItemByPath (pcRoot, path);
        selectAndShowItem (item != nullptr ? item : pcRoot);
        return;
    }
    // Only one path is kept: a second delayed request before the update replaces the first.
    reselectPending = true;
    reselectPath = path;
    triggerAsyncUpdate();
    repaint();
}

void SectionPatchTree::selectAsCurrent (SP_TreeItem* item)
{
    selectAlone (item);
    if (item == nullptr)
    {
        currentKey.clear();
        updateUiEnabled();
        return;
    }

    currentKey.setFrom (item);
    // A device is selected only when its model differs from the current one. If there is current
    // data but no device of the item's model, the item becomes current and the device stays as it
    // is.
    auto* device = getDeviceForModel (item->getModelFlags());
    auto* current = getCurrentData();
    if (device != nullptr && current != nullptr && device->getModelFlags() != current->getModelFlags())
    {
        // The item is noted before the device is selected, so that it is already in place if the
        // selection is acted on during the call.
        setPendingDeviceItem (item);
        calls().selectDevice (1, device->getModelFlags(), device->getId());
    }
    else if (current == nullptr && item->getModelFlags() != 0)
    {
        // No pedal of the model is listed yet: the mask alone chooses, the id is not used.
        setPendingDeviceItem (item);
        calls().selectDevice (1, item->getModelFlags(), item->getModelFlags());
    }
    updateUiEnabled();
}

void SectionPatchTree::updateUiEnabled()
{
    if (treeView == nullptr)
        return;
    // Device nodes, the PC root and folders send 0. Everything else sends 1, including an empty
    // selection, which counts as kind -1.
    const int kind = getSelectedItem() != nullptr ? getSelectedItem()->getKind() : -1;
    const bool folderLike = kind == SP_TreeItem::kDeviceNode || kind == SP_TreeItem::kPcRoot || kind == SP_TreeItem::kFolder;
    calls().setUiEnabled (folderLike ? 0 : 1);
}

// Scrolls sideways only; the vertical position is kept.
void SectionPatchTree::scrollItemIntoView (SP_TreeItem* item)
{
    if (item == nullptr || treeView == nullptr || rootItem == nullptr)
        return;
    auto* viewport = treeView->getViewport();
    if (viewport == nullptr)
        return;

    int x = item->getItemPosition (true).getX();
    if (! treeView->isRootItemVisible())
        x -= rootItem->getItemPosition (true).getX();
    const int w = item->getItemWidth();
    const int left = viewport->getViewPositionX(), width = viewport->getViewWidth();

    if (left <= x && x + w <= left + width)
        return;
    // An item that fits but runs past the right edge is scrolled just far enough: with left 0,
    // width 200, x 150 and w 100 the new left is 50, which shows 50 to 250. An item wider than the
    // view, or starting left of it, is aligned by its start.
    const int newLeft = (left <= x && w <= width) ? x + w - width : x;
    viewport->setViewPosition (newLeft, viewport->getViewPositionY());
}

void SectionPatchTree::sendProgram127UnlessRebuilding()
{
    // A call during a rebuild of the roots is dropped, not kept for later.
    if (! rebuildingRoots)
        calls().sendProgram127();
}

void SectionPatchTree::ensureModelShown (int modelFlags)
{
    if (! isModelEnabled (modelFlags))
        calls().invokeModelCheckCommand (modelFlags);
}

//==============================================================================
bool SectionPatchTree::isModelEnabled (int modelFlags) const
{
    return isModelChecked (enabledModels, (juce::uint32) modelFlags);
}

int SectionPatchTree::idForModel (int modelMask, bool ask) const
{
    CurrentDataManager* manager = calls().getCurrentDataManager();
    return manager != nullptr ? manager->idForModel ((juce::uint32) modelMask, ask) : -1;
}

CurrentData* SectionPatchTree::getDeviceForModel (int modelMask) const
{
    auto* current = getCurrentData();
    if (current == nullptr)
        return nullptr;

    // A stand-in pedal (the R4.8Ko) counts as the model it stands in for (the R4Ko) here.
    const auto mask = (juce::uint32) modelMask;
    // The current device wins over an older one of the same model, so that choosing an item of its
    // model does not switch devices.
    if (shareModel (readPedalStandIns ((juce::uint32) current->getModelFlags()), mask))
        return current;

    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr)
        return nullptr;
    int index = manager->indexOfOldestOfModel (mask);
    for (auto& standIn : pedalStandIns())
        if (index == -1 && shareModel (mask, standIn.readAs))
            index = manager->indexOfOldestOfModel (standIn.model);
    // The range check also turns a remaining -1 into null.
    return juce::isPositiveAndBelow (index, manager->getNumEntries()) ? manager->getEntry (index) : nullptr;
}
} // namespace T913
