// The ladder chart view: rebuild, layout and painting, the selection with the mouse and the
// keys, the context menu, the hover tooltip and the refreshes the controller asks for. Its patch
// commands live in SP_PatchViewLaderchartCommands.cpp, its drags in SP_PatchViewLaderchartDrag.cpp.

#include "views/SP_PatchViewLaderchart.h"

#include "views/PatchViewFamilies.h"
#include "controller/ControllerCalls.h"
#include "base/ModelTables.h"
#include "base/ControllerCommands.h"
#include "base/ModelFamily.h"
#include "controller/InstContMessages.h"
#include "controller/InstController.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YCursors.h"
#include "views/LaderchartComponentModels.h"

#include <utility>

namespace T913
{
namespace
{
const juce::Colour kViewColour (38, 38, 38);


/** A copy of a group's patch taken under its edit-buffer lock. */
PatchData lockedCopy (const PatchData& patch)
{
    // The returned copy is complete before the lock is let go, because locals are destroyed only
    // after the return value has been built. No half-written patch can come out as long as writers
    // hold the same lock.
    const juce::ScopedLock hold (patch.editBuf.lock);
    return patch;
}
} // namespace

SP_PatchViewLaderchart::SP_PatchViewLaderchart (InstController* c) : SP_PatchViewBase (c)
{
    setOpaque (true);
    setPatchChangeListener (this);

    // Until the area lays the view out, the parent's size (the monitor's while there is none).
    auto parentArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                          ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
                          : juce::Rectangle<int> (1280, 800);
    if (auto* parent = getParentComponent())
        parentArea = parent->getLocalBounds();
    // The height is kept at 0 or more for a parent lower than kTopOffset.
    setBounds (0, kTopOffset, parentArea.getWidth(), juce::jmax (0, parentArea.getHeight() - kTopOffset));

    // An empty range until layoutView knows the content's height.
    scrollBar.setRangeLimits (0.0, 0.0, juce::dontSendNotification);
    scrollBar.setSingleStepSize (10.0);
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    scrollBar.setBounds (getWidth() - LaderLayout::scrollBarWidth, 0, LaderLayout::scrollBarWidth, getHeight());
    addAndMakeVisible (scrollBar);
}

SP_PatchViewLaderchart::~SP_PatchViewLaderchart()
{
    // A queued update would walk the tiles, and the timers' callbacks use the hover state and the
    // tooltip, so both are stopped before anything is deleted.
    cancelPendingUpdate();
    for (int id : { kHoverTimer, kMenuGuardTimer, kKeyBlockTimer })
        juce::MultiTimer::stopTimer (id);
    scrollBar.removeListener (this);
    deleteTiles();
    strategy.reset();
}

//==============================================================================
// Rebuild.

void SP_PatchViewLaderchart::createLayoutStrategy()
{
    strategy.reset();
    // The controller hands over a raw pointer that the strategy member then owns. Null falls back
    // to a plain RadarchartState, so after this call a strategy exists.
    auto* made = calls().createRadarchartState();
    strategy.reset (made != nullptr ? made : new RadarchartState());
}

void SP_PatchViewLaderchart::deleteTiles()
{
    // Goes first, while the tiles still exist: a tooltip may be showing the text of one of them.
    stopHover();
    for (auto* tile : tiles)
        removeChildComponent (tile);
    tiles.clear();
    if (header != nullptr)
        removeChildComponent (header.get());
    header.reset();
    // Nothing of the old tiles is kept: the selection starts again with the new ones.
    anchor = nullptr;
    fileDropTile = nullptr;
    hoverTile = nullptr;
    ctrlOrder.clearQuick();
    dragIndices.clearQuick();
    selectedCount = 0;
    numberLabels.clearQuick();
}

// Works out the cached flag that the editing keys use. Writing needs a patch set, an area other
// than 1 and, as source, the pedal's area or a group file on the PC. The work area's lock is held
// over the reads so that they belong to the same state.
void SP_PatchViewLaderchart::updateWritable()
{
    auto* workArea = currentWorkArea();
    if (workArea == nullptr)
    {
        writable = false;
        return;
    }
    const juce::ScopedLock hold (workArea->getLock());
    const int kind = workArea->getSourceKind();
    writable = workArea->getPatchSet() != nullptr && workArea->getArea() != 1
               && (kind == PatchInfoFromTree::kPedalArea || kind == PatchInfoFromTree::kPcGroupFile);
}

// The strict test before an edit: it refreshes the flag and also asks that the work area still
// holds the set shown here. Without that, an edit could start on tiles of a group the tree has
// already left.
bool SP_PatchViewLaderchart::checkWritable()
{
    updateWritable();
    auto* set = getShownSet();
    if (set == nullptr || set->isPresetArea())
        return false;
    auto* workArea = currentWorkArea();
    return writable && workArea != nullptr && workArea->getPatchSet() == set;
}

// Replaces all tiles by those of the work area's set and picks one as current. The steps depend on
// their order: the old state is read, the tiles are deleted and made anew, one is made current,
// and the layout and the scroll position come last because they need the finished tiles.
void SP_PatchViewLaderchart::rebuildFromWorkArea()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (isContextMenuOpen())
        juce::PopupMenu::dismissAllActiveMenus();

