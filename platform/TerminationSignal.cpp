/*
 * Turns SIGTERM into an ordinary call on the message loop. The signal handler writes a byte into a
 * pipe, the loop sees the pipe become readable, and the stored function runs there, free of the
 * limits on code inside a signal handler.
 */
#include "platform/TerminationSignal.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace T913::platform
{
namespace
{
// The signal handler only writes one byte into this pipe; the message loop reads it.
int wakePipe[2] = { -1, -1 };
std::function<void()> handler;   // message thread only

extern "C" void onTerminationSignal (int)
{
    // The signal can interrupt code that is about to look at errno, so the write must not leave
    // its own value behind.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = ::write (wakePipe[1], &byte, 1);
    errno = saved;
}

void drainAndCall (int fd)
{
    char bytes[64];
    bool requested = false;
    // Empties the pipe first, so several signals in a row lead to one call.
    for (;;)
    {
        const auto got = ::read (fd, bytes, sizeof (bytes));
        if (got > 0)
            requested = true;
        else if (! (got < 0 && errno == EINTR))
            break;
    }
    if (requested && handler)
        handler();
}
} // namespace

bool watchTerminationRequests (std::function<void()> onRequest)
{
    handler = std::move (onRequest);
    // Already watching: a repeated call only replaces the function.
    if (wakePipe[0] >= 0)
        return true;

    if (::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        wakePipe[0] = wakePipe[1] = -1;
        return false;
    }
    juce::LinuxEventLoop::registerFdCallback (wakePipe[0], drainAndCall);

    // Installed last, since the handler needs a working pipe to write to.
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction (SIGTERM, &action, nullptr) == 0;
}

void stopWatchingTerminationRequests()
{
    if (wakePipe[0] < 0)
        return;

    // The default action returns before the pipe closes, so no later signal writes to a closed
    // descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset (&action.sa_mask);
    ::sigaction (SIGTERM, &action, nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (wakePipe[0]);
    ::close (wakePipe[0]);
    ::close (wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
    handler = nullptr;
}
} // namespace T913::platform
