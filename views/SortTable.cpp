/*
 * Shows patches as table rows that can be sorted, selected, renamed and dragged, and reports what
 * the user does to the owning SP_PatchViewSort. The rows are the child elements of dataXml: a
 * sorter reorders them in place, and rebuildRowIndex must then renew the lookup tables that
 * painting, selection and renaming read. A row number holds only until the next sort, so whatever
 * has to outlast one is kept as a patch id. While the table edits its own selection,
 * quietSelection keeps selectedRowsChanged from reacting, and anchorRow holds the fixed end of a
 * Shift range. Mouse moves feed the hover icon and hover text, and a drag starts inside the
 * program and turns into an external one when it leaves the main window.
 */
#include "views/SortTable.h"

#include "base/TextHelpers.h"
#include "core/PatchData.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YCursors.h"
#include "resources/BuiltinImages.h"
#include "views/PatchViewColours.h"
#include "views/RenameLabel.h"
#include "views/RowDataSorter.h"
#include "views/SP_PatchViewSort.h"

namespace T913
{
namespace
{
// References, not copies, so the colours need not be initialised yet at the moment these names are
// bound.
const juce::Colour& kNumberColumn = PatchViewColours::numberBox;
const juce::Colour& kCell = PatchViewColours::background;
const juce::Colour& kSelectedFocused = PatchViewColours::focusedHighlight;
const juce::Colour& kSelectedUnfocused = PatchViewColours::unfocusedHighlight;
const juce::Colour kListBackground (62, 62, 62);
const juce::Colour& kBadge = PatchViewColours::badge;
constexpr float kOtherSelectedAlpha = PatchViewColours::otherSelectedAlpha;
constexpr int kHeaderHeight = 22;
constexpr int kMargin = 8;
constexpr int kDragThreshold = 5;

// Created on first use and shared by all tables. While it is empty, currentKeys asks the real
// keyboard.
SortTable::KeyStateSource& keyStateSource()
{
    static SortTable::KeyStateSource source;
    return source;
}

// Counts the parent itself as inside, which isParentOf alone would not. A null component is
// outside.
bool isInside (const juce::Component* c, const juce::Component& parent)
{
    return c != nullptr && (c == &parent || parent.isParentOf (c));
}
} // namespace

// Null XML is replaced by an empty element, so the other methods need no test: the table then
// simply has no rows or no columns.
SortTable::SortTable (SP_PatchViewSort& v, SortTableListener& listener,
                      std::unique_ptr<juce::XmlElement> header, std::unique_ptr<juce::XmlElement> data)
    : patchFont (LocalizeManager::getInstance()->getFont ("View/Sort/PatchName")),
      view (v),
      dataXml (data != nullptr ? std::move (data) : std::make_unique<juce::XmlElement> ("DATA")),
      headerXml (header != nullptr ? std::move (header) : std::make_unique<juce::XmlElement> ("COLHEADER")),
      sortListener (listener)
{
    rowCount = dataXml->getNumChildElements();

    // Rows start in order of their number labels; equal labels keep the group's order.
    if (auto sorter = sortListener.createSorter (0, true))
        sorter->sortRows (*dataXml);
    // Has to follow each sort and come before the list box gets its model, which answers from
    // these tables.
    rebuildRowIndex();

    listBox.setModel (this);
    addAndMakeVisible (listBox);
    listBox.setHeaderHeight (kHeaderHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, kListBackground);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colour::greyLevel (0.5f));
    listBox.setOutlineThickness (1);
    listBox.setMultipleSelectionEnabled (true);

    auto& tableHeader = listBox.getHeader();
    // Column ids count from 1 while the row attributes count from 0: column 1 shows attribute "0",
    // the number label, and column 2 shows attribute "1", the name. Columns can shrink to 30
    // pixels and have no upper limit.
    for (auto* column : headerXml->getChildWithTagNameIterator ("COLUMN"))
        tableHeader.addColumn (column->getStringAttribute ("Title"), column->getIntAttribute ("ColumnId"),
                               column->getIntAttribute ("Width"), 30, -1,
                               juce::TableHeaderComponent::defaultFlags);
    // Makes the header's arrow match the order the rows were already given above.
    if (tableHeader.getNumColumns (false) > 0)
        tableHeader.setSortColumnId (1, true);

