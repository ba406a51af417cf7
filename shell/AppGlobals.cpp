#include "AppGlobals.h"

#if JUCE_LINUX
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace T913::AppGlobals
{
namespace
{
HelloWorldWindow* mainWindow = nullptr;
juce::ApplicationCommandManager* commandManager = nullptr;
int jobWindows = 0;
std::function<void()> keptQuit;

juce::String* menuTitles()
{
    static juce::String titles[kNumMenuTitles];
    return titles;
}
} // namespace

HelloWorldWindow* getMainWindow() noexcept { return mainWindow; }
void setMainWindow (HelloWorldWindow* w) noexcept { mainWindow = w; }

juce::ApplicationCommandManager* getCommandManager() noexcept { return commandManager; }
void setCommandManager (juce::ApplicationCommandManager* m) noexcept { commandManager = m; }

const juce::String& getMenuTitle (int index)
{
    static const juce::String none;
    return juce::isPositiveAndBelow (index, (int) kNumMenuTitles) ? menuTitles()[index] : none;
}

void setMenuTitle (int index, const juce::String& text)
{
    if (juce::isPositiveAndBelow (index, (int) kNumMenuTitles))
        menuTitles()[index] = text;
}

const char* getMenuTitleKey (int index) noexcept
{
    static const char* const keys[kNumMenuTitles] = { "Menu/Title/File", "Menu/Title/Edit",
                                                      "Menu/Title/Device", "Menu/Title/Display",
                                                      "Menu/Title/Help" };
    return juce::isPositiveAndBelow (index, (int) kNumMenuTitles) ? keys[index] : "";
}

bool keepQuitUntilJobsEnd (std::function<void()> quit)
{
    if (jobWindows == 0)
        return false;
    if (keptQuit == nullptr)
        keptQuit = std::move (quit);
    return true;
}

#if JUCE_LINUX
namespace
{
/** JUCE 7's Linux loop can take a turn in which a nested loop ran (a progress window, a box) for
    one that dispatched nothing, and then sleeps until the next event; once a quit is posted no
    message can be posted to wake it. A byte on a pipe of our own that the loop watches does. */
void wakeTheLoop()
{
    static int pipeEnds[2] = { -1, -1 };
    if (pipeEnds[0] < 0)
    {
        if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [] (int fd)
        {
            char bytes[16];
            while (::read (fd, bytes, sizeof (bytes)) > 0) {}
        });
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (pipeEnds[1], &byte, 1);
}
} // namespace
#endif

void quitProgram()
{
    juce::JUCEApplicationBase::quit();
   #if JUCE_LINUX
    wakeTheLoop();
   #endif
}

void jobWindowOpened() noexcept   { ++jobWindows; }

void jobWindowClosed()
{
    jobWindows = juce::jmax (0, jobWindows - 1);
    if (jobWindows > 0 || keptQuit == nullptr)
        return;
    // The quit runs from the message loop once the code that ran the job has returned; a job
    // started meanwhile keeps it again until its own end.
    juce::MessageManager::callAsync ([quit = std::move (keptQuit)] { quit(); });
    keptQuit = nullptr;
}
} // namespace T913::AppGlobals
