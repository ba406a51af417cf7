/*
 * Turns drags over the library tree into moves, copies and reorderings of its items, and takes
 * patches dragged in from the patch views. While the pointer moves, itemDragMove sets either an
 * insert marker beside a row or a highlight on a row; for a tree item, itemDropped follows the
 * marker if there is one and otherwise the row under the pointer. dragInProgress, insertTargetItem
 * and dropHighlightItem carry the state between these calls. Item pointers may not outlast a
 * rebuild of the tree, so paths are taken before steps that can cause one and looked up
 * afterwards. A drag that leaves the main window is handed to the desktop by mouseDrag.
 */
#include "library/SectionPatchTree.h"

#include "base/AppPaths.h"
#include "controller/ControllerCalls.h"
#include "base/ModelFamily.h"
#include "base/ModelTables.h"
#include "base/TextHelpers.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "guiservices/UiMessages.h"
#include "guiservices/YCursors.h"
#include "library/SP_TreeItemDirectory.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/LibraryFileOps.h"
#include "views/ExternalFileDrag.h"
#include "views/PatchViewListeners.h"
#include "views/SortTable.h"

#include <typeinfo>

// Drag and drop onto the tree: tree items moved, copied and reordered, the views' patches taken
// for the store, the three placement rules, and the end of a drag that a pedal event interrupts.
namespace T913
{
namespace
{
// Reads the item without a null check, so callers test their pointers first, as the placement
// rules below do.
juce::uint32 flagsOf (const SP_TreeItem* item)
{
    return (juce::uint32) item->getModelFlags();
}

bool placeable (const SP_TreeItem* source, const SP_TreeItem* target)
{
    return canPlacePatchesInto ((juce::uint32) source->getModelFlags(), (juce::uint32) target->getModelFlags());
}

// The kinds that can be placed beside another group. Folders are handled separately by the
// callers, and kOnlineSetMissing is left out, so such an item gets no insert marker and can only
// be dropped onto a row, where dropTreeItem downloads it first.
bool isGroupKind (int kind)
{
    return kind == SP_TreeItem::kGroupFile || kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea
        || kind == SP_TreeItem::kOnlineSet;
}

/** The patch view whose drag source this is: the source's nearest ancestor that is one. */
ViewDragAndDropListener* patchViewOf (juce::Component* source)
{
    // The walk starts at the parent, so the source itself is never the answer; a null source gives
    // null.
    for (auto* c = source != nullptr ? source->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* view = dynamic_cast<ViewDragAndDropListener*> (c))
            return view;
    return nullptr;
}

// Recognised by the table's model, because the list box is a plain JUCE class. Such a box need not
// be a direct child of its patch view, which is why callers pair this test with patchViewOf.
bool isSortTableListBox (juce::Component* source)
{
    auto* box = dynamic_cast<juce::TableListBox*> (source);
    return box != nullptr && dynamic_cast<SortTable*> (box->getModel()) != nullptr;
}

/** A whole copy of the file into the folder under `name` or the next free one, never replacing
    anything; File() when it could not be made, the reason in `why`. */
juce::File copyIntoFolder (const juce::File& file, const juce::File& folder, const juce::String& name, CopyResult& why)
{
    return libraryfiles::copyFileToFreeName (file, libraryfiles::childOf (folder, name),
                                             [] (const juce::File& wanted) { return juce::File (uniqueFileName (wanted.getFullPathName())); },
                                             &why);
}

// The drag image's class is private to JUCE and cannot be named in a cast, so its run-time type
// name is searched instead. The null test must come first, since typeid on a dereferenced null
// pointer throws.
bool isDragImage (juce::Component* c)
{
    return c != nullptr && juce::String (typeid (*c).name()).contains ("DragImageComponent");
}

/** JUCE's image of the running drag: a child of the container, or a window of its own when the
    drag may leave the program's windows. */
juce::Component* findDragImage (juce::DragAndDropContainer* container)
{
    if (container == nullptr || ! container->isDragAndDropActive())
        return nullptr;
    // The container's own children are searched before the desktop windows. The pointer found
    // remains JUCE's, and callers use it at once rather than keep it.
    if (auto* component = dynamic_cast<juce::Component*> (container))
        for (int i = component->getNumChildComponents(); --i >= 0;)
            if (isDragImage (component->getChildComponent (i)))
                return component->getChildComponent (i);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (isDragImage (desktop.getComponent (i)))
            return desktop.getComponent (i);
    return nullptr;
}
} // namespace

//==============================================================================
bool SectionPatchTree::canDropItemOn (SP_TreeItem* d, SP_TreeItem* t)
{
    // Besides targets that cannot be written or take no groups, this refuses a drop onto the
    // item's present parent, which would change nothing, and a drop into the item's own subtree,
    // which would put a folder inside itself.
    if (d == nullptr || t == nullptr || ! t->isWritable() || ! t->acceptsPatchGroups() || d == t
        || d->getParentItem() == t || t->isInside (d)
        || (d->getKind() == SP_TreeItem::kGroupFile && t->getKind() == SP_TreeItem::kGroupFile))
        return false;

    const int dk = d->getKind(), tk = t->getKind();
    // Siblings have rules of their own. A preset area dropped on the user area beside it needs a
    // shared model and returns here, so the wider placeable test at the end is not tried for that
    // pair.
    if (d->getParentItem() == t->getParentItem())
    {
        if (dk == SP_TreeItem::kGroupFile && tk == SP_TreeItem::kFolder)   return true;
        if (dk == SP_TreeItem::kFolder && tk == SP_TreeItem::kFolder)      return true;
        if (dk == SP_TreeItem::kFolder && tk == SP_TreeItem::kGroupFile)   return false;
        if (dk == SP_TreeItem::kPresetArea && tk == SP_TreeItem::kUserArea) return shareModel (flagsOf (d), flagsOf (t));
    }
    if (dk == SP_TreeItem::kFolder && tk == SP_TreeItem::kUserArea)
        return false;
    if (tk != SP_TreeItem::kUserArea)
        return true;
    // Only user areas get this far. A group file dropped on one passes if the two share a model,
    // or failing that if its patches can be placed into the target's model.
    return shareModel (flagsOf (d), flagsOf (t)) || placeable (d, t);
}

// The rule for pasting, looser than the one for dropping: the item's present parent is accepted,
// since a paste there adds a copy beside the original.
bool SectionPatchTree::canPasteItemInto (SP_TreeItem* c, SP_TreeItem* t)
{
    if (c == nullptr || t == nullptr || ! t->isWritable() || ! t->acceptsPatchGroups() || c == t
        || (c->getKind() == SP_TreeItem::kGroupFile && t->getKind() == SP_TreeItem::kGroupFile))
        return false;

    const int ck = c->getKind(), tk = t->getKind();
    // The model test comes before the sibling rules, so a preset area pasted into a neighbouring
    // user area of another model is decided by placeable, while one that shares the model goes on
    // and is accepted further down.
    if (tk == SP_TreeItem::kUserArea && ! shareModel (flagsOf (c), flagsOf (t)))
        return placeable (c, t);
    if (c->getParentItem() != t->getParentItem())
        return true;
    if (ck == SP_TreeItem::kGroupFile && tk == SP_TreeItem::kFolder)    return true;
    if (ck == SP_TreeItem::kFolder && tk == SP_TreeItem::kFolder)       return true;
    if (ck == SP_TreeItem::kGroupFile && tk == SP_TreeItem::kGroupFile) return false;
    if (ck == SP_TreeItem::kFolder && tk == SP_TreeItem::kGroupFile)    return false;
    if (ck == SP_TreeItem::kPresetArea && tk == SP_TreeItem::kUserArea) return true;
    if (ck == SP_TreeItem::kUserArea && tk == SP_TreeItem::kPresetArea) return false;
    return true;
}

// The rule for patches rather than whole groups. Here s is the item the patches come from; with
// none there is no model to compare, so the target's own acceptance is enough.
bool SectionPatchTree::canDropPatchesOn (SP_TreeItem* s, SP_TreeItem* t)
{
    if (t == nullptr || ! t->acceptsPatches() || t == s)
        return false;
    if (s == nullptr)
        return true;
    return shareModel (flagsOf (s), flagsOf (t)) || placeable (s, t);
}

//==============================================================================
bool SectionPatchTree::isPatchViewSource (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    if (source == nullptr)
        return false;
    if (dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent()) != nullptr)
        return true;
    return isSortTableListBox (source) && patchViewOf (source) != nullptr;
}

