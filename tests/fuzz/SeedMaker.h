#pragma once

// Shared by the seed makers: the one-argument main that makes the corpus folder, and the writing
// of a seed that starts with the byte picking what reads it.
#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdio>

namespace tpfuzz
{
/** A seed maker's main: the corpus folder (relative to the working folder) is the one argument;
    it is made and handed to `writeSeeds`, which says whether every seed was written. Exits 0 when
    all were, 1 when the folder or a seed could not be written, 2 on a wrong call. */
template <typename WriteSeeds>
int runSeedMaker (int argc, char** argv, WriteSeeds&& writeSeeds)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;
    return writeSeeds (folder) ? 0 : 1;
}

/** Writes one seed: the leading byte (the fuzzer reads it as the model or the pedal to use), then
    the body. */
inline bool writeSeed (const juce::File& file, int leading, const void* body, std::size_t size)
{
    juce::MemoryBlock bytes;
    const char first = (char) leading;
    bytes.append (&first, 1);
    bytes.append (body, size);
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace tpfuzz
