/*
 * Runs the launcher's life cycle: the instance lock decides whether this start goes on, then the
 * termination watch and the startup window are set up, and shutdown undoes them.
 */
#include "launcher/JUCEYfxEditorApplication.h"

#include "platform/TerminationSignal.h"

namespace T913
{
JUCEYfxEditorApplication::~JUCEYfxEditorApplication() = default;

void JUCEYfxEditorApplication::initialise (const juce::String&)
{
    instanceLock = std::make_unique<platform::SingleInstanceLock> (getApplicationName());
    if (! instanceLock->isHeld())
    {
        // Another launcher runs for this user: this start ends at once and checks nothing.
        setApplicationReturnValue (0);
        quit();
        return;
    }

    platform::watchTerminationRequests ([]
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
    startupWindow = std::make_unique<YfxEditorStartupWindow>();
}

void JUCEYfxEditorApplication::shutdown()
{
    // Reverse order of initialise: the lock goes last, so no other launcher can start its checks
    // while this one still has its window.
    startupWindow.reset();
    platform::stopWatchingTerminationRequests();
    instanceLock.reset();
}
} // namespace T913
