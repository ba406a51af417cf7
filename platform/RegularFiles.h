#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Reads and checks of regular files that never block and never read more than asked: for files
// that come from outside the program (settings, attributes the system lists) and could be
// anything at their path, a pipe or a device included. Any thread; nothing here keeps state.
namespace T913::platform
{
/** Reads the whole file into `bytes`. False, with `bytes` empty, when the path is no regular file
    (a link to one counts), cannot be read or holds more than `maxBytes`. At most `maxBytes` + 1
    bytes are read, whatever size the file claims. */
bool readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes);

/** True when the path is a regular file (a link to one counts) that this user may execute. */
bool isRegularExecutableFile (const juce::File& file);
} // namespace T913::platform
