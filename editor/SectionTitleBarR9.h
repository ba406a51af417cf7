#pragma once

#include "editor/SectionTitleBar.h"

namespace T913
{
/** The R9's title bar: 10-character names in module 11; tempo (12, 2) and signal path (12, 3).
    Only a signal-path change from the pedal redraws the chain (a click redraws it itself, and
    the global settings do not). */
class SectionTitleBarR9 : public SectionTitleBar
{
public:
    explicit SectionTitleBarR9 (InstController& controller);

    int getNameModule() const override                   { return 11; }
    /** The R9 keeps tempo and signal path in module 12. */
    int getTempoModule() const override                  { return 12; }
    int getTempoParam() const override                   { return 2; }
    void afterNameEdit() override;

protected:
    int getSignalPathParam() const override              { return 3; }
    void setSignalPath (bool on, bool fromPedal) override;
    /** The signal path when it differs (the R9 has no global tempo). */
    void handleGlobalSetting (const GlobalSetting& setting) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitleBarR9)
};
} // namespace T913
