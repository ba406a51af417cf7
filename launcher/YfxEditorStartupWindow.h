#pragma once

#include "launcher/EasyBoot.h"
#include "platform/DeviceNotice.h"
#include "platform/UsbDevices.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The launcher's hidden window, which here is only the owner of the launch rule and of its
    watch for device changes: nothing goes on the desktop, so the launcher runs without a display.
    The USB device list comes from TWEAKPASS_USB_DEVICES_DIR, else the system's. Message thread. */
class YfxEditorStartupWindow
{
public:
    /** Runs the first check, then watches for device changes. */
    YfxEditorStartupWindow();
    /** Stops the watch first, then the rule goes. */
    ~YfxEditorStartupWindow();

private:
    const platform::UsbDeviceScan usbDevices;
    std::unique_ptr<EasyBoot> easyBoot;
    std::unique_ptr<DevConnection> devConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YfxEditorStartupWindow)
};
} // namespace T913
