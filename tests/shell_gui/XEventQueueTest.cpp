// An X event that Xlib has read into its queue inside another call (here a pointer query, as a
// paint's sync or any round trip does) reaches its window at once, with no further event needed
// to wake the message loop: a close request sent while the program asked X something must not
// wait until the mouse moves.
#include "support/XErrors.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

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

// The test main keeps an XEventQueueWatch for the whole run, as the program's services do.
TEST (XEventQueue, ACloseRequestLeftInXlibsQueueReachesTheWindowAtOnce)
{
    ClosingWindow window;
    window.setSize (300, 200);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto handle = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    ASSERT_TRUE (pumpUntil ([&] { return tptest::isWindowInTree (handle); }, 2000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    for (int request = 1; request <= 3; ++request)
    {
        ASSERT_TRUE (tptest::sendCloseRequest (handle));
        // A round trip on JUCE's own connection: the request, already on its way, lands in
        // Xlib's queue and no longer on the socket the message loop waits on.
        juce::ignoreUnused (juce::Desktop::getMousePosition());
        const auto t0 = juce::Time::getMillisecondCounter();
        EXPECT_TRUE (pumpUntil ([&] { return window.closeRequests == request; }, 1000)) << "request " << request;
        EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - t0), 200) << "request " << request;
    }
    window.removeFromDesktop();
}
} // namespace
