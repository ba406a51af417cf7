#pragma once

#include <juce_core/juce_core.h>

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
};

/** isSafeXmlText over NUL-terminated UTF-8 text, filling `traits` as it goes (their values are
    only meaningful when the answer is true). Any thread. */
bool isSafeXmlText (const char* utf8, XmlTextTraits& traits);
} // namespace T913
