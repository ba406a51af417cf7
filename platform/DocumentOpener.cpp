#include "platform/DocumentOpener.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace T913::platform
{
bool isOpenableTarget (const juce::String& addressOrPath)
{
    if (addressOrPath.isEmpty() || addressOrPath.startsWithChar ('-'))
        return false;
    for (auto c : addressOrPath)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

namespace
{
// Descriptors the starting program left open (JUCE's message-queue sockets among them) must not
// reach the program started: they are marked to close on exec, so the status pipe still reports
// a failed exec.
void closeInheritedDescriptors()
{
    if (::close_range (3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    const long limit = std::min (::sysconf (_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < limit; ++fd)
        ::fcntl (fd, F_SETFD, FD_CLOEXEC);
}
} // namespace

bool runDetached (const juce::String& program, const juce::String& argument)
{
    if (program.isEmpty() || ! isOpenableTarget (argument))
        return false;

    const std::string file = program.toStdString();
    const std::string arg = argument.toStdString();

    // A pipe that closes on a successful exec tells whether the grandchild started.
    int status[2];
    if (::pipe2 (status, O_CLOEXEC) != 0)
        return false;

    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close (status[0]);
        ::close (status[1]);
        return false;
    }

    if (child == 0)
    {
        // The child only forks the opener off and leaves, so the opener belongs to init and
        // nothing waits for it here.
        ::close (status[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            const int devNull = ::open ("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                ::dup2 (devNull, 0);
                ::dup2 (devNull, 1);
                ::dup2 (devNull, 2);
            }
            closeInheritedDescriptors();
            char* const argv[] = { const_cast<char*> (file.c_str()), const_cast<char*> (arg.c_str()), nullptr };
            ::execvp (file.c_str(), argv);
            const int error = errno;
            [[maybe_unused]] auto written = ::write (status[1], &error, sizeof (error));
            ::_exit (127);
        }
        ::_exit (grandchild < 0 ? 1 : 0);
    }

    ::close (status[1]);
    int childStatus = 0;
    while (::waitpid (child, &childStatus, 0) < 0 && errno == EINTR) {}

    int execError = 0;
    ssize_t got;
    do
        got = ::read (status[0], &execError, sizeof (execError));
    while (got < 0 && errno == EINTR);
    ::close (status[0]);

    return WIFEXITED (childStatus) && WEXITSTATUS (childStatus) == 0 && got == 0;
}

bool openWithDefaultProgram (const juce::String& addressOrPath)
{
    return runDetached ("xdg-open", addressOrPath);
}
} // namespace T913::platform
