/*
 * Holds a patch as a grid of ints with a name, and writes it as XML either into an element tree or
 * as text. EditGrid allocates its cells on the first write and tells two sizes apart: the shape
 * that was asked for and the storage that exists, which may be larger so that no written cell is
 * lost. EditBuf adds the name and the module and parameter counts, and these counts decide how
 * much of the grid is saved. Its saving code talks only to the RecordXmlWriter interface, so both
 * writers receive the same sequence of open, number and close. The plain setters take no lock; the
 * ones ending in Locked do.
 */
#include "core/EditBuf.h"

#include "core/EditBufCells.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"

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
    // Built on the first call, which C++ makes safe between threads, and only read afterwards.
    static const GridTags tags;
    return tags;
}
} // namespace

//==============================================================================
void XmlElementRecordWriter::open (const juce::String& tag, bool withEmptyText)
{
    // The new child belongs to its parent element; the stack only points at it, so the tree must
    // outlive the writer's use of it.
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

    // The bottom entry is the caller's own element and stays, so a surplus close cannot leave the
    // stack without a place to write to.
    if (stack.size() > 1)
        stack.removeLast();
}

XmlStreamRecordWriter::XmlStreamRecordWriter()
{
    // Every later line starts with its own line break, so one empty line follows the declaration.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

void XmlStreamRecordWriter::beginLine()
{
    // The indent is two spaces for each open tag, so a cell inside two open tags gets four. The
    // buffer is a member that keeps its capacity from line to line; each call overwrites what the
    // last one built.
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
    // The line is started before the tag joins the open ones, so the tag is indented by the depth
    // of its parents.
    startLine();
    out << "<" << tag << ">";
    openTags.add (tag);
}

void XmlStreamRecordWriter::text (const juce::String& tag, const juce::String& value)
{
    startLine();
    out << "<" << tag << ">";
    // Only the value is escaped. Tags go out as they are, so they must already be valid XML names.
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
    // Negating as unsigned keeps the lowest int correct: -2147483648 has no positive int, but its
    // magnitude 2147483648 fits here. Ten digits are the most a 32-bit value needs, and the sign
    // is not kept in the digit buffer.
    auto magnitude = value < 0 ? 0u - (unsigned int) value : (unsigned int) value;

    // Digits come out last first, so -120 is stored as 0, 2, 1 and read backwards after the minus
    // sign. The test stands at the end so that 0 still gives one digit.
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

    // The tag is copied before it is removed, and removed before the line starts, so the closing
    // tag gets the same indent as its opening tag.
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

    // A first pass looks for a character that needs escaping, so plain text is written without
    // building a second string.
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
                // Control characters become numeric references, a line feed for example "&#10;",
                // because a parser could otherwise normalise or reject them. Characters from 32
                // up, accented letters included, stay as they are.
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

int& EditGrid::spareCell() noexcept
{
    // One per thread: grids are written on the MIDI input threads and the message thread alike.
    static thread_local int spare = 0;
    // Set back to 0 on every call, so a value written through an earlier reference is not seen by
    // the next user on this thread. The reference must not be kept as if it were a real cell.
    spare = 0;
    return spare;
}

// Copies shape, storage size and cells, but not the spare storage that clear() may have put aside
// in the other grid.
EditGrid::EditGrid (const EditGrid& other)
    : storedModules (other.storedModules), storedParams (other.storedParams),
      shapeModules (other.shapeModules), shapeParams (other.shapeParams)
{
    if (other.cells != nullptr)
    {
        const auto n = (size_t) storedModules * storedParams;
        cells.reset (new int[n]);
        std::memcpy (cells.get(), other.cells.get(), n * sizeof (int));
    }
}

EditGrid& EditGrid::operator= (const EditGrid& other)
{
    if (this != &other)
    {
        // The shape is taken over first because assignCells sizes the storage by it.
        shapeModules = other.shapeModules;
        shapeParams = other.shapeParams;
        assignCells (other);
    }

    return *this;
}

void EditGrid::assignCells (const EditGrid& other)
{
    // Into the storage there is whenever it holds other's cells: a shared buffer's storage is
    // replaced only when it has to grow.
    if (cells != nullptr && storedModules >= other.getStoredModules() && storedParams >= other.getStoredParams())
    {
        if (storedModules == other.getStoredModules() && storedParams == other.getStoredParams())
        {
            std::memcpy (cells.get(), other.cells.get(), (size_t) storedModules * storedParams * sizeof (int));
            return;
        }

        // The row lengths differ, so the cells cannot be copied as one block. When a 9 by 7 grid
        // goes into 32 by 32 storage, its row 1 moves from offset 7 to offset 32, and the zero
        // fill clears what the old patch left around it.
        std::fill (cells.get(), cells.get() + storedModules * storedParams, 0);

        for (int m = 0; m < other.getStoredModules(); ++m)
            std::copy (other.cells.get() + m * other.storedParams, other.cells.get() + (m + 1) * other.storedParams,
                       cells.get() + m * storedParams);
        return;
    }

    if (other.cells == nullptr)
    {
        // Without source cells there is nothing to copy; the next write allocates storage by this
        // grid's own shape.
        cells.reset();
        storedModules = shapeModules;
        storedParams = shapeParams;
        return;
    }

    cells.reset (new int[(size_t) other.storedModules * other.storedParams]);
    storedModules = other.storedModules;
    storedParams = other.storedParams;
    std::memcpy (cells.get(), other.cells.get(), (size_t) storedModules * storedParams * sizeof (int));

    // The storage covers the shape (other's shape may be larger than what it stores).
    if (storedModules < shapeModules || storedParams < shapeParams)
        restore (juce::jmax (storedModules, shapeModules), juce::jmax (storedParams, shapeParams));
}

bool EditGrid::operator== (const EditGrid& other) const noexcept
{
    // The shape takes no part in the comparison. Equal storage sizes are compared as one block;
    // otherwise each cell is compared over the larger extent of the two, so a difference in
    // storage size alone is not counted as a difference.
    const int modules = juce::jmax (getStoredModules(), other.getStoredModules());
    const int params = juce::jmax (getStoredParams(), other.getStoredParams());

    if (getStoredModules() == other.getStoredModules() && getStoredParams() == other.getStoredParams())
        return modules * params == 0
            || std::memcmp (cells.get(), other.cells.get(), (size_t) modules * params * sizeof (int)) == 0;

    for (int m = 0; m < modules; ++m)
        for (int p = 0; p < params; ++p)
            if (getCell (m, p) != other.getCell (m, p))
                return false;

    return true;
}

void EditGrid::allocate()
{
    storedModules = shapeModules;
    storedParams = shapeParams;
    const auto n = (size_t) shapeModules * shapeParams;

    // Only the number of cells has to match, since the row length is set anew. The fill is needed
    // because the storage still holds the patch from before clear().
    if (n > 0 && released != nullptr && releasedCells == n)
    {
        cells = std::move (released);
        std::fill (cells.get(), cells.get() + n, 0);
    }
    else if (n > 0)
    {
        cells.reset (new int[n] {});
    }

    // Spare storage of another size is freed here, so it is not kept beyond the first write.
    released.reset();
}

void EditGrid::restore (int modules, int params)
{
    // Builds zeroed storage of the new size and copies the part both sizes share. Cells outside
    // the new size are dropped, so callers either grow the grid or check with isZeroOutside first.
    // A size of 0 either way leaves no storage.
    std::unique_ptr<int[]> next;

    if (modules > 0 && params > 0)
    {
        next.reset (new int[(size_t) modules * params] {});

        const int keptModules = juce::jmin (modules, getStoredModules());
        const int keptParams = juce::jmin (params, getStoredParams());

        // Reading steps by the old row length and writing by the new one, so storedParams may
        // change only after this loop.
        for (int m = 0; m < keptModules; ++m)
            std::copy (cells.get() + m * storedParams, cells.get() + m * storedParams + keptParams, next.get() + m * params);
    }

    cells = std::move (next);
    storedModules = (juce::uint8) modules;
    storedParams = (juce::uint8) params;
}

bool EditGrid::isZeroOutside (int modules, int params) const noexcept
{
    // Rows inside the size are checked from its last column on, rows below it from column 0. For 9
    // by 7, row 3 starts at column 7 and row 9 at column 0.
    for (int m = 0; m < getStoredModules(); ++m)
        for (int p = (m < modules ? params : 0); p < storedParams; ++p)
            if (cells[(size_t) (m * storedParams + p)] != 0)
                return false;

    return true;
}

bool EditGrid::setCell (int module, int param, int value)
{
    if (! juce::isPositiveAndBelow (module, maxSize) || ! juce::isPositiveAndBelow (param, maxSize))
        return false;

    if (cells == nullptr)
        allocate();

    // A write outside the storage enlarges it and keeps the other cells. With 9 by 7 stored and
    // shaped, writing module 10, parameter 2 gives 11 by 7. The shape stays as it was.
    if (module >= getStoredModules() || param >= getStoredParams())
        restore (juce::jmax (module + 1, getStoredModules(), (int) shapeModules),
                 juce::jmax (param + 1, getStoredParams(), (int) shapeParams));

    cells[(size_t) (module * storedParams + param)] = value;
    return true;
}

// Unlike assignment, this keeps the grid's own shape and takes only the cells.
void EditGrid::copyCellsFrom (const EditGrid& other)
{
    if (this != &other)
        assignCells (other);
}

void EditGrid::setShape (int modules, int params)
{
    modules = juce::jlimit (0, maxSize, modules);
    params = juce::jlimit (0, maxSize, params);

    if (modules == shapeModules && params == shapeParams)
        return;

    shapeModules = (juce::uint8) modules;
    shapeParams = (juce::uint8) params;

    // Before the first write only the sizes are noted; allocate() uses them later.
    if (cells == nullptr)
    {
        storedModules = shapeModules;
        storedParams = shapeParams;
        return;
    }

    // Grown to cover the shape; shrunk to it only when nothing outside it would be lost.
    if (isZeroOutside (modules, params))
        restore (modules, params);
    else if (storedModules < modules || storedParams < params)
        restore (juce::jmax (modules, (int) storedModules), juce::jmax (params, (int) storedParams));
}

void EditGrid::clear() noexcept
{
    // A buffer cleared to be filled again (a received dump) takes its storage back on the first
    // write instead of a new allocation.
    if (cells != nullptr)
    {
        // The count is at most 32 * 32 = 1024, so it fits 16 bits. A second clear() without a
        // write in between finds no cells and leaves the earlier spare storage in place.
        releasedCells = (juce::uint16) (storedModules * storedParams);
        released = std::move (cells);
    }

    cells.reset();
    // The shape returns to the full 32 by 32, so a smaller one has to be set again after clearing.
    storedModules = storedParams = shapeModules = shapeParams = maxSize;
}

//==============================================================================
EditBuf::EditBuf()
{
    clear();
}

// Neither buffer's lock is taken or copied, so a caller sharing the source between threads must
// keep writers out meanwhile.
EditBuf::EditBuf (const EditBuf& other)
    : grid (other.grid), name (other.name), moduleCount (other.moduleCount), paramCount (other.paramCount)
{
}

EditBuf& EditBuf::operator= (const EditBuf& other)
{
    if (this != &other)
    {
        grid = other.grid;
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
        && grid == other.grid;
}

void EditBuf::clear()
{
    moduleCount = gridSize;
    paramCount = gridSize;
    name.clear();
    grid.clear();
}

bool EditBuf::load (const juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    loadCells (*this, JuceRecordNode (element));
    return true;
}

bool EditBuf::save (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    // Modules are added after whatever the element already contains; nothing is removed first.
    XmlElementRecordWriter writer (*element);
    writeTo (writer);
    return true;
}

void EditBuf::writeTo (RecordXmlWriter& writer) const
{
    const auto& tags = gridTags();
    // The counts are limited again because they index the tag arrays, which have 32 entries each.
    // Cells beyond the counts are not written, while zero cells within them are: 9 by 7 gives 9
    // module elements of 7 numbers.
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

bool EditBuf::setCell (int module, int param, int value)
{
    return grid.setCell (module, param, value);
}

int EditBuf::getCell (int module, int param) const noexcept
{
    return grid.getCell (module, param);
}

bool EditBuf::setCellLocked (int module, int param, int value)
{
    // The lock covers this one write. It protects only against code that takes the same lock,
    // which setCell does not.
    const juce::ScopedLock sl (lock);
    return setCell (module, param, value);
}

void EditBuf::setNameLocked (const juce::String& newName)
{
    const juce::ScopedLock sl (lock);
    name = newName;
}

void EditBuf::setGridSize (int modules, int params)
{
    // The counts and the grid's shape are set together so that saving and storage agree; 40
    // becomes 32. Non-zero cells outside the new size stay in the grid but are no longer saved.
    moduleCount = juce::jlimit (0, gridSize, modules);
    paramCount = juce::jlimit (0, gridSize, params);
    grid.setShape (moduleCount, paramCount);
}
} // namespace T913
