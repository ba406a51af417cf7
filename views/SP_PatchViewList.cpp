/*
 * Shows a group's patches as a grid of name cells and turns clicks, keys, drags, renames and
 * dropped files into changes of the group and, for a pedal's area, of the pedal. A rebuild reads
 * the shown area, lays out the cells and restores the selection; a newly current cell comes back
 * through currentCellChanged, which selects its patch. Moves, pastes and initialises follow one
 * path: check that the area may be written, keep its earlier state, change the slots, refresh the
 * cell texts, then save. They rely on the group noted by createGrid, which is null while there is
 * nothing to show.
 */
#include "views/SP_PatchViewList.h"

#include "views/RenameStore.h"

#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/TextHelpers.h"
#include "controller/CurrentData.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "core/PatchData.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/TrackedMenu.h"
#include "views/PatchViewColours.h"

namespace T913
{
namespace
{
constexpr int kPatchViewSection = 4;
// Pixel sizes used by cellSize when the controller's answer is zero or negative.
constexpr int kDefaultCellWidth = 125;
constexpr int kDefaultCellHeight = 16;
constexpr int kInitialiseDialog = 1;

// Hands out a copy taken under the patch's lock, so callers can draw or store the name without
// holding it.
juce::String nameOf (const PatchData& patch)
{
    const juce::ScopedLock hold (patch.editBuf.lock);
    return patch.editBuf.name;
}

void setNameOf (PatchData& patch, const juce::String& name)
{
    const juce::ScopedLock hold (patch.editBuf.lock);
    patch.editBuf.name = name;
}

/** Name characters a cell takes for the shown group's model; 0 for no limit. */
int cellNameLimit (juce::uint32 flags)
{
    return patchNameLengthOfModel (flags);
}

/** The lowest and highest slot a command changed; none while lowest is -1. */
struct ChangedSlots
{
    // Indices may come in any order: 5, 2, 7 end as 2 to 7. The range also covers the slots
    // between them that did not change.
    void add (int index)
    {
        lowest = lowest < 0 ? index : juce::jmin (lowest, index);
        highest = juce::jmax (highest, index);
    }
    int lowest = -1, highest = -1;
};

/** The new order of a group's patches when the selected ones (sorted) go to the target: the
    patches below the target, the target itself when the move goes towards the end, the moved
    ones, then the rest. */
juce::Array<int> movedOrder (int count, const juce::Array<int>& moved, int target, int current)
{
    // With six patches, 1 and 2 moved from current cell 1 onto 4, the parts are 0, 3, then 4, then
    // 1, 2, then 5. Moving 3 and 4 from cell 4 onto 1 gives 0, then 3, 4, then 1, 2, 5. The result
    // is a list of old indices, read by new place.
    juce::Array<int> order;
    for (int i = 0; i < juce::jmin (target, count); ++i)
        if (! moved.contains (i))
            order.add (i);
    // A target that is itself among the moved patches is added with them, so it must not be added
    // here as well, or it would appear twice.
    const bool targetFirst = current < target && ! moved.contains (target);
    if (targetFirst)
        order.add (target);
    for (auto i : moved)
        order.add (i);
    for (int i = targetFirst ? target + 1 : target; i < count; ++i)
        if (! moved.contains (i))
            order.add (i);
    return order;
}
} // namespace

// Letters, digits, the space and some signs; the signs Windows forbids in file names, such as the
// asterisk, the colon and the slashes, are not among them. layOutGrid hands the list to the grid
// as the characters a name edit accepts.
const char* const SP_PatchViewList::nameCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&'()+,-.;=@[]^_`{}~ ";

SP_PatchViewList::SP_PatchViewList (InstController* c) : SP_PatchViewBase (c)
{
    setOpaque (true);
    addAndMakeVisible (grid);
    // With false the view hears the mouse events of the grid itself but not those of components
    // inside it.
    grid.addMouseListener (this, false);
    // The cells ask the view for their numbers from the first rebuild on; the selection road
    // is installed by the rebuild.
    grid.setListListener (this);
    setPatchChangeListener (this);
}

SP_PatchViewList::~SP_PatchViewList()
{
    // Timers and back pointers go before the members are destroyed, so that neither a late tick
    // nor the grid calls into a view that is half gone.
    juce::MultiTimer::stopTimer (hoverTimer);
    juce::MultiTimer::stopTimer (redrawTimer);
    grid.removeMouseListener (this);
    grid.listener = nullptr;
    grid.setListListener (nullptr);
}

//==============================================================================
int SP_PatchViewList::cellSize (int answer, int fallback)
{
    // The current pedal's model answers; without one (or for a model without a size) the
    // answer is negative.
    return answer > 0 ? answer : fallback;
}

// Null stands for "no patch here": no group, a negative index or one past the last slot. Callers
// pass raw cell indices and test the result. The pointer leads into the group itself, so a change
// through it changes the group.
PatchData* SP_PatchViewList::patchAt (int index) const
{
    auto* set = getShownSet();
    return set != nullptr && juce::isPositiveAndBelow (index, set->getCount()) ? set->getPatch (index) : nullptr;
}

void SP_PatchViewList::showNameOfIndex (int index)
{
    int row = 0, column = 0;
    auto* patch = patchAt (index);
    if (patch != nullptr && grid.getCellOrder().cellOfIndex (grid, index, row, column))
        grid.setCellText (row, column, nameOf (*patch));
}

void SP_PatchViewList::focusIfSectionActive()
{
    // Grabs the keyboard only when this section already has the focus, so a rebuild or a resize
    // doesn't pull it away from another part of the window.
    if (calls().getFocusSection() == kPatchViewSection && isShowing())
        grabKeyboardFocus();
}

//==============================================================================
// Rebuilds.

void SP_PatchViewList::rebuildFromWorkArea()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (isContextMenuOpen())
        juce::PopupMenu::dismissAllActiveMenus();
    // Until this is cleared selectPatchByIndex refuses reports, because there are no cells yet to
    // select.
    firstRebuildPending = false;
    setTopLeftPosition (0, kTopOffset);
    grid.setRestoreMode (0);
    stopHover();

