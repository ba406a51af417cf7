#pragma once

#include "core/ViewStrategyFactory.h"

namespace T913
{
/** The views' per-model strategies for the core's model policies (commands 158, 164 and 169).
    The program's composition root (shell/ProgramServices) installs one. A creator whose strategy is not built yet
    answers null; the policies then hand out nothing and the views use their plain layout.
    Any thread (the creators hold no state). */
class PatchViewStrategies : public ViewStrategyFactory
{
public:
    PatchViewStrategies() = default;

    TableState* createVerticalTableState() override;
    TableState* createHorizontalTableStateR9() override;
    RadarchartState* createRadarchartStateR9() override;
    RowDataSorter* createRowDataSorterR9 (const juce::String& key, bool ascending) override;
    RowDataSorter* createRowDataSorterR6v2 (const juce::String& key, bool ascending) override;

private:
    JUCE_DECLARE_NON_COPYABLE (PatchViewStrategies)
};
} // namespace T913
