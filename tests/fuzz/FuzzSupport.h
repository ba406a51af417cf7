#pragma once

// Shared by the fuzzers: the trap on a broken expectation, a scratch copy of a test install for
// readers that look into the install folder, and the input cut into MIDI messages.
#include "platform/PlatformEnv.h"
#include "base/TextHelpers.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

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

/** The input's bytes where a file's bytes are read to: in a block of their own, aligned as an
    allocation is (JUCE reads UTF-16 text in place, two bytes at a time; a fuzzer's input past
    its first byte is not aligned so). */
inline juce::MemoryBlock bytesOf (const std::uint8_t* data, std::size_t size)
{
    return juce::MemoryBlock (data, size);
}

/** The input as a file's text reads (JUCE's reading of a file's bytes). */
inline juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    const auto bytes = bytesOf (data, size);
    return T913::textFromBytes (bytes.getData(), bytes.getSize());
}
/** The input cut into messages as a port delivers them: a system-exclusive message runs from F0
    to the next F7 (or the end, where an F7 is added); other status bytes start a short message of
    the length MIDI gives them; stray data bytes are skipped. */
inline std::vector<juce::MidiMessage> messagesOf (const std::uint8_t* data, std::size_t size)
{
    std::vector<juce::MidiMessage> out;
    std::size_t i = 0;
    while (i < size)
    {
        if (data[i] == 0xF0)
        {
            std::size_t end = i + 1;
            while (end < size && data[end] != 0xF7)
                ++end;
            std::vector<std::uint8_t> frame (data + i, data + juce::jmin (end, size));
            frame.push_back (0xF7);
            out.emplace_back (frame.data(), (int) frame.size());
            i = end + 1;
        }
        else if (data[i] >= 0x80 && data[i] < 0xF0)
        {
            const int length = juce::MidiMessage::getMessageLengthFromFirstByte (data[i]);
            std::uint8_t bytes[3] { data[i], 0, 0 };
            for (int k = 1; k < length && i + (std::size_t) k < size; ++k)
                bytes[k] = data[i + (std::size_t) k] & 0x7F;
            out.emplace_back (bytes, length);
            i += (std::size_t) length;
        }
        else
        {
            ++i;
        }
    }
    return out;
}
} // namespace tpfuzz
