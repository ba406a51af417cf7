#pragma once

#include "core/PatchData.h"
#include "platform/FileSystem.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace T913
{
class PatchState;

/** One patch group: the whole patch memory of one model, with a slot per patch of the device
    (100, or 297 for the R9). Everything model-specific is delegated to the group's own
    PatchState strategy (null for flags of no model).

    A slot costs nothing until it is first reached: getPatch (also the const one) makes it then,
    the model's initial patch at its index, as reset() would have made it. A slot's patch keeps
    its address for the set's life.

    A value type (deep copy, equality by value); the copy's patches keep their source's owner and
    index. A change is made by one thread at a time (a group may be built on a worker thread and
    then handed to the message thread; message thread once it is shown); readers that change
    nothing (getPatch, which may make a slot, copies from it, comparisons) may share a set.
*/
class PatchSet : public UserData
{
public:
    explicit PatchSet (juce::uint32 modelFlags);
    PatchSet (const PatchSet& other);
    PatchSet& operator= (const PatchSet& other);
    ~PatchSet() override;

    /** Name, file path, count, model and patches 0 below count pairwise equal. */
    bool operator== (const PatchSet& other) const;
    bool operator!= (const PatchSet& other) const   { return ! operator== (other); }

    /** A new strategy for the model, empty name and file path, and every slot the model's
        initial patch owned by this set at its index. The count is kept. */
    void reset();

    /** Reads / writes a patch-group element through the strategy; false without one. A refused
        document leaves the set as the strategy describes (a refused product: untouched). */
    bool load (const juce::XmlElement* element) override;
    bool save (juce::XmlElement* element) override;

    /** Parses a patch-group file and loads it; false for a missing or malformed file and for
        whatever load refuses. */
    bool loadFile (const juce::String& path);

    /** Writes the group as a "PatchSet" document, whole or not at all (temporary file, then
        rename): a failed save leaves any previous file as it was. */
    juce::Result saveFile (const juce::File& file);

    /** True when the group's own file (filePath) is no longer what this set last read from it or
        wrote to it: changed by another program, replaced or gone since (its size or modification
        time differ). False for a set that has not read or written its file. */
    bool isFileChangedOnDisk() const;

    /** Loads a single-patch file into slot `slotIndex`; false when the file is missing, does not
        load, or the slot is outside 0 below count. */
    bool loadPatchFile (const juce::String& path, int slotIndex);

    juce::String getProductName() const;
    bool acceptsProduct (const juce::String& product) const;

    /** The library searches (appending copies of matching patches); nothing without a strategy. */
    void collectPatchesWithKeyword (juce::Array<PatchData>& out, const juce::String& keyword) const;
    void collectPatchesUsingType (juce::Array<PatchData>& out, int module, int type, bool includeEdited) const;

    /** Sets the version text of patches 0 below count. */
    void setVersionOfAllPatches (const juce::String& version);

    /** Replaces the set's strategy by a new one for the flags (none for flags of no model). */
    static void createPatchStateFor (juce::uint32 modelFlags, PatchSet& set);

    juce::uint32 getModelFlags() const noexcept     { return modelFlags; }
    PatchState* getState() const noexcept           { return state.get(); }

    /** Patches in use (at most getNumSlots()). */
    int getCount() const noexcept                   { return count; }
    void setCount (int newCount) noexcept;
    /** Slots of the group: the model's patch count. */
    int getNumSlots() const noexcept                { return numSlots; }

    /** Makes this set the owner of every slot, made or not, at its index: a copy then owns its
        patches as a fresh read of the same file would. Makes no slot. */
    void ownAllSlots();

    /** How many slots have been made so far: what the set holds beyond its own size. */
    int getMadeSlotCount() const;

    /** The patch in a slot (made on first use), or null outside 0 below getNumSlots(). */
    PatchData* getPatch (int slotIndex) noexcept;
    const PatchData* getPatch (int slotIndex) const noexcept;

    /** True when the group was read from a pedal's Preset Area (read-only; preset number labels). */
    bool isPresetArea() const noexcept              { return (presetArea & 0xFF) != 0; }

    juce::String name;
    /** The file the group was read from or is saved to; kept by its users. */
    juce::String filePath;
    /** 1 for a group read from a pedal's Preset Area, 0 otherwise; readers test its low byte. */
    int presetArea = 0;

private:
    /** The slot's patch, made when it does not exist yet; index within 0 below numSlots. */
    PatchData& slot (int slotIndex) const;
    /** The patch an unmade slot stands for. */
    PatchData initialPatchAt (int slotIndex) const;
    /** Makes `patch` the patch an unmade slot stands for. */
    void makeInitialPatch (PatchData& patch, int slotIndex) const;
    /** Whether a slot's patch exists. */
    bool isSlotMade (int slotIndex) const noexcept;
    /** The made slots' patches by index (null for a slot not made), read under slotLock. */
    std::vector<const PatchData*> madeSlots() const;

    /** The slots made so far, up to the highest one reached; an empty pointer is a slot not
        reached yet. Made from const getPatch too, hence mutable. */
    mutable std::vector<std::unique_ptr<PatchData>> patches;
    /** Guards `patches` while a slot is made or looked up, so that readers of a set that
        nobody changes (getPatch, copies, comparisons) may run on several threads at once. A
        leaf: nothing else is taken inside it. */
    mutable juce::SpinLock slotLock;
    int numSlots = 0;
    /** The owner a slot gets when it is made: this set, or, in a copy, the owner its source's
        slots had (as a copy of the made slot would have). */
    PatchSet* slotOwner = nullptr;
    juce::WeakReference<PatchSet> liveSlotOwner;
    /** The own file as the last read or write of it left it; size -1 before either. */
    platform::FileStamp fileStamp;
    int count = 0;
    juce::uint32 modelFlags = 0;
    std::unique_ptr<PatchState> state;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PatchSet)
    JUCE_LEAK_DETECTOR (PatchSet)
};

/** The number label of a slot by the group's model ("07"/"A7", or "01-1" for the R9); empty for
    a null group. presetForm asks for the digit banks of a Preset Area. */
juce::String patchNumberLabel (bool presetForm, const PatchSet* set, int index);
} // namespace T913