    int index = controller != nullptr ? calls().getLastProgram() : 0;
    const auto shown = readShownArea();
    if (shown.workArea == nullptr)
        return;

    // A refresh that shows the same group on the same patch only redraws: running the selection
    // again would send the stored patch over what the pedal plays now (its knob edits on a
    // library patch are not written back) and wait for the pedal on every refresh.
    auto* shownBefore = getShownSet();
    const bool reselect = takeReselectOnNextRebuild();
    // Worked out before createGrid, which clears the shown group and builds new cells; after it
    // the comparison with the previous state would no longer be possible.
    const bool samePatchShown = ! reselect && shownBefore != nullptr && shownBefore == shown.set && index == grid.currentIndex();

    grid.prepareRebuild (shown.area == 1);
    createGrid();
    loadClipboardFromController();

    bool noSend = shown.selectDevicePatch;
    bool announce = true;
    // A restore takes the remembered index in place of the last program and clears noSend. It is
    // tested first, so it is announced even when the same patch is already shown.
    if (isRestoring())
    {
        index = getRestoredIndex();
        noSend = false;
    }
    else if (samePatchShown)
    {
        announce = false;
        // A mode switch's skip would otherwise hit the user's next pick.
        setSkipNextSelection (false);
    }
    grid.restoreSelection (index, noSend, announce);

    // The constructor sets only the list listener. This pointer is set by a rebuild that found a
    // work area, since one without returns early.
    grid.listener = this;
    grid.setListListener (this);
    focusIfSectionActive();
    repaint();
}

void SP_PatchViewList::resized()
{
    relayout();
}

void SP_PatchViewList::relayout()
{
    // Lays the cells out for a new size. The last program, the clipboard and the reselect request
    // are not touched here; they belong to rebuildFromWorkArea.
    grid.setRestoreMode (1);
    setTopLeftPosition (0, kTopOffset);
    grid.prepareRebuild (grid.getDigitBanks());
    createGrid();
    grid.restoreSelection (0, false);
    focusIfSectionActive();
    repaint();
}

void SP_PatchViewList::createGrid()
{
    // Cleared first, so that both early returns below leave no group behind; the commands then
    // find null and do nothing.
    setShownSet (nullptr);
    const auto shown = readShownArea();
    if (shown.workArea == nullptr)
        return;

    const int w = cellSize (calls().listGridSizeA(), kDefaultCellWidth);
    const int h = cellSize (calls().listGridSizeB(), kDefaultCellHeight);

    if (shown.set == nullptr)
    {
        // Nothing to show (the tree's patch list stays empty): no cells, nothing stale.
        layOutGrid (0, w, h, shown.modelFlags);
        return;
    }

    // The order of the cells has to be in place before layOutGrid, which takes the header height
    // and the layout from it. The group is set before as well, because numberText looks for it
    // when the cells ask for their numbers.
    grid.setCellOrder (calls().createTableState());
    setShownSet (shown.set);

    const int count = shown.set->getCount();
    layOutGrid (count, w, h, shown.modelFlags);
    for (int r = 0; r < grid.getRowCount(); ++r)
        for (int c = 0; c < grid.getColumnCount(); ++c)
        {
            // The grid can have more cells than the group has patches: 10 patches in 4 rows of 3
            // leave two cells over. Those get an empty text and are marked as holding no patch,
            // which makes maySelectCell refuse them.
            const int index = grid.cellIndexOf (r, c);
            auto* patch = juce::isPositiveAndBelow (index, count) ? shown.set->getPatch (index) : nullptr;
            grid.setCellText (r, c, patch != nullptr ? nameOf (*patch) : juce::String());
            grid.setHoldsPatch (r, c, patch != nullptr);
        }
}

