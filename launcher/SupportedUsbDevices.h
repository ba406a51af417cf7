#pragma once

#include "platform/UsbDevices.h"

#include <vector>

// Which USB devices are the pedals the launcher watches for.
namespace T913
{
/** The hardware-ID beginnings of the supported pedals, each ending with "REV_". */
inline constexpr int kNumSupportedUsbPrefixes = 2;
inline constexpr const char* kSupportedUsbPrefixes[kNumSupportedUsbPrefixes] = {
    "USB\\VID_7A3C&PID_03B7&REV_",
    "USB\\VID_7A3C&PID_02D4&REV_",
};

/** Counts the devices whose hardware ID, upper-cased, begins with one of the prefixes, and sets
    found[k] when a device matched prefix k (both are cleared first). */
int countSupportedUsbDevices (const std::vector<platform::UsbDevice>& devices, bool found[kNumSupportedUsbPrefixes]);

/** The same over the devices the scan finds present now; 0 when it finds none. */
int countSupportedUsbDevices (const platform::UsbDeviceScan& scan, bool found[kNumSupportedUsbPrefixes]);
} // namespace T913