juce::Point<int> SectionPatchTree::dragPointInPanel (const SourceDetails& details) const
{
    // JUCE gives localPosition relative to the drop target, which is this panel, so no conversion
    // is needed here. Code that needs tree coordinates subtracts the tree view's position itself.
    return details.localPosition;
}

// JUCE asks this to decide whether the panel receives the drag's moves and its drop. It also has
// side effects: the cursor goes back to normal, and a patch view that is the source's direct
// parent is told that its drag is over another target.
bool SectionPatchTree::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == nullptr)
        return false;
    if (source == treeView.get())
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return true;
    }
    if (auto* view = dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent()))
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        view->dragOverForeignTarget();
        return true;
    }
    return isSortTableListBox (source) && patchViewOf (source) != nullptr;
}

void SectionPatchTree::itemDragMove (const SourceDetails& details)
{
    // True from the first move over the panel, so the clean-up below runs once per drag. mouseDrag
    // and requestDragCancel do nothing useful until this flag is set.
    if (! dragInProgress)
    {
        // Files handed out to the desktop by an earlier drag go.
        deleteExtractTmpFolder();
        dragInProgress = true;
    }
    if (treeView == nullptr || rootItem == nullptr)
        return;

    const auto p = dragPointInPanel (details);
    const bool fromTree = details.sourceComponent.get() == treeView.get();
    auto* selected = getSelectedItem();

    // An insert position is tried first for groups and folders dragged within the tree; only when
    // there is none does the row under the pointer become the target.
    if (fromTree && selected != nullptr && (isGroupKind (selected->getKind()) || selected->getKind() == SP_TreeItem::kFolder))
    {
        // Areas and online sets are placed among the group files as one of them.
        const int kind = selected->getKind();
        if (kind != SP_TreeItem::kFolder)
            selected->setKind (SP_TreeItem::kGroupFile);
        SP_TreeItem* reference = nullptr;
        // The search reads the item's kind, which is why it was changed just above. The real kind
        // has to be put back straight after the call, before any return, or an area would be taken
        // for a group file from then on.
        const int answer = rootItem->findDropInsertPosition (selected, reference, p.x - treeView->getX(),
                                                             p.y - treeView->getY(), 5, 0);
        selected->setKind (kind);

        if (answer != 0 && reference != nullptr)
        {
            // Marker and row are compared with those already shown, so small pointer moves within
            // the same gap cause no repaint. The old marker is cleared without forgetting its
            // item, because the new reference replaces it two lines on.
            if (reference != insertTargetItem.get() || reference->getDropInsertMarker() != answer)
            {
                clearInsertMarker (false);
                reference->setDropInsertIndex (answer);
                insertTargetItem = reference;
            }
            // Marker and highlight exclude each other. Forgetting the highlighted row also means
            // it is judged afresh when the pointer comes back to it.
            clearDropHighlight (true, true);
            return;
        }
        clearInsertMarker (true);
    }

    auto* target = itemAt (p.y);
    if (target == nullptr)
    {
        clearDropHighlight (true, true);
        return;
    }
    // The row is remembered even when the drop is not allowed, so a refused row is not tested
    // again on every move across it.
    if (target == dropHighlightItem.get())
        return;

    bool allowed = false;
    if (fromTree)
        allowed = canDropItemOn (selected, target);
    else if (isPatchViewSource (details))
        allowed = canDropPatchesOn (selected, target);

    clearDropHighlight (false, true);
    if (allowed)
        target->setDropHighlight (true);
    dropHighlightItem = target;
    treeView->repaint();
}

