/*
 * Runs selection, arrow keys, renaming and dragging for a grid of patch cells, while the cell
 * order object relates indices to rows and columns. Mouse and arrow input meet in selectionStep,
 * which updates the cells' flags, the parallel lists labels and indices, the current cell and the
 * anchor. A press on a selected cell waits in deferred until mouseDrag or mouseUp settles it.
 * prepareRebuild has to run while the old cells still exist, and restoreSelection once the new
 * ones are in place. Requests that may come from other threads set flags and are carried out by
 * posted calls.
 */
#include "views/PatchViewListEditableTable.h"

#include "guiservices/LocalizeManager.h"
#include "views/PatchViewColours.h"

namespace T913
{
//==============================================================================
void DoubleclickCounter::countRelease (const juce::ModifierKeys& released, juce::Time when)
{
    // The window runs from the first release and later releases do not extend it. With a timeout
    // of 400 ms, releases at 0, 300 and 500 ms count 1, 2 and then 1 again, because the third
    // opens a new window.
    if (hasExpiredAt (when))
    {
        reset();
        opened = when;
    }
    if (released.isLeftButtonDown())
        ++left;
    if (released.isRightButtonDown())
        ++right;
    if (released.isMiddleButtonDown())
        ++middle;
}

void DoubleclickCounter::reset()
{
    opened = {};
    left = right = middle = 0;
}

// Checks the clock on reading, so an old count reads as 0 although the counters themselves stay
// until the next release or reset.
int DoubleclickCounter::getLeftCount() const
{
    return hasExpiredAt (juce::Time::getCurrentTime()) ? 0 : left;
}

// A default Time means that no window is open. The comparison is strict, so a release exactly at
// the timeout still belongs to the window.
bool DoubleclickCounter::hasExpiredAt (juce::Time when) const
{
    return opened == juce::Time() || when - opened > juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout());
}

//==============================================================================
PatchViewListEditableTable::PatchViewListEditableTable()
{
    // The cells' first colour is the editor's highlighted text, the second its highlight.
    cellBackground = juce::Colour (0, 30, 60);
    cellText = juce::Colours::white;
    setCellOrder (nullptr);
    nameFont = LocalizeManager::getInstance()->getFont ("View/List/PatchName");
}

PatchViewListEditableTable::~PatchViewListEditableTable() = default;

// Takes ownership of the order and deletes the previous one. Null selects the vertical order, so
// cellOrder is never null and the other methods use it without a check.
void PatchViewListEditableTable::setCellOrder (TableState* order)
{
    cellOrder.reset (order != nullptr ? order : new VerticalTableState());
}

void PatchViewListEditableTable::rememberGridSize() noexcept
{
    previousRows = getRowCount();
    previousColumns = getColumnCount();
}

int PatchViewListEditableTable::cellIndexOf (int row, int column) const
{
    return cellOrder->cellIndex (*this, row, column);
}

int PatchViewListEditableTable::getFocusSection()
{
    return listListener != nullptr ? listListener->getFocusSection() : 0;
}

juce::String PatchViewListEditableTable::numberText (int index, bool banks)
{
    return listListener != nullptr ? listListener->numberText (index, banks) : juce::String();
}

ModalEditLabel* PatchViewListEditableTable::createCell (int row, int column)
{
    return cellOrder->createCell (*this, row, column);
}

// The cast is unchecked: it relies on each cell order creating cells of this class or one derived
// from it. A null cell stays null, and callers test for that.
PatchViewListEditLabel* PatchViewListEditableTable::getListCell (int row, int column) const noexcept
{
    return static_cast<PatchViewListEditLabel*> (getCell (row, column));
}

void PatchViewListEditableTable::scrollToCurrentCell()                  { cellOrder->scrollToCurrentCell (*this); }
int PatchViewListEditableTable::getCellAt (int x, int y, int& c, int& r) { return cellOrder->getCellAt (*this, x, y, c, r); }
juce::Rectangle<int> PatchViewListEditableTable::getCellBounds (int c, int r) { return cellOrder->getCellBounds (*this, c, r); }

