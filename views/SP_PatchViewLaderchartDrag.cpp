// The ladder chart view's drags: reordering tiles inside the view, drags towards the tree (which
// asks the view for the dragged indices), drags out of the main window as patch files, and
// patch files dropped from the desktop onto tiles.

#include "views/SP_PatchViewLaderchart.h"

#include "base/TextHelpers.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "guiservices/YCursors.h"

namespace T913
{
namespace
{
const juce::Colour kCountRed (250, 0, 0);
constexpr int kBadgeWidth = 30, kBadgeHeight = 20;
constexpr float kDragImageAlpha = 0.6f;

// The copy is made while the source's edit buffer lock is held, so a thread that takes the same
// lock can't change the patch halfway through.
PatchData lockedCopyOf (const PatchData& patch)
{
    const juce::ScopedLock hold (patch.editBuf.lock);
    return patch;
}
} // namespace

//==============================================================================
// Drag start and the gesture.

void SP_PatchViewLaderchart::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).position;
    // Once a gesture has passed the threshold, its later moves go to dragWhilePressed and the
    // start below is not run again.
    if (pressed)
    {
        if (! e.mods.isRightButtonDown() && ! e.mods.isMiddleButtonDown())
            dragWhilePressed (e);
        return;
    }

    const int index = tileIndexAt (p);
    auto* tile = tiles[index];
    if (tile == nullptr)
        return;
    // The distance is the sum of both axes, not the diagonal: 3 pixels right and 4 down count as
    // 7.
    if (std::abs (p.x - mouseDownPosition.x) + std::abs (p.y - mouseDownPosition.y) < (float) kDragThreshold)
        return;

    if (e.mods.isLeftButtonDown())
    {
        // Grabbing a selected tile keeps the whole selection for a block move; grabbing an
        // unselected one drops the selection, so that tile goes alone.
        if (tile->isSelected() || tile->isCurrent())
            demoteCurrent();   // the selection goes along
        else
            clearSelection();
        rememberProgram();
        makeCurrent (index, false);
        selectTile (index, true);
        startTileDrag (tile);
        noteDraggedIndices();
    }
    // Set whichever button is down, so a right drag past the threshold also counts as begun, but
    // without a drag image or dragged indices.
    pressed = true;
    dragEndSwallowed = false;
    stopHover();
    repaint();
}

void SP_PatchViewLaderchart::dragWhilePressed (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).getPosition();
    const int start = (int) scrollBar.getCurrentRangeStart();
    // Adding getY() turns the position into the parent's coordinates: a view at y 30 starts to
    // scroll up once the pointer is more than 30 pixels above its own top. The scroll step is
    // still counted from the view's top, and p.y is negative here, so the start gets smaller.
    if (p.y + getY() < 0)
    {
        // Above the area's top: the view scrolls up, three pixels for each pixel beyond.
        setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
        setScrollStart ((double) (start + kAutoScrollFactor * p.y));
    }
    else if (p.y > getHeight())
        setScrollStart ((double) (start + kAutoScrollFactor * (p.y - getHeight())));
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);

    const auto screen = e.getScreenPosition();
    // The patches are exported before the system's drag starts, and a running one blocks both
    // steps, so further moves outside the window don't export again.
    if (isOutsideMainWindow (screen.x, screen.y) && ! isExternalDragRunning())
    {
        exportSelectionForDrag (dragIndices);
        startExternalDrag();
    }
}

