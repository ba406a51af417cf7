#pragma once

#include "editor/SectionEditorAndTotal.h"

namespace T913
{
/** The R6v2 family's container (0x300): (6, 6) into [6][1], and the total panel's address map
    (6, 2), (6, 7), (6, 4), (6, 5). */
class SectionEditorAndTotalR6v2 : public SectionEditorAndTotal
{
public:
    explicit SectionEditorAndTotalR6v2 (InstController& controller);
    void applyParamChange (const MidiRecvPrmChg& change) override;
    bool isDraggingUnit() const override;

protected:
    /** The R6v2 family's section editor, with its chain. */
    std::unique_ptr<juce::Component> createSectionEditor() override;
    bool chainAllowsClearing() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotalR6v2)
};
} // namespace T913
