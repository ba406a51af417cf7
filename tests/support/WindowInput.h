#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tptest
{
/** A press and release of the first button at the middle of the component, delivered through its
    window's peer as the window system delivers a click (focus, modal blocking and all). */
inline bool clickThroughWindow (juce::Component& target)
{
    auto* peer = target.getPeer();
    if (peer == nullptr)
        return false;
    const auto pos = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now + 10);
    return true;
}

/** A key to the window that shows the component, as the window system delivers it: to the
    focused component, or the modal one when the focused one is blocked. */
inline bool keyThroughWindow (juce::Component& inWindow, const juce::KeyPress& key)
{
    auto* peer = inWindow.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}
} // namespace tptest
