#pragma once

#include "editor/SectionTitleBar.h"

namespace T913
{
/** The R4 family's title bar: 8-character names in module 11, the tempo at (10, 7), no
    signal-path button, and " *" after the name while the patch is edited. */
class SectionTitleBarR4 : public SectionTitleBar
{
public:
    explicit SectionTitleBarR4 (InstController& controller);

    int getNameModule() const override                   { return 11; }
    int getTempoModule() const override                  { return 10; }
    int getTempoParam() const override                   { return 7; }
    juce::String getModifiedMark (CurrentData* current) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitleBarR4)
};
} // namespace T913
