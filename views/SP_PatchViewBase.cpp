/*
 * Holds what the patch views share: device events, patch selection, undo points, the internal
 * drag, and grid and scroll arithmetic. handleMidiEvent runs on the MIDI input thread, sets flags
 * there and posts copies to the message thread, where onDevicePatchChange and the virtual handlers
 * act on them. selectPatch is the centre: it sends the patch to the pedal, loads the edit buffer,
 * and is framed by undoPointBeforeSelect and undoPointAfterSelect. The selection lock is taken
 * before the view lock or the work area's lock, and the latter is held just for short reads and
 * writes.
 */
#include "views/SP_PatchViewBase.h"

#include "views/PatchViewFamilies.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "controller/CurrentData.h"
#include "controller/CurrentDataManager.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "controller/ModeWordRule.h"
#include "core/MidiRecvEv.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialog.h"
#include "views/widgets/DragAndDropComponent.h"

#include <memory>

namespace T913
{
namespace
{
/** The context menu's items: key prefix and number, in id order. */
struct MenuItemKey { const char* prefix; int number; };
// A new menu id needs its row at the same place here: if kNumMenuItems grew alone, the array would
// still compile, with a null prefix at the end.
constexpr MenuItemKey kMenuItemKeys[SP_PatchViewBase::kNumMenuItems] = {
    { "AllMenu/Edit/m", 2 }, { "AllMenu/Edit/m", 3 }, { "AllMenu/Edit/m", 7 },
    { "AllMenu/File/m", 2 }, { "AllMenu/File/m", 3 }, { "AllMenu/Edit/m", 6 },
};

} // namespace

SP_PatchViewBase::SP_PatchViewBase (InstController* c) : controller (c)
{
    auto* texts = LocalizeManager::getInstance();
    for (int i = 0; i < kNumMenuItems; ++i)
        menuItems[i].setName (texts->getString (kMenuItemKeys[i].prefix + juce::String (kMenuItemKeys[i].number)));
    setWantsKeyboardFocus (true);
}

SP_PatchViewBase::~SP_PatchViewBase()
{
    // The timer and the drag source go first, while the members that timerCallback uses are still
    // whole.
    stopTimer();
    dragSource.reset();
    clipboard.clear();
}

ControllerCalls SP_PatchViewBase::calls() const
{
    return controller;
}

//==============================================================================
// Defaults of the virtual operations.

void SP_PatchViewBase::patchStoredOnDevice (const MidiRecvEv&) {}
void SP_PatchViewBase::parameterChangeReceived (const MidiRecvEv&)          { markParameterChanged(); }
int SP_PatchViewBase::getScrollPositionForIndex (int)                        { return 0; }
int SP_PatchViewBase::filesDropped (const juce::StringArray&, int, int, bool) { return 0; }
void SP_PatchViewBase::fileDragMove (const juce::StringArray&, int, int) {}
void SP_PatchViewBase::fileDragExit (const juce::StringArray&) {}
void SP_PatchViewBase::grabFocus()                                           { grabKeyboardFocus(); }

int SP_PatchViewBase::getCurrentPatchIndex()
{
    return controller != nullptr ? calls().getLastProgram() : 0;
}

void SP_PatchViewBase::clearClipboard()
{
    clipboard.clear();
    clipboardNames.clear();
}

//==============================================================================
PatchSet* SP_PatchViewBase::getShownSet() const noexcept       { return shownSet.get(); }
void SP_PatchViewBase::setShownSet (PatchSet* set) noexcept    { shownSet = set; }

PatchInfoFromTree* SP_PatchViewBase::currentWorkArea() const
{
    PatchInfoFromTree* workArea = calls().getPatchInfoFromTree();
    return workArea;
}

// Without a work area the answer is kNothingSelected, so callers need no null test of their own.
int SP_PatchViewBase::currentKind() const
{
    auto* workArea = currentWorkArea();
    return workArea != nullptr ? workArea->getSourceKind() : PatchInfoFromTree::kNothingSelected;
}

bool SP_PatchViewBase::isFromCurrentPedal (const MidiRecvEv& event) const
{
    auto* manager = controller != nullptr ? controller->getCurrentDataManager() : nullptr;
    if (manager == nullptr)
        return false;
    // The connection is looked up and compared within one hold of the list lock, because this is
    // asked from the MIDI input thread. An event with a null source is refused, so it can't match
    // a connection whose source is null too.
    const juce::ScopedLock hold (manager->getListLock());
    auto* connection = manager->getCurrentConnection();
    return connection != nullptr && ! event.source.isNull() && connection->getSource() == event.source;
}

//==============================================================================
// Received device events. MIDI input thread: flags, the log and the reply event here; the rest is
// posted in the event's order with copies of its values.

void SP_PatchViewBase::handleMidiEvent (const MidiRecvEv& event)
{
    switch (event.type)
    {
        case MidiRecvEv::kPrmChg:
        {
            // The tree rewrites the work area on the message thread: its model is read under
            // the work area's (leaf) lock.
            juce::uint32 flags = 0;
            if (auto* workArea = currentWorkArea())
            {
                const juce::ScopedLock hold (workArea->getLock());
                flags = (juce::uint32) workArea->getModelFlags();
            }
            const auto& change = static_cast<const MidiRecvPrmChg&> (event);
            // Passes on just changes in the patch name's module, and just for models that refresh
            // their views without asking. With no work area, flags stays 0 for both tests.
            if (refreshesViewsWithoutAsking (flags) && (int) change.module == patchNameModuleOfModel (flags))
            {
                // The event is a reference that need not outlive this call, so the posted lambda
                // owns a copy. The safe pointer reads null if the view is deleted before the
                // lambda runs.
                auto copy = std::make_shared<MidiRecvPrmChg> (change);
                juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_PatchViewBase> (this), copy]
                {
                    if (safe != nullptr)
                        safe->parameterChangeReceived (*copy);
                });
            }
            break;
        }

