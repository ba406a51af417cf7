#pragma once

// The environment variables that steer the program on this platform, one name each.
namespace T913::platform
{
/** Names the install folder; wins over the folder above the executable's bin/ folder. */
inline constexpr const char* kInstallDirVariable = "TWEAKPASS_INSTALL_DIR";
/** Models of emulated pedals to attach, comma-separated, for example "R9,R6v2". */
inline constexpr const char* kEmulatedPedalsVariable = "TWEAKPASS_EMULATED_PEDALS";
/** File that receives the emulated pedals' frame log. */
inline constexpr const char* kEmulatorLogVariable = "TWEAKPASS_EMULATOR_LOG";
/** Folder listing the USB devices as /sys/bus/usb/devices does (the launcher's tests give a
    made-up one); the system's own list when unset. */
inline constexpr const char* kUsbDevicesVariable = "TWEAKPASS_USB_DEVICES_DIR";
/** File into which the editor writes the listing of its visible components whenever the same
    name followed by ".request" appears (the scripts that try the real program ask through it). */
inline constexpr const char* kUiDumpVariable = "TWEAKPASS_UI_DUMP";
} // namespace T913::platform