    // The selection lock is taken before the tile lock, the same order the key handling keeps; the
    // reverse order on another thread could deadlock. When the controller has no such lock, the
    // local one gives ScopedLock something to hold.
    juce::CriticalSection* selection = calls().getSecondLock();
    juce::CriticalSection fallback;
    const juce::ScopedLock holdSelection (selection != nullptr ? *selection : fallback);
    const juce::ScopedLock holdTiles (tileLock);

    // Without a work area the old tiles stay as they are; a work area without a set, further down,
    // empties the view instead.
    auto* workArea = currentWorkArea();
    if (workArea == nullptr)
        return;

    PatchSet* set = nullptr;
    int area = 0;
    bool noDeviceSelect = false;
    {
        // Everything needed is read in one go, and the lock is released before the tiles are
        // built. updateWritable takes it again by itself.
        const juce::ScopedLock hold (workArea->getLock());
        set = workArea->getPatchSet();
        area = workArea->getArea();
        sourceKind = workArea->getSourceKind();
        noDeviceSelect = workArea->getSelectDevicePatch();
    }

    // The same group on the same patch again (a refresh): the tile is marked, not picked anew,
    // which would load the stored patch over what the editor holds now.
    auto* shownBefore = getShownSet();
    // Must be read before deleteTiles: with the tiles gone there is no current one and the answer
    // would be -1.
    const int currentBefore = getCurrentTileIndex();
    const bool reselect = takeReselectOnNextRebuild();

    presetArea = area == 1;
    deleteTiles();

    if (set != nullptr)
    {
        createLayoutStrategy();
        showNumbers = true;
        // The cells follow the set's count, not the number of tiles, which can be smaller when the
        // loop below stops early.
        cellCount = patchCount = set->getCount();
        setShownSet (set);
        groupFlags = set->getModelFlags();
        updateWritable();
        for (int i = 0; i < set->getCount(); ++i)
        {
            auto* patch = set->getPatch (i);
            // Stopping at the first missing tile, not skipping it, keeps tile i equal to patch i.
            // The clicks, the keys and the refreshes all use one index for both.
            auto tile = patch != nullptr ? createLaderchartComponent (groupFlags, lockedCopy (*patch), this) : nullptr;
            if (tile == nullptr)
                break;   // a group of no model has no tiles
            tile->setIndex (i);
            tile->setLabelListener (this);
            addAndMakeVisible (*tile);
            tiles.add (tile.release());
        }
        header = makeChartHeaderOf (groupFlags);
        if (header != nullptr)
        {
            header->setListener (this);
            addAndMakeVisible (*header);
        }
        // The tiles and the header were added after the scroll bar and would otherwise lie over
        // it. False leaves the keyboard focus where it is.
        scrollBar.toFront (false);
    }
    else
    {
        // The tree shows nothing: its patch list is empty, so no cells and nothing stale.
        setShownSet (nullptr);
        showNumbers = false;
        cellCount = 0;
        groupFlags = 0;
        updateWritable();
    }

    // With nothing to select, the layout still has to run so that the scroll range and the header
    // match the new state.
    if (tiles.isEmpty())
    {
        layoutView();
        repaint();
        return;
    }

    // One label for each cell, also for cells that got no tile.
    for (int i = 0; i < cellCount; ++i)
        numberLabels.add (patchNumberLabel (presetArea, set, i));

    int index = 0;
    bool restoringSelection = false;
    if (isRestoring())
    {
        // A restored selection names its own tile and overrides the work area's wish not to select
        // on the device.
        index = getRestoredIndex();
        noDeviceSelect = false;
        restoringSelection = true;
    }
    else
        index = calls().getLastProgram();
    // A last program past this group (a larger group was shown before) makes the first tile
    // current: without a current tile no click would do anything.
    if (! juce::isPositiveAndBelow (index, tiles.size()))
        index = 0;

    // Comes before makeCurrent, which overwrites the controller's last program. The other places
    // that move the selection keep the same order.
    rememberProgram();
    if (makeCurrent (index, true))
    {
        // All four conditions have to hold for the tile to be marked only. With tile 5 current
        // before, the same set and a last program of 5, no patch is selected; with a last program
        // of 6, or another set, selectPatch runs.
        if (! restoringSelection && ! reselect && shownBefore == set && currentBefore == index)
            setSkipNextSelection (false);
        else
        {
            auto copy = tiles[index]->getPatchData();
            selectPatch (&copy, index, noDeviceSelect, false);
        }
        anchor = tiles[index];
    }
    layoutView();
    // Scrolls at once, after layoutView has set the range that would otherwise cut the position
    // off. makeCurrent has queued the same scroll, so the pending index is dropped.
    setScrollStart (getScrollPositionForIndex (index));
    pendingScrollIndex = -1;
    loadClipboardFromController();
    grabFocusIfFocused();
    repaint();
}

