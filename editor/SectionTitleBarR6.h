#pragma once

#include "editor/SectionTitleBar.h"

namespace T913
{
/** The R6 and L6 title bar: 10-character names in module 4; tempo (3, 8) and signal path
    (3, 9) in the patch-value module. Every change of the signal path redraws the chain. After a
    committed name the edited patch goes back into the shown group. */
class SectionTitleBarR6 : public SectionTitleBar
{
public:
    explicit SectionTitleBarR6 (InstController& controller);

    int getNameModule() const override                   { return 4; }
    int getTempoModule() const override                  { return 3; }
    int getTempoParam() const override                   { return 8; }
    void afterNameEdit() override;

protected:
    /** The R6v2 family's own images and addresses come through this constructor. */
    SectionTitleBarR6 (InstController& controller, const juce::String& signalPathImages);
    int getSignalPathParam() const override              { return 9; }
    /** The signal path when it differs, and the tempo for the next popup. */
    void handleGlobalSetting (const GlobalSetting& setting) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitleBarR6)
};

/** The R6v2 and R6Q title bar: as the R6 with the name in module 7 and tempo (6, 8) and signal
    path (6, 9); it shares its signal-path images with the R9. */
class SectionTitleBarR6v2 : public SectionTitleBarR6
{
public:
    explicit SectionTitleBarR6v2 (InstController& controller);

    int getNameModule() const override                   { return 7; }
    int getTempoModule() const override                  { return 6; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitleBarR6v2)
};

/** What the R6 family and the R9 do after a committed name: the edited patch goes back into the
    shown group (`kWriteBackEditedPatch`), and the patch views show the new name (`kRefreshViewName`). */
void writeBackAfterNameEdit (InstController& controller);
} // namespace T913
