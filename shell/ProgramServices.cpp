/*
 * Builds the services the editor runs with and hands them out as two structs of callbacks. The
 * constructor makes the ports and the view strategies and registers two program-wide hooks, which
 * the destructor clears again. The window's struct holds a callback that makes the controller, and
 * the controller's struct is filled only when that callback runs.
 */
#include "shell/ProgramServices.h"

#include "imagecache/FlyWeight.h"

#include "shell/AppGlobals.h"
#include "shell/GuiMain.h"
#include "shell/HelloWorldWindow.h"
#include "shell/ProgramMidiPorts.h"
#include "shell/TextAndDialogWiring.h"
#include "shell/LookAndStartupWiring.h"
#include "controller/InstController.h"
#include "base/AppSetting.h"
#include "base/Timeouts.h"
#include "core/ViewStrategyFactory.h"
#include "views/PatchViewStrategies.h"

namespace T913
{
ProgramServices::ProgramServices()
{
    JUCE_ASSERT_MESSAGE_THREAD
    setProgramTimeouts();
    ports = makePorts();
    viewStrategies = makeViewStrategies();
    setViewStrategyFactory (viewStrategies.get());
    installWindowPositionSource();
}

ProgramServices::~ProgramServices()
{
    JUCE_ASSERT_MESSAGE_THREAD
    AppSetting::setWindowPositionSource (nullptr);
    // Unhooked before the factory is deleted, so the registered pointer never refers to a dead
    // object.
    setViewStrategyFactory (nullptr);
    viewStrategies.reset();
    ports.reset();
}

//==============================================================================
MainWindowServices ProgramServices::makeMainWindowServices()
{
    MainWindowServices s;
    // The callback keeps a bare this, so it must not be called after these services are deleted.
    s.createController = [this] (const juce::String& commandLine) -> std::unique_ptr<MainWindowController>
    {
        return std::make_unique<InstController> (commandLine, makeControllerServices());
    };
    installTextsAndDialogs (s);
    installLookAndStartup (s);
    // Left to the window's own default: settingsSource (the controller's `kGetAppSetting`).
    return s;
}

ControllerServices ProgramServices::makeControllerServices()
{
    ControllerServices s;
    // A plain pointer: the ports stay owned here and must outlive the controller.
    s.ports = ports.get();
    s.openImageCache = [] { FlyWeight::getInstance(); };
    s.closeImageCache = [] { FlyWeight::deleteInstance(); };
    installTextsAndDialogs (s);
    installLookAndStartup (s);
    s.createMainComponent = [] (InstController& c) -> std::unique_ptr<GuiMainInterface> { return std::make_unique<GuiMain> (c); };
    // Left empty, so the controller makes its own: createDeviceWatch (a watch of its ports) and
    // createBackup. Not used by the program: messageRecorder.
    return s;
}

//==============================================================================
void ProgramServices::setProgramTimeouts()
{
    Timeouts::get().assign (Timeouts {});
}

std::unique_ptr<MidiPortBackend> ProgramServices::makePorts()
{
    return std::make_unique<ProgramMidiPorts>();
}

std::unique_ptr<ViewStrategyFactory> ProgramServices::makeViewStrategies()
{
    return std::make_unique<PatchViewStrategies>();
}

void ProgramServices::installWindowPositionSource()
{
    AppSetting::setWindowPositionSource ([] (int& x, int& y)
    {
        // Without a main window the answer is false and x and y stay as they were.
        auto* window = AppGlobals::getMainWindow();
        if (window == nullptr)
            return false;
        x = window->getX();
        y = window->getY();
        return true;
    });
}
} // namespace T913