void SP_PatchViewList::layOutGrid (int count, int cellWidth, int cellHeight, juce::uint32 modelFlags)
{
    auto& order = grid.getCellOrder();
    grid.setHeaderHeight();
    const int header = order.getHeaderHeight (grid);
    // The grid starts below the header and gives up both margins and the top offset. The lower
    // bound of 0 keeps the size from going negative while the view is smaller than these.
    grid.setBounds (gridLeft, header, juce::jmax (0, getWidth() - 2 * horizontalMargin),
                    juce::jmax (0, getHeight() - 2 * verticalMargin - kTopOffset - header));
    grid.rememberGridSize();
    order.layoutForCount (grid, count, cellWidth);

    grid.setVerticalBarShown (true);
    grid.setHorizontalBarShown (false);
    grid.setAllRowHeights (cellHeight);
    grid.setAllColumnWidths (cellWidth);
    grid.maximumLengthOverride = cellNameLimit (modelFlags);
    grid.allowedCharactersOverride = nameCharacters;

    grid.buildGrid();
    grid.setPatchCount (count);
    order.updateScrollRanges (grid);
    // The marks are cleared at the end of the layout and set again by createGrid, cell by cell.
    // With a count of 0 createGrid returns before that, so no cell can be selected.
    grid.clearHoldsPatch();
}

//==============================================================================
// The selection road.

bool SP_PatchViewList::maySelectCell (EditableTable* table, int column, int row)
{
    // Mind the argument order: the column comes first here and in cellHoldsPatch, while
    // cellIndexOf and setCellText take the row first.
    return table == &grid && grid.cellHoldsPatch (column, row);
}

void SP_PatchViewList::currentCellChanged (PatchViewListEditableTable* g, int column, int row, bool noSend)
{
    if (g != &grid)
        return;
    grid.scrollToCurrentCell();
    if (controller == nullptr || getShownSet() == nullptr)
        return;

    const int index = grid.cellIndexOf (row, column);
    // Edits of the patch being left go back before selectPatch puts another one in its place. The
    // last program is set after both, so this method hasn't moved it yet while the write-back
    // runs.
    writeBackBeforeLeaving();
    selectPatch (patchAt (index), index, noSend, false);
    calls().setLastProgram (index);
}

void SP_PatchViewList::pressedOnCurrentCell()
{
    setSkipNextSelection (true);
}

bool SP_PatchViewList::selectPatchByIndex (int program, int)
{
    // False tells the caller that the report could not be shown: the program is outside the grid,
    // the grid has no rows, or the first rebuild has not run.
    if (program < 0 || program >= grid.getPatchCount() || grid.getRowCount() <= 0 || firstRebuildPending.load())
        return false;
    // The pedal answers the view's own pick with a report of the same patch: what was picked
    // with it stays selected, and the keys need not wait for the redraw timer.
    if (program == grid.currentIndex() && ! grid.isSelectionPending())
    {
        juce::MultiTimer::stopTimer (redrawTimer);
        clearDevicePatchChanged();
        return true;
    }
    // Also reached for the current cell while another selection is pending. If 3 is current, 5 is
    // waiting and the pedal reports 3, returning early would let 5 win later.
    grid.selectLater (program);
    return true;
}

void SP_PatchViewList::startRedrawTimer()
{
    // Starting a running timer restarts its delay, so a burst of calls ends in one tick;
    // timerCallback then stops it.
    juce::MultiTimer::startTimer (redrawTimer, redrawDelayMs);
}

void SP_PatchViewList::patchStoredOnDevice (const MidiRecvEv&)
{
    if (grid.isEditing())
        grid.requestFinishEdit();
}

void SP_PatchViewList::markParameterChanged()
{
    if (grid.isEditing())
        grid.requestFinishEdit();
}

void SP_PatchViewList::takeFocus()
{
    // The section is noted even while the view is hidden; the next rebuild can then take the
    // keyboard through focusIfSectionActive once the view is showing.
    calls().setFocusSection (kPatchViewSection);
    if (isShowing())
        grabKeyboardFocus();
}

int SP_PatchViewList::getFocusSection()
{
    return calls().getFocusSection();
}

