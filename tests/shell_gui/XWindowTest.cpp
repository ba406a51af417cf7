// What X answers about the test's own windows. A question about a window that has just gone (a
// box closed by the window manager, a tooltip taken down) gets an X error back: the test process
// lives on and the question finds nothing, as in the program under JUCE. An X event that Xlib has
// read into its queue inside another call (a pointer query here, a paint's sync or any round
// trip in the program) reaches its window at once, with no further event to wake the message
// loop: a close request must not wait until the mouse moves. (The test main keeps the
// PendingXEvents hand-over for the whole run, as the program does.)
#include "support/MessageLoopLatency.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
struct ClosingWindow : juce::Component
{
    void userTriedToCloseWindow() override   { ++closeRequests; }
    int closeRequests = 0;
};

bool pumpUntil (const std::function<bool()>& done, int ms)
{
    for (int waited = 0; waited < ms && ! done(); waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}

class XWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setSize (300, 200);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        handle = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
        ASSERT_TRUE (pumpUntil ([this] { return tptest::isWindowInTree (handle); }, 2000));
    }

    void TearDown() override   { window.removeFromDesktop(); }

    ClosingWindow window;
    unsigned long handle = 0;
};

TEST_F (XWindow, AQuestionAboutAWindowThatHasGoneFindsNothingAndTheTestLivesOn)
{
    window.removeFromDesktop();
    EXPECT_TRUE (pumpUntil ([this] { return ! tptest::isWindowInTree (handle); }, 1000));
}

TEST_F (XWindow, ACloseRequestLeftInXlibsQueueReachesTheWindowAtOnce)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    for (int request = 1; request <= 3; ++request)
    {
        ASSERT_TRUE (tptest::sendCloseRequest (handle));
        // A round trip on JUCE's own connection: the request, already on its way, lands in
        // Xlib's queue and no longer on the socket the message loop waits on.
        juce::ignoreUnused (juce::Desktop::getMousePosition());
        const auto t0 = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (pumpUntil ([&] { return window.closeRequests == request; }, 1000)) << "request " << request;
        EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - t0), tptest::answerLimitMs (200)) << "request " << request;
    }
}
} // namespace
