#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace T913::platform
{
void sortFilesByName (juce::Array<juce::File>& files)
{
    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const auto byCase = a.getFileName().compareIgnoreCase (b.getFileName());
        if (byCase != 0)
            return byCase < 0;
        return a.getFileName().compare (b.getFileName()) < 0;
    });
}

juce::Array<juce::File> listFolderSorted (const juce::File& folder, int whatToLookFor,
                                          const juce::String& wildcard)
{
    auto files = folder.findChildFiles (whatToLookFor, false, wildcard);
    sortFilesByName (files);
    return files;
}

bool entryExists (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool isRealFolder (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}

bool renameWithoutReplacing (const juce::File& source, const juce::File& target)
{
    if (source == juce::File() || target == juce::File() || ! entryExists (source))
        return false;

    const auto* from = source.getFullPathName().toRawUTF8();
    const auto* to = target.getFullPathName().toRawUTF8();
   #ifdef RENAME_NOREPLACE
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif
    // File systems without the no-replace form: check first. Only this thread renames here.
    if (entryExists (target))
        return false;
    return std::rename (from, to) == 0;
}
} // namespace T913::platform
