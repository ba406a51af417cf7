#pragma once

#include "core/PatchData.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
class PatchSet;

/** The per-model strategy of a patch group: grid size, initial patch, product texts, the
    patch-group file (with the conversion of older related models on the way in), the library
    searches and the initial-patch test. Holds no data; each PatchSet owns its own. Message thread.
*/
class PatchState
{
public:
    virtual ~PatchState() = default;

    /** Clears the grid and makes the patch the model's initial patch (model flags, grid size,
        initial cells; see initialCellsOfModel). */
    virtual void initPatch (PatchData& patch) const;
    /** The model's grid, from the model table. */
    int getModuleCount() const;
    int getParamCount() const;
    /** The product text written into files, from the model table. */
    juce::String getProductName() const;
    /** The products whose single patches and groups a group of this model loads (compared
        exactly), from the model table. */
    bool acceptsProduct (const juce::String& product) const;
    /** Reads a patch-group document into the set; see the file layout in PatchState.cpp. A group
        of the set's own model may be read on any thread (one thread per set); converting one of
        an older model reads the shared conversion tables: message thread. */
    virtual bool loadSet (PatchSet& set, const juce::XmlElement* element) const;
    /** loadSet over a read-only view of the element (base/RecordXmlReader.h), the one
        reading of a group for an element tree and for the patch-file reader alike. */
    template <typename Node>
    bool loadSetFrom (PatchSet& set, const Node& element) const;
    /** Appends "Product", "Version", "Name" and "Patches" with one "PatchData" per slot. */
    virtual bool saveSet (PatchSet& set, juce::XmlElement* element) const;
    /** The children that saveSet appends, into any sink. */
    virtual void writeSet (const PatchSet& set, RecordXmlWriter& writer) const;
    /** Appends a copy of every patch below count per keyword equal to the asked one. */
    virtual void collectPatchesWithKeyword (const PatchSet& set, juce::Array<PatchData>& out,
                                            const juce::String& keyword) const;
    /** Appends copies of the patches that use an effect (module -1: any module; type -1: any). */
    virtual void collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                          int module, int type, bool includeEdited) const;
    virtual bool isNameEmpty (const PatchSet& set, const PatchData& patch) const;
    /** True when the model's tested cells still hold the initial values (the name is not tested). */
    virtual bool isInitialPatch (const PatchSet& set, const PatchData& patch) const;

    /** The model flags the strategy gives its patches (a family's whole word where its models
        share one patch format). */
    virtual juce::uint32 getModelFlags() const = 0;
    /** Slots of the model's memory, from the model table. */
    int getPatchCount() const;

protected:
    /** For a group document's product: 0 refuses it; getModelFlags() reads it as it stands; any
        other value is the source model whose patches are converted on the way in. */
    juce::uint32 groupSourceFlagsOf (const juce::String& product) const;
    /** True for a family that refuses group documents without "Version" or above version 1. */
    virtual bool requiresGroupVersion() const   { return false; }
    /** Rebuilds `target` (already loaded and initial-sized) from `source` of sourceFlags. */
    virtual bool convertLoadedPatch (PatchData& target, const PatchData& source) const;
    /** The search operations' "edited" test. */
    bool isEdited (const PatchSet& set, const PatchData& patch, bool includeEdited) const;
};

/** A new strategy for the model flags: the family's strategy of the first model row the flags
    hold (each family declares its strategies in core/PatchState<Name>.h); null otherwise. */
std::unique_ptr<PatchState> createPatchStateOfModel (juce::uint32 modelFlags);

/** The product text that files carry for the model (the strategy's product); empty for no model. */
juce::String productNameOfModel (juce::uint32 modelFlags);
} // namespace T913
