/*
 * Takes one Store press from the work area to a chosen slot in stages: find the groups, run the
 * modal dialog, check that the groups still stand, then store. A stage that fails ends the action
 * before any patch is written. Other code runs during the modal loop, so what was fetched before
 * it is checked again afterwards. Groups carries the findings from stage to stage, and patchName
 * is filled before the dialog and written into the slot after it.
 */
#include "editor/StoreEditBufAction.h"

#include "controller/CurrentDataManager.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "editor/SP_StoreAs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"
#include "guiservices/YException.h"
#include "libraryfolders/GroupFileWriter.h"

#include <memory>

namespace T913
{
namespace
{
juce::String localised (const char* key)
{
    return LocalizeManager::getInstance()->getString (key);
}
} // namespace

StoreEditBufAction::StoreEditBufAction (InstController* c, juce::Component& p, OpenDialog& open, bool program127)
    : controller (c), panel (&p), openDialog (open), sendsProgram127 (program127)
{
}

ControllerCalls StoreEditBufAction::calls() const
{
    return controller;
}

void StoreEditBufAction::run()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (sendsProgram127)
        calls().program127IfTreePatch();

    Groups g;
    if (! findGroups (g))
        return;

    CurrentDataManager* manager = calls().getCurrentDataManager();
    if (manager == nullptr || manager->getCurrent() == nullptr)
        return;   // no pedal entry: no edit to store

    int chosen = 0;
    // The order matters: the second check is only of use once the dialog has closed.
    if (! runDialog (g, *manager, chosen) || ! groupsStillShown (g, *manager))
        return;

    // The count is read again after the dialog: in a group of 50 patches a choice of 60 becomes
    // slot 49.
    storeIntoSlot (g, *manager, juce::jlimit (0, g.destination->getCount() - 1, chosen));
}

bool StoreEditBufAction::findGroups (Groups& g) const
{
    g.workArea = calls().getPatchInfoFromTree();
    if (g.workArea == nullptr)
        return false;
    int area = 0;
    {
        // One lock covers the three reads so that they describe the same state; it is released
        // before the controller is called again.
        const juce::ScopedLock hold (g.workArea->getLock());
        g.sourceKind = g.workArea->getSourceKind();
        g.source = g.workArea->getPatchSet();
        area = g.workArea->getArea();
    }
    if (g.sourceKind != PatchInfoFromTree::kPedalArea && g.sourceKind != PatchInfoFromTree::kPcGroupFile)
        return false;

    // Area 1 means the presets only for the pedal; in a group file the area number plays no part.
    g.fromPreset = g.sourceKind == PatchInfoFromTree::kPedalArea && area == 1;
    g.destination = g.source;
    if (g.fromPreset)
    {
        g.destination = nullptr;
        g.destination = calls().getUserAreaPatchSet();
    }
    if (g.source == nullptr || g.destination == nullptr || g.source->getCount() <= 0 || g.destination->getCount() <= 0)
        return false;

    // Both groups are known to hold a patch by now, which the upper limit count - 1 needs. With
    // 100 patches, program 120 becomes 99 and -1 becomes 0.
    g.sourceIndex = juce::jlimit (0, g.source->getCount() - 1, calls().getLastProgram());
    // A patch from the presets is offered slot 0 of the user area; otherwise source and
    // destination are one group and the index stays.
    g.destinationIndex = g.fromPreset ? 0 : juce::jmin (g.sourceIndex, g.destination->getCount() - 1);
    return true;
}

bool StoreEditBufAction::runDialog (const Groups& g, CurrentDataManager& manager, int& chosen)
{
    auto* current = manager.getCurrent();
    const auto pedalName = current->getName();
    patchName = current->copyEditBuf().name;
    juce::String firmware = calls().getDeviceFirmwareById (manager.getCurrentId());

    // A device event cancels the dialog while it is open (the panel's postCancelStoreDialog).
    auto dialog = std::make_unique<SP_StoreAs> (g.destination, g.destinationIndex, g.source, g.sourceIndex, pedalName,
                                                patchName, firmware, g.fromPreset);
    // isOpen is set last, so a thread that sees it true also finds this dialog's serial.
    openDialog.dialog = dialog.get();
    ++openDialog.serial;
    openDialog.isOpen = true;
    const int result = YDialogWindow::runModal (false, localised ("Editor/Total/StoreTitle"), dialog.get());
    // openDialog belongs to the panel, so once the panel is gone it must not be written to.
    if (panel == nullptr)
        return false;
    openDialog.dialog = nullptr;
    openDialog.isOpen = false;

    // Only the dialog's own Store button stores; a refused copy stores nothing either.
    if (result != 0 || ! dialog->isConfirmed() || ! dialog->wasStored())
        return false;
    chosen = dialog->destinationIndex;
    return true;
}

bool StoreEditBufAction::groupsStillShown (const Groups& g, CurrentDataManager& manager) const
{
    PatchSet* userArea = nullptr;
    if (g.fromPreset)
        userArea = calls().getUserAreaPatchSet();
    // Groups are compared by address: one replaced by a new object counts as changed, even with
    // the same patches in it.
    return manager.getCurrent() != nullptr && g.workArea->getPatchSet() == g.source
           && (! g.fromPreset || userArea == g.destination);
}

void StoreEditBufAction::storeIntoSlot (const Groups& g, CurrentDataManager& manager, int slot)
{
    auto* target = g.destination->getPatch (slot);
    auto* current = manager.getCurrent();
    if (target == nullptr || current == nullptr)
        return;

    if (controller != nullptr)
        resendForModeWord (*controller, current->getEditBuf());

    // Under both buffers' locks in the one order (source first).
    copyEditBufLocked (*current->getEditBuf(), target->editBuf);
    // Set after the copy, so patchName stands whatever the copied buffer brought along.
    target->editBuf.setNameLocked (patchName);

    // A group without a file path has no file to write and counts as no error. A failure is kept
    // until the end, so that the steps below still run.
    const auto writeError = g.destination->filePath.isNotEmpty() ? writeGroupFile (*g.destination) : juce::String();

    // A group file on the computer has no place in the pedal's memory, so only a pedal source is
    // stored there.
    if (g.sourceKind == PatchInfoFromTree::kPedalArea)
        calls().storePatch (slot);
    calls().setLastProgram (slot);
    calls().setCurrentEditBuf (target->editBuf);
    // A preset was stored into the user area, so the view must move there; otherwise the group
    // shown is the right one and only needs an update.
    if (g.fromPreset)
        calls().showDeviceUserArea (slot);
    else if (controller != nullptr)
        controller->postUpdate (UiMask::kPatchView);
    calls().workAreaSavePoint();
    calls().setCurrentEditorModified (false);

    if (writeError.isNotEmpty())
        YException (writeError).show();
}

juce::String StoreEditBufAction::writeGroupFile (PatchSet& group)
{
    const auto written = libraryfiles::writeGroupFile (group, group.filePath);
    if (written.wasOk())
        return {};
    return localised ("Dialog/StoreWriteError") + "\n" + group.filePath + "\n" + written.getErrorMessage();
}
} // namespace T913
