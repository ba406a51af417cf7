#pragma once

#include "editor/SectionEditor.h"
#include "editor/UnitDrag.h"

#include <functional>

namespace T913
{
/** What the section editors that reorder units by dragging (the R6 family, R9) share: the unit
    drag and its drop target, the cancel of a drag by a device event (at the next timer tick),
    the press on a blocked unit that reaches no control, the pedal's events handed to the message
    thread, and the second editor lock. What a drop does is the model's (itemDragMove,
    itemDropped).

    Threads: message thread, except handleDeviceEvent (MIDI input thread), which only records
    what came and asks a running drag to cancel. The controller's selection lock (`kGetSecondLock`)
    comes before the second editor lock, and that before the editor lock. */
class UnitDragSectionEditor : public SectionEditor
{
public:
    UnitDragSectionEditor (InstController* controller, juce::uint32 modelFlags, UnitDragCounts counts);

    /** A left drag on a unit's body: the unit drag starts (or goes on). */
    void startUnitDrag (const juce::MouseEvent& e);
    bool isDragging() const noexcept                          { return drag.isDragging(); }
    UnitDrag& getUnitDrag() noexcept                          { return drag; }
    const UnitDrag& getUnitDrag() const noexcept              { return drag; }
    juce::CriticalSection& getSecondEditorLock() noexcept     { return secondEditorLock; }

    void handleDeviceEvent (const MidiRecvEv& event) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // The drop target of its own unit drags.
    bool isInterestedInDragSource (const SourceDetails&) override  { return true; }
    bool shouldDrawDragImageWhenOver() override                    { return true; }

protected:
    void dragUnitBody (const juce::MouseEvent& e) override   { startUnitDrag (e); }
    /** Message thread: runs a received edit buffer's work under the controller's selection lock,
        the view lock (commands 134 and 135 around it) and the second editor lock; afterUnlock
        runs after the view is unlocked, with the other two locks still held. */
    void applyUnderViewLock (const std::function<void()>& work, const std::function<void()>& afterUnlock);
    /** The controller's selection lock (command 133), or `none` without a controller: taken
        before the second editor lock wherever both are held. */
    juce::CriticalSection& selectionLockOr (juce::CriticalSection& none);

    UnitDrag drag;
    /** Set by a press on a blocked unit: its release reaches no control. */
    bool pressOnBlockedUnit = false;
    juce::CriticalSection secondEditorLock;

private:
    bool cancelTickWanted = false;
    /** Made on the message thread, copied by the MIDI input thread for its hand-over. */
    const juce::Component::SafePointer<UnitDragSectionEditor> selfDrag { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitDragSectionEditor)
};
} // namespace T913
