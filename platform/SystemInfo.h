#pragma once

#include <juce_core/juce_core.h>

// What the error log's first lines say about the machine: the operating system's name, whether
// it runs 64-bit, and the installed memory. Any thread; nothing is kept.
namespace T913::platform
{
/** The operating system's name and version as the system states it, such as "Linux". */
juce::String getOperatingSystemName();

/** True when the operating system runs 64-bit. */
bool isOperatingSystem64Bit();

/** The installed physical memory in bytes; 0 when the system does not say. */
juce::uint64 getPhysicalMemoryBytes();
} // namespace T913::platform
