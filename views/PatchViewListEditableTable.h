#pragma once

#include "views/PatchViewListEditLabel.h"
#include "views/TableState.h"
#include "views/widgets/EditableTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace T913
{
class PatchViewListEditableTable;

/** What the list grid asks of the list view. Message thread. */
class PatchViewListEditableTableListener
{
public:
    virtual ~PatchViewListEditableTableListener() = default;
    /** The selection (columns and rows in selection order) was dropped on the target cell. */
    virtual void movePatches (PatchViewListEditableTable* grid, int targetColumn, int targetRow,
                              const juce::Array<int>& columns, const juce::Array<int>& rows) = 0;
    /** Whether a double click may rename. */
    virtual bool canRename() = 0;
    /** A cell became current by a click, a key or a restore. */
    virtual void currentCellChanged (PatchViewListEditableTable* grid, int column, int row, bool noSend) = 0;
    virtual bool acceptsMove() = 0;
    /** The release of a press on the already current cell: the view skips sending it again. */
    virtual void pressedOnCurrentCell() = 0;
    virtual void dragStarted() = 0;
    /** Every move of a running internal drag. */
    virtual void dragMoved (const juce::MouseEvent& e) = 0;
    virtual void takeFocus() = 0;
    virtual int getFocusSection() = 0;
    virtual juce::String numberText (int index, bool digitBanks) = 0;
    /** The view's y position in its parent. */
    virtual int getViewTop() = 0;
    /** A new source component for the grid's next drag (owned by the view, which a drop target
        outside the views finds as its parent). */
    virtual juce::Component* makeDragSource() = 0;
};

/** Counts mouse-button releases, one count per button, to confirm a double click; the counts
    go back to 0 when the double-click time has passed since the release that opened them. The
    time is the events' own, not the moment they are handled: a message thread held up between
    the two releases of a double click (or after an earlier click) must not split or merge them.
    Message thread. */
class DoubleclickCounter
{
public:
    /** Counts a release of the buttons in `released`, made at `when`; a release more than the
        double-click time after the one that opened the counts opens new ones. */
    void countRelease (const juce::ModifierKeys& released, juce::Time when);
    void reset();
    /** A double click of the left (or the middle) button: the counts of the last release. */
    bool isDoubleClick() const noexcept                { return left > 1 || middle > 1; }
    /** The left count as it stands now: 0 once the double-click time has passed. */
    int getLeftCount() const;

private:
    bool hasExpiredAt (juce::Time when) const;

    juce::Time opened;
    int left = 0, right = 0, middle = 0;
};

/** The list view's grid: one cell per slot of the shown group, in the cell order of the current
    pedal's model. The user selects one patch, a range (Shift) or scattered cells (Ctrl) with the
    mouse and the arrow keys, drags the selection onto another cell (a move) or out of the window,
    and renames in place with a double click.

    The order (TableState) decides geometry, painting and index arithmetic; the grid holds the
    selection, the drag and the rename. A selection asked for from the pedal's side and the end
    of a rename asked for there are posted to the message thread, where they run the selection
    sequence and take the editor off the grid.

    Message thread, except selectLater and requestFinishEdit (any thread). */
class PatchViewListEditableTable : public EditableTable,
                                   public PatchViewListEditLabelListener
{
public:
    /** The name-editing modes. */
    static constexpr int editByDoubleClick = 0;
    static constexpr int editByCommand = 1;
    static constexpr int headerHeight = 16;

    PatchViewListEditableTable();
    ~PatchViewListEditableTable() override;

    //==============================================================================
    /** Takes the order (owned); null makes a column-major one. */
    void setCellOrder (TableState* order);
    TableState& getCellOrder() const noexcept           { return *cellOrder; }
    void setListListener (PatchViewListEditableTableListener* l) noexcept { listListener = l; }
    PatchViewListEditableTableListener* getListListener() const noexcept  { return listListener; }

    /** The size before the next layout, for a resize's selection. */
    void rememberGridSize() noexcept;
    int getPreviousRows() const noexcept                { return previousRows; }
    int getPreviousColumns() const noexcept             { return previousColumns; }
    /** 0: the next rebuild shows another group; 1: the view was resized. */
    void setRestoreMode (int mode) noexcept             { restoreMode = mode; }
    void prepareRebuild (bool digitBanks);
    /** announce false: the cell is selected without telling the view (the selection sequence
        does not run). */
    void restoreSelection (int index, bool noSend, bool announce = true);
    void setHeaderHeight() noexcept                     { header = headerHeight; }
    int getHeaderHeight() const noexcept                { return header; }

    /** Patches in the shown group; cells from this index on hold none. Any thread reads it. */
    void setPatchCount (int count) noexcept             { patchCount = juce::jmax (0, count); }
    int getPatchCount() const noexcept                  { return patchCount.load(); }

    //==============================================================================
    /** Selects the cell of the index on the message thread (posted); any thread. */
    void selectLater (int index);
    /** A selection posted by selectLater has not run yet. */
    bool isSelectionPending() const noexcept            { return selectionPending.load(); }
    /** The cell alone selected, current and the anchor (no selection sequence). */
    void selectSingleCell (int column, int row);
    const juce::Array<PatchViewListEditLabel*>& selectedLabels() const noexcept  { return labels; }
    const juce::Array<int>& selectedIndices() const noexcept                     { return indices; }
    int getAnchorIndex() const noexcept                 { return anchor; }
    /** The arrow keys (Shift for a range); true for an arrow key. */
    bool handleArrowKey (const juce::KeyPress& key);
    bool cellHoldsPatch (int column, int row) const;
    /** The cell under a point of the grid, or false. */
    bool cellAtPoint (juce::Point<int> p, int& column, int& row);
    int cellIndexAt (int x, int y);
    void setHoldsPatch (int row, int column, bool holds);
    void clearHoldsPatch();
    /** The cell index of the current cell, -1 without one. */
    int currentIndex() const;
    PatchViewListEditLabel* getListCell (int row, int column) const noexcept;

    /** The cell under a file dragged in from the desktop; true when it changed. */
    bool updateFileHover (int x, int y);
    void clearFileHover();
    int getFileHoverRow() const noexcept                { return fileHoverRow; }
    int getFileHoverColumn() const noexcept             { return fileHoverColumn; }

    /** The rename command: opens the editor on the current cell. */
    virtual void startEditingCurrentCell();
    bool isEditing() const noexcept                     { return editing.load(); }
    int getEditModeValue() const noexcept               { return editMode; }
    /** Ends a running rename as Escape does, on the message thread (posted); any thread. */
    void requestFinishEdit();
    const DoubleclickCounter& getDoubleclickCounter() const noexcept { return doubleClicks; }

    //==============================================================================
    // What the cell orders read and change.
    bool isDragInProgress() const noexcept              { return isDragging(); }
    bool isDragOutside() const noexcept                 { return dragOutside; }
    int getDropRow() const noexcept                     { return dropRow; }
    int getDropColumn() const noexcept                  { return dropColumn; }
    void setDropTarget (int row, int column) noexcept   { dropRow = row; dropColumn = column; }
    /** The plain table's hit test, cell bounds and scroll-to-current. */
    int tableCellAt (int x, int y, int& column, int& row)      { return EditableTable::getCellAt (x, y, column, row); }
    juce::Rectangle<int> tableCellBounds (int column, int row) { return EditableTable::getCellBounds (column, row); }
    void tableScrollToCurrentCell()                            { EditableTable::scrollToCurrentCell(); }
    /** Adds a cell to the selection without making it current (a range member). */
    bool addToSelection (int column, int row);
    /** The vertical scroll range for `total` pixels of content. */
    void setVerticalRange (int total);
    /** A bank's number as the R9 order draws it in its row: the text, its width in `font` and
        its laid-out line, made on first use and when the font changed. */
    struct BankNumber
    {
        juce::String text;
        int width = 0;
        juce::Font font;
        CachedTextLine line;
    };
    BankNumber& bankNumberOf (int row, const juce::Font& font);
    /** Paints one cell at (x, y) at the cell's size, clipped to it. */
    void paintCellAt (juce::Graphics& g, PatchViewListEditLabel& cell, int x, int y, int w, int h);

    //==============================================================================
    ModalEditLabel* createCell (int row, int column) override;
    void scrollToCurrentCell() override;
    int getCellAt (int x, int y, int& column, int& row) override;
    juce::Rectangle<int> getCellBounds (int column, int row) override;

    // PatchViewListEditLabelListener
    void editFinished (ModalEditLabel* label) override;
    int getGridColumnCount() const override             { return getColumnCount(); }
    juce::Font getNameFont() const override             { return nameFont; }
    int getEditMode() const override                    { return editMode; }
    bool getDigitBanks() const override                 { return digitBanks; }
    void clearEditingFlag() override                    { editing = false; }
    int getFocusSection() override;
    juce::String numberText (int index, bool digitBanks) override;
    int cellIndexOf (int row, int column) const override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // juce::Component
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    // juce::Timer: automatic scrolling while a drag runs
    void timerCallback() override;

private:
    void selectionStep (int column, int row, bool shift, bool ctrl, bool right, bool byMouse);
    /** The list of selected cells and their indices, kept in step with each cell's mark. */
    void listLabel (PatchViewListEditLabel& label);
    void unlistLabel (PatchViewListEditLabel& label);
    void clearLabels();
    bool selectAsCurrent (int column, int row, bool noSend, bool announce = true);
    void makeLabelCurrent (PatchViewListEditLabel& label, bool noSend, bool announce = true);
    void clearSelection (bool full);
    void deselect (PatchViewListEditLabel& label);
    void selectRange (int column, int row);
    void toggle (int column, int row);
    bool mayBeSelected (int column, int row);
    /** Runs the member on the message thread, if the grid still exists then. */
    void post (void (PatchViewListEditableTable::*pending)());
    void runPendingSelection();
    void runPendingFinishEdit();
    juce::Image makeDragImage();
    /** The next cell a key moves to, or false. */
    bool arrowTarget (int keyCode, int& column, int& row) const;

    std::unique_ptr<TableState> cellOrder;
    PatchViewListEditableTableListener* listListener = nullptr;

    std::vector<BankNumber> bankNumbers;
    juce::Array<PatchViewListEditLabel*> labels;
    juce::Array<int> indices;
    int anchor = 0;
    std::atomic<int> patchCount { 100 };
    int editMode = editByDoubleClick;
    PatchViewListEditLabel* editedLabel = nullptr;
    juce::Array<int> savedIndices;
    bool pressedOnCell = false;
    int previousRows = 0, previousColumns = 0;
    int restoreMode = 0;
    bool keyboardNavigation = false;
    bool digitBanks = false;
    int dropRow = 0, dropColumn = 0;
    std::atomic<bool> editing { false };
    std::atomic<bool> finishEditPending { false };
    std::atomic<bool> selectionPending { false };
    std::atomic<int> pendingIndex { 0 };

    struct Deferred { bool waiting = false; int row = 0, column = 0; bool shift = false; } deferred;
    DoubleclickCounter doubleClicks;
    bool dragOutside = false;
    int fileHoverRow = -1, fileHoverColumn = -1;
    int header = 0;
    juce::Font nameFont;
    juce::Component::SafePointer<juce::Component> dragSourceOfGrid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchViewListEditableTable)
};
} // namespace T913