    // The true brings in events from the rows, the header and the scroll bars. That is why the
    // mouse handlers convert positions and look at eventComponent.
    addMouseListener (this, true);
    iconNormal = BuiltinImages::get ("SortView_FilterIcon");
    iconSelected = BuiltinImages::get ("SortView_FilterIconSelected");
}

SortTable::~SortTable()
{
    stopTimer (kCellTrackingTimer);
    stopTimer (kHoverTextTimer);
    // The label restores this table's focus flags: it goes while the table is whole.
    renameLabel.reset();
    removeMouseListener (this);
    // The list box is a member and outlives this destructor's body, so it must let go of the model
    // before the rest of the table goes.
    listBox.setModel (nullptr);
}

//==============================================================================
void SortTable::setKeyStateSource (KeyStateSource source)
{
    keyStateSource() = std::move (source);
}

// Reads the keys as they are at this moment, because selectedRowsChanged is not given the event
// that caused it. On macOS isCommandDown means the Command key, elsewhere Ctrl.
SortTable::KeyState SortTable::currentKeys()
{
    if (auto& source = keyStateSource())
        return source();
    KeyState keys;
    keys.up = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::upKey);
    keys.down = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::downKey);
    const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
    keys.ctrl = mods.isCommandDown();
    keys.shift = mods.isShiftDown();
    return keys;
}

//==============================================================================
// Rows and patches.

void SortTable::rebuildRowIndex()
{
    rows.clearQuick();
    rowPatchIds.clear();
    rowsOfPatches.clear();
    for (auto* row : dataXml->getChildIterator())
    {
        // An element without a patch gets -1 but keeps its place, so that rowPatchIds and rows
        // stay in step. For the ids 5, 7, 5 the map holds 5 at row 0 and 7 at row 1; emplace
        // ignores the second 5.
        const int patch = row->getIntAttribute ("PatchId", -1);
        // The first row of a patch answers for it, as a search in row order would.
        if (patch >= 0)
            rowsOfPatches.emplace (patch, rows.size());
        rowPatchIds.push_back (patch);
        // Only a pointer is stored; the element belongs to dataXml and must not be deleted while
        // the index refers to it.
        rows.add (row);
    }
    rowCount = rows.size();
}

const juce::XmlElement* SortTable::rowElement (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? rows.getUnchecked (row) : nullptr;
}

int SortTable::getNumRows()                  { return rowCount; }

int SortTable::patchIdOfRow (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rowPatchIds.size()) ? rowPatchIds[(size_t) row] : -1;
}

// Gives -1 both for a negative id and for a patch that has no row, so callers need just one test.
int SortTable::rowOfPatchId (int patchIndex) const
{
    if (patchIndex < 0)
        return -1;
    const auto found = rowsOfPatches.find (patchIndex);
    return found != rowsOfPatches.end() ? found->second : -1;
}

juce::XmlElement* SortTable::rowElementOfPatch (int patchIndex) const
{
    const int row = rowOfPatchId (patchIndex);
    return row >= 0 ? rows.getUnchecked (row) : nullptr;
}

bool SortTable::isRowSelected (int row) const   { return listBox.isRowSelected (row); }

juce::Array<int> SortTable::getSelectedRowsInOrder() const
{
    juce::Array<int> out;
    const auto selected = listBox.getSelectedRows();
    out.ensureStorageAllocated (selected.size());
    // By range: indexing the set walks its ranges for every row.
    for (const auto& range : selected.getRanges())
        for (int row = range.getStart(); row < range.getEnd(); ++row)
            out.add (row);
    return out;
}

juce::Array<int> SortTable::getSelectedPatchIds() const
{
    // If the watcher has recorded an order, it wins over the order of the rows. Otherwise the ids
    // follow the rows from top to bottom, leaving out rows without a patch.
    if (watcher.hasOrder())
        return watcher.getOrder();
    juce::Array<int> ids;
    for (auto row : getSelectedRowsInOrder())
        if (const int id = patchIdOfRow (row); id >= 0)
            ids.add (id);
    return ids;
}