void PatchViewListEditableTable::setVerticalRange (int total)
{
    auto& bar = getVerticalBar();
    // Read before the limits change, because setRangeLimits already moves the current range to fit
    // them. The bar then clamps the restored start: with a total of 100, a visible height of 60
    // and a start of 70, it ends at 40.
    const double start = bar.getCurrentRangeStart();
    bar.setRangeLimits (0.0, (double) juce::jmax (0, total), juce::dontSendNotification);
    bar.setCurrentRange (start, (double) getVisibleHeight(), juce::dontSendNotification);
}

//==============================================================================
bool PatchViewListEditableTable::cellHoldsPatch (int column, int row) const
{
    auto* cell = getListCell (row, column);
    return cell != nullptr && cell->holdsPatch;
}

bool PatchViewListEditableTable::cellAtPoint (juce::Point<int> p, int& column, int& row)
{
    // Both results are -1 unless a cell is found, since getCellAt may answer a position outside
    // the grid.
    column = row = -1;
    int c = -1, r = -1;
    getCellAt (p.x, p.y, c, r);
    if (! isInsideGrid (c, r))
        return false;
    column = c;
    row = r;
    return true;
}

int PatchViewListEditableTable::cellIndexAt (int x, int y)
{
    int column = -1, row = -1;
    return cellAtPoint ({ x, y }, column, row) ? cellIndexOf (row, column) : -1;
}

void PatchViewListEditableTable::setHoldsPatch (int row, int column, bool holds)
{
    if (auto* cell = getListCell (row, column))
        cell->holdsPatch = holds;
}

void PatchViewListEditableTable::clearHoldsPatch()
{
    for (int r = 0; r < getRowCount(); ++r)
        for (int c = 0; c < getColumnCount(); ++c)
            setHoldsPatch (r, c, false);
}

int PatchViewListEditableTable::currentIndex() const
{
    return isInsideGrid (currentColumn, currentRow) ? cellIndexOf (currentRow, currentColumn) : -1;
}

// Answers true only when the hovered cell changes, so moving within one cell reports nothing.
// Leaving the component or the cells changes the hover to -1, -1.
bool PatchViewListEditableTable::updateFileHover (int x, int y)
{
    int column = -1, row = -1;
    const bool onCell = x >= 0 && x < getWidth() && y >= 0 && y < getHeight() && cellAtPoint ({ x, y }, column, row);
    if (! onCell)
        column = row = -1;
    const bool changed = row != fileHoverRow || column != fileHoverColumn;
    fileHoverRow = row;
    fileHoverColumn = column;
    return changed;
}

void PatchViewListEditableTable::clearFileHover()
{
    fileHoverRow = fileHoverColumn = -1;
}

//==============================================================================
// The selection: one current cell (also selected), the selected cells in the order they were
// selected, and the anchor a Shift range starts from.

bool PatchViewListEditableTable::mayBeSelected (int column, int row)
{
    // Without a listener any existing cell may be selected. True also guarantees that the cell
    // exists, and callers dereference it on that basis.
    return getListCell (row, column) != nullptr && (listener == nullptr || listener->maySelectCell (this, column, row));
}

void PatchViewListEditableTable::makeLabelCurrent (PatchViewListEditLabel& label, bool noSend, bool announce)
{
    // Looked up before currentColumn and currentRow move on. The old cell loses only its current
    // mark and stays selected and listed, which is how a selection grows; callers wanting a single
    // cell clear the selection first.
    if (auto* old = getListCell (currentRow, currentColumn); old != nullptr && old != &label)
        old->current = false;
    label.current = true;
    label.selected = true;
    listLabel (label);
    currentColumn = label.getColumn();
    currentRow = label.getRow();
    repaint();
    if (announce && listener != nullptr && listListener != nullptr)
        listListener->currentCellChanged (this, currentColumn, currentRow, noSend);
}

// On refusal nothing changes and false is answered, so callers move the anchor only on success.
// Setting pressedOnCell is what later lets mouseDrag start a drag.
bool PatchViewListEditableTable::selectAsCurrent (int column, int row, bool noSend, bool announce)
{
    if (! mayBeSelected (column, row))
        return false;
    makeLabelCurrent (*getListCell (row, column), noSend, announce);
    pressedOnCell = true;
    return true;
}

bool PatchViewListEditableTable::addToSelection (int column, int row)
{
    if (! mayBeSelected (column, row))
        return false;
    auto* label = getListCell (row, column);
    // A current cell is already selected, so it only gives up the current mark and becomes an
    // ordinary member of the selection.
    if (label->current)
        label->current = false;
    else
        label->selected = true;
    listLabel (*label);
    return true;
}

