/*
 * Keeps a folder's display order as an XML document of names. Reading passes the file through a
 * size limit, a document type check and the parser before names are collected; writing builds the
 * complete text first and then hands it to the whole-file writer. Both sides form the file's
 * location in the same way, and nothing is remembered between calls.
 */
#include "libraryfolders/OrderFile.h"

#include "base/YXMLDocument.h"
#include "base/WholeFileWriter.h"

namespace T913::orderfile
{
bool readNames (const juce::File& folder, const juce::String& elementPath, juce::StringArray& names)
{
    names.clear();
    juce::String text;
    if (YXMLDocument::readFileText (libraryfiles::childOf (folder, kFileName), kMaxFileBytes, text).failed())
        return false;

    // The writer never puts a document type in; one could define entities that expand without
    // bound while the text is parsed.
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    YXMLDocument document (text);
    // A list that exists but holds no names gives true with nothing in it, which callers can tell
    // from a missing list.
    const auto* list = document.getElementByPath (elementPath);
    if (list == nullptr)
        return false;

    std::unordered_set<juce::String> seen;
    for (auto* entry : list->getChildIterator())
    {
        // The limit counts names kept, not elements visited. Reaching it ends the reading but is
        // no failure: the names so far are used.
        if (names.size() >= kMaxEntries)
            break;
        if (! entry->isTextElement() && YXMLDocument::tagMatches (*entry, "Path"))
        {
            const auto name = entry->getAllSubText();
            // The insertion fails for a name already seen, so "A, B, A" is read as "A, B".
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