// Only the marks go. dragInProgress stays set because the drag itself continues outside the panel,
// and mouseDrag needs it to hand the drag to the desktop.
void SectionPatchTree::itemDragExit (const SourceDetails&)
{
    clearDropHighlight (true, true);
    clearInsertMarker (true);
}

// With forget false the remembered item is kept, for a caller about to overwrite it; its highlight
// is switched off in either case.
void SectionPatchTree::clearDropHighlight (bool forget, bool repaintNow)
{
    if (auto* item = dropHighlightItem.get())
        item->setDropHighlight (false);
    if (forget)
        dropHighlightItem = nullptr;
    if (repaintNow)
    {
        if (treeView != nullptr)
            treeView->repaint();
        repaint();
    }
}

// This resets the marker on the item itself to 0, so the side, before or after, must be read from
// the reference before calling it.
void SectionPatchTree::clearInsertMarker (bool forget)
{
    if (auto* item = insertTargetItem.get())
        item->setDropInsertIndex (0);
    if (forget)
        insertTargetItem = nullptr;
    if (treeView != nullptr)
        treeView->repaint();
    repaint();
}

void SectionPatchTree::itemDropped (const SourceDetails& details)
{
    // The drop ends the drag; the release that follows may not reach the panel, whose rows the
    // drop rebuilds.
    dragInProgress = false;
    clearDropHighlight (true, true);
    const auto p = dragPointInPanel (details);

    if (details.sourceComponent.get() == treeView.get())
    {
        auto* dragged = getSelectedItem();
        // A marker left by the last move takes precedence over the row under the pointer.
        if (auto* reference = insertTargetItem.get(); reference != nullptr && dragged != nullptr)
        {
            const int kind = dragged->getKind();
            if (isGroupKind (kind))
            {
                // moveGroupBeside reads the side from the marker and then clears it, so the marker
                // must still be set here.
                moveGroupBeside (dragged, reference);
                repaint();
            }
            else if (kind == SP_TreeItem::kFolder)
            {
                const bool after = reference->getDropInsertMarker() == 1;
                // Copied as a string because the move may rebuild the tree and leave the dragged
                // pointer stale; the deletion below finds the item again by this path.
                const auto draggedPath = dragged->getPath();
                juce::String newPath;
                const int result = moveFolderItemInto (dynamic_cast<SP_TreeItem*> (reference->getParentItem()), dragged,
                                                       newPath, reference, after);
                clearInsertMarker (true);
                // On result 0 the folder stands in its new place and the original is removed here.
                // On 2 the new place is shown but nothing is deleted. Other results leave the tree
                // as it is.
                if (result == 0)
                    deleteItem (T913::findItemByPath (rootItem.get(), draggedPath), false, true);
                if (result == 0 || result == 2)
                {
                    showItemByPath (newPath, true);
                    repaint();
                }
            }
            else
            {
                clearInsertMarker (true);
            }
            return;
        }
        clearInsertMarker (true);
        dropTreeItem (dragged, p.y);
        return;
    }

    clearInsertMarker (true);
    if (isPatchViewSource (details))
        if (auto* view = patchViewOf (details.sourceComponent.get()))
        {
            juce::Array<int> indices;
            view->getDraggedPatchIndices (indices);
            storeDroppedPatches (indices, p.y);
        }
}

