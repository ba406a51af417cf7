/*
 * Drives a control with hand-made mouse events and records what it reports, with no window or
 * message loop. A script is a list of steps; play turns each into an event through mouseAt and
 * calls the control's handler directly, in list order. A RecordingOwner set as the control's owner
 * counts over the whole script, so a test reads totals afterwards.
 */
#pragma once

#include "editor/CtrlBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tpeditor
{
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;

/** A mouse event at a chain-view point with the given modifier bits. */
inline juce::MouseEvent mouseAt (int x, int y, int mods)
{
    static juce::Component target;
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p ((float) x, (float) y);
    // The press position given is this event's own point, so JUCE reports no drag distance, even
    // for drags. A control has to remember its anchor from its own mouseDown.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, p, now, 1, false);
}

/** One step of a mouse script. */
struct MouseStep
{
    enum Kind { down, drag, up } kind;
    int x, y, mods;
};

inline void play (T913::CtrlBase& c, const std::vector<MouseStep>& steps)
{
    for (auto& s : steps)
    {
        const auto e = mouseAt (s.x, s.y, s.mods);
        if (s.kind == MouseStep::down)      c.mouseDown (e);
        else if (s.kind == MouseStep::drag) c.mouseDrag (e);
        else                                c.mouseUp (e);
    }
}

/** A control owner that counts what it hears. */
struct RecordingOwner : T913::ListenerCtrlBase
{
    void onValueChanged (T913::CtrlBase*) override               { ++changes; }
    void onTap (T913::CtrlBase*) override                        { ++taps; }
    void onTimeEntered (T913::CtrlBase*, double s) override      { times.push_back (s); }
    juce::Rectangle<int> getBounds() const override              { return bounds; }

    int changes = 0, taps = 0;
    std::vector<double> times;
    juce::Rectangle<int> bounds;
};
} // namespace tpeditor
