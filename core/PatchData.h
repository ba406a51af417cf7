#pragma once

#include "core/EditBuf.h"

#include <juce_core/juce_core.h>

namespace T913
{
class PatchSet;

/** One patch as the library and the views hold it: the grid with its name, the tooltip, the
    keywords, the firmware version it was read with, its model and its place in a group.

    A value type held by value in arrays (a PatchSet's slots, clipboards, undo records). A copy
    keeps its source's owner and index (equality compares them). The owner is not owned, and a copy
    may outlive it: only getLiveOwner() may be used to reach the group, and it answers null once
    that group is gone. Not thread-safe; message thread, apart from editBuf under its lock.
*/
class PatchData : public UserData
{
public:
    PatchData();
    PatchData (const PatchData& other);
    PatchData& operator= (const PatchData& other);
    ~PatchData() override;

    /** Flags, owner, index, keywords, tooltip, model, device name, version and grid all equal. */
    bool operator== (const PatchData& other) const;
    bool operator!= (const PatchData& other) const   { return ! operator== (other); }

    /** The XML of one patch: "Name" (blanks written as "*"), "Tooltip", "Keywords", "Version"
        when known, then the grid's "Module%d" elements. load sets `loaded` and answers true for
        any non-null element; the element's own tag is not checked. */
    bool load (const juce::XmlElement* element) override;
    /** load over a read-only view of the element (base/RecordXmlReader.h), the one reading
        of a patch for an element tree and for the patch-file reader alike; false for a null view. */
    template <typename Node>
    bool loadFrom (const Node& element);
    bool save (juce::XmlElement* element) override;
    /** The children that save appends, into any sink. */
    void writeTo (RecordXmlWriter& writer) const;

    /** Reads a single-patch document: the root must be "PatchData" with a "Product" child that
        the owning group's strategy accepts (a patch without a live owner accepts any product).
        Sets fromPatchFile on success; never converts. */
    bool loadSinglePatchXml (const juce::XmlElement* root);
    /** loadSinglePatchXml over a read-only view of the root. */
    template <typename Node>
    bool loadSinglePatchFrom (const Node& root);

    /** Fills a root element that the caller created (and names "PatchData") with a single-patch
        document. The "Product" comes from the owning group's strategy, or, for a patch without a
        live owner, from its model flags (none for flags of no model). */
    bool saveSinglePatchXml (juce::XmlElement* root);

    /** Writes a single-patch file whole or not at all (temporary file, then rename). */
    juce::Result saveSinglePatchFile (const juce::File& file);

    /** The group this patch belongs to, for comparison only: may name a group that is gone. */
    PatchSet* getOwner() const noexcept                  { return owner; }
    /** The owning group while it exists, else null. */
    PatchSet* getLiveOwner() const noexcept;
    /** Owner and index in one step (the group does this for every slot it creates or loads). */
    void setOwner (PatchSet* newOwner, int newIndex);
    /** As above with the owner's weak reference given (the owner may be gone already). */
    void setOwner (PatchSet* newOwner, const juce::WeakReference<PatchSet>& newLiveOwner, int newIndex);

    EditBuf editBuf;
    bool fromPatchFile = false;
    bool loaded = false;
    bool hasKeywords = false;
    int index = 0;
    juce::StringArray keywords;
    juce::String tooltip;
    juce::uint32 modelFlags = 0;
    /** Display name of the device whose area listed this patch; never written to files. */
    juce::String deviceName;
    juce::String version;

private:
    PatchSet* owner = nullptr;
    juce::WeakReference<PatchSet> liveOwner;

    JUCE_LEAK_DETECTOR (PatchData)
};

/** The one whole-buffer copy between two shared edit buffers: grid words and name (not the
    counts, which belong to the target's model) from source to target under both edit-buffer
    locks, taken in one order whichever is the source (ScopedEditBufPairLock,
    controller/LOCKS.md). Nothing for a buffer copied onto itself.
    Used when a patch moves between a device's current data and a group (`kSetCurrentEditBuf` too). */
void copyEditBufLocked (const EditBuf& source, EditBuf& target);
void copyEditBufLocked (const PatchData& source, PatchData& target);
} // namespace T913
