#include "library/SectionPatchTree.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"
#include "library/PatchCopy.h"
#include "library/SP_TreeItemMachine.h"

#include <memory>

// Patches dragged out of the patch view and dropped on a group of the tree: one store dialog per
// patch (Apply All stores the rest into the following slots), then the group is written, sent to
// its pedal when it is a User Area, and shown.
namespace T913
{
//==============================================================================
juce::String SectionPatchTree::deviceNameOf (SP_TreeItem* item) const
{
    if (item == nullptr || (item->getKind() != SP_TreeItem::kUserArea && item->getKind() != SP_TreeItem::kPresetArea))
        return {};
    auto* device = deviceDataOf (item);
    return device != nullptr ? device->getName() : juce::String();
}

void SectionPatchTree::convertStoredPatch (PatchData& patch, int sourceModelFlags, int targetModelFlags)
{
    calls().convertPatch (patch, sourceModelFlags, targetModelFlags);
}

SP_TreeItem* SectionPatchTree::deviceNodeOf (SP_TreeItem* item) const
{
    if (auto* node = dynamic_cast<SectionPatchTree_Machine*> (item))
        return node;
    return SectionPatchTree_MachineManager::getOwningNode (item);
}

SP_TreeItem* SectionPatchTree::userAreaOfNode (SP_TreeItem* node) const
{
    auto* machine = dynamic_cast<SectionPatchTree_Machine*> (node);
    return machine != nullptr ? machine->getUserAreaItem() : nullptr;
}

CurrentData* SectionPatchTree::deviceDataOf (SP_TreeItem* item) const
{
    auto* node = dynamic_cast<SectionPatchTree_Machine*> (deviceNodeOf (item));
    return node != nullptr ? findCurrentDataById (node->getDeviceId()) : nullptr;
}

//==============================================================================
void SectionPatchTree::storeDroppedPatches (const juce::Array<int>& draggedIndices, int dropY)
{
    if (treeView == nullptr)
        return;

    auto* source = getSelectedItem();
    auto* target = itemAt (dropY);

    // Patches dropped on the current pedal's node go into its User Area.
    if (target != nullptr && target->getKind() == SP_TreeItem::kDeviceNode)
        if (auto* device = deviceDataOf (target); device != nullptr && device == getCurrentData())
            target = userAreaOfNode (target);

    if (! canDropPatchesOn (source, target))
        return;

    // The patches come from the group the patch view shows, which the selection below replaces
    // in the work area; the groups are held weakly across the dialogs' loops.
    juce::WeakReference<PatchSet> sourceSet (source != nullptr ? source->getPatchSet() : nullptr);
    const int sourceKind = source != nullptr ? source->getKind() : -1;
    const auto sourceLocation = deviceNameOf (source);
    const auto targetLocation = deviceNameOf (target);
    const bool targetIsUserArea = target->getKind() == SP_TreeItem::kUserArea;
    const auto targetKey = target->getPath();

    selectAndShowItem (target);
    target = T913::findItemByPath (rootItem.get(), targetKey);
    juce::WeakReference<PatchSet> targetSet (target != nullptr ? target->getPatchSet() : nullptr);
    if (targetSet == nullptr || sourceSet == nullptr)
        return;
    // A User Area as its pedal holds it, for a write that stops part way.
    const auto before = targetIsUserArea ? std::make_unique<PatchSet> (*targetSet.get()) : nullptr;

    juce::String firmware;
    if (auto* current = getCurrentData())
        firmware = calls().getDeviceFirmwareById (current->getId());

    auto indices = draggedIndices;
    indices.sort();

    bool applyAll = false, stored = false;
    int last = 0, lowest = 99999999, highest = 0;
    juce::String targetPath;
    auto took = [&] (int slot)
    {
        last = slot;
        lowest = juce::jmin (lowest, slot);
        highest = juce::jmax (highest, slot);
        targetPath = targetSet->filePath;
    };

    for (const int s : indices)
    {
        if (targetSet == nullptr || sourceSet == nullptr)
            break;
        if (! juce::isPositiveAndBelow (s, sourceSet->getCount()))
            continue;
        const int d = applyAll ? last + 1 : s;
        if (d >= targetSet->getCount())
            break;

        if (! applyAll)
        {
            SP_StoreAs dialog (targetSet, d, sourceSet, s, targetLocation, sourceLocation, indices.size(), firmware,
                               sourceKind == SP_TreeItem::kPresetArea);
            setOpenStoreDialog (&dialog);
            const int result = YDialogWindow::runModal (false, LocalizeManager::getInstance()->getString ("Editor/Total/StoreTitle"),
                                                        &dialog);
            setOpenStoreDialog (nullptr);
            if (result == -1 || targetSet == nullptr || sourceSet == nullptr)
                break;

            const int chosen = dialog.destinationIndex;
            if (! juce::isPositiveAndBelow (chosen, targetSet->getCount()))
                break;
            if (! shareModel (sourceSet->getModelFlags(), targetSet->getModelFlags()))
                if (auto* patch = targetSet->getPatch (chosen))
                    convertStoredPatch (*patch, (int) sourceSet->getModelFlags(), (int) targetSet->getModelFlags());
            applyAll = dialog.isApplyAll();
            stored = stored || dialog.wasStored();
            took (chosen);
            continue;
        }

        auto* from = sourceSet->getPatch (s);
        auto* into = targetSet->getPatch (d);
        if (from == nullptr || into == nullptr)
            break;
        const bool checked = targetIsUserArea
            && (sourceKind == SP_TreeItem::kGroupFile || sourceKind == SP_TreeItem::kOnlineSet || sourceKind == SP_TreeItem::kOnlineSetMissing);
        if (checked && calls().checkPatchForDevice (sourceSet->getModelFlags(), from) == 0)
            continue;
        copyPatchWithDetails (controller, *into, *from, targetIsUserArea || ! shareModel (sourceSet->getModelFlags(), targetSet->getModelFlags()));
        stored = true;
        took (d);
    }

    if (stored && targetSet != nullptr)
    {
        saveSet (targetSet, false);
        if (targetIsUserArea)
            writeStoredRangeToDevice (T913::findItemByPath (rootItem.get(), targetKey), targetSet, *before, lowest, highest, true);
        // The group may be shown on the very cell stored into: the editor takes what it holds now.
        if (patchesStored)
            patchesStored();
        showStoredGroup (targetPath, targetIsUserArea, last);
    }
    controller.postUpdate (UiMask::kPatchView);
    repaint();
}

void SectionPatchTree::writeStoredRangeToDevice (SP_TreeItem* userArea, PatchSet* set, const PatchSet& before, int lowest,
                                                 int highest, bool setEditBuffer)
{
    if (set == nullptr || lowest > highest)
        return;
    // Only the area's own pedal takes the slots: it is made current first, then its edit buffer
    // and the stored range follow. Without its node nothing goes to any pedal.
    auto* device = deviceDataOf (userArea);
    if (device == nullptr)
        return;
    calls().selectDevice (1, device->getModelFlags(), device->getId());
    if (setEditBuffer)
    {
        // The last program comes from the pedal: it is bounded by the group's slots.
        const int program = juce::jlimit (0, juce::jmax (0, set->getCount() - 1), calls().getLastProgram());
        if (auto* patch = set->getPatch (program))
            calls().setCurrentEditBuf (patch->editBuf);
    }
    if (calls().startRestoreRange (*set, lowest, highest) == 0)
        showUserAreaAfterFailedRestore (*set, before, lowest, highest);
}

void SectionPatchTree::showStoredGroup (const juce::String& path, bool userArea, int program)
{
    auto* item = T913::findItemByPath (rootItem.get(), path);
    if (item == nullptr)
        return;
    calls().workAreaClearHistory();
    openParents (item);
    selectAlone (item);
    currentKey.setFrom (item);
    if (userArea)
    {
        publishItemGroup (item->getPatchSet(), program, PatchInfoFromTree::kPedalArea, true, 0, false);
    }
    else
    {
        publishItemGroup (item->getPatchSet(), program, PatchInfoFromTree::kPcGroupFile, true, 0, false);
        calls().sendProgram127();
    }
    if (treeView != nullptr)
        treeView->scrollToKeepItemVisible (item);
}
} // namespace T913