int SortTable::getSelectedPatchId() const
{
    return getNumSelectedRows() > 0 ? patchIdOfRow (getSelectedRow()) : -1;
}

int SortTable::getSelectedRow() const
{
    if (listBox.getNumSelectedRows() == 0)
        return -1;
    const int last = listBox.getLastRowSelected();
    // The last selected row is the main one; the first row of the selection stands in if the list
    // box names no last one.
    return last >= 0 ? last : listBox.getSelectedRow (0);
}

int SortTable::getNumSelectedRows() const    { return listBox.getNumSelectedRows(); }

void SortTable::selectOnly (int row)
{
    listBox.selectRow (row, false, true);
}

bool SortTable::selectRowOfPatch (int patchIndex)
{
    const int row = rowOfPatchId (patchIndex);
    if (row < 0)
        return false;
    selectOnly (row);
    // The keyboard focus is taken only if the focus section is already the patch view, so that
    // selecting a row from code does not pull the focus out of another section.
    if (view.getFocusSection() == SP_PatchViewSort::kPatchViewFocus)
        listBox.grabKeyboardFocus();
    // Set here explicitly because selectedRowsChanged leaves the anchor alone while Shift is down.
    // Without it a later Shift click would extend from an old row.
    anchorRow = row;
    return true;
}

void SortTable::selectFirstRow()
{
    if (rowCount == 0)
        return;
    selectOnly (0);
    if (view.getFocusSection() == SP_PatchViewSort::kPatchViewFocus)
        listBox.grabKeyboardFocus();
    anchorRow = 0;
}

void SortTable::scrollToAnchorRow()
{
    listBox.scrollToEnsureRowIsOnscreen (anchorRow);
}

void SortTable::setRowName (int patchIndex, const juce::String& name)
{
    if (auto* row = rowElementOfPatch (patchIndex))
    {
        // Attribute "1" is what column 2 shows. Only the table's own copy of the name changes
        // here; commitRename is what passes a new name on to the view.
        row->setAttribute ("1", name);
        refreshRows();
    }
}

void SortTable::refreshRows()
{
    listBox.updateContent();
    listBox.repaint();
}

juce::String SortTable::displayTextOf (const juce::String& cellText)
{
    // "Common: A", nine characters long, is shown as "Sync", while a bare "Common:" with its seven
    // stays as it is. Only the display changes: the attribute, and with it the filter text, keeps
    // the full string.
    return cellText.contains ("Common:") && cellText.length() > 8 ? juce::String ("Sync") : cellText;
}

int SortTable::columnRightEdge (int columnId) const
{
    const auto& header = listBox.getHeader();
    const int index = header.getIndexOfColumnId (columnId, true);
    return index >= 0 ? header.getColumnPosition (index).getRight() : 0;
}

//==============================================================================
// Painting.

void SortTable::paintRowBackground (juce::Graphics& g, int row, int, int height, bool selected)
{
    const auto& header = listBox.getHeader();
    g.setColour (kNumberColumn);
    g.fillRect (0, 1, header.getColumnWidth (1) - 1, height);

    if (! selected)
        return;
    auto colour = view.getFocusSection() == SP_PatchViewSort::kPatchViewFocus ? kSelectedFocused : kSelectedUnfocused;
    // The last selected row gets the full colour and the others a fainter one, so the main row of
    // a multiple selection stands out.
    if (row != listBox.getLastRowSelected())
        colour = colour.withAlpha (kOtherSelectedAlpha);
    const int numColumns = header.getNumColumns (true);
    if (numColumns < 2)
        return;
    // getColumnPosition counts visible columns from 0, unlike getColumnWidth above, which takes a
    // column id. With four visible columns the highlight runs from the left of the second to the
    // right of the fourth, leaving the number box free.
    const int left = header.getColumnPosition (1).getX();
    const int right = header.getColumnPosition (numColumns - 1).getRight() - 2;
    g.setColour (colour);
    g.fillRect (left, 1, right - left, height - 2);
}

