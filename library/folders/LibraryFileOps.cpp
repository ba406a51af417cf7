/*
 * Path and file-system helpers for the library folders: they turn stored text into files, test and
 * list entries, and rename or copy without following links to folders. An empty juce::File stands
 * for "no such path" throughout, and the helpers that touch the disk answer it with false or an
 * empty list.
 */
#include "library/folders/LibraryFileOps.h"


#include "platform/InstallLocation.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace T913::libraryfiles
{
juce::File fileOfPath (const juce::String& path)
{
    // isAbsolutePath accepts a leading "~", which juce::File would expand to a home folder, so the
    // file would no longer match the text; such paths are refused.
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

juce::File childOf (const juce::File& folder, const juce::String& name)
{
    jassert (isPlainName (name));
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

bool entryExists (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    // lstat looks at the entry itself, so a link whose target is gone still counts as existing and
    // its name as taken.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool isRealFolder (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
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

bool renameWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! entryExists (source))
        return false;

    // These pointers refer to the strings inside source and target, which outlive both rename
    // calls.
    const auto* from = source.getFullPathName().toRawUTF8();
    const auto* to = target.getFullPathName().toRawUTF8();
   #ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so a target that appears meanwhile is not
    // replaced.
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS can mean that the file system or kernel lacks this form, so the fallback
    // is tried. Other errors, such as an existing target, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif
    // File systems without the no-replace form: check first. Only this thread renames here.
    if (entryExists (target))
        return false;
    return std::rename (from, to) == 0;
}

bool copyFolderTree (const juce::File& source, const juce::File& target)
{
    if (! source.isDirectory() || ! target.createDirectory().wasOk())
        return false;

    for (auto& f : source.findChildFiles (juce::File::findFiles, false, "*"))
        if (! f.copyFileTo (childOf (target, f.getFileName())))
            return false;

    // Links to folders are skipped, so a link pointing back up the tree cannot make the recursion
    // endless. A false result can leave a partly filled target behind.
    for (auto& d : source.findChildFiles (juce::File::findDirectories, false, "*"))
        if (isRealFolder (d) && ! copyFolderTree (d, childOf (target, d.getFileName())))
            return false;

    return true;
}

} // namespace T913::libraryfiles
