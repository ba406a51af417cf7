#include "core/base/XmlTextGuard.h"

#include <cstring>

namespace T913
{
namespace
{
using Pointer = juce::String::CharPointerType;

/** Deepest element nesting that the parser is given. The program's files nest a handful of
    levels; JUCE's parser and XmlElement's destructor recurse once per level, so a text from
    outside nesting far deeper would overflow the stack. */
constexpr int maxElementDepth = 256;

bool isNameChar (juce::juce_wchar c) noexcept
{
    if (c < 0x80)   // the common case, without a locale look-up
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    return juce::CharacterFunctions::isLetterOrDigit (c);
}

void skipWhitespace (Pointer& p) noexcept
{
    while (*p != 0 && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
}

// The markup the scan looks for is all ASCII, and no byte of a multi-byte UTF-8 sequence is
// ASCII, so runs of text are skipped over the raw bytes without decoding them.

/** Moves `p` past the first occurrence of `end`; false when there is none. */
bool skipPast (Pointer& p, const char* end)
{
    const char* found = std::strstr (p.getAddress(), end);
    if (found == nullptr)
        return false;
    p = Pointer (found + std::strlen (end));
    return true;
}

/** Moves `p` (at a "&") past a character or entity reference of the forms the parser reads
    exactly: "&name;", "&#digits;", "&#xhex;". False for anything else: the parser would skip to
    some later ";" or past a quote, reading markup as text or text as markup. */
bool skipReference (Pointer& p) noexcept
{
    ++p;
    int count = 0;
    if (*p == '#')
    {
        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        if (hex)
            ++p;
        for (; hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'); ++p)
            ++count;
        if (count == 0 || count > (hex ? 8 : 12))
            return false;
    }
    else
    {
        for (; isNameChar (*p); ++p)
            ++count;
        if (count == 0)
            return false;
    }
    if (*p != ';')
        return false;
    ++p;
    return true;
}

/** True when the text's markup is plain enough that its element nesting can be counted the way
    the parser will nest it, and that nesting stays within maxElementDepth. Text the parser reads
    in more than one way (a "<" inside a tag or a quoted value, a bare "&", an unquoted value, a
    "<!" that is neither a comment nor CDATA, a processing instruction) is refused; the program's
    files have none of it. */
bool nestsWithinLimit (Pointer p)
{
    int depth = 0;
    for (;;)
    {
        const char* next = std::strpbrk (p.getAddress(), "<&");
        if (next == nullptr)
            return true;
        p = Pointer (next);
        if (*next == '&')
        {
            if (! skipReference (p))
                return false;
            continue;
        }

        // An unterminated comment, CDATA section or end tag ends the parse there.
        if (p.compareUpTo (juce::CharPointer_ASCII ("<!--"), 4) == 0)
        {
            if (! skipPast (p, "-->"))
                return true;
            continue;
        }
        if (p.compareUpTo (juce::CharPointer_ASCII ("<![CDATA["), 9) == 0)
        {
            if (! skipPast (p, "]]>"))
                return true;
            continue;
        }
        // A processing instruction past the XML declaration: JUCE's parser loops for ever on one
        // inside an element that is followed by text.
        if (p[1] == '?')
            return false;
        if (p[1] == '/')
        {
            if (! skipPast (p, ">"))
                return true;
            depth = juce::jmax (0, depth - 1);
            continue;
        }
        if (p[1] == '!')
            return false;

        // A start tag: name, then name="value" pairs, then "/>" or ">".
        ++p;
        skipWhitespace (p);
        if (! isNameChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;

        for (;;)
        {
            skipWhitespace (p);
            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                break;
            }
            if (*p == '>')
            {
                ++p;
                if (++depth > maxElementDepth)
                    return false;
                break;
            }
            if (! isNameChar (*p))
                return false;
            while (isNameChar (*p))
                ++p;
            skipWhitespace (p);
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace (p);
            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            for (++p; *p != quote;)
            {
                if (*p == 0 || *p == '<')
                    return false;
                if (*p == '&')
                {
                    if (! skipReference (p))
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }
}
} // namespace

bool isSafeXmlText (const juce::String& text)
{
    // Only the XML declaration at the very start may be a processing instruction.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (p.compareUpTo (juce::CharPointer_ASCII ("<?"), 2) == 0)
    {
        const int close = p.indexOf (juce::CharPointer_ASCII ("?>"));
        if (close < 0)
            return true;     // nothing after it: the parser stops at the end
        p += close + 2;
    }
    return nestsWithinLimit (p);
}
} // namespace T913
