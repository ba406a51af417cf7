#include "platform/RegularFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace T913::platform
{
bool readRegularFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    if (file == juce::File())
        return false;

    // Non-blocking, so that a pipe at the path cannot hold the caller before the check below.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;

    struct stat info;
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode);

    // The size the file claims is not trusted (the system's attribute files all claim a page):
    // reading stops one byte past the limit.
    juce::MemoryBlock content;
    char buffer[4096];
    std::size_t total = 0;
    while (ok && total <= maxBytes)
    {
        const auto wanted = juce::jmin (sizeof (buffer), maxBytes + 1 - total);
        const auto got = ::read (fd, buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        content.append (buffer, (std::size_t) got);
        total += (std::size_t) got;
    }
    ::close (fd);

    if (! ok || total > maxBytes)
        return false;
    bytes.swapWith (content);
    return true;
}

bool isRegularExecutableFile (const juce::File& file)
{
    if (file == juce::File())
        return false;
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;
    return ::stat (path, &info) == 0 && S_ISREG (info.st_mode) && ::access (path, X_OK) == 0;
}
} // namespace T913::platform
