/*
 * Sums the chain's unit widths into a floor size, places the units along the jack row and paints
 * them into the shared floor image. Drawing takes the drawing lock before the chain's unit lock
 * and keeps both to the end. Placement finishes before any painting, and the cable strip goes in
 * first so that the units cover it.
 */
#include "editor/FloorThreadR4.h"

#include "editor/FxChain.h"
#include "editor/TypeUI.h"

namespace T913
{
namespace
{
bool isSpecialRole (int role) noexcept   { return role == 4 || role == 5; }
} // namespace

FloorThreadR4::FloorThreadR4 (FloorEditor* e, FxChain* c) : FloorThread (e, c) {}

FloorThreadR4::~FloorThreadR4()
{
    // Joins the thread while this class's drawAll override still exists.
    stopDrawing();
}

int FloorThreadR4::contentWidth (FxChain& c)
{
    // Units of 100 and 200 pixels give 95 + 116 + 216 = 427.
    int w = startX;
    for (int i = 0; i < c.getCount(); ++i)
        if (auto* u = c.getItem (i); u != nullptr && u->getRole() != 5)
            w += u->getBounds().getWidth() + unitSpacing;
    return w;
}

int FloorThreadR4::contentStart (FxChain& c)
{
    int w = unitSpacing;
    for (int i = 0; i < c.getCount(); ++i)
        if (auto* u = c.getItem (i); u != nullptr && u->getRole() == 0)
            w += u->getBounds().getWidth() + unitSpacing;
    return w;
}

void FloorThreadR4::drawAll()
{
    if (chain == nullptr)
        return;
    const BusyScope busyScope (busy);
    const juce::ScopedLock holdDrawing (drawingLock);
    const juce::ScopedLock holdUnits (chain->getUnitLock());

    const int w = contentWidth (*chain), h = editorHeight();
    const auto view = startingView();
    if (! ensureFloorImage (w, h))
        return;
    // Comes after the early returns, because only finishDrawing marks the chain idle again.
    claimChainIdle();

    floorImage->clear (floorImage->getBounds());
    int x = startX;
    for (int i = 0; i < chain->getCount(); ++i)
        if (auto* u = chain->getItem (i))
        {
            u->placeByFirstInput (x, jackRowY);
            if (! isSpecialRole (u->getRole()))
                x += u->getBounds().getWidth() + unitSpacing;
        }

    // One role 0 unit 100 wide makes contentStart 132, so the strip is stretched to 227 pixels.
    if (cableStrip.isValid())
        floorGraphics->drawImage (cableStrip, 0, jackRowY - 22, contentStart (*chain) + startX, cableStrip.getHeight(),
                                  0, 0, cableStrip.getWidth(), cableStrip.getHeight());
    for (int i = 0; i < chain->getCount(); ++i)
        if (auto* u = chain->getItem (i))
            u->paint (*floorGraphics);

    finishDrawing (view, w, h);
}
} // namespace T913
