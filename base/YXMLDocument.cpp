/*
 * Reads a text or a file into one cached element tree and finds elements in it by slash paths.
 * File bytes pass through readFileBytes and readFileText to getDocumentElement, where the guard
 * must accept the text before JUCE's parser gets it. The plain and filtered look-ups share
 * walkPath and differ in how one step picks a child. The tree belongs to the document, so elements
 * found in it must not be used after the document is gone.
 */
#include "YXMLDocument.h"

#include "platform/RegularFiles.h"

#include "base/XmlTextGuard.h"
#include "base/TextHelpers.h"

namespace T913
{
namespace
{
juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (YXMLDocument::tagMatches (*child, tag))
            return child;
    return nullptr;
}

juce::XmlElement* nextSiblingWithTag (const juce::XmlElement& element, const juce::String& tag)
{
    for (auto* sibling = element.getNextElement(); sibling != nullptr; sibling = sibling->getNextElement())
        if (YXMLDocument::tagMatches (*sibling, tag))
            return sibling;
    return nullptr;
}

// Compares values as text: for "type=3" a candidate with type "3" passes and one with "03" fails.
// One without the attribute passes too, so a filter excludes only elements that state a different
// value.
bool passesFilter (const juce::XmlElement& candidate, const juce::String& filter)
{
    juce::StringArray pieces;
    splitString ('=', filter, pieces);
    if (pieces.size() != 2 || ! candidate.hasAttribute (pieces[0]))
        return true;
    return candidate.getStringAttribute (pieces[0]) == pieces[1];
}

bool passesFilters (const juce::XmlElement& candidate, const juce::StringArray& stepPieces)
{
    // Piece 0 is the tag, already matched by the caller; filters start at 1.
    for (int i = 1; i < stepPieces.size(); ++i)
        if (! passesFilter (candidate, stepPieces[i]))
            return false;
    return true;
}
/** Splits the path at "/" and lets `findStep` take each step from the current element. */
template <typename FindStep>
juce::XmlElement* walkPath (const juce::XmlElement* element, const juce::String& path, FindStep findStep)
{
    // Like JUCE's own look-ups, a const element hands out mutable children.
    auto* current = const_cast<juce::XmlElement*> (element);
    if (current == nullptr)
        return nullptr;

    juce::StringArray steps;
    splitString ('/', path, steps);

    // Each step commits to the element it found. If a later step fails the result is null, even
    // when a later sibling of an earlier element would have led to the end of the path.
    for (const auto& step : steps)
    {
        current = findStep (*current, step);
        if (current == nullptr)
            return nullptr;
    }
    return current;
}
} // namespace

YXMLDocument::YXMLDocument (const juce::String& documentText)
    : juce::XmlDocument (documentText), text (documentText)
{
}

// The flag, not an empty text, selects the file, so a document built from an empty text still
// reports "empty" instead of opening a file.
YXMLDocument::YXMLDocument (const juce::File& f, juce::int64 maxBytes)
    : juce::XmlDocument (juce::String()), file (f), maxFileBytes (maxBytes), fromFile (true)
{
}

YXMLDocument::~YXMLDocument() = default;

juce::XmlElement* YXMLDocument::getDocumentElement()
{
    // Only success is cached. After a failure the pointer stays null, so the next call reads the
    // file again and can pick up one that has since appeared or been repaired.
    if (documentElement == nullptr)
    {
        problem.clear();
        // Only the document itself is read: nothing it names is pulled in.
        auto source = text;
        if (fromFile)
        {
            if (const auto read = readFileText (file, maxFileBytes, source); read.failed())
            {
                problem = read.getErrorMessage();
                return nullptr;
            }
        }

        if (source.isEmpty())
        {
            problem = "empty";
            return nullptr;
        }

        // The guard also refuses a document type: one from outside could define entities that
        // expand without bound (or name each other for ever), or name another local file.
        XmlTextTraits traits;
        // The guard must run first: it fills the traits with byte offsets into this very text, and
        // they count only when it returns true. The source must therefore stay unchanged between
        // the two calls.
        if (isSafeXmlText (source.toRawUTF8(), traits))
            documentElement = juce::XmlDocument (withReferencesInUnicode (source.toRawUTF8(), traits)).getDocumentElement();
        // A refusal by the guard and a failed parse both end here and give the same message.
        if (documentElement == nullptr)
            problem = "not well-formed XML";
    }
    return documentElement.get();
}

