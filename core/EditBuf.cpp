#include "core/EditBuf.h"

#include "core/base/TextHelpers.h"
#include "core/base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace T913
{
namespace
{
/** The tags "Module0".."Module31" and "Prm0".."Prm31", made once: group files hold tens of
    thousands of them. */
struct GridTags
{
    GridTags()
    {
        for (int i = 0; i < EditBuf::gridSize; ++i)
        {
            module[i] = "Module" + juce::String (i);
            param[i] = "Prm" + juce::String (i);
        }
    }

    juce::String module[EditBuf::gridSize];
    juce::String param[EditBuf::gridSize];
};

const GridTags& gridTags()
{
    static const GridTags tags;
    return tags;
}

/** The number n when `tag` is exactly prefix + decimal n (as "%d" writes it: no sign, no
    leading zero) with the prefix matched ignoring case; -1 otherwise. */
int numberAfterPrefix (const juce::String& tag, const char* prefix, int prefixLength) noexcept
{
    auto p = tag.getCharPointer();

    // Tens of thousands of tags per group file: ASCII is compared without the locale's tables.
    auto lowerOf = [] (juce::juce_wchar c) -> juce::juce_wchar
    {
        if (c < 0x80)
            return c >= 'A' && c <= 'Z' ? (juce::juce_wchar) (c + ('a' - 'A')) : c;
        return juce::CharacterFunctions::toLowerCase (c);
    };

    for (int i = 0; i < prefixLength; ++i)
        if (lowerOf (p.getAndAdvance()) != lowerOf ((juce::juce_wchar) prefix[i]))
            return -1;

    if (p.isEmpty())
        return -1;

    if (*p == '0')
        return p[1] == 0 ? 0 : -1;

    int n = 0;

    for (int digits = 0; ! p.isEmpty(); ++digits)
    {
        auto c = p.getAndAdvance();

        if (c < '0' || c > '9' || digits >= 3)
            return -1;

        n = n * 10 + (int) (c - '0');
    }

    return n;
}

/** The leading integer of all text below an element; the common case of one text node is read
    without building a joined string. */
int intOfAllText (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();

    if (first == nullptr)
        return 0;

    // A text element holds its text as its one attribute: read by position, without the look-up
    // by name that getText makes (tens of thousands of cells per group file).
    if (first->isTextElement() && first->getNextElement() == nullptr)
        return parseLeadingInt (first->getNumAttributes() == 1 ? first->getAttributeValue (0) : first->getText());

    return parseLeadingInt (element.getAllSubText());
}
} // namespace

//==============================================================================
void XmlElementRecordWriter::open (const juce::String& tag, bool withEmptyText)
{
    auto* child = stack.getLast()->createNewChildElement (tag);

    if (withEmptyText)
        child->addTextElement ({});

    stack.add (child);
}

void XmlElementRecordWriter::text (const juce::String& tag, const juce::String& value)
{
    YXMLDocument::addTextChild (stack.getLast(), tag, value);
}

void XmlElementRecordWriter::number (const juce::String& tag, int value)
{
    YXMLDocument::addTextChild (stack.getLast(), tag, juce::String (value));
}

void XmlElementRecordWriter::close()
{
    jassert (stack.size() > 1);

    if (stack.size() > 1)
        stack.removeLast();
}

XmlStreamRecordWriter::XmlStreamRecordWriter()
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

void XmlStreamRecordWriter::beginLine()
{
    line.assign ("\r\n");
    line.append (2 * (size_t) openTags.size(), ' ');
}

void XmlStreamRecordWriter::startLine()
{
    beginLine();
    out.write (line.data(), line.size());
}

void XmlStreamRecordWriter::open (const juce::String& tag, bool)
{
    startLine();
    out << "<" << tag << ">";
    openTags.add (tag);
}

void XmlStreamRecordWriter::text (const juce::String& tag, const juce::String& value)
{
    startLine();
    out << "<" << tag << ">";
    writeEscaped (value);
    out << "</" << tag << ">";
}

void XmlStreamRecordWriter::number (const juce::String& tag, int value)
{
    // The line is built by hand and written at once: this runs for every cell of every patch of
    // a group file, and a String per cell or a write per piece cost more than the rest.
    const auto* tagText = tag.toRawUTF8();
    const auto tagLength = std::strlen (tagText);
    beginLine();
    auto& b = line;
    b.push_back ('<');
    b.append (tagText, tagLength);
    b.push_back ('>');

    char digits[16];
    int length = 0;
    auto magnitude = value < 0 ? 0u - (unsigned int) value : (unsigned int) value;

    do
    {
        digits[length++] = (char) ('0' + magnitude % 10);
        magnitude /= 10;
    }
    while (magnitude != 0);

    if (value < 0)
        b.push_back ('-');

    while (length > 0)
        b.push_back (digits[--length]);

    b.append ("</", 2);
    b.append (tagText, tagLength);
    b.push_back ('>');
    out.write (b.data(), b.size());
}

void XmlStreamRecordWriter::close()
{
    jassert (! openTags.isEmpty());

    if (openTags.isEmpty())
        return;

    const auto tag = openTags[openTags.size() - 1];
    openTags.remove (openTags.size() - 1);
    startLine();
    out << "</" << tag << ">";
}

void XmlStreamRecordWriter::writeEscaped (const juce::String& value)
{
    auto needsEscape = [] (juce::juce_wchar c)
    {
        return c < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    };

    bool plain = true;

    for (auto p = value.getCharPointer(); ! p.isEmpty() && plain;)
        plain = ! needsEscape (p.getAndAdvance());

    if (plain)
    {
        out << value;
        return;
    }

    juce::String escaped;

    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
            case '&':  escaped << "&amp;"; break;
            case '<':  escaped << "&lt;"; break;
            case '>':  escaped << "&gt;"; break;
            case '"':  escaped << "&quot;"; break;
            case '\'': escaped << "&apos;"; break;
            default:
                if (c < 32)
                    escaped << "&#" << (int) c << ";";
                else
                    escaped += c;
                break;
        }
    }

    out << escaped;
}

