/*
 * Runs the R9's editor: presses, menus, type changes and unit drags become cell changes in the
 * edited patch, single parameters or a whole edit buffer sent to the pedal, and an edit mark. The
 * chain must exist before the floor thread, which is built on it and also stores the mask of
 * blocked units. A drop moves the rows under a fixed order of locks and writes to the pedal only
 * after they are released. Values coming from the pedal are applied to the editor and marked as
 * device changes, one mark serving a whole batch.
 */
#include "editor/SectionEditorR9.h"

#include "editor/EditorContainerFactory.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoaderR9.h"
#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchData.h"
#include "controller/ControllerCalls.h"
#include "controller/ChangeRecord.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "editor/CtrlBase.h"
#include "editor/FloorThreadR9.h"
#include "editor/SectionEditorAndTotalR9.h"
#include "editor/TypeUI.h"

namespace T913
{
namespace
{
// The casts keep the low 8 bits of module and parameter and the low 16 bits of the value, so
// callers must pass numbers that fit; a value of -1 would go out as 65535.
void sendParam (InstController* controller, int module, int param, int value)
{
    ChangeRecord record;
    record.module = (juce::uint8) module;
    record.parameter = (juce::uint8) param;
    record.value = (juce::uint16) value;
    ControllerCalls (controller).sendParam (record);
}

/** The R9 catalogue's unit of a module; null without the catalogue or outside it. */
const SE_ModuleInfosNode* catalogueUnitOf (int module)
{
    auto* loader = getModuleNameLoader (SectionEditorR9::kModelFlags);
    return loader != nullptr ? loader->getUnit (loader->unitIndexOfModule (module)) : nullptr;
}
} // namespace

SectionEditorR9::SectionEditorR9 (InstController* c)
    : UnitDragSectionEditor (c, kModelFlags, UnitDragCounts { 0, FxChainR9::effectUnits })
{
    thruItemWanted = true;
}

SectionEditorR9::~SectionEditorR9()
{
    // Drawing and timer stop while the object is still whole. Once this body ends, only the base
    // class is left, and a late tick or drawing pass would no longer reach the overrides here.
    stopFloorDrawing();
    stopTimer();
}

void SectionEditorR9::createChain()
{
    // A second call keeps the existing chain; replacing it would leave the floor thread with a
    // pointer to a deleted one.
    if (getChain() == nullptr)
        setChain (std::make_unique<FxChainR9> (getController(), this));
}

FxChainR9* SectionEditorR9::getChainR9() const
{
    // Null both when there is no chain and when it is of another type, so callers test the result
    // before using it.
    return dynamic_cast<FxChainR9*> (getChain());
}

void SectionEditorR9::createFloorThread()
{
    // The layout is done even when no thread can be made, and again below once the thread is in
    // place.
    layout();
    if (getChain() == nullptr || SectionEditor::getFloorThread() != nullptr)
        return;
    auto thread = std::make_unique<FloorThreadR9> (this, getChain());
    // The listener is set before the move, because the local pointer is null after it.
    getChain()->setRedrawListener (thread.get());
    setFloorThread (std::move (thread));
    layout();
    restartFloorDrawing();
}

bool SectionEditorR9::isChainOrderReversed()
{
    // False as long as the editor is not a direct child of the R9 tab.
    auto* tab = dynamic_cast<SectionEditorAndTotalR9*> (getParentComponent());
    return tab != nullptr && tab->isSignalPathOn();
}

juce::uint32 SectionEditorR9::getBlockedUnitsMask() const
{
    // The thread holds the only copy of the mask used here, so without a thread no unit counts as
    // blocked.
    auto* thread = SectionEditor::getFloorThread();
    return thread != nullptr ? thread->getHighlightMask() : 0u;
}

void SectionEditorR9::setBlockedUnitsMask (juce::uint32 mask)
{
    if (auto* thread = SectionEditor::getFloorThread())
        thread->setHighlightMask (mask);
}

//==============================================================================
void SectionEditorR9::beforePress()
{
    if (getController() != nullptr)
        calls().program127IfTreePatch();
}

SectionEditor::PressRule SectionEditorR9::pressRuleFor (const HitRecord& record)
{
    const int m = getChain() != nullptr ? getChain()->positionOfEntry (record.unitNumber - 1) : 0;
    // Bit m of the mask blocks effect unit m: a mask of 5 (binary 101) blocks units 0 and 2. The
    // range test comes first, so the shift never sees a negative or too large m.
    if (juce::isPositiveAndBelow (m, FxChainR9::effectUnits) && (getBlockedUnitsMask() & (1u << m)) != 0)
    {
        // Remembered for releaseReachesControl, which then keeps the matching release from the
        // control as well.
        pressOnBlockedUnit = true;
        return PressRule::block;
    }
    // The pedal's assignment controls open their menu; they are never dragged.
    if (FxChainR9::isPedalAssignControl (record.unitPanel, record.ctrl))
        return PressRule::deliverOnly;
    return PressRule::edit;
}

bool SectionEditorR9::pressHandledByModel (const juce::MouseEvent& e, HitRecord& record)
{
    // False leaves the press to the usual path. For an assignment control the result is true on
    // every path below, even if nothing was chosen, so the press is not handled twice.
    if (! FxChainR9::isPedalAssignControl (record.unitPanel, record.ctrl))
        return false;
    auto* r9 = getChainR9();
    if (r9 == nullptr)
        return true;
    // The menu is modal: no lock of the drawing thread is held across it (the chain takes its
    // own chain lock), and the tab may go while it is open.
    juce::Component::SafePointer<SectionEditorR9> safe (this);
    const bool chosen = r9->runPedalAssignMenu (record.ctrl);
    if (safe == nullptr)
        return true;
    // The record is filled again after the menu, since its control pointer dates from before it.
    // This also happens when nothing was chosen, as the caller keeps using the record; its control
    // may now be null.
    hitTestFloor (e, record, false);
    if (! chosen)
        return true;
    if (record.ctrl != nullptr)
    {
        // The unit lock covers only this send and is released before the edit buffer is requested.
        const juce::ScopedLock hold (r9->getUnitLock());
        r9->sendHitParamChange (&record);
    }
    if (getController() != nullptr)
        calls().requestEditBuf();
    markEdited();
    // The patch is not written back here, only flagged for it, as in markAfterRelease.
    pendingWriteBack = true;
    return true;
}

bool SectionEditorR9::releaseReachesControl (const HitRecord& record)
{
    return ! pressOnBlockedUnit && ! FxChainR9::isPedalAssignControl (record.unitPanel, record.ctrl);
}

void SectionEditorR9::markAfterRelease()
{
    pendingWriteBack = true;
    markEdited();
}

//==============================================================================
void SectionEditorR9::itemDragMove (const SourceDetails& details)
{
    auto* chain = getChainR9();
    auto* floor = SectionEditor::getFloorThread();
    if (! drag.ownsSource (details) || chain == nullptr || floor == nullptr || ! drag.isDragging())
        return;
    if (drag.move (details.localPosition.x, *chain, *floor, isChainOrderReversed()))
        repaint();
}

void SectionEditorR9::itemDropped (const SourceDetails& details)
{
    if (! drag.ownsSource (details))
        return;
    // The drop is taken before the hit record is looked at, so it is used up even if no unit was
    // hit and nothing moves. The source is read afterwards and must outlast this call.
    const auto drop = drag.takeDrop();
    if (! drop.has_value() || getHitRecord().unitPanel == nullptr)
        return;
    dropUnit (drag.getSource(), drop->index);
}

//==============================================================================
int SectionEditorR9::thruEffectNumberFor (int module)
{
    // The pedal module has a default effect of its own; the other modules share the model's.
    // onPopupResult uses that difference to recognise a pedal being set to THRU.
    auto* r9 = getChainR9();
    if (r9 != nullptr && module == r9->findPedalModule())
        return defaultPedalEffectNumber();
    return defaultEffectNumberOfModel (kModelFlags);
}

void SectionEditorR9::openTypeChooserFor (int module, int entry)
{
    const int current = typeIndexOfEffectR9 (cellOf (module, 1));
    int first = 0, end = 0;
    if (auto* unit = catalogueUnitOf (module))
    {
        // The type list is split at this index, with the end exclusive. With normalCount 20,
        // hiddenCount 3 and 25 names, an effect unit is offered 0 to 16 and the pedal unit 17 to
        // 24. The lower limit of 0 covers a hidden count above the normal one.
        const int normal = juce::jmax (0, unit->normalCount - unit->hiddenCount);
        auto* r9 = getChainR9();
        // R9 entries and positions coincide.
        if (r9 != nullptr && entry == r9->findPedalModule())
        {
            first = normal;
            end = unit->typeNames.size();
        }
        else
        {
            end = normal;
        }
    }
    openTypeChooser (module, entry, (int) kModelFlags, current, true, first, end);
}

void SectionEditorR9::openTypeChooserForSelectedUnit()
{
    auto* chain = getChain();
    if (chain == nullptr)
        return;
    // A copy, so the unit number used below stays the same even if the editor's own record is
    // cleared meanwhile.
    const auto record = getHitRecord();
    const int m = chain->positionOfEntry (record.unitNumber - 1);
    if (m == kFootSwitchModule)
        runUnitAssignMenu (record.unitPanel, record.unitNumber);
    else
        openTypeChooserFor (m, record.unitNumber - 1);
}

void SectionEditorR9::onRightClick()
{
    auto* chain = getChain();
    const auto& record = getHitRecord();
    // Unit numbers start at 1; 0 means that no unit was hit.
    if (record.kind == HitRecord::nothing || record.unitNumber <= 0 || chain == nullptr)
        return;
    if (chain->positionOfEntry (record.unitNumber - 1) == kFootSwitchModule)
        return;
    const int result = showPopupMenu();
    // A device edit buffer applied while the menu was open has cleared the record.
    if (getHitRecord().unitNumber > 0)
        onPopupResult (result);
}

void SectionEditorR9::onPopupResult (int result)
{
    auto* chain = getChain();
    if (chain == nullptr || getHitRecord().unitNumber <= 0)
        return;
    if (result == 1)
    {
        openTypeChooserForSelectedUnit();
        return;
    }
    if (result != 2)
        return;
    const int m = chain->positionOfEntry (getHitRecord().unitNumber - 1);
    // Only effect units whose type may change can be set to THRU; the foot-switch unit and fixed
    // units are left as they are.
    if (! juce::isPositiveAndBelow (m, FxChainR9::effectUnits) || ! chain->canChangeType (getHitRecord().unitNumber - 1))
        return;
    const int t = thruEffectNumberFor (m);
    if (t < 0)
        return;
    // A pedal set to its default effect loses its assignments first. The chain lock is released at
    // the end of this block, before the type change starts sending.
    if (auto* r9 = getChainR9(); r9 != nullptr && t == defaultPedalEffectNumber())
    {
        const juce::ScopedLock hold (r9->getChainLock());
        r9->clearPedalAssigns();
    }
    applyChosenType (m, t);
}

int SectionEditorR9::getChosenTypeIndex()
{
    const int index = SectionEditor::getChosenTypeIndex();
    // The base gives an index into the chooser's list; callers here get the catalogue's effect
    // number instead, or -1 when nothing was chosen.
    return index < 0 ? -1 : effectNumberOfTypeR9 (index);
}

void SectionEditorR9::sendTypeChange (int position, int effectNumber)
{
    auto* controller = getController();
    if (controller == nullptr)
        return;
    auto* buffer = currentPatchData();
    // The new effect number goes out before the on/off cell and the adjusted values, which belong
    // to the new type.
    sendParam (controller, position, 1, effectNumber);
    if (auto* unit = catalogueUnitOf (position); unit != nullptr && effectNumber == unit->thruEffectNumber)
    {
        // THRU switches the unit off, on the pedal and in the editor's copy alike.
        sendParam (controller, position, 0, 0);
        if (buffer != nullptr)
            buffer->setCellLocked (position, 0, 0);
    }
    if (auto* chain = getChain())
        for (auto& cell : chain->takeCellsBroughtIntoRange())
            sendParam (controller, cell.module, cell.parameter, cell.value);
    // Without patch data the sends above still happen; only the check and the editor's own copy
    // are skipped.
    if (buffer == nullptr)
        return;
    PatchData check;
    {
        // Cell (10, 8) holds the blocked-units bits that applyReceivedEditBuf turns into the mask.
        // It is cleared before the copy is made, so the check starts with no unit blocked. The
        // check then works on the copy, without holding the buffer's lock.
        const juce::ScopedLock hold (buffer->lock);
        buffer->setCell (10, 8, 0);
        check.editBuf = *buffer;
    }
    check.modelFlags = kModelFlags;
    if (calls().checkPatchForDevice (kModelFlags, &check, true) != 0)
        calls().requestEditBuf();
    // Switches the unit off in the editor's copy only; unlike the THRU case, nothing is sent for
    // it.
    if (calls().typeAboveFirmwareLimit (kModelFlags, effectNumber) != 0)
        buffer->setCellLocked (position, 0, 0);
}

void SectionEditorR9::afterUnitChange()
{
    calls().writeBackEditedPatch();
    calls().refreshViewPatch();
}

void SectionEditorR9::getUnitValues (int unitNumber, int* a, int* b)
{
    // For any other unit both outputs stay untouched, so the caller must have set them beforehand.
    if (unitNumber != FxChainR9::footSwitchEntry + 1 || a == nullptr || b == nullptr)
        return;
    *a = cellOf (kFootSwitchModule, 3);
    *b = cellOf (kFootSwitchModule, 4);
}

void SectionEditorR9::sendUnitValues (int unitNumber, int oldA, int)
{
    if (unitNumber != FxChainR9::footSwitchEntry + 1)
        return;
    const int a = cellOf (kFootSwitchModule, 3);
    // Cell 3 is sent only if it differs from its old value; cell 4 is sent each time, and its old
    // value is ignored.
    if (a != oldA)
        sendParam (getController(), kFootSwitchModule, 3, a);
    sendParam (getController(), kFootSwitchModule, 4, cellOf (kFootSwitchModule, 4));
}

bool SectionEditorR9::isGlobalParamEvent (const MidiRecvPrmChg& event)
{
    return event.module == 12 && event.parameter == 4;
}

bool SectionEditorR9::isTooltipExemptParam (int module, int parameter) const
{
    return module == kFootSwitchModule && parameter == 2;
}

//==============================================================================
int SectionEditorR9::destinationOf (int dragSource, int markerIndex) noexcept
{
    // Taking the unit out closes its gap, so a marker to its right counts one less: source 1 with
    // marker 3 gives 2, while source 3 with marker 1 gives 1. Markers 1 and 2 both leave unit 1
    // where it is. A negative marker means no drop and gives -1.
    if (markerIndex < 0)
        return -1;
    const int marker = juce::jlimit (0, FxChainR9::effectUnits, markerIndex);
    const int destination = dragSource < marker ? marker - 1 : marker;
    return juce::jlimit (0, FxChainR9::effectUnits - 1, destination);
}

// Returns the unit's new place, or -1 when nothing moved.
int SectionEditorR9::dropUnit (int dragSource, int markerIndex)
{
    auto* r9 = getChainR9();
    auto* controller = getController();
    if (r9 == nullptr || ! juce::isPositiveAndBelow (dragSource, FxChainR9::effectUnits))
        return -1;

    juce::Array<int> order;
    for (int i = 0; i < FxChainR9::effectUnits; ++i)
        order.add (i);
    const int destination = destinationOf (dragSource, markerIndex);
    // With a destination of -1, Array::move puts the element at the end; that has no effect,
    // because the test below returns before order is used.
    order.move (dragSource, destination);

    if (destination < 0 || destination == dragSource)
    {
        // No move: a reload of the edit buffer that waited for the drag is done now.
        if (controller != nullptr)
        {
            if (calls().isEditBufReloadPending() != 0)
                calls().requestEditBuf();
            calls().setEditBufReloadPending (false);
        }
        return -1;
    }

    {
        // The rows move under the controller's selection lock and the editor lock; the sends
        // and the edit mark come after them (no lock is held while the pedal is written).
        juce::CriticalSection* selectionLock = nullptr;
        if (controller != nullptr)
            selectionLock = calls().getSecondLock();
        // Stands in when there is no selection lock, so the scoped lock has an object to hold;
        // being local, it blocks no other thread.
        juce::CriticalSection unlocked;
        const juce::ScopedLock holdSelection (selectionLock != nullptr ? *selectionLock : unlocked);
        // Locks are taken in the order selection, editor, chain. Code that takes two of them the
        // other way round can deadlock with this.
        const juce::ScopedLock holdEditor (getEditorLock());
        const juce::ScopedLock holdChain (r9->getChainLock());
        // The rows move first, then the foot-switch and pedal targets follow. order[i] names the
        // old place of the unit now at i, so it must describe exactly this move.
        r9->moveUnit (dragSource, destination, FxChainR9::effectUnits);
        r9->retargetAssignAfterMove (order);
        r9->retargetPedalForOrder (order);
    }
    if (controller != nullptr)
    {
        // A move changes whole rows, so the complete buffer is sent instead of single parameters,
        // and then read back from the pedal.
        calls().sendEditBuf (currentPatchData());
        calls().requestEditBuf();
        afterUnitChange();
        markEdited();
        controller->postUpdate (UiMask::kEditor);
    }
    return destination;
}

//==============================================================================
void SectionEditorR9::applyReceivedParam (int module, int parameter, int value)
{
    {
        // Held for the new value and the redraw together, and released before the mark is posted.
        const juce::ScopedLock hold (secondEditorLock);
        SectionEditor::applyReceivedParam (module, parameter, value);
        // The foot-switch target changes what the unit shows: the floor is drawn anew.
        if (module == kFootSwitchModule && (parameter == 3 || parameter == 4))
            restartFloorDrawing();
    }
    // Marked once for the values that came together.
    if (! deviceMarkPosted)
    {
        deviceMarkPosted = true;
        // The call may run after the editor is deleted, so it holds a safe pointer and not a bare
        // this. Twenty values that arrive before it runs lead to one mark.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<SectionEditorR9> (this)]
        {
            if (safe == nullptr)
                return;
            // Reset before marking, so that a value arriving from now on posts a mark of its own.
            safe->deviceMarkPosted = false;
            safe->markChangedByDevice();
        });
    }
}

void SectionEditorR9::applyReceivedEditBuf()
{
    applyUnderViewLock ([this]
    {
        restartFloorDrawing();
        // The cell's bits become the mask that pressRuleFor tests, replacing the old mask as a
        // whole. It is read only when an R9 chain exists.
        if (getChainR9() != nullptr)
            setBlockedUnitsMask ((juce::uint32) cellOf (10, 8));
        markChangedByDevice();
    },
    nullptr);
}

//==============================================================================
const EditorFamily& editorFamilyR9()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const EditorFamily family {
        ModelLayout::r9, EditorContainerKind::r9,
        [] (InstController& controller, juce::uint32 modelFlags) -> std::unique_ptr<SectionEditorAndTotal>
        {
            juce::ignoreUnused (modelFlags);
            return std::make_unique<SectionEditorAndTotalR9> (controller);
        },
    };
    return family;
}
} // namespace T913
