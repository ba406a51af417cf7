// Feeds arbitrary bytes, as a file's text, to the program's XML reader and walks what it gives
// with every path helper. Besides the sanitizers' checks it traps when a path look-up answers an
// element that is not below the one it was asked about.
#include "FuzzSupport.h"

#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
bool isBelow (const juce::XmlElement* found, juce::XmlElement* root)
{
    return found == nullptr || root->findParentElementOf (found) != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using T913::YXMLDocument;
    YXMLDocument document (tpfuzz::textOf (data, size));
    auto* root = document.getDocumentElement();
    if (root == nullptr)
        return 0;

    // Paths made of the document's own tags, and a few of the program's.
    juce::StringArray paths { "", "/", "a//b", "Patches/PatchData", "Info", "Setting/Window/X" };
    int seen = 0;
    for (auto* child : root->getChildIterator())
    {
        if (++seen > 8)
            break;
        const auto tag = child->getTagName();
        paths.add (tag);
        if (auto* grandChild = child->getFirstChildElement())
            paths.add (tag + "/" + grandChild->getTagName());
        paths.add (tag + "[@x=1]");
    }

    for (auto& path : paths)
    {
        tpfuzz::check (isBelow (YXMLDocument::getChildByPath (root, path), root));
        tpfuzz::check (isBelow (YXMLDocument::getChildByFilteredPath (root, path), root));
        auto* byDocument = document.getElementByPath (path);
        tpfuzz::check (byDocument == nullptr || byDocument == root || root->findParentElementOf (byDocument) != nullptr);
        juce::String text;
        YXMLDocument::getTextByPath (text, root, path);
        YXMLDocument::getTextByFilteredPath (path, text, root);
        YXMLDocument::getIntByPath (path, root, -7);
    }
    return 0;
}
