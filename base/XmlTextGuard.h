#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace T913
{
/** True when JUCE's XML parser can be given the text without hanging: JUCE 7's parser loops for
    ever on a processing instruction ("<?...?>") inside an element that is followed by text. The
    program's resource files have none but the XML declaration at the start, so a text with any
    other is refused as unreadable. So is a text nesting elements more than a few hundred levels
    deep (the parser recurses once per level and would overflow the stack), and, so that the
    nesting can be counted as the parser will see it, a text with markup that is not well-formed
    XML in ways the parser reads loosely: a "<" inside a tag or a quoted value, a bare "&", an
    unquoted attribute value, a "<!" that is neither a comment nor CDATA (so also a document type,
    whose entities could expand without bound or name another local file).
    Any thread. */
bool isSafeXmlText (const juce::String& text);

/** What the guard met on its way through a text it passed, for a reader that parses the text
    again with a parser of its own. */
struct XmlTextTraits
{
    /** A comment anywhere in the markup (JUCE's parser joins the texts on either side of one). */
    bool hasComment = false;
    /** The byte offset of the "&" of every character reference, in a text or a value, to a code
        past the last Unicode character. JUCE's parser would put the code into its text as it
        is cast, which is no UTF-8: written back, the file reads as other characters. Such a
        reference reads as U+FFFD (kReplacementCharacter) through both of our readers. */
    std::vector<size_t> referencesBeyondUnicode;
};

inline constexpr std::int64_t kLastUnicodeCharacter = 0x10FFFF;
inline constexpr juce::juce_wchar kReplacementCharacter = 0xFFFD;

/** The UTF-8 text with each reference that `traits` found beyond Unicode replaced by U+FFFD:
    the text JUCE's parser is given. `traits` comes from isSafeXmlText over the same text. */
juce::String withReferencesInUnicode (const char* utf8, const XmlTextTraits& traits);

/** isSafeXmlText over NUL-terminated UTF-8 text, filling `traits` as it goes (their values are
    only meaningful when the answer is true). Any thread. */
bool isSafeXmlText (const char* utf8, XmlTextTraits& traits);
} // namespace T913