juce::String SP_PatchViewList::numberText (int index, bool digitBanks)
{
    // While no group is set, as at the start of createGrid, the label comes from the model flags
    // of the shown area instead.
    if (auto* set = getShownSet())
        return patchNumberLabel (digitBanks, set, index);
    return patchNumberLabel (digitBanks, (juce::uint32) readShownArea().modelFlags, index);
}

PatchData SP_PatchViewList::getSelectedPatch()
{
    // Gives a copy, so the caller can change it without touching the group; with no patch under
    // the current cell it is a default PatchData.
    if (auto* patch = patchAt (grid.currentIndex()))
        return *patch;
    return {};
}

void SP_PatchViewList::scrollToCurrentPatch()
{
    grid.scrollToCurrentCell();
    grid.repaint();
}

void SP_PatchViewList::refreshCurrentName()
{
    // The last program may name no slot of this group (another group's, or none yet).
    if (! isDeviceAreaWithoutGlobalFlag())
        showNameOfIndex (calls().getLastProgram());
    grid.repaint();
}

//==============================================================================
// Timers and the hover tooltip.

void SP_PatchViewList::timerCallback (int timerId)
{
    if (timerId == hoverTimer)
    {
        // The patch is looked up again when the timer fires, since the group may have changed
        // during the delay; a missing one shows nothing. The timer goes on ticking until stopHover
        // or a move to another patch stops it.
        if (auto* patch = patchAt (hoveredIndex))
        {
            auto* tip = ToolTipEx::getInstance();
            tip->setText (patch->tooltip);
            moveTooltipTo (lastHoverScreenPosition.x, lastHoverScreenPosition.y, *tip);
            showTooltip (*tip);
        }
    }
    else if (timerId == redrawTimer)
    {
        clearDevicePatchChanged();
        juce::MultiTimer::stopTimer (redrawTimer);
    }
}

void SP_PatchViewList::stopHover()
{
    juce::MultiTimer::stopTimer (hoverTimer);
    hoverTimerRunning = false;
    hoveredIndex = -1;
    hideIfVisible (*ToolTipEx::getInstance());
}

void SP_PatchViewList::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent != &grid || currentKind() == PatchInfoFromTree::kPedalArea)
        return;

    const auto p = e.getEventRelativeTo (&grid).getPosition();
    int column = -1, row = -1;
    if (! grid.cellAtPoint (p, column, row))
    {
        stopHover();
        return;
    }
    const int index = grid.cellIndexOf (row, column);
    const int patch = patchAt (index) != nullptr ? index : -1;
    // The first move onto a patch hides the old tooltip and notes the new index below; the next
    // move on the same patch starts the timer. Going from cell 3 to 4 therefore needs a second
    // move on 4 before the delay begins. Cells without a patch count as -1 and never start it.
    if (patch != hoveredIndex)
    {
        juce::MultiTimer::stopTimer (hoverTimer);
        hoverTimerRunning = false;
        hideIfVisible (*ToolTipEx::getInstance());
    }
    else if (patch >= 0 && ! hoverTimerRunning)
    {
        juce::MultiTimer::startTimer (hoverTimer, hoverDelayMs);
        hoverTimerRunning = true;
    }

    if (grid.cellHoldsPatch (column, row))
    {
        hoveredIndex = patch;
        lastHoverScreenPosition = e.getScreenPosition();
    }
    else
        hoveredIndex = -1;
}

void SP_PatchViewList::mouseExit (const juce::MouseEvent&)
{
    stopHover();
}

//==============================================================================
// Renaming.

bool SP_PatchViewList::canRename()
{
    const auto shown = readShownArea();
    // Of a pedal's areas only area 0 qualifies; area 1 is the one keyPressed treats as the Preset
    // Area.
    return shown.kind == PatchInfoFromTree::kPcGroupFile || (shown.kind == PatchInfoFromTree::kPedalArea && shown.area == 0);
}

void SP_PatchViewList::renameSelected()
{
    if (readShownArea().isWritable())
        grid.startEditingCurrentCell();
}