//==============================================================================
// Layout and painting.

void SP_PatchViewLaderchart::layoutView()
{
    // The area places the view (below its title strip); the view lays out what it holds.
    scrollBar.setBounds (getWidth() - LaderLayout::scrollBarWidth, 0, LaderLayout::scrollBarWidth, getHeight());
    const int content = strategy != nullptr ? strategy->contentHeight (*this) : 0;
    // Read before the limits change, since setting them can already move the range. The bar then
    // fits the old start into the new content: with a content of 2000, a height of 600 and a start
    // of 1800, the start becomes 1400.
    const double start = scrollBar.getCurrentRangeStart();
    scrollBar.setRangeLimits (0.0, (double) juce::jmax (content, 0), juce::dontSendNotification);
    scrollBar.setCurrentRange (start, (double) getHeight(), juce::dontSendNotification);
    // The range was set without a notification, so scrollBarMoved does not run and the tiles have
    // to be placed here.
    placeTiles();
    grabFocusIfFocused();
    repaint();
}

void SP_PatchViewLaderchart::resized()
{
    layoutView();
}

void SP_PatchViewLaderchart::placeTiles()
{
    if (strategy != nullptr)
        strategy->placeTiles (*this);
}

void SP_PatchViewLaderchart::setScrollStart (double start)
{
    // Synchronously, so that the tiles move with the frames painted under them.
    scrollBar.setCurrentRangeStart (start, juce::sendNotificationSync);
}

void SP_PatchViewLaderchart::scrollBarMoved (juce::ScrollBar*, double)
{
    placeTiles();
    repaint();
}

void SP_PatchViewLaderchart::grabFocusIfFocused()
{
    // Takes the keyboard only when the patch view is the section in use, so a rebuild or a resize
    // does not pull the focus out of another part of the window. JUCE expects a component to be
    // showing when it grabs the focus.
    if (calls().getFocusSection() == kPatchViewFocus && isShowing())
        grabKeyboardFocus();
}

void SP_PatchViewLaderchart::paint (juce::Graphics& g)
{
    // The view is declared opaque, so it has to cover its whole area itself.
    g.fillAll (kViewColour);
    if (strategy != nullptr)
        strategy->paintCells (*this, g);
}

// Does the work that other methods have queued with triggerAsyncUpdate. Each request is reset
// before it is carried out, so one made meanwhile is kept for the next update, and repeated
// requests of a kind melt into one.
void SP_PatchViewLaderchart::handleAsyncUpdate()
{
    // What paints would otherwise do: a paint only paints.
    if (std::exchange (closeEditorsPending, false))
        for (auto* tile : tiles)
            if (tile->isRenaming())
                tile->cancelRename();
    if (const int index = std::exchange (pendingScrollIndex, -1); index >= 0)
        setScrollStart (getScrollPositionForIndex (index));
    // A rebuild may have come in between; an index past the new tiles gives null and is dropped.
    if (std::exchange (refreshPending, false))
        if (auto* tile = tiles[refreshIndex])
            tile->refresh();
}

juce::Font SP_PatchViewLaderchart::numberFont() const
{
    return LocalizeManager::getInstance()->getFont ("View/Laderchart/PatchNumber");
}

int SP_PatchViewLaderchart::getScrollPositionForIndex (int index)
{
    return strategy != nullptr ? strategy->scrollPositionFor (*this, index) : 0;
}

int SP_PatchViewLaderchart::tileIndexAt (juce::Point<float> p)
{
    // -1 means no tile, which the mouse handlers test for before they act.
    return strategy != nullptr ? strategy->tileIndexAt (*this, p) : -1;
}

juce::Rectangle<int> SP_PatchViewLaderchart::tileBounds (int index) const
{
    auto* tile = tiles[index];
    return tile != nullptr ? tile->getBounds() : juce::Rectangle<int>();
}

// These sizes come from the layout strategy and are 0 as long as none has been made.
int SP_PatchViewLaderchart::getBankColumnCount()   { return strategy != nullptr ? strategy->bankColumnCount (*this) : 0; }
int SP_PatchViewLaderchart::getBankBlockWidth()    { return strategy != nullptr ? strategy->bankBlockWidth() : 0; }
int SP_PatchViewLaderchart::getHeaderLeft()        { return strategy != nullptr ? strategy->headerLeft() : 0; }
int SP_PatchViewLaderchart::getBankGap()           { return strategy != nullptr ? strategy->bankGap() : 0; }
int SP_PatchViewLaderchart::getHeaderHeight()      { return strategy != nullptr ? strategy->headerHeight() : 0; }
int SP_PatchViewLaderchart::getBankLabelWidth()    { return strategy != nullptr ? strategy->bankLabelWidth() : 0; }
int SP_PatchViewLaderchart::getPatchColumnWidth()  { return strategy != nullptr ? strategy->patchColumnWidth() : 0; }
int SP_PatchViewLaderchart::getPatchColumnGap()    { return strategy != nullptr ? strategy->patchColumnGap() : 0; }