// The listed flag keeps a cell from entering twice without a search. Both lists grow together, so
// position i in labels and in indices means the same cell.
void PatchViewListEditableTable::listLabel (PatchViewListEditLabel& label)
{
    if (label.listed)
        return;
    label.listed = true;
    labels.add (&label);
    indices.add (label.patchIndex);
}

void PatchViewListEditableTable::unlistLabel (PatchViewListEditLabel& label)
{
    if (! label.listed)
        return;
    label.listed = false;
    // The position is found once, before either removal, and used for both lists to keep them
    // parallel.
    const int i = labels.indexOf (&label);
    labels.remove (i);
    indices.remove (i);
}

// Empties the lists but leaves the cells' selected and current flags alone. It dereferences the
// listed cells, so they must still be alive.
void PatchViewListEditableTable::clearLabels()
{
    for (auto* label : labels)
        label->listed = false;
    labels.clearQuick();
    indices.clearQuick();
}

// Leaves currentColumn and currentRow as they are; a caller that deselects the current cell has to
// choose the next one.
void PatchViewListEditableTable::deselect (PatchViewListEditLabel& label)
{
    label.selected = false;
    label.current = false;
    unlistLabel (label);
}

// Normally visits just the listed cells, so the cost follows the size of the selection. With full
// set it walks the whole grid and also reaches flagged cells that are not listed. The current
// position and the anchor are kept in both cases.
void PatchViewListEditableTable::clearSelection (bool full)
{
    for (auto* label : labels)
    {
        label->selected = false;
        label->current = false;
    }
    clearLabels();
    if (full)
        for (int r = 0; r < getRowCount(); ++r)
            for (int c = 0; c < getColumnCount(); ++c)
                if (auto* cell = getListCell (r, c))
                    cell->selected = cell->current = false;
}

// Unlike selectAsCurrent, this neither asks the listener for permission nor tells it about the
// change.
void PatchViewListEditableTable::selectSingleCell (int column, int row)
{
    auto* label = getListCell (row, column);
    if (label == nullptr)
        return;
    clearSelection (false);
    // The current cell need not be in the list that was just cleared, so its mark is removed
    // separately.
    if (auto* old = getListCell (currentRow, currentColumn))
        old->current = false;
    label->current = label->selected = true;
    listLabel (*label);
    currentColumn = column;
    currentRow = row;
    anchor = label->patchIndex;
    repaint();
}

// Expects the selection to be cleared already and leaves the anchor in place, so that repeated
// Shift steps pivot on the same cell. The target is kept out of the run and made current on its
// own: anchor 3 and target 7 give the run 3 to 6 and then 7, while anchor 7 and target 3 give 3
// first and then the run 4 to 7.
void PatchViewListEditableTable::selectRange (int column, int row)
{
    const int a = anchor;
    const int t = cellIndexOf (row, column);
    auto& order = *cellOrder;
    if (t == a)
        selectAsCurrent (column, row, false);
    else if (a < t)
    {
        order.selectRun (*this, order.rowOfIndex (*this, a), order.columnOfIndex (*this, a), a, t - 1);
        selectAsCurrent (column, row, false);
    }
    else
    {
        selectAsCurrent (column, row, false);
        order.selectRun (*this, order.rowOfIndex (*this, t + 1), order.columnOfIndex (*this, t + 1), t + 1, a);
    }
    repaint();
}

void PatchViewListEditableTable::toggle (int column, int row)
{
    auto* target = getListCell (row, column);
    if (target == nullptr)
        return;
    const int b = target->patchIndex;

    if (! target->selected)
    {
        // The present current cell is demoted to plainly selected before the target takes over, so
        // both remain in the selection.
        addToSelection (currentColumn, currentRow);
        if (selectAsCurrent (column, row, false))
            anchor = b;
        return;
    }
    // The last selected cell cannot be toggled off, so toggling never empties the selection.
    if (labels.size() <= 1)
        return;

    if (target->current)
    {
        // The position must be read before deselect removes the entry. The cell selected just
        // before it becomes current: with A, B, C listed and C removed, i is 2 and entry 1, B,
        // follows. Removing the first entry passes the mark to the one that moves up into its
        // place.
        const int i = labels.indexOf (target);
        deselect (*target);
        auto* next = labels[juce::jmax (0, i - 1)];
        if (next != nullptr)
        {
            makeLabelCurrent (*next, false);
            anchor = next->patchIndex;
        }
    }
    else
        deselect (*target);
    repaint();
}

