#pragma once

#include "editor/SectionEditorR6.h"

namespace T913
{
struct EditorFamily;

/** The section editor of the R6v2 and the R6Q (model flags 0x300): six draggable units, the
    foot-switch and pedal units from module 6, "Set to THRU" in the unit popup, the global value
    at (6, 10), and an edit of the pedal unit that asks for the edit buffer again. */
class SectionEditorR6v2 : public SectionEditorR6
{
public:
    explicit SectionEditorR6v2 (InstController* controller);
    ~SectionEditorR6v2() override;

    void onPopupResult (int result) override;
    void afterEdit (int unitNumber) override;
    bool isGlobalParamEvent (const MidiRecvPrmChg& event) override;

protected:
    std::unique_ptr<FxChainR6> makeChain() override;
    std::unique_ptr<FloorThread> makeFloorThread() override;
    int effectNumberOfChoice (int typeIndex) const override;
    int typeIndexOfEffectNumber (int effectNumber) const override;
    const char* unknownTypeName() const override              { return "R6Q_Unknown"; }
    bool moveUnitsForDrop (FxChainR6& chain, int markerIndex, int source) override;
    bool rereadsAfterPedalEdit() const override               { return true; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionEditorR6v2)
};
/** The editor's descriptor of the R6v2 family. */
const EditorFamily& editorFamilyR6v2();
} // namespace T913
