/*
 * Answers questions about the machine from JUCE and sysconf, and separately turns a set of Windows
 * version facts into a product name. The naming works only on the values passed in: it picks a
 * name by platform, major and minor version, then adds the edition and service pack where they
 * apply.
 */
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

    // sysconf gives -1 for a value it cannot tell, which would become a huge number once cast to
    // unsigned.
    if (pages <= 0 || pageSize <= 0)
        return 0;

    // Both factors are widened first, so the product is not limited to the range of long: 4194304
    // pages of 4096 bytes give 17179869184.
    return (juce::uint64) pages * (juce::uint64) pageSize;
}

namespace
{
constexpr juce::uint32 kSuitePersonal = 0x200;

// The texts begin with a space because they are appended directly to the Windows name.
const char* editionOfProductType (juce::uint32 productType)
{
    switch (productType)
    {
        case 0x01: return " Ultimate Edition";
        case 0x02: return " Home Basic Edition";
        case 0x03: return " Home Premium Edition";
        case 0x04: return " Enterprise Edition";
        case 0x05: return " Home Basic N Edition";
        case 0x06: return " Business Edition";
        case 0x10: return " Business N Edition";
        case 0x1A: return " Home Premium N Edition";
        case 0x1B: return " Enterprise N Edition";
        case 0x1C: return " Ultimate N Edition";
        case 0x43: return " Home Basic E Edition";
        case 0x44: return " Home Premium E Edition";
        case 0x46: return " Enterprise E Edition";
        case 0x47: return " Ultimate E Edition";
        default:   return " Unknown Edition";
    }
}

juce::String servicePackText (int servicePackMajor)
{
    // Service pack 0 means none and adds nothing.
    return servicePackMajor != 0 ? " Service Pack " + juce::String (servicePackMajor) : juce::String();
}
} // namespace

juce::String getWindowsName (const WindowsVersionFacts& f)
{
    // Stays the answer wherever no case below matches.
    juce::String name ("Unknown Windows");

    if (f.platformId == 0)
        return "Windows 3.1";

    if (f.platformId == 1 && f.majorVersion == 4)
    {
        switch (f.minorVersion)
        {
            case 0:  return "Windows 95";
            case 10: return "Windows 98";
            case 30: return "Windows Me";
            default: return name;
        }
    }

    if (f.platformId == 2 && f.majorVersion == 5)
    {
        switch (f.minorVersion)
        {
            case 0: return "Windows 2000";
            case 2: return "Windows Server 2003";
            case 1:
                // Minor version 1 with the 0x200 bit set and service pack 3 gives "Windows XP Home
                // Edition Service Pack 3".
                return juce::String ("Windows XP")
                       + ((f.suiteMask & kSuitePersonal) != 0 ? " Home Edition" : " Professional")
                       + servicePackText (f.servicePackMajor);
            default: return name;
        }
    }

    if (f.platformId == 2 && f.majorVersion == 6)
    {
        if (f.minorVersion == 0)
            name = "Windows Vista";
        else if (f.minorVersion == 1)
            name = "Windows 7";

        // Without a product type no edition is named, while a type outside the table adds "
        // Unknown Edition". Version 6.0 with type 0x06 and service pack 2 gives "Windows Vista
        // Business Edition Service Pack 2".
        if (f.hasProductType)
            name << editionOfProductType (f.productType);
        name << servicePackText (f.servicePackMajor);
    }

    return name;
}
} // namespace T913::platform
