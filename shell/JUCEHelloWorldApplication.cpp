#include "JUCEHelloWorldApplication.h"

#include "AppGlobals.h"

namespace T913
{
void JUCEHelloWorldApplication::initialise (const juce::String& commandLine)
{
    instanceLock = std::make_unique<platform::SingleInstanceLock> (getApplicationName());
    if (! instanceLock->isHeld())
    {
        // Another instance of the editor runs for this user: this start ends at once.
        setApplicationReturnValue (0);
        quit();
        return;
    }

    // A close, a key or a click must not wait in the X client's queue for the next mouse move.
    pendingXEvents = std::make_unique<PendingXEvents>();
    programServices = std::make_unique<ProgramServices>();
    mainWindow = std::make_unique<HelloWorldWindow> (commandLine, programServices->makeMainWindowServices());
    uiTreeDump = UiTreeDump::fromEnvironment();
}

void JUCEHelloWorldApplication::systemRequestedQuit()
{
    AppGlobals::quitProgram();
}

void JUCEHelloWorldApplication::shutdown()
{
    uiTreeDump.reset();
    mainWindow.reset();
    programServices.reset();
    pendingXEvents.reset();
    instanceLock.reset();
}
} // namespace T913
