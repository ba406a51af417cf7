#pragma once

#include "core/PatchSet.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The patch groups of one library folder: one PatchSet per patch-group file, in display order.
    Every instance is in fact a DirectoryManager, which names the folder and keeps the order file.

    Each set carries the absolute path of its file; two sets are told apart by that path, compared
    exactly. A rescan deletes every set and makes new ones, so pointers to them must be fetched
    again afterwards. No lock: one thread at a time (the message thread for the library roots).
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

    const juce::OwnedArray<PatchSet>& getPatchSets() const noexcept   { return patchSets; }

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
        (the order file among them), missing files, unparsable text and refused groups. */
    static std::unique_ptr<PatchSet> loadPatchSetFile (const juce::String& path);

    /** Model flags of a patch-group or single-patch extension; 0 for any other file. */
    static juce::uint32 modelFlagsOfFile (const juce::String& path);
    static bool isGroupFile (const juce::String& path);
    static bool isPatchFile (const juce::String& path);
    /** The model's patch-group extension without the dot; empty for flags of no model. */
    static juce::String groupExtensionOf (juce::uint32 modelFlags);

protected:
    /** Applies the patch order of the folder's order file; false when it has none. */
    bool applyPatchOrder (const juce::String& elementPath);

    juce::OwnedArray<PatchSet> patchSets;

private:
    bool insertLoadedSet (const juce::String& path, int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchManager)
};
} // namespace T913
