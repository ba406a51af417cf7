#include "MainWindowFixture.h"

#include "base/AppPaths.h"

namespace tpmain
{
namespace
{
class MainWindowContent : public MainWindowFixture {};

/** Answers the window's commands; its making asks the window to close, as a close that a nested
    loop of the start would deliver. */
struct ClosingController : MainWindowController
{
    ClosingController (HelloWorldWindow* w, int& canQuitCalls) : calls (canQuitCalls)
    {
        if (w != nullptr)
            w->closeButtonPressed();
    }
    int command (int cmd, int, int, int, void*) override
    {
        if (cmd == kCanQuit)
        {
            ++calls;
            return 0;   // refused: the test's message loop keeps running
        }
        return -1;
    }
    juce::Component* getMainComponent() override                 { return &content; }
    juce::MenuBarModel* getMenuBarModel() override               { return nullptr; }
    juce::ApplicationCommandTarget* getCommandTarget() override  { return nullptr; }

    int& calls;
    juce::Component content;
};
} // namespace

TEST_F (MainWindowContent, TwoPedalsShowTwoTabsTheAreasAndTheMenusInBothLanguages)
{
    recordContainers = false;   // the program's own containers
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        openWindowWith ({ "R9", "R6v2" });
        ASSERT_NE (main, nullptr);

        EXPECT_EQ (window->getContentComponent(), main);
        EXPECT_EQ (main->getEditorsTab().getNumTabs(), 2);
        EXPECT_TRUE (main->getEditorsTab().isVisible());

        auto names = main->getMenuBarNames();
        ASSERT_EQ (names.size(), 5);
        EXPECT_EQ (names[0], LocalizeManager::getInstance()->getString ("Menu/Title/File"));
        for (auto& n : names)
            EXPECT_TRUE (n.isNotEmpty());

        // The Device menu opens with the connections' sub-menu named by its localised text.
        auto device = main->getMenuForIndex (2, names[2]);
        juce::PopupMenu::MenuItemIterator it (device);
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.getItem().text, LocalizeManager::getInstance()->getString ("AllMenu/Device/m0"));
        ASSERT_NE (it.getItem().subMenu, nullptr);
        EXPECT_EQ (it.getItem().subMenu->getNumItems(), 3);   // two pedals and Disconnect

        const auto tag = juce::String (locale) == "C" ? "en" : "ja";
        writeShot (*window, juce::String ("main_window_R9_R6v2_") + tag);

        window.reset();
        pedals = std::make_unique<EmulatedPedalSet> (ports);
        main = nullptr;
    }
}

TEST_F (MainWindowContent, QuittingByFileExitKeepsTheLastWindowPosition)
{
    bool quitAsked = false;
    actions.quit = [&] { quitAsked = true; };
    openWindowWith ({ "R9" });
    window->setTopLeftPosition (123, 77);
    const auto shown = window->getPosition();

    ASSERT_NE (AppGlobals::getCommandManager(), nullptr);
    EXPECT_TRUE (AppGlobals::getCommandManager()->invokeDirectly (AppCommandIds::fileExit, false));
    EXPECT_TRUE (quitAsked);

    // The quit ends in the window's destructor, as the close button's does.
    window.reset();
    EXPECT_FALSE (pedal (0).isEditorModeOn());

    AppSetting settings;
    ASSERT_EQ (settings.readFromFile (InstController::getSettingsFile()), AppSetting::ReadResult::loaded);
    EXPECT_EQ (settings.windowX, shown.x);
    EXPECT_EQ (settings.windowY, shown.y);
}

TEST (MainWindowStart, ACloseDuringTheStartIsCarriedOutOnceTheStartIsOver)
{
    int canQuitCalls = 0;
    MainWindowServices s;
    // The window exists before its controller: the close comes in while the controller is made.
    s.createController = [&] (const juce::String&) -> std::unique_ptr<MainWindowController>
    {
        return std::make_unique<ClosingController> (AppGlobals::getMainWindow(), canQuitCalls);
    };
    auto window = std::make_unique<HelloWorldWindow> ("", std::move (s));

    EXPECT_EQ (canQuitCalls, 0);             // not asked while half-built
    EXPECT_FALSE (window->isStarting());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (canQuitCalls, 1);             // asked once, with the controller in place

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (canQuitCalls, 1);
}
} // namespace tpmain
