/*
 * Compares the program's or a pedal's version with the one published at an address found among the
 * localised texts, and offers an upgrade dialog when the published one is higher. Both checks
 * first consult the user's settings, then fetch, compare and show the dialog on the message
 * thread. The outside effects come in through the environment's functions, most of which get
 * defaults in the constructor. A failed fetch leaves an empty text, which counts as nothing to
 * offer.
 */
#include "guiservices/SelfUpGrade.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/SelfUpGradeDialog.h"
#include "guiservices/T913LookAndFeel.h"
#include "base/AppPaths.h"
#include "base/AppSetting.h"
#include "base/HttpFetch.h"
#include "base/ModelTables.h"
#include "platform/DocumentOpener.h"
#include "base/TextHelpers.h"

#include <array>

namespace T913
{
namespace
{
// Reads the digits after leading blanks and stops at the first other character: "12b" gives 12,
// and an empty part gives 0. The limit of 12 digits keeps the value small enough for the 24-bit
// shift in versionNumber to fit in 64 bits.
juce::uint64 leadingNumber (const juce::String& part)
{
    auto p = part.getCharPointer();
    while (*p == ' ' || *p == '\t')
        ++p;
    juce::uint64 value = 0;
    for (int digits = 0; *p >= '0' && *p <= '9' && digits < 12; ++p, ++digits)
        value = value * 10 + (juce::uint64) (*p - '0');
    return value;
}
} // namespace

SelfUpGrade::SelfUpGrade (Environment e) : env (std::move (e))
{
    if (! env.lookUpText)
        env.lookUpText = [] (const juce::String& key) { return LocalizeManager::getInstance()->getString (key); };
    if (! env.openLink)
        env.openLink = [] (const juce::String& address) { return platform::openWithDefaultProgram (address); };
    if (! env.quitProgram)
        env.quitProgram = [] { juce::JUCEApplicationBase::quit(); };
    if (! env.runDialog)
    {
        // The default keeps a pointer to this object, so it must not be called after the object is
        // gone. removeFromMain is read at the time of the call.
        env.runDialog = [this] (const juce::String& title, SelfUpGradeDialog& dialog, bool withController)
        {
            return VersionUpDialogWindow::runModal (title, dialog, withController ? env.removeFromMain
                                                                                  : std::function<void (juce::Component*)>());
        };
    }
    if (env.ownFileVersion.isEmpty())
        env.ownFileVersion = AppPaths::getFileVersion();
}

SelfUpGrade::~SelfUpGrade() = default;

juce::uint64 SelfUpGrade::versionNumber (const juce::String& text, juce::juce_wchar separator)
{
    juce::uint64 sum = 0;
    int index = 0, start = 0;
    const int length = text.length();
    while (index < 4 && start <= length)
    {
        int end = text.indexOfChar (start, separator);
        if (end < 0)
            end = length;
        sum += leadingNumber (text.substring (start, end)) << (24 - 8 * index);
        ++index;
        start = end + 1;
    }
    return sum;
}

bool SelfUpGrade::fetchText (const juce::String& address, juce::String& result, int timeoutMs, int maxBytes)
{
    // Cleared first, so a failure leaves it empty; the two checks test the text and not the return
    // value.
    result.clear();
    juce::MemoryBlock body;
    const HttpFetchLimits limits { timeoutMs, timeoutMs, (size_t) juce::jmax (maxBytes, 0) };
    if (fetchHttpBytes (address.trim(), limits, body).failed())
        return false;

    result = textFromBytes (body.getData(), body.getSize()).trim();
    return result.isNotEmpty();
}

const SelfUpGrade::FirmwareNames* SelfUpGrade::firmwareNamesFor (juce::uint32 modelFlags)
{
    // A pedal's firmware goes by its long name and by its entry of the settings' check list.
    static const auto names = []
    {
        // Built once, in the order of kModelRows, so a row's distance from the table's start is
        // also its index here. The returned pointers stay valid until the program ends.
        std::array<FirmwareNames, (size_t) kNumModelRows> all {};
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = { kModelRows[i].longName, kModelRows[i].settingsKey };
        return all;
    }();
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? &names[(size_t) (row - kModelRows)] : nullptr;
}

bool SelfUpGrade::checkApplicationVersion()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto own = versionNumber (env.ownFileVersion, ',');
    auto* settings = env.getSettings ? env.getSettings() : nullptr;
    if (settings == nullptr || ! settings->showSysVerupDialog)
        return true;

    fetchText (env.lookUpText ("SelfUpGrade/Application/TweakPassVersion/win"), downloadedApplicationVersion,
               env.fetchTimeoutMs, env.maxTextBytes);
    // The program's own version is split at commas and the published one at dots: "1,2,0,0"
    // against "1.2.1" compares 16908288 with 16908544, and the dialog is shown. Equal versions
    // show nothing.
    if (downloadedApplicationVersion.isNotEmpty() && own < versionNumber (downloadedApplicationVersion, '.'))
    {
        SelfUpGradeDialog dialog (SelfUpGradeDialog::Kind::application, {}, {}, env.lookUpText, env.openLink, env.quitProgram);
        showDialog (dialog, env.lookUpText ("SelfUpGrade/Application/TweakPassHyperLinkTitle"), false,
                    settings->showSysVerupDialog);
    }
    return true;
}

bool SelfUpGrade::checkFirmwareVersion (juce::uint32 modelFlags, const juce::String& pedalVersion)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* settings = env.getSettings ? env.getSettings() : nullptr;
    if (settings == nullptr || ! settings->showFirmVerupDialog)
        return true;

    auto* names = firmwareNamesFor (modelFlags);
    // An unknown model is the one case that returns false; a switched-off check, a failed fetch
    // and a shown dialog all return true.
    if (names == nullptr)
        return false;

    juce::String offered;
    fetchText (env.lookUpText ("SelfUpGrade/Firm/FirmwareVersion/" + juce::String (names->folderName)), offered,
               env.fetchTimeoutMs, env.maxTextBytes);
    if (offered.isNotEmpty() && versionNumber (pedalVersion, '.') < versionNumber (offered, '.'))
    {
        SelfUpGradeDialog dialog (SelfUpGradeDialog::Kind::firmware, names->displayName, names->folderName,
                                  env.lookUpText, env.openLink, env.quitProgram);
        const auto title = env.lookUpText ("SelfUpGrade/Firm/FirmwareUpgradeTitlePre") + " " + names->displayName
                           + " " + env.lookUpText ("SelfUpGrade/Firm/FirmwareUpgradeTitlePost");
        showDialog (dialog, title, true, settings->showFirmVerupDialog);
    }
    return true;
}

// The flag is a reference into the settings object, which must outlive the modal dialog. Ticking
// the box clears it, and later checks of that kind then return before fetching. The busy mark
// covers the time the dialog runs.
void SelfUpGrade::showDialog (SelfUpGradeDialog& dialog, const juce::String& title, bool withController, bool& settingFlag)
{
    busy = true;
    dialog.setVisible (true);
    env.runDialog (title, dialog, withController);
    busy = false;
    // The settings file keeps the choice when the controller writes it at exit.
    if (dialog.isDontShowAgainTicked())
        settingFlag = false;
}
} // namespace T913
