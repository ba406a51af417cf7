/*
 * Fills the service tables of the main window and the controller with functions that make or run
 * the program's concrete parts, from the look and feel to the progress window. Small adapter
 * classes put the splash and the update checker behind the interfaces the controller works with.
 * Installing only stores the functions; the parts are made when the receiver calls them.
 */
#include "shell/LookAndStartupWiring.h"

#include "base/AppSetting.h"
#include "base/ControllerCommands.h"
#include "controller/ControllerCalls.h"
#include "controller/ControllerServices.h"
#include "controller/InstController.h"
#include "shell/AppCommandTable.h"
#include "shell/AppGlobals.h"
#include "shell/MainWindowServices.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/ProgressWindow.h"
#include "guiservices/SelfUpGrade.h"
#include "guiservices/Splash.h"
#include "guiservices/T913LookAndFeel.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialog.h"

namespace T913
{
namespace
{
class ProgramSplash : public StartupSplash
{
public:
    void show() override   { splash.show(); }
    void close() override  { splash.close(); }

private:
    Splash splash;
};

// Adapts the update checker to the controller's interface. The checker's callbacks refer to the
// controller, so the controller must outlive this object.
class ProgramSelfUpdate : public SelfUpdateService
{
public:
    explicit ProgramSelfUpdate (MainWindowController& controller) : checker (environmentFor (controller)) {}

    void checkApplicationVersion() override   { checker.checkApplicationVersion(); }
    bool isBusy() const override              { return checker.isBusy(); }
    void checkFirmwareVersion (juce::uint32 modelFlags, const juce::String& version) override
    {
        checker.checkFirmwareVersion (modelFlags, version);
    }

    // Static because the constructor calls it to initialise the checker, before the object is
    // complete. Settings are looked up at each call, so no pointer to them is kept here.
    static SelfUpGrade::Environment environmentFor (MainWindowController& controller)
    {
        SelfUpGrade::Environment env;
        env.getSettings = [&controller] { return ControllerCalls (controller).getAppSetting(); };
        env.removeFromMain = [&controller] (juce::Component* window)
        {
            controller.command (kRemoveChildFromMain, 0, 0, 0, window);
        };
        // The download link ends the program as its other quits do: the loop is woken as well,
        // since the quit comes from inside the dialog's own loop.
        env.quitProgram = [] { AppGlobals::quitProgram(); };
        return env;
    }

private:
    SelfUpGrade checker;
};

/** The quit key pressed on a job's progress window goes to File > Quit, which keeps it until the
    job has ended; every other key stays with the window. */
bool passQuitKey (const juce::KeyPress& key)
{
    // Asking the key mappings, rather than comparing with a fixed key, keeps this right when the
    // quit key is reassigned. With no command manager the key stays with the window.
    auto* commands = AppGlobals::getCommandManager();
    if (commands == nullptr || commands->getKeyMappings()->findCommandForKeyPress (key) != AppCommandIds::fileExit)
        return false;
    // The false makes the call synchronous: the command has been carried out before the key is
    // reported as used.
    commands->invokeDirectly (AppCommandIds::fileExit, false);
    return true;
}

// Blocks the caller until the copy is over: -1 waits without a time limit. The results are read
// only after the thread has ended, so they need no lock.
FirstRunCopyResult runFirstRunCopyThread()
{
    FileCopyThread thread;
    thread.startThread();
    thread.waitForThreadToExit (-1);
    FirstRunCopyResult result;
    result.settingsFileCopied = thread.wasSettingsFileCopied();
    result.libraryFolderMade = thread.wasLibraryFolderMade();
    return result;
}
} // namespace

void installLookAndStartup (MainWindowServices& window)
{
    window.createLookAndFeel = [] { return std::unique_ptr<juce::LookAndFeel> (std::make_unique<T913LookAndFeel>()); };
}

void installLookAndStartup (ControllerServices& controller)
{
    controller.createSplash = [] { return std::unique_ptr<StartupSplash> (std::make_unique<ProgramSplash>()); };
    controller.runFirstRunCopy = runFirstRunCopyThread;
    controller.showStartStopped = [] (const juce::File& folder)
    {
        YDialog::showMessage (LocalizeManager::getInstance()->getString ("Dialog/PatchGroupFolderError")
                              + "\n\n" + folder.getFullPathName());
    };
    controller.createSelfUpdate = [] (InstController& c)
    {
        return std::unique_ptr<SelfUpdateService> (std::make_unique<ProgramSelfUpdate> (c));
    };
    controller.runProgressWindow = [] (bool quiet, const juce::String& title, ProgressWindowListener& job)
    {
        // The opened and closed calls must stay paired around the modal run, since they tell
        // AppGlobals when a job window is up.
        AppGlobals::jobWindowOpened();
        ProgressWindow::runModal (quiet, title, job, passQuitKey);
        AppGlobals::jobWindowClosed();
    };
    controller.releaseSharedTooltip = [] { ToolTipEx::deleteInstance(); };
}

// Wires both tables in one call; the two halves don't depend on each other, so their order is
// free.
void installLookAndStartup (MainWindowServices& window, ControllerServices& controller)
{
    installLookAndStartup (window);
    installLookAndStartup (controller);
}
} // namespace T913