void SP_PatchViewLaderchart::startTileDrag (LaderchartComponent* tile)
{
    // Scaling the alphas needs an alpha channel, which a snapshot of an opaque component may lack,
    // hence the conversion to ARGB.
    dragImage = tile->createComponentSnapshot (tile->getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    dragImage.multiplyAllAlphas (kDragImageAlpha);
    // The badge is drawn after the alphas were scaled, so the number stays fully opaque in the
    // bottom right corner of the faded tile.
    if (const int count = countSelected(); count > 1)
    {
        juce::Graphics g (dragImage);
        g.setColour (kCountRed);
        g.drawText (juce::String (count), dragImage.getWidth() - kBadgeWidth, dragImage.getHeight() - kBadgeHeight,
                    kBadgeWidth, kBadgeHeight, juce::Justification::centred, false);
    }

    setInternalDragActive (true);
    // The drag's source is the view's own: a target finds the view as its parent, and the view
    // ends the drag by deleting it. The dragged tile is the current one.
    auto* source = makeDragSource ({});
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging ({}, source, juce::ScaledImage (dragImage), false);
    deleteExtractTmpFolder();
}

void SP_PatchViewLaderchart::noteDraggedIndices()
{
    // Taken after mouseDrag has settled the selection, so the grabbed tile is in the list.
    // dragWhilePressed exports from it, and commitTilesToSet empties it.
    dragIndices = selectedIndices();
}

//==============================================================================
// Drops of a tile drag on the view.

float SP_PatchViewLaderchart::insertPositionFor (LaderchartComponent* dragged, LaderchartComponent* target) const
{
    // The mark lies just beyond the target, seen from the dragged tile: 2 over 5 gives 5.4, 5 over
    // 2 gives 1.6. An index below zero on either side gives no mark.
    const int a = indexOfTile (dragged), b = indexOfTile (target);
    if (a < 0 || b < 0)
        return LaderLayout::noInsertPosition;
    return a < b ? (float) b + 0.4f : (float) b - 0.4f;
}

void SP_PatchViewLaderchart::setInsertPosition (float p)
{
    insertPosition = p;
    repaint();
}

void SP_PatchViewLaderchart::itemDragMove (const SourceDetails& details)
{
    if (! writable)
    {
        setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
        return;
    }
    // The second test matters when the source component has been deleted: its weak reference is
    // then null and would equal a null getDragSource(). For a foreign drag `dragged` stays null.
    auto* dragged = details.sourceComponent.get() == getDragSource() && getDragSource() != nullptr ? currentTile() : nullptr;
    auto* target = tiles[tileIndexAt (details.localPosition.toFloat())];
    if (target != nullptr && target != dragged)
        setInsertPosition (insertPositionFor (dragged, target));
    else
        setInsertPosition (LaderLayout::noInsertPosition);
}

void SP_PatchViewLaderchart::itemDragExit (const SourceDetails&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setInsertPosition (LaderLayout::noInsertPosition);
}

void SP_PatchViewLaderchart::itemDropped (const SourceDetails& details)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // The same test as in itemDragMove. The drag state below is reset before the drop is judged,
    // so a refused drop ends the gesture too.
    const bool ownDrag = details.sourceComponent.get() == getDragSource() && getDragSource() != nullptr;
    pressed = false;
    setInternalDragActive (false);
    insertPosition = LaderLayout::noInsertPosition;
    auto* target = tiles[tileIndexAt (details.localPosition.toFloat())];
    // Only a tile of this view moves; a tree item or a list cell dropped here changes nothing.
    if (writable && target != nullptr && ownDrag)
        moveSelectedTiles (currentTile(), target);
    else
        repaint();
}

void SP_PatchViewLaderchart::moveSelectedTiles (LaderchartComponent* dragged, LaderchartComponent* target)
{
    if (presetArea || ! checkWritable())
        return;
    if (dragged == target)
    {
        repaint();
        return;
    }
    const int a = indexOfTile (dragged), b = indexOfTile (target);
    if (a < 0 || b < 0)
        return;

    // The editor's changes go back into the group before takeGroupIntoTiles reads it. In the other
    // order the tiles would hold older patches, and commitTilesToSet would write those over the
    // changes.
    resendEditBufferAndCC75();
    writeBackAfterMove();
    undoPointIfEditorModified();
    takeGroupIntoTiles();

    // Every selected tile, in its previous order, forms one block right after the target
    // (dragging forward) or right before it (dragging backward); the others keep their order.
    const int count = tiles.size();
    const bool after = a < b;
    // The half step keeps the split between two tiles, so each tile is visited by exactly one of
    // the two loops. Take six tiles with 1 and 2 selected and 1 dragged onto 4: pos is 4.5, the
    // first loop puts 0, 3, 4 into places 0 to 2, the second leaves 5 in place 5, and `first` is 4
    // - 2 + 1 = 3, which gives 0, 3, 4, 1, 2, 5.
    const double pos = b + (after ? 0.5 : -0.5);
    juce::Array<LaderchartComponent*> order;
    // Array::set appends when its index lies past the end, so the array needs its full length
    // before the second loop fills it from the back.
    order.resize (count);
    juce::Array<LaderchartComponent*> moved;
    int k1 = 0, k2 = 0;
    for (int j = 0; j < count && j < pos; ++j)
    {
        auto* tile = tiles.getUnchecked (j);
        if (tile->isSelected() || tile->isCurrent())
        {
            moved.add (tile);
            ++k1;
        }
        else
            order.set (j - k1, tile);
    }
    // This loop runs downwards, so each selected tile is inserted at k1, in front of those it
    // found before; that keeps the block in ascending order.
    for (int j = count - 1; j >= 0 && j > pos; --j)
    {
        auto* tile = tiles.getUnchecked (j);
        if (tile->isSelected() || tile->isCurrent())
        {
            moved.insert (k1, tile);
            ++k2;
        }
        else
            order.set (j + k2, tile);
    }
    const int first = b - k1 + (after ? 1 : 0);
    // The range spans the target and the former places of the moved tiles; slots outside it keep
    // their patch. In the example above it is 1 to 4. indexOfTile still answers with the old
    // places, because `tiles` is refilled afterwards.
    int lowest = b, highest = b;
    for (int m = 0; m < moved.size(); ++m)
    {
        order.set (first + m, moved.getUnchecked (m));
        const int previous = indexOfTile (moved.getUnchecked (m));
        lowest = juce::jmin (lowest, previous);
        highest = juce::jmax (highest, previous);
    }

    // Passing false empties the list without deleting the tiles, which are added back in their new
    // order.
    tiles.clearQuick (false);
    for (auto* tile : order)
        tiles.add (tile);
    for (int i = 0; i < tiles.size(); ++i)
        tiles.getUnchecked (i)->setIndex (i);

    clearSelection();
    rememberProgram();
    makeCurrent (b, true);
    // Must come before the commit, which overwrites the group's slots; writeRangeToDevice gets
    // this earlier state for comparison with the new one.
    const auto before = keepAreaBeforeChange();
    commitTilesToSet();
    placeTiles();
    repaint();
    if (sourceKind == PatchInfoFromTree::kPedalArea)
        writeRangeToDevice (lowest, highest, before.get());
    selectTile (b);
}

