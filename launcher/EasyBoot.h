#pragma once

#include "platform/DeviceNotice.h"
#include "platform/UsbDevices.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace T913
{
/** The launch rule: at construction and at every device change it counts the supported pedals on
    USB and, when the user's start-up setting "EasyBoot" is on, a pedal is present and the count
    has grown since the last check, starts the editor with the argument "dmy".

    The setting is read again at every check from the editor's settings file in the user's
    setting folder, or from the install folder's default copy when the user has none; the
    launcher never writes either. Message thread. */
class EasyBoot : public DevConnectionListener
{
public:
    static constexpr const char* kSettingFileName = "Tweak&Pass.xml";
    static constexpr const char* kProgramFolderName = "bin";
    static constexpr const char* kSettingSubfolder = "setting";
    static constexpr const char* kSettingKey = "EasyBoot";
    static constexpr const char* kProgramFileName = "YOKA Tweak&Pass";
    /** A settings file is a few hundred bytes; a larger one than this is not read. */
    static constexpr std::size_t kMaxSettingFileBytes = 1 << 20;

    /** Runs the first check at once, counting the devices the scan finds. */
    explicit EasyBoot (platform::UsbDeviceScan usbDevices);
    ~EasyBoot() override;

    /** One check. */
    void deviceChanged() override;

    /** The user's settings file when it exists (whatever it holds), else the install folder's
        default one; false when there is neither. */
    bool isEnabled() const;

    /** True only when the file parses and its document element's child "EasyBoot" reads as the
        number 1. A file that is missing, no regular file or larger than kMaxSettingFileBytes
        reads as off. */
    static bool readEnabledFlag (const juce::File& settingFile);

    /** Starts the editor program with the one argument, when it is a regular executable file;
        otherwise nothing happens. */
    void launchEditor (const juce::String& parameters);

    /** The user's settings file: the setting folder (never created here) and kSettingFileName. */
    static juce::File getUserSettingFile();
    /** install/"setting"/kSettingFileName; empty without an install folder. */
    static juce::File getDefaultSettingFile();
    /** install/"bin"/kProgramFileName; empty without an install folder. */
    static juce::File getEditorProgram();

    /** The number of supported pedals at the last check that found the setting on. */
    int getLastCount() const noexcept   { return lastCount; }

private:
    platform::UsbDeviceScan usbDevices;
    int lastCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EasyBoot)
};
} // namespace T913