void PatchViewListEditableTable::selectionStep (int column, int row, bool shift, bool ctrl, bool right, bool byMouse)
{
    auto* target = getListCell (row, column);
    if (target == nullptr)
        return;
    const bool isCurrent = column == currentColumn && row == currentRow;

    if (byMouse)
    {
        if (! target->holdsPatch)
            return;
        if (ctrl)
        {
            toggle (column, row);
            return;
        }
        // A right press on the current cell leaves a multiple selection as it is.
        if (right && isCurrent)
            return;
        if (target->selected)
        {
            // Kept until the release, so that the whole selection can be dragged.
            deferred = { true, row, column, shift };
            pressedOnCell = true;
            return;
        }
    }
    else if (isCurrent)
        return;

    // Asked before anything is cleared, so a refused target leaves the old selection intact.
    if (! mayBeSelected (column, row))
        return;
    clearSelection (false);
    // Only a step without Shift moves the anchor; a Shift step selects from the existing anchor to
    // the target.
    if (! shift)
    {
        if (selectAsCurrent (column, row, false))
            anchor = target->patchIndex;
    }
    else
        selectRange (column, row);
}

//==============================================================================
// Rebuilds.

void PatchViewListEditableTable::prepareRebuild (bool banks)
{
    // The cells are made anew: a rename still open goes with its cell.
    editedLabel = nullptr;
    editing = false;
    finishEditPending = false;
    // The language may have changed since the last rebuild.
    nameFont = LocalizeManager::getInstance()->getFont ("View/List/PatchName");
    // Mode 0 starts again at the first cell. Other modes carry the selection over as patch
    // indices, because pointers to the old cells are of no use after the rebuild.
    if (restoreMode == 0)
    {
        for (int r = 0; r < getRowCount(); ++r)
            for (int c = 0; c < getColumnCount(); ++c)
                if (auto* cell = getListCell (r, c); cell != nullptr && (r != 0 || c != 0))
                    cell->selected = cell->current = false;
        currentColumn = currentRow = 0;
        clearLabels();
        digitBanks = banks;
    }
    else
    {
        // Copied first, since clearLabels empties indices as well.
        savedIndices = indices;
        clearLabels();
    }
}

void PatchViewListEditableTable::restoreSelection (int index, bool noSend, bool announce)
{
    if (getRowCount() <= 0 || getColumnCount() <= 0)
        return;
    auto& order = *cellOrder;

    // The arguments matter only in this mode. The other branch works from savedIndices and the old
    // current position, and announces nothing.
    if (restoreMode == 0)
    {
        // An index past the group's patches (empty cells count in rows x columns) is the first.
        if (! juce::isPositiveAndBelow (index, getPatchCount()))
            index = 0;
        int row = 0, column = 0;
        if (! order.cellOfIndex (*this, index, row, column))
            return;
        clearSelection (false);
        if (selectAsCurrent (column, row, noSend, announce))
            anchor = index;
        return;
    }

    if (auto* old = getListCell (currentRow, currentColumn))
        old->current = false;
    // The old position is turned into an index by the cell order and placed again in the new grid.
    // If it has no cell there, the first cell is used.
    const int previous = order.previousCellIndex (*this, currentRow, currentColumn);
    int row = 0, column = 0;
    if (! order.cellOfIndex (*this, previous, row, column))
        row = column = 0;
    currentColumn = column;
    currentRow = row;
    for (auto saved : savedIndices)
    {
        int r = 0, c = 0;
        // Saved patches that no longer have a cell, or that the listener refuses, drop out of the
        // selection.
        if (! order.cellOfIndex (*this, saved, r, c) || ! mayBeSelected (c, r))
            continue;
        auto* label = getListCell (r, c);
        label->selected = true;
        label->current = (r == row && c == column);
        listLabel (*label);
    }
    savedIndices.clearQuick();
    repaint();
}

//==============================================================================
// Requests from the pedal's side: flags set on any thread, acted on in a posted call.

