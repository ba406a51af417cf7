/*
 * Starts child programs and collects how they ended. A long-running one is spawned directly and
 * followed by its pid: isRunning, waitForExit and kill get its status through waitpid and hand it
 * to reap, which fills exitCode. A short command runs to its end inside runCommand, through
 * juce::ChildProcess.
 */
#include "ScenarioProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace scenario
{
bool waitUntil (int timeoutMs, const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep (20);
    }
}

ProgramRun::ProgramRun (const juce::StringArray& arguments, const juce::File& output)
{
    std::vector<std::string> args;
    for (const auto& a : arguments)
        args.push_back (a.toStdString());
    // These pointers lead into the strings of args, so args must be complete first: a growing
    // vector would move its strings.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto path = output.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added: descriptor 1 must already be the output file when 2
    // becomes its copy.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

ProgramRun::~ProgramRun()
{
    if (isRunning())
        kill();
}

void ProgramRun::reap (int status)
{
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
}

bool ProgramRun::isRunning()
{
    // Once reaped, the pid may belong to another process, so a set exitCode stops any further use
    // of it.
    if (pid <= 0 || exitCode.has_value())
        return false;
    int status = 0;
    if (::waitpid (pid, &status, WNOHANG) == pid)
    {
        reap (status);
        return false;
    }
    return true;
}

std::optional<int> ProgramRun::waitForExit (int timeoutMs)
{
    waitUntil (timeoutMs, [this] { return ! isRunning(); });
    return exitCode;
}

void ProgramRun::kill()
{
    if (pid <= 0 || exitCode.has_value())
        return;
    ::kill (pid, SIGKILL);
    int status = 0;
    if (::waitpid (pid, &status, 0) == pid)
        reap (status);
}

CommandResult runCommand (const juce::StringArray& arguments, int timeoutMs)
{
    CommandResult result;
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return result;
    result.output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return result;
    }
    result.exitCode = (int) process.getExitCode();
    return result;
}
} // namespace scenario
