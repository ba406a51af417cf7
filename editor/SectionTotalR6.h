#pragma once

#include "editor/SectionTotal.h"

namespace T913
{
/** The R6 panel: the patch level of cell [3][0], address (3, 2), 0..120, common background. */
class SectionTotalR6 : public SectionTotal
{
public:
    explicit SectionTotalR6 (InstController* controller);
    ~SectionTotalR6() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTotalR6)
};
} // namespace T913
