/*
 * Brings up the whole program from the window's constructor and takes it down again in the
 * destructor. The start is one pass in a fixed order: texts, command manager, controller, look and
 * feel, command registration, content, menu bar, position, and only then visibility. The services
 * are optional functions, so a window with a blank component still appears when no controller is
 * made. A close request has to pass three checks: the start is over, no job holds the quit back,
 * and the controller doesn't refuse. AppGlobals is given raw pointers to the window and the
 * command manager, which the destructor clears.
 */
#include "HelloWorldWindow.h"

#include "controller/ControllerCalls.h"
#include "AppGlobals.h"
#include "base/AppSetting.h"
#include "base/ControllerCommands.h"

namespace T913
{
namespace
{
constexpr const char* kWindowTitle = "YOKA Tweak&Pass";

// Stands in for a translated title when there is no text source: "Menu/File" gives "File", and a
// key without a slash comes back whole.
juce::String lastStepOfKey (const juce::String& key)
{
    return key.fromLastOccurrenceOf ("/", false, false);
}
} // namespace

HelloWorldWindow::HelloWorldWindow (const juce::String& cmdLine, MainWindowServices s)
    : juce::DocumentWindow (kWindowTitle, juce::Colour (211, 211, 211), juce::DocumentWindow::allButtons, true),
      services (std::move (s)),
      commandLine (cmdLine)
{
    initialiseOnce();
}

HelloWorldWindow::~HelloWorldWindow()
{
    // The menu model and the content both come from the controller, so the window lets go of them
    // before the controller is deleted below.
    setMenuBar (nullptr);
    clearContentComponent();     // the main component belongs to the controller
    setLookAndFeel (nullptr);
    // The default look and feel is shared by the whole process; it is reset only if it is still
    // this window's object, which is about to be deleted.
    if (lookAndFeel != nullptr && &juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    lookAndFeel.reset();
    controller.reset();          // restores the pedals and writes the settings while the window exists
    placeholderContent.reset();
    AppGlobals::setCommandManager (nullptr);
    commandManager.reset();
    if (AppGlobals::getMainWindow() == this)
        AppGlobals::setMainWindow (nullptr);
}

void HelloWorldWindow::initialiseOnce()
{
    if (initialised)
        return;
    // Set before the work begins, so a second call that arrives while the start is still running
    // returns at once.
    initialised = true;
    starting = true;
    stopTimer();

    for (int i = 0; i < AppGlobals::kNumMenuTitles; ++i)
    {
        const juce::String key (AppGlobals::getMenuTitleKey (i));
        AppGlobals::setMenuTitle (i, services.textSource ? services.textSource (key) : lastStepOfKey (key));
    }

    if (services.loadDialogTexts)
        services.loadDialogTexts();

    AppGlobals::setMainWindow (this);

    // Published before the controller is created, so code that runs during the controller's
    // construction can already fetch it.
    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    AppGlobals::setCommandManager (commandManager.get());

    if (services.createController)
        controller = services.createController (commandLine);

    if (services.createLookAndFeel)
    {
        lookAndFeel = services.createLookAndFeel();
        setLookAndFeel (lookAndFeel.get());
        // Popup menus, tooltips and other windows of the program draw with it too.
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    }

    juce::Component* content = controller != nullptr ? controller->getMainComponent() : nullptr;
    if (controller != nullptr)
        if (auto* target = controller->getCommandTarget())
        {
            commandManager->registerAllCommandsForTarget (target);
            // The menus and keys reach the main component whichever part has the focus.
            commandManager->setFirstCommandTarget (target);
        }
    if (auto* app = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget (app);

    addKeyListener (commandManager->getKeyMappings());

    if (content == nullptr)
    {
        placeholderContent = std::make_unique<juce::Component>();
        placeholderContent->setSize (kMinWidth, kMinHeight);
        content = placeholderContent.get();
    }
    // The size must be set first: the next call fits the window around the content, and leaves its
    // ownership where it was.
    content->setSize (kMinWidth, kMinHeight);
    setContentNonOwned (content, true);

    if (controller != nullptr)
        if (auto* menuModel = controller->getMenuBarModel())
        {
            setMenuBar (menuModel);
            menuModel->setApplicationCommandManagerToWatch (commandManager.get());
        }

    setResizeLimits (kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);

    // Centring is the fallback; the next call overrides it when there are settings to read.
    centreWithSize (getWidth(), getHeight());
    moveToSavedPosition();

    setVisible (true);
    setResizable (true, false);
    starting = false;

    if (closeRequestedWhileStarting)
    {
        closeRequestedWhileStarting = false;
        // Posted rather than called, because this still runs inside the constructor; if the window
        // is gone when the message arrives, nothing happens.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<HelloWorldWindow> (this)]
        {
            if (safe != nullptr)
                safe->closeButtonPressed();
        });
    }
}

void HelloWorldWindow::moveToSavedPosition()
{
    // A supplied settings source takes precedence even when it returns null: the controller is
    // then not asked, and the window stays centred.
    const AppSetting* settings = nullptr;
    if (services.settingsSource)
        settings = services.settingsSource (controller.get());
    else if (controller != nullptr)
        settings = ControllerCalls (controller.get()).getAppSetting();

    // A saved position is applied as it stands, even off the screen; the size is never restored.
    if (settings != nullptr)
        setTopLeftPosition (settings->windowX, settings->windowY);
}

void HelloWorldWindow::closeButtonPressed()
{
    if (starting)
    {
        // A nested loop of the start (the splash, a box) delivered the close: it waits for the end
        // of the start instead of being lost or quitting a half-built program.
        closeRequestedWhileStarting = true;
        return;
    }

    if (AppGlobals::keepQuitUntilJobsEnd ([safe = juce::Component::SafePointer<HelloWorldWindow> (this)]
                                          {
                                              if (safe != nullptr)
                                                  safe->closeButtonPressed();
                                          }))
        return;

    // Only an answer of 0 keeps the program open. Without a controller the -1 lets the close go
    // through.
    const int mayQuit = controller != nullptr ? controller->command (kCanQuit, 0, 0, 0, nullptr) : -1;
    if (mayQuit != 0)
        AppGlobals::quitProgram();
}

void HelloWorldWindow::timerCallback()
{
    initialiseOnce();
}
} // namespace T913