bool SP_PatchViewList::nameCommitted (EditableTable* table, const juce::String& newName, int column, int row)
{
    // The area is read again, although renameSelected has checked it: the shown group can change
    // while the name is being typed.
    const auto shown = readShownArea();
    auto* set = getShownSet();
    if (set == nullptr || shown.workArea == nullptr || shown.kind == PatchInfoFromTree::kOnlineSet || shown.kind == PatchInfoFromTree::kSearchResult)
        return false;
    if (! shown.isWritable())
        return false;
    if (shown.kind == PatchInfoFromTree::kPcGroupFile && ! juce::File (set->filePath).existsAsFile())
        return false;

    bool accepted = false;
    if (table == &grid)
    {
        // The store takes the current edit buffer into the slot: only the current patch can be
        // renamed, whatever became current while the name was typed.
        const int index = grid.cellIndexOf (row, column);
        auto* patch = patchAt (index);
        if (patch != nullptr && index == calls().getLastProgram())
        {
            // The old edit buffer is copied before the name changes, because storeRename is handed
            // the state from before the rename. The undo point and the cleared modified mark
            // follow only when the store accepted the name.
            EditBuf before;
            copyEditBufLocked (patch->editBuf, before);
            setNameOf (*patch, newName);
            accepted = storeRename (*this, calls(), index, newName, before);
            if (accepted)
            {
                markUndoPoint();
                clearEditorModified();
            }
        }
    }
    // The editor is refreshed after a refused name too.
    if (controller != nullptr)
        controller->postUpdate (UiMask::kEditor);
    return accepted;
}

//==============================================================================
// Moving inside the grid.

void SP_PatchViewList::movePatches (PatchViewListEditableTable* g, int targetColumn, int targetRow,
                                    const juce::Array<int>& columns, const juce::Array<int>& rows)
{
    // Comes before the checks, so the grid is redrawn after a refused drop as well. The test
    // against shown.set stops a move when the cells still show one group while the area already
    // holds another.
    grid.repaint();
    const auto shown = readShownArea();
    auto* set = getShownSet();
    if (g != &grid || controller == nullptr || set == nullptr || set != shown.set || ! shown.isWritable()
        || ! grid.cellHoldsPatch (targetColumn, targetRow))
        return;

    // The editor's changes reach their slot before the patches are copied below, so an edited
    // patch takes them along to its new place.
    resendEditBufferAndCC75();
    writeBackAfterMove();
    undoPointIfEditorModified();

    const int count = set->getCount();
    // Read before selectSingleCell makes the target current, as the end of the method has to know
    // which patch was being edited until now.
    const int editedIndex = calls().getLastProgram();
    juce::Array<int> moved;
    // Cells without a slot are left out and repeats are dropped. The list is then sorted, because
    // movedOrder keeps the order it is given, and because getFirst and getLast serve below as the
    // lowest and highest moved index.
    for (int i = 0; i < juce::jmin (columns.size(), rows.size()); ++i)
    {
        const int index = grid.cellIndexOf (rows[i], columns[i]);
        if (juce::isPositiveAndBelow (index, count))
            moved.addIfNotAlreadyThere (index);
    }
    moved.sort();
    const int target = grid.cellIndexOf (targetRow, targetColumn);
    if (moved.isEmpty() || ! juce::isPositiveAndBelow (target, count))
        return;
    const auto order = movedOrder (count, moved, target, grid.currentIndex());
    const auto before = keepAreaBeforeChange();

    // The slots are overwritten in place, so all patches are copied out first. Swapping two
    // directly would lose one: once slot 0 holds patch 1, patch 0 is gone.
    std::vector<PatchData> reordered;
    reordered.reserve ((size_t) count);
    for (auto i : order)
        reordered.push_back (*set->getPatch (i));
    for (int i = 0; i < count; ++i)
    {
        auto* slot = set->getPatch (i);
        *slot = reordered[(size_t) i];
        // The assigned copy came from another slot, so owner and index are set afresh for the new
        // place.
        slot->setOwner (set, i);
        showNameOfIndex (i);
    }

    // Patches outside the span of target and moved slots stay where they are. Moving 1 and 2 onto
    // 4 gives the range 1 to 4.
    writeChangedSlots (*set, shown.kind, juce::jmin (target, moved.getFirst()), juce::jmax (target, moved.getLast()), before.get());

    grid.selectSingleCell (targetColumn, targetRow);

    // The target cell is the current one now and the editor follows it. When it holds the patch
    // being edited (as it does when that patch was dragged alone), the edit stays and the pedal
    // and the next store follow the patch to its new slot; another patch that landed there is
    // picked as a click picks it.
    if (! juce::isPositiveAndBelow (editedIndex, count))
        return;
    // `order` tells which old slot's patch now lies in the target. Dragging 1 alone onto 4 in a
    // group of six gives 0, 2, 3, 4, 1, 5: order[4] is 1, the edited patch, which is followed to
    // slot 4. Dragging 1 and 2 together puts 2 there, so that patch is selected anew.
    if (order[target] == editedIndex)
    {
        if (target != editedIndex)
            followMovedPatch (target);
    }
    else
        selectPatch (set->getPatch (target), target, false, false);
}