void PatchViewListEditableTable::post (void (PatchViewListEditableTable::*pending)())
{
    // The SafePointer makes the queued call do nothing if the table has been deleted before it
    // runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PatchViewListEditableTable> (this), pending]
    {
        if (safe != nullptr)
            (safe.getComponent()->*pending)();
    });
}

void PatchViewListEditableTable::selectLater (int index)
{
    if (index < 0)
        return;
    // The index is stored before the flag is raised, so a call that sees the flag also finds this
    // index or a newer one.
    pendingIndex = index;
    selectionPending = true;
    post (&PatchViewListEditableTable::runPendingSelection);
}

void PatchViewListEditableTable::runPendingSelection()
{
    // Several requests may queue up before the first call runs. That call takes the flag and the
    // latest index, and the remaining ones return here.
    if (! selectionPending.exchange (false))
        return;
    const int index = pendingIndex.load();
    int row = 0, column = 0;
    if (index >= getRowCount() * getColumnCount() || ! cellOrder->cellOfIndex (*this, index, row, column))
        return;
    // The pedal answers the view's own pick with the same patch: a range or scattered cells
    // picked on its area stay selected.
    if (index == currentIndex() && labels.contains (getListCell (row, column)))
    {
        scrollToCurrentCell();
        return;
    }
    clearSelection (false);
    // The pedal is already on the patch: nothing goes back to it.
    if (selectAsCurrent (column, row, true))
        anchor = index;
    scrollToCurrentCell();
}

void PatchViewListEditableTable::requestFinishEdit()
{
    // Without a running rename nothing is posted, so a stale request cannot cancel an edit opened
    // later.
    if (! editing.load())
        return;
    finishEditPending = true;
    post (&PatchViewListEditableTable::runPendingFinishEdit);
}

void PatchViewListEditableTable::runPendingFinishEdit()
{
    if (! finishEditPending.exchange (false))
        return;
    // A rename opened by double click does not set editedLabel, so the edited cell is then taken
    // from the base class.
    auto* label = editedLabel != nullptr ? editedLabel : dynamic_cast<PatchViewListEditLabel*> (getEditedCell());
    if (label != nullptr && label->isEditing())
        label->cancelEditing();
    editing = false;
}

//==============================================================================
// Renaming.

void PatchViewListEditableTable::startEditingCurrentCell()
{
    auto* label = getListCell (currentRow, currentColumn);
    if (label == nullptr || label->isEditing())
        return;
    // Mode and flags are set before the editor opens, so anything that asks for them during
    // opening gets the values of this rename.
    editMode = editByCommand;
    editing = true;
    editedLabel = label;
    openEditor (label, currentColumn, currentRow);
}

void PatchViewListEditableTable::editFinished (ModalEditLabel* label)
{
    EditableTable::editFinished (label);
    // The cell goes back to its full size after the edit. The grid check comes first because the
    // width and height are looked up by column and row.
    if (auto* cell = dynamic_cast<PatchViewListEditLabel*> (label))
        if (isInsideGrid (cell->getColumn(), cell->getRow()))
            cell->setBounds (0, 0, getColumnWidth (cell->getColumn()), getRowHeight (cell->getRow()));
    editedLabel = nullptr;
    editing = false;
    // JUCE expects a component to be showing when it grabs the keyboard focus.
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

void PatchViewListEditableTable::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE calls this after the second mouseUp, so countRelease has already seen both releases.
    if (! doubleClicks.isDoubleClick())
    {
        doubleClicks.reset();
        return;
    }
    if (listListener == nullptr || ! listListener->canRename() || labels.size() > 1 || editing.load())
        return;
    editMode = editByDoubleClick;
    EditableTable::mouseDoubleClick (e);
    // The base class may decline to open an editor, so the flag follows what actually happened.
    if (getEditedCell() != nullptr)
        editing = true;
}

//==============================================================================
// The mouse.

void PatchViewListEditableTable::mouseDown (const juce::MouseEvent& e)
{
    if (listListener != nullptr)
        listListener->takeFocus();
    setDragging (false);
    // Cleared on every press; only selecting or deferring a cell sets it again, so a press beside
    // the cells cannot start a drag.
    pressedOnCell = false;
    if (getRowCount() <= 0 || getColumnCount() <= 0)
        return;
    keyboardNavigation = false;
    int column = -1, row = -1;
    if (! cellAtPoint (e.getPosition(), column, row))
        return;
    selectionStep (column, row, e.mods.isShiftDown(), e.mods.isCtrlDown(), e.mods.isRightButtonDown(), true);
}

