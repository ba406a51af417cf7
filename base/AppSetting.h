#pragma once

#include "base/ModelTables.h"
#include "base/UserData.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace T913
{
/** The user's choices kept between runs in "Tweak&Pass.xml". The controller holds one; the
    launcher reads the same file for its start-up flag, so the file's form is shared with it.
    Message thread.
*/
class AppSetting : public UserData
{
public:
    /** One entry per model family, indexed as checkIndexOfModel. */
    static constexpr int kNumCheckDevices = kNumCheckedFamilies;

    AppSetting();

    /** Reads the children of a "Setting" root (its own tag is not tested). Missing switches and
        positions read as false and 0, a missing host as empty; a missing family key leaves its
        entry as it was. False only for a null element. */
    bool load (const juce::XmlElement* root) override;

    /** Takes the window position from the position source, then appends the children in the
        file's order. False only for a null element. */
    bool save (juce::XmlElement* root) override;

    bool isDeviceChecked (juce::uint32 modelFlags) const;
    /** Flips the entry of the first family that matches (1 becomes 0, 0 becomes 1; other values
        stay). */
    void toggleDeviceChecked (juce::uint32 modelFlags);
    /** Sets the entry of every family that has a bit in the flags. */
    void setDeviceChecked (bool value, juce::uint32 modelFlags);

    enum class ReadResult
    {
        noFile,     ///< nothing to read; the values stay as they were
        notParsed,  ///< the file is not XML; the values stay as they were
        loaded,
        loadFailed  ///< the document had no element to load: the caller logs "Failed reading setting file."
    };

    /** Largest settings file read: the real one is well under a kilobyte. A larger file is
        damaged (notParsed), however well-formed. */
    static constexpr juce::int64 kMaxFileBytes = 1024 * 1024;

    /** The start-up read of the settings file. For notParsed, `problem` (when given) says what
        was wrong with the file. */
    ReadResult readFromFile (const juce::File& file, juce::String* problem = nullptr);

    /** Moves a damaged settings file aside, beside itself, under a name with the date and time
        ("Tweak&Pass.damaged-2026-12-16_10-22-05.xml", a number added when that is taken), so that
        the defaults written at exit replace nothing. The file it is kept as; an empty File when
        it could not be moved (it is then where it was). */
    static juce::File keepDamagedFile (const juce::File& file, juce::Time when);

    /** The exit-time write: the whole file is replaced or, on failure, left as it was; a failure
        is logged as "Failed writing toolset file." and reported as false. */
    bool writeToFile (const juce::File& file);

    /** Where save takes the window position from. The main window lives in the shell above the
        core, so the shell sets this; the source answers false (or none is set) to keep windowX
        and windowY as they are. Message thread. */
    static void setWindowPositionSource (std::function<bool (int& x, int& y)> source);

    bool easyBoot = true;
    int windowX = 0;
    int windowY = 0;
    bool showSysVerupDialog = false;
    bool showFirmVerupDialog = false;
    juce::Array<int> checkDevices;
    /** "OnlineHost": the online library's server, a host name or address with an optional
        ":port", as the user wrote it (blanks around it dropped). Empty: the online library
        requests nothing. The online library checks it before each request. */
    juce::String onlineHost;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSetting)
};
} // namespace T913
