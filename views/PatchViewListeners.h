#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Told by a patch view's base when the pedal selected a patch that the view shows. Each view
    implements it and registers itself in its constructor. Message thread. */
class PatchChangeReceivedListener
{
public:
    virtual ~PatchChangeReceivedListener() = default;
    virtual void patchChangeReceived() = 0;
};

/** What a drop target outside the views (the library tree) asks of a patch view whose tile,
    grid or table is the source of a drag. The target finds it as the parent component of the
    drag's source component. Message thread. */
class ViewDragAndDropListener
{
public:
    virtual ~ViewDragAndDropListener() = default;
    /** The indices of the patches being dragged, in the shown group. */
    virtual void getDraggedPatchIndices (juce::Array<int>& out) = 0;
    /** A target outside the views takes interest in the drag. */
    virtual void dragOverForeignTarget() {}
};
} // namespace T913
