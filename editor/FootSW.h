#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** A push key: it shows pressed while the button is down (or, when its image toggles, flips its
    picture at each release); a release inside toggles the value between 0 and 1. */
class FootSW : public CtrlBase
{
public:
    FootSW (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override      { return pressed ? 1 : 0; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isPressed() const noexcept         { return pressed; }

private:
    const bool imageToggles;
};
} // namespace T913
