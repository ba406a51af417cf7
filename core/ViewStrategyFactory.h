#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace T913
{
// The patch views' strategies. The views define them; the core only hands the new objects on.
class TableState;
class RadarchartState;
class RowDataSorter;

/** Makes the per-model strategies of the patch views for the core's model policies. The patch
    views install one at start-up; until then (and in a program without views) the policies hand
    out no object.

    Every create operation returns a new object that the caller owns and deletes (the core passes
    it straight to the command's caller), or null. Called on the caller's thread of the command.
*/
class ViewStrategyFactory
{
public:
    virtual ~ViewStrategyFactory() = default;

    /** The list grid's column-major cell order. */
    virtual TableState* createVerticalTableState() = 0;
    /** The R9 bank table cell order. */
    virtual TableState* createHorizontalTableStateR9() = 0;
    /** The ladder chart's R9 bank layout. */
    virtual RadarchartState* createRadarchartStateR9() = 0;
    /** Row sorters of the sort table: key = the name of the row attribute to compare,
        direction +1 ascending, -1 descending. */
    virtual RowDataSorter* createRowDataSorterR9 (const juce::String& key, bool ascending) = 0;
    virtual RowDataSorter* createRowDataSorterR6v2 (const juce::String& key, bool ascending) = 0;
};

namespace detail
{
    inline std::atomic<ViewStrategyFactory*>& viewStrategyFactorySlot() noexcept
    {
        static std::atomic<ViewStrategyFactory*> slot { nullptr };
        return slot;
    }
}

/** Installs the process-wide factory (not owned; null removes it). The owner removes it before
    the factory is destroyed. Message thread, at start-up and shut-down. */
inline void setViewStrategyFactory (ViewStrategyFactory* factory) noexcept
{
    detail::viewStrategyFactorySlot().store (factory);
}

/** The installed factory, or null. Any thread. */
inline ViewStrategyFactory* getViewStrategyFactory() noexcept
{
    return detail::viewStrategyFactorySlot().load();
}

/** out <- a new view strategy from the installed factory, or null without one. Nothing is made
    for a null out: the core cannot delete the views' objects. */
template <typename Made, typename Make>
void handOutViewStrategy (Made** out, Make&& make)
{
    if (out == nullptr)
        return;

    auto* factory = getViewStrategyFactory();
    *out = factory != nullptr ? make (*factory) : nullptr;
}
} // namespace T913
