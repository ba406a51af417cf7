#pragma once

#include "base/Timeouts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace T913
{
class AppSetting;
class SelfUpGradeDialog;

/** Tells the user when a newer version of the editor or of a pedal's firmware is offered. It
    downloads a short version text from the address the message file gives, compares it with its
    own file version or the pedal's firmware version, and shows a dialog with a download link and
    a tick box that switches the check off.

    Both checks run on the message thread and block it for the short download; the dialogs run
    modal loops there. isBusy() may be asked on any thread. */
class SelfUpGrade
{
public:
    /** What the checker reaches of the program. Empty members take the program's own: the
        message file's texts, the platform opener, the application's quit, the version-up
        dialog window, the program's file version. */
    struct Environment
    {
        /** The controller's settings (their two check flags); null: both checks are off. */
        std::function<AppSetting*()> getSettings;
        /** The controller's `kRemoveChildFromMain` for the closed firmware dialog's window. */
        std::function<void (juce::Component*)> removeFromMain;
        std::function<juce::String (const juce::String& key)> lookUpText;
        std::function<bool (const juce::String& address)> openLink;
        std::function<void()> quitProgram;
        /** Runs a dialog modally; `withController` for the firmware dialog. */
        std::function<int (const juce::String& title, SelfUpGradeDialog&, bool withController)> runDialog;
        /** The program's own version, "1,0,0,0". */
        juce::String ownFileVersion;
        /** The longest wait for the server (the connection and the whole read), and the longest text. */
        int fetchTimeoutMs = Timeouts::get().selfUpdateFetchMs.load();
        int maxTextBytes = 4096;
    };

    explicit SelfUpGrade (Environment);
    ~SelfUpGrade();

    /** Run once after the splash closes. Always true. */
    bool checkApplicationVersion();
    /** False only when the check is on and the model flags name no pedal of the table. */
    bool checkFirmwareVersion (juce::uint32 modelFlags, const juce::String& pedalVersion);
    /** True exactly while one of the dialogs is open. Any thread. */
    bool isBusy() const noexcept                            { return busy.load(); }
    /** The version text the application check downloaded. */
    const juce::String& getDownloadedApplicationVersion() const noexcept { return downloadedApplicationVersion; }

    /** The sum of a version text's first four parts (split at the separator, each read as a
        decimal number from its leading digits after spaces, no digits giving 0), part i
        shifted left by 24 - 8 i bits. Unsigned and wide, so parts of 128 and more neither go
        negative nor wrap. */
    static juce::uint64 versionNumber (const juce::String& text, juce::juce_wchar separator);

    /** The program's web read (fetchHttpBytes) of a version text, trimmed: the timeout bounds
        the connection and the whole read. False, with an empty result, when the address is not
        http or https, the server does not answer within the timeout, the status is not 2xx, the
        answer is longer than maxBytes, or it holds nothing but blanks. */
    static bool fetchText (const juce::String& address, juce::String& result, int timeoutMs, int maxBytes);

    /** The display and folder names of a pedal's firmware check; null for flags of no pedal. */
    struct FirmwareNames { const char* displayName; const char* folderName; };
    static const FirmwareNames* firmwareNamesFor (juce::uint32 modelFlags);

private:
    void showDialog (SelfUpGradeDialog&, const juce::String& title, bool withController, bool& settingFlag);

    Environment env;
    juce::String downloadedApplicationVersion;
    std::atomic<bool> busy { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelfUpGrade)
};
} // namespace T913
