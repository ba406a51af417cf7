/*
 * Lays the units out in either direction on a floor image at least as wide as the view, paints
 * them, then puts highlight bars on top. The cable strip stays out of that image: drawEdges adds
 * it to the backdrop instead. Subclasses reuse all of this and change only the range of units that
 * may be highlighted.
 */
#include "editor/FloorThreadR6.h"

#include "editor/FloorEditor.h"
#include "editor/FxChain.h"
#include "editor/TypeUI.h"

namespace T913
{
FloorThreadR6::FloorThreadR6 (FloorEditor* e, FxChain* c) : FloorThread (e, c) {}

FloorThreadR6::~FloorThreadR6()
{
    stopDrawing();
}

void FloorThreadR6::updateVisibleArea()
{
    // Comes first, so that the base call finds the view and content sizes finishDrawing has just
    // stored.
    drawAll();
    FloorThread::updateVisibleArea();
}

int FloorThreadR6::contentWidth (FxChain& c)
{
    // Unlike the R4 sum, this one counts every non-null unit, whatever its role.
    int w = startX;
    for (int i = 0; i < c.getCount(); ++i)
        if (auto* u = c.getItem (i))
            w += u->getBounds().getWidth() + unitSpacing;
    return w;
}

void FloorThreadR6::drawEdges (juce::Graphics& g)
{
    if (cableStrip.isValid())
        g.drawImage (cableStrip, 0, jackRowY - 22, g.getClipBounds().getWidth(), cableStrip.getHeight(),
                     0, 0, cableStrip.getWidth(), cableStrip.getHeight());
}

void FloorThreadR6::drawHighlight (const juce::Rectangle<int>& r)
{
    const int y = jackRowY + 1;
    auto& g = *floorGraphics;
    // The middle piece is stretched over the full unit width, then the end pieces cover its ends
    // at their natural size. A right piece 10 wide on a unit spanning 95 to 295 lands at 285.
    if (highlightMiddle.isValid())
        g.drawImage (highlightMiddle, r.getX(), y, r.getWidth(), highlightMiddle.getHeight(),
                     0, 0, highlightMiddle.getWidth(), highlightMiddle.getHeight());
    if (highlightLeft.isValid())
        g.drawImageAt (highlightLeft, r.getX(), y);
    if (highlightRight.isValid())
        g.drawImageAt (highlightRight, r.getRight() - highlightRight.getWidth(), y);
}

void FloorThreadR6::drawAll()
{
    if (chain == nullptr)
        return;
    const BusyScope busyScope (busy);
    const juce::ScopedLock holdDrawing (drawingLock);
    const juce::ScopedLock holdUnits (chain->getUnitLock());

    const int w = contentWidth (*chain), h = editorHeight();
    const auto view = startingView();
    // The image is never narrower than the view, so a short chain still fills it.
    const int layoutWidth = juce::jmax (w, view.getWidth());
    if (! ensureFloorImage (layoutWidth, h))
        return;
    claimChainIdle();

    floorImage->clear (floorImage->getBounds());
    // A reversed chain ends at the right edge of this layout, not of the image: the image keeps
    // its width when the chain narrows, and the view scrolls over the content only.
    const bool rightToLeft = editor != nullptr && editor->isRightToLeft();
    // With units 100 and 200 wide and a 1920 layout, left to right passes x 95 and 211. Right to
    // left subtracts each step before placing, giving 1804 and 1588.
    int x = rightToLeft ? layoutWidth : startX;
    for (int i = 0; i < chain->getCount(); ++i)
        if (auto* u = chain->getItem (i))
        {
            const int step = u->getBounds().getWidth() + unitSpacing;
            if (rightToLeft)
                x -= step;
            u->placeByFirstInput (x, jackRowY);
            if (! rightToLeft)
                x += step;
        }

    for (int i = 0; i < chain->getCount(); ++i)
        if (auto* u = chain->getItem (i))
            u->paint (*floorGraphics);

    // The mask can be set without a lock, so one load keeps all bars of a drawing consistent.
    const auto mask = highlightMask.load();
    // The bounds keep the shift within 0 to 31, as a 32-bit shift outside that is undefined. Mask
    // 5 marks units 0 and 2.
    for (int i = juce::jmax (0, firstHighlightUnit()); i <= lastHighlightUnit() && i < 32; ++i)
        if ((mask & (1u << i)) != 0)
            if (auto* u = chain->getItem (i))
                drawHighlight (u->getBounds());
    // The graphics context outlives this call, so later drawing must not inherit a changed
    // opacity.
    floorGraphics->setOpacity (1.0f);

    finishDrawing (view, w, h);
}
} // namespace T913
