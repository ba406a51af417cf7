// A window test that asks X about a window that has just gone (a box closed by the window
// manager, a tooltip taken down) gets an X error back: the test process lives on and the question
// finds nothing, as it does in the program under JUCE.
#include "support/XErrors.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
TEST (XErrors, AQuestionAboutAWindowThatHasGoneFindsNothingAndTheTestLivesOn)
{
    juce::Component box;
    box.setSize (200, 100);
    box.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    box.setVisible (true);
    auto* peer = box.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto window = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    ASSERT_TRUE (tptest::isWindowInTree (window));

    box.removeFromDesktop();
    for (int i = 0; i < 100 && tptest::isWindowInTree (window); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_FALSE (tptest::isWindowInTree (window));
}
} // namespace