int SP_PatchViewLaderchart::getFocusSection()
{
    return calls().getFocusSection();
}

//==============================================================================
// The selection.

int SP_PatchViewLaderchart::indexOfTile (const juce::Component* tile) const
{
    // Only addresses are compared, so null or a component that is not one of the tiles is allowed
    // and gives -1.
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles.getUnchecked (i) == tile)
            return i;
    return -1;
}

// Marks one tile as current, tells the controller and queues a scroll to it. It does not unmark
// the old current tile: callers clear or demote that first. With addToList the tile also enters
// the Ctrl order and the count; pass false for a tile already counted, as selectRange and
// deselectWithCtrl do. An index without a tile changes nothing and returns false.
bool SP_PatchViewLaderchart::makeCurrent (int index, bool addToList)
{
    auto* tile = tiles[index];
    if (tile == nullptr)
        return false;
    tile->setCurrent (true);
    calls().setLastProgram (index);
    if (addToList)
    {
        ctrlOrder.add (index);
        ++selectedCount;
    }
    pendingScrollIndex = index;
    triggerAsyncUpdate();
    if (controller != nullptr)
        controller->postRepaint (UiMask::kPatchView);
    return true;
}

// The anchor is left alone on purpose of its users: a Shift range clears the old selection and
// then still starts from the same tile.
void SP_PatchViewLaderchart::clearSelection()
{
    for (auto* tile : tiles)
    {
        tile->setSelected (false);
        tile->setCurrent (false);
    }
    ctrlOrder.clearQuick();
    selectedCount = 0;
}

// Turns the current tile into an ordinary selected one, so that another can become current without
// losing it. The count stays, as the tile was already in it.
void SP_PatchViewLaderchart::demoteCurrent()
{
    for (auto* tile : tiles)
        if (tile->isCurrent())
        {
            tile->setCurrent (false);
            tile->setSelected (true);
        }
}

// Selects both ends and all between, in either direction: from anchor 7 to index 3 the tiles 3 to
// 7 are selected, which adds 5 to the count. Then index becomes current without being counted
// again. The tiles do not enter the Ctrl order, and the old selection is not cleared here.
void SP_PatchViewLaderchart::selectRange (int anchorIndex, int index)
{
    for (int i = juce::jmin (anchorIndex, index); i <= juce::jmax (anchorIndex, index) && selectedCount < patchCount; ++i)
        if (auto* tile = tiles[i])
        {
            tile->setSelected (true);
            ++selectedCount;
        }
    rememberProgram();
    makeCurrent (index, false);
}

LaderchartComponent* SP_PatchViewLaderchart::currentTile() const
{
    for (auto* tile : tiles)
        if (tile->isCurrent())
            return tile;
    return nullptr;
}

int SP_PatchViewLaderchart::getCurrentTileIndex() const
{
    return indexOfTile (currentTile());
}

int SP_PatchViewLaderchart::countSelected() const
{
    int n = 0;
    for (auto* tile : tiles)
        if (tile->isSelected() || tile->isCurrent())
            ++n;
    return n;
}

// In ascending tile order, however the tiles were picked; the current tile is included.
juce::Array<int> SP_PatchViewLaderchart::selectedIndices() const
{
    juce::Array<int> out;
    for (int i = 0; i < tiles.size(); ++i)
        if (tiles.getUnchecked (i)->isSelected() || tiles.getUnchecked (i)->isCurrent())
            out.add (i);
    return out;
}

int SP_PatchViewLaderchart::firstSelectedIndex() const
{
    const auto selected = selectedIndices();
    return selected.isEmpty() ? -1 : selected.getFirst();
}

int SP_PatchViewLaderchart::getAnchorIndex() const
{
    // The anchor pointer turns null when its tile is deleted, which gives -1 here.
    return indexOfTile (anchor.getComponent());
}

// Writes pending edits back before another patch takes over, then brings the tile in line with the
// set. It acts only for models that need it: one kind when the group comes from the pedal's area,
// the other when the global flag is 1. Otherwise the tile stays untouched.
void SP_PatchViewLaderchart::leaveCurrentPatch (int oldIndex)
{
    auto* set = getShownSet();
    auto* tile = tiles[oldIndex];
    if (set == nullptr || tile == nullptr)
        return;
    const bool fromPedal = leavesPatchOnPedal (groupFlags) && sourceKind == PatchInfoFromTree::kPedalArea;
    const bool byGlobalFlag = leavesPatchWithGlobalFlag (groupFlags) && calls().getGlobalFlag() == 1;
    if (! fromPedal && ! byGlobalFlag)
        return;
    writeBackBeforeLeaving();
    if (auto* slot = juce::isPositiveAndBelow (oldIndex, set->getCount()) ? set->getPatch (oldIndex) : nullptr)
    {
        // The tile is filled from the slot after the write-back, and the chart values are computed
        // afterwards because they derive from the data just set.
        tile->setPatchData (lockedCopy (*slot), false);
        tile->computeChartValues();
        tile->repaint();
    }
}

