/*
 * Holds a folder's patch groups in memory and keeps that list in step with the files. A rescan
 * passes the old sets to a FolderGroupRead, which is finished at once or left pending on the
 * readers; readGroups later moves its result into patchSets. Operations go through readGroups
 * before touching patchSets, since the array is not filled while a read is pending. Folder and
 * order file come from the virtual getPatchSetPath and saveOrder.
 */
#include "libraryfolders/PatchManager.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/OrderFile.h"

namespace T913
{
PatchManager::PatchManager() = default;

PatchManager::~PatchManager()
{
    // A read still queued never runs; one running ends before its groups go, here.
    if (pendingRead != nullptr)
        pendingRead->cancel();
}

void PatchManager::rescan()
{
    // Swapping takes the sets out without deleting them, so the new read can fill its sets from
    // the unchanged ones. An earlier read still pending is taken in first, and its sets are kept
    // too.
    juce::OwnedArray<PatchSet> kept;
    kept.swapWith (readGroups());
    startGroupRead (std::move (kept));
}

void PatchManager::startGroupRead (juce::OwnedArray<PatchSet>&& kept)
{
    // An earlier read is taken in and its sets deleted before the new read replaces it. The folder
    // path is asked for here, on the caller's thread, and passed on as text.
    readGroups().clear();
    auto read = std::make_shared<FolderGroupRead> (getPatchSetPath(), std::move (kept));
    if (groupReaders == nullptr)
    {
        read->takeGroups (patchSets);
        return;
    }
    pendingRead = read;
    groupReaders->queue (read);
}

bool PatchManager::readGroupsWithin (int ms) const
{
    // After a timeout the read stays pending, so the call can be repeated. With nothing pending
    // the answer is true at once.
    if (pendingRead != nullptr && ! pendingRead->finishWithin (ms))
        return false;
    readGroups();
    return true;
}

juce::OwnedArray<PatchSet>& PatchManager::readGroups() const
{
    if (pendingRead != nullptr)
    {
        // Taken off the member first: whatever the read does, it is taken in once.
        const auto read = std::move (pendingRead);
        pendingRead = nullptr;
        read->takeGroups (patchSets);
    }
    return patchSets;
}

bool PatchManager::saveOrder()
{
    // insertLoadedSet and movePatchSetBeside do not look at this answer, so their change to the
    // list stands even when the order is not saved.
    return false;
}

juce::String PatchManager::getPatchSetPath() const
{
    return AppPaths::getPatchGroupFolder (true).getFullPathName();
}

bool PatchManager::createNewPatchGroup (juce::uint32 modelFlags)
{
    const auto extension = groupExtensionOf (modelFlags);
    const auto folder = libraryfiles::fileOfPath (getPatchSetPath());
    if (extension.isEmpty() || folder == juce::File())
        return false;

    // The pending read is taken in before the new file exists; a read that ran later could find
    // the file and list the group a second time.
    auto& sets = readGroups();
    auto set = std::make_unique<PatchSet> (modelFlags);
    for (int i = 1; i <= 999; ++i)
    {
        const auto name = "New Patch Group " + juce::String::formatted ("%03d", i);
        const auto file = libraryfiles::childOf (folder, name + "." + extension);
        // A number is passed over when its file exists or cannot be created. With 001 and 003
        // present the new group is 002; in a folder that cannot be written, all 999 are tried
        // before the answer is false.
        if (libraryfiles::entryExists (file) || ! file.create().wasOk())
            continue;

        set->name = name;
        set->filePath = file.getFullPathName();
        if (set->saveFile (file).failed())
        {
            file.deleteFile();   // the empty file made above to hold the name
            return false;
        }
        sets.add (set.release());
        return true;
    }
    return false;
}

bool PatchManager::removePatchSet (PatchSet* set)
{
    // The pointer is compared with the list before it is followed, so one left over from before a
    // rescan is normally just not found. After success the caller's pointer is dangling.
    const auto index = readGroups().indexOf (set);
    if (index < 0)
        return false;

    // The file goes first: if it cannot be deleted, the set stays in the list and still matches
    // the disk.
    const auto file = libraryfiles::fileOfPath (set->filePath);
    if (libraryfiles::entryExists (file) && ! file.deleteFile())
        return false;

    patchSets.remove (index);
    return true;
}

bool PatchManager::removeAllPatchSets()
{
    // Each success shortens the list and a failure returns, so the loop ends. Sets removed before
    // a failure stay removed.
    while (! readGroups().isEmpty())
        if (! removePatchSet (patchSets.getFirst()))
            return false;
    return true;
}

bool PatchManager::insertLoadedSet (const juce::String& path, int index)
{
    // A group that does not load is not added: kept with initial patches, it would overwrite the
    // user's file at the next save.
    auto set = loadPatchSetFile (path);
    if (set == nullptr)
        return false;
    // The list is touched after loading has succeeded, so a refused file changes neither the list
    // nor the order file.
    readGroups().insert (index, set.release());
    saveOrder();
    return true;
}

bool PatchManager::addPatchSetFile (const juce::String& path)
{
    return insertLoadedSet (path, -1);
}

bool PatchManager::insertPatchSetFile (const juce::String& path, int index)
{
    return insertLoadedSet (path, index);
}

bool PatchManager::insertPatchSetFileBeside (const PatchSet* reference, const juce::String& path, bool after)
{
    if (reference == nullptr)
        return false;
    // Looked up by path and not by pointer, so the reference may be a set that is not itself in
    // this list.
    const auto* beside = findPatchSet (reference->filePath);
    if (beside == nullptr)
        return false;
    return insertLoadedSet (path, readGroups().indexOf (beside) + (after ? 1 : 0));
}

bool PatchManager::movePatchSetBeside (const PatchSet* set, const PatchSet* reference, bool after)
{
    const int from = readGroups().indexOf (set);
    const int beside = patchSets.indexOf (reference);
    if (from < 0 || beside < 0)
        return false;
    if (from != beside)
    {
        // Taking the set out shifts those behind it down by one, hence the correction. In A B C D,
        // moving A after C gives to = 3, corrected to 2, and B C A D; moving D before B keeps to =
        // 1 and gives A D B C. A set placed beside itself is left alone and the order is not
        // written.
        const int to = beside + (after ? 1 : 0);
        patchSets.move (from, from < to ? to - 1 : to);
        saveOrder();
    }
    return true;
}

PatchSet* PatchManager::findPatchSet (const juce::String& path) const
{
    for (auto* set : readGroups())
        if (set->filePath == path)
            return set;
    return nullptr;
}

std::unique_ptr<PatchSet> PatchManager::loadPatchSetFile (const juce::String& path)
{
    const auto flags = modelFlagsOfFile (path);
    const auto file = libraryfiles::fileOfPath (path);
    if (flags == 0 || ! file.existsAsFile())
        return nullptr;

    // Called just before the load, and not for files already turned away by extension or absence.
    if (auto hook = getGroupReadHook())
        hook (path);
    auto set = std::make_unique<PatchSet> (flags);
    if (! set->loadFile (file.getFullPathName()))
        return nullptr;
    // The path is stored exactly as given, because findPatchSet compares it character by
    // character.
    set->filePath = path;
    return set;
}

bool PatchManager::isReusable (const PatchSet& set)
{
    return ! set.isFileChangedOnDisk();
}

juce::uint32 PatchManager::modelFlagsOfFile (const juce::String& path)
{
    // A group extension takes precedence; the single-patch table is asked when the first lookup
    // gives 0.
    if (const auto flags = modelFlagsFromGroupExtension (path))
        return flags;
    return modelFlagsFromPatchExtension (path);
}

bool PatchManager::isGroupFile (const juce::String& path)
{
    return modelFlagsFromGroupExtension (path) != 0;
}

bool PatchManager::isPatchFile (const juce::String& path)
{
    return modelFlagsFromPatchExtension (path) != 0;
}

juce::String PatchManager::groupExtensionOf (juce::uint32 modelFlags)
{
    return groupExtensionOfModel (modelFlags);
}
} // namespace T913
