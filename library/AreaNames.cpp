/*
 * Builds numbered names by probing the folder for the first number whose file does not exist. The
 * group and temporary variants choose a base text and extension, share that search, and fall back
 * to a time stamp when it yields nothing. Nothing is created here, so a name is free only until a
 * file is made under it.
 */
#include "library/AreaNames.h"

#include "base/AppPaths.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/LibraryFileOps.h"
#include "libraryfolders/PatchManager.h"

namespace T913
{
namespace
{
constexpr int kLastNumber = 100000;

juce::String areaBase (int area, const char* user, const char* preset)
{
    return area == 0 ? juce::String (user) : area == 1 ? juce::String (preset) : juce::String();
}

// An unusable folder or a name that is not plain counts as taken, so the search then runs through
// every number and ends with an empty name.
bool isTaken (const juce::String& folder, const juce::String& name, const juce::String& extension)
{
    const auto dir = libraryfiles::fileOfPath (folder);
    if (dir == juce::File() || ! libraryfiles::isPlainName (name + "." + extension))
        return true;
    return libraryfiles::entryExists (libraryfiles::childOf (dir, name + "." + extension));
}
} // namespace

juce::String uniqueNumberedName (const juce::String& base, const juce::String& folder, const juce::String& extension)
{
    for (int n = 1; n <= kLastNumber; ++n)
    {
        // Three digits are a minimum width: 7 gives "007" and 1000 stays "1000".
        const auto candidate = base + " " + juce::String::formatted ("%03d", n);
        if (! isTaken (folder, candidate, extension))
            return candidate;
    }
    return {};
}

juce::String uniqueAreaGroupName (int area, const juce::String& folder, int modelFlags)
{
    const auto base = areaBase (area, "User Area", "Preset Area");
    if (base.isEmpty())
        return {};
    const auto name = uniqueNumberedName (base, folder, PatchManager::groupExtensionOf ((juce::uint32) modelFlags));
    return name.isNotEmpty() ? name : base + " " + timeStampText();
}

juce::String uniqueAreaTempPath (int area, int modelFlags)
{
    const auto temporary = AppPaths::getTemporaryFolder (true);
    const auto extension = PatchManager::groupExtensionOf ((juce::uint32) modelFlags);
    // Every area but 1 is named as a user patch here, so the base is never empty, unlike in
    // uniqueAreaGroupName.
    const auto base = areaBase (area == 1 ? 1 : 0, "User Patch", "Preset Patch");
    auto name = uniqueNumberedName (base, temporary.getFullPathName(), extension);
    if (name.isEmpty())
        name = base + " " + timeStampText();
    return temporary.getChildFile (name + "." + extension).getFullPathName();
}
} // namespace T913
