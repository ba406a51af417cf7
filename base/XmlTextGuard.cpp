#include "base/XmlTextGuard.h"

#include <cstring>

namespace T913
{
namespace
{
/** Deepest element nesting that the parser is given. The program's files nest a handful of
    levels; JUCE's parser and XmlElement's destructor recurse once per level, so a text from
    outside nesting far deeper would overflow the stack. */
constexpr int maxElementDepth = 256;

// The scan walks the text's UTF-8 bytes. The markup it looks for is all ASCII, and no byte of a
// multi-byte sequence is ASCII, so runs of text are stepped over byte by byte; a character is
// decoded only where a name or white space may hold one outside ASCII.

/** Byte classes of ASCII: the name characters, the white space as the parser tests it, and
    the bytes where a run of text ends. */
struct ByteClasses
{
    ByteClasses()
    {
        for (int c = 'a'; c <= 'z'; ++c) name[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) name[c] = true;
        for (int c = '0'; c <= '9'; ++c) name[c] = true;
        name['_'] = name['-'] = name[':'] = name['.'] = true;
        for (int c = 0; c < 128; ++c)
            space[c] = juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
        stop[0] = stop['<'] = stop['&'] = true;
    }

    bool name[128] {};
    bool space[128] {};
    bool stop[256] {};
};

const ByteClasses byteClasses;

bool isAscii (const char* p) noexcept   { return (unsigned char) *p < 0x80; }

/** Moves `p` past one name character; false (p unmoved) when there is none. */
inline bool skipNameChar (const char*& p) noexcept
{
    if (isAscii (p))
    {
        if (! byteClasses.name[(unsigned char) *p])
            return false;
        ++p;
        return true;
    }
    juce::CharPointer_UTF8 c (p);
    if (! juce::CharacterFunctions::isLetterOrDigit (c.getAndAdvance()))
        return false;
    p = c.getAddress();
    return true;
}

inline void skipNameChars (const char*& p) noexcept
{
    for (;;)
    {
        while (isAscii (p) && byteClasses.name[(unsigned char) *p])
            ++p;
        if (isAscii (p) || ! skipNameChar (p))
            return;
    }
}

inline void skipWhitespace (const char*& p) noexcept
{
    for (;;)
    {
        if (isAscii (p))
        {
            if (! byteClasses.space[(unsigned char) *p])
                return;
            ++p;
            continue;
        }
        juce::CharPointer_UTF8 c (p);
        if (! juce::CharacterFunctions::isWhitespace (c.getAndAdvance()))
            return;
        p = c.getAddress();
    }
}

bool startsWith (const char* p, const char* prefix) noexcept
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

/** Moves `p` past the first occurrence of `end` at or after p; false when there is none. */
bool skipPast (const char*& p, const char* end) noexcept
{
    const char* found = std::strstr (p, end);
    if (found == nullptr)
        return false;
    p = found + std::strlen (end);
    return true;
}

bool isDecimal (char c) noexcept   { return c >= '0' && c <= '9'; }
bool isHex (char c) noexcept       { return isDecimal (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/** Where the guard notes the references beyond Unicode: offsets from the text's start. */
struct ReferenceNotes
{
    const char* start;
    std::vector<size_t>& beyondUnicode;
};

/** Moves `p` (at a "&") past a character or entity reference of the forms the parser reads
    exactly: "&name;", "&#digits;", "&#xhex;". False for anything else: the parser would skip to
    some later ";" or past a quote, reading markup as text or text as markup. */
bool skipReference (const char*& p, ReferenceNotes& notes) noexcept
{
    const char* const reference = p;
    ++p;
    int count = 0;
    if (*p == '#')
    {
        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;
        // At most 12 decimal or 8 hex digits: the code fits 64 bits.
        std::int64_t code = 0;
        for (; hex ? isHex (*p) : isDecimal (*p); ++p)
        {
            if (++count <= 12)
                code = code * (hex ? 16 : 10) + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *p);
        }
        if (count == 0 || count > (hex ? 8 : 12))
            return false;
        if (*p == ';' && code > kLastUnicodeCharacter)
            notes.beyondUnicode.push_back ((size_t) (reference - notes.start));
    }
    else
    {
        for (; skipNameChar (p);)
            ++count;
        if (count == 0)
            return false;
    }
    if (*p != ';')
        return false;
    ++p;
    return true;
}

/** Moves `p` (at the opening quote) past a quoted attribute value; false for a value without
    its closing quote, with a "<" or with a bare "&". */
bool skipQuotedValue (const char*& p, ReferenceNotes& notes) noexcept
{
    const char quote = *p;
    for (++p; *p != quote;)
    {
        if (*p == 0 || *p == '<')
            return false;
        if (*p == '&')
        {
            if (! skipReference (p, notes))
                return false;
        }
        else
        {
            ++p;
        }
    }
    ++p;
    return true;
}

enum class TagEnd { empty, open, bad };

/** Moves `p` (just past the "<") over a start tag: name, then name="value" pairs, then "/>" or
    ">". */
TagEnd skipStartTag (const char*& p, ReferenceNotes& notes) noexcept
{
    skipWhitespace (p);
    if (! skipNameChar (p))
        return TagEnd::bad;
    skipNameChars (p);

    for (;;)
    {
        skipWhitespace (p);
        if (*p == '/' && p[1] == '>')
        {
            p += 2;
            return TagEnd::empty;
        }
        if (*p == '>')
        {
            ++p;
            return TagEnd::open;
        }
        if (! skipNameChar (p))
            return TagEnd::bad;
        skipNameChars (p);
        skipWhitespace (p);
        if (*p != '=')
            return TagEnd::bad;
        ++p;
        skipWhitespace (p);
        if ((*p != '"' && *p != '\'') || ! skipQuotedValue (p, notes))
            return TagEnd::bad;
    }
}

/** True when the text's markup is plain enough that its element nesting can be counted the way
    the parser will nest it, and that nesting stays within maxElementDepth. Text the parser reads
    in more than one way (a "<" inside a tag or a quoted value, a bare "&", an unquoted value, a
    "<!" that is neither a comment nor CDATA, a processing instruction) is refused; the program's
    files have none of it. */
bool nestsWithinLimit (const char* p, ReferenceNotes& notes, XmlTextTraits& traits)
{
    int depth = 0;
    for (;;)
    {
        while (! byteClasses.stop[(unsigned char) *p])
            ++p;
        if (*p == 0)
            return true;
        if (*p == '&')
        {
            if (! skipReference (p, notes))
                return false;
            continue;
        }

        // An unterminated comment, CDATA section or end tag ends the parse there.
        if (p[1] == '/')
        {
            p = std::strchr (p, '>');
            if (p == nullptr)
                return true;
            ++p;
            depth = juce::jmax (0, depth - 1);
            continue;
        }
        if (p[1] == '!')
        {
            // Each end is looked for past its opening, as the parser looks: "<!-->" opens a
            // comment that runs on to the next "-->".
            if (startsWith (p, "<!--"))
            {
                traits.hasComment = true;
                p += 4;
                if (! skipPast (p, "-->"))
                    return true;
                continue;
            }
            if (startsWith (p, "<![CDATA["))
            {
                p += 9;
                if (! skipPast (p, "]]>"))
                    return true;
                continue;
            }
            return false;
        }
        // A processing instruction past the XML declaration: JUCE's parser loops for ever on one
        // inside an element that is followed by text.
        if (p[1] == '?')
            return false;

        ++p;
        switch (skipStartTag (p, notes))
        {
            case TagEnd::bad:    return false;
            case TagEnd::empty:  break;
            case TagEnd::open:   if (++depth > maxElementDepth) return false; break;
        }
    }
}
} // namespace

bool isSafeXmlText (const juce::String& text)
{
    XmlTextTraits traits;
    return isSafeXmlText (text.toRawUTF8(), traits);
}

bool isSafeXmlText (const char* utf8, XmlTextTraits& traits)
{
    traits = {};
    // Only the XML declaration at the very start may be a processing instruction.
    auto p = juce::CharPointer_UTF8 (utf8).findEndOfWhitespace();
    if (p.compareUpTo (juce::CharPointer_ASCII ("<?"), 2) == 0)
    {
        // Its end is looked for past the "<?", as the parser looks: "<?>" is no whole one.
        p += 2;
        const int close = p.indexOf (juce::CharPointer_ASCII ("?>"));
        if (close < 0)
            return true;     // nothing after it: the parser stops at the end
        p += close + 2;
    }
    ReferenceNotes notes { utf8, traits.referencesBeyondUnicode };
    return nestsWithinLimit (p.getAddress(), notes, traits);
}

juce::String withReferencesInUnicode (const char* utf8, const XmlTextTraits& traits)
{
    if (traits.referencesBeyondUnicode.empty())
        return juce::String (juce::CharPointer_UTF8 (utf8));

    juce::MemoryOutputStream text;
    const char* copied = utf8;
    for (const auto offset : traits.referencesBeyondUnicode)
    {
        const char* reference = utf8 + offset;
        text.write (copied, (size_t) (reference - copied));
        text.appendUTF8Char (kReplacementCharacter);
        copied = std::strchr (reference, ';') + 1;   // the guard saw the ";"
    }
    text.write (copied, std::strlen (copied));
    return text.toUTF8();
}
} // namespace T913
