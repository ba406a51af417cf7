// tp_damage_skins ARCHIVE PREFIX...: damages, in place, every PNG member below "resource" of a
// skin archive whose name starts with one of the prefixes, the way a bad disk or download does
// (one byte flipped in each IDAT chunk). The real-program tests run the editor on an install
// folder damaged so. Prints how many members it damaged; exits 1 when it damaged none.
#include "base/ArchiveReader.h"
#include "base/WholeFileWriter.h"
#include "support/DamagedImages.h"

#include <cstdio>

namespace
{
using T913::ArchiveReader;

struct Walk
{
    juce::MemoryBlock& bytes;

    bool contains (juce::int64 offset, juce::int64 size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= (juce::int64) bytes.getSize();
    }

    juce::int32 intAt (juce::int64 offset) const
    {
        return contains (offset, 4) ? (juce::int32) juce::ByteOrder::littleEndianInt (static_cast<char*> (bytes.getData()) + offset) : -1;
    }

    juce::String nameAt (juce::int64 offset) const
    {
        return contains (offset, ArchiveReader::nameFieldSize)
                   ? juce::String::fromUTF8 (static_cast<char*> (bytes.getData()) + offset) : juce::String();
    }

    /** Calls fn (name, data offset, data length) for each entry of the directory at `directory`. */
    template <typename Fn>
    void forEachEntry (juce::int64 directory, Fn&& fn) const
    {
        const auto count = intAt (directory + ArchiveReader::directoryCountPosition);
        auto entry = directory + intAt (directory + ArchiveReader::directoryHeaderLengthPosition);
        for (int i = 0; i < count && contains (entry, ArchiveReader::entryHeaderSize); ++i)
        {
            fn (nameAt (entry + ArchiveReader::entryNamePosition),
                entry + intAt (entry + ArchiveReader::entryHeaderLengthPosition),
                intAt (entry + ArchiveReader::entryDataLengthPosition));
            entry += intAt (entry + ArchiveReader::entryLengthPosition);
        }
    }
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s ARCHIVE PREFIX...\n", argv[0]);
        return 2;
    }
    const juce::File archive (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::MemoryBlock bytes;
    if (! archive.loadFileAsData (bytes))
        return 1;

    juce::StringArray prefixes;
    for (int i = 2; i < argc; ++i)
        prefixes.add (argv[i]);

    Walk walk { bytes };
    int damaged = 0;
    walk.forEachEntry (walk.intAt (ArchiveReader::rootOffsetPosition), [&] (const juce::String& folder, juce::int64 at, juce::int32)
    {
        if (! folder.equalsIgnoreCase ("resource"))
            return;
        walk.forEachEntry (at, [&] (const juce::String& name, juce::int64 data, juce::int32 length)
        {
            bool wanted = false;
            for (auto& p : prefixes)
                wanted = wanted || name.startsWith (p);
            if (! wanted || ! name.endsWithIgnoreCase (".png") || ! walk.contains (data, length))
                return;
            juce::MemoryBlock png (static_cast<char*> (bytes.getData()) + data, (size_t) length);
            if (tptest::damaged::flipByteInEachIdat (png, false) > 0)
            {
                bytes.copyFrom (png.getData(), (int) data, png.getSize());
                ++damaged;
            }
        });
    });

    std::printf ("%d members damaged\n", damaged);
    return damaged > 0 && T913::writeFileWhole (archive, bytes.getData(), bytes.getSize()).wasOk() ? 0 : 1;
}
