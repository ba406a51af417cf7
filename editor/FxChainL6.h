#pragma once

#include "editor/FxChainR6.h"

namespace T913
{
/** The L6's effect chain: the R6's, with the L6 catalogue and a seventh pedal code, 6 balance,
    which like the volumes drives the range 0 to 100. Its foot-switch targets need no firmware
    check. */
class FxChainL6 : public FxChainR6
{
public:
    FxChainL6 (InstController* controller, FxChainR6Host* editor);
    ~FxChainL6() override;

    ModuleNameLoader* getCatalogue() override;
    bool checkFirmwareAssign() override                    { return true; }
    juce::uint32 getEditorModelFlags() const override      { return kModelL6; }
    int getPedalCodeCount() const override                 { return 7; }

protected:
    int typeIndexOfUnitEffect (int effectNumber) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxChainL6)
};
} // namespace T913