juce::Result YXMLDocument::readFileText (const juce::File& source, juce::int64 maxBytes, juce::String& out)
{
    out.clear();
    juce::MemoryBlock data;
    const auto read = readFileBytes (source, maxBytes, data);
    if (read.wasOk())
        out = textFromBytes (data.getData(), data.getSize());
    return read;
}

juce::Result YXMLDocument::readFileBytes (const juce::File& source, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    // Emptied before anything can fail, so a refused file never leaves the caller with bytes of an
    // earlier one.
    data.reset();
    // Only a regular file is opened, and never with a wait: a pipe or a device named like one of
    // the program's files (in the library, on the command line, dropped) is refused.
    juce::String whyNot;
    auto in = platform::RegularFileInputStream::open (source, whyNot);
    if (in == nullptr)
        return juce::Result::fail (whyNot);

    const auto tooLarge = juce::Result::fail ("larger than " + juce::File::descriptionOfSizeInBytes (maxBytes));
    if (in->getTotalLength() > maxBytes)
        return tooLarge;

    // The size is checked again on what was read: the file may have grown since.
    in->readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    // The read asks for one byte more than allowed, which tells a file that exactly fits from one
    // that grew: with a limit of 100, 100 bytes pass and 101 are refused.
    if ((juce::int64) data.getSize() > maxBytes)
    {
        data.reset();
        return tooLarge;
    }
    return juce::Result::ok();
}

juce::XmlElement* YXMLDocument::getElementByPath (const juce::String& path)
{
    return getChildByPath (getDocumentElement(), path);
}

bool YXMLDocument::tagMatches (const juce::XmlElement& element, juce::StringRef tag) noexcept
{
    // Refusing an empty tag is what makes an empty path step find nothing.
    return tag.isNotEmpty() && ! element.isTextElement() && element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* YXMLDocument::getChildByPath (const juce::XmlElement* element, const juce::String& path)
{
    return walkPath (element, path, [] (const juce::XmlElement& parent, const juce::String& step)
    {
        return firstChildWithTag (parent, step);
    });
}

void YXMLDocument::getTextByPath (juce::String& text, const juce::XmlElement* element, const juce::String& path)
{
    const auto* found = getChildByPath (element, path);
    text = found != nullptr ? found->getAllSubText() : juce::String();
}

// The default covers only a path that finds nothing. An element that is found but holds no number
// gives what parseLeadingInt makes of its text.
int YXMLDocument::getIntByPath (const juce::String& path, const juce::XmlElement* element, int defaultValue)
{
    const auto* found = getChildByPath (element, path);
    return found != nullptr ? parseLeadingInt (found->getAllSubText()) : defaultValue;
}

// For "Item,id=2/Name" the first step skips an Item with id "1", takes the next one that passes,
// and the second step searches only that element for Name.
juce::XmlElement* YXMLDocument::getChildByFilteredPath (const juce::XmlElement* element, const juce::String& path)
{
    return walkPath (element, path, [] (const juce::XmlElement& parent, const juce::String& step)
    {
        juce::StringArray pieces;
        splitString (',', step, pieces);
        const auto& tag = pieces[0];

        auto* candidate = firstChildWithTag (parent, tag);
        while (candidate != nullptr && ! passesFilters (*candidate, pieces))
            candidate = nextSiblingWithTag (*candidate, tag);
        return candidate;
    });
}

void YXMLDocument::getTextByFilteredPath (const juce::String& path, juce::String& text, const juce::XmlElement* element)
{
    const auto* found = getChildByFilteredPath (element, path);
    text = found != nullptr ? found->getAllSubText() : juce::String();
}

juce::XmlElement* YXMLDocument::addTextChild (juce::XmlElement* element, const juce::String& tag, const juce::String& text)
{
    jassert (element != nullptr);
    if (element == nullptr)
        return nullptr;

    // The parent owns the new child; the returned pointer is for further changes, not for
    // deleting.
    auto* child = element->createNewChildElement (tag);
    child->addTextElement (text);
    return child;
}
} // namespace T913
