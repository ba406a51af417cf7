#include "library/SectionPatchTree.h"

#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/TextHelpers.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/UiMessages.h"
#include "library/SP_TreeItemDirectory.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/LibraryFileOps.h"
#include "views/SP_PatchViewBase.h"

// The tree's commands: what a popup entry, the main menu or a key does with an item (copy, cut,
// paste, delete, export, import, eject), and the main menu's states while the tree has the focus.
namespace T913
{
namespace
{
bool canDeleteItem (const SP_TreeItem* item)
{
    const int k = item != nullptr ? item->getKind() : -1;
    return (k == SP_TreeItem::kFolder || k == SP_TreeItem::kGroupFile) && ! isTemporaryFileItem (item);
}

bool isPcTargetKind (int kind)
{
    return kind == SP_TreeItem::kPcRoot || kind == SP_TreeItem::kFolder || kind == SP_TreeItem::kGroupFile;
}
} // namespace

//==============================================================================
void SectionPatchTree::performCommand (SP_TreeItem* item, int commandId, int now)
{
    const bool selectNow = now != 0;
    if (item != nullptr)
    {
        switch (commandId)
        {
            case 1001:
                if (item->getKind() == SP_TreeItem::kDeviceNode)
                    if (auto* device = deviceDataOf (item))
                        calls().closeDevice (device->getId());
                break;
            case 2000: newFolderCommand (item, selectNow); break;
            case 2001: newPatchGroupCommand (item, selectNow); break;
            case 2002:
            {
                // Clearing every clipboard makes the main component empty the tree's too. (An
                // online set not yet downloaded has no path to find it by.)
                const juce::WeakReference<SP_TreeItem> alive (item);
                calls().clearClipboards();
                copyItem (alive.get());
                break;
            }
            case 2003: pasteInto (item, selectNow); break;
            case 2004: deleteItem (item, true, selectNow); break;
            case 2005: beginRename (item); break;
            case 2006: exportGroup (item); break;
            case 2007: importGroup (item, selectNow); break;
            case 2009: cutItem (item); break;
            default:   break;
        }
    }
    const auto mouse = getMouseXYRelative();
    updateMenuButtonVisibility (mouse.x, mouse.y);
    controller.postRepaint (0xFFFF);
}

bool SectionPatchTree::canPasteInto (SP_TreeItem* target)
{
    if (clipboardKey.isEmpty())
        return false;
    return canPasteItemInto (clipboardKey.findIn (rootItem.get()), target);
}

void SectionPatchTree::pasteInto (SP_TreeItem* target, bool now)
{
    auto* source = clipboardKey.isEmpty() ? nullptr : clipboardKey.findIn (rootItem.get());
    if (source == nullptr || target == nullptr || ! canPasteInto (target))
        return;

    const bool cut = source->hasCutMark();
    const bool allowed = cut ? canDropItemOn (source, target) : canPasteItemInto (source, target);
    const int targetKind = target->getKind();
    const auto targetPath = target->getPath();
    const auto sourcePath = source->getPath();

    // The pedal's firmware check shows its own message; its box may rebuild the tree.
    if (targetKind == SP_TreeItem::kUserArea)
    {
        if (calls().checkPatchSetForDevice (source->getModelFlags(), source->getPatchSet()) == 0)
            return;
        source = T913::findItemByPath (rootItem.get(), sourcePath);
        target = T913::findItemByPath (rootItem.get(), targetPath);
        if (source == nullptr || target == nullptr)
            return;
    }
    if (! allowed)
        return;

    calls().lockFocus();
    juce::String newPath;
    const bool copied = copyItemOnto (source, target, newPath);

    if (cut)
    {
        // A cut is a copy followed by a silent delete, and only of a copy that was made.
        clipboardKey.clear();
        if (auto* original = T913::findItemByPath (pcRoot, sourcePath); original != nullptr && copied)
            deleteItem (original, false, now);
    }

    if (isPcTargetKind (targetKind))
    {
        showItemByPath (copied ? newPath : targetPath, now);
        repaint();
    }
    calls().unlockFocus();
}

//==============================================================================
void SectionPatchTree::deleteItem (SP_TreeItem* item, bool ask, bool now)
{
    if (! canDeleteItem (item))
        return;

    const auto path = item->getPath();
    if (ask)
    {
        if (calls().showDialog (item->isFolder() ? 5 : 6) != 1)
            return;
        // The question ran the message loop: the item is looked up again.
        item = T913::findItemByPath (rootItem.get(), path);
        if (! canDeleteItem (item))
            return;
    }

    juce::String parentPath;
    if (auto* parent = dynamic_cast<SP_TreeItemDirectory*> (item->getParentItem()))
        parentPath = parent->getPath();

    const int kind = item->getKind();
    auto* root = getLibraryRoot();

    if (kind == SP_TreeItem::kFolder)
    {
        // A group that a connected pedal last showed keeps its folder: one message per group.
        bool refused = false;
        if (auto* folder = root != nullptr ? root->findFolder (path) : nullptr)
        {
            for (int i = deviceItems.size(); --i >= 0;)
            {
                if (auto* set = folder->findPatchSetInTree (deviceItems.getUnchecked (i)->key))
                {
                    refused = true;
                    juce::String model = calls().getModelName (set->getModelFlags());
                    if (model == "R4Ko")
                        model = "R4";
                    UiMessages::showDeleteErrorUsingPatch ("[" + model + "]" + set->name);
                }
            }
        }
        if (refused)
        {
            repaint();
            return;
        }
        item = T913::findItemByPath (rootItem.get(), path);
        if (item == nullptr)
            return;
    }

    forgetItem (item);
    if (dropHighlightItem.get() == item)
        dropHighlightItem = nullptr;
    publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);