void SP_PatchViewLaderchart::selectTile (int index, bool skipModelCheck)
{
    if (auto* tile = tiles[index])
    {
        auto copy = tile->getPatchData();
        selectPatch (&copy, index, false, skipModelCheck);
    }
}

int SP_PatchViewLaderchart::getCurrentPatchIndex()
{
    // A remembered program takes precedence over the base's answer.
    return isProgramRemembered() ? getRememberedProgram() : SP_PatchViewBase::getCurrentPatchIndex();
}

//==============================================================================
// Clicks.

void SP_PatchViewLaderchart::deselectWithCtrl (LaderchartComponent* tile, int index)
{
    // Takes one tile out of a larger selection; callers check first that more than one is
    // selected. If it was not the current tile, the current patch stays loaded.
    ctrlOrder.removeFirstMatchingValue (index);
    const bool wasCurrent = tile->isCurrent();
    tile->setSelected (false);
    tile->setCurrent (false);
    if (wasCurrent)
    {
        leaveCurrentPatch (index);
        rememberProgram();
        // The latest tile picked with Ctrl takes over: after picks 2, 5 and 9, removing 9 makes 5
        // current. Tiles picked as a range are not in that list, so when it is empty the first
        // selected tile is used. The flags were cleared above, so this cannot find the removed
        // tile again.
        const int next = ctrlOrder.isEmpty() ? firstSelectedIndex() : ctrlOrder.getLast();
        if (makeCurrent (next, false))
        {
            anchor = tiles[next];
            selectTile (next);
        }
    }
    --selectedCount;
}

// Turns a finished click into a selection, depending on the button and on Ctrl and Shift. A tile
// that no longer stands at the given index is ignored. Changes of the current tile go the same
// way: leave the old patch, adjust the marks, then select the new patch.
void SP_PatchViewLaderchart::handleTileClick (LaderchartComponent* tile, int index, const juce::MouseEvent& event)
{
    if (tile == nullptr || tiles[index] != tile)
        return;
    const auto mods = event.mods;
    const bool ctrl = mods.isCommandDown(), shift = mods.isShiftDown();
    // Kept from before the click, because the branches below clear or move the current mark.
    auto* current = currentTile();
    const int currentIndex = indexOfTile (current);
    const bool tileSelected = tile->isSelected() || tile->isCurrent();
    const auto leave = [&] { if (current != nullptr) leaveCurrentPatch (currentIndex); };

    if (mods.isRightButtonDown())
    {
        // A right click outside the selection first selects that tile alone. One inside keeps the
        // selection, so the menu works on all of it, or with Ctrl takes the tile out first.
        if (! tileSelected)
        {
            if (current == nullptr)
                return;
            leave();
            clearSelection();
            rememberProgram();
            makeCurrent (index, true);
            selectTile (index);
        }
        else if (ctrl && countSelected() > 1)
        {
            if (current == nullptr)
                return;
            deselectWithCtrl (tile, index);
        }
        // Requested before the menu's loop starts, so that the new selection is visible behind the
        // open menu.
        repaint();
        runContextMenu (nullptr, event.getScreenPosition(), true);
        return;
    }

    if (mods.isLeftButtonDown() && ctrl && shift)
    {
        // Ctrl and Shift add the range from the anchor to what is already selected, so nothing is
        // cleared. Without an anchor or a current tile there is no range to add.
        if (tile == current || anchor == nullptr || current == nullptr)
            return;
        leave();
        demoteCurrent();
        rememberProgram();
        selectRange (getAnchorIndex(), index);
        selectTile (index);
    }
    else if (mods.isLeftButtonDown() && ctrl)
    {
        if (tileSelected)
        {
            if (current == nullptr)
                return;
            // The last selected tile cannot be removed with Ctrl: without a current tile further
            // clicks would have no effect.
            if (countSelected() > 1)
                deselectWithCtrl (tile, index);
        }
        else if (selectedCount < patchCount)
        {
            leave();
            demoteCurrent();
            rememberProgram();
            makeCurrent (index, true);
            anchor = tile;
            selectTile (index);
        }
    }
    else if ((mods.isLeftButtonDown() && shift) || ((mods.isLeftButtonDown() || mods.isMiddleButtonDown()) && ! ctrl && ! shift))
    {
        // Shift takes the range from the anchor; a plain click the tile alone.
        if (current == nullptr || (shift && anchor == nullptr))
            return;
        if (tile == current)
            setSkipNextSelection (true);
        leave();
        clearSelection();
        rememberProgram();
        // Shift leaves the anchor in place, so successive Shift clicks start from the same tile:
        // with the anchor on 4, a click on 8 selects 4 to 8 and a following one on 2 selects 2 to
        // 4.
        if (shift)
            selectRange (getAnchorIndex(), index);
        else
        {
            makeCurrent (index, true);
            anchor = tile;
        }
        selectTile (index);
    }
    else
        return;
    repaint();
}

