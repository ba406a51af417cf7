#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace tptest
{
/** A device's attributes as written; a null attribute is left out. */
struct FakeUsbDevice
{
    const char* vendor = "7a3c";
    const char* product = "03b7";
    const char* revision = "0100";
    const char* name = "YOKA Pedal";
};

/** A made-up USB device list laid out as /sys/bus/usb/devices: one entry per device holding
    idVendor, idProduct, bcdDevice and product, each with the line end the system writes. Like
    the system's list, entries may be links to folders kept elsewhere. */
class FakeUsbTree
{
public:
    using Device = FakeUsbDevice;

    explicit FakeUsbTree (const juce::File& rootToUse) : root (rootToUse)
    {
        root.createDirectory();
        store = root.getSiblingFile (root.getFileName() + "-devices");
        store.createDirectory();
    }

    const juce::File& getRoot() const noexcept   { return root; }

    /** Adds an entry that is a folder of its own. */
    juce::File add (const juce::String& entryName, const Device& device = {})
    {
        auto folder = root.getChildFile (entryName);
        folder.createDirectory();
        write (folder, device);
        return folder;
    }

    /** Adds an entry that is a link to a folder elsewhere, as the system's list does. */
    juce::File addLinked (const juce::String& entryName, const Device& device = {})
    {
        auto target = store.getChildFile (entryName);
        target.createDirectory();
        write (target, device);
        target.createSymbolicLink (root.getChildFile (entryName), true);
        return root.getChildFile (entryName);
    }

    /** Writes one attribute as it stands (no line end added). */
    static void writeRaw (const juce::File& folder, const char* attribute, const std::string& bytes)
    {
        folder.getChildFile (attribute).replaceWithData (bytes.data(), bytes.size());
    }

    void remove (const juce::String& entryName)
    {
        auto entry = root.getChildFile (entryName);
        if (entry.isSymbolicLink())
            entry.deleteFile();
        else
            entry.deleteRecursively();
    }

private:
    static void write (const juce::File& folder, const Device& device)
    {
        const auto line = [&] (const char* attribute, const char* value)
        {
            if (value != nullptr)
                writeRaw (folder, attribute, std::string (value) + "\n");
        };
        line ("idVendor", device.vendor);
        line ("idProduct", device.product);
        line ("bcdDevice", device.revision);
        line ("product", device.name);
    }

    juce::File root, store;
};
} // namespace tptest
