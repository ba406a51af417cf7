/*
 * Builds the R6 container for flags 64 with the L6 panel and section editor, and stores (3, 10) in
 * cell [3][7]; any other parameter change goes on to the R6 handling.
 */
#include "editor/SectionEditorAndTotalL6.h"

#include "editor/SectionEditorL6.h"
#include "editor/SectionTotalL6.h"
#include "core/MidiRecvEv.h"

namespace T913
{
SectionEditorAndTotalL6::SectionEditorAndTotalL6 (InstController& c)
    : SectionEditorAndTotalR6 (c, 64, std::make_unique<SectionTotalL6> (&c),
                               [] (InstController* ic) -> std::unique_ptr<SectionEditorR6> { return std::make_unique<SectionEditorL6> (ic); }) {}

void SectionEditorAndTotalL6::applyParamChange (const MidiRecvPrmChg& change)
{
    if (change.module == 3 && change.parameter == 10)
        writeCell (3, 7, change.value);
    else
        SectionEditorAndTotalR6::applyParamChange (change);
}
} // namespace T913
