#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Reads and checks of regular files that never block and never read more than asked: for files
// that come from outside the program (the user's folders, a drop, the command line, settings,
// attributes the system lists) and could be anything at their path, a pipe or a device included.
// Any thread; nothing here keeps state.
namespace T913::platform
{
/** A regular file opened for reading. The path is opened without blocking (a FIFO at it cannot
    hold the caller), checked on the open descriptor, and only a regular file (a link to one
    counts) is taken; it is then read as any file. One thread at a time. */
class RegularFileInputStream : public juce::InputStream
{
public:
    /** Null, with the reason in `whyNot` ("missing", "not a regular file", "cannot be read"),
        when the path holds no regular file or cannot be opened; `systemError`, when given,
        receives the errno behind a failed open or check (0 when the entry is no regular file). */
    static std::unique_ptr<RegularFileInputStream> open (const juce::File& file, juce::String& whyNot,
                                                         int* systemError = nullptr);
    ~RegularFileInputStream() override;

    /** The size the file had when it was opened. */
    juce::int64 getTotalLength() override          { return length; }
    bool isExhausted() override                    { return position >= length; }
    int read (void* dest, int maxBytes) override;
    juce::int64 getPosition() override             { return position; }
    bool setPosition (juce::int64 newPosition) override;

private:
    RegularFileInputStream (int descriptor, juce::int64 size) : fd (descriptor), length (size) {}
    int fd;
    juce::int64 length;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE (RegularFileInputStream)
};

/** Reads the whole file into `bytes`. Fails, with `bytes` empty and the reason ("missing", "not a
    regular file", "cannot be read", "larger than ..."), when the path is no regular file (a link
    to one counts), cannot be read or holds more than `maxBytes`. At most `maxBytes` + 1 bytes are
    read, whatever size the file claims. */
juce::Result readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes);

/** True when the path is a regular file (a link to one counts) that this user may execute. */
bool isRegularExecutableFile (const juce::File& file);
} // namespace T913::platform