        case MidiRecvEv::kRespondence:
        {
            if (! isFromCurrentPedal (event))
                break;
            const auto& response = static_cast<const MidiRecvRespondence&> (event);
            if (response.status != 0)
                juce::Logger::writeToLog (juce::String::formatted ("MIDI error no%d", response.status));
            // The status is written before the signal, so a thread woken by replyEvent finds it in
            // place. A reply that answers no store still signals but leaves the last status as it
            // was.
            if (response.answersStore)
                lastReplyStatus = response.status;
            replyEvent.signal();
            break;
        }

        case MidiRecvEv::kPatchChg:
        {
            if (! isFromCurrentPedal (event))
                break;
            const auto& change = static_cast<const MidiRechPatchChg&> (event);
            // The drag source is a component and can't be deleted on this thread. The posted call
            // starts a 10 ms timer instead, and timerCallback ends the drag on the message thread.
            const bool cancelDrag = internalDragActive.load() && isInternalDragRunning();
            if (cancelDrag)
                dragCancelPending = true;
            YDialog::closeCurrent();   // posts itself
            // Set at once, so a key pressed before the posted call runs is already turned away by
            // keyPressed.
            devicePatchChanged = true;

            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_PatchViewBase> (this),
                                              cancelDrag, program = change.program, bank = change.bank]
            {
                if (safe == nullptr)
                    return;
                if (cancelDrag)
                    safe->startTimer (10);
                safe->onDevicePatchChange (program, bank);
            });
            break;
        }

        case MidiRecvEv::kPatchStore:
        {
            if (! isFromCurrentPedal (event))
                break;
            // The pedal stored into its current patch: the next selection keeps the editor.
            if (controller != nullptr)
                skipEditorReset = (calls().lastStoreNotCurrent() == 0);
            auto copy = std::make_shared<MidiRechPatchStore> (static_cast<const MidiRechPatchStore&> (event));
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SP_PatchViewBase> (this), copy]
            {
                if (safe != nullptr)
                    safe->patchStoredOnDevice (*copy);
            });
            break;
        }

        default:
            break;
    }
}