void SP_PatchViewLaderchart::handleTileDoubleClick (LaderchartComponent* tile, const juce::MouseEvent& event)
{
    // The guard runs for a short time after a clicked menu closes, so clicks that close the menu
    // do not open the name editor.
    if (event.mods.isRightButtonDown() || menuGuard || tile == nullptr)
        return;
    // Asks the work area afresh, as the cached flag may date from an earlier state.
    if (checkWritable())
        tile->startRename();
}

void SP_PatchViewLaderchart::mouseDown (const juce::MouseEvent& e)
{
    pressed = false;
    setInternalDragActive (false);
    // The event can come from a child, so the position is converted to the view's own coordinates.
    mouseDownPosition = e.getEventRelativeTo (this).position;
    calls().setFocusSection (kPatchViewFocus);
}

bool SP_PatchViewLaderchart::releaseEndsDrag()
{
    // A drag's first release returns true and leaves pressed set. If another release follows
    // without a mouseDown between, it clears pressed, ends the internal drag and returns false, so
    // it counts as a click.
    if (pressed && ! dragEndSwallowed)
    {
        // The release that ends a drag does no click.
        dragEndSwallowed = true;
        return true;
    }
    if (pressed)
    {
        pressed = false;
        setInternalDragActive (false);
    }
    return false;
}

void SP_PatchViewLaderchart::mouseUp (const juce::MouseEvent& e)
{
    if (releaseEndsDrag())
        return;
    const auto p = e.getEventRelativeTo (this).position;
    const int index = tileIndexAt (p);
    if (index >= 0)
        handleTileClick (tiles[index], index, e);
}

void SP_PatchViewLaderchart::mouseDoubleClick (const juce::MouseEvent& e)
{
    const int index = tileIndexAt (e.getEventRelativeTo (this).position);
    if (index >= 0)
        handleTileDoubleClick (tiles[index], e);
}

void SP_PatchViewLaderchart::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Turning the wheel up gives a positive delta and so a smaller start. Both parts are cut to
    // whole pixels: a delta that yields less than one pixel moves nothing.
    const double start = (double) ((int) scrollBar.getCurrentRangeStart() - (int) (kWheelStep * wheel.deltaY));
    setScrollStart (start);
}

//==============================================================================
// The label's events.

LaderchartComponent* SP_PatchViewLaderchart::tileOfLabel (LaderchartLabel* label) const
{
    // The label's parent counts only if it is one of the present tiles; anything else gives null.
    auto* tile = label != nullptr ? dynamic_cast<LaderchartComponent*> (label->getParentComponent()) : nullptr;
    return indexOfTile (tile) >= 0 ? tile : nullptr;
}

void SP_PatchViewLaderchart::labelMouseDown (LaderchartLabel* label, const juce::MouseEvent& event)
{
    // A name label receives its own mouse events, so they are passed on in the view's coordinates
    // and a press on the name acts like one on the tile.
    if (label != nullptr)
        mouseDown (event.getEventRelativeTo (this));
}

void SP_PatchViewLaderchart::labelMouseDrag (LaderchartLabel* label, const juce::MouseEvent& event)
{
    if (label != nullptr)
        mouseDrag (event.getEventRelativeTo (this));
}

void SP_PatchViewLaderchart::labelMouseUp (LaderchartLabel* label, const juce::MouseEvent& event)
{
    auto* tile = tileOfLabel (label);
    // Looked up before the release is judged: releaseEndsDrag changes the drag state, and a label
    // without a tile does not get that far.
    const int index = indexOfTile (tile);
    // A drag started on a name ends on it: that release selects nothing either, or the
    // selection would be gone before the drop moves it.
    if (index >= 0 && ! releaseEndsDrag())
        handleTileClick (tile, index, event.getEventRelativeTo (this));
}

void SP_PatchViewLaderchart::labelDoubleClicked (LaderchartLabel* label, const juce::MouseEvent& event)
{
    auto* tile = tileOfLabel (label);
    if (indexOfTile (tile) >= 0)
        handleTileDoubleClick (tile, event.getEventRelativeTo (this));
}

//==============================================================================
// Keys.

bool SP_PatchViewLaderchart::keyPressed (const juce::KeyPress& key)
{
    {
        // Held for the base's check only: what a key does takes the selection lock (ranked
        // before the view lock) and may open a box.
        const juce::ScopedLock hold (getViewLock());
        // True from the base means that the key may be handled here, not that it has been used.
        if (! SP_PatchViewBase::keyPressed (key))
            return false;
    }
    if (currentTile() == nullptr)
        return false;

    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    // Only Shift by itself extends the selection; an arrow with Ctrl and Shift moves it like a
    // plain arrow.
    const bool shiftAlone = mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();

    const struct { int keyCode; int direction; } kArrows[] = {
        { juce::KeyPress::upKey, kUp }, { juce::KeyPress::rightKey, kRight },
        { juce::KeyPress::downKey, kDown }, { juce::KeyPress::leftKey, kLeft },
    };
    for (auto& arrow : kArrows)
        if (code == arrow.keyCode)
        {
            // An arrow counts as used even when the selection cannot move, so it does not go on to
            // another component.
            moveSelectionByKey (arrow.direction, shiftAlone);
            return true;
        }

    return runEditingKey (key, writable, countSelected() <= 1, DeleteKey::withoutModifiers);
}

