#pragma once

#include "views/widgets/DragAndDropComponent.h"
#include "views/widgets/ModalEditLabel.h"
#include "views/widgets/ScrollBarEx.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditableTable;

/** The owner of an editable table. Message thread. */
class EditableTableListener
{
public:
    virtual ~EditableTableListener() = default;
    /** A cell's text was edited; false refuses it (the cell shows its old text again). */
    virtual bool nameCommitted (EditableTable* table, const juce::String& newText, int column, int row) = 0;
    /** Asked before a cell becomes current; false leaves the selection as it is. */
    virtual bool maySelectCell (EditableTable* table, int column, int row)   { (void) table; (void) column; (void) row; return true; }
    virtual void cellSelected (EditableTable* table, int column, int row) = 0;
    /** The current cell was dragged onto another cell of the same table. */
    virtual void cellDropped (EditableTable* table, int toColumn, int toRow, int fromColumn, int fromRow) = 0;
};

/** A grid of text cells with per-row heights and per-column widths, one current cell, in-place
    editing of a cell's text, two scroll bars, and dragging of the current cell onto another cell
    of the same table with automatic scrolling.

    The cells are edit labels that the table paints itself, each through one off-screen image; a
    cell is a child component only while it is edited. The owner sets the row and column counts,
    the sizes, the flags and overrides and the listener, then calls buildGrid, and builds again
    whenever the content changes its shape. Cells outside the grid are ignored everywhere.

    Message thread only. */
