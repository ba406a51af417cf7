// Feeds arbitrary bytes to the settings reader as the settings file, then writes the settings
// back and reads that again. Besides the sanitizers' checks it traps when a written file does not
// read back, or reads back different (its check list, and a host of printable characters).
#include "FuzzSupport.h"

#include "base/AppSetting.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("tp-fuzz-settings", "", false);
    folder.createDirectory();
    const auto file = folder.getChildFile ("Setting.xml");
    file.replaceWithData (data, size);

    T913::AppSetting setting;
    setting.readFromFile (file);

    const auto written = folder.getChildFile ("Written.xml");
    tpfuzz::check (setting.writeToFile (written));
    T913::AppSetting back;
    tpfuzz::check (back.readFromFile (written) == T913::AppSetting::ReadResult::loaded);
    for (int family = 0; family < T913::AppSetting::kNumCheckDevices; ++family)
    {
        const juce::uint32 flags[] = { 0x003, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x300 };
        tpfuzz::check (back.isDeviceChecked (flags[family]) == setting.isDeviceChecked (flags[family]));
    }
    // A host of printable characters comes back as it was read.
    if (setting.onlineHost.containsOnly ("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"))
        tpfuzz::check (back.onlineHost == setting.onlineHost);
    return 0;
}