void SortTable::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const auto* element = rowElement (row);
    if (element == nullptr)
        return;

    // The number box is painted whether the row is selected or not. The other cells fill their
    // background only when unselected, because an opaque fill would cover the highlight drawn by
    // paintRowBackground.
    if (columnId == 1)
    {
        g.setColour (kNumberColumn);
        g.fillRect (0, 1, width - 1, height);
    }
    else if (! selected)
    {
        g.setColour (kCell);
        g.fillRect (0, 1, width - 1, height - 1);
    }

    const auto text = displayTextOf (element->getStringAttribute (juce::String (columnId - 1)));
    g.setColour (juce::Colours::white);
    g.setFont (patchFont);

    // The filter icon shows only in columns after the name, in a cell with text under the mouse,
    // while no button is held or drag running and the patch view has the focus. trackCell supplies
    // the hovered cell.
    const bool showIcon = columnId > 2 && text.isNotEmpty() && hoverIconEnabled
                          && row == hoveredRow && columnId == hoveredColumn
                          && ! juce::ModifierKeys::currentModifiers.isLeftButtonDown() && ! dragging
                          && view.getFocusSection() == SP_PatchViewSort::kPatchViewFocus;
    if (showIcon)
    {
        // The icon takes the last 23 pixels: in a cell 100 wide the text gets 77 and the icon
        // starts at x = 77.
        g.drawText (text, 2, 0, width - 23, height, juce::Justification::centredLeft, true);
        g.drawImageAt (selected ? iconSelected : iconNormal, width - 23, 1);
    }
    else
        g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::Component* SortTable::refreshComponentForCell (int, int, bool, juce::Component* existing)
{
    // JUCE hands the old component over to this method, which must reuse it or delete it.
    delete existing;   // the table shows no components in its cells
    return nullptr;
}

int SortTable::getColumnAutoSizeWidth (int columnId)
{
    if (rowCount == 0)
        return 40;
    float widest = 32.0f;
    const auto key = juce::String (columnId - 1);
    for (auto* row : rows)
        widest = juce::jmax (widest, patchFont.getStringWidthFloat (displayTextOf (row->getStringAttribute (key))));
    // A widest text of 50.2 pixels is rounded up to 51 and gives a column of 59. Texts of 32 or
    // less give 40, the same as an empty table.
    return 8 + juce::roundToInt (std::ceil (widest));
}

//==============================================================================
// Clicks, selection and sorting.

void SortTable::cellClicked (int row, int columnId, const juce::MouseEvent& e)
{
    // The watcher hears of the click before the selection is changed below, and learns whether it
    // adds to the selection or starts a new one.
    watcher.onClick (row, e.mods.isCommandDown());

    if (e.mods.isShiftDown())
    {
        // With anchor 3, a Shift click on row 6 selects rows 3 to 6. Without the quiet flag, the
        // moment of empty selection would make selectedRowsChanged put the anchor row back and
        // report it to the view.
        const juce::ScopedValueSetter<bool> quiet (quietSelection, true);
        listBox.deselectAllRows();
        listBox.selectRangeOfRows (anchorRow, row, true);
    }

    if (e.mods.isPopupMenu())
    {
        const auto screen = e.getScreenPosition();
        view.showPopupAt (nullptr, screen.x, screen.y);
        return;   // the menu may have rebuilt the table
    }

    // The icon is painted and not a component, so a click on it is recognised by its distance from
    // the column's right edge. The filter receives the stored text, not the shortened one on
    // display.
    if (hoverIconEnabled && columnId > 2 && columnRightEdge (columnId) - e.x < kIconArea)
        if (const auto* element = rowElement (row))
            if (const auto text = element->getStringAttribute (juce::String (columnId - 1)); text.isNotEmpty())
                view.setFilterText (text);

    // trackCell turns the icon off while the table lacks the focus. The click that brings the
    // focus back therefore finds it off and sets no filter; only the next one can.
    hoverIconEnabled = true;
}

void SortTable::cellDoubleClicked (int, int columnId, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    view.onCellDoubleClicked (columnId);
}

