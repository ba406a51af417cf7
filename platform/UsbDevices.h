#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The USB devices present, as the system lists them: one folder per device in
// /sys/bus/usb/devices (links into the device tree), with its identity in small attribute files.
namespace T913::platform
{
/** One present USB device. */
struct UsbDevice
{
    /** The device's folder name in the list ("1-1.2"); tells two devices of one kind apart. */
    juce::String entryName;
    /** "USB\VID_xxxx&PID_xxxx&REV_xxxx", four upper-case hex digits each. */
    juce::String hardwareId;
    /** The device's own name for itself (its "product" attribute). */
    juce::String description;

    bool operator== (const UsbDevice& other) const noexcept;
    bool operator!= (const UsbDevice& other) const noexcept   { return ! operator== (other); }
};

/** Reads the device list below one root folder. The root's entries come from outside the
    program: each attribute is read only up to a few bytes, and a device whose identity is
    missing, malformed or too long, or that has no readable description, is left out. Interface
    entries ("1-1:1.0") are not devices and are left out too. Any thread; nothing is kept between
    calls. */
class UsbDeviceScan
{
public:
    static constexpr const char* kSystemDeviceList = "/sys/bus/usb/devices";
    /** Entries looked at per scan; a list longer than any machine's is cut there. */
    static constexpr int kMaxEntries = 4096;
    /** Longest description read, in bytes. */
    static constexpr int kMaxDescriptionBytes = 255;

    /** An empty root lists nothing. */
    explicit UsbDeviceScan (juce::File rootFolder);

    /** The folder named by TWEAKPASS_USB_DEVICES_DIR, else the system's list. A value that is
        not an absolute path gives an empty root, never a relative one. */
    static UsbDeviceScan fromEnvironment();

    const juce::File& getRoot() const noexcept   { return root; }

    /** The devices present now, in the order of their folder names. Empty when the root is
        missing. */
    std::vector<UsbDevice> getPresentDevices() const;

private:
    juce::File root;
};
} // namespace T913::platform