void SP_PatchViewBase::onDevicePatchChange (int program, int bank)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The one lock order: the selection lock before the view lock.
    juce::CriticalSection* selection = calls().getSecondLock();
    // Stands in when there is no selection lock, so the scoped lock has something to hold. It is
    // local and shuts out no other thread.
    juce::CriticalSection fallback;
    const juce::ScopedLock holdSelection (selection != nullptr ? *selection : fallback);
    const juce::ScopedLock holdView (viewLock);

    devicePatchChanged = true;
    startRedrawTimer();
    if (selectPatchByIndex (program, bank))
    {
        if (patchChangeListener != nullptr)
            patchChangeListener->patchChangeReceived();
        calls().requestEditBuf();
    }
}

//==============================================================================
// The internal drag.

juce::Component* SP_PatchViewBase::makeDragSource (const juce::String& description)
{
    // The old source goes before the new one is built, so two never exist together. The view owns
    // the source: the returned pointer is good until the next makeDragSource or the end of the
    // drag.
    dragSource.reset();
    dragSource = std::make_unique<DragAndDropComponent> (description);
    addChildComponent (*dragSource);   // invisible; its parent is the view
    return dragSource.get();
}

bool SP_PatchViewBase::isInternalDragRunning() const
{
    return dragSource != nullptr;
}

void SP_PatchViewBase::cancelInternalDrag()
{
    if (internalDragActive.load() && isInternalDragRunning())
    {
        // Cleared before the source is deleted, so whatever runs while the drag ends finds no
        // active drag.
        internalDragActive = false;
        // JUCE keeps the drag image to itself but ends a drag whose source goes.
        dragSource.reset();
    }
}

void SP_PatchViewBase::timerCallback()
{
    if (internalDragActive.load())
    {
        stopTimer();
        cancelInternalDrag();
        dragCancelPending = false;
    }
}

bool SP_PatchViewBase::keyPressed (const juce::KeyPress&)
{
    // Whatever the key, a running drag ends first. While a patch change from the pedal is still
    // marked, false lets JUCE offer the key to others.
    cancelInternalDrag();
    if (devicePatchChanged.load())
        return false;
    repaint();
    calls().clearTreeDropHighlight();
    return true;
}

bool SP_PatchViewBase::runEditingKey (const juce::KeyPress& key, bool writable, bool oneSelectedAtMost, DeleteKey deleteKey)
{
    const auto mods = key.getModifiers();
    const bool ctrlAlone = mods.isCtrlDown() && ! mods.isShiftDown() && ! mods.isAltDown();
    // Letter codes may come in upper case: 67 ('C') becomes 99 ('c'), so one comparison serves
    // both. Codes from 256 up are compared as they come.
    const int code = key.getKeyCode() < 256 ? (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode())
                                             : key.getKeyCode();

    if (ctrlAlone && code == 'c')
        copySelected();
    else if (ctrlAlone && code == 'v')
    {
        // A refused paste still counts as handled and returns true, so the key goes no further.
        // The delete key on a read-only group does the same.
        if (writable && oneSelectedAtMost)
            paste();
    }
    else if (code == juce::KeyPress::deleteKey
             && (deleteKey == DeleteKey::withAnyModifiers || mods.withoutMouseButtons() == juce::ModifierKeys()))
    {
        if (writable)
            initialiseSelected();
    }
    else if (ctrlAlone && code == 'z')
        calls().workAreaUndo();
    else if (ctrlAlone && code == 'y')
        calls().workAreaRedo();
    else
        return false;   // the menus' shortcuts
    return true;
}

//==============================================================================
// The selection road.

