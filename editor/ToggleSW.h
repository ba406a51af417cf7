#pragma once

#include "editor/Led.h"

namespace T913
{
/** A two-state switch shown lit at its lit value; a click inside toggles the value between 0
    and 1, a Ctrl-click resets it when the layout allows (and the release then does nothing). */
class ToggleSW : public ToggleLed
{
public:
    ToggleSW (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isPressed() const noexcept   { return pressed; }
};
} // namespace T913
