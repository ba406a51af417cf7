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

/** What a Windows system says of its version: the platform (0 Win32s, 1 the 95 family, 2 NT),
    major and minor version, the suite mask, the service pack, and the product type when the
    system can tell it. */
struct WindowsVersionFacts
{
    int platformId = -1;
    int majorVersion = 0;
    int minorVersion = 0;
    juce::uint32 suiteMask = 0;
    int servicePackMajor = 0;
    int servicePackMinor = 0;
    bool hasProductType = false;
    juce::uint32 productType = 0;
};

/** The Windows name of those facts, such as "Windows 7 Home Premium Edition Service Pack 1";
    "Unknown Windows" for versions it does not know. */
juce::String getWindowsName (const WindowsVersionFacts& facts);
} // namespace T913::platform
