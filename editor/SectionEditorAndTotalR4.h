#pragma once

#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionTotalR4.h"

namespace T913
{
/** The R4 family's container (R4Ko, R4.8Ko, R4.8Pa, R4.8Te, R4.8Wo, by the model it is made for:
    3, 8, 16 or 32): the patch level received at (10, 2) goes into [0][5]. Its children are told
    of no edits (only `kSetCurrentEditorModified` sets its modified flag), and `kWriteBackEditedPatch` writes nothing back. It
    is the host of its total panel's mode switch. */
class SectionEditorAndTotalR4 : public SectionEditorAndTotal,
                                public SectionTotalR4ModeHost
{
public:
    SectionEditorAndTotalR4 (InstController& controller, int r4Model);

    void applyParamChange (const MidiRecvPrmChg& change) override;
    bool acceptsWriteBack() const override               { return false; }
    bool isSignalPathOn() const override                 { return false; }
    /** The total panel's mode switch: the section editor and the panel take the mode. */
    void applyMode (int mode) override;

protected:
    /** The R4 section editor, made with the model it is made for. */
    std::unique_ptr<juce::Component> createSectionEditor() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotalR4)
};
} // namespace T913
