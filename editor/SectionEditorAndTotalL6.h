#pragma once

#include "editor/SectionEditorAndTotalR6.h"

namespace T913
{
/** The L6 container (64): as the R6, and the balance (3, 10) into [3][7]. */
class SectionEditorAndTotalL6 : public SectionEditorAndTotalR6
{
public:
    explicit SectionEditorAndTotalL6 (InstController& controller);
    void applyParamChange (const MidiRecvPrmChg& change) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorAndTotalL6)
};
} // namespace T913
