#include "libraryfolders/OrderFile.h"

#include "core/base/YXMLDocument.h"
#include "core/base/WholeFileWriter.h"

namespace T913::orderfile
{
namespace
{
bool readBoundedText (const juce::File& file, juce::String& text)
{
    if (! file.existsAsFile() || file.getSize() > kMaxFileBytes)
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) kMaxFileBytes + 1);
    if ((juce::int64) data.getSize() > kMaxFileBytes)
        return false;
    text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}
} // namespace

bool readNames (const juce::File& folder, const juce::String& elementPath, juce::StringArray& names)
{
    names.clear();
    juce::String text;
    if (! readBoundedText (libraryfiles::childOf (folder, kFileName), text))
        return false;

    // The writer never puts a document type in; one could define entities that expand without
    // bound while the text is parsed.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    YXMLDocument document (text);
    const auto* list = document.getElementByPath (elementPath);
    if (list == nullptr)
        return false;

    std::unordered_set<juce::String> seen;
    for (auto* entry : list->getChildIterator())
    {
        if (names.size() >= kMaxEntries)
            break;
        if (! entry->isTextElement() && YXMLDocument::tagMatches (*entry, "Path"))
        {
            const auto name = entry->getAllSubText();
            if (libraryfiles::isPlainName (name) && seen.insert (name).second)
                names.add (name);
        }
    }
    return true;
}

juce::String buildDocument (const juce::StringArray& folderNames, const juce::StringArray& groupNames)
{
    juce::XmlElement root ("OrderList");
    auto addList = [&root] (const char* blockTag, const char* listTag, const juce::StringArray& entries)
    {
        auto* list = root.createNewChildElement (blockTag)->createNewChildElement (listTag);
        for (auto& name : entries)
            YXMLDocument::addTextChild (list, "Path", name);
    };
    addList ("DirectoryListOrder", "DirectoryList", folderNames);
    addList ("PatchListOrder", "PatchList", groupNames);
    return root.toString();
}

bool write (const juce::File& folder, const juce::StringArray& folderNames, const juce::StringArray& groupNames)
{
    if (folder == juce::File())
        return false;
    return writeTextFileWhole (libraryfiles::childOf (folder, kFileName),
                               buildDocument (folderNames, groupNames)).wasOk();
}
} // namespace T913::orderfile
