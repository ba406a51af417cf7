#include "views/WorkAreaMemento.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "controller/CurrentData.h"
#include "controller/InstController.h"
#include "core/PatchData.h"
#include "core/PatchInfoFromTree.h"
#include "views/SectionPatchView.h"

#include <memory>

namespace T913
{
size_t WorkAreaMementoData::byteSize() const noexcept
{
    size_t bytes = sizeof (*this);
    if (set != nullptr)
        bytes += sizeof (PatchSet) + (size_t) set->getNumSlots() * sizeof (PatchData);
    return bytes;
}

bool snapshotFitsGroup (const PatchSet& snapshot, const PatchSet& shown) noexcept
{
    return snapshot.getModelFlags() == shown.getModelFlags()
        && snapshot.getCount() == shown.getCount()
        && snapshot.getNumSlots() == shown.getNumSlots();
}

//==============================================================================
// The area is the originator of the work-area history: it starts with one snapshot of the
// start-up work area and is enabled from then on.

void SectionPatchView::createHistory()
{
    history = std::make_unique<WorkAreaHistory> (this, -1);
    history->reset();
}

void SectionPatchView::saveUndoPoint()       { if (history != nullptr) history->saveUndoPoint(); }
void SectionPatchView::resetUndoHistory()    { if (history != nullptr) history->resetUndoHistory(); }
void SectionPatchView::clearUndoHistory()    { if (history != nullptr) history->clearUndoHistory(); }
void SectionPatchView::undo()                { if (history != nullptr) history->undo(); }
void SectionPatchView::redo()                { if (history != nullptr) history->redo(); }
// Lock-free: the menu asks while a restore may hold the history's lock.
bool SectionPatchView::canUndo() const       { return history != nullptr && history->canUndo(); }
bool SectionPatchView::canRedo() const       { return history != nullptr && history->canRedo(); }
bool SectionPatchView::hasUndoHistory() const { return history != nullptr && history->hasUndoHistory(); }

std::unique_ptr<WorkAreaMementoData> SectionPatchView::createMemento()
{
    auto snapshot = std::make_unique<WorkAreaMementoData>();
    auto& workArea = controller.getWorkArea();
    {
        const juce::ScopedLock hold (workArea.getLock());
        if (auto* shown = workArea.getPatchSet())
            snapshot->set = std::make_unique<PatchSet> (*shown);
    }
    if (auto* v = getCurrentView())
        snapshot->currentIndex = v->getCurrentPatchIndex();
    return snapshot;
}

void SectionPatchView::setMemento (std::unique_ptr<WorkAreaMementoData> snapshot)
{
    if (snapshot == nullptr)
        return;

    restoredEqual = true;
    auto& workArea = controller.getWorkArea();
    PatchSet* shown = nullptr;
    {
        const juce::ScopedLock hold (workArea.getLock());
        shown = workArea.getPatchSet();
    }
    std::unique_ptr<PatchSet> before;
    if (snapshot->set != nullptr && shown != nullptr)
    {
        if (snapshotFitsGroup (*snapshot->set, *shown))
        {
            restoredEqual = (*snapshot->set == *shown);
            // The group as the pedal holds it, for a write to its area that stops part way.
            before = std::make_unique<PatchSet> (*shown);
            *shown = *snapshot->set;
        }
        else
        {
            // Another group's snapshot: restoring it would overrun this one or take its file.
            juce::Logger::writeToLog ("Work-area undo: a snapshot of another group was refused");
        }
    }

    const int index = snapshot->currentIndex;
    snapshot.reset();

    if (auto* v = getCurrentView())
        v->setRestoring (false, index);
    afterRestore (before.get());
}

void SectionPatchView::afterRestore (const PatchSet* before)
{
    auto* view = getCurrentView();
    auto& workArea = controller.getWorkArea();
    PatchSet* shown = nullptr;
    int kind = PatchInfoFromTree::kNothingSelected;
    {
        const juce::ScopedLock hold (workArea.getLock());
        shown = workArea.getPatchSet();
        kind = workArea.getSourceKind();
    }
    const int index = view != nullptr ? view->getRestoredIndex() : 0;

    if (view != nullptr && shown != nullptr && ! restoredEqual)
    {
        if (kind == PatchInfoFromTree::kPcGroupFile)
            view->saveSetToFile (shown);
        else if (kind == PatchInfoFromTree::kPedalArea)
        {
            view->saveSetToFile (shown);
            view->writeSetToDevice (before);
        }
    }

    // The pedal's edit buffer takes the restored patch's grid and name under both buffers' locks;
    // its model and counts stay the pedal's, and another model's patch never reaches it.
    CurrentData* current = nullptr;
    current = ControllerCalls (controller).getCurrentData();
    if (current != nullptr && shown != nullptr && shareModel (shown->getModelFlags(), current->getModelFlags()))
        if (auto* patch = shown->getPatch (index))
        {
            copyEditBufLocked (patch->editBuf, *current->getEditBuf());
            // The chain, the total panel and the title show the restored patch even when the
            // rebuild below picks no patch (a selection it is told to skip).
            controller.postUpdate (UiMask::kEditor);
            controller.postUpdate (UiMask::kTotalPanel);
            controller.postUpdate (UiMask::kTitleBar);
        }

    ControllerCalls (controller).setCurrentEditorModified (false);

    if (view != nullptr)
    {
        view->setRestoring (true, index);
        view->setRestoringRebuild (true);
        view->rebuildFromWorkArea();
        view->setRestoringRebuild (false);
        view->setRestoring (false, index);
    }
    ControllerCalls (controller).resetHistory();
}
} // namespace T913