bool SP_PatchViewList::acceptsMove()
{
    const auto shown = readShownArea();
    return isInternalDragActive() && shown.workArea != nullptr && shown.kind != PatchInfoFromTree::kOnlineSet && shown.area != 1;
}

//==============================================================================
// Dragging out of the grid.

juce::Component* SP_PatchViewList::makeDragSource()
{
    return SP_PatchViewBase::makeDragSource (EditableTable::dragDescription);
}

void SP_PatchViewList::dragStarted()
{
    // Done at the start of the gesture, before dragMoved makes its export.
    deleteExtractTmpFolder();
    setInternalDragActive (true);
}

void SP_PatchViewList::dragMoved (const juce::MouseEvent& e)
{
    // The files are written once per gesture: the moves that follow while the system's drag
    // runs would rewrite them under it.
    const auto screen = e.getScreenPosition();
    if (isExternalDragRunning() || ! isOutsideMainWindow (screen.x, screen.y))
        return;
    exportSelectionForDrag (grid.selectedIndices());
    startExternalDrag();
}

void SP_PatchViewList::getDraggedPatchIndices (juce::Array<int>& out)
{
    // The indices are appended; what the caller's array already holds stays in front.
    out.addArray (grid.selectedIndices());
}

void SP_PatchViewList::dragOverForeignTarget()
{
    grid.setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
// The clipboard, initialising, import and export.

void SP_PatchViewList::writeChangedSlots (PatchSet& set, int kind, int lowest, int highest, const PatchSet* before)
{
    // A group file is saved as a whole, even when no slot was noted. A pedal's area is saved and
    // written to the pedal for the given range only, and a lowest of -1 skips both. Other kinds
    // are left alone.
    if (kind == PatchInfoFromTree::kPcGroupFile)
        saveSetToFile (&set);
    else if (kind == PatchInfoFromTree::kPedalArea && lowest >= 0)
    {
        saveSetToFile (&set);
        writeRangeToDevice (lowest, highest, before);
    }
}

void SP_PatchViewList::copySelected()
{
    calls().clearClipboards();
    // Cells without a patch are skipped. The finished clipboard goes to the controller, from which
    // rebuildFromWorkArea loads it again.
    for (auto* label : grid.selectedLabels())
        if (auto* patch = patchAt (label->patchIndex))
            addToClipboard (label->numberText, *patch);
    copyClipboardToController();
}

void SP_PatchViewList::paste()
{
    const auto shown = readShownArea();
    if (grid.getRowCount() <= 0 || shown.workArea == nullptr)
        return;
    if (shown.kind != PatchInfoFromTree::kPedalArea && shown.kind != PatchInfoFromTree::kPcGroupFile)
    {
        grid.repaint();
        return;
    }
    auto* set = getShownSet();
    const auto& clip = getClipboard();
    // The first patch's model decides whether the paste may start; each patch is then converted on
    // its own in the loop, where it can still be refused.
    if (clip.isEmpty() || ! canPlacePatchesInto (clip.getFirst()->modelFlags, shown.modelFlags))
        return;
    // A pedal's Preset Area and a group read from one take nothing.
    if (set == nullptr || set != shown.set || ! shown.isWritable())
        return;

    resendEditBufferAndCC75();
    const auto before = keepAreaBeforeChange();
    // Filling starts at the current cell, and advanceCell moves on only after a patch was placed.
    // In a group of 10 with cell 8 current, three patches fill 8 and 9, and the third finds no
    // slot and ends the loop.
    int row = grid.getCurrentRow(), column = grid.getCurrentColumn();
    ChangedSlots changed;
    const int count = set->getCount();
    for (auto* source : clip)
    {
        const int index = grid.cellIndexOf (row, column);
        if (! juce::isPositiveAndBelow (index, count))
            break;
        PatchData copy (*source);
        if (! convertForShownGroup (copy, *set))
            continue;   // refused by the pedal's firmware: the place stays for the next one

        auto* slot = set->getPatch (index);
        // The owner is kept aside because the assignment replaces the slot's contents with those
        // of the clipboard patch; the group's model flags are put back for the same reason.
        auto* owner = slot->getOwner();
        *slot = copy;
        slot->setOwner (owner, index);
        slot->modelFlags = set->getModelFlags();
        grid.setCellText (row, column, nameOf (*slot));
        grid.getCellOrder().advanceCell (grid, row, column);
        changed.add (index);
    }

    writeChangedSlots (*set, shown.kind, changed.lowest, changed.highest, before.get());
    // The current slot may have new contents now, so its patch is selected again even though the
    // current cell did not change.
    const int current = grid.currentIndex();
    selectPatch (patchAt (current), current, false, false);
    markUndoPoint();
    grid.repaint();
}

void SP_PatchViewList::initialiseSelected()
{
    const auto shown = readShownArea();
    if (grid.getRowCount() <= 0 || shown.workArea == nullptr)
        return;
    auto* set = getShownSet();
    if ((shown.kind != PatchInfoFromTree::kPedalArea && shown.kind != PatchInfoFromTree::kPcGroupFile) || set == nullptr || set != shown.set
        || ! shown.isWritable())
    {
        grid.repaint();
        return;
    }
    if (controller == nullptr || calls().showDialog (kInitialiseDialog) != 1)
    {
        grid.repaint();
        return;
    }

    resendEditBufferAndCC75();
    const auto before = keepAreaBeforeChange();
    ChangedSlots changed;
    for (auto* label : grid.selectedLabels())
    {
        auto* patch = patchAt (label->patchIndex);
        // A slot with no live owner, or one whose group came from a Preset Area, keeps its patch
        // and doesn't widen the range to be written.
        auto* owner = patch != nullptr ? patch->getLiveOwner() : nullptr;
        if (owner == nullptr || owner->isPresetArea())
            continue;
        initialisePatch (patch);
        showNameOfIndex (label->patchIndex);
        changed.add (label->patchIndex);
    }

    writeChangedSlots (*set, shown.kind, changed.lowest, changed.highest, before.get());
    const int current = grid.currentIndex();
    selectPatch (patchAt (current), current, false, false);
    reselectAfterInitialise (current);
    markUndoPoint();
    grid.repaint();
}

void SP_PatchViewList::importPatchFile()
{
    if (readShownArea().isWritable())
    {
        const int current = grid.currentIndex();
        // An answer of 0 means the file was imported. With another answer nothing is stored,
        // selected or marked for undo here.
        if (patchAt (current) != nullptr && importPatchFileInto (current) == 0)
        {
            auto* patch = patchAt (current);
            storeToSlot (current, nameOf (*patch), true, false);
            showNameOfIndex (current);
            selectPatch (patch, current, false, false);
            markUndoPoint();
        }
    }
    grid.repaint();
}

void SP_PatchViewList::exportPatchFile()
{
    const int current = grid.currentIndex();
    if (auto* patch = patchAt (current))
        exportPatchToFile (nameOf (*patch), current);
}

//==============================================================================
// Files dropped from the desktop.

int SP_PatchViewList::filesDropped (const juce::StringArray& files, int x, int y, bool onEditor)
{
    fileDragExit (files);

    auto* set = getShownSet();
    int target = -1;
    // A drop on the editor goes to the current patch. Otherwise the position, given relative to
    // the view, is shifted by the grid's origin to find the cell. A target without a patch ends
    // the drop with 2.
    if (onEditor)
        target = set != nullptr && patchAt (grid.currentIndex()) != nullptr ? grid.currentIndex() : -1;
    else
        target = grid.cellIndexAt (x - grid.getX(), y - grid.getY());
    if (set == nullptr || patchAt (target) == nullptr)
        return 2;

    undoPointIfEditorModified();
    setImporting (true);
    // Becomes 2 when the drop dialog is left without a slot; the answers of the single imports are
    // kept apart in `imported`.
    int result = 0;
    int lastImported = -1;
    bool applyAll = false;
    for (auto& file : files)
    {
        if (! juce::isPositiveAndBelow (target, set->getCount()))
            break;
        // A file of another type is passed over without using up a slot, so the next suitable file
        // gets the same target.
        if (! isInterestedInFile (file, false))
            continue;
        juce::String patchName, fileName;
        readDroppedFileNames (file, patchName, fileName);
        int slot = target;
        // The dialog is asked for each file until applyAll is set, and not at all for drops on the
        // editor, where the slot is already settled.
        if (! applyAll && ! onEditor)
        {
            slot = askDropTarget (target, files.size(), patchName, fileName, applyAll);
            if (slot < 0)
            {
                result = 2;
                break;
            }
        }
        const int imported = importFileIntoSlot (file, slot);
        if (imported == 0)
        {
            selectOnDeviceAfterDrop (slot);
            if (auto* patch = patchAt (slot))
                storeToSlot (slot, nameOf (*patch), true, false);
            showNameOfIndex (slot);
            lastImported = slot;
        }
        else
            grid.repaint();
        // Suppose the files were dropped on 2 and the dialog sent the first to 5: with applyAll
        // the next goes to 6, without it the dialog is asked again starting from 3. A target past
        // the last slot ends the loop.
        target = applyAll ? slot + 1 : target + 1;
    }

    // Also after a cancel: what was imported before it is selected and can be undone.
    if (lastImported >= 0)
    {
        selectPatch (patchAt (lastImported), lastImported, false, false);
        grid.selectLater (lastImported);
        markUndoPoint();
    }
    setImporting (false);
    focusIfSectionActive();
    grid.repaint();
    return result;
}

void SP_PatchViewList::fileDragMove (const juce::StringArray&, int x, int y)
{
    // Moves that change nothing in the grid's hover state cost no repaint.
    if (grid.updateFileHover (x - grid.getX(), y - grid.getY()))
        grid.repaint();
}

void SP_PatchViewList::fileDragExit (const juce::StringArray&)
{
    grid.clearFileHover();
    grid.repaint();
}

//==============================================================================
// Keys, the context menu and the menu states.

bool SP_PatchViewList::keyPressed (const juce::KeyPress& key)
{
    {
        // Held for the base's check only: what a key does takes the selection lock (ranked
        // before the view lock) and may open a box.
        const juce::ScopedLock hold (getViewLock());
        if (! SP_PatchViewBase::keyPressed (key))
            return false;
    }

    if (grid.handleArrowKey (key))
        return true;

    const auto shown = readShownArea();
    // Arrow keys were handled above without this check, so moving through a Preset Area works
    // while its editing keys are held back. The third argument of runEditingKey is the
    // single-selection limit that updateMenuStates also uses.
    const bool presetArea = shown.kind == PatchInfoFromTree::kPedalArea && shown.area == 1;
    return runEditingKey (key, shown.workArea != nullptr && ! presetArea, grid.selectedLabels().size() <= 1,
                          DeleteKey::withAnyModifiers);
}

void SP_PatchViewList::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != &grid)
        return;
    // Set for a click with any button. The menu needs the right button and a cell that holds a
    // patch.
    calls().setFocusSection (kPatchViewSection);
    if (! e.mods.isRightButtonDown())
        return;
    int column = -1, row = -1;
    if (grid.cellAtPoint (e.getEventRelativeTo (&grid).getPosition(), column, row) && grid.cellHoldsPatch (column, row))
        runContextMenu (nullptr);
}

