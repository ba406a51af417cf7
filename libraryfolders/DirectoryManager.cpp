/*
 * Keeps a tree of library folders in step with the disk, each node owning its child nodes and the
 * patch groups of its folder. rescan rebuilds the nodes below a folder, handing the groups already
 * read to the new nodes, and then applies the order file. Methods that add, move or rename a
 * folder therefore change the child list, write the order with saveOrder and only then rescan, or
 * the new order would be lost. Copies are made whole in a work folder before they are put in
 * place.
 */
#include "libraryfolders/DirectoryManager.h"

#include "base/AppPaths.h"
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"

namespace T913
{
namespace
{
const juce::String& separator()
{
    static const juce::String text (juce::File::getSeparatorString());
    return text;
}

juce::String lastComponent (const juce::String& path)
{
    // A path without a separator comes back whole.
    return path.fromLastOccurrenceOf (separator(), false, false);
}

/** The Temporary area's "CopyWork": every folder copy passes through it and removes it after. */
juce::File copyWorkFolder()
{
    const auto temporary = AppPaths::getTemporaryFolder (true);
    return temporary == juce::File() ? juce::File() : libraryfiles::childOf (temporary, "CopyWork");
}

void deleteCopyWork()
{
    const auto work = copyWorkFolder();
    // Without a temporary folder there is nothing to delete. The false argument keeps the deletion
    // from following symbolic links.
    if (work != juce::File())
        work.deleteRecursively (false);
}
} // namespace

DirectoryManager::DirectoryManager() = default;

DirectoryManager::~DirectoryManager()
{
    children.clear();
    readGroups().clear();
}

// Makes a node that shares this folder's group readers and inserts it at index; a negative index
// appends. It neither touches the disk nor reads groups: the caller creates the folder or scans
// the node.
DirectoryManager* DirectoryManager::addChild (const juce::String& path, int index)
{
    auto* child = new DirectoryManager();
    child->parent = this;
    child->folderPath = path;
    child->setGroupReaders (getGroupReaders());
    children.insert (index, child);
    return child;
}

void DirectoryManager::takeSubtreeGroups (KeptGroups& kept)
{
    for (auto* child : children)
        child->takeSubtreeGroups (kept);
    auto& sets = readGroups();
    // Groups are filed under the folder part of their path: "/lib/A/x" goes under "/lib/A", the
    // key that rescanFrom looks up.
    for (auto* set : sets)
        kept[set->filePath.upToLastOccurrenceOf (separator(), false, false)].add (set);
    // false empties the list without deleting: the groups now belong to kept.
    sets.clear (false);
}

// Replaces all nodes below this one, so DirectoryManager pointers to them are invalid afterwards;
// look them up again by path with findFolder. This node itself stays.
void DirectoryManager::rescan()
{
    // The groups read before anywhere below, by folder: each new folder takes its own. Those no
    // folder takes (their folder has gone) are deleted here, on this thread, with `kept`.
    KeptGroups kept;
    takeSubtreeGroups (kept);
    children.clear();
    rescanFrom (kept);
}

void DirectoryManager::rescanFrom (KeptGroups& kept)
{
    const auto folder = libraryfiles::fileOfPath (folderPath);
    // Only real folders are entered, so a symbolic link cannot lead the recursion round in a
    // circle.
    for (auto& subfolder : libraryfiles::listFolders (folder, true))
        addChild (subfolder.getFullPathName(), -1)->rescanFrom (kept);

    juce::OwnedArray<PatchSet> own;
    const auto found = kept.find (folderPath);
    if (found != kept.end())
        own.swapWith (found->second);
    startGroupRead (std::move (own));

    // Applied once all children exist, as it sorts the list just built. Without an order file the
    // children stay in the order of listFolders.
    juce::StringArray names;
    if (folder != juce::File() && orderfile::readNames (folder, orderfile::kFolderListPath, names))
        orderfile::applyOrder (children, folder, names,
                               [] (const DirectoryManager& child) { return child.folderPath; });
}

bool DirectoryManager::saveOrder()
{
    juce::StringArray folderNames, groupNames;
    // The file holds bare names, not paths, in the present list order; a changed folderPath must
    // therefore be set before this is called.
    for (auto* child : children)
        folderNames.add (lastComponent (child->folderPath));
    for (auto* set : readGroups())
        groupNames.add (lastComponent (set->filePath));
    return orderfile::write (libraryfiles::fileOfPath (getPatchSetPath()), folderNames, groupNames);
}

juce::String DirectoryManager::getFolderName (const DirectoryManager* folder)
{
    return folder != nullptr ? lastComponent (folder->folderPath) : juce::String();
}

DirectoryManager* DirectoryManager::createNewFolder()
{
    const auto folder = libraryfiles::fileOfPath (folderPath);
    if (folder == juce::File())
        return nullptr;

    for (int i = 1; i <= 999; ++i)
    {
        const auto candidate = libraryfiles::childOf (folder, "New Folder " + juce::String::formatted ("%03d", i));
        // The existence test is needed because createDirectory also succeeds on a folder that is
        // already there. With 001 and 002 taken, the third pass makes "New Folder 003"; after 999
        // failed tries the result is null.
        if (libraryfiles::entryExists (candidate) || ! candidate.createDirectory().wasOk())
            continue;
        auto* child = addChild (candidate.getFullPathName(), -1);
        saveOrder();
        return child;
    }
    return nullptr;
}

void DirectoryManager::deleteFromDisk()
{
    const auto folder = libraryfiles::fileOfPath (folderPath);
    // Only a real folder is emptied: where a symbolic link now stands (the disk may have changed
    // since the scan), the link is removed and nothing it points at.
    if (libraryfiles::isRealFolder (folder))
    {
        // Works from the bottom up, each child making the same link test for itself, before the
        // folder goes with whatever else it holds.
        for (auto* child : children)
            child->deleteFromDisk();
        removeAllPatchSets();
    }
    folder.deleteRecursively (false);
}

// Returns true for a pointer that is not a child here, since there is nothing to delete. After a
// successful deletion the child pointer is dangling; after a failed one the node remains, with its
// contents scanned again.
bool DirectoryManager::deleteChildFolder (DirectoryManager* child)
{
    const auto index = children.indexOf (child);
    if (index < 0)
        return true;

    child->deleteFromDisk();

    if (libraryfiles::entryExists (libraryfiles::fileOfPath (child->folderPath)))
    {
        // Partly deleted: show what is left rather than a folder that is not there.
        child->rescan();
        return false;
    }

    children.remove (index);
    saveOrder();
    return true;
}

CopyResult DirectoryManager::copyIntoHere (const juce::File& source, juce::File& target)
{
    const auto name = source.getFileName();
    const auto here = libraryfiles::fileOfPath (folderPath);
    const auto copyWork = copyWorkFolder();
    // The name test also turns away a file-system root, whose file name is empty.
    if (! libraryfiles::isPlainName (name) || here == juce::File() || copyWork == juce::File())
        return CopyResult::fail (CopyFailure::other, "No folder to copy " + source.getFullPathName() + " into");

    target = libraryfiles::childOf (here, name);
    // An existing entry is kept and the copy gets another name: "Drums" arrives as "Drums(1)" if
    // "Drums" is taken. Callers must go on with target, not with the source's name.
    if (libraryfiles::entryExists (target))
        target = juce::File (uniqueTargetName (target.getFullPathName()));

    // The copy is made whole in "CopyWork" (never inside the source, so a folder copied into its
    // own subfolder does not copy itself without end) and then renamed into place; even the
    // time-stamp name taken, nothing is merged into a folder there.
    if (! copyWork.createDirectory().wasOk())
        return CopyResult::fail (CopyFailure::refused, "Cannot make " + copyWork.getFullPathName());
    auto copied = copyFolderWhole (source, target, libraryfiles::childOf (copyWork, name));
    // Runs after success and failure alike, so no partial copy stays in the work folder.
    deleteCopyWork();
    return copied;
}

bool DirectoryManager::copyFolderInto (const juce::String& sourcePath, juce::String& newPath, CopyResult* why)
{
    const auto source = libraryfiles::fileOfPath (sourcePath);
    juce::File target;
    const auto copied = source.isDirectory() ? copyIntoHere (source, target)
                                             : CopyResult::fail (CopyFailure::other, "Not a folder: " + sourcePath);
    if (why != nullptr)
        *why = copied;
    if (copied.failed())
        return false;

    // The new node is there so that saveOrder can list it last; rescan then replaces it with a
    // fully scanned one in that position.
    addChild (target.getFullPathName(), -1);
    saveOrder();
    rescan();
    newPath = target.getFullPathName();
    return true;
}

// Returns 0 when the folder was copied in, 1 when the copy was refused or failed, 2 when it was
// already a child and was just reordered, and 3 when the source is no folder. The source is not
// deleted here. After 2, newPath equals sourcePath, so deleting the source would delete the folder
// itself.
int DirectoryManager::placeFolderAt (const juce::String& sourcePath, juce::String& newPath, int index, CopyResult* why)
{
    auto tell = [why] (const CopyResult& r)
    {
        if (why != nullptr)
            *why = r;
    };
    const auto source = libraryfiles::fileOfPath (sourcePath);
    if (! source.isDirectory())
    {
        tell (CopyResult::fail (CopyFailure::other, "Not a folder: " + sourcePath));
        return 3;
    }

    // Same parent, so no copy is needed: "/lib/A/B" placed into "/lib/A" only changes its
    // position.
    if (sourcePath.upToLastOccurrenceOf (separator(), false, false) == folderPath)
    {
        moveChildFolder (sourcePath, index);
        saveOrder();
        rescan();
        newPath = sourcePath;
        tell (CopyResult::ok());
        return 2;
    }

    // Moving a folder into itself or below itself: the caller's delete of the source would take
    // the new copy with it.
    const auto here = libraryfiles::fileOfPath (folderPath);
    // For example, "/lib/A" placed into "/lib/A/B" is stopped here, because B lies below A.
    if (here == source || here.isAChildOf (source))
    {
        tell (CopyResult::fail (CopyFailure::other, "A folder cannot be moved into itself: " + sourcePath));
        return 1;
    }

    juce::File target;
    const auto copied = copyIntoHere (source, target);
    tell (copied);
    if (copied.failed())
        return 1;

    addChild (target.getFullPathName(), index);
    saveOrder();
    rescan();
    newPath = target.getFullPathName();
    return 0;
}

// The index is the position after the move: with A, B, C, D, moving A to 2 gives B, C, A, D. An
// unknown path changes nothing.
void DirectoryManager::moveChildFolder (const juce::String& childPath, int index)
{
    for (int i = 0; i < children.size(); ++i)
    {
        if (children.getUnchecked (i)->folderPath == childPath)
        {
            children.move (i, index);   // an index outside the list moves to the end
            return;
        }
    }
}

bool DirectoryManager::renameFolder (DirectoryManager* folder, const juce::String& newName)
{
    // The top folder has no parent node and so cannot be renamed here.
    if (folder == nullptr || folder->parent == nullptr || ! libraryfiles::isPlainName (newName))
        return false;

    const auto current = libraryfiles::fileOfPath (folder->folderPath);
    if (current == juce::File())
        return false;
    const auto ownName = current.getFileName();
    const auto containing = current.getParentDirectory();

    for (auto* sibling : folder->parent->children)
        if (sibling != folder && getFolderName (sibling).equalsIgnoreCase (newName))
            return false;

    // Any other entry of the folder, file or folder, hidden or not, whose name differs only in
    // case: on a case-insensitive volume it is the same name, and it is never replaced.
    for (auto& entry : containing.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        if (entry.getFileName() != ownName && entry.getFileName().equalsIgnoreCase (newName))
            return false;

    const auto target = libraryfiles::childOf (containing, newName);
    // An unchanged name counts as success without touching the disk, as the folder would otherwise
    // be found blocking its own name.
    const bool moved = newName == ownName || libraryfiles::renameWithoutReplacing (current, target);
    // Set before saveOrder, which takes the name from folderPath, and before rescan, which lists
    // that path.
    if (moved)
        folder->folderPath = target.getFullPathName();

    // Done even when the rename failed, so that the tree shows what is on the disk. The folder
    // node stays valid, but the nodes below it are new.
    folder->parent->saveOrder();
    folder->rescan();
    return moved;
}

DirectoryManager* DirectoryManager::findFolder (const juce::String& path)
{
    // Compares the text exactly, including case, and searches depth first. The node found belongs
    // to the tree and lasts until a rescan above it.
    if (folderPath == path)
        return this;
    for (auto* child : children)
        if (auto* found = child->findFolder (path))
            return found;
    return nullptr;
}

bool DirectoryManager::isSubtreeRead() const
{
    if (! areGroupsRead())
        return false;
    for (auto* child : children)
        if (! child->isSubtreeRead())
            return false;
    return true;
}

bool DirectoryManager::takeSubtreeReadsUntil (juce::uint32 deadlineMs) const
{
    const auto now = juce::Time::getMillisecondCounter();
    // The deadline is a point in time shared by the whole subtree: with 200 ms left, a folder that
    // takes 150 leaves 50 for the next. The comparison comes before the subtraction, which is
    // unsigned and would wrap once the deadline has passed. Folders already read pass even after
    // it.
    if (! areGroupsRead() && (now >= deadlineMs || ! readGroupsWithin ((int) (deadlineMs - now))))
        return false;
    for (auto* child : children)
        if (! child->takeSubtreeReadsUntil (deadlineMs))
            return false;
    return true;
}

PatchSet* DirectoryManager::findPatchSetInTree (const juce::String& path) const
{
    // This folder's own groups come first, then the children in list order; the first match wins.
    if (auto* set = findPatchSet (path))
        return set;
    for (auto* child : children)
        if (auto* set = child->findPatchSetInTree (path))
            return set;
    return nullptr;
}

namespace
{
/** parent + stem + "(n)" + tail for the first free n, else parent + time stamp + tail. */
juce::String freeNameBeside (const juce::String& path, bool keepExtension)
{
    const auto last = lastComponent (path);
    const bool hasDot = last.containsChar ('.');
    const auto stem = hasDot ? last.upToLastOccurrenceOf (".", false, false) : last;
    // "/lib/Set.x" gives "/lib/Set(1).x" when the extension is kept and "/lib/Set(1)" when it is
    // not. The number goes before the last dot, so the extension still tells the kind of file.
    const auto tail = hasDot && keepExtension ? last.fromLastOccurrenceOf (".", true, false) : juce::String();
    const auto parent = path.upToLastOccurrenceOf (separator(), false, false);

    // The path itself is not tested, so even a free name gets a number; callers check first
    // whether they need another one.
    for (int n = 1; n <= 65534; ++n)
    {
        const auto candidate = parent + separator() + stem + "(" + juce::String (n) + ")" + tail;
        if (! libraryfiles::entryExists (libraryfiles::fileOfPath (candidate)))
            return candidate;
    }
    return parent + separator() + timeStampText() + tail;
}
} // namespace

// For folders: anything from the last dot of the name on is dropped.
juce::String uniqueTargetName (const juce::String& path)
{
    return freeNameBeside (path, false);
}

juce::String uniqueFileName (const juce::String& path)
{
    return freeNameBeside (path, true);
}

juce::String timeStampText()
{
    // Local time to the second, so two calls within one second give the same text.
    return juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S");
}
} // namespace T913
