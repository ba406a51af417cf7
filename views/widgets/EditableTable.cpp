/*
 * Shows a scrollable grid of text cells that the table paints itself; a cell becomes a child
 * component only while it is edited. The owner sets counts and sizes, and buildGrid then creates
 * the cells, fits the bars and restores the selection mark. Mouse positions pass through getCellAt
 * to a cell, and presses, edits and drops are reported to the listener, which may refuse a
 * selection and has to carry out a drop itself. The current row and column tie these together:
 * they name the selected cell, the one dragged and the one scrolled to.
 */
#include "views/widgets/EditableTable.h"

#include "guiservices/YCursors.h"

const char* const EditableTable::dragDescription = "K5RV_DND_TABLE";

EditableTable::EditableTable()
{
    verticalBar.setSingleStepSize (scrollStep);
    horizontalBar.setSingleStepSize (scrollStep);
}

EditableTable::~EditableTable()
{
    // The timer and the bars' callbacks stop first, so nothing calls into a table that is half
    // gone. Deleting dragSource cancels a drag still under way, whose source holds a raw pointer
    // to this table.
    stopTimer();
    verticalBar.removeListener (this);
    horizontalBar.removeListener (this);
    dragSource.reset();
    // An edited cell may sit on the desktop; it goes with the others.
    removeAllChildren();
    cells.clear();
}

//==============================================================================
ModalEditLabel* EditableTable::createCell (int row, int column)
{
    return new ModalEditLabel (juce::String::formatted ("%d_%d", row, column), {}, column, row);
}

// Needs rowCount to be set already, since it adds one height per row. A count raised later is made
// up for in buildGrid.
void EditableTable::setAllRowHeights (int height)
{
    rowHeights.clearQuick();
    for (int r = 0; r < rowCount; ++r)
        rowHeights.add (height);
}

void EditableTable::setAllColumnWidths (int width)
{
    columnWidths.clearQuick();
    for (int c = 0; c < columnCount; ++c)
        columnWidths.add (width);
}

// Takes the column first, whereas getCell takes the row first. The row test has to stay in front:
// it guards the unchecked access to the row's cells in the column test.
bool EditableTable::isInsideGrid (int column, int row) const noexcept
{
    return juce::isPositiveAndBelow (row, juce::jmin (rowCount, cells.size()))
        && juce::isPositiveAndBelow (column, juce::jmin (columnCount, cells.getUnchecked (row)->size()));
}

ModalEditLabel* EditableTable::getCell (int row, int column) const noexcept
{
    return isInsideGrid (column, row) ? cells.getUnchecked (row)->getUnchecked (column) : nullptr;
}

// The sum of the heights above the row, without scrolling. With heights 16, 20 and 16, row 2
// starts at 36; row 3, one past the end, gives the total height 52, which buildGrid uses.
int EditableTable::rowStart (int row) const noexcept
{
    int y = 0;
    for (int r = 0; r < juce::jmin (row, rowHeights.size()); ++r)
        y += rowHeights.getUnchecked (r);
    return y;
}

int EditableTable::columnStart (int column) const noexcept
{
    int x = 0;
    for (int c = 0; c < juce::jmin (column, columnWidths.size()); ++c)
        x += columnWidths.getUnchecked (c);
    return x;
}

// A hidden bar counts as position 0, so a position left over in it cannot shift the cells.
int EditableTable::getVerticalScroll() const noexcept
{
    return verticalBarShown ? (int) verticalBar.getCurrentRangeStart() : 0;
}

int EditableTable::getHorizontalScroll() const noexcept
{
    return horizontalBarShown ? (int) horizontalBar.getCurrentRangeStart() : 0;
}

