/*
 * Builds the container for model flags 0x300 from the R6v2 title bar, panel and section editor,
 * and sorts received parameters three ways: the effect change, the panel's mapped cells, and the
 * rest for the base class. The chain and drag questions go to the functions shared with the R6
 * container.
 */
#include "editor/SectionEditorAndTotalR6v2.h"

#include "editor/SectionEditorAndTotalR6.h"
#include "editor/SectionEditorR6v2.h"
#include "editor/SectionTitleBarR6.h"
#include "editor/SectionTotalR6v2.h"
#include "core/MidiRecvEv.h"
#include "core/PatchConverter.h"

namespace T913
{
SectionEditorAndTotalR6v2::SectionEditorAndTotalR6v2 (InstController& c)
    : SectionEditorAndTotal (c, 0x300)
{
    build (std::make_unique<SectionTitleBarR6v2> (c), std::make_unique<SectionTotalR6v2> (&c), true, true);
}

void SectionEditorAndTotalR6v2::applyParamChange (const MidiRecvPrmChg& change)
{
    // Filled in by the map and used only when it returns true; (6, 6) is taken before the map is
    // asked.
    int m = 0, p = 0;
    if (change.module == 6 && change.parameter == 6)
        writeEffectChange (6, change.value);
    else if (mapTotalParamR6v2 (change.module, change.parameter, m, p))
        writeCell (m, p, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR6v2::createSectionEditor()
{
    return withChain (std::make_unique<SectionEditorR6v2> (&getController()), this);
}

bool SectionEditorAndTotalR6v2::chainAllowsClearing() const
{
    return r6ChainAllowsClearing (getSectionEditor());
}

bool SectionEditorAndTotalR6v2::isDraggingUnit() const
{
    return r6IsDraggingUnit (getSectionEditor());
}
} // namespace T913
