/*
 * Opens, reads and checks files while accepting only regular ones. The stream opens the path
 * without blocking, checks the descriptor it got, then turns blocking back on for reading. Reading
 * a whole file goes through that stream in chunks, with a limit on the total.
 */
#include "platform/RegularFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace T913::platform
{
std::unique_ptr<RegularFileInputStream> RegularFileInputStream::open (const juce::File& file, juce::String& whyNot,
                                                                       int* systemError)
{
    whyNot.clear();
    int ignored = 0;
    // Refers to the caller's variable or to a local one, so the code below can set it without
    // asking which.
    int& error = systemError != nullptr ? *systemError : ignored;
    error = 0;
    if (file == juce::File())
    {
        whyNot = "missing";
        return nullptr;
    }

    // Non-blocking, so that a pipe at the path cannot hold the caller before the check below.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
    {
        error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist there
        // either.
        whyNot = error == ENOENT || error == ENOTDIR ? "missing" : "cannot be read";
        return nullptr;
    }

    struct stat info {};
    // The descriptor is checked rather than the path, so the file examined is the one read even if
    // the path is replaced meanwhile.
    const bool checked = ::fstat (fd, &info) == 0;
    if (! checked || ! S_ISREG (info.st_mode))
    {
        // Taken before close, which may change errno.
        error = checked ? 0 : errno;
        ::close (fd);
        whyNot = "not a regular file";
        return nullptr;
    }

    // A regular file is read as usual from here on.
    const int flags = ::fcntl (fd, F_GETFL);
    if (flags == -1 || ::fcntl (fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
    {
        error = errno;
        ::close (fd);
        whyNot = "cannot be read";
        return nullptr;
    }
    return std::unique_ptr<RegularFileInputStream> (new RegularFileInputStream (fd, (juce::int64) info.st_size));
}

RegularFileInputStream::~RegularFileInputStream()
{
    ::close (fd);
}

int RegularFileInputStream::read (void* dest, int maxBytes)
{
    auto* d = static_cast<char*> (dest);
    int done = 0;
    while (done < maxBytes)
    {
        // pread takes the offset from `position` and leaves the descriptor's own offset alone,
        // which is why setPosition needs no seek.
        const auto got = ::pread (fd, d + done, (size_t) (maxBytes - done), (off_t) position);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative value an error; both end the loop and keep
        // the bytes read so far.
        if (got <= 0)
            break;
        done += (int) got;
        position += got;
    }
    return done;
}

bool RegularFileInputStream::setPosition (juce::int64 newPosition)
{
    if (newPosition < 0)
        return false;
    position = newPosition;
    return true;
}

juce::Result readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::String whyNot;
    auto in = RegularFileInputStream::open (file, whyNot);
    if (in == nullptr)
        return juce::Result::fail (whyNot);

    // The size the file claims is not trusted (the system's attribute files all claim a page):
    // reading stops one byte past the limit.
    juce::MemoryBlock content;
    char buffer[65536];
    std::size_t total = 0;
    while (total <= maxBytes)
    {
        // With a limit of 100000, a large file gives 65536 bytes and then 34465, which makes
        // 100001 and ends the loop.
        const auto wanted = (int) juce::jmin (sizeof (buffer), maxBytes + 1 - total);
        // Cleared because a value left by an earlier call would look like a failure of this read.
        errno = 0;
        const auto got = in->read (buffer, wanted);
        if (got <= 0)
        {
            if (errno != 0)
                return juce::Result::fail ("cannot be read");
            break;
        }
        content.append (buffer, (std::size_t) got);
        total += (std::size_t) got;
    }

    if (total > maxBytes)
        return juce::Result::fail ("larger than " + juce::File::descriptionOfSizeInBytes ((juce::int64) maxBytes));
    // The caller's block is filled only here, so a failure halfway leaves it empty.
    bytes.swapWith (content);
    return juce::Result::ok();
}

bool isRegularExecutableFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;
    // The type check matters because execute permission on a folder means that it may be entered.
    return ::stat (path, &info) == 0 && S_ISREG (info.st_mode) && ::access (path, X_OK) == 0;
}
} // namespace T913::platform
