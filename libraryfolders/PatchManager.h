#pragma once

#include "core/PatchSet.h"
#include "libraryfolders/GroupReaders.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The patch groups of one library folder: one PatchSet per patch-group file, in display order.
    Every instance is in fact a DirectoryManager, which names the folder and keeps the order file.

    Each set carries the absolute path of its file; two sets are told apart by that path, compared
    exactly. A rescan deletes every set and makes new ones, so pointers to them must be fetched
    again afterwards. A set whose file is unchanged since it was read (path, size and modification
    time) is not read again: the new set is filled from the old one.

    With GroupReaders (the library roots and their folders) a rescan only queues the reading of the
    files; every operation below that looks at the sets first takes them from that read, waiting
    for it (or doing it on its own thread when no reader has begun), so callers see the folder as a
    read at once would have left it. No lock: one thread at a time (the message thread for the
    library roots); the readers' work is private to them until handed over.
*/
class PatchManager
{
public:
    PatchManager();
    virtual ~PatchManager();

    /** Rebuilds the list from the folder's patch-group files, then applies the order file. */
    virtual void rescan();
    /** Writes the order file; this class has none and answers false. */
    virtual bool saveOrder();
    /** The folder of the patch groups; this class answers the PC library folder. */
    virtual juce::String getPatchSetPath() const;

    /** The sets, once the folder's read is done (see above). */
    const juce::OwnedArray<PatchSet>& getPatchSets() const   { return readGroups(); }

    /** The readers that rescans of this folder (and of the subfolders made below it) queue their
        reads on; null reads at once. Not owned; they outlive the folder. */
    void setGroupReaders (GroupReaders* readers) noexcept   { groupReaders = readers; }
    GroupReaders* getGroupReaders() const noexcept          { return groupReaders; }
    /** False while the folder's groups are still being read (or queued to be); looking at them
        then waits. */
    bool areGroupsRead() const noexcept   { return pendingRead == nullptr || pendingRead->isFinished(); }

    /** Makes "New Patch Group 001" (the first free number up to 999) of the model in the folder,
        writes it to its file and appends it. The order file is not written here. */
    bool createNewPatchGroup (juce::uint32 modelFlags);

    /** Deletes the set's file (a missing file counts as deleted), then removes and deletes the
        set. False, with nothing changed, when the set is not in the list or its file stays. */
    bool removePatchSet (PatchSet* set);
    /** Removes the sets from the first on; stops at the first failure and answers false. */
    bool removeAllPatchSets();

    /** Loads a patch-group file and adds it to the list, then writes the order file. A file that
        is missing or does not load as a group adds nothing and gives false. */
    bool addPatchSetFile (const juce::String& path);
    /** As addPatchSetFile, at `index` (a negative index or one past the end appends). */
    bool insertPatchSetFile (const juce::String& path, int index);
    /** As addPatchSetFile, directly before (or with `after`, after) the set whose file path is
        the reference's; false, with nothing added, when no set has that path. */
    bool insertPatchSetFileBeside (const PatchSet* reference, const juce::String& path, bool after);
    /** Moves a set of this list directly before (or with `after`, after) the reference set and
        writes the order; nothing on disk but the order file changes. False, with nothing moved,
        when either is not in the list. */
    bool movePatchSetBeside (const PatchSet* set, const PatchSet* reference, bool after);

    /** The first set whose file path equals `path` exactly, or null. */
    PatchSet* findPatchSet (const juce::String& path) const;

    /** A new set loaded from a patch-group file, its file path set; null for files of other kinds
        (the order file among them), missing files, unparsable text and refused groups. Any thread. */
    static std::unique_ptr<PatchSet> loadPatchSetFile (const juce::String& path);

    /** True when a set read before may stand for its file in a rescan: the file's size and
        modification time are what the set last read or wrote. Any thread (the set unchanged). */
    static bool isReusable (const PatchSet& set);

    /** Model flags of a patch-group or single-patch extension; 0 for any other file. */
    static juce::uint32 modelFlagsOfFile (const juce::String& path);
    static bool isGroupFile (const juce::String& path);
    static bool isPatchFile (const juce::String& path);
    /** The model's patch-group extension without the dot; empty for flags of no model. */
    static juce::String groupExtensionOf (juce::uint32 modelFlags);

protected:
    /** Starts the patch-group scan of the folder (queued on the readers, or done at once), the
        `kept` sets standing for their files where those are unchanged. */
    void startGroupRead (juce::OwnedArray<PatchSet>&& kept);
    /** As readGroups, but a read running on a worker is waited for at most `ms`; true when the
        groups are taken in. */
    bool readGroupsWithin (int ms) const;
    /** The sets, the folder's read taken in first. */
    juce::OwnedArray<PatchSet>& readGroups() const;

    /** Only through readGroups() while a read may be pending. */
    mutable juce::OwnedArray<PatchSet> patchSets;

private:
    bool insertLoadedSet (const juce::String& path, int index);

    GroupReaders* groupReaders = nullptr;
    /** The folder's read not yet taken in; null once it is. */
    mutable std::shared_ptr<FolderGroupRead> pendingRead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchManager)
};
} // namespace T913
