/*
 * Opens real main windows and checks their size limits, start position, titles, the globals they
 * set and the way a close goes through the controller. servicesWith packs a text source and a
 * factory for FakeController into the services a window is built from. The window then drives the
 * fake through command, and the fake's counters and deletion flag carry the result back to the
 * test. Window and globals are tied together, so each test keeps its window in a scope of its own,
 * and what the window uses is declared before it.
 */
#include "shell/HelloWorldWindow.h"
#include "shell/AppGlobals.h"
#include "base/AppSetting.h"
#include "base/ControllerCommands.h"

#include <gtest/gtest.h>

namespace
{
using T913::HelloWorldWindow;
using T913::MainWindowServices;

/** A controller that only answers the two commands the window sends, and counts them. */
struct FakeController : T913::MainWindowController
{
    // s may be null, which plays a program without settings. deleted, when given, must outlive the
    // controller, because the destructor writes through it.
    explicit FakeController (T913::AppSetting* s, int canQuitAnswer = -1, bool* deleted = nullptr)
        : settings (s), quitAnswer (canQuitAnswer), deletedFlag (deleted) {}
    ~FakeController() override
    {
        if (deletedFlag != nullptr)
            *deletedFlag = true;
    }

    int command (int cmd, int, int, int, void* out) override
    {
        ++calls;
        if (cmd == T913::kGetAppSetting)
        {
            // out is really the address of a caller's AppSetting pointer. Without settings it is
            // left untouched while the answer is still -1, so a caller sees the lack only in the
            // value it put there beforehand.
            if (out != nullptr && settings != nullptr)
                *static_cast<T913::AppSetting**> (out) = settings;
            return -1;
        }
        if (cmd == T913::kCanQuit)
        {
            ++canQuitCalls;
            return quitAnswer;
        }
        return -1;
    }

    juce::Component* getMainComponent() override { return &content; }
    juce::MenuBarModel* getMenuBarModel() override { return nullptr; }
    juce::ApplicationCommandTarget* getCommandTarget() override { return nullptr; }

    // Not owned: the test's settings must live longer than the window that holds this controller.
    T913::AppSetting* settings;
    int quitAnswer;
    bool* deletedFlag;
    int calls = 0, canQuitCalls = 0;
    juce::Component content;
};

MainWindowServices servicesWith (T913::AppSetting* settings, int canQuitAnswer = -1, bool* deleted = nullptr,
                                 FakeController** made = nullptr)
{
    MainWindowServices s;
    s.textSource = [] (const juce::String& key) { return "T:" + key; };
    // The pointers are captured by copy because the factory runs after servicesWith has returned,
    // when references to its parameters would dangle.
    s.createController = [=] (const juce::String&) -> std::unique_ptr<T913::MainWindowController>
    {
        auto c = std::make_unique<FakeController> (settings, canQuitAnswer, deleted);
        // made receives a plain view of a controller that the returned unique_ptr owns, so it is
        // valid only until that owner lets go.
        if (made != nullptr)
            *made = c.get();
        return c;
    };
    return s;
}
} // namespace

TEST (MainWindow, OpensTitledWithinItsLimitsAndSetsTheGlobals)
{
    HelloWorldWindow window ("", MainWindowServices {});
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (window.getName(), "YOKA Tweak&Pass");
    EXPECT_TRUE (window.isOnDesktop());
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (T913::AppGlobals::getMainWindow(), &window);
    EXPECT_NE (T913::AppGlobals::getCommandManager(), nullptr);
    // Without a text source the menu titles fall back to the key's last step.
    EXPECT_EQ (T913::AppGlobals::getMenuTitle (T913::AppGlobals::kMenuDisplay), "Display");

    auto* limits = window.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 800);
    EXPECT_EQ (limits->getMinimumHeight(), 550);
    EXPECT_EQ (limits->getMaximumWidth(), 3840);
    EXPECT_EQ (limits->getMaximumHeight(), 2400);

    // Border drags are held inside the limits in both directions.
    struct Case { int w, h, expectW, expectH; };
    for (auto c : { Case { 100, 100, 800, 550 }, Case { 5000, 3000, 3840, 2400 }, Case { 1000, 700, 1000, 700 } })
    {
        auto bounds = juce::Rectangle<int> (10, 10, c.w, c.h);
        // The four flags are the top, left, bottom and right edge. Dragging bottom and right keeps
        // the position and changes the size alone: 100 by 100 grows to 800 by 550. The 10000
        // square area keeps the screen's edges out of the result.
        limits->checkBounds (bounds, window.getBounds(), juce::Rectangle<int> (0, 0, 10000, 10000),
                             false, false, true, true);
        EXPECT_EQ (bounds.getWidth(), c.expectW);
        EXPECT_EQ (bounds.getHeight(), c.expectH);
    }
}

TEST (MainWindow, MovesToTheSavedPositionUnclampedAndTakesTheMenuTitles)
{
    // Declared before the window, so it is destroyed after it.
    T913::AppSetting settings;
    settings.windowX = -3000;   // off every screen: applied as it stands
    settings.windowY = 45;
    HelloWorldWindow window ("a b", servicesWith (&settings));

    EXPECT_EQ (window.getX(), -3000);
    EXPECT_EQ (window.getY(), 45);
    EXPECT_EQ (window.getCommandLine(), "a b");
    // The "T:" prefix proves that the title came from the text source and not from the fallback.
    EXPECT_EQ (T913::AppGlobals::getMenuTitle (T913::AppGlobals::kMenuFile), "T:Menu/Title/File");
    EXPECT_EQ (T913::AppGlobals::getMenuTitle (T913::AppGlobals::kMenuHelp), "T:Menu/Title/Help");
    EXPECT_EQ (window.getContentComponent(), window.getController()->getMainComponent());
}

TEST (MainWindow, StaysCentredWithoutSettings)
{
    HelloWorldWindow window ("", servicesWith (nullptr));
    auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // (the window manager's frame may shift it by a few pixels)
    EXPECT_NEAR (window.getBounds().getCentreX(), area.getCentreX(), 16);
    EXPECT_NEAR (window.getBounds().getCentreY(), area.getCentreY(), 40);
}

TEST (MainWindow, CloseAsksTheControllerAndDeletingTheWindowDeletesIt)
{
    bool deleted = false;
    FakeController* controller = nullptr;
    {
        // The controller says no: the window stays, nothing quits.
        HelloWorldWindow window ("", servicesWith (nullptr, 0, &deleted, &controller));
        // The window's constructor must have called the factory by now; the checks below read
        // through this pointer.
        ASSERT_NE (controller, nullptr);
        window.closeButtonPressed();
        EXPECT_EQ (controller->canQuitCalls, 1);
        EXPECT_TRUE (window.isVisible());
        EXPECT_FALSE (deleted);
    }
    // The window's scope has ended and controller now dangles, which is why the deletion is read
    // from a flag outside both objects.
    EXPECT_TRUE (deleted);
    EXPECT_EQ (T913::AppGlobals::getCommandManager(), nullptr);
}
