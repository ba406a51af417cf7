/*
 * Makes the container of the R4 models from their title bar, total panel and section editor, and
 * routes two things itself: a received (10, 2) into cell [0][5], and the panel's mode switch to
 * the editor and the panel. Other parameter changes go to the base class.
 */
#include "editor/SectionEditorAndTotalR4.h"

#include "editor/SectionEditorR4.h"
#include "editor/SectionTitleBarR4.h"
#include "core/MidiRecvEv.h"

namespace T913
{
SectionEditorAndTotalR4::SectionEditorAndTotalR4 (InstController& c, int r4Model)
    : SectionEditorAndTotal (c, (juce::uint32) r4Model)
{
    // The R4 panel sets itself up, and no child of the R4 is told of edits.
    build (std::make_unique<SectionTitleBarR4> (c),
           std::make_unique<SectionTotalR4> (&c, (juce::uint32) r4Model), false, false);
}

std::unique_ptr<juce::Component> SectionEditorAndTotalR4::createSectionEditor()
{
    return std::make_unique<SectionEditorR4> (&getController(), getModelFlags());
}

void SectionEditorAndTotalR4::applyParamChange (const MidiRecvPrmChg& change)
{
    if (change.module == 10 && change.parameter == 2)
        writeCell (0, 5, change.value);
    else
        SectionEditorAndTotal::applyParamChange (change);
}

void SectionEditorAndTotalR4::applyMode (int mode)
{
    auto* panel = dynamic_cast<SectionTotalR4*> (getTotalPanel());
    // A mode the panel already has ends here, so repeating it does not restart the floor drawing.
    if (panel == nullptr || panel->getMode() == mode)
        return;
    if (auto* editor = dynamic_cast<SectionEditorR4*> (getChainEditor()))
        editor->setChainMode (mode);
    panel->setMode (mode);
}
} // namespace T913
