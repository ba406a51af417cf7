/*
 * Carries a unit drag from press to release and hands device events from the MIDI input thread to
 * the message thread. Mouse drags go to the shared drag helper under the second editor lock, and
 * painting lays its marker over the base class's picture. A device event during a drag leaves a
 * cancel pending and posts a message that sets a flag and starts the timer; the next tick ends the
 * drag. The event's other effects are only recorded.
 */
#include "editor/UnitDragSectionEditor.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "controller/ControllerCalls.h"
#include "controller/InstController.h"

namespace T913
{
UnitDragSectionEditor::UnitDragSectionEditor (InstController* c, juce::uint32 flags, UnitDragCounts counts)
    : SectionEditor (c, flags), drag (*this, counts)
{
}

void UnitDragSectionEditor::startUnitDrag (const juce::MouseEvent& e)
{
    auto* chain = getChain();
    auto* floor = SectionEditor::getFloorThread();
    if (chain == nullptr || floor == nullptr || drag.isCancelled())
        return;
    const juce::ScopedLock hold (secondEditorLock);
    drag.start (e, getHitRecord(), *chain, *floor, [this] (const juce::MouseEvent& ev) { edgeScroll (ev); });
}

void UnitDragSectionEditor::mouseUp (const juce::MouseEvent& e)
{
    drag.endGesture();
    SectionEditor::mouseUp (e);
    // Cleared last, so the flag still holds while the base class handles the release.
    pressOnBlockedUnit = false;
}

void UnitDragSectionEditor::paint (juce::Graphics& g)
{
    SectionEditor::paint (g);
    drag.paintMarker (g);
}

void UnitDragSectionEditor::timerCallback()
{
    ButtonRush::timerCallback();
    if (! cancelTickWanted)
        return;
    cancelTickWanted = false;
    drag.cancelNow();
    // The timer also serves ButtonRush, so it stops only when no button is held; stopping it
    // regardless would cut off a held button's ticks.
    if (getHeldButton() == nullptr)
        stopTimer();
}

juce::CriticalSection& UnitDragSectionEditor::selectionLockOr (juce::CriticalSection& none)
{
    auto* selection = calls().getSecondLock();   // none without a controller
    return selection != nullptr ? *selection : none;
}

void UnitDragSectionEditor::applyUnderViewLock (const std::function<void()>& work,
                                                const std::function<void()>& afterUnlock)
{
    auto* c = getController();
    // Declared before the lock below, because without a controller that lock refers to it and must
    // be released before it is destroyed.
    juce::CriticalSection none;
    const juce::ScopedLock holdSelection (selectionLockOr (none));
    if (c != nullptr)
        calls().lockView();
    const juce::ScopedLock hold (secondEditorLock);
    work();
    if (c != nullptr)
        calls().unlockView();
    if (afterUnlock)
        afterUnlock();
}

//==============================================================================
void UnitDragSectionEditor::handleDeviceEvent (const MidiRecvEv& event)
{
    // MIDI input thread: only records; the message thread applies (applyDeviceEvents).
    SectionEditor::handleDeviceEvent (event);
    // A mode reply goes to the base class alone: it neither cancels a drag nor records a disarm.
    if (event.type == MidiRecvEv::kCurrentModeReply)
        return;
    if (drag.requestCancel())
        juce::MessageManager::callAsync ([safe = selfDrag]
        {
            // The editor may have been deleted before the message is delivered.
            if (safe == nullptr)
                return;
            safe->cancelTickWanted = true;
            safe->startTimer (10);        // the drag ends at the next tick
        });
    recordDeviceEvent (DeviceWork::disarm);
    switch (event.type)
    {
        case MidiRecvEv::kPrmChg:
        {
            const auto& change = static_cast<const MidiRecvPrmChg&> (event);
            recordDeviceEvent (DeviceWork::paramChange, change.module, change.parameter, change.value);
            recordDeviceEvent (DeviceWork::closeOverlays);
            break;
        }
        case MidiRecvEv::kEditBuf:
            recordDeviceEvent (DeviceWork::editBuf);
            recordDeviceEvent (DeviceWork::closeOverlays);
            break;
        case MidiRecvEv::kPatchChg:
            recordDeviceEvent (DeviceWork::patchChange);
            recordDeviceEvent (DeviceWork::closeOverlays);
            break;
        case MidiRecvEv::kPatchSwap:
            recordDeviceEvent (DeviceWork::closeOverlays);
            break;
        default:
            break;
    }
}
} // namespace T913