//==============================================================================
// Files from the desktop.

void SP_PatchViewLaderchart::fileDragMove (const juce::StringArray&, int x, int y)
{
    auto* tile = tiles[tileIndexAt ({ (float) x, (float) y })];
    if (tile == fileDropTile.getComponent())
        return;
    if (auto* old = fileDropTile.getComponent())
        old->setDropHighlight (false);
    if (tile != nullptr)
        tile->setDropHighlight (true);
    fileDropTile = tile;
    repaint();
}

void SP_PatchViewLaderchart::fileDragExit (const juce::StringArray&)
{
    if (auto* old = fileDropTile.getComponent())
        old->setDropHighlight (false);
    fileDropTile = nullptr;
    repaint();
}

// The answer is the last import's result, or 2 when no import was tried or the drop dialog was
// left without a slot.
int SP_PatchViewLaderchart::filesDropped (const juce::StringArray& files, int x, int y, bool onEditor)
{
    fileDragExit (files);
    auto* set = getShownSet();
    int target = -1;
    if (onEditor)
        target = getCurrentTileIndex();
    else
        target = tileIndexAt ({ (float) x, (float) y });
    if (set == nullptr || tiles[target] == nullptr || ! checkWritable())
        return 2;

    undoPointIfEditorModified();
    takeGroupIntoTiles();
    setImporting (true);
    int result = 2;
    bool applyAll = false, changed = false;
    int last = -1;
    for (auto& path : files)
    {
        // A modal dialog ran: the group may have gone, or another one be shown.
        if (set != getShownSet() || ! juce::isPositiveAndBelow (target, set->getCount()))
            break;
        if (! isInterestedInFile (path, false))
            continue;
        juce::String patchName, fileName;
        readDroppedFileNames (path, patchName, fileName);
        int slot = target;
        if (! applyAll && ! onEditor)
        {
            slot = askDropTarget (target, files.size(), patchName, fileName, applyAll);
            if (slot == -1)
            {
                // Leaving the dialog ends the loop and sets the answer to 2, but files imported
                // before it are still committed below.
                result = 2;
                break;
            }
        }
        if (set != getShownSet() || tiles[slot] == nullptr)
            break;
        result = importFileIntoSlot (path, slot);
        if (result == 0)
        {
            // The import changed the group's slot, not the tile. The tile is read back from it,
            // since the later commit writes each tile and would otherwise restore the old patch.
            auto* tile = tiles.getUnchecked (slot);
            tile->setPatchData (lockedCopyOf (*set->getPatch (slot)), true);
            tile->setIndex (slot);
            selectOnDeviceAfterDrop (slot);
            storeToSlot (slot, tile->getPatchName(), true, false);
            changed = true;
        }
        else
            repaint();
        last = slot;
        // Two files dropped on tile 3, the first sent to 7: with applyAll the second goes to 8,
        // without it the dialog is asked again starting from 4.
        target = applyAll ? slot + 1 : target + 1;
    }

    if (changed && set == getShownSet() && tiles[last] != nullptr)
    {
        commitTilesToSet();
        markUndoPoint();
        selectTile (last);
        clearSelection();
        makeCurrent (last, true);
        anchor = tiles[last];
    }
    setImporting (false);
    grabFocusIfFocused();
    repaint();
    return result;
}
} // namespace T913