// Discards all cells and makes new ones, so cell pointers and texts from before are lost. The
// bars' listeners are off meanwhile, which keeps a bar's callback away from a grid under
// construction.
void EditableTable::buildGrid()
{
    verticalBar.removeListener (this);
    horizontalBar.removeListener (this);

    // editedCell points into cells and must be cleared before they are deleted. removeAllChildren
    // only detaches; the bars are added again below if shown.
    editedCell = nullptr;
    removeAllChildren();
    cells.clear();

    // The size arrays follow the counts, whatever the owner set.
    while (rowHeights.size() < rowCount)
        rowHeights.add (rowHeights.isEmpty() ? 16 : rowHeights.getLast());
    // Missing sizes repeat the last one, or a default when there is none: one height of 20 for
    // three rows becomes 20, 20, 20. The resize below cuts off surplus entries.
    while (columnWidths.size() < columnCount)
        columnWidths.add (columnWidths.isEmpty() ? 100 : columnWidths.getLast());
    rowHeights.resize (rowCount);
    columnWidths.resize (columnCount);

    for (int r = 0; r < rowCount; ++r)
    {
        auto* row = cells.add (new juce::OwnedArray<ModalEditLabel>());
        for (int c = 0; c < columnCount; ++c)
        {
            // An override may answer null; the plain cell then takes its place, because paint and
            // selectFirstCell use the stored pointers without a check.
            auto* cell = createCell (r, c);
            if (cell == nullptr)
                cell = EditableTable::createCell (r, c);
            row->add (cell);
            cell->setBounds (0, 0, columnWidths[c], rowHeights[r]);
            cell->backgroundColour = cellBackground;
            cell->textColour = cellText;
            cell->selectedBackgroundColour = cellSelectedBackground;
            cell->selectedTextColour = cellSelectedText;
            cell->setEditable (false, false, true);
            cell->listener = this;
            // The value -1 leaves the cell's own limit in force, just as an empty
            // allowedCharactersOverride leaves its own character set.
            if (maximumLengthOverride != -1)
                cell->maximumLength = maximumLengthOverride;
            if (allowedCharactersOverride.isNotEmpty())
                cell->allowedCharacters = allowedCharactersOverride;
            // Numbers run down each column: with 10 rows, row 3 of column 2 gets 3 + 10 * 2 = 23,
            // shown as "023: ".
            if (numberedCells)
                cell->prefix = juce::String::formatted ("%03d: ", r + rowCount * c);
        }
    }

    if (verticalBarShown)
    {
        verticalBar.setBounds (getWidth() - scrollBarThickness, 0, scrollBarThickness, getHeight());
        addAndMakeVisible (verticalBar);
    }
    if (horizontalBarShown)
    {
        horizontalBar.setBounds (0, getHeight() - scrollBarThickness, getWidth(), scrollBarThickness);
        addAndMakeVisible (horizontalBar);
    }

    // The order counts: the bar ranges below need both the total and the visible size.
    totalWidth = columnStart (columnCount);
    totalHeight = rowStart (rowCount);
    updateVisibleSize();
    if (verticalBarShown)
        setBarRange (verticalBar, totalHeight, visibleHeight);
    if (horizontalBarShown)
        setBarRange (horizontalBar, totalWidth, visibleWidth);

    // The current position outlives a rebuild, but the selected flag went with the old cell and
    // has to be set on the new one.
    if (auto* current = getCurrentCell())
        current->selected = true;

    verticalBar.addListener (this);
    horizontalBar.addListener (this);
}

void EditableTable::updateVisibleSize()
{
    visibleWidth = juce::jmax (0, getWidth() - (verticalBarShown ? scrollBarThickness : 0));
    visibleHeight = juce::jmax (0, getHeight() - (horizontalBarShown ? scrollBarThickness : 0));
}

// The start is read first because new limits may already move the range. JUCE then fits it to the
// limits: start 350 with total 400 and 100 visible becomes 300.
void EditableTable::setBarRange (juce::ScrollBar& bar, int total, int visible)
{
    const double start = bar.getCurrentRangeStart();
    bar.setRangeLimits (0.0, (double) total, juce::dontSendNotification);
    bar.setCurrentRange (start, (double) visible, juce::dontSendNotification);
}

void EditableTable::setCellText (int row, int column, const juce::String& text)
{
    if (auto* cell = getCell (row, column))
        cell->setText (text, juce::dontSendNotification);
}

// Clears stray marks on the other cells even when the first cell is already current. The listener
// is not told, and in an empty grid the current position stays as it was.
void EditableTable::selectFirstCell()
{
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells.getUnchecked (r)->size(); ++c)
            if (r != 0 || c != 0)
                cells.getUnchecked (r)->getUnchecked (c)->selected = false;

    auto* first = getCell (0, 0);
    if (first != nullptr && (currentColumn != 0 || currentRow != 0))
    {
        currentColumn = 0;
        currentRow = 0;
        first->selected = true;
        repaint();
    }
}

