/*
 * Builds the program's real services and checks what they install while they live and take back
 * when they go: the port list, the view strategy factory, the waits and the source of the saved
 * window position. Construction sets up shared state and destruction undoes the factory and the
 * position source, so every test limits the lifetime of its services by a scope or a reset.
 */
#include "shell/ProgramServices.h"
#include "shell/HelloWorldWindow.h"
#include "base/AppSetting.h"
#include "base/Timeouts.h"
#include "core/ViewStrategyFactory.h"
#include "views/PatchViewStrategies.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using T913::ProgramServices;

TEST (ProgramServices, HandsTheControllerItsOwnPortsWithTheNamedEmulatedPedals)
{
    // The machine may have ports of its own, so they are counted first and the emulated pedals are
    // expected after them.
    int systemInputs = 0;
    {
        ProgramServices plain;
        systemInputs = plain.getPorts().getInputNames().size();
    }

    // Set before the services are built, since the pedals are expected in the ports right after
    // construction.
    tptest::ScopedEnv pedals (T913::platform::kEmulatedPedalsVariable, "R9,R6");
    ProgramServices services;
    const auto inputs = services.getPorts().getInputNames();
    ASSERT_EQ (inputs.size(), systemInputs + 2);
    EXPECT_TRUE (inputs[systemInputs].contains ("R9")) << inputs[systemInputs];
    EXPECT_TRUE (inputs[systemInputs + 1].contains ("R6")) << inputs[systemInputs + 1];
    EXPECT_EQ (services.getPorts().getOutputNames().size(), inputs.size());

    const auto controllerServices = services.makeControllerServices();
    EXPECT_EQ (controllerServices.ports, &services.getPorts());
    EXPECT_TRUE (services.makeMainWindowServices().createController != nullptr);
}

TEST (ProgramServices, InstallsTheViewsStrategiesWhileTheServicesLive)
{
    ASSERT_EQ (T913::getViewStrategyFactory(), nullptr);
    {
        ProgramServices services;
        auto* factory = T913::getViewStrategyFactory();
        // The cast gives null for a null factory as well as for one of another type, so one check
        // covers both.
        EXPECT_NE (dynamic_cast<T913::PatchViewStrategies*> (factory), nullptr);
    }
    EXPECT_EQ (T913::getViewStrategyFactory(), nullptr);
}

TEST (ProgramServices, SetsTheProgramsWaits)
{
    // Keeps the waits this test changes from reaching later tests. The odd values 3 and 4 make
    // sure that the expected ones were written by the constructor.
    T913::ScopedTimeouts saved;
    saved->probeMs = 3;
    saved->modeWordReplyMs = 4;
    ProgramServices services;
    EXPECT_EQ (T913::Timeouts::get().probeMs.load(), T913::Timeouts().probeMs.load());
    EXPECT_EQ (T913::Timeouts::get().modeWordReplyMs.load(), 2000);
}

TEST (ProgramServices, TheSettingsTakeTheMainWindowsPositionWhileTheServicesLive)
{
    // Held by pointer so that the services can be ended while the window is still open.
    auto services = std::make_unique<ProgramServices>();
    T913::HelloWorldWindow window ("", T913::MainWindowServices {});
    window.setTopLeftPosition (123, 77);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    T913::AppSetting settings;
    juce::XmlElement saved ("Setting");
    ASSERT_TRUE (settings.save (&saved));
    // Compared with the window's actual position and not with 123 and 77, which a window manager
    // may shift.
    EXPECT_EQ (settings.windowX, window.getX());
    EXPECT_EQ (settings.windowY, window.getY());

    // Without the services the settings keep what they hold.
    services.reset();
    // Values the window does not have, so a position still taken from it would show.
    settings.windowX = 5;
    settings.windowY = 6;
    juce::XmlElement again ("Setting");
    ASSERT_TRUE (settings.save (&again));
    EXPECT_EQ (settings.windowX, 5);
    EXPECT_EQ (settings.windowY, 6);
}
} // namespace