void PatchViewListEditableTable::mouseUp (const juce::MouseEvent& e)
{
    doubleClicks.countRelease (e.mods, e.eventTime);
    // A left click without a drag settles the deferred press: with five cells selected, clicking
    // one of them leaves that one, or with Shift the range from the anchor to it.
    if (deferred.waiting && ! isDragging() && e.mods.isLeftButtonDown() && ! e.mods.isRightButtonDown())
    {
        // Tested before selectAsCurrent, which would make the pressed cell current and the test
        // always true.
        if (deferred.column == currentColumn && deferred.row == currentRow && listListener != nullptr)
            listListener->pressedOnCurrentCell();
        clearSelection (false);
        if (deferred.shift)
            selectRange (deferred.column, deferred.row);
        else if (selectAsCurrent (deferred.column, deferred.row, false))
            anchor = cellIndexOf (deferred.row, deferred.column);
    }
    deferred.waiting = false;
    setDragging (false);
    pressedOnCell = false;
    stopTimer();
    showStandardCursor();
}

void PatchViewListEditableTable::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isMiddleButtonDown())
        return;

    // Dragging from a selected cell that is not current makes it current first, so that the drag
    // image shows the pressed cell. Removing and adding it again moves it to the end of the
    // selection order. Once it is current, this step is not repeated.
    if (deferred.waiting && labels.size() > 1 && (deferred.column != currentColumn || deferred.row != currentRow))
    {
        if (auto* pressed = getListCell (deferred.row, deferred.column))
        {
            deselect (*pressed);
            if (selectAsCurrent (deferred.column, deferred.row, false))
                anchor = pressed->patchIndex;
        }
    }

    // Kept for timerCallback, which scrolls while the pointer rests and no mouse events arrive.
    setLastPointer (e.getPosition());

    if (isDragging())
    {
        const auto p = e.getPosition();
        const int viewTop = listListener != nullptr ? listListener->getViewTop() : 0;
        const bool accepted = listListener != nullptr && listListener->acceptsMove();
        // Positions above the grid still count down to -viewTop: with a viewTop of 30, a y of -20
        // is accepted and -31 is not.
        showDragCursor (p.y + viewTop >= 0 && p.y < getVisibleHeight() && accepted);
        if (listListener != nullptr)
            listListener->dragMoved (e);
        int column = -1, row = -1;
        if (cellAtPoint (p, column, row))
        {
            // Repaints only when the target changes. Over a cell without a patch the last target
            // is kept.
            if (cellHoldsPatch (column, row) && (row != dropRow || column != dropColumn))
            {
                setDropTarget (row, column);
                repaint();
            }
        }
        else
            cellOrder->clearDropTarget (*this);
        return;
    }

    if (! draggingEnabled || ! pressedOnCell || ! e.mouseWasDraggedSinceMouseDown())
        return;
    // Set before the checks below, so the set-up is tried once per press; further moves take the
    // branch for a running drag.
    setDragging (true);
    if (juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr || getCurrentCell() == nullptr)
        return;

    const auto image = makeDragImage();
    dragOutside = false;
    auto* source = listListener != nullptr ? listListener->makeDragSource() : nullptr;
    // Recorded before startDrag, because isInterestedInDragSource recognises the grid's own drag
    // by this component.
    dragSourceOfGrid = source;
    if (startDrag (source, image) && listListener != nullptr)
        listListener->dragStarted();
}

