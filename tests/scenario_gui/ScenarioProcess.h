#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <sys/types.h>

// Programs the scenario runner starts: the editor itself (its output into a file) and the short
// X tools it drives the editor with. Every program starts from an argument list, never a shell.
namespace scenario
{
/** Polls `condition` every 20 ms until it holds; false when `timeoutMs` passed first. */
bool waitUntil (int timeoutMs, const std::function<bool()>& condition);

/** A long-running program: started with the runner's environment, its standard output and error
    into `output`. A program still running when the object goes is killed. */
class ProgramRun
{
public:
    ProgramRun (const juce::StringArray& arguments, const juce::File& output);
    ~ProgramRun();

    bool hasStarted() const noexcept                 { return pid > 0; }
    bool isRunning();
    /** The exit code (128 + signal for a killed program); nothing when it still runs after
        timeoutMs. */
    std::optional<int> waitForExit (int timeoutMs);
    /** Ends the program at once (SIGKILL) and reaps it. */
    void kill();

private:
    void reap (int status);

    pid_t pid = -1;
    std::optional<int> exitCode;

    JUCE_DECLARE_NON_COPYABLE (ProgramRun)
};

/** What a short command did: its exit code (-1 when it did not end in time or did not start)
    and its standard output. */
struct CommandResult
{
    int exitCode = -1;
    juce::String output;
    bool ok() const noexcept                          { return exitCode == 0; }
};

CommandResult runCommand (const juce::StringArray& arguments, int timeoutMs = 15000);
} // namespace scenario
