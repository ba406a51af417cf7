#include "library/SectionPatchTree.h"

#include "controller/ControllerCalls.h"
#include "base/ModelFamily.h"
#include "base/Timeouts.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YDialog.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/GroupFileWriter.h"

// What a click or an opening of an item does: which group the work area shows and which pedal
// becomes current; the controller's questions about the areas shown (commands 95, 96, 99, 100).
namespace T913
{
namespace
{
/** Brackets a click or an opening: the controller's timer leaves device-change notices alone
    until it is handled. */
struct DeviceChangeHold
{
    explicit DeviceChangeHold (InstController& c) : controller (c) { ControllerCalls (controller).suppressDeviceChange (true); }
    ~DeviceChangeHold()                                           { ControllerCalls (controller).suppressDeviceChange (false); }
    InstController& controller;
};

bool isDeviceKind (int kind) noexcept
{
    return kind == SP_TreeItem::kDeviceNode || kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea;
}
} // namespace

//==============================================================================
void SectionPatchTree::publishWorkArea (const Publication& p)
{
    calls().setLastProgram (p.program);

    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();

    bool changed = true;
    if (workArea != nullptr)
    {
        const juce::ScopedLock hold (workArea->getLock());

        // What the work area showed, by path: the group this panel put there is known by the
        // path kept with it (it may be gone since), any other by its own.
        bool showing = false;
        juce::String shownPath;
        if (workArea->sourceSet != nullptr)
        {
            showing = true;
            shownPath = workArea->sourceSet == publishedSet ? publishedPath : workArea->sourceSet->filePath;
        }
        else if (workAreaReleased)
        {
            showing = true;
            shownPath = publishedPath;
        }
        changed = ! (showing && p.set != nullptr && shownPath == p.set->filePath);

        workArea->sourceSet = p.set;
        // The tree's empty patch list has no items: the key only says that it is the one shown.
        workArea->fallbackKey = p.set != nullptr ? 0 : 1;
        workArea->fourthWord = p.listKind;
        workArea->sourceKind = p.sourceKind;
        workArea->positionWords[0] = p.spareA;
        workArea->positionWords[1] = p.spareB;
        workArea->positionWords[2] = -1;
        workArea->area = p.area;
        workArea->indexWord = p.deviceId;
        workArea->pedalAreaFlag = p.selectDevicePatch;
        workArea->stateBytes[0] = p.editorFollows;
        workArea->stateBytes[1] = p.hideTitle;
        if (! p.fromPedalEvent)
        {
            workArea->onlineName = p.onlineName;
            workArea->lastByte = p.downloaded;
        }
        if (p.set != nullptr || ! p.fromPedalEvent)
            workArea->modelFlags = p.set != nullptr ? (int) p.set->getModelFlags() : p.modelFlagsIfNoSet;

        if (p.set != nullptr && p.set != shownAsPublishedOf.get())
        {
            shownAsPublished = std::make_unique<PatchSet> (*p.set);
            shownAsPublishedOf = p.set;
        }
    }

    publishedSet = p.set;
    publishedPath = p.set != nullptr ? p.set->filePath : juce::String();
    workAreaReleased = false;

    if (changed)
        calls().workAreaClearHistory();
    calls().setViewOneShot();
    if (! p.noUpdate)
        controller.postUpdate (UiMask::kPatchView);
    if (! p.fromPedalEvent)
        calls().expandEditorForWorkArea();
}

void SectionPatchTree::publishItemGroup (PatchSet* set, int program, int sourceKind, bool editorFollows, int area, bool hideTitle)
{
    Publication p;
    p.set = set;
    p.program = program;
    p.sourceKind = sourceKind;
    p.editorFollows = editorFollows;
    p.area = area;
    p.hideTitle = hideTitle;
    publishWorkArea (p);
}

void SectionPatchTree::publishEmptyWorkArea (int sourceKind, const juce::String& onlineName)
{
    Publication p;
    p.sourceKind = sourceKind;
    p.onlineName = onlineName;
    publishWorkArea (p);
}

void SectionPatchTree::clearWorkAreaPatchSet()
{
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    if (workArea == nullptr)
        return;

    // Only the groups of the library, of the Temporary area and of the online library go with a
    // rebuild or a library operation; a pedal's area belongs to its node, a search result to
    // whoever made it.
    const juce::ScopedLock hold (workArea->getLock());
    const int kind = workArea->sourceKind;
    if (workArea->sourceSet == nullptr || (kind != PatchInfoFromTree::kPcGroupFile && kind != PatchInfoFromTree::kOnlineSet))
        return;
    if (workArea->sourceSet == publishedSet)
        workAreaReleased = true;
    workArea->sourceSet = nullptr;
}

void SectionPatchTree::republishIfReleased()
{
    if (! workAreaReleased)
        return;

    auto* item = currentKey.findIn (rootItem.get());
    if (item != nullptr && item->getKind() == SP_TreeItem::kGroupFile)
    {
        // The group shown may have been made anew by a rescan: it is found by its path.
        if (item->isInLibrary())
            if (auto* root = getLibraryRoot())
                item->setPatchSet (root->findPatchSetInTree (item->getPath()));
        if (item->getPatchSet() != nullptr)
        {
            publishFileItem (item);
            return;
        }
    }
    if (item != nullptr && item->getKind() == SP_TreeItem::kOnlineSet && item->getPatchSet() != nullptr)
    {
        publishOnlineItem (item);
        return;
    }
    publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
}

void SectionPatchTree::publishFileItem (SP_TreeItem* file)
{
    if (file->isInLibrary())
        publishItemGroup (file->getPatchSet(), 0, PatchInfoFromTree::kPcGroupFile, true, 0, false);
    else
    {
        Publication p;
        p.set = file->getPatchSet();
        p.sourceKind = PatchInfoFromTree::kOnlineSet;
        p.hideTitle = true;
        p.downloaded = true;
        publishWorkArea (p);
    }
}

void SectionPatchTree::showCurrentDeviceArea (bool selectDevicePatch)
{
    const int area = machineManager.currentBankArea();
    auto* set = machineManager.getPatchSetOfCurrentBank();
    if (set == nullptr)
        return;

    Publication p;
    p.set = set;
    p.program = calls().getCurrentPatchNumber();
    p.sourceKind = PatchInfoFromTree::kPedalArea;
    p.area = area;
    p.deviceId = machineManager.getCurrentDeviceId();
    p.selectDevicePatch = selectDevicePatch;
    publishWorkArea (p);
    selectAsCurrent (area == 0 ? machineManager.getCurrentUserAreaItem() : machineManager.getCurrentPresetAreaItem());
}

//==============================================================================
PatchSet* SectionPatchTree::getUserAreaPatchSet() const     { return machineManager.getCurrentUserAreaSet(); }
PatchSet* SectionPatchTree::getPresetAreaPatchSet() const   { return machineManager.getCurrentPresetAreaSet(); }

bool SectionPatchTree::isDeviceAreaSelected() const
{
    auto* selected = getSelectedItem();
    return machineManager.isAnyDeviceItemSelected() && selected != nullptr && selected->getKind() != SP_TreeItem::kDeviceNode;
}

void SectionPatchTree::showDeviceUserArea (int program)
{
    auto* item = machineManager.getCurrentUserAreaItem();
    if (item != nullptr && item->getPatchSet() != nullptr)
    {
        openParents (item);
        selectAsCurrent (item);
        publishItemGroup (item->getPatchSet(), program, PatchInfoFromTree::kPedalArea, true, 0, false);
        if (treeView != nullptr)
            treeView->scrollToKeepItemVisible (item);
    }
    controller.postUpdate (UiMask::kPatchView);
    repaint();
}

void SectionPatchTree::selectPatchGroupOf (PatchData* patch)
{
    // The patch may be a copy that outlived its group: only a live owner is followed.
    auto* set = patch != nullptr ? patch->getLiveOwner() : nullptr;
    if (set == nullptr || set->filePath.isEmpty() || rootItem == nullptr)
        return;

    auto* item = T913::findItemByPath (rootItem.get(), set->filePath);
    if (item != nullptr && item->getPatchSet() == set)
    {
        selectAndShowItem (item);
        return;
    }

    // A group of the PC library whose items are not built yet: the PC subtree is made.
    auto* root = getLibraryRoot();
    if (root != nullptr && root->findPatchSetInTree (set->filePath) == set)
        showItemByPath (set->filePath, true);
}

//==============================================================================
bool SectionPatchTree::itemClicked (SP_TreeItem* item, int)
{
    DeviceChangeHold hold (controller);

    auto* current = currentKey.findIn (rootItem.get());
    if (item != nullptr && item == current)
    {
        lastClickHandled = false;
        republishIfReleased();
        return true;
    }

    saveLeftGroup();
    if (item == nullptr)
        return true;

    // Selecting a pedal may notify the parts of the window; the item is looked up again after.
    // An online set's download (a modal loop) gives it its path, and may see it go.
    const juce::WeakReference<SP_TreeItem> alive (item);
    const auto path = item->getPath();
    const int kind = item->getKind();
    bool result = true;
    switch (kind)
    {
        case SP_TreeItem::kPcRoot:
            result = buildPCRootWhenRead (item);
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
            break;

        case SP_TreeItem::kFolder:
        case SP_TreeItem::kTemporaryRoot:
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
            break;

        case SP_TreeItem::kGroupFile:
            clickGroupFile (item);
            break;

        case SP_TreeItem::kDeviceNode:
        case SP_TreeItem::kUserArea:
        case SP_TreeItem::kPresetArea:
            clickDeviceItem (item);
            break;

        case SP_TreeItem::kOnlineRoot:
        case SP_TreeItem::kOnlineModelFolder:
        case SP_TreeItem::kOnlineSet:
        case SP_TreeItem::kOnlineSetMissing:
            result = onOnlineItemClicked (item);
            break;

        default:
            // Nothing else answers a click.
            break;
    }

    if (! isDeviceKind (kind))
    {
        resendForModeWord (controller, getCurrentEditBuf());
        sendProgram127UnlessRebuilding();
    }

    updateUiEnabled();
    currentKey.setPath (alive != nullptr ? alive->getPath() : path);
    lastClickHandled = true;
    return result;
}

void SectionPatchTree::clickGroupFile (SP_TreeItem* file)
{
    auto* set = file->getPatchSet();
    if (set == nullptr)
    {
        publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
        return;
    }

    const int groupFlags = (int) set->getModelFlags();
    auto* device = getDeviceForModel (groupFlags);
    auto* current = getCurrentData();

    if (device != nullptr && current != nullptr && device->getModelFlags() != current->getModelFlags())
    {
        setPendingDeviceItem (file);
        calls().selectDevice (1, device->getModelFlags(), device->getId());
    }
    else if (device != nullptr && current != nullptr)
    {
        int remembered = -1;
        if (findRememberedDevice (file, remembered))
        {
            setPendingDeviceItem (file);
            calls().selectDevice (1, current->getModelFlags(), remembered);
        }
        else
        {
            rememberDeviceItem (file, device->getId());
        }
    }
    else
    {
        setPendingDeviceItem (file);
        const int id = idForModel (groupFlags, true);
        if (id != -1)
            calls().selectDevice (1, groupFlags, id);
    }

    // The pedal's mode word says whether it is in its global mode; the wait ends with its answer.
    calls().requestModeWord();
    calls().waitDeviceEvent (Timeouts::get().treeModeWordMs.load());

    device = getDeviceForModel (groupFlags);
    if (calls().modeBit1000() == 1 && device != nullptr && globalModeKeepsAreas (device->getModelFlags()))
        return;

    publishFileItem (file);
}

void SectionPatchTree::saveLeftGroup()
{
    auto* current = currentKey.findIn (rootItem.get());
    if (current == nullptr || ! current->isInLibrary() || current->getPatchSet() == nullptr)
        return;
    const int kind = current->getKind();
    if (kind != SP_TreeItem::kGroupFile && kind != SP_TreeItem::kUserArea)
        return;
    // A pedal's own changes of its edit buffer may take the place of a User Area's save; a group
    // file of the library is always written.
    const auto path = current->getPath();
    if (kind == SP_TreeItem::kUserArea && storeChangedEditBuffer())
        return;
    auto* again = currentKey.findIn (rootItem.get());
    if (again == nullptr || again->getPath() != path || again->getPatchSet() == nullptr)
        return;

    // Only the program's own changes are written back. A group left as it was shown keeps its
    // file as it is: one read from another model's file is not rewritten in this model's form,
    // and a file that another program changed or removed meanwhile is left to it.
    auto* set = again->getPatchSet();
    if (! changedSinceShown (set))
        return;
    if (kind != SP_TreeItem::kGroupFile)
    {
        saveSet (set, false);
        return;
    }
    const auto back = libraryfiles::writeGroupBack (*set);
    if (back.keptBeside != juce::File())
        listKeptCopy (again, back.keptBeside);
    else if (back.changedOutside)
        juce::Logger::writeToLog ("Tree: the patch group " + set->filePath
                                  + " changed on disk; its copy could not be written: " + back.result.getErrorMessage());
    else if (back.result.failed())
        juce::Logger::writeToLog ("Tree: the patch group could not be written (" + set->filePath + "): "
                                  + back.result.getErrorMessage());
}

bool SectionPatchTree::changedSinceShown (PatchSet* set)
{
    if (set == nullptr || set != shownAsPublishedOf.get() || shownAsPublished == nullptr)
        return true;
    // The pedal's events change a shown area on the MIDI input thread under the work area's lock.
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    if (workArea == nullptr)
        return *set != *shownAsPublished;
    const juce::ScopedLock hold (workArea->getLock());
    return *set != *shownAsPublished;
}

void SectionPatchTree::listKeptCopy (SP_TreeItem* item, const juce::File& copyFile)
{
    auto* set = item->getPatchSet();
    auto* folder = dynamic_cast<SP_TreeItem*> (item->getParentItem());
    auto* root = getLibraryRoot();
    const juce::File original (set->filePath);
    juce::Logger::writeToLog ("Tree: the patch group " + original.getFullPathName()
                              + " changed on disk while it was shown; the program's copy is kept as " + copyFile.getFullPathName());
    if (folder == nullptr || root == nullptr || ! folder->importFile (root, copyFile.getFullPathName()))
        juce::Logger::writeToLog ("Tree: the kept copy could not be listed: " + copyFile.getFullPathName());

    // The click that left the group is still being handled: its items stay until it is done, then
    // the folder shows the new group (the selection kept) and the user is told.
    const auto message = LocalizeManager::getInstance()->getString ("Dialog/GroupChangedOnDisk") + "\n" + copyFile.getFileName();
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionPatchTree> (this), message]
    {
        if (safe != nullptr)
        {
            LibraryChange change (*safe);
            safe->rebuildPCSubtree();
            if (auto* current = safe->currentKey.findIn (safe->rootItem.get()))
                safe->selectAlone (current);
        }
        YDialog::showMessage (message);
    });
}

