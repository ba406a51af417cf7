/*
 * Prepares the user's folders and the log at start-up: legacy folders move to their present
 * places, leftover work files go, first-run defaults are copied and system facts are logged. The
 * steps share no variables and meet only on disk, through the AppPaths locations. So their order
 * counts: a migration that puts the legacy folder in the library's place changes what
 * isFirstRunCopyNeeded answers.
 */
#include "controller/StartupSteps.h"

#include "base/AppPaths.h"
#include "base/WholeFileWriter.h"
#include "base/WholeFileCopy.h"
#include "platform/SystemInfo.h"

namespace T913::StartupSteps
{
namespace
{
constexpr int kMaxNumberedNames = 10000;

// Tries the plain name, then "(2)", "(3)" and so on: with "Lib" and "Lib(2)" taken it returns
// "Lib(3)". When the last number is taken too, the null File tells the caller to skip the move.
juce::File firstFreeNumberedChild (const juce::File& folder, const juce::String& name)
{
    auto candidate = folder.getChildFile (name);
    for (int n = 2; candidate.exists() && n <= kMaxNumberedNames; ++n)
        candidate = folder.getChildFile (name + "(" + juce::String (n) + ")");
    return candidate.exists() ? juce::File() : candidate;
}
/** A legacy folder moved whole, never over anything but an empty folder; on failure it stays
    where it was. */
void moveLegacyFolder (const juce::File& legacy, const juce::File& target)
{
    // A link is left alone, because deleteFile would remove the link itself, whatever its folder
    // holds.
    if (target.isDirectory() && ! target.isSymbolicLink())
        target.deleteFile();   // removes an empty folder only
    if (const auto moved = moveWhole (legacy, target); moved.failed())
        juce::Logger::writeToLog ("The legacy folder was not moved: " + moved.detail);
}
} // namespace

bool migrateLegacyFolders()
{
    bool moved = false;
    const auto legacy = AppPaths::getLegacyPatchGroupFolder();

    if (legacy.isDirectory())
    {
        const auto library = AppPaths::getPatchGroupFolder (false);
        if (library.isDirectory())
        {
            const auto target = firstFreeNumberedChild (library, legacy.getFileName());
            if (target != juce::File())
                moveLegacyFolder (legacy, target);
        }
        else
        {
            moveLegacyFolder (legacy, library);
        }
        moved = true;   // reported even when the move failed, as the settings rule expects
    }

    const auto legacyTemporary = AppPaths::getLegacyTemporaryFolder();
    if (legacyTemporary.isDirectory())
        moveLegacyFolder (legacyTemporary, AppPaths::getTemporaryFolder (false));

    // Tells of the patch group folder only; a moved temporary folder does not count.
    return moved;
}

void removeLeftoverWorkFiles()
{
    // The qualifier is needed: unqualified, the name finds this function, which takes no argument
    // and hides the outer one.
    const int removed = T913::removeLeftoverWorkFiles (AppPaths::getUserDataFolder());
    if (removed > 0)
        juce::Logger::writeToLog ("Removed " + juce::String (removed) + " unfinished work files of an earlier run.");
}

bool isFirstRunCopyNeeded()
{
    return ! AppPaths::getPatchGroupFolder (false).isDirectory() || ! AppPaths::hasSettingFile();
}

FirstRunCopyResult runDefaultFirstRunCopy()
{
    FirstRunCopyResult result;
    result.settingsFileCopied = AppPaths::copyDefaultSettingFile();
    result.libraryFolderMade = AppPaths::getPatchGroupFolder (true) != juce::File();
    return result;
}

std::unique_ptr<ErrorLog> openErrorLog()
{
    return ErrorLog::open (AppPaths::getSettingFolder (true).getChildFile ("ErrLog.log"), kErrorLogWelcome, kErrorLogKeepBytes);
}

juce::String memorySizeText (juce::uint64 totalBytes)
{
    // Whole megabytes plus one: 1999 MB gives "2000", 2000 MB already gives "2GB Over", and zero
    // bytes give "1".
    const auto megabytes = (totalBytes >> 20) + 1;
    return megabytes <= 2000 ? juce::String ((juce::int64) megabytes) : juce::String ("2GB Over");
}

juce::StringArray systemInfoLines()
{
    return { "OSName:" + platform::getOperatingSystemName(),
             juce::String ("OSBit:") + (platform::isOperatingSystem64Bit() ? "64" : "32") + "bit",
             "MemorySize:" + memorySizeText (platform::getPhysicalMemoryBytes()) };
}

void writeSystemInfoToLog()
{
    for (auto& line : systemInfoLines())
        juce::Logger::writeToLog (line);
}
} // namespace T913::StartupSteps
