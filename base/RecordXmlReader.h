#pragma once

#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <pugixml.hpp>

#include <cstddef>
#include <utility>

namespace T913
{
/*  The patch-group and single-patch files are read through one of two read-only views of an
    element, which answer the same questions in the same way, so that the records describe their
    reading once (as RecordXmlWriter lets them describe their writing once):

      explicit operator bool()    not null
      firstChildElement()         the first child element (texts are stepped over)
      nextElement()               the next sibling element (texts are stepped over)
      tagMatches (tag)            YXMLDocument::tagMatches: the tag ignoring case
      childWithTag (tag)          the first child element whose tag matches
      tagName()                   the tag as UTF-8
      allSubText()                every text below, in document order, as JUCE's getAllSubText
                                  gives it; empty for a null view
      leadingIntOfAllText()       parseLeadingInt (allSubText())

    JuceRecordNode views a juce::XmlElement (any element tree, and the reference for the fast
    reader's tests and fuzzers); FastRecordNode views an element of a FastRecordDocument.
    Tags given to the views are ASCII literals.
*/

/** A view of a juce::XmlElement (null allowed). Does not own the element. */
class JuceRecordNode
{
public:
    JuceRecordNode() = default;
    explicit JuceRecordNode (const juce::XmlElement* e) noexcept : element (e) {}

    explicit operator bool() const noexcept              { return element != nullptr; }
    JuceRecordNode firstChildElement() const noexcept;
    JuceRecordNode nextElement() const noexcept;
    bool tagMatches (const char* tag) const noexcept;
    JuceRecordNode childWithTag (const char* tag) const noexcept;
    juce::CharPointer_UTF8 tagName() const noexcept      { return element->getTagName().getCharPointer(); }
    juce::String allSubText() const;
    int leadingIntOfAllText() const;

private:
    static JuceRecordNode elementFrom (const juce::XmlElement* candidate) noexcept;

    const juce::XmlElement* element = nullptr;
};

/** A view of an element of a FastRecordDocument, valid while the document lives. */
class FastRecordNode
{
public:
    FastRecordNode() = default;
    explicit FastRecordNode (pugi::xml_node n) noexcept : node (n) {}

    explicit operator bool() const noexcept              { return ! node.empty(); }
    FastRecordNode firstChildElement() const noexcept    { return elementFrom (node.first_child()); }
    FastRecordNode nextElement() const noexcept          { return elementFrom (node.next_sibling()); }
    bool tagMatches (const char* tag) const noexcept;
    FastRecordNode childWithTag (const char* tag) const noexcept;
    juce::CharPointer_UTF8 tagName() const noexcept      { return juce::CharPointer_UTF8 (node.name()); }
    juce::String allSubText() const;
    int leadingIntOfAllText() const;

private:
    static FastRecordNode elementFrom (pugi::xml_node candidate) noexcept;
    void appendAllSubText (juce::MemoryOutputStream& out) const;

    pugi::xml_node node;
};

/** A patch-group or single-patch document parsed with pugixml, read to the same elements and
    texts as YXMLDocument reads it with JUCE's parser, behind the same guard.

    It answers only where it is sure of JUCE's answer: a document it cannot tell about (text
    that is not plain UTF-8, markup JUCE's parser reads loosely, anything pugixml refuses) is
    left to YXMLDocument, which stays the reference.

    Any thread, one thread per document. The only state outside the object is pugixml's memory,
    which each thread keeps for itself (up to 8 MB, for its next document); pugixml is told so
    once, before the first document, and the program has no other user of pugixml.
*/
class FastRecordDocument
{
public:
    enum class Outcome
    {
        read,       // getDocumentElement is the element YXMLDocument would give
        refused,    // YXMLDocument would give no element
        undecided   // ask YXMLDocument
    };

    FastRecordDocument();
    ~FastRecordDocument();

    /** Parses a file's bytes (copied; `data` may go once this returns). */
    Outcome parse (const void* data, size_t size);

    /** The document element after a parse that answered `read`; null otherwise. */
    FastRecordNode getDocumentElement() const noexcept   { return root; }

private:
    char* text = nullptr;     // parsed in place; from the thread's pool
    pugi::xml_document document;
    FastRecordNode root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FastRecordDocument)
};

/** The number n when the tag is exactly prefix + decimal n (as "%d" writes it: no sign, no
    leading zero) with the prefix matched ignoring case; -1 otherwise. */
int numberAfterPrefix (juce::CharPointer_UTF8 tag, const char* prefix, int prefixLength) noexcept;

/** Hands the document element of a file's bytes to `use` (called with a FastRecordNode or a
    JuceRecordNode, never null) and answers what it answers; false without calling it when the
    bytes hold no document element. The answer is the one YXMLDocument's element would give.
    Any thread. */
template <typename Use>
bool readRecordBytes (const void* data, size_t size, Use&& use)
{
    {
        FastRecordDocument fast;
        switch (fast.parse (data, size))
        {
            case FastRecordDocument::Outcome::read:       return use (fast.getDocumentElement());
            case FastRecordDocument::Outcome::refused:    return false;
            case FastRecordDocument::Outcome::undecided:  break;
        }
    }

    YXMLDocument reference (textFromBytes (data, size));
    const auto* element = reference.getDocumentElement();
    return element != nullptr && use (JuceRecordNode (element));
}

/** readRecordBytes over a file's bytes, read as YXMLDocument reads a file (a regular file of at
    most YXMLDocument::kMaxFileBytes). Any thread. */
template <typename Use>
bool readRecordFile (const juce::File& file, Use&& use)
{
    juce::MemoryBlock bytes;
    if (YXMLDocument::readFileBytes (file, YXMLDocument::kMaxFileBytes, bytes).failed())
        return false;
    return readRecordBytes (bytes.getData(), bytes.getSize(), std::forward<Use> (use));
}
} // namespace T913
