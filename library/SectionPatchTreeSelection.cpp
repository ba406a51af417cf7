#include "library/SectionPatchTree.h"

#include "core/base/ControllerCommands.h"
#include "core/base/Timeouts.h"
#include "core/controller/InstController.h"
#include "core/controller/ModeWordRule.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/UiMessages.h"
#include "libraryfolders/DirectoryManager.h"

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
    explicit DeviceChangeHold (InstController& c) : controller (c) { controller.command (kSuppressDeviceChange, 1, 0, 0, nullptr); }
    ~DeviceChangeHold()                                           { controller.command (kSuppressDeviceChange, 0, 0, 0, nullptr); }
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
    sendCommand (kSetLastProgram, p.program);

    PatchInfoFromTree* workArea = nullptr;
    sendCommand (kGetPatchInfoFromTree, 0, 0, 0, &workArea);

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
        workArea->onlineName = p.onlineName;
        workArea->lastByte = p.downloaded;
        workArea->modelFlags = p.set != nullptr ? (int) p.set->getModelFlags() : p.modelFlagsIfNoSet;
    }

    publishedSet = p.set;
    publishedPath = p.set != nullptr ? p.set->filePath : juce::String();
    workAreaReleased = false;

    if (changed)
        sendCommand (kWorkAreaClearHistory);
    sendCommand (kSetViewOneShot);
    if (! p.noUpdate)
        controller.postUpdate (UiMask::kPatchView);
    sendCommand (kExpandEditorForWorkArea);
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
    PatchInfoFromTree* workArea = nullptr;
    sendCommand (kGetPatchInfoFromTree, 0, 0, 0, &workArea);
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
    auto* set = area == 0 ? machineManager.getCurrentUserAreaSet()
              : area == 1 ? machineManager.getCurrentPresetAreaSet() : nullptr;
    if (set == nullptr)
        return;

    auto* current = getCurrentData();
    Publication p;
    p.set = set;
    p.program = sendCommand (kGetCurrentPatchNumber);
    p.sourceKind = PatchInfoFromTree::kPedalArea;
    p.area = area;
    p.deviceId = current != nullptr ? current->getId() : -1;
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
    const auto path = item->getPath();
    const int kind = item->getKind();
    switch (kind)
    {
        case SP_TreeItem::kPcRoot:
            if (! item->areChildrenBuilt())
            {
                fillPCRoot (item);
                item->setChildrenBuilt (true);
                item->setOpen (true);
            }
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
            break;

        case SP_TreeItem::kFolder:
        case SP_TreeItem::kTemporaryRoot:
            publishEmptyWorkArea (PatchInfoFromTree::kPcGroupFile);
            break;

        case SP_TreeItem::kGroupFile:
            clickGroupFile (item);
            break;

        default:
            // Pedal nodes and their areas, and the online library, answer with their own parts.
            break;
    }

    if (! isDeviceKind (kind))
    {
        resendForModeWord (controller, getCurrentEditBuf());
        sendProgram127UnlessRebuilding();
    }

    updateUiEnabled();
    currentKey.setPath (path);
    lastClickHandled = true;
    return true;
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
        sendCommand (kSelectDevice, 1, device->getModelFlags(), device->getId());
    }
    else if (device != nullptr && current != nullptr)
    {
        int remembered = -1;
        if (findRememberedDevice (file, remembered))
        {
            setPendingDeviceItem (file);
            sendCommand (kSelectDevice, 1, current->getModelFlags(), remembered);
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
            sendCommand (kSelectDevice, 1, groupFlags, id);
    }

    // The pedal's mode word says whether it is in its global mode; the wait ends with its answer.
    sendCommand (kRequestModeWord);
    sendCommand (kWaitDeviceEvent, Timeouts::get().treeModeWordMs.load());

    device = getDeviceForModel (groupFlags);
    if (sendCommand (kModeBit1000) == 1 && device != nullptr && isR4FamilyModel (device->getModelFlags()))
        return;

    publishFileItem (file);
}

void SectionPatchTree::saveLeftGroup()
{
    auto* current = currentKey.findIn (rootItem.get());
    if (current == nullptr || ! current->isInLibrary() || current->getPatchSet() == nullptr)
        return;
    // A pedal's User Area is written back with the pedals' part of the tree.
    if (current->getKind() == SP_TreeItem::kGroupFile)
        saveSet (current->getPatchSet(), false);
}

bool SectionPatchTree::itemOpened (SP_TreeItem* item)
{
    DeviceChangeHold hold (controller);
    if (item != nullptr && item->getKind() == SP_TreeItem::kPcRoot && ! item->areChildrenBuilt())
    {
        fillPCRoot (item);
        item->setChildrenBuilt (true);
        item->setOpen (true);
    }
    return true;
}

bool SectionPatchTree::canChangeSelectionTo (SP_TreeItem* item)
{
    if (selectingFromCode)
        return true;

    auto* selected = getSelectedItem();
    if (item != nullptr && item->getKind() != SP_TreeItem::kUserArea && item->getKind() != SP_TreeItem::kPresetArea
        && sendCommand (kModeBit1000) == 1 && selected != nullptr && isR4FamilyModel (selected->getModelFlags()))
    {
        juce::String model;
        sendCommand (kGetModelName, sendCommand (kGetSelectedDeviceModel), 0, 0, &model);
        // Asked inside the tree's mouse press: the box runs from a posted call, so that no modal
        // loop runs while the tree handles the press.
        juce::MessageManager::callAsync ([model] { UiMessages::showGlobalModeMessage (model); });
        return false;
    }

    const int kind = selected != nullptr ? selected->getKind() : -1;
    if (! (kind == SP_TreeItem::kPcRoot || kind == SP_TreeItem::kFolder || kind == SP_TreeItem::kDeviceNode))
        sendCommand (kClearHistory);
    return true;
}

bool SectionPatchTree::isModelConnected (int modelFlags)
{
    return sendCommand (kModelConnected, modelFlags) != 0;
}
} // namespace T913