juce::Image PatchViewListEditableTable::makeDragImage()
{
    auto* cell = getListCell (currentRow, currentColumn);
    const auto font = LocalizeManager::getInstance()->getFont ("View/List/FileNumber");
    const juce::String count (labels.size());
    const int tw = juce::roundToInt (std::ceil (font.getStringWidthFloat (count)));
    const float fh = font.getHeight();
    const int w = getColumnWidth (currentColumn), h = getRowHeight (currentRow);
    // The strips make room for the count badge, which is centred on the cell's bottom right
    // corner. With a text width of 8 and a font height of 14 the badge reaches 7 pixels past the
    // cell each way, and the strips are 10 wide and 9 high.
    const int belowStrip = (int) (fh / 2.0f + 2.0f);
    const int rightStrip = tw / 2 + 6;

    juce::Image image (juce::Image::ARGB, w + rightStrip, h + belowStrip, true);
    {
        juce::Graphics g (image);
        if (cell != nullptr)
        {
            juce::Graphics::ScopedSaveState keep (g);
            // Keeps the cell's painting out of the strips. The saved state ends with this block,
            // so the badge is not clipped.
            g.reduceClipRegion (0, 0, w, h);
            cell->paintCell (g, w, h);
        }
        if (labels.size() > 1)
        {
            const juce::Rectangle<float> badge ((float) w - (float) tw / 2.0f - 3.0f, (float) h - fh / 2.0f,
                                                (float) tw + 6.0f, fh);
            g.setColour (PatchViewColours::badge);
            g.fillRoundedRectangle (badge, 4.0f);
            g.setColour (juce::Colours::black);
            g.drawRoundedRectangle (badge, 4.0f, 1.5f);
            g.setColour (juce::Colours::red);
            g.setFont (font);
            g.drawText (count, badge.translated (0.0f, 1.0f), juce::Justification::centredBottom, true);
        }
    }
    // The drawing context has been closed by now, so the whole picture, badge included, fades
    // evenly.
    image.multiplyAllAlphas (0.6f);
    return image;
}

void PatchViewListEditableTable::timerCallback()
{
    if (! isDragging())
        return;
    const auto p = getLastPointer();
    // Scrolls only once the pointer has left the visible area; a y equal to the visible height
    // does not scroll yet.
    if (p.y < 0)
        scrollVerticallyBy (-autoScrollY);
    else if (p.y > getVisibleHeight())
        scrollVerticallyBy (autoScrollY);
    repaint();
}

//==============================================================================
// Drops of the grid's own drag.

bool PatchViewListEditableTable::isInterestedInDragSource (const SourceDetails& details)
{
    // The description alone could also match another grid's drag, so the source component must be
    // the recorded one. The null test keeps two missing components from counting as equal.
    return details.description.toString() == dragDescription && dragSourceOfGrid != nullptr
        && details.sourceComponent.get() == dragSourceOfGrid.getComponent();
}

void PatchViewListEditableTable::itemDragEnter (const SourceDetails&)
{
    dragOutside = false;
}

void PatchViewListEditableTable::itemDragExit (const SourceDetails&)
{
    dragOutside = true;
    repaint();
}

void PatchViewListEditableTable::itemDropped (const SourceDetails& details)
{
    const auto p = details.localPosition;
    if (isInterestedInDragSource (details) && p.x >= 0 && p.x < getVisibleWidth() && p.y >= 0 && p.y < getVisibleHeight())
    {
        // The two arrays run in parallel, in the order the cells were selected.
        juce::Array<int> columns, rows;
        for (auto* label : labels)
        {
            columns.add (label->getColumn());
            rows.add (label->getRow());
        }
        int column = -1, row = -1;
        getCellAt (p.x, p.y, column, row);
        if (column >= 0 && row >= 0)
        {
            // getCellAt may answer a position past the end, which is pulled back to the last cell:
            // with 4 columns, column 4 becomes 3.
            column = juce::jmin (column, getColumnCount() - 1);
            row = juce::jmin (row, getRowCount() - 1);
            // A drop on the current cell moves nothing. Otherwise the listener does the move; the
            // grid itself changes no patches here.
            if ((column != currentColumn || row != currentRow) && listListener != nullptr)
                listListener->movePatches (this, column, row, columns, rows);
        }
    }
    repaint();
}

//==============================================================================
// The arrow keys walk the cells that hold patches.

