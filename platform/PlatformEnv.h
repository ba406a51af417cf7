#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The environment variables that steer the program on this platform, one name each, and the one
// strict reading of a variable's text.
namespace T913::platform
{
/** Names the install folder; wins over the folder above the executable's bin/ folder. */
inline constexpr const char* kInstallDirVariable = "TWEAKPASS_INSTALL_DIR";
/** Models of emulated pedals to attach, comma-separated, for example "R9,R6v2". */
inline constexpr const char* kEmulatedPedalsVariable = "TWEAKPASS_EMULATED_PEDALS";
/** File that receives the emulated pedals' frame log. */
inline constexpr const char* kEmulatorLogVariable = "TWEAKPASS_EMULATOR_LOG";
/** Faults of the emulated pedals, each with its times or its request count (see the README). */
inline constexpr const char* kEmulatorFaultsVariable = "TWEAKPASS_EMULATOR_FAULTS";
/** Folder into which each emulated pedal writes its memory as patch-group files when it closes. */
inline constexpr const char* kEmulatorMemoryVariable = "TWEAKPASS_EMULATOR_MEMORY";
/** Folder listing the USB devices as /sys/bus/usb/devices does (the launcher's tests give a
    made-up one); the system's own list when unset. */
inline constexpr const char* kUsbDevicesVariable = "TWEAKPASS_USB_DEVICES_DIR";
/** File into which the editor writes the listing of its visible components whenever the same
    name followed by ".request" appears (the scripts that try the real program ask through it). */
inline constexpr const char* kUiDumpVariable = "TWEAKPASS_UI_DUMP";

/** True for well-formed UTF-8 without zero bytes: no overlong forms, no surrogates, nothing past
    U+10FFFF. (JUCE's own check lets overlong forms through, and its strings then read past
    their ends.) */
bool isUtf8Text (const char* bytes, std::size_t length) noexcept;

/** What a variable holds. */
enum class EnvironmentText
{
    unset,
    text,
    notText     // set, but not UTF-8 text: a value to refuse, never to read
};

/** Reads a variable; `text` is set only for EnvironmentText::text. Any thread. */
EnvironmentText readEnvironmentText (const char* name, juce::String& text);

/** A variable's text, or empty when it is unset or not text (a malformed value counts as unset,
    never as a path or a name made of whatever its bytes give). Any thread. */
juce::String environmentTextOrEmpty (const char* name);
} // namespace T913::platform
