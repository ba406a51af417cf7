#include "core/PatchState.h"

#include "core/CatalogueAccessors.h"
#include "core/PatchConverter.h"
#include "core/PatchSet.h"
#include "core/base/ModelTables.h"
#include "core/base/YXMLDocument.h"

#include <juce_core/juce_core.h>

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

bool PatchState::acceptsProduct (const juce::String& product) const
{
    return product == getProductName();
}

juce::uint32 PatchState::groupSourceFlagsOf (const juce::String& product) const
{
    return product == getProductName() ? getModelFlags() : 0;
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
    if (element == nullptr)
        return false;

    auto* productElement = YXMLDocument::getChildByPath (element, "Product");

    if (productElement == nullptr)
        return false;

    const auto sourceFlags = groupSourceFlagsOf (productElement->getAllSubText());

    if (sourceFlags == 0)
        return false;

    const bool converting = sourceFlags != getModelFlags();

    if (requiresGroupVersion()
        && YXMLDocument::getIntByPath ("Version", element, kMissingGroupVersion) > 1)
        return false;

    auto* first = YXMLDocument::getChildByPath (element, "Patches/PatchData");

    if (first == nullptr)
        return false;

    juce::String name;
    YXMLDocument::getTextByPath (name, element, "Name");
    set.name = name;

    // A converted group holds the source model's memory; extra elements beyond the limit (or
    // beyond the set's slots) are ignored.
    const int limit = juce::jmin (set.getNumSlots(),
                                  converting ? patchCountOfModel (sourceFlags) : getPatchCount());
    int read = 0;
    const ConversionTableScope tablesTriedOnce;

    for (auto* patchElement = first; patchElement != nullptr && read < limit;
         patchElement = patchElement->getNextElement())
    {
        if (patchElement->isTextElement())
            continue;

        auto& patch = *set.getPatch (read);
        patch.editBuf.setGridSize (getModuleCount(), getParamCount());
        {
            // The cells are bounded to the fields of the model that wrote the file.
            const auto ownFlags = patch.modelFlags;
            patch.modelFlags = converting ? sourceFlags : ownFlags;
            patch.load (patchElement);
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
juce::Array<InitialCell> initialCellsOfModel (juce::uint32 flags, bool forTest)
{
    juce::Array<InitialCell> cells;
    auto add = [&cells] (int m, int p, int v) { cells.add ({ m, p, v }); };
    auto zeros = [&add] (int m, int firstParam, int lastParam)
    {
        for (int p = firstParam; p <= lastParam; ++p)
            add (m, p, 0);
    };

    if ((flags & kModelsR4) != 0)
    {
        add (0, 5, 39);
        add (1, 2, 6);   add (1, 4, 39);
        add (2, 2, 17);  add (2, 3, 8);   add (2, 4, 39);
        add (3, 2, 11);
        add (4, 2, 60);  add (4, 3, 15);  add (4, 4, 79);
        for (int p = 2; p <= 7; ++p)
            add (5, p, 12);
        add (7, 2, 20);  add (7, 3, 24);  add (7, 4, 25);
        add (8, 2, 356); add (8, 3, 10);  add (8, 4, 20);
        add (9, 2, 9);   add (9, 3, 5);   add (9, 4, 30);
    }
    else if ((flags & kModelsR6L6) != 0)
    {
        const bool isL6 = (flags & kModelR6) == 0;
        const int a = defaultEffectNumberOfModel (isL6 ? kModelL6 : kModelR6);

        for (int m = 0; m <= 2; ++m)
        {
            add (m, 1, a);
            add (m, 2, 6);
            add (m, 3, isL6 ? 58 : 6);
            add (m, 4, isL6 ? 77 : 100);

            if (forTest)
                zeros (m, 5, 10);
        }

        add (3, 0, 100);

        if (forTest)
            zeros (3, 1, 3);

        if (isL6)
            add (3, 7, 100);
    }
    else if ((flags & kModelR9) != 0)
    {
        const int a = defaultEffectNumberOfModel (kModelR9);
        const int d = defaultPedalEffectNumber();

        for (int m = 0; m <= 7; ++m)
        {
            add (m, 1, a);

            if (forTest)
                zeros (m, 2, 10);
        }

        if (forTest)
        {
            add (8, 1, d);
            zeros (8, 2, 10);
            add (9, 2, 100);
            zeros (9, 3, 5);
        }
        else
        {
            add (8, 0, 1);   // the pedal module is on
            add (8, 1, d);
            add (9, 2, 100);
            add (10, 10, 1);
            add (11, 0, 2);  add (11, 1, 3);  add (11, 2, 8);
        }
    }
    else if ((flags & kModelsR6v2) != 0)
    {
        const int a = defaultEffectNumberOfModel (kModelR6Q);

        for (int m = 0; m <= 5; ++m)
        {
            add (m, 1, a);

            if (forTest)
                zeros (m, 2, 10);
        }

        add (6, 0, 100);

        if (forTest)
            zeros (6, 1, 2);

        add (6, 3, 112);   // pedal target: module code 7, parameter 0
    }

    return cells;
}

std::unique_ptr<PatchState> createPatchStateOfModel (juce::uint32 flags)
{
    if ((flags & kModelsR4Ko) != 0)  return std::make_unique<PatchStateR4>();
    if ((flags & kModelR6) != 0)     return std::make_unique<PatchStateR6>();
    if ((flags & kModelR48Pa) != 0)  return std::make_unique<PatchStateR4Pa>();
    if ((flags & kModelR48Te) != 0)  return std::make_unique<PatchStateR4Te>();
    if ((flags & kModelR48Wo) != 0)  return std::make_unique<PatchStateR4Wo>();
    if ((flags & kModelL6) != 0)     return std::make_unique<PatchStateL6>();
    if ((flags & kModelR9) != 0)     return std::make_unique<PatchStateR9>();
    if ((flags & kModelsR6v2) != 0)  return std::make_unique<PatchStateR6v2>();
    return {};
}

juce::String productNameOfModel (juce::uint32 flags)
{
    if (auto state = createPatchStateOfModel (flags))
        return state->getProductName();

    return {};
}
} // namespace T913
