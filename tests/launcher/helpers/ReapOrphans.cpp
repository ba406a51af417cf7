// Runs a program and waits for it and for every process it leaves behind: the launcher starts
// the editor detached, so the editor's parent is gone by the time it runs. This runner takes
// those orphans in (a child subreaper) and ends only when all of them have ended, with the
// program's own exit status (128 + the signal when a signal ended it). A termination request
// or Ctrl+C sent to the runner is passed on to the program.
//   reap-orphans <program> [arguments...]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
volatile pid_t program = -1;

extern "C" void passOn (int signal)
{
    if (program > 0)
        ::kill (program, signal);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    if (::prctl (PR_SET_CHILD_SUBREAPER, 1) != 0)
    {
        std::perror ("prctl");
        return 2;
    }

    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return 2;
    if (child == 0)
    {
        ::execv (argv[1], argv + 1);
        std::perror ("execv");
        ::_exit (127);
    }
    program = child;

    int result = 0;
    for (;;)
    {
        int status = 0;
        const pid_t ended = ::waitpid (-1, &status, 0);
        if (ended < 0)
        {
            if (errno == EINTR)
                continue;
            break;   // no children left
        }
        if (ended == child)
        {
            program = -1;
            result = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        }
    }
    return result;
}
