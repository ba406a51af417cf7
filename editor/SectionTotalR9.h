#pragma once

#include "editor/SectionTotal.h"

namespace T913
{
/** The R9 panel: the patch level of cell [9][2], address (9, 2), 0..120, common background. */
class SectionTotalR9 : public SectionTotal
{
public:
    explicit SectionTotalR9 (InstController* controller);
    ~SectionTotalR9() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotalR9)
};
} // namespace T913
