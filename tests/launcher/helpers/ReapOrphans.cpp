// Runs a program and waits for it and for every process it leaves behind: the launcher starts
// the editor detached, so the editor's parent is gone by the time it runs. This runner takes
// those orphans in (a child subreaper) and ends only when all of them have ended, with the
// program's own exit status (128 + the signal when a signal ended it). A termination request
// or Ctrl+C sent to the runner is passed on to the program.
//   reap-orphans <program> [arguments...]
//
// The signals are taken synchronously (blocked, then waited for with sigwaitinfo) rather than in
// a handler: a sanitizer runtime defers handlers while the process sits in a restarted wait,
// and the request would never be passed on.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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

    sigset_t watched, previous;
    sigemptyset (&watched);
    sigaddset (&watched, SIGTERM);
    sigaddset (&watched, SIGINT);
    sigaddset (&watched, SIGCHLD);
    if (::sigprocmask (SIG_BLOCK, &watched, &previous) != 0)
        return 2;

    const pid_t program = ::fork();
    if (program < 0)
        return 2;
    if (program == 0)
    {
        ::sigprocmask (SIG_SETMASK, &previous, nullptr);
        ::execv (argv[1], argv + 1);
        std::perror ("execv");
        ::_exit (127);
    }

    int result = 0;
    bool programRunning = true;
    for (;;)
    {
        // Every child that has ended, the program and the orphans it left alike.
        bool childrenLeft = true;
        for (;;)
        {
            int status = 0;
            const pid_t ended = ::waitpid (-1, &status, WNOHANG);
            if (ended == 0)
                break;
            if (ended < 0)
            {
                if (errno == EINTR)
                    continue;
                childrenLeft = false;   // none left
                break;
            }
            if (ended == program)
            {
                programRunning = false;
                result = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
        }
        if (! childrenLeft)
            break;

        siginfo_t info {};
        const int signal = ::sigwaitinfo (&watched, &info);
        if (signal < 0)
            continue;
        if ((signal == SIGTERM || signal == SIGINT) && programRunning)
            ::kill (program, signal);
    }
    return result;
}
