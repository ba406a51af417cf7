#include "editor/UnitDrag.h"

#include "editor/FloorThread.h"
#include "editor/FxChainT913.h"
#include "editor/TypeUI.h"

namespace T913
{
std::optional<UnitDropMarker> findUnitDropMarker (const juce::Array<int>& e, const juce::Array<int>& w, int count,
                                                  int sourceIndex, int x, int lastX, bool reversed, int editorWidth)
{
    const int items = juce::jmin (count + 1, e.size(), w.size());
    for (int i = 0; i < items; ++i)
    {
        const bool hit = reversed ? (e[i] + w[i] - (x > lastX ? w[i] : 0) < x && x < editorWidth)
                                  : (x > 0 && x < e[i] + (x < lastX ? w[i] : 0));
        if (! hit)
            continue;
        if (i == 0)
        {
            if (sourceIndex == 0)
                return UnitDropMarker { -1, -1 };
            return UnitDropMarker { 0, reversed ? e[0] + w[0] + 10 : e[0] - 20 };
        }
        // A drop just before or just after the dragged unit changes nothing.
        if (i == sourceIndex || i == sourceIndex + 1)
            return UnitDropMarker { -1, -1 };
        return UnitDropMarker { i, reversed ? (e[i] + w[i] + e[i - 1]) / 2 : (e[i - 1] + w[i - 1] + e[i]) / 2 };
    }
    return std::nullopt;
}

//==============================================================================
UnitDrag::UnitDrag (juce::Component& owner, UnitDragCounts c) : editor (owner), counts (c)
{
    editor.addAndMakeVisible (handle);
}

UnitDrag::~UnitDrag()
{
    editor.removeChildComponent (&handle);
}

juce::Component* UnitDrag::getDragImage() const
{
    auto* image = dragImage.getComponent();
    // After a drop JUCE takes the image off its container and deletes it later: it is no
    // longer a drag then.
    if (image == nullptr || dragContainer == nullptr || image->getParentComponent() != dragContainer.getComponent())
        return nullptr;
    if (auto* container = dynamic_cast<juce::DragAndDropContainer*> (dragContainer.getComponent()))
        if (container->isDragAndDropActive())
            return image;
    return nullptr;
}

int UnitDrag::sourceOf (const HitRecord& hit, FxChainT913& chain) const
{
    const juce::ScopedLock hold (chain.getUnitLock());
    for (int i = 0; i < counts.count; ++i)
    {
        const int position = counts.firstModule + i;
        if (chain.getItem (chain.entryOfPosition (position)) == hit.unitPanel)
            return position;
    }
    return -1;
}

bool UnitDrag::start (const juce::MouseEvent& e, const HitRecord& hit, FxChainT913& chain, FloorThread& floor,
                      std::function<void (const juce::MouseEvent&)> edgeScroll)
{
    if (cancelled || hit.unitPanel == nullptr)
        return false;
    source = sourceOf (hit, chain);
    if (source == -1)
        return false;
    if (dragging)
    {
        marker = { -1, -1 };
        if (edgeScroll)
            edgeScroll (e);
        return true;
    }
    if (! e.mods.isLeftButtonDown())
        return false;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&editor);
    auto* containerComponent = dynamic_cast<juce::Component*> (container);
    if (container == nullptr || containerComponent == nullptr)
        return false;

    juce::Image picture;
    juce::Rectangle<int> unitBounds;
    {
        // The unit is painted where it stands, into an image shifted to its corner: the drawing
        // thread, kept out by the unit lock, never finds it anywhere else.
        const juce::ScopedLock hold (chain.getUnitLock());
        unitBounds = hit.unitPanel->getBounds();
        if (unitBounds.isEmpty())
            return false;
        picture = juce::Image (juce::Image::ARGB, unitBounds.getWidth(), unitBounds.getHeight(), true);
        juce::Graphics g (picture);
        g.setOrigin (-unitBounds.getPosition());
        hit.unitPanel->paint (g);
    }
    picture.multiplyAllAlphas (0.6f);
    handle.setBounds (juce::Rectangle<int> (unitBounds.getWidth(), unitBounds.getHeight())
                          .withPosition (floor.floorToEditor (unitBounds.getPosition())));

    dragging = true;
    const int childrenBefore = containerComponent->getNumChildComponents();
    const int dragsBefore = container->getNumCurrentDrags();
    const auto grip = -(e.getPosition() - handle.getPosition());
    container->startDragging ({}, &handle, juce::ScaledImage (picture), false, &grip);
    // JUCE starts no drag without a mouse button really held, nor while the image of the last
    // drag from this handle is still fading out.
    if (container->getNumCurrentDrags() <= dragsBefore)
    {
        dragging = false;
        return false;
    }
    const int childrenAfter = containerComponent->getNumChildComponents();
    dragContainer = containerComponent;
    dragImage = childrenAfter > childrenBefore ? containerComponent->getChildComponent (childrenAfter - 1) : nullptr;
    return true;
}

bool UnitDrag::ownsSource (const juce::DragAndDropTarget::SourceDetails& details) const noexcept
{
    return details.sourceComponent.get() == &handle;
}

bool UnitDrag::move (int x, FxChainT913& chain, FloorThread& floor, bool reversed)
{
    juce::Array<int> lefts, widths;
    {
        const juce::ScopedLock hold (chain.getUnitLock());
        for (int i = 0; i <= counts.count && i < chain.getCount(); ++i)
        {
            auto* item = chain.getItem (i);
            if (item == nullptr)
                break;
            // Both edges in editor coordinates: the floor is shown scaled to the editor.
            const auto r = item->getBounds();
            const int left = floor.floorToEditor (r.getPosition()).x;
            lefts.add (left);
            widths.add (floor.floorToEditor (r.getTopRight()).x - left);
        }
    }
    const auto found = findUnitDropMarker (lefts, widths, counts.count, source - counts.firstModule, x, lastDragX,
                                           reversed, editor.getWidth());
    if (! found.has_value())
        return false;
    const bool changed = *found != marker;
    marker = *found;
    lastDragX = x;
    return changed;
}

void UnitDrag::paintMarker (juce::Graphics& g) const
{
    if (! dragging || marker.index == -1)
        return;
    g.setColour (juce::Colour (0xFFFF0000));
    g.drawLine ((float) marker.x, 20.0f, (float) marker.x, (float) (editor.getHeight() - 40), 2.0f);
}

bool UnitDrag::requestCancel()
{
    if (! dragging)
        return false;
    cancelPending = true;
    return true;
}

bool UnitDrag::cancelNow()
{
    if (! cancelPending.exchange (false) || ! dragging)
        return false;
    // JUCE's drag image ends its drag on Escape (and deletes itself); it stays JUCE's.
    if (auto* image = getDragImage())
        image->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    dragging = false;
    cancelled = true;
    marker = { -1, -1 };
    editor.repaint();
    return true;
}

std::optional<UnitDropMarker> UnitDrag::takeDrop()
{
    // A device event that came during the drag cancels it, even when the release came first.
    const bool wasCancelled = cancelled || cancelPending.exchange (false);
    dragging = false;
    editor.repaint();
    if (wasCancelled)
        return std::nullopt;
    return marker;
}

void UnitDrag::endGesture()
{
    if (dragging)
        editor.repaint();
    dragging = false;
    cancelled = false;
}
} // namespace T913
