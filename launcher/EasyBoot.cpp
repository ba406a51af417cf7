#include "launcher/EasyBoot.h"

#include "base/AppPaths.h"
#include "base/YXMLDocument.h"
#include "launcher/SupportedUsbDevices.h"
#include "platform/DocumentOpener.h"
#include "platform/RegularFiles.h"
#include "base/TextHelpers.h"

namespace T913
{
EasyBoot::EasyBoot (platform::UsbDeviceScan usbDevicesToCount) : usbDevices (std::move (usbDevicesToCount))
{
    deviceChanged();
}

EasyBoot::~EasyBoot() = default;

void EasyBoot::deviceChanged()
{
    bool found[kNumSupportedUsbPrefixes] = {};
    const int count = countSupportedUsbDevices (usbDevices, found);
    const bool present = found[0] || found[1];

    // While the setting is off the count is not remembered: a pedal that is already plugged in
    // when the setting is switched on starts the editor at the next check.
    if (! isEnabled())
        return;

    if (lastCount < count && present)
        launchEditor ("dmy");

    lastCount = count;
}

bool EasyBoot::isEnabled() const
{
    const auto user = getUserSettingFile();
    if (user.existsAsFile())
        return readEnabledFlag (user);

    const auto defaults = getDefaultSettingFile();
    if (defaults.existsAsFile())
        return readEnabledFlag (defaults);

    return false;
}

bool EasyBoot::readEnabledFlag (const juce::File& settingFile)
{
    juce::MemoryBlock bytes;
    if (! platform::readRegularFile (settingFile, kMaxSettingFileBytes, bytes))
        return false;

    // Only 1 is on: the editor's own reading takes any non-zero number.
    YXMLDocument document (textFromBytes (bytes.getData(), bytes.getSize()));
    const auto* root = document.getDocumentElement();
    return root != nullptr && YXMLDocument::getIntByPath (kSettingKey, root, 0) == 1;
}

void EasyBoot::launchEditor (const juce::String& parameters)
{
    // Started with an argument list: the program's own name holds "&", and nothing in the install
    // path may reach a shell. Whether the start worked is not looked at; a second editor ends
    // at once by itself.
    const auto program = getEditorProgram();
    if (platform::isRegularExecutableFile (program))
        platform::runDetached (program.getFullPathName(), parameters);
}

juce::File EasyBoot::getUserSettingFile()
{
    return AppPaths::getSettingFolder (false).getChildFile (kSettingFileName);
}

juce::File EasyBoot::getDefaultSettingFile()
{
    const auto install = AppPaths::getInstallFolder();
    return install == juce::File() ? juce::File()
                                   : install.getChildFile (kSettingSubfolder).getChildFile (kSettingFileName);
}

juce::File EasyBoot::getEditorProgram()
{
    const auto install = AppPaths::getInstallFolder();
    return install == juce::File() ? juce::File()
                                   : install.getChildFile (kProgramFolderName).getChildFile (kProgramFileName);
}
} // namespace T913
