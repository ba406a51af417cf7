// Writes a few well-formed archives, made by our own writer, into the folder given as the one
// argument: the fuzzer's starting corpus.
#include "base/ArchiveWriter.h"

#include "tests/fuzz/SeedMaker.h"

#include <cstring>

namespace
{
// The terminating zero is left out, so "deep" becomes a member of 4 bytes.
juce::MemoryBlock bytesOf (const char* text)
{
    return { text, std::strlen (text) };
}

// A failure is printed to stderr and returned as false, which ends the chain of writes in main.
bool write (const juce::File& folder, const char* name, const T913::ArchiveWriter& writer)
{
    const auto result = writer.writeTo (folder.getChildFile (name));

    if (result.failed())
        std::fprintf (stderr, "%s\n", result.getErrorMessage().toRawUTF8());

    return result.wasOk();
}
} // namespace

int main (int argc, char** argv)
{
    return tpfuzz::runSeedMaker (argc, argv, [] (const juce::File& folder)
    {
        // Stays without members, to seed the case of an archive that holds nothing.
        T913::ArchiveWriter empty;

        T913::ArchiveWriter type;
        type.addMember ("EfxType.xml", bytesOf ("<EfxType><Total/></EfxType>"));
        type.addMember ("resource/Knob.png", bytesOf ("knob image"));
        // The archive reader's fuzzer asks for this path as RESOURCE/panel/Back.png, so the two
        // differ in case only.
        type.addMember ("resource/Panel/Back.png", bytesOf ("back image"));

        T913::ArchiveWriter flat;
        for (auto* name : { "a", "b", "c", "EfxType.xml" })
            flat.addMember (name, bytesOf (name));

        T913::ArchiveWriter deep;
        // Six steps, the same path as the deepest one that fuzzer asks for.
        deep.addMember ("a/b/c/d/e/f", bytesOf ("deep"));

        // The first failed write skips the files after it.
        return write (folder, "empty.yrc", empty) && write (folder, "type.yrc", type)
                   && write (folder, "flat.yrc", flat) && write (folder, "deep.yrc", deep);
    });
}