void SortTable::selectedRowsChanged (int lastRow)
{
    if (quietSelection)
        return;
    if (! view.isDragCancelPending())
        view.cancelInternalDrag();
    view.focusPatchViewUnlessQuiet();

    if (lastRow < 0)
    {
        // The selection never becomes empty: the anchor's row comes back.
        if (juce::isPositiveAndBelow (anchorRow, rowCount))
            selectOnly (anchorRow);
        return;
    }

    const auto keys = currentKeys();
    const bool arrow = keys.up || keys.down;
    // An arrow key brings no cellClicked, so the watcher is told here. The false makes it a plain
    // selection.
    if (arrow)
        watcher.onClick (lastRow, false);

    {
        // deselectRow calls selectedRowsChanged again; the flag makes those nested calls return at
        // once.
        const juce::ScopedValueSetter<bool> quiet (quietSelection, true);
        if (keys.ctrl && arrow)
        {
            // Ctrl with an arrow moves a single selection.
            for (auto row : getSelectedRowsInOrder())
                if (row != lastRow)
                    listBox.deselectRow (row);
        }
        // With anchor 5 and rows 2 to 5 selected, Down moves the last row from 2 to 3; since 5 >=
        // 3, row 2 is dropped and 3 to 5 remain. Up does the same below the anchor: moving from 8
        // to 7 drops row 8.
        if (keys.shift)
        {
            // A Shift range shrinks back towards its anchor.
            if (keys.down && anchorRow >= lastRow)
                listBox.deselectRow (lastRow - 1);
            else if (keys.up && anchorRow <= lastRow)
                listBox.deselectRow (lastRow + 1);
        }
    }
    // The anchor stays put for as long as Shift is held, so that the range can grow and shrink
    // around it.
    if (! keys.shift)
        anchorRow = lastRow;

    // Comes last, when the selection and the anchor are settled, because the view may query the
    // table in reply.
    view.onPatchRowSelected (patchIdOfRow (lastRow));
}

void SortTable::sortOrderChanged (int columnId, bool forwards)
{
    if (columnId == 0 || listBox.getNumSelectedRows() == 0)
        return;

    // The selection is noted as patch ids before the sort, since the row numbers mean other
    // patches afterwards. The last selected patch is put at the end: with rows 1, 3 and 4 selected
    // and 3 the last, the ids are those of rows 1, 4 and 3.
    juce::Array<int> selectedPatches;
    const int lastSelected = listBox.getLastRowSelected();
    for (auto row : getSelectedRowsInOrder())
        if (row != lastSelected)
            selectedPatches.add (patchIdOfRow (row));
    selectedPatches.add (patchIdOfRow (lastSelected));

    if (auto sorter = sortListener.createSorter (columnId - 1, forwards))
        sorter->sortRows (*dataXml);
    // The index must be renewed before the list box updates and before rowOfPatchId is asked;
    // until then it describes the old order.
    rebuildRowIndex();
    listBox.updateContent();

    const juce::ScopedValueSetter<bool> quiet (quietSelection, true);
    // The others in one set, then the last-selected row on its own, so that it stays the last
    // one and the table scrolls to it.
    // The set is given its runs in row order: one added range per run, not one per row.
    std::vector<bool> marked ((size_t) rowCount, false);
    // Stops one short, because the final entry is the last selected patch, which is selected
    // separately below.
    for (int i = 0; i < selectedPatches.size() - 1; ++i)
        if (const int row = rowOfPatchId (selectedPatches[i]); row >= 0)
            marked[(size_t) row] = true;
    juce::SparseSet<int> others;
    // Joins neighbouring marked rows into ranges: marks on rows 1, 2 and 4 give the ranges 1 to 3
    // and 4 to 5, with the ends exclusive. Each pass moves forward by at least one row.
    for (int row = 0; row < rowCount;)
    {
        if (! marked[(size_t) row])
        {
            ++row;
            continue;
        }
        const int start = row;
        while (row < rowCount && marked[(size_t) row])
            ++row;
        others.addRange ({ start, row });
    }
    listBox.setSelectedRows (others, juce::dontSendNotification);
    if (const int row = rowOfPatchId (selectedPatches.getLast()); row >= 0)
    {
        // The first false lets the table scroll to the row, the second keeps the others selected.
        // The anchor moves along, so that the next Shift range starts from the row's new place.
        listBox.selectRow (row, false, false);
        anchorRow = row;
    }
    listBox.repaint();
}