// Carries out a drop onto a row. A folder or group file dropped outside a user area is copied and
// its original deleted; areas and online sets are only copied. Steps that can wait or rebuild the
// tree are followed by a new lookup.
void SectionPatchTree::dropTreeItem (SP_TreeItem* dragged, int y)
{
    auto* target = itemAt (y);
    if (! canDropItemOn (dragged, target))
        return;

    // In this mode, items for which globalModeKeepsAreas holds are not moved at all: the user gets
    // a message naming the selected device model, and the drop ends before anything is copied.
    if (calls().modeBit1000() == 1 && globalModeKeepsAreas ((juce::uint32) dragged->getModelFlags()))
    {
        juce::String name = calls().getModelName ((juce::uint32) calls().getSelectedDeviceModel());
        UiMessages::showGlobalModeMessage (name);
        return;
    }

    if (dragged->getKind() == SP_TreeItem::kOnlineSetMissing)
    {
        // An online set not downloaded yet comes down first, then goes as a downloaded one.
        const juce::WeakReference<SP_TreeItem> alive (dragged);
        const auto path = target->getPath();
        downloadOnlineSet (dragged);
        repaint();
        dragged = alive.get();
        target = T913::findItemByPath (rootItem.get(), path);
        if (dragged == nullptr || target == nullptr || dragged->getKind() != SP_TreeItem::kOnlineSet)
            return;
    }

    // The boxes below run the message loop: the items are looked up again afterwards.
    const auto draggedPath = dragged->getPath();
    const auto targetPath = target->getPath();
    const int draggedKind = dragged->getKind();
    const int targetKind = target->getKind();
    // The captures by reference let this write the fresh pointers back into dragged and target. A
    // false result means one of them no longer exists, and the caller must stop.
    auto lookUp = [this, &dragged, &target, &draggedPath, &targetPath]
    {
        dragged = T913::findItemByPath (rootItem.get(), draggedPath);
        target = T913::findItemByPath (rootItem.get(), targetPath);
        return dragged != nullptr && target != nullptr;
    };

    if (targetKind == SP_TreeItem::kUserArea)
    {
        // A user area is only written after the dialog is confirmed and the device check passes; a
        // 0 from either ends the drop. The lookups sit between the calls so that none of them
        // receives a pointer from before the previous one.
        if (calls().showDialog (7) == 0 || ! lookUp())
            return;
        selectAndShowItem (target);
        // Every group written into a pedal passes its firmware check first, whatever its kind.
        if (! lookUp() || calls().checkPatchSetForDevice (dragged->getModelFlags(), dragged->getPatchSet()) == 0
            || ! lookUp())
            return;
    }

    juce::String newPath;
    if (draggedKind == SP_TreeItem::kFolder || draggedKind == SP_TreeItem::kGroupFile)
    {
        const bool copied = copyItemOnto (dragged, target, newPath);
        // Deletion depends on a successful copy, so a failed one leaves the original in place. A
        // copy into a user area never removes the library item.
        if (targetKind != SP_TreeItem::kUserArea && copied)
        {
            // A library item moves: its copy stays, the item goes (a Temporary file stays too).
            calls().lockFocus();
            deleteItem (T913::findItemByPath (rootItem.get(), draggedPath), false, true);
            showItemByPath (newPath, true);
            calls().unlockFocus();
            repaint();
        }
        calls().workAreaResetHistory();
    }
    else if (draggedKind == SP_TreeItem::kUserArea || draggedKind == SP_TreeItem::kPresetArea
             || draggedKind == SP_TreeItem::kOnlineSet)
    {
        const bool copied = copyItemOnto (dragged, target, newPath);
        if (targetKind == SP_TreeItem::kPcRoot || targetKind == SP_TreeItem::kFolder || targetKind == SP_TreeItem::kGroupFile)
        {
            calls().lockFocus();
            // When the copy failed there is no new item to show, so the target is shown instead.
            showItemByPath (copied ? newPath : targetPath, true);
            calls().unlockFocus();
            repaint();
        }
    }
}