//==============================================================================
juce::Rectangle<int> EditableTable::getCellBounds (int column, int row)
{
    // A position off the grid gets an empty rectangle past the last cell, which contains no point.
    if (! juce::isPositiveAndBelow (column, juce::jmin (columnCount, columnWidths.size()))
        || ! juce::isPositiveAndBelow (row, juce::jmin (rowCount, rowHeights.size())))
        return { totalWidth, totalHeight, 0, 0 };
    return { columnStart (column) - getHorizontalScroll(), rowStart (row) - getVerticalScroll(),
             columnWidths[column], rowHeights[row] };
}

// Converts the point to grid coordinates by adding the scroll, then searches rows and columns
// separately. With rows 16 high and a scroll of 40, y = 20 becomes 60 and falls in row 3 (48 to
// 63). Off the cells the results are rowCount and columnCount, not -1, so callers must check or
// clamp them.
int EditableTable::getCellAt (int x, int y, int& column, int& row)
{
    row = -1;
    const int cy = y + getVerticalScroll();
    const int cx = x + getHorizontalScroll();

    row = rowCount;
    // The loop's step adds the height of the row just tested before r advances; swapping the two
    // would add the wrong row's height.
    for (int r = 0, top = 0; r < juce::jmin (rowCount, rowHeights.size()); top += rowHeights[r], ++r)
        if (cy >= top && cy < top + rowHeights[r])
        {
            row = r;
            break;
        }

    column = columnCount;
    for (int c = 0, left = 0; c < juce::jmin (columnCount, columnWidths.size()); left += columnWidths[c], ++c)
        if (cx >= left && cx < left + columnWidths[c])
        {
            column = c;
            break;
        }
    return column;
}

ModalEditLabel* EditableTable::getCellUnder (juce::Point<int> point)
{
    int column = -1, row = -1;
    getCellAt (point.x, point.y, column, row);
    if (! isInsideGrid (column, row) || ! getCellBounds (column, row).contains (point))
        return nullptr;
    return getCell (row, column);
}

// Moves each shown bar only as far as needed to bring the cell into view. With 200 visible from
// position 100, a cell from 280 to 380 ends beyond 300, so the bar goes to 380 - 200 = 180.
void EditableTable::scrollToCurrentCell()
{
    if (! isInsideGrid (currentColumn, currentRow))
        return;

    if (horizontalBarShown)
    {
        const int x = columnStart (currentColumn), w = columnWidths[currentColumn];
        const int position = (int) horizontalBar.getCurrentRangeStart();
        if (x < position)
            horizontalBar.setCurrentRangeStart (x);
        else if (x + w > position + visibleWidth)
            horizontalBar.setCurrentRangeStart (x + w - visibleWidth);
    }
    if (verticalBarShown)
    {
        const int y = rowStart (currentRow), h = rowHeights[currentRow];
        const int position = (int) verticalBar.getCurrentRangeStart();
        if (y < position)
            verticalBar.setCurrentRangeStart (y);
        else if (y + h > position + visibleHeight)
            verticalBar.setCurrentRangeStart (y + h - visibleHeight);
    }
}

void EditableTable::scrollBarBy (juce::ScrollBar& bar, int delta)
{
    bar.setCurrentRangeStart (bar.getCurrentRangeStart() + delta);
    repaint();
}

void EditableTable::scrollVerticallyBy (int delta)
{
    scrollBarBy (verticalBar, delta);
}

// The scroll is read from the bars on every paint, so a repaint is all a moved bar needs.
void EditableTable::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}

//==============================================================================
bool EditableTable::textChangeRequested (ModalEditLabel* label, const juce::String& text)
{
    if (listener == nullptr || label == nullptr)
        return true;
    return listener->nameCommitted (this, text, label->getColumn(), label->getRow());
}

// Only detaches the cell, which cells still owns and paint goes on drawing. The parent is checked
// because the cell may have been moved out of the table. Clearing editedCell lets the next double
// click open an editor.
void EditableTable::editFinished (ModalEditLabel* label)
{
    if (label != nullptr && label->getParentComponent() == this)
        removeChildComponent (label);
    editedCell = nullptr;
}

