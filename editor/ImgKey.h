#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** A picture chosen by the value (one frame per value); no mouse events. */
class ImgPrm : public CtrlBase
{
public:
    ImgPrm (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
};

/** A picture key: each click inside advances the value, past the maximum back to 0; a
    Ctrl-click resets it when the layout allows (and the release then does nothing). */
class ImgKey : public CtrlBase
{
public:
    ImgKey (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool isPressed() const noexcept   { return pressed; }

};
} // namespace T913
