#pragma once

// Shared by the fuzzers whose readers look into the install folder: a scratch copy of a test
// install that the fuzzer may write its input into, named by the environment before any reader
// runs.
#include "platform/PlatformEnv.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace tpfuzz
{
inline void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

/** Copies tests/data/<installBelowData> to a fresh temporary folder (once per process) and makes
    it the program's install folder. */
inline juce::File useScratchInstall (const char* installBelowData)
{
    static const juce::File folder = [installBelowData]
    {
        auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getNonexistentChildFile ("tp-fuzz-install", "", false);
        const juce::File source (juce::String (TP_FUZZ_REPO_ROOT) + "/tests/data/" + installBelowData);
        if (! source.copyDirectoryTo (scratch))
            scratch.createDirectory();
        setenv (T913::platform::kInstallDirVariable, scratch.getFullPathName().toRawUTF8(), 1);
        return scratch;
    }();
    return folder;
}

/** The input as a file's text reads (JUCE's reading of a file's bytes). */
inline juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    return juce::String::createStringFromData (data, (int) size);
}
} // namespace tpfuzz
