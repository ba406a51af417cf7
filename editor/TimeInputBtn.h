#pragma once

#include "editor/CtrlBase.h"

#include <functional>

namespace T913
{
/** The time-entry key: a release inside opens the time window at the pointer; an accepted entry
    of more than 0 ms reaches the owner as seconds. */
class TimeInputBtn : public CtrlBase
{
public:
    TimeInputBtn (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override      { return pressed ? 1 : 0; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isPressed() const noexcept         { return pressed; }

    /** Runs the entry at a screen point and gives the milliseconds, -1 for none. The default is
        TimeInputWindow::runModalAt; tests put their own in. Message thread. */
    std::function<int (juce::Point<int> screenPosition)> runEntry;
};
} // namespace T913
