#pragma once

#include "editor/HitRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <optional>

namespace T913
{
class FloorThread;
class FxChainT913;

/** Where the drop marker of a dragged unit stands: the chain item before which the unit would
    go (-1 none) and the marker's x in editor coordinates (-1 none). */
struct UnitDropMarker
{
    int index = -1;
    int x = -1;
    bool operator== (const UnitDropMarker& o) const noexcept { return index == o.index && x == o.x; }
    bool operator!= (const UnitDropMarker& o) const noexcept { return ! operator== (o); }
};

/** Which units a model lets the user drag: `count` units from module `firstModule` on. */
struct UnitDragCounts
{
    int firstModule = 0;
    int count = 0;
};

/** The marker for a drag at x over the chain items (left edges in editor coordinates and
    widths, in chain order; items 0 to counts.count are looked at, the last one marks the end).
    Moving left compares with an item's right edge, otherwise with its left edge; reversed
    chains mirror the test. sourceIndex is the dragged unit's index among the draggable ones.
    Nothing when no item matches (the marker stays as it is). */
std::optional<UnitDropMarker> findUnitDropMarker (const juce::Array<int>& lefts, const juce::Array<int>& widths,
                                                  int count, int sourceIndex, int x, int lastX,
                                                  bool reversed, int editorWidth);

/** The unit-dragging mechanism shared by the section editors that reorder units (R6, L6, R6v2,
    R9): the transparent drag handle over the dragged unit, its picture, the drop marker and its
    painting, and the cancel of a drag by a device event. What a drop does is the model's: the
    owner reads the marker and the source (takeDrop) and moves its units itself.

    Threads: message thread, except requestCancel and isDragging (any thread). A cancel ends the
    drag through what JUCE offers: the drag image takes Escape, as from the keyboard; until the
    next release every further drag start and the drop are ignored. No component JUCE owns is
    deleted here. The unit's picture is painted in place under the chain's unit lock (the
    drawing thread takes that lock for every drawing), so the floor never sees the unit moved. */
class UnitDrag
{
public:
    /** The empty, transparent child placed over the dragged unit: the drag source. */
    class Handle : public juce::Component
    {
    public:
        Handle()                                               { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override                  {}
    };

    UnitDrag (juce::Component& editor, UnitDragCounts counts);
    ~UnitDrag();

    const UnitDragCounts& getCounts() const noexcept           { return counts; }
    Handle& getHandle() noexcept                               { return handle; }
    bool isDragging() const noexcept                           { return dragging; }
    bool isCancelled() const noexcept                          { return cancelled; }
    bool isCancelPending() const noexcept                      { return cancelPending; }
    /** The dragged unit's module, -1 when the last press hit no draggable unit. */
    int getSource() const noexcept                             { return source; }
    UnitDropMarker getMarker() const noexcept                  { return marker; }
    /** The drag image component while JUCE shows it (null otherwise); observed, never owned. */
    juce::Component* getDragImage() const;

    /** A left drag on a unit's body. The first call starts the drag (when the editor lies in a
        drag container); later ones clear the marker and scroll at the edges (the caller's
        edgeScroll). False when nothing was started or continued. */
    bool start (const juce::MouseEvent& e, const HitRecord& hit, FxChainT913& chain, FloorThread& floor,
                std::function<void (const juce::MouseEvent&)> edgeScroll);
    /** Whether a drag-and-drop source is this drag's handle. */
    bool ownsSource (const juce::DragAndDropTarget::SourceDetails& details) const noexcept;
    /** A drag move at x (editor coordinates): the marker follows; true when it changed. */
    bool move (int x, FxChainT913& chain, FloorThread& floor, bool reversed);
    /** The marker line while dragging. */
    void paintMarker (juce::Graphics& g) const;

    /** Any thread: a device event came during a drag; true when a cancel is now pending (the
        owner then runs cancelNow on the message thread, at its next timer tick). */
    bool requestCancel();
    /** Message thread: ends a pending cancel; true when a drag was ended. */
    bool cancelNow();
    /** The drop: dragging ends; the marker and the source decide the move. Nothing (and no
        move) once the gesture was cancelled or a cancel is pending. */
    std::optional<UnitDropMarker> takeDrop();
    /** The mouse release: the drag and its cancel are over. */
    void endGesture();

private:
    int sourceOf (const HitRecord& hit, FxChainT913& chain) const;

    juce::Component& editor;
    const UnitDragCounts counts;
    Handle handle;
    std::atomic<bool> dragging { false };
    std::atomic<bool> cancelPending { false };
    bool cancelled = false;
    int source = -1;
    int lastDragX = 0;
    UnitDropMarker marker { -1, 0 };
    juce::Component::SafePointer<juce::Component> dragImage;
    juce::Component::SafePointer<juce::Component> dragContainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitDrag)
};
} // namespace T913
