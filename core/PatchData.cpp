/*
 * Reads, writes and compares one patch, and copies edit buffers under their locks. Both kinds of
 * XML reader go through the same loadFrom, and all output goes through writeTo; the single-patch
 * forms add the root tag and the product check around them. The owner is kept twice: as a plain
 * pointer for comparison and as a weak reference for reaching the group, so setOwner must change
 * both together.
 */
#include "core/PatchData.h"

#include "core/EditBufCells.h"
#include "core/PatchBitLayout.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"
#include "base/WholeFileWriter.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace T913
{
PatchData::PatchData() = default;

PatchData::PatchData (const PatchData& other) = default;

PatchData& PatchData::operator= (const PatchData& other) = default;

PatchData::~PatchData() = default;

bool PatchData::operator== (const PatchData& other) const
{
    // The plain owner pointer is compared, not the weak one, so copies still compare equal after
    // their group is gone.
    return fromPatchFile == other.fromPatchFile
        && loaded == other.loaded
        && hasKeywords == other.hasKeywords
        && owner == other.owner
        && index == other.index
        && keywords == other.keywords
        && tooltip == other.tooltip
        && modelFlags == other.modelFlags
        && deviceName == other.deviceName
        && version == other.version
        && editBuf == other.editBuf;
}

PatchSet* PatchData::getLiveOwner() const noexcept
{
    return liveOwner.get();
}

void PatchData::setOwner (PatchSet* newOwner, int newIndex)
{
    owner = newOwner;
    // Making a weak reference from a pointer reads the object, so newOwner must be alive or null
    // here; the overload below copies an existing reference instead.
    liveOwner = newOwner;
    index = newIndex;
}

void PatchData::setOwner (PatchSet* newOwner, const juce::WeakReference<PatchSet>& newLiveOwner, int newIndex)
{
    owner = newOwner;
    liveOwner = newLiveOwner;
    index = newIndex;
}


bool PatchData::load (const juce::XmlElement* element)
{
    return loadFrom (JuceRecordNode (element));
}

template <typename Node>
bool PatchData::loadFrom (const Node& element)
{
    // Returns before anything is written, so a null element leaves the patch as it was.
    if (! element)
        return false;

    loaded = true;
    // Reverses what writeTo does to blanks: "My*Lead" becomes "My Lead". Every asterisk reads as a
    // blank.
    editBuf.name = element.childWithTag ("Name").allSubText().replaceCharacter ('*', ' ');
    tooltip = element.childWithTag ("Tooltip").allSubText();

    keywords.clearQuick();

    if (const auto keywordList = element.childWithTag ("Keywords"))
    {
        // The first "Keyword" and every element after it, whatever its tag.
        for (auto keyword = keywordList.childWithTag ("Keyword"); keyword; keyword = keyword.nextElement())
        {
            auto word = keyword.allSubText();

            if (word.isNotEmpty())
            {
                keywords.add (word);
                hasKeywords = true;
            }
        }
    }

    version = element.childWithTag ("Version").allSubText();
    // modelFlags must be set before loading: the XML does not supply it, and the bounding below
    // chooses the field sizes by it.
    loadCells (editBuf, element);

    // A file may hold anything in a cell; nothing downstream sees more than the field holds.
    boundCellsToFields (editBuf.grid, modelIdOfFlags (modelFlags));
    return true;
}

// The template's body is in this file, so other files can link only to the node types instantiated
// here; a new reader needs a line of its own.
template bool PatchData::loadFrom (const JuceRecordNode&);
template bool PatchData::loadFrom (const FastRecordNode&);

bool PatchData::save (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XmlElementRecordWriter writer (*element);
    writeTo (writer);
    return true;
}

void PatchData::writeTo (RecordXmlWriter& writer) const
{
    writer.text ("Name", editBuf.name.replaceCharacter (' ', '*'));
    writer.text ("Tooltip", tooltip);
    writer.open ("Keywords", true);

    // The list is written only when the flag is set, so code that fills `keywords` must set
    // hasKeywords too. The surrounding element is opened either way.
    if (hasKeywords)
        for (auto& keyword : keywords)
            writer.text ("Keyword", keyword);

    writer.close();

    if (version.isNotEmpty())
        writer.text ("Version", version);

    editBuf.writeTo (writer);
}

bool PatchData::loadSinglePatchXml (const juce::XmlElement* root)
{
    return loadSinglePatchFrom (JuceRecordNode (root));
}

template <typename Node>
bool PatchData::loadSinglePatchFrom (const Node& root)
{
    // Cleared first, so a refused document leaves the flag false while the patch's contents stay
    // unchanged.
    fromPatchFile = false;

    if (! root || ! root.tagMatches ("PatchData"))
        return false;

    const auto product = root.childWithTag ("Product");

    if (! product)
        return false;

    // A patch whose group is gone is treated as a free patch: it takes any product.
    if (auto* set = getLiveOwner())
        if (! set->acceptsProduct (product.allSubText()))
            return false;

    // Nothing can fail from here: loadFrom refuses only a null element, and the root was tested
    // above.
    fromPatchFile = true;
    return loadFrom (root);
}

template bool PatchData::loadSinglePatchFrom (const JuceRecordNode&);
template bool PatchData::loadSinglePatchFrom (const FastRecordNode&);

bool PatchData::saveSinglePatchXml (juce::XmlElement* root)
{
    if (root == nullptr)
        return false;

    // The product is what makes the file readable again; a patch without a group takes it from
    // its own model.
    auto* set = getLiveOwner();
    // A group that has no state cannot name its product, so the patch's own model is used then as
    // well.
    const auto product = set != nullptr && set->getState() != nullptr ? set->getProductName()
                                                                      : productNameOfModel (modelFlags);

    // Without a product name the child is left out, and loadSinglePatchFrom refuses such a
    // document.
    if (product.isNotEmpty())
        YXMLDocument::addTextChild (root, "Product", product);

    return save (root);
}

juce::Result PatchData::saveSinglePatchFile (const juce::File& file)
{
    // The tag must stay "PatchData", as loadSinglePatchFrom tests for it.
    juce::XmlElement root ("PatchData");

    if (! saveSinglePatchXml (&root))
        return juce::Result::fail ("The patch could not be written");

    return writeXmlFileWhole (root, file);
}

void copyEditBufLocked (const EditBuf& source, EditBuf& target)
{
    // Tested before the lock, so a self-copy takes none.
    if (&source == &target)
        return;

    // Callers copy both ways between the same two buffers (a store, command 34): the pair is
    // locked in one order.
    const ScopedEditBufPairLock hold (source, target);

    // Cells and name change under one hold, so a reader that takes the lock never sees the new
    // grid with the old name.
    target.grid.copyCellsFrom (source.grid);
    target.name = source.name;
}

void copyEditBufLocked (const PatchData& source, PatchData& target)
{
    // Tooltip, keywords, version and model flags stay the target's own.
    copyEditBufLocked (source.editBuf, target.editBuf);
}
} // namespace T913
