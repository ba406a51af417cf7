/*
 * Turns the library's path texts into files, lists folders and copies files without replacing what
 * is there. A path text that is refused becomes an empty File, which the listings answer with an
 * empty result and the copy with a failure. Nothing is kept between calls.
 */
#include "libraryfolders/LibraryFileOps.h"

namespace T913::libraryfiles
{
juce::File fileOfPath (const juce::String& path)
{
    // The "~" needs its own test: on some platforms JUCE counts it as absolute and expands it to
    // the home folder.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return {};
    return juce::File (path);
}

bool isPlainName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsChar ('/') && ! name.containsChar ('\\')
        && ! name.containsChar (juce::File::getSeparatorChar());
}

// The + 1 is the terminating null, which sizeof counts too.
static_assert (sizeof (kFileSafeCharacters) == 86 + 1, "the name maker indexes 86 characters");

bool hasOnlyFileSafeCharacters (const juce::String& name)
{
    return name.containsOnly (kFileSafeCharacters);
}

juce::File childOf (const juce::File& folder, const juce::String& name)
{
    jassert (isPlainName (name));
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

juce::Array<juce::File> listFolders (const juce::File& folder, bool realFoldersOnly)
{
    juce::Array<juce::File> result;
    if (! folder.isDirectory())
        return result;
    for (auto& f : platform::listFolderSorted (folder, juce::File::findDirectories))
        if ((! realFoldersOnly || isRealFolder (f)) && ! isWorkFileName (f.getFileName()))
            result.add (f);
    return result;
}

juce::Array<juce::File> listFiles (const juce::File& folder, const juce::String& wildcard)
{
    if (! folder.isDirectory())
        return {};
    return platform::listFolderSorted (folder, juce::File::findFiles, wildcard);
}

juce::File copyFileToFreeName (const juce::File& source, const juce::File& wanted,
                               const std::function<juce::File (const juce::File&)>& nextFree, CopyResult* why)
{
    // Reported as it stands only when `wanted` is an empty File, since the loop then never runs.
    auto result = CopyResult::fail (CopyFailure::other, "No path to copy to");
    auto target = wanted;
    // The first attempt is `wanted` itself, leaving at most seven free names. With "Live.r6a"
    // taken and `nextFree` giving "Live(1).r6a", the second turn tries that; an empty File from
    // `nextFree` ends the loop.
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts && target != juce::File(); ++attempt)
    {
        if (! entryExists (target))
        {
            result = copyFileWhole (source, target, CopyTarget::mustBeNew);
            if (result.wasOk())
                return target;
            // Only a taken name is worth another turn; other failures end the loop and are
            // reported.
            if (result.failure != CopyFailure::nameTaken)
                break;
        }
        else
        {
            result = CopyResult::fail (CopyFailure::nameTaken, "Already there: " + target.getFullPathName());
        }
        // Checked again on the next turn: the free name may have been taken meanwhile.
        target = nextFree ? nextFree (wanted) : juce::File();
    }

    if (why != nullptr)
        *why = result;
    return {};
}
} // namespace T913::libraryfiles