//==============================================================================
// The rename label.

void SortTable::startRename()
{
    const int row = getSelectedRow();
    if (row < 0)
        return;
    // Done before the cell's position is asked, because scrolling moves the cell and the editor
    // would otherwise open in the wrong place.
    listBox.scrollToEnsureRowIsOnscreen (row);
    const int patch = patchIdOfRow (row);
    const auto* element = rowElement (row);
    if (patch < 0 || element == nullptr)
        return;

    // The label is a child of this table and not of the list box, so the name cell's rectangle is
    // converted. The patch id goes into the label, which ties the edit to the patch even if the
    // selection changes meanwhile.
    const auto cell = getLocalArea (&listBox, listBox.getCellPosition (2, row, true));
    renameLabel = std::make_unique<RenameLabel> (*this, patch, element->getStringAttribute ("1"), view.getRenameLength());
    renameLabel->setFont (patchFont);
    renameLabel->setBounds (cell.translated (9, 0));
    addAndMakeVisible (*renameLabel);
    renameLabel->showEditor();
}

void SortTable::commitRename (int patchIndex, const juce::String& newName)
{
    // Only into the patch the editor was opened on, and only where its name can be stored.
    if (! view.isRenameAllowed (patchIndex))
    {
        // Puts back the name the view still holds, so that the row does not go on showing text
        // that was never stored.
        setRowName (patchIndex, view.nameOfPatch (patchIndex));
        return;
    }
    setRowName (patchIndex, newName);
    view.resendEditBufferAndCC75();
    view.renamePatch (newName, patchIndex);
}

// Deletes the label, so nothing of it may be used once this returns.
void SortTable::renameLabelClosed()
{
    renameLabel.reset();
}

//==============================================================================
// Drag and drop feedback.

void SortTable::itemDragEnter (const SourceDetails&)
{
    // The cursor is set on the row where the press began, because JUCE keeps sending a drag to the
    // component that was pressed.
    if (pressedRowComponent != nullptr)
        pressedRowComponent->setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
}