void SP_PatchViewBase::selectPatch (PatchData* patch, int index, bool noDeviceSelect, bool skipModelCheck)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (patch == nullptr)
        return;
    // One-shot: this pick is dropped whole, with no device traffic and no undo point. A null patch
    // returns earlier and leaves the flag set for the next real one.
    if (skipNextSelection)
    {
        skipNextSelection = false;
        return;
    }

    // Read before setLastProgram below overwrites it; the history steps before and after the pick
    // compare index with it.
    const int previous = getCurrentPatchIndex();
    undoPointBeforeSelect (index, previous);
    programRemembered = false;

    // The selection lock covers the pick itself. The two histories rank before it (an undo's
    // rebuild picks a patch inside the work-area history's lock), so they are asked after it.
    {
        juce::CriticalSection* selection = calls().getSecondLock();
        juce::CriticalSection fallback;
        const juce::ScopedLock holdSelection (selection != nullptr ? *selection : fallback);

        auto* workArea = currentWorkArea();
        int area = 0;
        bool editorFollows = true;
        int kind = PatchInfoFromTree::kNothingSelected;
        if (workArea != nullptr)
        {
            // The three values are copied in one hold, so they belong together, and this lock is
            // free again before the controller is called.
            const juce::ScopedLock holdArea (workArea->getLock());
            area = workArea->getArea();
            editorFollows = workArea->getEditorFollows();
            kind = workArea->getSourceKind();
        }

        CurrentData* current = calls().getCurrentData();
        const int changeKind = calls().getChangeKind();

        if (! noDeviceSelect)
        {
            if (kind == PatchInfoFromTree::kPedalArea)
            {
                // The pedal's own buffer goes back before it switches.
                if (controller != nullptr)
                    resendEditBufForModeWord (*controller, current != nullptr ? current->getEditBuf() : nullptr);

                // Picking the patch the pedal already has sends nothing, unless the change kind is
                // 1: then the program goes out once more and the kind falls back to 0.
                if (devicePatchDiffers (current, index, area))
                    calls().selectPatch (index, area);
                else if (changeKind == 1)
                {
                    calls().selectPatch (index, area);
                    calls().setChangeKind (0);
                }
            }
            else if (shareModel (patch->modelFlags, (juce::uint32) calls().getDeviceModelFlags()))
            {
                // A library patch plays in the pedal's edit buffer, the pedal parked on 127.
                if (workArea != nullptr)
                    calls().sendProgram127();
                // The buffer goes out after the program change, which would otherwise load a
                // stored patch over it. A patch whose model doesn't match the pedal's sends
                // neither.
                calls().sendEditBuf (&patch->editBuf, skipModelCheck);
            }
        }

        // The flag starts true and just a work area can clear it, so workArea is not null in this
        // branch. The edit buffer is left alone and the panels are asked to update.
        if (! editorFollows)
        {
            {
                const juce::ScopedLock holdArea (workArea->getLock());
                workArea->stateBytes[0] = true;
            }
            controller->postUpdate (UiMask::kEditor);
            controller->postUpdate (UiMask::kTotalPanel);
            controller->postUpdate (UiMask::kTitleBar);
        }
        else if (current != nullptr)
        {
            if (skipEditorReset.load())
                skipEditorReset = false;
            else
                calls().setEditorResetFlag (1);
            loadIntoEditBuffer (current, patch);
            // Both marks are cleared after the load, so the new patch starts unedited whatever the
            // load set.
            current->setEdited (false);
            current->setChangedByDevice (false);
        }

        calls().setCurrentPatchNumber (index, noDeviceSelect ? 1 : 0);
        calls().setLastProgram (index);
    }
    // Picking the same patch again keeps its device-edit history as long as there is something to
    // undo.
    if (index != previous || calls().hasUndo() == 0)
        calls().resetHistory();
    undoPointAfterSelect (index, previous);
}

// Follows the current patch to its new slot without loading anything into the editor, unlike
// selectPatch: the edit buffer stays, and the numbers, title and panel catch up.
void SP_PatchViewBase::followMovedPatch (int index)
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::CriticalSection* selection = calls().getSecondLock();
    juce::CriticalSection fallback;
    const juce::ScopedLock holdSelection (selection != nullptr ? *selection : fallback);

    const auto shown = readShownArea();
    CurrentData* current = calls().getCurrentData();
    // devicePatchDiffers answers false for a null current, so current can be used freely inside.
    if (shown.kind == PatchInfoFromTree::kPedalArea && devicePatchDiffers (current, index, shown.area))
    {
        calls().selectPatch (index, shown.area);
        // The program change loads what the slot stores: the edit goes to the pedal again.
        calls().sendEditBuf (current->getEditBuf(), true);
    }
    calls().setCurrentPatchNumber (index);
    calls().setLastProgram (index);
    if (controller != nullptr)
    {
        controller->postUpdate (UiMask::kTitleBar);
        controller->postUpdate (UiMask::kTotalPanel);
    }
}

