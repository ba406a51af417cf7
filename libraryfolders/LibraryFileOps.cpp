#include "libraryfolders/LibraryFileOps.h"

#include "core/base/WholeFileWriter.h"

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

juce::File copyFileToFreeName (const juce::File& source, const juce::File& wanted,
                               const std::function<juce::File (const juce::File&)>& nextFree)
{
    auto target = wanted;
    if (! source.existsAsFile() || source.getSize() > kMaxCopiedFileBytes || wanted == juce::File())
        return {};

    juce::MemoryBlock bytes;
    if (! source.loadFileAsData (bytes))
        return {};

    // The work name carries no group extension, so that a scan never lists a half-made copy.
    const auto work = target.getParentDirectory().getNonexistentChildFile (".copying-" + target.getFileName(), ".part", false);
    if (writeFileWhole (work, bytes.getData(), bytes.getSize()).failed())
    {
        work.deleteFile();
        return {};
    }

    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        if (entryExists (target))
        {
            if (! nextFree)
                break;
            target = nextFree (wanted);
            if (target == juce::File())
                break;
            continue;   // checked again: the name may have been taken meanwhile
        }
        if (renameWithoutReplacing (work, target))
            return target;
        if (! entryExists (target))
            break;   // the rename failed for another reason than a new entry there
    }

    work.deleteFile();
    return {};
}
} // namespace T913::libraryfiles
