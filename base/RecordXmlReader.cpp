#include "base/RecordXmlReader.h"

#include "base/TextHelpers.h"
#include "base/XmlTextGuard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace T913
{
namespace
{
using juce::CharPointer_UTF8;
using juce::juce_wchar;

/** True when `name` equals the ASCII `tag` ignoring case, by juce::String::equalsIgnoreCase's
    rule; the common case of the same bytes is told without it. */
bool equalsIgnoreCase (const char* name, const char* tag) noexcept
{
    const char* n = name;
    const char* t = tag;
    while (*n == *t && *n != 0)
        ++n, ++t;
    if (*n == *t)
        return true;
    return CharPointer_UTF8 (name).compareIgnoreCase (CharPointer_UTF8 (tag)) == 0;
}

//==============================================================================
// The texts as JUCE's XmlDocument makes them (juce_XmlDocument.cpp, readChildElements and
// readEntity): a run of character data between elements and CDATA sections, comments joining
// the runs on either side, line breaks read as "\n", references expanded, and a run of nothing
// but white space dropped. The guard has let through only references of the forms
// "&name;", "&#digits;" and "&#xhex;", so none of JUCE's errors can occur here.

/** JUCE's reading of one reference; `input` is at the "&" and moves past the reference. */
void readEntity (CharPointer_UTF8& input, juce::String& result)
{
    ++input;

    if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("amp;"), 4) == 0)       { input += 4; result += '&'; }
    else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("quot;"), 5) == 0) { input += 5; result += '"'; }
    else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("apos;"), 5) == 0) { input += 5; result += '\''; }
    else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("lt;"), 3) == 0)   { input += 3; result += '<'; }
    else if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("gt;"), 3) == 0)   { input += 3; result += '>'; }
    else if (*input == '#')
    {
        std::int64_t charCode = 0;
        ++input;

        if (*input == 'x' || *input == 'X')
        {
            ++input;
            int numChars = 0;
            while (input[0] != ';')
            {
                const auto hexValue = juce::CharacterFunctions::getHexDigitValue (input[0]);
                if (hexValue < 0 || ++numChars > 8)
                    break;
                charCode = (charCode << 4) | hexValue;
                ++input;
            }
            ++input;
        }
        else if (input[0] >= '0' && input[0] <= '9')
        {
            int numChars = 0;
            for (;;)
            {
                const auto firstChar = input[0];
                if (firstChar == 0)
                    return;
                if (firstChar == ';')
                    break;
                if (++numChars > 12)
                    break;
                charCode = charCode * 10 + ((int) firstChar - '0');
                ++input;
            }
            ++input;
        }
        else
        {
            result += '&';
            return;
        }

        // A code beyond Unicode is no character: it reads as the replacement character, as the
        // guard has the text rewritten for JUCE's parser.
        result << (charCode > kLastUnicodeCharacter ? kReplacementCharacter : (juce_wchar) charCode);
    }
    else
    {
        const auto nameStart = input;
        const auto closingSemiColon = input.indexOf ((juce_wchar) ';');
        if (closingSemiColon < 0)
        {
            result += '&';
            return;
        }
        input += closingSemiColon + 1;
        // A document without a document type defines no entity: JUCE gives the bare name.
        result += juce::String (nameStart, (size_t) closingSemiColon);
    }
}

/** Appends one piece of character data of a run (pugixml ends it where markup starts) as JUCE
    reads it; `used` becomes true at a character that is not white space. */
void appendCharacterData (juce::MemoryOutputStream& out, bool& used, const char* data)
{
    CharPointer_UTF8 input (data);

    while (*input != 0)
    {
        if (*input == '&')
        {
            juce::String entity;
            readEntity (input, entity);
            out << entity;
            used = used || entity.containsNonWhitespaceChars();
            continue;
        }

        for (;; ++input)
        {
            auto nextChar = *input;
            if (nextChar == '\r')
            {
                nextChar = '\n';
                if (input[1] == '\n')
                    continue;
            }
            if (nextChar == '&' || nextChar == 0)
                break;
            out.appendUTF8Char (nextChar);
            used = used || ! juce::CharacterFunctions::isWhitespace (nextChar);
        }
    }
}