class EditableTable : public juce::Component,
                      public juce::ScrollBar::Listener,
                      public ModalEditLabelListener,
                      public juce::DragAndDropTarget,
                      public juce::Timer
{
public:
    /** The description of a drag that starts in a table; only the same table takes it. */
    static const char* const dragDescription;
    static constexpr int scrollBarThickness = 16;
    static constexpr int scrollStep = 16;
    static constexpr int autoScrollIntervalMs = 64;
    static constexpr int autoScrollX = 48;
    static constexpr int autoScrollY = 32;

    EditableTable();
    ~EditableTable() override;

    //==============================================================================
    /** A new cell named "row_column" with empty text, its column and row stored in it. */
    virtual ModalEditLabel* createCell (int row, int column);
    /** Scrolls the shown bars so that the current cell is in view. */
    virtual void scrollToCurrentCell();
    virtual void scrollVerticallyBy (int delta);
    /** Row and column whose spans hold the point (scroll positions added); the row and column
        counts where none does. Returns the column. */
    virtual int getCellAt (int x, int y, int& column, int& row);
    /** The cell's rectangle in table coordinates; (total width, total height, 0, 0) outside. */
    virtual juce::Rectangle<int> getCellBounds (int column, int row);

    //==============================================================================
    void setAllRowHeights (int height);
    void setAllColumnWidths (int width);
    /** Deletes every cell and makes the grid anew from the counts, sizes, colours and flags. */
    void buildGrid();
    /** The cell's text, without notification. */
    void setCellText (int row, int column, const juce::String& text);
    /** Makes cell (0, 0) the only selected cell and the current one. */
    void selectFirstCell();

    ModalEditLabel* getCell (int row, int column) const noexcept;
    bool isInsideGrid (int column, int row) const noexcept;
    /** The first cell whose bounds hold the point, or null. */
    ModalEditLabel* getCellUnder (juce::Point<int> point);

    int getRowCount() const noexcept                   { return rowCount; }
    int getColumnCount() const noexcept                { return columnCount; }
    void setRowCount (int n) noexcept                  { rowCount = juce::jmax (0, n); }
    void setColumnCount (int n) noexcept               { columnCount = juce::jmax (0, n); }
    int getRowHeight (int row) const noexcept          { return rowHeights[row]; }
    int getColumnWidth (int column) const noexcept     { return columnWidths[column]; }
    /** Sum of the heights of the rows before `row` (of the widths of the columns before `column`). */
    int rowStart (int row) const noexcept;
    int columnStart (int column) const noexcept;
    int getTotalWidth() const noexcept                 { return totalWidth; }
    int getTotalHeight() const noexcept                { return totalHeight; }
    int getVisibleWidth() const noexcept               { return visibleWidth; }
    int getVisibleHeight() const noexcept              { return visibleHeight; }
    /** The scroll positions; 0 for a bar that is not shown. */
    int getVerticalScroll() const noexcept;
    int getHorizontalScroll() const noexcept;
    void setVerticalBarShown (bool b) noexcept         { verticalBarShown = b; }
    void setHorizontalBarShown (bool b) noexcept       { horizontalBarShown = b; }
    bool isVerticalBarShown() const noexcept           { return verticalBarShown; }
    bool isHorizontalBarShown() const noexcept         { return horizontalBarShown; }
    juce::ScrollBar& getVerticalBar() noexcept         { return verticalBar; }
    juce::ScrollBar& getHorizontalBar() noexcept       { return horizontalBar; }

    int getCurrentColumn() const noexcept              { return currentColumn; }
    int getCurrentRow() const noexcept                 { return currentRow; }
    ModalEditLabel* getCurrentCell() const noexcept    { return getCell (currentRow, currentColumn); }
    ModalEditLabel* getEditedCell() const noexcept     { return editedCell; }
    bool isDragging() const noexcept                   { return dragging; }
    /** The source component of the last drag this table started (owned), or null. */
    juce::Component* getDragSource() const noexcept    { return dragSource.get(); }

    // Set by the owner before buildGrid.
    bool editingEnabled = true;
    bool draggingEnabled = true;
    /** Every cell shows "%03d: " with its number, counted down the columns. */
    bool numberedCells = true;
    /** -1: the cells keep their own maximum length. */
    int maximumLengthOverride = -1;
    /** Empty: the cells keep their own set. */
    juce::String allowedCharactersOverride;
    juce::Colour gridColour { 255, 155, 0 };
    juce::Colour cellBackground { 0, 0, 0 };
    juce::Colour cellText { 255, 155, 0 };
    juce::Colour cellSelectedBackground { 255, 155, 0 };
    juce::Colour cellSelectedText { 255, 255, 255 };
    EditableTableListener* listener = nullptr;

    //==============================================================================
    // ModalEditLabelListener
    bool textChangeRequested (ModalEditLabel* label, const juce::String& text) override;
    void editFinished (ModalEditLabel* label) override;
    // juce::ScrollBar::Listener
    void scrollBarMoved (juce::ScrollBar*, double) override;
    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override         { return true; }
    // juce::Component
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    // juce::Timer: automatic scrolling while a drag runs
    void timerCallback() override;

protected:
    /** Makes (column, row) the current cell, the old one unselected, and repaints. */
    void makeCurrent (int column, int row);
    /** Shows the cell as a child at its bounds and opens its editor. */
    void openEditor (ModalEditLabel* cell, int column, int row);
    void setEditedCell (ModalEditLabel* cell) noexcept { editedCell = cell; }
    /** Moves a bar's range start by delta (clamped by the bar) and repaints. */
    void scrollBarBy (juce::ScrollBar& bar, int delta);
    /** Starts JUCE's drag of `source` with the image, not to other windows; false without a
        drag-and-drop container above the table. */
    bool startDrag (juce::Component* source, const juce::Image& image);
    /** The standard arrow or the no-drop cursor of the program's cursor set. */
    void showDragCursor (bool allowed);
    void showStandardCursor();
    juce::Point<int> getLastPointer() const noexcept    { return lastPointer; }
    void setLastPointer (juce::Point<int> p) noexcept   { lastPointer = p; }
    void setDragging (bool b) noexcept                  { dragging = b; }
    void setPressArmed (bool b) noexcept                { pressArmed = b; }
    /** The current cell painted into an ARGB image of its size, alpha times 0.6. */
    juce::Image makeCellImage (ModalEditLabel& cell) const;

    juce::OwnedArray<juce::OwnedArray<ModalEditLabel>> cells;
    juce::Array<int> columnWidths, rowHeights;
    int currentColumn = 0, currentRow = 0;

private:
    void updateVisibleSize();
    void setBarRange (juce::ScrollBar& bar, int total, int visible);

    int rowCount = 0, columnCount = 0;
    bool verticalBarShown = false, horizontalBarShown = false;
    ScrollBarEx verticalBar { true }, horizontalBar { false };
    juce::Image paintImage;
    int totalWidth = 0, totalHeight = 0;
    int visibleWidth = 0, visibleHeight = 0;
    ModalEditLabel* editedCell = nullptr;
    bool dragging = false;
    bool pressArmed = false;
    juce::Point<int> lastPointer;
    std::unique_ptr<DnDCompTable> dragSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTable)
};