// Tells whether the pedal needs a program change to reach this patch. With preset areas the bank
// counts too: number 5 in bank 0 differs from index 5 in area 1, while on other models equal
// numbers are enough. Without current data the answer is false and nothing is sent.
bool SP_PatchViewBase::devicePatchDiffers (CurrentData* current, int index, int area) const
{
    if (current == nullptr)
        return false;
    // Where the bank names the area, the pedal's patch is the same only in the same area.
    if (hasPresetArea (current->getModelFlags()))
        return ! (current->getPatchNumber() == index && current->getBank() == area);
    return current->getPatchNumber() != index;
}

void SP_PatchViewBase::loadIntoEditBuffer (CurrentData* current, PatchData* patch)
{
    if (controller == nullptr || patch == nullptr || current == nullptr)
        return;

    const int focus = calls().getFocusSection();
    const int globalFlag = calls().getGlobalFlag();
    // This test comes before the focus: with global flag 1 on such a model the patch is loaded
    // even when the focus is 2.
    if (globalFlag == 1 && refreshesViewsWithoutAsking (current->getModelFlags()))
        calls().setCurrentEditBuf (patch->editBuf);
    else if (focus == 2)
    {
        // The editor keeps what it shows; the update messages still go out.
        auto own = current->copyEditBuf();
        // A copy is handed in, so the edit buffer is not given as the source of its own update.
        calls().setCurrentEditBuf (own);
    }
    else
        calls().setCurrentEditBuf (patch->editBuf);
}

void SP_PatchViewBase::undoPointBeforeSelect (int index, int previous)
{
    // Keeps the outgoing patch's edits as a step of their own. This needs an existing history and
    // a real change of index, and is left out during a restore or an import.
    if (calls().workAreaHasUndo() != 1 || restoring || importing || index == previous
        || isDeviceAreaWithoutGlobalFlag())
        return;
    // A point already stands for this pick; the flag is used up here so that the next pick takes
    // its own.
    if (undoPointTaken)
    {
        undoPointTaken = false;
        return;
    }
    if (calls().isCurrentEditorModified() == 1)
        markUndoPoint();
}

void SP_PatchViewBase::undoPointAfterSelect (int index, int previous)
{
    if (restoring || importing)
        return;
    // An answer other than 1 starts the history afresh before the new point goes in.
    if (calls().workAreaHasUndo() != 1)
        calls().workAreaResetHistory();
    if (index != previous)
    {
        markUndoPoint();
        // Cleared after the point is taken, so the next undoPointBeforeSelect saves one just if
        // the editor has been changed since.
        calls().setCurrentEditorModified (false);
    }
}

bool SP_PatchViewBase::isDeviceAreaWithoutGlobalFlag()
{
    auto* workArea = currentWorkArea();
    if (workArea == nullptr)
        return false;
    int kind = PatchInfoFromTree::kNothingSelected;
    {
        // A leaf lock: the pedal's flag is asked after it.
        const juce::ScopedLock holdArea (workArea->getLock());
        kind = workArea->getSourceKind();
    }
    return kind == PatchInfoFromTree::kPedalArea && calls().getGlobalFlag() == 0;
}

void SP_PatchViewBase::markUndoPoint()
{
    // The work-area history keeps a snapshot of the shown group (`kWorkAreaSavePoint`); the device-edit
    // history starts again from here.
    calls().workAreaSavePoint();
    calls().resetHistory();
}

//==============================================================================
void SP_PatchViewBase::writeBackBeforeLeaving()
{
    // These two one-shots are tested before the edited check, so they are used up even when
    // nothing was edited. skipWriteBack further down is different: it stays set until an edited
    // patch is left.
    if (skipWriteBackCheckOnce)
    {
        skipWriteBackCheckOnce = false;
        return;
    }
    if (skipWriteBackAfterMove)
    {
        skipWriteBackAfterMove = false;
        return;
    }
    if (! isEditedFlagSet() && ! isChangedByDevice())
        return;
    if (skipWriteBack)
    {
        skipWriteBack = false;
        return;
    }
    auto* workArea = currentWorkArea();
    if (restoringRebuild || workArea == nullptr)
        return;

    const auto flags = (juce::uint32) workArea->getModelFlags();
    // The pedal-area condition belongs to the first rule alone: where editorHoldsEditedPatch is
    // true, the patch is written back in a library group too.
    if ((writesBackOnPedal (flags) && workArea->getSourceKind() == PatchInfoFromTree::kPedalArea)
        || editorHoldsEditedPatch (flags))
    {
        calls().writeBackEditedPatch();
        calls().refreshViewName();
    }
}

