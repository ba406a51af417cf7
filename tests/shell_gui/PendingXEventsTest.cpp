// An X event that the client library has already read off the connection waits in its queue,
// where JUCE does not look until more traffic comes: an idle program would never see it.
// The test's own headers come before the X headers, whose macros (None, Bool) they must not see.
#include "guiservices/PendingXEvents.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
namespace
{
struct ClosingWindow : juce::DocumentWindow
{
    ClosingWindow() : juce::DocumentWindow ("Pending events", juce::Colours::grey, allButtons, true)
    {
        setSize (320, 200);
        setTopLeftPosition (60, 60);
        setVisible (true);
    }
    void closeButtonPressed() override   { ++closes; }
    int closes = 0;
};

/** What the window manager sends when the user closes a window, sent to the window itself. */
void sendWindowManagersClose (juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x = juce::X11Symbols::getInstance();
    const auto handle = (::Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.display = display;
    close.xclient.window = handle;
    close.xclient.message_type = x->xInternAtom (display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = (long) x->xInternAtom (display, "WM_DELETE_WINDOW", False);
    close.xclient.data.l[1] = CurrentTime;
    x->xSendEvent (display, handle, False, NoEventMask, &close);
}
} // namespace

TEST (PendingXEvents, ACloseReadIntoTheClientsQueueReachesTheIdleWindow)
{
    ClosingWindow window;
    ASSERT_TRUE (tptest::dispatchUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));
    ASSERT_TRUE (tptest::dispatchUntil ([] { return ! PendingXEvents::anyWaiting(); }));
    EXPECT_FALSE (PendingXEvents::handOver());

    // The pointer's position is a request answered after the close has come: reading the answer
    // puts the close into the client's queue, and the connection has nothing more to read.
    sendWindowManagersClose (window);
    juce::Desktop::getMousePosition();
    ASSERT_TRUE (PendingXEvents::anyWaiting());

    PendingXEvents pump;
    EXPECT_TRUE (tptest::dispatchUntil ([&] { return window.closes == 1; }, 2000));
    // The hand-over's own wake may still be on its way (the tests' main keeps one running too):
    // the queue empties without any other event.
    EXPECT_TRUE (tptest::dispatchUntil ([] { return ! PendingXEvents::anyWaiting(); }, 2000));
}
} // namespace T913