    bool removed = false;
    {
        LibraryChange change (*this);
        removed = root != nullptr && item->removeFromLibrary (root);
    }
    // A refusal (a read-only place) is told, as is a folder deleted only in part, which stays
    // and shows what is left of it.
    if (! removed || libraryfiles::entryExists (libraryfiles::fileOfPath (path)))
    {
        juce::Logger::writeToLog ("Tree: could not be deleted: " + path);
        showMessage (kind == SP_TreeItem::kFolder ? "Dialog/CannotDeleteDir" : "Dialog/CannotDeletePatches");
    }
    if (! removed)
    {
        repaint();
        return;
    }

    // The deleted item must not stay in the tree, with a pedal or without.
    showItemByPath (parentPath, now);

    if (kind == SP_TreeItem::kGroupFile)
    {
        if (auto* current = getCurrentData())
        {
            const int id = current->getId();
            // An entry without a connection, which the group may have opened, goes.
            const int result = calls().closeOfflineDevice (current);
            if (result == 0 && findCurrentDataById (id) != nullptr)
                if (auto* userArea = machineManager.getCurrentUserAreaItem())
                {
                    selectAlone (userArea);
                    itemClicked (userArea, 1);
                }
        }
    }
    repaint();
}

//==============================================================================
void SectionPatchTree::exportGroup (SP_TreeItem* item)
{
    auto* set = item != nullptr ? item->getPatchSet() : nullptr;
    if (set == nullptr)
        return;

    const auto key = item->getPath();
    const auto extension = PatchManager::groupExtensionOf (set->getModelFlags());
    // The group's name comes from a file or a pedal: it is made fit for a file name first.
    const auto proposed = SP_PatchViewBase::fileInFolder (AppPaths::getDocumentsFolder(),
                                                          SP_PatchViewBase::fileSafeName (set->name), extension);
    if (proposed == juce::File())
        return;

    juce::File chosen;
    if (! FileDialogs::chooseFileToSave (chosen, proposed.getFullPathName(), extension, this))
        return;

    // The chooser ran the message loop: the group is looked up again.
    if (auto* again = T913::findItemByPath (rootItem.get(), key))
        if (auto* group = again->getPatchSet())
            if (! saveSetToFile (group, chosen.getFullPathName(), false))
                showMessage ("Error/WriteFileFailed");
}

void SectionPatchTree::importGroup (SP_TreeItem* item, bool now)
{
    if (item == nullptr)
        return;

    // The User Area is known by its kind; a folder may bear its name.
    const bool userArea = item->getKind() == SP_TreeItem::kUserArea;
    juce::StringArray extensions;
    if (userArea)
        addGroupExtensionsAcceptedBy ((juce::uint32) item->getModelFlags(), extensions);
    else
        addGroupExtensionsOfCheckedModels (enabledModels, extensions);
    if (extensions.isEmpty())
        return;

    const auto key = item->getPath();
    juce::File chosen;
    if (! FileDialogs::chooseFileToOpen (extensions, {}, chosen, this))
        return;
    const auto path = chosen.getFullPathName();
    if (! hasExtensionInList (path, extensions) || ! chosen.existsAsFile())
    {
        showMessage ("Error/ImportErrorPatchGroup");
        return;
    }

    item = T913::findItemByPath (rootItem.get(), key);
    if (item == nullptr)
        return;
    if (userArea)
    {
        importIntoUserArea (item, path);
        return;
    }

    auto* root = getLibraryRoot();
    if (root == nullptr)
        return;
    juce::String newPath;
    auto* group = item->createNewPatchGroup (root, newPath, (int) PatchManager::modelFlagsOfFile (path));
    if (group == nullptr)
    {
        showMessage ("Dialog/CannotCreateNewPatches");
        return;
    }

    if (group->loadFile (path))
    {
        setSetNameFromFileName (chosen, *group);
        saveSet (group, false);
        showItemByPath (newPath, now);
        repaint();
        return;
    }

    // A failed import leaves no new group behind.
    showMessage ("Error/ImportErrorPatchGroup");
    if (auto* folder = root->findFolder (juce::File (newPath).getParentDirectory().getFullPathName()))
        folder->removePatchSet (group);
}