/** The element's text when it is one piece of plain character data (no reference, no "\r";
    empty for an element without text), or null when it is more than that. */
const char* plainOnlyText (pugi::xml_node element) noexcept
{
    if (element.first_child())
        return nullptr;
    // Most are a cell's few digits: no library call for them.
    const char* value = element.value();
    for (const char* p = value; *p != 0; ++p)
        if (*p == '&' || *p == '\r')
            return nullptr;
    return value;
}

//==============================================================================
/** True when no byte is a NUL; `ascii` tells whether every byte is below 0x80. */
bool hasNoNul (const unsigned char* p, size_t size, bool& ascii) noexcept
{
    if (std::memchr (p, 0, size) != nullptr)
        return false;
    unsigned char high = 0;
    for (size_t i = 0; i < size; ++i)   // no early exit: the compiler vectorises it
        high |= p[i];
    ascii = (high & 0x80) == 0;
    return true;
}

/** True for UTF-8 by the standard's rule: no overlong form, no surrogate, nothing past
    U+10FFFF. JUCE takes looser forms as UTF-8 too, and decodes them to characters other than
    their bytes (an overlong "<" among them); such text is left to JUCE. */
bool isStrictUtf8 (const unsigned char* p, size_t size) noexcept
{
    for (size_t i = 0; i < size;)
    {
        const unsigned c = p[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        unsigned min = 0, value = 0;
        if ((c & 0xE0) == 0xC0)      { extra = 1; min = 0x80;    value = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800;   value = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; value = c & 0x07; }
        else return false;

        if (size - i <= (size_t) extra)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned next = p[i + (size_t) k];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

/** JUCE's characters of a tag name (XmlIdentifierChars). */
bool isIdentifierChar (juce_wchar c) noexcept
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    return c >= 0xA0 && juce::CharacterFunctions::isLetterOrDigit (c);
}

/** True when every element's tag is made of JUCE's name characters only: pugixml takes every
    byte above 0x7F into a name, JUCE ends the name at one that is no letter or digit. */
bool tagsAreJuceNames (pugi::xml_node root)
{
    for (auto n = root; n;)
    {
        if (n.type() == pugi::node_element)
            for (CharPointer_UTF8 p (n.name()); *p != 0; ++p)
                if (! isIdentifierChar (*p))
                    return false;

        // Depth first, without recursion.
        if (auto child = n.first_child())
        {
            n = child;
            continue;
        }
        while (n && n != root && ! n.next_sibling())
            n = n.parent();
        if (! n || n == root)
            break;
        n = n.next_sibling();
    }
    return true;
}

/** Moves `p` past what JUCE's parser steps over before the document element (white space,
    comments, processing instructions); false where JUCE would find no document element there or
    could read one differently from pugixml. */
bool skipToDocumentElement (CharPointer_UTF8& p) noexcept
{
    for (;;)
    {
        p.incrementToEndOfWhitespace();
        if (*p != '<')
            return false;
        const bool comment = p[1] == '!' && p[2] == '-' && p[3] == '-';
        if (! comment && p[1] != '?')
            break;
        p += comment ? 4 : 2;
        const int close = p.indexOf (juce::CharPointer_ASCII (comment ? "-->" : "?>"));
        if (close < 0)
            return false;
        p += close + (comment ? 3 : 2);
    }
    // JUCE also takes a gap after the "<"; pugixml does not.
    return isIdentifierChar (p[1]);
}
//==============================================================================
/** pugixml's memory, kept by each thread for its next document instead of going back to the
    system between files: a page fresh from the system costs a fault per 4 KB, which is most of
    the time of a parse. A thread keeps at most kMaxKeptBytes; the rest is freed. Each block
    carries its size in front of it. */
class ThreadPagePool
{
public:
    static constexpr size_t kMaxKeptBytes = 8 * 1024 * 1024;
    static constexpr size_t kHeader = alignof (std::max_align_t);

    ~ThreadPagePool()
    {
        for (auto* block : kept)
            std::free (block);
    }

    void* allocate (size_t size)
    {
        for (size_t i = kept.size(); i > 0; --i)
        {
            auto* block = kept[i - 1];
            if (sizeOf (block) == size)
            {
                kept.erase (kept.begin() + (std::ptrdiff_t) (i - 1));
                keptBytes -= size;
                return static_cast<char*> (block) + kHeader;
            }
        }
        auto* block = static_cast<char*> (std::malloc (size + kHeader));
        if (block == nullptr)
            return nullptr;
        std::memcpy (block, &size, sizeof (size));
        return block + kHeader;
    }

    void deallocate (void* data)
    {
        if (data == nullptr)
            return;
        auto* block = static_cast<char*> (data) - kHeader;
        const auto size = sizeOf (block);
        if (keptBytes + size <= kMaxKeptBytes)
        {
            kept.push_back (block);
            keptBytes += size;
            return;
        }
        std::free (block);
    }

private:
    static size_t sizeOf (const void* block) noexcept
    {
        size_t size;
        std::memcpy (&size, block, sizeof (size));
        return size;
    }

    std::vector<void*> kept;
    size_t keptBytes = 0;
};

ThreadPagePool& threadPagePool()
{
    thread_local ThreadPagePool pool;
    return pool;
}

void* allocatePage (size_t size)   { return threadPagePool().allocate (size); }
void deallocatePage (void* data)   { threadPagePool().deallocate (data); }

/** Hands pugixml the pools, once per process, before its first document allocates anything:
    the reader is pugixml's only user in the program. */
void usePagePools()
{
    static const bool installed = []
    {
        pugi::set_memory_management_functions (allocatePage, deallocatePage);
        return true;
    }();
    (void) installed;
}
} // namespace


//==============================================================================
int numberAfterPrefix (CharPointer_UTF8 p, const char* prefix, int prefixLength) noexcept
{
    // Tens of thousands of tags per group file: ASCII is compared without the locale's tables.
    auto lowerOf = [] (juce_wchar c) -> juce_wchar
    {
        if (c < 0x80)
            return c >= 'A' && c <= 'Z' ? (juce_wchar) (c + ('a' - 'A')) : c;
        return juce::CharacterFunctions::toLowerCase (c);
    };

    for (int i = 0; i < prefixLength; ++i)
        if (lowerOf (p.getAndAdvance()) != lowerOf ((juce_wchar) prefix[i]))
            return -1;

    if (p.isEmpty())
        return -1;

    if (*p == '0')
        return p[1] == 0 ? 0 : -1;

    int n = 0;
    for (int digits = 0; ! p.isEmpty(); ++digits)
    {
        const auto c = p.getAndAdvance();
        if (c < '0' || c > '9' || digits >= 3)
            return -1;
        n = n * 10 + (int) (c - '0');
    }
    return n;
}

//==============================================================================
JuceRecordNode JuceRecordNode::elementFrom (const juce::XmlElement* candidate) noexcept
{
    while (candidate != nullptr && candidate->isTextElement())
        candidate = candidate->getNextElement();
    return JuceRecordNode (candidate);
}

JuceRecordNode JuceRecordNode::firstChildElement() const noexcept
{
    return elementFrom (element->getFirstChildElement());
}

JuceRecordNode JuceRecordNode::nextElement() const noexcept
{
    return elementFrom (element->getNextElement());
}

bool JuceRecordNode::tagMatches (const char* tag) const noexcept
{
    return YXMLDocument::tagMatches (*element, tag);
}

JuceRecordNode JuceRecordNode::childWithTag (const char* tag) const noexcept
{
    if (element == nullptr)
        return {};
    for (auto child = firstChildElement(); child; child = child.nextElement())
        if (child.tagMatches (tag))
            return child;
    return {};
}

juce::String JuceRecordNode::allSubText() const
{
    return element != nullptr ? element->getAllSubText() : juce::String();
}

int JuceRecordNode::leadingIntOfAllText() const
{
    return parseLeadingInt (allSubText());
}

//==============================================================================
FastRecordNode FastRecordNode::elementFrom (pugi::xml_node candidate) noexcept
{
    while (candidate && candidate.type() != pugi::node_element)
        candidate = candidate.next_sibling();
    return FastRecordNode (candidate);
}

bool FastRecordNode::tagMatches (const char* tag) const noexcept
{
    return *tag != 0 && equalsIgnoreCase (node.name(), tag);
}

FastRecordNode FastRecordNode::childWithTag (const char* tag) const noexcept
{
    for (auto child = firstChildElement(); child; child = child.nextElement())
        if (child.tagMatches (tag))
            return child;
    return {};
}

// The document is parsed with the character data that comes first in an element kept as the
// element's value (pugixml's parse_embed_pcdata), ahead of its children: half as many nodes.
void FastRecordNode::appendAllSubText (juce::MemoryOutputStream& out) const
{
    // A run: pieces of character data that only comments parted.
    juce::MemoryOutputStream run;
    bool inRun = false, used = false;

    auto addPiece = [&] (const char* piece)
    {
        inRun = true;
        appendCharacterData (run, used, piece);
    };
    auto endRun = [&]
    {
        if (inRun && used)
            out.write (run.getData(), run.getDataSize());
        run.reset();
        inRun = used = false;
    };

    if (*node.value() != 0)
        addPiece (node.value());

    for (auto child = node.first_child(); child; child = child.next_sibling())
    {
        switch (child.type())
        {
            case pugi::node_pcdata:   addPiece (child.value()); break;
            case pugi::node_cdata:    endRun(); out << child.value(); break;
            case pugi::node_element:  endRun(); FastRecordNode (child).appendAllSubText (out); break;
            default:                  break;   // the parse makes no other nodes
        }
    }
    endRun();
}

juce::String FastRecordNode::allSubText() const
{
    if (! node)
        return {};

    if (const char* value = plainOnlyText (node))
    {
        for (CharPointer_UTF8 p (value); *p != 0; ++p)
            if (! juce::CharacterFunctions::isWhitespace (*p))
                return juce::String (CharPointer_UTF8 (value));
        return {};
    }

    juce::MemoryOutputStream out;
    appendAllSubText (out);
    return out.toUTF8();
}

int FastRecordNode::leadingIntOfAllText() const
{
    // White space that JUCE would drop reads as no number either way.
    if (const char* value = plainOnlyText (node))
        return parseLeadingInt (CharPointer_UTF8 (value));
    return parseLeadingInt (allSubText());
}

//==============================================================================
FastRecordDocument::FastRecordDocument()
{
    usePagePools();
}

FastRecordDocument::~FastRecordDocument()
{
    document.reset();
    deallocatePage (text);
}

FastRecordDocument::Outcome FastRecordDocument::parse (const void* data, size_t size)
{
    root = {};
    document.reset();

    // Text that textFromBytes would decode rather than take as it is goes to JUCE.
    auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr || size < 2 || size >= ((size_t) 1 << 30)
        || (bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))
        return Outcome::undecided;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }

    bool ascii = true;
    if (size == 0 || ! hasNoNul (bytes, size, ascii) || (! ascii && ! isStrictUtf8 (bytes, size)))
        return Outcome::undecided;

    // The text's room comes from the thread's pool too, in sizes of powers of two so that the
    // next file of about the size finds it.
    deallocatePage (text);
    text = static_cast<char*> (allocatePage (juce::nextPowerOfTwo ((int) size + 1)));
    if (text == nullptr)
        return Outcome::undecided;
    std::memcpy (text, bytes, size);
    text[size] = 0;

    // The guard's answer is JUCE's: the reference reader refuses what it refuses.
    XmlTextTraits traits;
    if (! isSafeXmlText (text, traits))
        return Outcome::refused;

    CharPointer_UTF8 start (text);
    if (! skipToDocumentElement (start))
        return Outcome::undecided;

    // The character data is read as JUCE reads it (appendCharacterData), so pugixml leaves it as
    // it is. White space alone is left out, as JUCE drops it, unless a comment may join it to
    // the text beside it.
    const unsigned options = pugi::parse_cdata | pugi::parse_embed_pcdata
                           | (traits.hasComment ? pugi::parse_ws_pcdata : 0u);
    if (! document.load_buffer_inplace (text, size, options, pugi::encoding_utf8))
        return Outcome::undecided;

    // JUCE's document element is the first element: pugixml stepped over the same prefix.
    auto first = document.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    if (! first || (! ascii && ! tagsAreJuceNames (first)))
        return Outcome::undecided;

    root = FastRecordNode (first);
    return Outcome::read;
}
} // namespace T913
