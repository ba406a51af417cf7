#pragma once

#include "base/TextHelpers.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** An XML document that is parsed once, on first use, and keeps its document element, plus the
    slash-path look-ups that every reader of the program's XML files uses.

    A path is a text of steps separated by "/"; each step names a child element by its tag, and
    tags are matched ignoring case. Empty steps (an empty path, a leading or trailing "/", "//")
    match nothing. A filtered step adds attribute filters after its tag: "Tag,attr=value,...".

    One document is used by one thread at a time; the static helpers are safe on any thread.
*/
class YXMLDocument : public juce::XmlDocument
{
public:
    /** Parser over a document text (archive members, downloads). Nothing is parsed yet. */
    explicit YXMLDocument (const juce::String& documentText);
    /** Largest file read by default: far above any file the program writes or ships (a full R9
        patch group is about 1.2 MB), far below one that would stall the start. */
    static constexpr juce::int64 kMaxFileBytes = 16 * 1024 * 1024;

    /** Parser over a file of at most `maxFileBytes`; a larger one counts as damaged. Nothing is
        read yet. */
    explicit YXMLDocument (const juce::File& file, juce::int64 maxFileBytes = kMaxFileBytes);
    virtual ~YXMLDocument();

    /** The document element, parsed on the first call and owned by this document. Null when the
        file is missing or too large, the text does not parse, declares a document type or holds
        a processing instruction past the XML declaration (the program's files never do; JUCE's
        parser could expand, recurse or loop for ever on them); a null result is parsed again
        next time. */
    juce::XmlElement* getDocumentElement();

    /** Why the last getDocumentElement gave null, for the log ("missing", "larger than 16.0 MB",
        "cannot be read", "empty", "not well-formed XML"); empty while it gave an element or has
        not been asked. */
    juce::String getProblem() const                      { return problem; }

    /** The text of a file of at most `maxBytes`, as JUCE reads a file's text; on failure the
        result says why (the words of getProblem). Any thread. */
    static juce::Result readFileText (const juce::File& file, juce::int64 maxBytes, juce::String& text);

    /** The bytes of a file of at most `maxBytes`, unconverted, on the terms of readFileText (the
        same refusals, in the same words). Any thread. */
    static juce::Result readFileBytes (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes);

    /** getChildByPath from the document element. */
    juce::XmlElement* getElementByPath (const juce::String& path);

    /** Walks the path from `element`, each step taking the first child element whose tag
        matches. The path does not name `element` itself. Null when a step finds nothing or
        `element` is null. */
    static juce::XmlElement* getChildByPath (const juce::XmlElement* element, const juce::String& path);

    /** All text below the element at the path (every text node in document order); empty when
        the path finds nothing. */
    static void getTextByPath (juce::String& text, const juce::XmlElement* element, const juce::String& path);

    /** The leading integer of all text below the element at the path; `defaultValue` when the
        path finds nothing. */
    static int getIntByPath (const juce::String& path, const juce::XmlElement* element, int defaultValue);

    /** As getChildByPath, but each step may carry filters "Tag,name=value,...": the first child
        with the tag (then each following sibling with it) that passes every filter is taken.
        A filter passes when it does not split into exactly two pieces at "=", when the candidate
        has no attribute of that name, or when the attribute's value equals the filter's value
        exactly. */
    static juce::XmlElement* getChildByFilteredPath (const juce::XmlElement* element, const juce::String& path);

    /** As getTextByPath over a filtered path. */
    static void getTextByFilteredPath (const juce::String& path, juce::String& text, const juce::XmlElement* element);

    /** Appends to `element` a new child with the tag holding one text node (also when the text
        is empty) and returns the child. `tag` must be a valid XML name. */
    static juce::XmlElement* addTextChild (juce::XmlElement* element, const juce::String& tag, const juce::String& text);

    /** True when the element's tag equals `tag` ignoring case (JUCE's own test asserts on a
        difference of case, which the program's files are allowed to have). */
    static bool tagMatches (const juce::XmlElement& element, juce::StringRef tag) noexcept;

private:
    juce::String text;
    juce::File file;
    juce::int64 maxFileBytes = kMaxFileBytes;
    bool fromFile = false;
    juce::String problem;
    std::unique_ptr<juce::XmlElement> documentElement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YXMLDocument)
};
} // namespace T913
