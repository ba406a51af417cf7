#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** A key that adds its delta to the value at each release inside, wrapping past either end. */
class IncKey : public CtrlBase
{
public:
    IncKey (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override      { return pressed ? 1 : 0; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    const int delta;
};
} // namespace T913