//==============================================================================
bool SectionPatchTree::moveGroupBeside (SP_TreeItem* dragged, SP_TreeItem* reference)
{
    if (dragged == nullptr || reference == nullptr)
        return false;
    // Read before clearInsertMarker, which sets the marker to 0 and would turn every "after" into
    // "before".
    const bool after = reference->getDropInsertMarker() == 1;
    clearInsertMarker (true);

    auto* set = dragged->getPatchSet();
    const auto sourceFile = libraryfiles::fileOfPath (set != nullptr ? set->filePath : juce::String());
    if (! sourceFile.existsAsFile())
        return false;

    const auto referencePath = reference->getPath();
    // The folder comes from the reference, not the dragged item: a reference at Library/Jazz/A
    // puts the group into Library/Jazz.
    const auto targetFolder = juce::File (referencePath).getParentDirectory();
    // A pedal's area lands as "User Area nnn" / "Preset Area nnn", as when it is dropped onto a
    // folder, never under the name of the Temporary file it was read into.
    const bool isArea = dragged->getKind() == SP_TreeItem::kUserArea || dragged->getKind() == SP_TreeItem::kPresetArea;
    const auto copyName = isArea ? copyTargetFileName (dragged, targetFolder.getFullPathName()) : sourceFile.getFileName();
    // Checked before the focus is locked and before any file is touched, so this return has
    // nothing to undo.
    if (! libraryfiles::isPlainName (copyName))
        return false;

    const bool movesLibraryFile = dragged->getKind() == SP_TreeItem::kGroupFile && ! isTemporaryFileItem (dragged);
    const auto draggedPath = dragged->getPath();

    clearWorkAreaPatchSet();
    // From here on each way out has to unlock the focus once, either through fail or just before
    // returning true.
    calls().lockFocus();
    auto* root = getLibraryRoot();
    auto* folder = root != nullptr ? root->findFolder (targetFolder.getFullPathName()) : nullptr;
    auto* referenceSet = reference->getPatchSet();
    auto fail = [this]
    {
        calls().unlockFocus();
        return false;
    };
    if (folder == nullptr || referenceSet == nullptr)
    {
        showMessage ("Dialog/CannotDropPatches");
        return fail();
    }

    // Areas and Temporary files do not take this shortcut even if their file lies in the same
    // folder, since for them a copy is wanted.
    if (movesLibraryFile && sourceFile.getParentDirectory() == targetFolder)
    {
        // Within its own folder the group only changes its place, under its own name: nothing
        // is copied, nothing can be lost.
        forgetItem (dragged);
        folder->movePatchSetBeside (set, referenceSet, after);
        showItemByPath (draggedPath, true);
        calls().unlockFocus();
        return true;
    }

    // The copy is made whole and listed beside the reference first; a library group leaves its
    // folder only after that, so that a failure leaves it where it was.
    CopyResult why;
    const auto placed = copyIntoFolder (sourceFile, targetFolder, copyName, why);
    // Two steps can fail, making the copy and listing it. Only after the second can there be a
    // file to take away again.
    if (placed == juce::File() || ! folder->insertPatchSetFileBeside (referenceSet, placed.getFullPathName(), after))
    {
        if (placed != juce::File())
            placed.deleteFile();   // a copy the folder cannot list would lie there unseen
        showFailure ("Dialog/CannotDropPatches", why);
        showItemByPath (movesLibraryFile ? draggedPath : referencePath, true);
        return fail();
    }

    if (movesLibraryFile)
    {
        // No message loop ran since the drop, and no rebuild: the item is the dragged one still.
        forgetItem (dragged);
        if (! dragged->removeFromLibrary (root, true))
        {
            // Copied, but the original stays beside its copy: the user is told.
            juce::Logger::writeToLog ("Tree: the moved group's original could not be deleted: " + draggedPath);
            showMessage ("Dialog/CannotDeletePatches");
        }
    }

    if (isArea)
        nameAreaCopyAfterItsFile (placed);
    showItemByPath (placed.getFullPathName(), true);
    calls().unlockFocus();
    return true;
}

