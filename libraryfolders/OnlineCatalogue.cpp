/*
 * Turns server text and settings into request addresses, catalogue entries and local file
 * locations. catalogueAddress gives the address to ask, readCatalogue turns the reply into entries
 * by handing the children of the list to DL_FileInfo::parse, and localFileForSetUrl maps one of an
 * entry's URLs to a place on disk. Paths and folder names come from the model tables, looked up by
 * model flags. No state is kept between calls, and refused input shows as false, an empty string
 * or an empty File, which callers must test before going on.
 */
#include "libraryfolders/OnlineCatalogue.h"

#include "base/HttpFetch.h"
#include "base/ModelTables.h"
#include "base/YXMLDocument.h"
#include "libraryfolders/LibraryFileOps.h"

namespace T913
{
namespace
{
/** The value of the first attribute whose name matches ignoring case (JUCE compares exactly). */
juce::String attributeIgnoringCase (const juce::XmlElement& element, const juce::String& name)
{
    // The first match in document order wins, so of "Name" and "name" on one element the earlier
    // is used. A missing attribute gives the same empty string as an attribute with no text.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).equalsIgnoreCase (name))
            return element.getAttributeValue (i);
    return {};
}

constexpr const char* kPatchsetsPath = "Patchsets";

bool isPort (const juce::String& text)
{
    // The length test comes before the conversion, so at most 99999 is converted and the int
    // cannot overflow. "65535" and "00080" pass; "0", "65536" and "+80" do not.
    return text.isNotEmpty() && text.length() <= 5 && text.containsOnly ("0123456789")
        && juce::isPositiveAndBelow (text.getIntValue(), 65536) && text.getIntValue() > 0;
}
} // namespace

bool DL_FileInfo::parse (const juce::XmlElement* element)
{
    if (element == nullptr || element->isTextElement() || element->getTagName() != "Patchset")
        return false;

    name = attributeIgnoringCase (*element, "name");
    isNew = attributeIgnoringCase (*element, "new") == "true";
    // Cleared before the lookup, so an entry that is parsed a second time cannot keep its old
    // comment when the new element has none.
    comment.clear();
    YXMLDocument::getTextByPath (comment, element, "Comment");
    urls.clear();
    // An entry without this list is still accepted, with no URLs. The tags of the children are not
    // looked at; text between them, such as line breaks, is skipped.
    if (const auto* list = YXMLDocument::getChildByPath (element, "Urls"))
        for (auto* child = list->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement())
                urls.add (child->getAllSubText());
    return true;
}

namespace online
{
bool isValidHost (const juce::String& host)
{
    juce::String port;
    bool hasPort = false;
    // The bracket form needs its own branch because the colons inside an IPv6 address would
    // otherwise be taken for the port separator. For "[::1]:8080", close is 4, address is "::1",
    // rest is ":8080" and port is "8080".
    if (host.startsWithChar ('['))
    {
        const int close = host.indexOfChar (']');
        // Without a closing bracket close is -1; the lower bound of 1 then makes the address
        // empty, and the test below refuses the host.
        const auto address = host.substring (1, juce::jmax (close, 1));
        const auto rest = host.substring (close + 1);
        if (close < 0 || address.isEmpty() || ! address.containsChar (':')
            || ! address.containsOnly ("0123456789abcdefABCDEF:.") || (rest.isNotEmpty() && ! rest.startsWithChar (':')))
            return false;
        hasPort = rest.isNotEmpty();
        port = rest.substring (1);
    }
    else
    {
        // The first colon ends the name. A bare "::1" therefore has an empty name and is refused,
        // and "a:b:80" leaves "b:80", which is no port.
        const int colon = host.indexOfChar (':');
        const auto name = colon < 0 ? host : host.substring (0, colon);
        if (name.isEmpty() || name.length() > 253 || name.startsWithChar ('.') || name.startsWithChar ('-')
            || ! name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._"))
            return false;
        hasPort = colon >= 0;
        port = host.substring (colon + 1);
    }
    // hasPort is kept apart from the port text so that "host:" is refused for its empty port.
    // Without a colon, port holds the whole host and must not be looked at.
    return ! hasPort || isPort (port);
}

juce::String cataloguePathFor (juce::uint32 modelFlags)
{
    const auto* row = modelRowOf (modelFlags);
    return row != nullptr ? juce::String (row->onlineCataloguePath) : juce::String();
}

juce::String catalogueAddress (const juce::String& host, juce::uint32 modelFlags)
{
    const auto path = cataloguePathFor (modelFlags);
    if (path.isEmpty() || ! isValidHost (host))
        return {};
    // No slash is put between host and path, so the path in the model table has to begin with one.
    return "http://" + host + path;
}

juce::String modelFolderFor (juce::uint32 modelFlags)
{
    const auto* row = modelRowOf (modelFlags);
    return row != nullptr ? juce::String (row->onlineFolder) : juce::String();
}

bool isValidCatalogue (const juce::String& text)
{
    YXMLDocument document (text);
    return document.getElementByPath (kPatchsetsPath) != nullptr;
}

bool readCatalogue (const juce::String& text, juce::OwnedArray<DL_FileInfo>& entries)
{
    YXMLDocument document (text);
    const auto* list = document.getElementByPath (kPatchsetsPath);
    if (list == nullptr)
        return false;

    // Children that parse refuses are passed over without failing the catalogue, so an empty list
    // still gives true. Entries already in the array stay in front of the new ones.
    for (auto* child = list->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        auto entry = std::make_unique<DL_FileInfo>();
        if (entry->parse (child))
            entries.add (entry.release());
    }
    return true;
}

juce::String fileNameOfUrl (const juce::String& url)
{
    return url.fromLastOccurrenceOf ("/", false, false);
}

bool isAcceptedLocalName (const juce::String& name, juce::uint32 modelFlags)
{
    // An empty name or ".." would stand for a folder, a leading "." for a hidden file; the
    // character list keeps out separators, wildcards and control characters.
    if (! libraryfiles::isPlainName (name) || ! libraryfiles::hasOnlyFileSafeCharacters (name)
        || name.startsWithChar ('.') || ! name.containsChar ('.')
        || (int) name.getNumBytesAsUTF8() > kMaxLocalNameBytes)
        return false;

    juce::StringArray extensions;
    addGroupExtensionsAcceptedBy (modelFlags, extensions);
    // The extension is compared ignoring case. The dot required above matters here: for a name
    // without one, the whole name would be taken as its extension.
    return extensions.contains (name.fromLastOccurrenceOf (".", false, false), true);
}

juce::File localFileForSetUrl (const juce::File& onlineFolder, const juce::String& url, juce::uint32 modelFlags)
{
    const auto folderName = modelFolderFor (modelFlags);
    const auto name = fileNameOfUrl (url);
    if (onlineFolder == juce::File() || folderName.isEmpty() || ! isHttpAddress (url)
        || ! isAcceptedLocalName (name, modelFlags))
        return {};

    const auto folder = libraryfiles::childOf (onlineFolder, folderName);
    const auto file = libraryfiles::childOf (folder, name);
    // Tests the finished location and not just the name, so a folder name or file name that
    // resolves elsewhere gives an empty File.
    if (file.getParentDirectory() != folder || ! file.isAChildOf (onlineFolder))
        return {};
    return file;
}
} // namespace online
} // namespace T913