void SP_PatchViewBase::rememberProgram()
{
    if (controller == nullptr)
        return;
    // Holds until the next pick: selectPatch clears programRemembered.
    rememberedProgram = calls().getLastProgram();
    programRemembered = true;
}

bool SP_PatchViewBase::isEditedFlagSet()
{
    if (controller == nullptr)
        return false;
    CurrentData* current = calls().getCurrentData();
    // Models without a policy answer -1: true for them.
    return calls().modelEditedFlag (current) != 0;
}

bool SP_PatchViewBase::isChangedByDevice()
{
    CurrentData* current = calls().getCurrentData();
    return current != nullptr && current->isChangedByDevice();
}

//==============================================================================
// Grid steps: i the index, n the cell count, s the cells per line, c the line count.

int SP_PatchViewBase::gridStepBack (int s, int i, int n, bool f)
{
    if (n <= 0)
        return 0;
    if (! f)
        return i == 0 ? n - 1 : i - 1;
    if (i - s >= 0)
        return i - s;
    // Past the first line the step wraps to the end of the column on the left. With s = 3 and n =
    // 9, index 1 gives 0 - 3 + 9 = 6, and index 0 gives 2 - 3 + 9 = 8.
    const int t = (i >= 1 ? i - 1 : s - 1) - s + n;
    return t >= n ? n - 1 : t;
}

int SP_PatchViewBase::gridStepForwardAcross (int c, int i, int n, bool f)
{
    if (f)
        return i + 1 >= n ? 0 : i + 1;
    if (i + c < n)
        return i + c;
    if (c <= 0)
        return 0;
    // Past the end the step wraps to the start of the next line. With c = 3 and n = 9, index 7
    // gives 1 and then 2, while index 8 gives 2 and wraps to 0.
    i %= c;
    return i + 1 >= c ? 0 : i + 1;
}

int SP_PatchViewBase::gridStepForward (int s, int i, int n, bool f)
{
    if (! f)
        return i + 1 >= n ? 0 : i + 1;
    if (i + s < n)
        return i + s;
    // Wraps to the top of the next column. With s = 3 and n = 9, index 6 gives 1 and index 7 gives
    // 2, while index 8 gives 3, which is past the line and becomes 0.
    const int t = i + s - n + 1;
    return t >= s ? 0 : t;
}

int SP_PatchViewBase::gridStepBackAcross (int c, int i, int n, bool f)
{
    if (n <= 0)
        return 0;
    if (f)
        return i == 0 ? n - 1 : i - 1;
    if (i - c >= 0)
        return i - c;
    int t = i >= 1 ? i - 1 : c - 1;
    // Climbs to the last cell of the line, which copes with a short end: with c = 3 and n = 8,
    // index 1 goes 0, 3, 6 and index 0 goes 2, 5. The test on c keeps the loop finite.
    if (c > 0)
        while (t + c < n)
            t += c;
    return t;
}

int SP_PatchViewBase::scrollOffsetToShow (int index, int offset, int divisor, int modulus, int cellSize,
                                          int margin, bool byDivision, const juce::Component& component)
{
    int line = 0;
    if (byDivision)
        line = divisor != 0 ? index / divisor : 0;
    else
        line = modulus > 0 ? index % modulus : 0;

    // A line already in full view keeps the old offset, so the view doesn't jump.
    int result = offset;
    if (line * cellSize - offset < 0)
        result = line * cellSize;
    if ((line + 1) * cellSize - offset + margin > component.getHeight())
        result = (line + 1) * cellSize + margin - component.getHeight();
    return result;
}
} // namespace T913