bool PatchViewListEditableTable::arrowTarget (int key, int& column, int& row) const
{
    const int rows = getRowCount(), columns = getColumnCount();
    const int r = currentRow, c = currentColumn;
    const auto holds = [this] (int cc, int rr) { return cellHoldsPatch (cc, rr); };
    const auto found = [&] (int cc, int rr) { column = cc; row = rr; return true; };

    if (key == juce::KeyPress::upKey)
    {
        if (r == 0 && c == 0)
        {
            // Up from the first cell wraps to the last column. The scan stops at the first gap:
            // with patches in rows 0 and 1 of four, last is 1. An empty last column gives no
            // target.
            int last = -1;
            for (int i = 0; i < rows && holds (columns - 1, i); ++i)
                last = i;
            return last >= 0 && found (columns - 1, last);
        }
        if (r == 0)
        {
            // From the top row, up continues at the lowest patch of the column to the left.
            for (int i = rows - 1; i >= 0; --i)
                if (holds (c - 1, i))
                    return found (c - 1, i);
            return false;
        }
        for (int i = r - 1; i >= 0; --i)
            if (holds (c, i))
                return found (c, i);
        return false;
    }
    if (key == juce::KeyPress::downKey)
    {
        if (r == rows - 1)
        {
            // Down from the last row goes to the first patch of the next column, and from the last
            // column back to the first cell.
            if (c == columns - 1)
                return holds (0, 0) && found (0, 0);
            for (int i = 0; i < rows; ++i)
                if (holds (c + 1, i))
                    return found (c + 1, i);
            return false;
        }
        for (int i = r + 1; i < rows; ++i)
            if (holds (c, i))
                return found (c, i);
        // If nothing below in this column holds a patch, down returns to the first cell, not to
        // the next column.
        return holds (0, 0) && found (0, 0);
    }
    if (key == juce::KeyPress::leftKey)
    {
        // The row to enter from its right end, or -1 to stay in the present row. With four rows,
        // the first cell gives 3, column 0 of row 2 gives 1 and any other column gives -1.
        const int inRow = (r == 0 && c == 0) ? rows - 1 : (c == 0 ? r - 1 : -1);
        if (inRow >= 0)
        {
            for (int i = columns - 1; i >= 0; --i)
                if (holds (i, inRow))
                    return found (i, inRow);
            return false;
        }
        return holds (c - 1, r) && found (c - 1, r);
    }
    if (key == juce::KeyPress::rightKey)
    {
        // Past the row's last patch, right goes to the start of the next row, and from the last
        // row to the first cell. If that cell is empty there is no target.
        if (c < columns - 1 && holds (c + 1, r))
            return found (c + 1, r);
        if (r < rows - 1)
            return holds (0, r + 1) && found (0, r + 1);
        return holds (0, 0) && found (0, 0);
    }
    return false;
}

bool PatchViewListEditableTable::handleArrowKey (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const bool isArrow = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey
                      || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey;
    keyboardNavigation = true;
    // Arrow keys are reported as handled even if the grid is empty or no target is found.
    if (! isArrow || getRowCount() <= 0 || getColumnCount() <= 0)
        return isArrow;
    int column = -1, row = -1;
    if (arrowTarget (code, column, row))
        selectionStep (column, row, key.getModifiers().isShiftDown(), false, false, false);
    return true;
}

//==============================================================================
PatchViewListEditableTable::BankNumber& PatchViewListEditableTable::bankNumberOf (int row, const juce::Font& font)
{
    row = juce::jmax (0, row);
    // The list grows on demand. Growing may move its entries, so the returned reference should be
    // used before the next call.
    if ((size_t) row >= bankNumbers.size())
        bankNumbers.resize ((size_t) row + 1);
    auto& bank = bankNumbers[(size_t) row];
    // An entry is filled on first use and again when the font changes, because the width depends
    // on it. Row 0 reads "01" and row 9 reads "10".
    if (bank.text.isEmpty() || bank.font != font)
    {
        bank.text = juce::String::formatted ("%02d", row + 1);
        bank.width = font.getStringWidth (bank.text);
        bank.font = font;
    }
    return bank;
}

void PatchViewListEditableTable::paintCellAt (juce::Graphics& g, PatchViewListEditLabel& cell, int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    juce::Graphics::ScopedSaveState keep (g);
    // The origin moves first, so the clip and the cell's painting both use the cell's own
    // coordinates. The saved state undoes both for the next cell.
    g.setOrigin (x, y);
    g.reduceClipRegion (0, 0, w, h);
    cell.paintCell (g, w, h);
}

void PatchViewListEditableTable::paint (juce::Graphics& g)
{
    // Set before the order paints, so that the name font is what it starts with.
    g.setFont (nameFont);
    cellOrder->paintGrid (*this, g);
}
} // namespace T913