//==============================================================================
void SectionPatchTree::requestDragCancel()
{
    if (dragInProgress && ! isTimerRunning (kDragCancelTimer))
        startTimer (kDragCancelTimer, 1);
}

void SectionPatchTree::timerCallback (int timerId)
{
    if (timerId == kLibraryReadTimer)
        libraryReadTimerFired();
    if (timerId != kDragCancelTimer)
        return;
    // JUCE timers repeat until stopped, and one request should cancel once. The drag may also have
    // ended by a drop in the meantime, which the next test catches.
    stopTimer (kDragCancelTimer);
    if (! dragInProgress)
        return;
    // JUCE's drag image ends its drag without a drop on Escape; it stays JUCE's to delete.
    if (auto* image = findDragImage (juce::DragAndDropContainer::findParentDragContainerFor (this)))
    {
        // The panel's own state is cleared before the key is sent, because the key ends the drag
        // and the image must not be used after it.
        dragInProgress = false;
        dropHighlightItem = nullptr;
        fileDropHighlightItem = nullptr;
        image->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}
} // namespace T913

namespace T913
{
//==============================================================================
void SectionPatchTree::mouseDrag (const juce::MouseEvent& e)
{
    auto* content = treeView != nullptr ? treeView->getViewport()->getViewedComponent() : nullptr;
    auto* window = getTopLevelComponent();
    const auto screen = e.getScreenPosition();
    if (! dragInProgress || window == nullptr || ! isOutsideMainWindow (window->getScreenBounds(), screen.x, screen.y))
    {
        if (content != nullptr)
            content->setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }
    // One drag to the desktop per gesture, however often the pointer moves meanwhile.
    if (externalDragRunning)
        return;

    juce::String path;
    // The file is prepared only once the pointer is outside. If that fails, the no-drop cursor
    // shows it, and the next move tries again because externalDragRunning is still false.
    if (! prepareDragOutFile (path))
    {
        if (content != nullptr)
            content->setMouseCursor (*YCursors::getInstance()->getNoDropCursor());
        return;
    }

    // Both flags are set before the drag starts, so that the callback, whenever it comes, is the
    // last to write them.
    externalDragRunning = true;
    calls().setExternalDragActive (true);
    if (auto* image = findDragImage (juce::DragAndDropContainer::findParentDragContainerFor (this)))
        image->setVisible (false);
    ExternalFileDrag::get().start (juce::StringArray (path), true, this,
        [safe = juce::Component::SafePointer<SectionPatchTree> (this)]
        {
            if (safe == nullptr)
                return;
            safe->calls().setExternalDragActive (false);
            safe->externalDragRunning = false;
        });
}
} // namespace T913