void SP_PatchViewLaderchart::moveSelectionByKey (int direction, bool extend)
{
    auto* current = currentTile();
    if (current == nullptr || strategy == nullptr)
        return;
    const int from = indexOfTile (current);
    const int n = tiles.size();
    // Up and down step by the number of columns, left and right by the number of rows. The
    // strategy supplies both and says whether the tiles run along the rows, so the keys follow the
    // layout on screen.
    const int columns = strategy->columnCount (*this);
    const int rows = strategy->rowCount (*this);
    const bool rowMajor = strategy->wrapsRowMajor();
    int target = from;
    switch (direction)
    {
        case kUp:    target = gridStepBack (columns, from, n, rowMajor); break;
        case kRight: target = gridStepForwardAcross (rows, from, n, rowMajor); break;
        case kDown:  target = gridStepForward (columns, from, n, rowMajor); break;
        case kLeft:  target = gridStepBackAcross (rows, from, n, rowMajor); break;
        default: break;
    }
    // A step that leaves the list stays on the present tile, and then the selection is not touched
    // below.
    if (! juce::isPositiveAndBelow (target, n))
        target = from;

    if (extend)
    {
        const int anchorIndex = getAnchorIndex();
        // Counts both ends: anchor 3 and target 7 make 5 tiles. This is tested before anything is
        // cleared, so a refused step leaves the selection whole.
        if (anchorIndex < 0 || std::abs (target - anchorIndex) + 1 > patchCount)
        {
            repaint();
            return;
        }
    }
    if (target != from)
    {
        // This removes the current mark, which is why the old index was taken at the start.
        clearSelection();
        leaveCurrentPatch (from);
        rememberProgram();
        // Extending keeps the anchor as the fixed end; a plain step moves it to the new tile,
        // where the next range will start.
        if (extend)
            selectRange (getAnchorIndex(), target);
        else
        {
            anchor = tiles[target];
            makeCurrent (target, true);
        }
        setScrollStart (getScrollPositionForIndex (target));
        selectTile (target);
    }
    repaint();
}

//==============================================================================
// The context menu.

void SP_PatchViewLaderchart::showContextMenu (juce::Component* anchorComponent)
{
    // A menu opened this way starts no double-click guard, since no click on a tile led to it.
    if (! tiles.isEmpty())
        runContextMenu (anchorComponent, juce::Desktop::getMousePosition(), false);
}

void SP_PatchViewLaderchart::runContextMenu (juce::Component* anchorComponent, juce::Point<int> screenPosition, bool fromClick)
{
    // The menu's loop goes on handling messages, so a rebuild can arrive while it is open; this
    // flag tells the rebuild to dismiss the menu first.
    setContextMenuOpen (true);
    juce::PopupMenu menu;
    LocalizeLookAndFeel lookAndFeel;
    menu.setLookAndFeel (&lookAndFeel);
    buildContextMenu (menu);
    // Stays 0 where modal loops are not built in, the same value JUCE gives for a menu closed
    // without a choice.
    int result = 0;
   #if JUCE_MODAL_LOOPS_PERMITTED
    result = anchorComponent != nullptr ? menu.showMenu (juce::PopupMenu::Options().withTargetComponent (anchorComponent))
                                        : menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }));
   #endif
    juce::Component::SafePointer<SP_PatchViewLaderchart> safe (this);
    if (safe == nullptr)
        return;
    if (fromClick)
    {
        menuGuard = true;
        menuShownAt = juce::Time::getMillisecondCounter();
        juce::MultiTimer::startTimer (kMenuGuardTimer, kMenuGuardTickMs);
    }
    setContextMenuOpen (false);
    runMenuResult (result);
}


//==============================================================================
// Hover tooltip and timers.

void SP_PatchViewLaderchart::stopHover()
{
    juce::MultiTimer::stopTimer (kHoverTimer);
    hoverTimerRunning = false;
    hoverTile = nullptr;
    // The tooltip is a shared instance, so it is hidden only if this view was the one that showed
    // it.
    if (std::exchange (tooltipShown, false))
        hideIfVisible (*ToolTipEx::getInstance());
}

void SP_PatchViewLaderchart::mouseMove (const juce::MouseEvent& e)
{
    auto* workArea = currentWorkArea();
    if (workArea == nullptr || workArea->getSourceKind() == PatchInfoFromTree::kPedalArea)
        return;
    // Entering a tile only records it; the next move on the same tile starts the delay. Further
    // moves do not restart it but update the position where the tooltip will appear. Off the tiles
    // the index is -1 and the tile null.
    const int index = tileIndexAt (e.getEventRelativeTo (this).position);
    auto* tile = tiles[index];
    if (tile != hoverTile.getComponent())
        stopHover();
    else if (tile != nullptr && ! hoverTimerRunning)
    {
        juce::MultiTimer::startTimer (kHoverTimer, kHoverDelayMs);
        hoverTimerRunning = true;
    }
    hoverTile = tile;
    hoverScreenPosition = e.getScreenPosition();
}

