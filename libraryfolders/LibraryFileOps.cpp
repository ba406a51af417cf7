#include "libraryfolders/LibraryFileOps.h"

namespace T913::libraryfiles
{
juce::File fileOfPath (const juce::String& path)
{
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
        if (! realFoldersOnly || isRealFolder (f))
            result.add (f);
    return result;
}

juce::Array<juce::File> listFiles (const juce::File& folder, const juce::String& wildcard)
{
    if (! folder.isDirectory())
        return {};
    return platform::listFolderSorted (folder, juce::File::findFiles, wildcard);
}

bool copyFolderTree (const juce::File& source, const juce::File& target)
{
    if (! source.isDirectory() || ! target.createDirectory().wasOk())
        return false;

    for (auto& f : source.findChildFiles (juce::File::findFiles, false, "*"))
        if (! f.copyFileTo (childOf (target, f.getFileName())))
            return false;

    for (auto& d : source.findChildFiles (juce::File::findDirectories, false, "*"))
        if (isRealFolder (d) && ! copyFolderTree (d, childOf (target, d.getFileName())))
            return false;

    return true;
}

} // namespace T913::libraryfiles
