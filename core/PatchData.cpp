#include "core/PatchData.h"

#include "core/PatchBitLayout.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "core/base/ModelTables.h"
#include "core/base/TextHelpers.h"
#include "core/base/YXMLDocument.h"
#include "core/base/WholeFileWriter.h"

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
    if (element == nullptr)
        return false;

    loaded = true;

    juce::String text;
    YXMLDocument::getTextByPath (text, element, "Name");
    editBuf.name = text.replaceCharacter ('*', ' ');

    tooltip.clear();
    YXMLDocument::getTextByPath (tooltip, element, "Tooltip");

    keywords.clearQuick();

    if (auto* keywordList = YXMLDocument::getChildByPath (element, "Keywords"))
    {
        // The first "Keyword" and every element after it, whatever its tag.
        for (auto* keyword = YXMLDocument::getChildByPath (keywordList, "Keyword");
             keyword != nullptr; keyword = keyword->getNextElement())
        {
            if (keyword->isTextElement())
                continue;

            auto word = keyword->getAllSubText();

            if (word.isNotEmpty())
            {
                keywords.add (word);
                hasKeywords = true;
            }
        }
    }

    version.clear();
    YXMLDocument::getTextByPath (version, element, "Version");

    if (! editBuf.load (element))
        return false;

    // A file may hold anything in a cell; nothing downstream sees more than the field holds.
    boundCellsToFields (editBuf.grid, modelIdOfFlags (modelFlags));
    return true;
}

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
    fromPatchFile = false;

    if (root == nullptr || ! YXMLDocument::tagMatches (*root, "PatchData"))
        return false;

    auto* product = YXMLDocument::getChildByPath (root, "Product");

    if (product == nullptr)
        return false;

    // A patch whose group is gone is treated as a free patch: it takes any product.
    if (auto* set = getLiveOwner())
        if (! set->acceptsProduct (product->getAllSubText()))
            return false;

    fromPatchFile = true;
    return load (root);
}

bool PatchData::saveSinglePatchXml (juce::XmlElement* root)
{
    if (root == nullptr)
        return false;

    // The product is what makes the file readable again; a patch without a group takes it from
    // its own model.
    auto* set = getLiveOwner();
    const auto product = set != nullptr && set->getState() != nullptr ? set->getProductName()
                                                                      : productNameOfModel (modelFlags);

    if (product.isNotEmpty())
        YXMLDocument::addTextChild (root, "Product", product);

    return save (root);
}

juce::Result PatchData::saveSinglePatchFile (const juce::File& file)
{
    juce::XmlElement root ("PatchData");

    if (! saveSinglePatchXml (&root))
        return juce::Result::fail ("The patch could not be written");

    return writeXmlFileWhole (root, file);
}

void copyEditBufLocked (const EditBuf& source, EditBuf& target)
{
    if (&source == &target)
        return;

    // Callers copy both ways between the same two buffers (a store, command 34): the pair is
    // locked in one order.
    const ScopedEditBufPairLock hold (source, target);

    target.grid.copyCellsFrom (source.grid);
    target.name = source.name;
}

void copyEditBufLocked (const PatchData& source, PatchData& target)
{
    copyEditBufLocked (source.editBuf, target.editBuf);
}
} // namespace T913
