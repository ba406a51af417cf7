#include "base/WholeFileCopy.h"

#include "base/WholeFileWriter.h"
#include "base/YXMLDocument.h"
#include "platform/FileSystem.h"
#include "platform/RegularFiles.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace T913
{
namespace
{
//==============================================================================
std::atomic<bool> faultSet { false };
juce::SpinLock faultLock;
std::function<int (CopyStep, const juce::File&)> faultForTests;

/** The error the test seam makes this step fail with; 0 to go on. */
int injectedFault (CopyStep step, const juce::File& file)
{
    if (! faultSet.load())
        return 0;
    std::function<int (CopyStep, const juce::File&)> fault;
    {
        const juce::SpinLock::ScopedLockType sl (faultLock);
        fault = faultForTests;
    }
    return fault != nullptr ? fault (step, file) : 0;
}

//==============================================================================
CopyFailure failureOfError (int error) noexcept
{
    switch (error)
    {
        case ENOSPC:
        case EDQUOT:    return CopyFailure::diskFull;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:   return CopyFailure::refused;
        case EFBIG:     return CopyFailure::tooLarge;
        case ELOOP:
        case ENXIO:
        case ENODEV:    return CopyFailure::notRegularFile;
        case EEXIST:
        case ENOTEMPTY: return CopyFailure::nameTaken;
        default:        return CopyFailure::other;
    }
}

CopyResult failWithError (int error, const juce::String& what, const juce::File& file)
{
    return CopyResult::fail (failureOfError (error),
                             what + " " + file.getFullPathName() + ": " + juce::String (std::strerror (error)), error);
}

const char* pathOf (const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}

/** Closes a descriptor when it goes. */
struct Descriptor
{
    explicit Descriptor (int d) noexcept : fd (d) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }
    int release() noexcept { const int d = fd; fd = -1; return d; }
    int fd;
    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

/** Reads the whole regular file (a link is followed; anything else is refused before a byte is
    read, and a FIFO's open never blocks). */
CopyResult readRegularFile (const juce::File& source, juce::MemoryBlock& bytes)
{
    juce::String whyNot;
    int error = 0;
    auto in = platform::RegularFileInputStream::open (source, whyNot, &error);
    if (in == nullptr)
        return error != 0 ? failWithError (error, "Cannot open", source)
                          : CopyResult::fail (CopyFailure::notRegularFile, "Not a regular file: " + source.getFullPathName());
    if (in->getTotalLength() > maxCopiedFileBytes())
        return CopyResult::fail (CopyFailure::tooLarge, "Larger than " + juce::File::descriptionOfSizeInBytes (maxCopiedFileBytes())
                                                        + ": " + source.getFullPathName());

    // One byte more than the size, so that a file that grows meanwhile is noticed.
    const auto expected = (size_t) in->getTotalLength();
    bytes.setSize (expected + 1);
    const auto done = (size_t) in->read (bytes.getData(), (int) bytes.getSize());
    if (done != expected)
        return CopyResult::fail (CopyFailure::other, "Changed while it was copied: " + source.getFullPathName());
    bytes.setSize (expected);
    return CopyResult::ok();
}

/** Writes all the bytes to a new file, flushed to the disk. */
CopyResult writeNewFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    Descriptor out (::open (pathOf (file), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0)
        return failWithError (errno, "Cannot create", file);

    constexpr size_t kBlock = 65536;
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t done = 0; done < bytes.getSize();)
    {
        if (const int fault = injectedFault (CopyStep::write, file))
            return failWithError (fault, "Cannot write", file);
        const auto wrote = ::write (out.fd, data + done, juce::jmin (kBlock, bytes.getSize() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return failWithError (wrote < 0 ? errno : ENOSPC, "Cannot write", file);
        done += (size_t) wrote;
    }
    if (::fsync (out.fd) != 0)
        return failWithError (errno, "Cannot flush", file);
    if (::close (out.release()) != 0)
        return failWithError (errno, "Cannot close", file);
    return CopyResult::ok();
}

/** True when the file holds exactly the bytes (size on the descriptor, then every byte). */
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    Descriptor in (::open (pathOf (file), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode) || (size_t) info.st_size != bytes.getSize())
        return false;

    char block[65536];
    const auto* expected = static_cast<const char*> (bytes.getData());
    for (size_t done = 0; done < bytes.getSize();)
    {
        const auto got = ::read (in.fd, block, juce::jmin (sizeof (block), bytes.getSize() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || std::memcmp (block, expected + done, (size_t) got) != 0)
            return false;
        done += (size_t) got;
    }
    return true;
}

/** Makes the rename of an entry of the folder last through a power cut; a failure changes nothing
    that is already in place. */
void flushFolder (const juce::File& folder)
{
    Descriptor d (::open (pathOf (folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd >= 0)
        ::fsync (d.fd);
}

/** Renames the work entry to the target; never replaces anything unless asked to. */
CopyResult renameInto (const juce::File& work, const juce::File& target, CopyTarget mode)
{
    if (const int fault = injectedFault (CopyStep::rename, target))
        return failWithError (fault, "Cannot rename to", target);

    errno = 0;
    const bool moved = mode == CopyTarget::mayReplace ? ::rename (pathOf (work), pathOf (target)) == 0
                                                      : platform::renameWithoutReplacing (work, target);
    if (! moved)
        return failWithError (errno != 0 ? errno : EEXIST, "Cannot rename to", target);
    flushFolder (target.getParentDirectory());
    return CopyResult::ok();
}

//==============================================================================
CopyResult copyTree (const juce::File& source, const juce::File& target);

/** One entry of a folder being copied, taken as the library's scan sees it: a real folder is
    copied, a link to a folder is left out (never followed, so a link up the tree cannot make the
    copy endless), and anything else must open as a regular file (a link to a group is copied as
    the group; a FIFO, a device, a link to one or a dangling link refuses the copy). */
CopyResult copyEntry (const juce::File& entry, const juce::File& target)
{
    struct stat info {};
    if (::lstat (pathOf (entry), &info) != 0)
        return failWithError (errno, "Cannot read", entry);
    if (S_ISDIR (info.st_mode))
        return copyTree (entry, target);
    if (S_ISLNK (info.st_mode) && ::stat (pathOf (entry), &info) == 0 && S_ISDIR (info.st_mode))
        return CopyResult::ok();
    return copyFileWhole (entry, target, CopyTarget::mustBeNew);
}

/** The names of a folder's entries (hidden ones included), without following anything. */
CopyResult listNames (const juce::File& folder, juce::StringArray& names)
{
    std::vector<platform::FolderEntry> entries;
    if (! platform::listFolderEntries (folder, entries))
        return failWithError (errno, "Cannot list", folder);
    for (auto& entry : entries)
        names.add (entry.name);
    names.sort (false);
    return CopyResult::ok();
}

CopyResult copyTree (const juce::File& source, const juce::File& target)
{
    if (::mkdir (pathOf (target), 0777) != 0)
        return failWithError (errno, "Cannot create the folder", target);

    juce::StringArray names;
    if (auto listed = listNames (source, names); listed.failed())
        return listed;

    const auto from = juce::File::addTrailingSeparator (source.getFullPathName());
    const auto to = juce::File::addTrailingSeparator (target.getFullPathName());
    for (auto& name : names)
    {
        // A work file of an interrupted copy is no part of the folder.
        if (isWorkFileName (name))
            continue;
        if (auto copied = copyEntry (juce::File (from + name), juce::File (to + name)); copied.failed())
            return copied;
    }
    return CopyResult::ok();
}

void removeEntry (const juce::File& entry)
{
    if (platform::isRealFolder (entry))
        entry.deleteRecursively (false);
    else
        entry.deleteFile();
}
} // namespace

//==============================================================================
const char* reasonKeyOf (CopyFailure failure) noexcept
{
    switch (failure)
    {
        case CopyFailure::none:
        case CopyFailure::other:          break;
        case CopyFailure::diskFull:       return "Dialog/CopyReason/DiskFull";
        case CopyFailure::refused:        return "Dialog/CopyReason/Refused";
        case CopyFailure::tooLarge:       return "Dialog/CopyReason/TooLarge";
        case CopyFailure::notRegularFile: return "Dialog/CopyReason/NotRegularFile";
        case CopyFailure::nameTaken:      return "Dialog/CopyReason/NameTaken";
    }
    return "";
}

juce::int64 maxCopiedFileBytes() noexcept
{
    return YXMLDocument::kMaxFileBytes;
}

void setCopyFaultForTests (std::function<int (CopyStep, const juce::File&)> fault)
{
    const juce::SpinLock::ScopedLockType sl (faultLock);
    faultForTests = std::move (fault);
    faultSet = faultForTests != nullptr;
}

CopyResult copyFileWhole (const juce::File& source, const juce::File& target, CopyTarget mode)
{
    if (source == juce::File() || target == juce::File() || target.getFileName().isEmpty())
        return CopyResult::fail (CopyFailure::other, "No path to copy from or to");
    if (mode == CopyTarget::mustBeNew && platform::entryExists (target))
        return CopyResult::fail (CopyFailure::nameTaken, "Already there: " + target.getFullPathName());

    juce::MemoryBlock bytes;
    if (auto read = readRegularFile (source, bytes); read.failed())
        return read;

    const auto work = workFileBeside (target);
    auto result = writeNewFile (work, bytes);
    if (result.wasOk() && ! holdsExactly (work, bytes))
        result = CopyResult::fail (CopyFailure::other, "The copy did not read back whole: " + work.getFullPathName());
    if (result.wasOk())
        result = renameInto (work, target, mode);
    if (result.failed())
        work.deleteFile();
    return result;
}

CopyResult copyFolderWhole (const juce::File& source, const juce::File& target, const juce::File& staging)
{
    if (source == juce::File() || target == juce::File())
        return CopyResult::fail (CopyFailure::other, "No path to copy from or to");
    if (! platform::isRealFolder (source))
        return CopyResult::fail (source.isDirectory() ? CopyFailure::notRegularFile : CopyFailure::other,
                                 "Not a folder: " + source.getFullPathName());
    if (platform::entryExists (target))
        return CopyResult::fail (CopyFailure::nameTaken, "Already there: " + target.getFullPathName());

    const auto work = staging != juce::File() ? staging : workFileBeside (target);
    // Built inside the source, the copy would copy itself without end.
    if (work == source || work.isAChildOf (source))
        return CopyResult::fail (CopyFailure::other, "A folder cannot be copied into itself: " + source.getFullPathName());

    removeEntry (work);   // left over from an interrupted copy
    auto result = copyTree (source, work);
    if (result.wasOk())
    {
        result = renameInto (work, target, CopyTarget::mustBeNew);
        if (result.systemError == EXDEV && staging != juce::File())
        {
            // The staging folder lies on another volume: the copy is made again beside the target.
            const auto beside = workFileBeside (target);
            result = copyTree (work, beside);
            if (result.wasOk())
                result = renameInto (beside, target, CopyTarget::mustBeNew);
            if (result.failed())
                removeEntry (beside);
        }
    }
    removeEntry (work);
    return result;
}

CopyResult moveWhole (const juce::File& source, const juce::File& target)
{
    if (! platform::entryExists (source))
        return CopyResult::fail (CopyFailure::other, "Nothing to move: " + source.getFullPathName());

    auto renamed = renameInto (source, target, CopyTarget::mustBeNew);
    if (renamed.systemError != EXDEV)
        return renamed;

    // Another volume: a whole copy first, and the source goes only after it.
    const auto copied = platform::isRealFolder (source) ? copyFolderWhole (source, target)
                                                        : copyFileWhole (source, target, CopyTarget::mustBeNew);
    if (copied.failed())
        return copied;
    removeEntry (source);
    if (platform::entryExists (source))
        juce::Logger::writeToLog ("Moved by a copy, but the original could not be removed: " + source.getFullPathName());
    return CopyResult::ok();
}
} // namespace T913
