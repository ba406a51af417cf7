/*
 * Lists folders, checks and stamps paths, renames without overwriting and appends to files, mostly
 * through POSIX calls. The existence and kind checks use lstat and so judge a link itself, while
 * stampOf uses stat and follows it. An AppendFile comes only from open, which examines the
 * descriptor before wrapping it; the object then owns that descriptor, serves reads and appends
 * through it, and closes it when deleted.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace T913::platform
{
void sortFilesByName (juce::Array<juce::File>& files)
{
    // Names that differ only in case fall through to the exact comparison, so b.txt, B.txt, a.txt
    // becomes a.txt, B.txt, b.txt whatever order they came in.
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

// New entries go after what the vector already holds, and those read before a failure stay in it.
bool listFolderEntries (const juce::File& folder, std::vector<FolderEntry>& entries)
{
    const auto path = folder.getFullPathName();
    auto* dir = ::opendir (path.toRawUTF8());
    if (dir == nullptr)
        return false;
    const auto prefix = juce::File::addTrailingSeparator (path);
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, since the lstat in the loop may have set it.
    errno = 0;
    while (auto* e = ::readdir (dir))
    {
        if (std::strcmp (e->d_name, ".") == 0 || std::strcmp (e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = juce::String (juce::CharPointer_UTF8 (e->d_name));
        auto type = e->d_type;
        // If the lstat fails too, the type stays unknown and the entry is still listed, as other.
        if (type == DT_UNKNOWN)
        {
            struct stat info {};
            if (::lstat ((prefix + entry.name).toRawUTF8(), &info) == 0)
                type = S_ISDIR (info.st_mode) ? DT_DIR : S_ISREG (info.st_mode) ? DT_REG
                     : S_ISLNK (info.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        entry.kind = type == DT_DIR ? FolderEntry::Kind::folder
                   : type == DT_REG ? FolderEntry::Kind::file
                   : type == DT_LNK ? FolderEntry::Kind::link
                                    : FolderEntry::Kind::other;
        entries.push_back (std::move (entry));
        errno = 0;
    }
    // closedir may change errno, so the caller's value is kept across it.
    const int readError = errno;
    ::closedir (dir);
    errno = readError;
    return readError == 0;
}

bool isRealFolder (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}

namespace
{
/** The path with every link and "." or ".." resolved; empty when it cannot be resolved. */
juce::File resolvedPath (const juce::File& file)
{
    char* resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr);
    if (resolved == nullptr)
        return {};
    const juce::File result (juce::String::fromUTF8 (resolved));
    std::free (resolved);
    return result;
}
} // namespace

bool isRealFolderInside (const juce::File& folder, const juce::File& owner)
{
    if (! isRealFolder (folder))
        return false;
    // The check above looks at the last path component only. With owner /data/own and folder
    // /data/own/x/cache, where x links to /tmp, the folder resolves to /tmp/cache and is refused.
    // The owner itself is no child and is refused too.
    const auto resolvedFolder = resolvedPath (folder);
    const auto resolvedOwner = resolvedPath (owner);
    return resolvedFolder != juce::File() && resolvedOwner != juce::File() && resolvedFolder.isAChildOf (resolvedOwner);
}

FileStamp stampOf (const juce::File& file)
{
    struct stat info;
    if (file == juce::File() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    // The seconds are widened before the multiplication; 2 s and 5 ns give 2000000005.
    return { (juce::int64) info.st_size, (juce::int64) info.st_mtim.tv_sec * 1000000000 + (juce::int64) info.st_mtim.tv_nsec };
}

bool isRealFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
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
    // Only these two errors, which can mean that the flag or the call is not supported, lead to
    // the fallback. An existing target gives EEXIST and ends here.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif
    // File systems without the no-replace form: check first. Only this thread renames here.
    if (entryExists (target))
        return false;
    return std::rename (from, to) == 0;
}

std::unique_ptr<AppendFile> AppendFile::open (const juce::File& file, bool mustBeNew, juce::String& whyNot)
{
    whyNot.clear();
    if (file == juce::File())
    {
        whyNot = "no path";
        return nullptr;
    }

    // O_NONBLOCK: a FIFO at the path must not hold the open up; it is refused below.
    const int flags = O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (mustBeNew ? O_EXCL : 0);
    const int fd = ::open (file.getFullPathName().toRawUTF8(), flags, 0644);
    if (fd < 0)
    {
        whyNot = errno == ELOOP ? juce::String ("a symbolic link") : juce::String (std::strerror (errno));
        return nullptr;
    }

    struct stat info;
    // Asked of the open descriptor, not of the path, so the answer holds for the file that will be
    // written even if the path changes meanwhile.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        whyNot = "not a regular file";
        return nullptr;
    }
    return std::unique_ptr<AppendFile> (new AppendFile (fd));
}

AppendFile::~AppendFile()
{
    ::close (fd);
}

juce::int64 AppendFile::getSize() const
{
    struct stat info;
    return ::fstat (fd, &info) == 0 ? (juce::int64) info.st_size : 0;
}

// pread may return fewer bytes than asked, hence the loop. For 20 bytes at offset 90 of a 100-byte
// file, the first call gives 10 and the next 0, so the result is false with 10 bytes already in
// dest.
bool AppendFile::read (juce::int64 offset, void* dest, size_t size) const
{
    auto* d = static_cast<char*> (dest);
    while (size > 0)
    {
        const auto n = ::pread (fd, d, size, (off_t) offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        d += n;
        offset += n;
        size -= (size_t) n;
    }
    return true;
}

// O_APPEND puts each write at the current end of the file. After a failure, the bytes already
// written stay there.
bool AppendFile::append (const void* data, size_t size)
{
    const auto* d = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write (fd, d, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        d += n;
        size -= (size_t) n;
    }
    return true;
}

bool AppendFile::flushToDisk()
{
    while (::fsync (fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}
} // namespace T913::platform