void SP_PatchViewLaderchart::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    juce::MultiTimer::stopTimer (kMenuGuardTimer);
    stopHover();
    menuGuard = false;
}

void SP_PatchViewLaderchart::timerCallback (int timerId)
{
    switch (timerId)
    {
        case kHoverTimer:
            // The pointer is null if the tile has been deleted meanwhile. The timer is not stopped
            // here, so it fires again and renews the text and the position until stopHover ends
            // it.
            if (auto* tile = hoverTile.getComponent())
            {
                auto* tip = ToolTipEx::getInstance();
                tip->setText (tile->getTooltipText());
                moveTooltipTo (hoverScreenPosition.x, hoverScreenPosition.y, *tip);
                showTooltip (*tip);
                tooltipShown = true;
            }
            break;
        case kMenuGuardTimer:
            // The unsigned difference stays right when the millisecond counter wraps: shown at
            // 4294967290 and read at 10, it gives 16.
            if (juce::Time::getMillisecondCounter() - menuShownAt >= (juce::uint32) kMenuGuardMs)
            {
                juce::MultiTimer::stopTimer (kMenuGuardTimer);
                menuGuard = false;
            }
            break;
        case kKeyBlockTimer:
            // Runs once for each start: it ends the wait for the pedal and stops its own timer.
            clearDevicePatchChanged();
            juce::MultiTimer::stopTimer (kKeyBlockTimer);
            break;
        default:
            break;
    }
}

void SP_PatchViewLaderchart::startRedrawTimer()
{
    // Starting it again while it runs begins the full wait anew.
    juce::MultiTimer::startTimer (kKeyBlockTimer, kKeyBlockMs);
}

//==============================================================================
// What the pedal and the controller ask for.

bool SP_PatchViewLaderchart::selectPatchByIndex (int program, int)
{
    // Follows a patch change reported from outside, so it only moves the marks: unlike a click, it
    // neither leaves the old patch nor selects one. False tells the caller that no tile has this
    // number.
    if (! juce::isPositiveAndBelow (program, tiles.size()))
        return false;
    // The pedal answers the view's own pick with a report of the same patch: what was picked
    // with it (Ctrl, Shift) stays selected, and the keys need not wait.
    if (tiles.getUnchecked (program)->isCurrent())
    {
        juce::MultiTimer::stopTimer (kKeyBlockTimer);
        clearDevicePatchChanged();
        return true;
    }
    clearSelection();
    rememberProgram();
    makeCurrent (program, true);
    anchor = tiles[program];
    repaint();
    return true;
}

void SP_PatchViewLaderchart::scrollToCurrentPatch()
{
    const int index = getCurrentTileIndex();
    if (index >= 0)
        setScrollStart (getScrollPositionForIndex (index));
}

int SP_PatchViewLaderchart::refreshableIndex()
{
    // The pedal's own area while its global flag is off keeps what the tiles show.
    auto* set = getShownSet();
    if (set == nullptr || isDeviceAreaWithoutGlobalFlag())
        return -1;
    const int index = calls().getLastProgram();
    // Both bounds are checked because the tiles date from the last rebuild, while the set may have
    // changed its count since. A negative index finds no tile and also gives -1.
    return tiles[index] != nullptr && index < set->getCount() ? index : -1;
}

void SP_PatchViewLaderchart::refreshCurrentName()
{
    const int index = refreshableIndex();
    if (index < 0)
        return;
    const auto& slot = getShownSet()->getPatch (index)->editBuf;
    // Held while the name is read and passed on, as the slot's edit buffer can be written
    // elsewhere.
    const juce::ScopedLock hold (slot.lock);
    tiles[index]->setPatchName (slot.name);
}

void SP_PatchViewLaderchart::refreshCurrentPatch()
{
    const juce::ScopedLock holdTiles (tileLock);
    const int index = refreshableIndex();
    if (index < 0)
        return;
    // The data is replaced at once, under the tile lock, but the tile's refresh waits for
    // handleAsyncUpdate on the message thread. Several calls before that lead to one refresh, of
    // the index set last.
    tiles[index]->setPatchData (lockedCopy (*getShownSet()->getPatch (index)), false);
    refreshIndex = index;
    refreshPending = true;
    triggerAsyncUpdate();
}

void SP_PatchViewLaderchart::markParameterChanged()
{
    // Open name editors are closed without taking over their text at the next asynchronous update,
    // not inside the caller.
    closeEditorsPending = true;
    triggerAsyncUpdate();
}

// While a caller holds this lock, a rebuild on another thread waits before it replaces the tiles.
// Each lockView needs its unlockView on the same thread; the lock can be taken again by the thread
// that has it.
void SP_PatchViewLaderchart::lockView()     { tileLock.enter(); }
void SP_PatchViewLaderchart::unlockView()   { tileLock.exit(); }
} // namespace T913
