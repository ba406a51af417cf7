#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
class CSelectionWatcher;

/** The rows a selection watcher reads: which are selected and which patch each shows. */
class SelectionRows
{
public:
    virtual ~SelectionRows() = default;
    virtual bool isRowSelected (int row) const = 0;
    /** The selected rows in row order. */
    virtual juce::Array<int> getSelectedRowsInOrder() const = 0;
    /** The "PatchId" of a row; -1 outside the rows. */
    virtual int patchIdOfRow (int row) const = 0;
};

/** How a click changes the Ctrl order: one of two stateless states. */
class SelectState
{
public:
    virtual ~SelectState() = default;
    virtual void handleClick (CSelectionWatcher& watcher, bool ctrlDown) const = 0;
};

/** No Ctrl order is kept (the initial state): a Ctrl click starts one. */
class NonCommSelected : public SelectState
{
public:
    /** Made on first use, gone at program exit. */
    static const NonCommSelected& getInstance();
    void handleClick (CSelectionWatcher& watcher, bool ctrlDown) const override;
};

/** A Ctrl order is kept: Ctrl clicks add and remove patches, a plain click ends it. */
class CommSelected : public SelectState
{
public:
    static const CommSelected& getInstance();
    void handleClick (CSelectionWatcher& watcher, bool ctrlDown) const override;
};

/** Keeps the order in which the user picked rows with the Ctrl key, by patch ("PatchId"), so
    that copies, drags and files keep it after a sort. Message thread. */
class CSelectionWatcher
{
public:
    explicit CSelectionWatcher (const SelectionRows& rows);
    virtual ~CSelectionWatcher() = default;

    /** A click on a row (after the list changed its selection), or an arrow key's move (ctrlDown
        false). */
    void onClick (int row, bool ctrlDown);

    bool hasOrder() const noexcept                          { return ! order.isEmpty(); }
    /** The patches in the order they were picked; empty when no Ctrl order is kept. */
    const juce::Array<int>& getOrder() const noexcept       { return order; }

    // For the states.
    const SelectionRows& getRows() const noexcept           { return rows; }
    int getClickedRow() const noexcept                      { return clickedRow; }
    juce::Array<int>& getOrderToChange() noexcept           { return order; }
    void setState (const SelectState& s) noexcept           { state = &s; }
    bool isInCtrlOrder() const noexcept                     { return state == &CommSelected::getInstance(); }

private:
    const SelectionRows& rows;
    const SelectState* state;
    juce::Array<int> order;
    int clickedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSelectionWatcher)
};
} // namespace T913
