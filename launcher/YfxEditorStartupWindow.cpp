#include "launcher/YfxEditorStartupWindow.h"

namespace T913
{
YfxEditorStartupWindow::YfxEditorStartupWindow()
    : usbDevices (platform::UsbDeviceScan::fromEnvironment()),
      easyBoot (std::make_unique<EasyBoot> (usbDevices))
{
    // Every notice counts: the rule itself finds out whether the pedals changed.
    devConnection = std::make_unique<DevConnection> (easyBoot.get(), nullptr, DevConnection::Counts::everyNotice, &usbDevices);
}

YfxEditorStartupWindow::~YfxEditorStartupWindow()
{
    devConnection.reset();
    easyBoot.reset();
}
} // namespace T913
