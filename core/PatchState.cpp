#include "core/PatchState.h"

#include "core/CatalogueAccessors.h"
#include "core/ModelFamilyParts.h"
#include "core/PatchConverter.h"
#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "core/InitialPatch.h"

#include <juce_core/juce_core.h>

#include <optional>

// The patch-group document, as written and read by every model:
//
//   <PatchSet>                      the reader does not test the root's tag
//     <Product>R9</Product>         required; one of the model's group products
//     <Version>1</Version>          tested by the R6v2 family only (missing or above 1 refused)
//     <Name>...</Name>
//     <Patches>                     one "PatchData" per slot of the model, XML of one patch
//       <PatchData>...</PatchData>
//     </Patches>
//   </PatchSet>

namespace T913
{
namespace
{
/** What a missing "Version" counts as for the R6v2 family's test. */
constexpr int kMissingGroupVersion = 99999999;
} // namespace

int PatchState::getModuleCount() const
{
    return gridModulesOfModel (getModelFlags());
}

int PatchState::getParamCount() const
{
    return gridParamsOfModel (getModelFlags());
}

juce::String PatchState::getProductName() const
{
    return productOfModel (getModelFlags());
}

bool PatchState::acceptsProduct (const juce::String& product) const
{
    return modelReadsProduct (getModelFlags(), product);
}

juce::uint32 PatchState::groupSourceFlagsOf (const juce::String& product) const
{
    return groupSourceOfProduct (getModelFlags(), product);
}

bool PatchState::convertLoadedPatch (PatchData&, const PatchData&) const
{
    return false;
}

int PatchState::getPatchCount() const
{
    return patchCountOfModel (getModelFlags());
}

bool PatchState::loadSet (PatchSet& set, const juce::XmlElement* element) const
{
    return loadSetFrom (set, JuceRecordNode (element));
}

template <typename Node>
bool PatchState::loadSetFrom (PatchSet& set, const Node& element) const
{
    if (! element)
        return false;

    const auto productElement = element.childWithTag ("Product");

    if (! productElement)
        return false;

    const auto sourceFlags = groupSourceFlagsOf (productElement.allSubText());

    if (sourceFlags == 0)
        return false;

    const bool converting = sourceFlags != getModelFlags();

    if (requiresGroupVersion())
    {
        const auto versionElement = element.childWithTag ("Version");
        if ((versionElement ? versionElement.leadingIntOfAllText() : kMissingGroupVersion) > 1)
            return false;
    }

    const auto first = element.childWithTag ("Patches").childWithTag ("PatchData");

    if (! first)
        return false;

    set.name = element.childWithTag ("Name").allSubText();

    // A converted group holds the source model's memory; extra elements beyond the limit (or
    // beyond the set's slots) are ignored.
    const int limit = juce::jmin (set.getNumSlots(),
                                  converting ? patchCountOfModel (sourceFlags) : getPatchCount());
    int read = 0;
    // Only a converting load reads the conversion tables, which are shared and kept for the
    // message thread: a group of the set's own model touches nothing outside the set, so it may
    // be read on any thread.
    std::optional<ConversionTableScope> tablesTriedOnce;
    if (converting)
        tablesTriedOnce.emplace();

    for (auto patchElement = first; patchElement && read < limit; patchElement = patchElement.nextElement())
    {
        auto& patch = *set.getPatch (read);
        patch.editBuf.setGridSize (getModuleCount(), getParamCount());
        {
            // The cells are bounded to the fields of the model that wrote the file.
            const auto ownFlags = patch.modelFlags;
            patch.modelFlags = converting ? sourceFlags : ownFlags;
            patch.loadFrom (patchElement);
            patch.modelFlags = ownFlags;
        }
        patch.setOwner (&set, read);

        if (converting)
        {
            auto source = patch;
            source.modelFlags = sourceFlags;
            convertLoadedPatch (patch, source);
        }

        ++read;
    }

    set.setCount (converting ? getPatchCount() : read);
    return true;
}

template bool PatchState::loadSetFrom (PatchSet&, const JuceRecordNode&) const;
template bool PatchState::loadSetFrom (PatchSet&, const FastRecordNode&) const;

bool PatchState::saveSet (PatchSet& set, juce::XmlElement* element) const
{
    if (element == nullptr)
        return false;

    XmlElementRecordWriter writer (*element);
    writeSet (set, writer);
    return true;
}

void PatchState::writeSet (const PatchSet& set, RecordXmlWriter& writer) const
{
    writer.text ("Product", getProductName());
    writer.text ("Version", "1");
    writer.text ("Name", set.name);
    writer.open ("Patches", true);

    // Every slot of the model, not only the count in use.
    const int slots = juce::jmin (getPatchCount(), set.getNumSlots());

    for (int i = 0; i < slots; ++i)
    {
        writer.open ("PatchData");
        set.getPatch (i)->writeTo (writer);
        writer.close();
    }

    writer.close();
}

void PatchState::collectPatchesWithKeyword (const PatchSet& set, juce::Array<PatchData>& out,
                                            const juce::String& keyword) const
{
    for (int i = 0; i < set.getCount(); ++i)
    {
        const auto& patch = *set.getPatch (i);

        if (! patch.hasKeywords)
            continue;

        for (auto& word : patch.keywords)
            if (word == keyword)
                out.add (patch);
    }
}

void PatchState::collectPatchesUsingType (const PatchSet&, juce::Array<PatchData>&, int, int, bool) const
{
}

bool PatchState::isNameEmpty (const PatchSet&, const PatchData& patch) const
{
    return patch.editBuf.name.isEmpty();
}

bool PatchState::isEdited (const PatchSet& set, const PatchData& patch, bool includeEdited) const
{
    return includeEdited && ! (isNameEmpty (set, patch) && isInitialPatch (set, patch));
}

bool PatchState::isInitialPatch (const PatchSet&, const PatchData& patch) const
{
    for (auto& cell : initialCellsOfModel (getModelFlags(), true))
        if (patch.editBuf.getCell (cell.module, cell.param) != cell.value)
            return false;

    return true;
}

void PatchState::initPatch (PatchData& patch) const
{
    patch.editBuf.clear();
    patch.modelFlags = getModelFlags();
    initEditBufDefaults (getModelFlags(), patch.editBuf);
}

//==============================================================================
std::unique_ptr<PatchState> createPatchStateOfModel (juce::uint32 flags)
{
    // The first model bit decides, and the family makes the strategy of that model.
    auto* row = modelRowOf (flags);
    auto* parts = row != nullptr ? partsOfModel (row->flag) : nullptr;
    return parts != nullptr ? parts->makePatchState (row->flag) : nullptr;
}

juce::String productNameOfModel (juce::uint32 flags)
{
    return productOfModel (flags);
}
} // namespace T913
