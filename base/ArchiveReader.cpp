#include "base/ArchiveReader.h"
#include "base/TextHelpers.h"
#include "platform/RegularFiles.h"

namespace T913
{
namespace
{
using Reader = ArchiveReader;

/** Bounds-checked reads from an archive stream of known length. Every read is all-or-nothing. */
class ArchiveCursor
{
public:
    explicit ArchiveCursor (juce::InputStream& s) : stream (s), length (s.getTotalLength()) {}

    juce::int64 getLength() const noexcept { return length; }

    /** True when [offset, offset + size) lies inside the archive. */
    bool contains (juce::int64 offset, juce::int64 size) const noexcept
    {
        return offset >= 0 && size >= 0 && offset <= length && size <= length - offset;
    }

    bool readBytes (juce::int64 offset, void* dest, int size)
    {
        if (! contains (offset, size) || ! stream.setPosition (offset))
            return false;

        return stream.read (dest, size) == size;
    }

    bool readInt (juce::int64 offset, juce::int32& value)
    {
        char bytes[4];

        if (! readBytes (offset, bytes, 4))
            return false;

        value = (juce::int32) juce::ByteOrder::littleEndianInt (bytes);
        return true;
    }

    /** A zero-terminated UTF-8 name in a field of nameFieldSize bytes. A field without a zero in it
        is a broken entry (false); a name that is not valid UTF-8 is read as an empty `name` with
        `isValid` false, so that it matches no step. */
    bool readName (juce::int64 offset, juce::String& name, bool& isValid)
    {
        char field[Reader::nameFieldSize];

        if (! readBytes (offset, field, (int) sizeof (field)))
            return false;

        auto* end = static_cast<const char*> (std::memchr (field, 0, sizeof (field)));

        if (end == nullptr)
            return false;

        const auto length = (int) (end - field);
        isValid = juce::CharPointer_UTF8::isValidString (field, length);
        name = isValid ? juce::String::fromUTF8 (field, length) : juce::String();
        return true;
    }

private:
    juce::InputStream& stream;
    const juce::int64 length;
};

juce::Result fail (const juce::String& why)
{
    return juce::Result::fail ("Archive: " + why);
}
} // namespace

juce::Result ArchiveReader::readMember (juce::InputStream& archive, const juce::StringArray& steps,
                                        juce::MemoryBlock& member)
{
    member.reset();

    if (steps.isEmpty())
        return fail ("no member named");

    ArchiveCursor in (archive);

    char header[headerBlockSize];

    if (! in.readBytes (0, header, headerBlockSize)
        || std::memcmp (header, headerText, (size_t) headerTextLength) != 0
        || header[headerTextLength] != 0)
        return fail ("not an archive");

    juce::int32 rootOffset = 0;

    if (! in.readInt (rootOffsetPosition, rootOffset))
        return fail ("truncated header");

    // Offsets are relative to the start of the file and only ever move forward (every header
    // length is at least its header's size), so each walk ends after at most length / 528 entries.
    juce::int64 directory = rootOffset;
    juce::int64 dataLength = 0;

    for (auto& step : steps)
    {
        juce::int32 count = 0, headerLength = 0;

        if (! in.contains (directory, directoryHeaderSize)
            || ! in.readInt (directory + directoryCountPosition, count)
            || ! in.readInt (directory + directoryHeaderLengthPosition, headerLength))
            return fail ("directory record outside the file");

        if (count <= 0)
            return fail ("member not found: " + step);

        if (headerLength < directoryHeaderSize)
            return fail ("bad directory header length");

        auto entry = directory + headerLength;
        bool found = false;

        for (juce::int32 i = 0; i < count; ++i)
        {
            juce::String name;
            bool nameIsValid = false;
            juce::int32 entryHeaderLength = 0, entryDataLength = 0, entryLength = 0;

            if (! in.contains (entry, entryHeaderSize)
                || ! in.readName (entry + entryNamePosition, name, nameIsValid)
                || ! in.readInt (entry + entryHeaderLengthPosition, entryHeaderLength)
                || ! in.readInt (entry + entryDataLengthPosition, entryDataLength)
                || ! in.readInt (entry + entryLengthPosition, entryLength))
                return fail ("entry outside the file");

            if (entryHeaderLength < entryHeaderSize || entryLength < entryHeaderLength)
                return fail ("bad entry length");

            if (nameIsValid && name.equalsIgnoreCase (step))
            {
                directory = entry + entryHeaderLength;
                dataLength = entryDataLength;
                found = true;
                break;
            }

            entry += entryLength;
        }

        if (! found)
            return fail ("member not found: " + step);
    }

    if (dataLength <= 0)
        return fail ("empty member");

    // The member must lie inside the file whole: a short block is never returned, and nothing
    // larger than the file is ever allocated.
    if (! in.contains (directory, dataLength))
        return fail ("member runs past the end of the file");

    member.setSize ((size_t) dataLength);

    if (! in.readBytes (directory, member.getData(), (int) dataLength))
    {
        member.reset();
        return fail ("read error");
    }

    return juce::Result::ok();
}

juce::Result ArchiveReader::readMember (const juce::File& archiveFile, const juce::StringArray& steps,
                                        juce::MemoryBlock& member)
{
    member.reset();
    juce::String whyNot;
    auto stream = platform::RegularFileInputStream::open (archiveFile, whyNot);

    if (stream == nullptr)
        return fail ("cannot open " + archiveFile.getFullPathName() + ": " + whyNot);

    return readMember (*stream, steps, member);
}

bool ArchiveReader::findArchiveOnPath (const juce::File& path, juce::File& archiveFile,
                                       juce::StringArray& steps)
{
    steps.clearQuick();

    if (path == juce::File() || path.existsAsFile())
        return false;

    for (auto current = path;;)
    {
        auto parent = current.getParentDirectory();

        if (parent == current)
            return false;

        steps.insert (0, current.getFileName());
        current = parent;

        if (current.existsAsFile())
        {
            archiveFile = current;
            return true;
        }
    }
}

namespace AppPaths
{
juce::Result readArchiveBytes (const juce::File& path, juce::MemoryBlock& block)
{
    block.reset();

    if (path.existsAsFile())
    {
        if (const auto read = platform::readRegularFile (path, kMaxLooseFileBytes, block); read.failed())
            return juce::Result::fail ("cannot read " + path.getFullPathName() + ": " + read.getErrorMessage());
        return juce::Result::ok();
    }

    juce::File archiveFile;
    juce::StringArray steps;

    if (! ArchiveReader::findArchiveOnPath (path, archiveFile, steps))
        return juce::Result::fail ("no such file");

    return ArchiveReader::readMember (archiveFile, steps, block);
}

bool readArchiveMember (const juce::File& path, juce::MemoryBlock& block, size_t& size)
{
    const bool read = readArchiveBytes (path, block).wasOk();
    size = read ? block.getSize() : 0;
    return read;
}

juce::String readArchiveText (const juce::File& path)
{
    juce::MemoryBlock block;
    size_t size = 0;

    if (! readArchiveMember (path, block, size))
        return {};

    // Bytes that are not UTF-8 are read as Windows-1252, as a file's are: never garbled text.
    return textFromBytes (block.getData(), size);
}
} // namespace AppPaths
} // namespace T913
