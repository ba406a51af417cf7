#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
class PatchViewListEditableTable;
class PatchViewListEditLabel;

/** The cell order of the list grid: which cell holds which patch, how the grid is sized for a
    patch count, how it is painted and hit, and how a run of cells is walked. It holds no data;
    every operation works on the grid it is given. One order belongs to one grid, which deletes
    it. The core's policy of the current pedal's model hands one out (command 158).

    A grid without rows or columns (an empty group, a view narrower than one cell, a bank
    table without room for one bank block) has no cells: every index question answers -1, nothing is
    painted and no point is on a cell.

    Message thread. */
class TableState
{
public:
    using Grid = PatchViewListEditableTable;

    virtual ~TableState() = default;

    virtual int cellIndex (const Grid&, int row, int column) const = 0;
    /** The index of (row, column) under the grid's size before its last layout. */
    virtual int previousCellIndex (const Grid&, int row, int column) const = 0;
    virtual int rowOfIndex (const Grid&, int index) const = 0;
    virtual int columnOfIndex (const Grid&, int index) const = 0;
    virtual void setGridSize (Grid&, int rows, int columns);
    virtual PatchViewListEditLabel* createCell (Grid&, int row, int column) = 0;
    virtual void paintGrid (Grid&, juce::Graphics&) = 0;
    virtual juce::Rectangle<int> getCellBounds (Grid&, int column, int row) = 0;
    /** Sets rows and columns for `count` patches in cells `cellWidth` wide. */
    virtual void layoutForCount (Grid&, int count, int cellWidth) = 0;
    virtual void updateScrollRanges (Grid&) {}
    /** The cell at a point, as the plain table answers (the bank table: -1 and -1 off every cell).
        Returns the column. */
    virtual int getCellAt (Grid&, int x, int y, int& column, int& row) = 0;
    virtual void scrollToCurrentCell (Grid&);
    virtual void clearDropTarget (Grid&) {}
    /** Adds last - first + 1 cells to the selection, from (row, column) on in cell order
        (nothing when last is below first). */
    virtual void selectRun (Grid&, int row, int column, int first, int last) const;
    /** One step on in cell order. */
    virtual void advanceCell (const Grid&, int& row, int& column) const = 0;
    /** A header above the grid, painted by the view at (x, y); nothing here. */
    virtual void paintHeader (Grid&, juce::Graphics&, int x, int y)   { (void) x; (void) y; }
    virtual int getHeaderHeight (const Grid&) const    { return 0; }

    /** The cell of a patch index, or false when the index names no cell. */
    bool cellOfIndex (const Grid&, int index, int& row, int& column) const;
};

/** Column-major: the numbers run down each column and go on at the top of the next. */
class VerticalTableState : public TableState
{
public:
    int cellIndex (const Grid&, int row, int column) const override;
    int previousCellIndex (const Grid&, int row, int column) const override;
    int rowOfIndex (const Grid&, int index) const override;
    int columnOfIndex (const Grid&, int index) const override;
    PatchViewListEditLabel* createCell (Grid&, int row, int column) override;
    void paintGrid (Grid&, juce::Graphics&) override;
    juce::Rectangle<int> getCellBounds (Grid&, int column, int row) override;
    /** As many columns as the grid's width holds (none when it holds none). */
    void layoutForCount (Grid&, int count, int cellWidth) override;
    int getCellAt (Grid&, int x, int y, int& column, int& row) override;
    void advanceCell (const Grid&, int& row, int& column) const override;
};

/** Row-major index arithmetic and walking; the base of the bank table. */
class HorizontalTableState : public TableState
{
public:
    int cellIndex (const Grid&, int row, int column) const override;
    int previousCellIndex (const Grid&, int row, int column) const override;
    int rowOfIndex (const Grid&, int index) const override;
    int columnOfIndex (const Grid&, int index) const override;
    void advanceCell (const Grid&, int& row, int& column) const override;
};
} // namespace T913