void SortTable::itemDragExit (const SourceDetails&)
{
    if (pressedRowComponent != nullptr)
        pressedRowComponent->setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void SortTable::resized()
{
    // Leaves a margin at the left, right and bottom but none at the top: a table of 400 by 300
    // gives a list of 384 by 292 at x = 8.
    listBox.setBounds (kMargin, 0, juce::jmax (0, getWidth() - 2 * kMargin), juce::jmax (0, getHeight() - kMargin));
}

void SortTable::timerCallback (int timerId)
{
    if (timerId == kCellTrackingTimer)
        trackCell();
    else if (timerId == kHoverTextTimer)
    {
        // The hover text comes once for each time it is armed, whereas the tracking timer keeps
        // running.
        stopTimer (kHoverTextTimer);
        // The id was noted when the mouse moved and the group may have changed since, so the patch
        // is looked up again and may be missing.
        if (const auto* patch = view.patchAt (hoveredPatchId))
        {
            auto* tip = ToolTipEx::getInstance();
            tip->setText (patch->tooltip);
            moveTooltipTo (lastMoveScreenPosition.x, lastMoveScreenPosition.y, *tip);
            showTooltip (*tip);
        }
    }
}

void SortTable::trackCell()
{
    const auto p = listBox.getMouseXYRelative();
    const int row = listBox.getRowContainingPosition (p.x, p.y);
    const auto& header = listBox.getHeader();
    // The point is converted into header coordinates, so that the right column is found even when
    // the table is scrolled sideways.
    const int column = header.getColumnIdAtX (header.getLocalPoint (&listBox, p).x);
    const bool focused = view.getFocusSection() == SP_PatchViewSort::kPatchViewFocus;
    const bool iconWas = hoverIconEnabled;
    // Only switches the icon off. Switching it on again is left to cellClicked, so that regaining
    // the focus is not enough by itself.
    if (! focused)
        hoverIconEnabled = false;

    // Only a change of the hovered cell repaints.
    if (row != hoveredRow || column != hoveredColumn || iconWas != hoverIconEnabled)
    {
        hoveredRow = row;
        hoveredColumn = column;
        listBox.repaint();
    }
}

void SortTable::hideHoverText()
{
    // Stops a text still waiting as well as hiding one already shown, and disarms, so that the
    // next rest on a patch can start the timer again.
    stopTimer (kHoverTextTimer);
    hoverArmed = false;
    if (auto* tip = ToolTipEx::getInstance())
        hideIfVisible (*tip);
}

void SortTable::mouseMove (const juce::MouseEvent& e)
{
    trackCell();
    // The hovered cell can change without a mouse move, for instance when the list scrolls under a
    // resting mouse, so a timer goes on checking from the first move.
    if (! isTimerRunning (kCellTrackingTimer))
        startTimer (kCellTrackingTimer, kCellTrackingMs);
    if (view.currentKind() != PatchInfoFromTree::kPedalArea)
        handleHoverText (e);
}

void SortTable::handleHoverText (const juce::MouseEvent& e)
{
    const auto inList = e.getEventRelativeTo (&listBox);
    auto& header = listBox.getHeader();
    // To the right of the last column there is no cell, although the row reaches that far, so the
    // text is taken away.
    if (header.getLocalPoint (&listBox, inList.getPosition()).x > header.getColumnPosition (header.getNumColumns (true) - 1).getRight())
    {
        hideHoverText();
        return;
    }
    auto* c = e.eventComponent;
    if (dynamic_cast<juce::ScrollBar*> (c) != nullptr || dynamic_cast<juce::Button*> (c) != nullptr
        || isInside (c, header))
        return;

    const int row = listBox.getRowContainingPosition (inList.x, inList.y);
    const int patch = patchIdOfRow (row);
    // The first move onto a patch only notes its id, the second starts the timer, and later ones
    // leave it running because hoverArmed is set. Moving to another patch hides the text and
    // begins again.
    if (patch != hoveredPatchId)
        hideHoverText();
    else if (! hoverArmed && patch >= 0)
    {
        startTimer (kHoverTextTimer, kHoverTextMs);
        hoverArmed = true;
    }
    hoveredPatchId = patch;
    // Updated on each move, so the text appears where the mouse last was and not where the timer
    // was started.
    lastMoveScreenPosition = e.getScreenPosition();
}

void SortTable::mouseExit (const juce::MouseEvent&)
{
    hideHoverText();
}

void SortTable::mouseDown (const juce::MouseEvent& e)
{
    view.focusPatchView();
    const auto inList = e.getEventRelativeTo (&listBox);
    const int row = listBox.getRowContainingPosition (inList.x, inList.y);
    pressedRowComponent = row >= 0 ? listBox.getComponentForRowNumber (row) : nullptr;
    auto* c = e.eventComponent;
    // Decided once for the whole gesture: a press on the header or on any part of a scroll bar
    // never becomes a patch drag, wherever the mouse goes afterwards.
    dragAllowed = ! isInside (c, listBox.getHeader()) && dynamic_cast<juce::ScrollBar*> (c) == nullptr
                  && (c == nullptr || c->findParentComponentOfClass<juce::ScrollBar>() == nullptr);
}

void SortTable::mouseUp (const juce::MouseEvent&)
{
    if (pressedRowComponent != nullptr)
        pressedRowComponent->setMouseCursor (juce::MouseCursor::NormalCursor);
    dragging = false;
}

void SortTable::mouseDrag (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;
    // Presses on buttons, on bare list or table background, with another mouse button, or without
    // a selection are ignored. A movement below 5 pixels still counts as a click.
    if (dynamic_cast<juce::Button*> (c) != nullptr || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown()
        || e.mods.isMiddleButtonDown() || c == &listBox || c == this || ! dragAllowed
        || e.getDistanceFromDragStart() < kDragThreshold || getNumSelectedRows() == 0)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    // The dragging flag stays set until mouseUp, so a drag that was ended early is not started
    // again by the same press; later moves only update the feedback.
    if (! container->isDragAndDropActive() && ! dragging)
    {
        startInternalDrag();
        return;
    }
    dragFeedback (e);
}

juce::Image SortTable::makeDragImage()
{
    int x = 0, y = 0;
    // Converted to ARGB because the search for the badge's place and the later fading both need an
    // alpha channel.
    auto image = listBox.createSnapshotOfRows (listBox.getSelectedRows(), x, y).getImage().convertedToFormat (juce::Image::ARGB);
    const int count = getNumSelectedRows();
    if (count <= 1 || ! image.isValid())
        return image;

    // The count on an orange badge at the lowest row's right end.
    int bottom = -1;
    // Goes up along the column x = 1 to the lowest pixel that is not transparent, which is the
    // bottom edge of the lowest row in the picture.
    for (int py = image.getHeight() - 1; py >= 0 && bottom < 0; --py)
        if (image.getPixelAt (1, py).getAlpha() != 0)
            bottom = py;
    if (bottom < 0)
        return image;
    int right = 0;
    for (int px = image.getWidth() - 1; px >= 0; --px)
        if (image.getPixelAt (px, bottom).getAlpha() != 0)
        {
            right = px;
            break;
        }

    // Empties a 5 by 5 corner, so that the row does not show behind the badge's rounded corner.
    // With right = 199 and bottom = 39 that is x 195 to 199 and y 35 to 39.
    image.clear ({ right - 4, bottom - 4, 5, 5 });
    juce::Graphics g (image);
    const auto font = LocalizeManager::getInstance()->getFont ("View/Sort/FileNumber");
    const auto text = juce::String (count);
    const int w = juce::roundToInt (std::ceil (font.getStringWidthFloat (text)));
    const int h = juce::roundToInt (std::ceil (font.getHeight()));
    // The badge ends exactly at that corner. With right = 199, bottom = 39 and a text 8 wide and
    // 12 high, it is 14 wide and starts at (186, 28), so its last pixels are 199 and 39.
    const juce::Rectangle<float> badge ((float) (right - (w + 6) + 1), (float) (bottom - h + 1), (float) (w + 6), (float) h);
    g.setColour (kBadge);
    g.fillRoundedRectangle (badge, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (badge, 4.0f, 1.5f);
    g.setColour (juce::Colour (0, 0, 255));
    g.setFont (font);
    g.drawText (text, badge, juce::Justification::centredBottom, false);
    return image;
}

void SortTable::startInternalDrag()
{
    auto image = makeDragImage();
    view.setInternalDragActive (true);
    dragging = true;
    // Comes after the badge has been drawn, so that the count fades together with the rows.
    if (image.isValid())
        image.multiplyAllAlphas (0.6f);

    // The drag's source is the view's own: a target finds the view as its parent, and the view
    // ends the drag by deleting it.
    auto* source = view.makeDragSource ({});
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging ({}, source, juce::ScaledImage (image), false);
    deleteExtractTmpFolder();
}

void SortTable::dragFeedback (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).getPosition();
    // The view's top edge in table coordinates: for a table 30 pixels down in the view it is -30.
    // To the left of the table, y = -20 is thus still in the view and keeps the normal cursor,
    // while -40 gets the no-drop one.
    const int viewTop = -getY();   // the table sits in the view
    if (pressedRowComponent != nullptr)
    {
        const bool aboveOrBelow = p.y < 0 || p.y > getHeight();
        if (p.x < 0)
        {
            const bool outOfView = p.y < viewTop || p.y > getHeight();
            if (outOfView)
                pressedRowComponent->setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
            else
                pressedRowComponent->setMouseCursor (juce::MouseCursor::NormalCursor);
        }
        else if (aboveOrBelow)
            pressedRowComponent->setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
    }

    const auto screen = e.getScreenPosition();
    // The drag events keep coming while the mouse is outside, so the second test stops the export
    // from being repeated with each of them. The selection is exported before the external drag
    // starts, in the order getSelectedPatchIds gives.
    if (view.isOutsideMainWindow (screen.x, screen.y) && ! view.isExternalDragRunning())
    {
        view.exportSelectionForDrag (getSelectedPatchIds());
        view.startExternalDrag();
    }
}
} // namespace T913
