/*
 * Matches hardware IDs against the supported prefixes and reports both the total and which
 * prefixes were seen; the scan overload feeds its present devices to the list overload.
 */
#include "launcher/SupportedUsbDevices.h"

namespace T913
{
int countSupportedUsbDevices (const std::vector<platform::UsbDevice>& devices, bool found[kNumSupportedUsbPrefixes])
{
    for (int k = 0; k < kNumSupportedUsbPrefixes; ++k)
        found[k] = false;

    int count = 0;
    for (const auto& device : devices)
    {
        const auto id = device.hardwareId.toUpperCase();
        for (int k = 0; k < kNumSupportedUsbPrefixes; ++k)
        {
            if (id.startsWith (kSupportedUsbPrefixes[k]))
            {
                found[k] = true;
                // The prefixes differ in their PID part, so a device adds at most 1.
                ++count;
            }
        }
    }
    return count;
}

int countSupportedUsbDevices (const platform::UsbDeviceScan& scan, bool found[kNumSupportedUsbPrefixes])
{
    return countSupportedUsbDevices (scan.getPresentDevices(), found);
}
} // namespace T913
