#pragma once

#include "core/ViewStrategyFactory.h"

namespace T913
{
/** The views' per-model strategies for the core's model policies (commands 158, 164 and 169).
    The patch-view area installs one while it lives. A creator whose strategy is not built yet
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

    /** Installs this factory (message thread). */
    void install() noexcept;
    /** Removes it again, when it is still the installed one. */
    void uninstall() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (PatchViewStrategies)
};
} // namespace T913