//==============================================================================
EditBuf::EditBuf()
{
    clear();
}

EditBuf::EditBuf (const EditBuf& other)
    : name (other.name), moduleCount (other.moduleCount), paramCount (other.paramCount)
{
    std::memcpy (grid, other.grid, sizeof (grid));
}

EditBuf& EditBuf::operator= (const EditBuf& other)
{
    if (this != &other)
    {
        std::memcpy (grid, other.grid, sizeof (grid));
        name = other.name;
        moduleCount = other.moduleCount;
        paramCount = other.paramCount;
    }

    return *this;
}

bool EditBuf::operator== (const EditBuf& other) const noexcept
{
    return name == other.name
        && moduleCount == other.moduleCount
        && paramCount == other.paramCount
        && std::memcmp (grid, other.grid, sizeof (grid)) == 0;
}

void EditBuf::clear()
{
    moduleCount = gridSize;
    paramCount = gridSize;
    name.clear();
    std::memset (grid, 0, sizeof (grid));
}

bool EditBuf::load (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    const int modules = juce::jlimit (0, gridSize, moduleCount);
    const int params = juce::jlimit (0, gridSize, paramCount);

    // One pass over the children instead of a path look-up per cell; the first element of each
    // tag wins, as a path look-up would take it, and a cell without a value reads 0.
    bool moduleSeen[gridSize] {};

    for (int m = 0; m < modules; ++m)
        std::fill (grid[m], grid[m] + params, 0);

    for (auto* moduleElement : element->getChildIterator())
    {
        const int m = numberAfterPrefix (moduleElement->getTagName(), "Module", 6);

        if (! juce::isPositiveAndBelow (m, modules) || moduleSeen[m])
            continue;

        moduleSeen[m] = true;
        bool paramSeen[gridSize] {};

        for (auto* paramElement : moduleElement->getChildIterator())
        {
            const int p = numberAfterPrefix (paramElement->getTagName(), "Prm", 3);

            if (! juce::isPositiveAndBelow (p, params) || paramSeen[p])
                continue;

            paramSeen[p] = true;
            grid[m][p] = intOfAllText (*paramElement);
        }
    }

    return true;
}

bool EditBuf::save (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XmlElementRecordWriter writer (*element);
    writeTo (writer);
    return true;
}

void EditBuf::writeTo (RecordXmlWriter& writer) const
{
    const auto& tags = gridTags();
    const int modules = juce::jlimit (0, gridSize, moduleCount);
    const int params = juce::jlimit (0, gridSize, paramCount);

    for (int m = 0; m < modules; ++m)
    {
        writer.open (tags.module[m]);

        for (int p = 0; p < params; ++p)
            writer.number (tags.param[p], grid[m][p]);

        writer.close();
    }
}

bool EditBuf::setCell (int module, int param, int value) noexcept
{
    if (! isCellInGrid (module, param))
        return false;

    grid[module][param] = value;
    return true;
}

int EditBuf::getCell (int module, int param) const noexcept
{
    return isCellInGrid (module, param) ? grid[module][param] : 0;
}

bool EditBuf::setCellLocked (int module, int param, int value)
{
    const juce::ScopedLock sl (lock);
    return setCell (module, param, value);
}

void EditBuf::setNameLocked (const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    name = newName;
}

void EditBuf::setGridSize (int modules, int params) noexcept
{
    moduleCount = juce::jlimit (0, gridSize, modules);
    paramCount = juce::jlimit (0, gridSize, params);
}
} // namespace T913
