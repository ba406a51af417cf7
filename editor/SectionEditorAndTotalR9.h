#pragma once

#include "editor/SectionEditorAndTotal.h"

namespace T913
{
/** The R9 container (128): of modules 9 and 10 only parameters 2 to 7 are cells (the others are
    ignored); an edited patch goes back into the shown group when the mouse leaves the editor. */
class SectionEditorAndTotalR9 : public SectionEditorAndTotal
{
public:
    explicit SectionEditorAndTotalR9 (InstController& controller);
    void applyParamChange (const MidiRecvPrmChg& change) override;
    void pointerLeft (int x, int y) override;
    bool isDraggingUnit() const override;

protected:
    /** The R9 section editor's flag that an edit waits to be written back. */
    virtual bool hasPendingWriteBack() const;
    virtual void clearPendingWriteBack();
    /** Whether the section editor's chain is an R9 chain (then a type change clears [9][4]). */
    virtual bool hasR9Chain() const;
    /** The R9 section editor, with its R9 chain. */
    std::unique_ptr<juce::Component> createSectionEditor() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotalR9)
};
} // namespace T913