void SP_PatchViewList::showContextMenu (juce::Component* anchor)
{
    if (grid.getRowCount() > 0)
        runContextMenu (anchor);
}

void SP_PatchViewList::runContextMenu (juce::Component* anchor)
{
    // The flag is up while the menu is on screen, so that a rebuild in the meantime can dismiss
    // the menu. It is taken down before the chosen command runs, since that command may rebuild
    // the view itself.
    setContextMenuOpen (true);
    juce::PopupMenu menu;
    LocalizeLookAndFeel lookAndFeel;
    menu.setLookAndFeel (&lookAndFeel);
    buildContextMenu (menu);
    // 0 is what a dismissed menu returns, and it remains the result where modal loops are not
    // permitted and the anchored menu can't be shown.
    int result = 0;
    if (anchor != nullptr)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        result = menu.showMenu (juce::PopupMenu::Options().withTargetComponent (anchor));
       #endif
    }
    else
    {
        juce::PopupMenu* open = nullptr;
        result = showTrackedMenu (menu, open);
    }
    setContextMenuOpen (false);
    runMenuResult (result);
}


void SP_PatchViewList::updateMenuStates()
{
    const bool cells = grid.getRowCount() > 0 && grid.getColumnCount() > 0;
    if (! cells)
    {
        for (auto& item : menuItems)
            item.setEnabled (false);
        return;
    }
    const auto shown = readShownArea();
    // Without a work area the items keep the states they had.
    if (shown.workArea == nullptr)
        return;

    const bool one = grid.selectedLabels().size() <= 1;
    const auto& clip = getClipboard();
    const bool placeable = ! clip.isEmpty() && canPlacePatchesInto (clip.getFirst()->modelFlags, shown.modelFlags);
    const bool writable = shown.isWritable();
    // The position in this array is the item's index in menuItems, so both must keep the same
    // order. Copy and export change nothing in the group and therefore don't depend on `writable`.
    const bool states[kNumMenuItems] = {
        true,                          // copy
        writable && one && placeable,  // paste
        writable,                      // initialise
        writable && one,               // import
        one,                           // export
        writable && one,               // rename
    };
    for (int i = 0; i < kNumMenuItems; ++i)
        menuItems[i].setEnabled (states[i]);
}

//==============================================================================
void SP_PatchViewList::paint (juce::Graphics& g)
{
    // The view is declared opaque, so each paint has to cover its whole area; nothing behind it is
    // drawn. The header then goes into the strip that layOutGrid left free above the grid.
    g.fillAll (PatchViewColours::background);
    g.setFont (grid.getNameFont());
    grid.getCellOrder().paintHeader (grid, g, headerLeft, 0);
}
} // namespace T913