//==============================================================================
void EditableTable::paint (juce::Graphics& g)
{
    // The image is a scratch buffer kept between paints and replaced only when the table's size
    // changes. Cells are drawn one after another in its top left corner and copied from there.
    if (paintImage.isNull() || paintImage.getWidth() != getWidth() || paintImage.getHeight() != getHeight())
    {
        if (getWidth() <= 0 || getHeight() <= 0)
            return;
        paintImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    }

    const int sx = getHorizontalScroll(), sy = getVerticalScroll();
    {
        juce::Graphics ig (paintImage);
        for (int r = 0, top = 0; r < juce::jmin (rowCount, cells.size()); top += rowHeights[r], ++r)
        {
            const int h = rowHeights[r];
            if (top - sy >= visibleHeight)
                break;
            // Rows wholly above the view are skipped and the first one below it ends the loop.
            // With rows 16 high and a scroll of 40, rows 0 and 1 are skipped and row 2 (32 to 48)
            // is drawn at y = -8.
            if (top + h <= sy)
                continue;
            for (int c = 0, left = 0; c < juce::jmin (columnCount, cells.getUnchecked (r)->size()); left += columnWidths[c], ++c)
            {
                const int w = columnWidths[c];
                if (left - sx >= visibleWidth)
                    break;
                if (left + w <= sx)
                    continue;
                // The previous cell's pixels must go first, or they would show through wherever
                // this cell paints nothing. The clip keeps its painting within its own size.
                paintImage.clear ({ 0, 0, w, h });
                {
                    juce::Graphics::ScopedSaveState keep (ig);
                    ig.reduceClipRegion (0, 0, w, h);
                    cells.getUnchecked (r)->getUnchecked (c)->paint (ig);
                }
                ig.setColour (gridColour);
                ig.fillRect (w - 1, 0, 1, h);
                ig.fillRect (0, h - 1, w, 1);
                g.drawImage (paintImage, left - sx, top - sy, w, h, 0, 0, w, h);
            }
        }
    }

    g.setColour (gridColour);
    g.drawRect (0, 0, visibleWidth, visibleHeight, 1);
}

//==============================================================================
void EditableTable::makeCurrent (int column, int row)
{
    // The old cell has to be unmarked before the position changes, since getCurrentCell goes by
    // that position.
    if (auto* old = getCurrentCell())
        old->selected = false;
    currentColumn = column;
    currentRow = row;
    if (auto* now = getCurrentCell())
        now->selected = true;
    repaint();
}

// A press arms a drag only if it lands on a cell and the listener does not refuse the selection.
// Pressing the cell that is already current arms it without asking.
void EditableTable::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    pressArmed = false;
    auto* cell = getCellUnder (e.getPosition());
    if (cell == nullptr)
        return;

    const int column = cell->getColumn(), row = cell->getRow();
    if (column != currentColumn || row != currentRow)
    {
        if (listener != nullptr && ! listener->maySelectCell (this, column, row))
            return;
        makeCurrent (column, row);
        if (listener != nullptr)
            listener->cellSelected (this, column, row);
    }
    pressArmed = true;
}

void EditableTable::openEditor (ModalEditLabel* cell, int column, int row)
{
    if (cell == nullptr)
        return;
    // Built cells all sit at (0, 0), so the cell is moved to its scrolled place before it becomes
    // visible.
    cell->setBounds (getCellBounds (column, row));
    addAndMakeVisible (cell);
    // Set before editing starts, so that an editFinished arriving from within startEditing is not
    // overwritten with a stale pointer.
    editedCell = cell;
    cell->startEditing();
}

void EditableTable::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* cell = getCellUnder (e.getPosition());
    // The press before the double click normally selected the cell; if the listener refused it,
    // selected is false and no editor opens. An edit in progress blocks a second one.
    if (cell == nullptr || ! cell->selected || ! editingEnabled || editedCell != nullptr)
        return;
    openEditor (cell, cell->getColumn(), cell->getRow());
}

void EditableTable::showStandardCursor()
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void EditableTable::showDragCursor (bool allowed)
{
    if (allowed)
        showStandardCursor();
    else if (auto* cursor = T913::YCursors::getInstance()->getNoDropCursor())
        setMouseCursor (*cursor);
}

juce::Image EditableTable::makeCellImage (ModalEditLabel& cell) const
{
    // At least one pixel each way, as an image needs a positive size. The inner scope ends the
    // drawing before the alphas are changed.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, cell.getWidth()), juce::jmax (1, cell.getHeight()), true);
    {
        juce::Graphics g (image);
        cell.paint (g);
    }
    image.multiplyAllAlphas (0.6f);
    return image;
}

