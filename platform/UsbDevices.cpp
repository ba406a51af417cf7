/*
 * Turns the system's device folders into `UsbDevice` records. `fromEnvironment` fixes the root
 * once, and `getPresentDevices` then lists that folder afresh on each call and passes its entries
 * to `readDevice`. That goes through `readHexWord` and `readAttribute`, and one failed attribute
 * drops the device without ending the scan.
 */
#include "platform/UsbDevices.h"

#include "platform/FileSystem.h"
#include "platform/PlatformEnv.h"
#include "platform/RegularFiles.h"

#include <cstdlib>

namespace T913::platform
{
namespace
{
/** An attribute's text without the one line end the system puts after it; false when it cannot
    be read or is longer than `maxBytes` with its line end. */
bool readAttribute (const juce::File& folder, const char* name, std::size_t maxBytes, juce::String& text)
{
    juce::MemoryBlock bytes;
    // The extra byte leaves room for the line end: with `maxBytes` 4, "1a2b" and its line end are
    // 5 bytes.
    if (! readRegularFile (folder.getChildFile (name), maxBytes + 1, bytes))
        return false;

    auto size = bytes.getSize();
    const auto* data = static_cast<const char*> (bytes.getData());
    if (size > 0 && data[size - 1] == '\n')
        --size;
    // Five characters with no line end also pass the read limit of 4 + 1, so the length is tested
    // again here.
    if (size > maxBytes || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return false;
    text = juce::String::fromUTF8 (data, (int) size);
    return true;
}

/** Exactly four hex digits, either case. */
bool readHexWord (const juce::File& folder, const char* name, int& value)
{
    juce::String text;
    if (! readAttribute (folder, name, 4, text) || text.length() != 4
        || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return false;
    value = text.getHexValue32();
    return true;
}

bool readDevice (const juce::File& folder, UsbDevice& device)
{
    int vendor = 0, product = 0, revision = 0;
    if (! (readHexWord (folder, "idVendor", vendor) && readHexWord (folder, "idProduct", product)
           && readHexWord (folder, "bcdDevice", revision)))
        return false;
    // A "product" holding just a line end gives an empty description, and the device is kept.
    if (! readAttribute (folder, "product", (std::size_t) UsbDeviceScan::kMaxDescriptionBytes, device.description))
        return false;

    device.entryName = folder.getFileName();
    // `%04X` restores leading zeros and evens out the case: "0a1f" is read as 0xA1F and printed as
    // "0A1F".
    device.hardwareId = juce::String::formatted ("USB\\VID_%04X&PID_%04X&REV_%04X", vendor, product, revision);
    return true;
}
} // namespace

bool UsbDevice::operator== (const UsbDevice& other) const noexcept
{
    return entryName == other.entryName && hardwareId == other.hardwareId && description == other.description;
}

UsbDeviceScan::UsbDeviceScan (juce::File rootFolder) : root (std::move (rootFolder)) {}

UsbDeviceScan UsbDeviceScan::fromEnvironment()
{
    juce::String named;
    switch (readEnvironmentText (kUsbDevicesVariable, named))
    {
        case EnvironmentText::unset:
            return UsbDeviceScan (juce::File (kSystemDeviceList));
        case EnvironmentText::notText:
            return UsbDeviceScan (juce::File());    // a made-up list we cannot name: no devices
        case EnvironmentText::text:
            break;
    }
    // A variable that is set but empty counts as unset.
    if (named.isEmpty())
        return UsbDeviceScan (juce::File (kSystemDeviceList));
    return UsbDeviceScan (juce::File::isAbsolutePath (named) ? juce::File (named) : juce::File());
}

std::vector<UsbDevice> UsbDeviceScan::getPresentDevices() const
{
    std::vector<UsbDevice> devices;
    if (root == juce::File() || ! root.isDirectory())
        return devices;

    // The list's entries are links to the device folders: they count as folders here.
    auto entries = listFolderSorted (root, juce::File::findDirectories);
    // Cut before the colon test below, so interface entries use up the limit too. A shorter list
    // loses nothing.
    entries.removeRange (kMaxEntries, entries.size());

    for (const auto& entry : entries)
    {
        if (entry.getFileName().containsChar (':'))
            continue;
        UsbDevice device;
        if (readDevice (entry, device))
            devices.push_back (std::move (device));
    }
    return devices;
}
} // namespace T913::platform
