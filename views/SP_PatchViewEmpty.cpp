/*
 * Fills in for a real patch view: a rebuild still records the work area's patch set, or null
 * without one, while painting covers the whole opaque area in one colour.
 */
#include "views/SP_PatchViewEmpty.h"

#include "core/PatchData.h"
#include "core/PatchInfoFromTree.h"

namespace T913
{
SP_PatchViewEmpty::SP_PatchViewEmpty (InstController* c) : SP_PatchViewBase (c)
{
    setOpaque (true);
}

void SP_PatchViewEmpty::rebuildFromWorkArea()
{
    auto* workArea = currentWorkArea();
    setShownSet (workArea != nullptr ? workArea->getPatchSet() : nullptr);
    repaint();
}

PatchData SP_PatchViewEmpty::getSelectedPatch()
{
    return {};
}

void SP_PatchViewEmpty::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (38, 38, 38));
}
} // namespace T913
