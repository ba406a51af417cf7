/*
 * Starts the check list with one 0 per device family, so that each index below kNumCheckDevices
 * exists; a family counts as checked when its entry is 1.
 */
#include "AppSetting.h"

namespace T913
{
AppSetting::AppSetting()
{
    for (int i = 0; i < kNumCheckDevices; ++i)
        checkDevices.add (0);
}

bool AppSetting::load (const juce::XmlElement*) { return false; }
bool AppSetting::save (juce::XmlElement*) { return false; }
bool AppSetting::isDeviceChecked (juce::uint32) const { return false; }
void AppSetting::toggleDeviceChecked (juce::uint32) {}
void AppSetting::setDeviceChecked (bool, juce::uint32) {}
void AppSetting::setWindowPositionSource (std::function<bool (int&, int&)>) {}
} // namespace T913