bool EditableTable::startDrag (juce::Component* source, const juce::Image& image)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || source == nullptr)
        return false;
    // The timer scrolls the table while the pointer is held outside the visible area.
    startTimer (autoScrollIntervalMs);
    container->startDragging (dragDescription, source, juce::ScaledImage (image), false);
    return true;
}

void EditableTable::mouseDrag (const juce::MouseEvent& e)
{
    lastPointer = e.getPosition();
    if (dragging)
    {
        showDragCursor (lastPointer.x >= 0 && lastPointer.x < visibleWidth && lastPointer.y >= 0 && lastPointer.y < visibleHeight);
        return;
    }
    if (! draggingEnabled || ! pressArmed || ! e.mouseWasDraggedSinceMouseDown())
        return;

    // Set before the checks, so a drag that cannot start is not tried again on every further move.
    dragging = true;
    auto* current = getCurrentCell();
    if (juce::DragAndDropContainer::findParentDragContainerFor (this) == nullptr || current == nullptr)
        return;
    const auto image = makeCellImage (*current);
    dragSource.reset();
    dragSource = std::make_unique<DnDCompTable> (this);
    dragSource->setBounds (juce::Rectangle<int> (image.getWidth(), image.getHeight()).withPosition (e.getScreenPosition()));
    startDrag (dragSource.get(), image);
}

// dragSource stays alive here, because a drop is recognised by comparing against it.
void EditableTable::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    pressArmed = false;
    stopTimer();
    showStandardCursor();
}

void EditableTable::mouseExit (const juce::MouseEvent&)
{
    stopTimer();
    showStandardCursor();
}

void EditableTable::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (verticalBarShown)
        scrollBarBy (verticalBar, wheel.deltaY < 0.0f ? scrollStep : -scrollStep);
    else if (horizontalBarShown && (wheel.deltaX != 0.0f || wheel.deltaY != 0.0f))
    {
        // With only the horizontal bar shown, an ordinary vertical wheel scrolls sideways, and
        // deltaX counts only when deltaY is zero. The size of the delta is ignored; one event
        // moves one scrollStep.
        const float amount = wheel.deltaY != 0.0f ? wheel.deltaY : wheel.deltaX;
        scrollBarBy (horizontalBar, amount < 0.0f ? scrollStep : -scrollStep);
    }
    juce::Component::mouseWheelMove (e, wheel);
}

// Works from the last position mouseDrag stored, so scrolling goes on while the pointer rests
// outside.
void EditableTable::timerCallback()
{
    if (! dragging)
        return;
    if (horizontalBarShown)
    {
        if (lastPointer.x < 0)
            scrollBarBy (horizontalBar, -autoScrollX);
        else if (lastPointer.x > visibleWidth)
            scrollBarBy (horizontalBar, autoScrollX);
    }
    if (verticalBarShown)
    {
        if (lastPointer.y < 0)
            scrollBarBy (verticalBar, -autoScrollY);
        else if (lastPointer.y > visibleHeight)
            scrollBarBy (verticalBar, autoScrollY);
    }
}

//==============================================================================
bool EditableTable::isInterestedInDragSource (const SourceDetails& details)
{
    // Only this table's own current drag is accepted; another table sends the same description.
    // The null test matters because a deleted source component also reads as null and would match
    // an empty dragSource.
    return details.description.toString() == dragDescription && dragSource != nullptr
        && details.sourceComponent.get() == dragSource.get();
}

void EditableTable::itemDropped (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    const auto p = details.localPosition;
    if (p.x < 0 || p.x >= visibleWidth || p.y < 0 || p.y >= visibleHeight)
        return;

    int column = -1, row = -1;
    getCellAt (p.x, p.y, column, row);
    // A drop in the free space past the cells counts for the last row or column: with 4 rows, row
    // 4 becomes 3. The inner jmax keeps the limits valid for an empty grid, which the next test
    // then rejects.
    column = juce::jlimit (0, juce::jmax (0, columnCount - 1), column);
    row = juce::jlimit (0, juce::jmax (0, rowCount - 1), row);
    if (! isInsideGrid (column, row) || (column == currentColumn && row == currentRow))
        return;
    // The target comes first, then the dragged cell, which is the current one since the press
    // selected it.
    if (listener != nullptr)
        listener->cellDropped (this, column, row, currentColumn, currentRow);
    repaint();
}
