#include "platform/SystemInfo.h"

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace T913::platform
{
juce::String getOperatingSystemName()
{
    return juce::SystemStats::getOperatingSystemName();
}

bool isOperatingSystem64Bit()
{
    return juce::SystemStats::isOperatingSystem64Bit();
}

juce::uint64 getPhysicalMemoryBytes()
{
    const long pages = ::sysconf (_SC_PHYS_PAGES);
    const long pageSize = ::sysconf (_SC_PAGE_SIZE);

    if (pages <= 0 || pageSize <= 0)
        return 0;

    return (juce::uint64) pages * (juce::uint64) pageSize;
}
} // namespace T913::platform
