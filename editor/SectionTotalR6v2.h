#pragma once

#include "editor/SectionTotal.h"

namespace T913
{
/** The R6v2 and R6Q panel: the patch level of cell [6][0], address (6, 2), 0..120, common
    background. */
class SectionTotalR6v2 : public SectionTotal
{
public:
    explicit SectionTotalR6v2 (InstController* controller);
    ~SectionTotalR6v2() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotalR6v2)
};
} // namespace T913
