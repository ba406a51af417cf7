/*
 * Turns the library's folders and groups into tree items and carries out the commands that add to
 * or rearrange them. Items are made recursively from the DirectoryManager objects, and a command
 * works on the library first, then finds its item again by path, because a rebuild deletes the
 * items below the root. Copies enter through copyItemOnto, which picks the method by the kind of
 * the target. Group writes made here end in saveSetToFile.
 */
#include "library/SectionPatchTree.h"

#include "controller/ControllerCalls.h"
#include "base/Timeouts.h"
#include "controller/InstController.h"
#include "core/PatchSet.h"
#include "library/AreaNames.h"
#include "library/PatchCopy.h"
#include "library/SP_CreatePatchDlg.h"
#include "library/SP_TreeItemDirectory.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/GroupFileWriter.h"
#include "libraryfolders/LibraryFileOps.h"

// The PC library in the tree: its items built from the library folders, the new-folder and
// new-group commands, the copies onto its items and the writing of a group to its file.
namespace T913
{
//==============================================================================
void SectionPatchTree::fillPCRoot (SP_TreeItem* root)
{
    auto* library = getLibraryRoot();
    if (root == nullptr || library == nullptr)
        return;
    // This method only appends, so the root has to be empty: buildPCRootWhenRead comes here just
    // for an unbuilt root, and rebuildPCSubtree clears the items first. Folders go in before
    // groups, as on the levels below.
    for (auto* child : library->getChildren())
        addFolderItem (root, child);
    addGroupItems (root, library);
}

// Returns true once the root has its children, false for a null root or while the library is still
// being read. In the second case nothing is added yet, and the timer started here finishes the job
// through libraryReadTimerFired.
bool SectionPatchTree::buildPCRootWhenRead (SP_TreeItem* root)
{
    if (root == nullptr || root->areChildrenBuilt())
        return root != nullptr;
    auto* library = getLibraryRoot();
    // A setting of 200 puts the deadline 200 ms from now. A negative one counts as 0; without jmax
    // the cast would turn -1 into 4294967295.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, Timeouts::get().libraryReadWaitMs.load());
    if (library != nullptr && ! library->takeSubtreeReadsUntil (deadline))
    {
        startTimer (kLibraryReadTimer, kLibraryReadPollMs);
        return false;
    }
    stopTimer (kLibraryReadTimer);
    fillPCRoot (root);
    // Marked as built before it is opened: an opening reported to itemOpened comes back to this
    // method, which then returns at once instead of filling the root twice.
    root->setChildrenBuilt (true);
    root->setOpen (true);
    return true;
}

void SectionPatchTree::libraryReadTimerFired()
{
    auto* library = getLibraryRoot();
    if (library != nullptr && ! library->isSubtreeRead())
        return;
    // Stopped before the build, since buildPCRootWhenRead may start the same timer again and a
    // later stop would undo that.
    stopTimer (kLibraryReadTimer);
    // Built meanwhile by a rebuild, or the roots made anew: nothing is waiting any more.
    if (pcRoot != nullptr && ! pcRoot->areChildrenBuilt())
        buildPCRootWhenRead (pcRoot);
}

// The item gets the folder's name and path, not the DirectoryManager, so the copy and move methods
// look the folder up again by path. A folder A holding a folder B and a group G becomes A with B
// first and G after it. addSubItem makes the parent the owner of the item.
void SectionPatchTree::addFolderItem (juce::TreeViewItem* parent, DirectoryManager* folder)
{
    auto* item = new SP_TreeItemDirectory (this, DirectoryManager::getFolderName (folder), folder->getFolderPath(),
                                           this, itemIcons);
    parent->addSubItem (item);
    for (auto* child : folder->getChildren())
        addFolderItem (item, child);
    addGroupItems (item, folder);
}

void SectionPatchTree::addGroupItems (juce::TreeViewItem* parent, DirectoryManager* folder)
{
    // A group of a model the tree does not show stays in the library, only out of sight.
    for (auto* set : folder->getPatchSets())
    {
        const int flags = (int) set->getModelFlags();
        if (! isModelEnabled (flags))
            continue;
        auto* item = new SP_TreeItemFile (this, set->name, set->filePath, flags, this, itemIcons);
        // The item is given the library's own object. When a rescan makes the groups anew, the
        // items have to be rebuilt or given the new object, found by path.
        item->setPatchSet (set);
        parent->addSubItem (item);
    }
}

// Replaces everything below the root while the root item itself stays. Pointers to items below it
// are dead afterwards, so callers keep a path or a key across this call.
void SectionPatchTree::rebuildPCSubtree()
{
    if (pcRoot == nullptr)
        return;

    // The work area lets go of its library group and the keys are saved while the old items still
    // exist; clearSubItems deletes them.
    clearWorkAreaPatchSet();
    saveKeys();

    SP_TreeOpennessInfo openness;
    openness.takeFrom (*pcRoot);
    pcRoot->clearSubItems();
    fillPCRoot (pcRoot);
    pcRoot->setChildrenBuilt (true);
    openness.applyTo (*pcRoot);

    restoreKeys();
}

//==============================================================================
void SectionPatchTree::newFolderCommand (SP_TreeItem* item, bool selectNow)
{
    // A missing item or library ends the command silently; a folder that could not be created gets
    // a message.
    if (item == nullptr)
        return;
    auto* root = getLibraryRoot();
    if (root == nullptr)
        return;

    if (auto* folder = item->createNewFolder (root))
    {
        showItemByPath (folder->getFolderPath(), selectNow);
        repaint();
    }
    else
    {
        showMessage ("Dialog/CannotCreateNewDir");
    }
}

void SectionPatchTree::newPatchGroupCommand (SP_TreeItem* item, bool selectNow)
{
    if (item == nullptr)
        return;

    // With a current pedal the new group takes that pedal's model and no dialog appears. Without
    // one the user is asked, and an answer of 0 ends the command with nothing created.
    int modelFlags = 0;
    if (auto* current = getCurrentData())
    {
        modelFlags = current->getModelFlags();
    }
    else
    {
        // The dialog runs the message loop, where the tree may be rebuilt.
        const auto key = item->getPath();
        modelFlags = askNewPatchGroupModel();
        if (modelFlags == 0)
            return;
        item = T913::findItemByPath (rootItem.get(), key);
        if (item == nullptr)
            return;
    }

    // Fetched after the dialog, so that no library pointer is held across its message loop.
    auto* root = getLibraryRoot();
    if (root == nullptr)
        return;

    juce::String newPath;
    if (item->createNewPatchGroup (root, newPath, modelFlags) == nullptr)
    {
        showMessage ("Dialog/CannotCreateNewPatches");
        return;
    }

    // Showing the model rebuilds the roots: nothing of the items is used after it.
    ensureModelShown (modelFlags);
    showItemByPath (newPath, selectNow);
    repaint();
}

//==============================================================================
juce::String SectionPatchTree::copyTargetFileName (SP_TreeItem* source, const juce::String& folderPath)
{
    // Gives a bare file name, never a path, and an empty string for a source without a group to
    // copy. A group at "/Lib/Jazz/Solo.x" gives "Solo.x"; a pedal's area gets a group name unique
    // in the target folder, plus the extension of its model.
    if (source == nullptr)
        return {};
    const int kind = source->getKind();
    if (kind == SP_TreeItem::kUserArea || kind == SP_TreeItem::kPresetArea)
    {
        const int area = kind == SP_TreeItem::kUserArea ? 0 : 1;
        return uniqueAreaGroupName (area, folderPath, source->getModelFlags()) + "."
             + PatchManager::groupExtensionOf ((juce::uint32) source->getModelFlags());
    }
    if (kind == SP_TreeItem::kGroupFile || kind == SP_TreeItem::kOnlineSet)
        if (auto* set = source->getPatchSet())
            return set->filePath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return {};
}

// Copies the file at the group's path, for a pedal's area too, not the patches in memory. The new
// file then has to be imported into the library before it counts as copied.
bool SectionPatchTree::copyGroupFileInto (SP_TreeItem* targetFolder, SP_TreeItem* source, juce::String& newPath)
{
    auto* set = source != nullptr ? source->getPatchSet() : nullptr;
    if (targetFolder == nullptr || set == nullptr)
        return false;

    const int sourceKind = source->getKind();
    const auto folderPath = targetFolder->getPath();
    const auto name = copyTargetFileName (source, folderPath);
    const auto folder = libraryfiles::fileOfPath (folderPath);

    // The name comes from a file on disk: it must name an entry of the target folder and nothing
    // else. The copy never replaces a file, also not one that appears after the free-name check.
    juce::File copied;
    CopyResult why;
    // If either check fails, copied stays an empty File, and the method takes the same failure
    // path as for a copy that went wrong.
    if (folder.isDirectory() && libraryfiles::isPlainName (name))
        copied = libraryfiles::copyFileToFreeName (libraryfiles::fileOfPath (set->filePath), libraryfiles::childOf (folder, name),
                                                   [] (const juce::File& wanted) { return juce::File (uniqueFileName (wanted.getFullPathName())); },
                                                   &why);

    auto* root = getLibraryRoot();
    if (copied == juce::File() || root == nullptr || ! targetFolder->importFile (root, copied.getFullPathName()))
    {
        // A copy that the folder cannot list would lie there unseen: it goes again.
        if (copied != juce::File())
            copied.deleteFile();
        showFailure ("Dialog/CannotDropPatches", why);
        return false;
    }

    if (sourceKind == SP_TreeItem::kUserArea || sourceKind == SP_TreeItem::kPresetArea)
        nameAreaCopyAfterItsFile (copied);

    // Set on success alone; after a failure the caller's path is as it was.
    newPath = copied.getFullPathName();
    return true;
}

// Has to run after the import, because the group is found in the library by the path of the copy.
// A file "Live 2.x" gives the group the name "Live 2". If the save fails the old name returns, so
// that memory and file agree.
void SectionPatchTree::nameAreaCopyAfterItsFile (const juce::File& copied)
{
    auto* root = getLibraryRoot();
    if (auto* made = root != nullptr ? root->findPatchSetInTree (copied.getFullPathName()) : nullptr)
    {
        const auto oldName = made->name;
        made->name = copied.getFileNameWithoutExtension();
        if (! saveSet (made, false))
            made->name = oldName;   // the file keeps the name it was copied with
    }
}

bool SectionPatchTree::copyFolderItemInto (SP_TreeItem* targetFolder, SP_TreeItem* sourceFolder, juce::String& newPath)
{
    if (targetFolder == nullptr || sourceFolder == nullptr)
        return false;
    auto* folder = libraryitems::folderAt (getLibraryRoot(), targetFolder->getPath());
    if (folder == nullptr)
        return false;

    bool copied = false;
    CopyResult why;
    {
        // The copy rescans the target folder: every group below it is made anew.
        LibraryChange change (*this);
        copied = folder->copyFolderInto (sourceFolder->getPath(), newPath, &why);
    }
    // The LibraryChange has ended by now, so the message box's loop does not run inside it.
    if (! copied)
        showFailure ("Dialog/CannotDropDir", why);
    return copied;
}

// Without a reference the folder goes to index 0; a reference that cannot be found gives -1.
// Results 1 and 3 are reported to the user here, the others are left to the caller.
int SectionPatchTree::moveFolderItemInto (SP_TreeItem* targetFolder, SP_TreeItem* sourceFolder, juce::String& newPath,
                                          SP_TreeItem* reference, bool after)
{
    if (targetFolder == nullptr || sourceFolder == nullptr)
        return 1;
    auto* folder = libraryitems::folderAt (getLibraryRoot(), targetFolder->getPath());
    if (folder == nullptr)
        return 1;

    int index = 0;
    if (reference != nullptr)
    {
        index = -1;
        if (auto* parent = reference->getParentItem())
        {
            int count = 0;
            for (int i = 0; i < parent->getNumSubItems(); ++i)
            {
                auto* sibling = dynamic_cast<SP_TreeItem*> (parent->getSubItem (i));
                if (sibling == reference)
                {
                    index = count + (after ? 1 : 0);
                    break;
                }
                // The index counts folders alone and leaves out the one being moved. With A, B, C,
                // D and A moved after C, just B is counted before C, so the index is 1 + 1 = 2:
                // between C and D once A is gone.
                if (sibling != nullptr && sibling != sourceFolder && sibling->getKind() == SP_TreeItem::kFolder)
                    ++count;
            }
        }
    }

    // Copied before the change begins, so that the source item is not needed while the items are
    // being replaced.
    const auto sourcePath = sourceFolder->getPath();
    int result = 1;
    CopyResult why;
    {
        LibraryChange change (*this);
        result = folder->placeFolderAt (sourcePath, newPath, index, &why);
    }
    if (result == 1 || result == 3)
        showFailure ("Dialog/CannotDropDir", why);
    return result;
}

void SectionPatchTree::copyPatchesIntoArea (SP_TreeItem* targetArea, SP_TreeItem* source)
{
    auto* target = targetArea != nullptr ? targetArea->getPatchSet() : nullptr;
    auto* from = source != nullptr ? source->getPatchSet() : nullptr;
    if (target == nullptr || from == nullptr)
        return;
    // Patch by patch, converted to the area's model; the area's own owner, indices and grid sizes
    // stay.
    copyAllPatches (controller, target, from);
    saveSet (target, false);
}

// A folder or the library root takes the copy itself. A group file passes it to its parent, so the
// copy lands beside that group and does not replace it. A preset area and the remaining kinds
// refuse.
bool SectionPatchTree::copyItemOnto (SP_TreeItem* source, SP_TreeItem* target, juce::String& newPath)
{
    if (source == nullptr || target == nullptr)
        return false;

    // The copies show their failures in message boxes, whose loops may rebuild the tree: the
    // target's kind is taken first.
    const int targetKind = target->getKind();
    bool result = false;

    auto copyInto = [&] (SP_TreeItem* folder)
    {
        return source->isFolder() ? copyFolderItemInto (folder, source, newPath)
                                  : copyGroupFileInto (folder, source, newPath);
    };

    switch (targetKind)
    {
        case SP_TreeItem::kFolder:
        case SP_TreeItem::kPcRoot:
            result = copyInto (target);
            break;

        case SP_TreeItem::kGroupFile:
            if (auto* parent = dynamic_cast<SP_TreeItem*> (target->getParentItem()))
                result = copyInto (parent);
            break;

        case SP_TreeItem::kUserArea:
            // A folder is refused at once; a group goes to the area's pedal.
            return copyOntoUserArea (source, target);

        default:
            break;
    }

    // Sent even when nothing was copied. It tests the kind taken at the start, since the target
    // item may be gone by now.
    if (targetKind != SP_TreeItem::kUserArea && targetKind != SP_TreeItem::kPresetArea)
        calls().sendProgram127();
    return result;
}

//==============================================================================
bool SectionPatchTree::saveSet (PatchSet* set, bool postUpdate)
{
    return set != nullptr && saveSetToFile (set, set->filePath, postUpdate);
}

// The path may differ from the group's own, which stays unchanged. A failed write is logged
// without a message box, so the caller has to act on the result, as nameAreaCopyAfterItsFile does.
bool SectionPatchTree::saveSetToFile (PatchSet* set, const juce::String& path, bool postUpdate)
{
    if (set == nullptr)
        return false;

    const auto written = libraryfiles::writeGroupFile (*set, path);
    if (written.failed())
        juce::Logger::writeToLog ("Tree: the patch group could not be written (" + path + "): " + written.getErrorMessage());

    // Posted after a failed write as well; the result does not depend on it.
    if (postUpdate)
        controller.postUpdate (UiMask::kPatchView);
    return written.wasOk();
}
} // namespace T913
