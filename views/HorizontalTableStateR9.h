#pragma once

#include "views/TableState.h"

namespace T913
{
/** The R9 bank table: three patches per bank row, the rows in bank blocks side by side
    (10 pixels apart, each with a 40-pixel bank number column), under a bank header. */
class HorizontalTableStateR9 : public HorizontalTableState
{
public:
    static constexpr int bankColumnWidth = 40;
    static constexpr int blockGap = 10;

    PatchViewListEditLabel* createCell (Grid&, int row, int column) override;
    void paintGrid (Grid&, juce::Graphics&) override;
    juce::Rectangle<int> getCellBounds (Grid&, int column, int row) override;
    /** Three columns, one bank row per three patches; no rows when no block fits the width. */
    void layoutForCount (Grid&, int count, int cellWidth) override;
    void updateScrollRanges (Grid&) override;
    int getCellAt (Grid&, int x, int y, int& column, int& row) override;
    void scrollToCurrentCell (Grid&) override;
    void clearDropTarget (Grid&) override;
    void paintHeader (Grid&, juce::Graphics&, int x, int y) override;
    int getHeaderHeight (const Grid&) const override;

    /** Width of a block: the three columns and the bank column. */
    static int blockWidth (const Grid&);
    /** Blocks side by side for a grid width and block width; 0 when not even one fits. */
    static int blocksFor (int gridWidth, int blockWidth) noexcept;
    /** Bank rows per block; 0 without a block. */
    static int rowsPerBlock (const Grid&);
    static int blockCount (const Grid&);
};
} // namespace T913
