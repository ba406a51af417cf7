#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Base of the program's user-data records: load from and save to an XML element. */
class UserData
{
public:
    virtual ~UserData() = default;
    virtual bool load (const juce::XmlElement* root) = 0;
    virtual bool save (juce::XmlElement* root) = 0;
};

/** The user's choices kept between runs in "Tweak&Pass.xml". The controller holds one; the
    launcher reads the same file for its start-up flag. Message thread.
*/
class AppSetting : public UserData
{
public:
    static constexpr int kNumCheckDevices = 8;

    AppSetting();

    bool load (const juce::XmlElement* root) override;
    bool save (juce::XmlElement* root) override;

    bool isDeviceChecked (juce::uint32 modelFlags) const;
    void toggleDeviceChecked (juce::uint32 modelFlags);
    void setDeviceChecked (bool value, juce::uint32 modelFlags);

    /** Where the window position comes from when the settings are saved; by default the main
        window, when there is one. Tests replace it. */
    static void setWindowPositionSource (std::function<bool (int& x, int& y)> source);

    bool easyBoot = true;
    int windowX = 0;
    int windowY = 0;
    bool showSysVerupDialog = false;
    bool showFirmVerupDialog = false;
    juce::Array<int> checkDevices;
};
} // namespace T913
