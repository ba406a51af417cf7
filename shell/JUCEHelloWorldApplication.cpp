#include "JUCEHelloWorldApplication.h"

#include "core/controller/InstController.h"
#include "shell/GuiMain.h"
#include "shell/services/ShellServicesPartOne.h"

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

    auto& services = MainWindowServices::forProgram();
    installShellServicesPartOne (services, ControllerServices::forProgram());
    if (! services.createController)
        services.createController = [] (const juce::String& line) -> std::unique_ptr<MainWindowController>
        {
            return std::make_unique<InstController> (line);
        };

    ControllerServices::forProgram().createMainComponent = [] (InstController& c) -> std::unique_ptr<GuiMainInterface> { return std::make_unique<GuiMain> (c); };

    mainWindow = std::make_unique<HelloWorldWindow> (commandLine);
}

void JUCEHelloWorldApplication::shutdown()
{
    mainWindow.reset();
    instanceLock.reset();
}
} // namespace T913