bool SectionPatchTree::itemOpened (SP_TreeItem* item)
{
    DeviceChangeHold hold (controller);
    if (item != nullptr && item->getKind() == SP_TreeItem::kOnlineModelFolder)
        return onlineFolderOpened (item);
    if (item != nullptr && item->getKind() == SP_TreeItem::kPcRoot)
        return buildPCRootWhenRead (item);
    if (item != nullptr && item->getKind() == SP_TreeItem::kDeviceNode)
        return openDeviceNode (item);
    return true;
}

bool SectionPatchTree::canChangeSelectionTo (SP_TreeItem* item)
{
    if (selectingFromCode)
        return true;

    auto* selected = getSelectedItem();
    if (item != nullptr && item->getKind() != SP_TreeItem::kUserArea && item->getKind() != SP_TreeItem::kPresetArea
        && calls().modeBit1000() == 1 && selected != nullptr && globalModeKeepsAreas ((juce::uint32) selected->getModelFlags()))
    {
        juce::String model = calls().getModelName ((juce::uint32) calls().getSelectedDeviceModel());
        // Asked inside the tree's mouse press: the box runs from a posted call, so that no modal
        // loop runs while the tree handles the press.
        juce::MessageManager::callAsync ([model] { UiMessages::showGlobalModeMessage (model); });
        return false;
    }

    const int kind = selected != nullptr ? selected->getKind() : -1;
    if (! (kind == SP_TreeItem::kPcRoot || kind == SP_TreeItem::kFolder || kind == SP_TreeItem::kDeviceNode))
        calls().clearHistory();
    return true;
}

bool SectionPatchTree::isModelConnected (int modelFlags)
{
    return calls().modelConnected (modelFlags) != 0;
}
} // namespace T913
