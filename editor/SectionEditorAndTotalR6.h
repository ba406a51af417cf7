#pragma once

#include "editor/SectionEditorAndTotal.h"

namespace T913
{
class SectionEditorR6;
class SectionTotal;

/** The R6 container (model flags 4): (3, 2), (3, 6) and (3, 7) go into [3][0], [3][1] and
    [3][2]; an effect change at (3, 6) clears [3][2] when the chain's check agrees. */
class SectionEditorAndTotalR6 : public SectionEditorAndTotal
{
public:
    explicit SectionEditorAndTotalR6 (InstController& controller);
    void applyParamChange (const MidiRecvPrmChg& change) override;
    bool isDraggingUnit() const override;

protected:
    /** The section editor that `makeEditor` makes, with its chain. */
    std::unique_ptr<juce::Component> createSectionEditor() override;
    bool chainAllowsClearing() const override;

    using EditorMaker = std::unique_ptr<SectionEditorR6> (*) (InstController* controller);

    /** The L6's: the same title bar and patch-value module with its own panel and section
        editor (the constructor makes the section editor, before a subclass could choose it). */
    SectionEditorAndTotalR6 (InstController& controller, juce::uint32 flags, std::unique_ptr<SectionTotal> panel,
                             EditorMaker makeEditor);

private:
    const EditorMaker makeEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotalR6)
};

//==============================================================================
// The R6 family's section editors (the R6, the L6 and the R6v2 family): made with their chain,
// told of edits through the listener; the tab's answers read the chain.
std::unique_ptr<juce::Component> withChain (std::unique_ptr<SectionEditorR6> editor, SectionEditorAndTotalListener* listener);

/** Whether the chain lets a value be cleared; false without an R6-family section editor. */
bool r6ChainAllowsClearing (juce::Component* editor);

/** Whether a unit of the chain is being dragged; false without an R6-family section editor. */
bool r6IsDraggingUnit (juce::Component* editor);
} // namespace T913