void SectionPatchTree::importIntoUserArea (SP_TreeItem* userArea, const juce::String& path)
{
    if (userArea == nullptr || ! juce::File (path).existsAsFile())
        return;

    auto set = std::make_unique<PatchSet> ((juce::uint32) userArea->getModelFlags());
    if (! set->loadFile (path))
    {
        showMessage ("Error/ImportErrorPatchData");
        return;
    }
    set->filePath = path;

    const auto key = userArea->getPath();
    if (calls().checkPatchSetForDevice (userArea->getModelFlags(), set.get()) == 0)
        return;
    userArea = T913::findItemByPath (rootItem.get(), key);
    if (userArea == nullptr)
        return;

    // A stand-in item carries the loaded group onto the User Area, which sends it to the pedal.
    SP_TreeItem carrier (this, {}, {}, false, this, itemIcons);
    carrier.setPatchSet (set.get());
    juce::String newPath;
    copyItemOnto (&carrier, userArea, newPath);
}

//==============================================================================
AllMenu SectionPatchTree::getMenuState() const
{
    return menuStateFromItem (getSelectedItem());
}

AllMenu SectionPatchTree::menuStateFromItem (SP_TreeItem* item) const
{
    if (item != nullptr)
        item->updateMenuEnables();
    auto entry = [item] (int popupId) { return item != nullptr && item->isPopupIdEnabled (popupId); };

    AllMenu states;
    states.setFileEnabled (0, entry (2000));
    states.setFileEnabled (1, entry (2001));
    states.setFileEnabled (2, entry (2007));
    states.setFileEnabled (3, entry (2006));
    states.setFileEnabled (4, true);

    states.setEditEnabled (0, true);
    states.setEditEnabled (1, true);
    states.setEditEnabled (2, entry (2002));
    states.setEditEnabled (3, entry (2003));
    states.setEditEnabled (4, entry (2009));
    states.setEditEnabled (5, entry (2004));
    states.setEditEnabled (6, entry (2005));
    states.setEditEnabled (7, false);
    states.setEditEnabled (8, false);

    for (int i = 0; i < AllMenu::kGroupSizes[AllMenu::kDevice]; ++i)
        states.setDeviceEnabled (i, true);
    for (int i = 0; i < AllMenu::kGroupSizes[AllMenu::kDisplay]; ++i)
        states.setDisplayEnabled (i, true);
    for (int i = 0; i < AllMenu::kGroupSizes[AllMenu::kHelp]; ++i)
        states.setHelpEnabled (i);
    return states;
}

bool SectionPatchTree::keyPressed (const juce::KeyPress& key)
{
    // While a drag runs the keys are not the tree's (a drag that ended elsewhere does not count).
    if (dragInProgress)
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this); container != nullptr && container->isDragAndDropActive())
            return false;

    auto* item = getSelectedItem();
    const auto command = juce::ModifierKeys::commandModifier;
    if (key == juce::KeyPress ('c', command, 0))
    {
        if (item != nullptr)
            copyItem (item);
        return true;
    }
    if (key == juce::KeyPress ('v', command, 0))
    {
        // A group file passes Ctrl+V on: the patch view pastes patches into it.
        if (item != nullptr && item->getKind() == SP_TreeItem::kGroupFile)
            return false;
        if (item != nullptr)
            pasteInto (item, true);
        return true;
    }
    if (key == juce::KeyPress ('x', command, 0))
    {
        if (item != nullptr)
            cutItem (item);
        return true;
    }
    if (key == juce::KeyPress (juce::KeyPress::deleteKey))
    {
        if (item != nullptr)
            deleteItem (item, true, true);
        return true;
    }
    // Every other key goes on to the main window's shortcuts.
    return false;
}
} // namespace T913
