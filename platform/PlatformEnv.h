#pragma once

// The environment variables that steer the program on this platform, one name each.
namespace T913::platform
{
/** Names the install folder; wins over the folder above the executable's bin/ folder. */
inline constexpr const char* kInstallDirVariable = "TWEAKPASS_INSTALL_DIR";
/** Models of emulated pedals to attach, comma-separated, for example "R9,R6v2". */
inline constexpr const char* kEmulatedPedalsVariable = "TWEAKPASS_EMULATED_PEDALS";
/** File in which the editor keeps where its parts lie on the screen (test support for driving
    it from outside). */
inline constexpr const char* kScreenMapVariable = "TWEAKPASS_UI_MAP";
/** File that receives the emulated pedals' frame log. */
inline constexpr const char* kEmulatorLogVariable = "TWEAKPASS_EMULATOR_LOG";
/** Folder listing the USB devices as /sys/bus/usb/devices does (the launcher's tests give a
    made-up one); the system's own list when unset. */
inline constexpr const char* kUsbDevicesVariable = "TWEAKPASS_USB_DEVICES_DIR";
} // namespace T913::platform
