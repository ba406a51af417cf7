#pragma once

#include "base/WholeFileCopy.h"
#include "libraryfolders/PatchManager.h"

#include <juce_core/juce_core.h>

#include <map>

namespace T913
{
/** One folder of a library: its patch groups (the PatchManager part) and its subfolders, each in
    the user's order kept in the folder's order file "OrderInf.xml".

    A rescan deletes and rebuilds every child and every set below this folder: pointers into the
    subtree must be fetched again afterwards. The folders are listed at once; the groups of each
    are read as PatchManager says (queued on the readers the folder has, which every new child
    shares), and a group whose file is unchanged is filled from the one it replaces. Symbolic links to folders are not scanned into, so a
    link can neither loop the tree nor lead a delete out of it. No operation shows a message; each
    reports by its result. No lock: one thread at a time.
*/
class DirectoryManager : public PatchManager
{
public:
    /** Empty, without parent or path; the caller sets both before rescan. */
    DirectoryManager();
    /** Deletes the children, then the patch sets. */
    ~DirectoryManager() override;

    /** Rebuilds the subfolders (recursively) and the patch groups from disk, each list in the
        order of its folder's order file. */
    void rescan() override;
    /** Writes the order file from the lists as they stand, replacing the old one whole. */
    bool saveOrder() override;
    juce::String getPatchSetPath() const override        { return folderPath; }

    /** The last component of the folder's path; empty for null. */
    static juce::String getFolderName (const DirectoryManager* folder);

    /** Makes the folder "New Folder 001" (the first free number up to 999), appends it as an
        empty child and writes the order file; null when no number is free. */
    DirectoryManager* createNewFolder();

    /** Deletes a child folder with everything in it from disk and from the children, then writes
        the order file. True as well when `child` is not a child. False when the folder is still on
        disk afterwards; the child then stays, rescanned, in the list. */
    bool deleteChildFolder (DirectoryManager* child);

    /** Copies a folder (through the Temporary area's "CopyWork") into this one under its own name,
        or under a free "name(n)" when that is taken, whole or not at all (copyFolderWhole); writes
        the order file and rescans. On failure nothing is left of the copy, and `why` (when given)
        holds the reason. */
    bool copyFolderInto (const juce::String& sourcePath, juce::String& newPath, CopyResult* why = nullptr);

    /** The copying half of moving a folder here, the new child placed at `index` (-1 appends):
        0 copied (the caller deletes the source), 1 failed (also when this folder lies inside the
        source, whose deletion would take the copy with it), 2 the source's parent is this folder
        and it was only reordered, 3 the source is not a folder. The copy is whole or not made at
        all, as in copyFolderInto; `why` (when given) holds the reason of a failure. */
    int placeFolderAt (const juce::String& sourcePath, juce::String& newPath, int index, CopyResult* why = nullptr);

    /** Moves the child whose path is `childPath` to `index` (beyond the end or -1: to the end).
        Neither saves nor rescans. */
    void moveChildFolder (const juce::String& childPath, int index);

    /** Renames a folder that has a parent. Refused, with nothing written, when the name is empty,
        "." or "..", holds a separator, or equals another entry of the parent folder ignoring case
        (only the folder itself may bear it, so "Rock" can become "ROCK"); an existing target is
        never replaced. Writes the parent's order file and rescans the folder. */
    static bool renameFolder (DirectoryManager* folder, const juce::String& newName);

    /** True when no folder of the subtree has its groups still being read: looking at any of
        them waits for nothing. */
    bool isSubtreeRead() const;
    /** Takes in the groups of the subtree's folders, each read here when no worker has begun it
        and waited for until the time (juce::Time::getMillisecondCounter) reaches `deadlineMs`
        when one has; true when the whole subtree is read. A folder read here is read whole, so
        the deadline may pass by the read of one folder. */
    bool takeSubtreeReadsUntil (juce::uint32 deadlineMs) const;

    /** This folder or the first of the subtree (depth first, pre-order) whose path is `path`. */
    DirectoryManager* findFolder (const juce::String& path);
    /** The first set of this folder, then of each child's subtree, whose file path is `path`. */
    PatchSet* findPatchSetInTree (const juce::String& path) const;

    const juce::String& getFolderPath() const noexcept   { return folderPath; }
    void setFolderPath (const juce::String& path)        { folderPath = path; }
    DirectoryManager* getParent() const noexcept         { return parent; }
    void setParent (DirectoryManager* newParent) noexcept { parent = newParent; }
    const juce::OwnedArray<DirectoryManager>& getChildren() const noexcept   { return children; }

private:
    /** Sets read before, by the path of their folder. */
    using KeptGroups = std::map<juce::String, juce::OwnedArray<PatchSet>>;

    DirectoryManager* addChild (const juce::String& path, int index);
    /** Moves every set of the subtree into `kept` (reads still pending taken in first). */
    void takeSubtreeGroups (KeptGroups& kept);
    /** The rescan of this (empty) folder, the sets in `kept` standing for unchanged files. */
    void rescanFrom (KeptGroups& kept);
    /** Deletes the folder with everything in it, the groups through removeAllPatchSets. */
    void deleteFromDisk();
    CopyResult copyIntoHere (const juce::File& source, juce::File& target);

    /** The holder of this folder; null for a root. Not owned. */
    DirectoryManager* parent = nullptr;
    juce::OwnedArray<DirectoryManager> children;
    /** Absolute, without a trailing separator. */
    juce::String folderPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirectoryManager)
};

/** A free path beside `path` for a copy of a folder: the last component without its extension
    ("My.Set" gives "My"), then "(n)" for the first n from 1 to 65534 at which nothing exists; the
    local time "%Y%m%d_%H%M%S" when none is free. */
juce::String uniqueTargetName (const juce::String& path);

/** The same rule for a copy of a file, which keeps its extension: "Live.r6a" gives "Live(1).r6a",
    or the local time followed by ".r6a" when no number is free. */
juce::String uniqueFileName (const juce::String& path);

/** The local time as "%Y%m%d_%H%M%S" (20240131_235959), the names' last resort. */
juce::String timeStampText();
} // namespace T913
