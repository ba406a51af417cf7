#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** The tap key: a press inside is one tap for the owner. */
class YTap : public CtrlBase
{
public:
    YTap (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override      { return pressed ? 1 : 0; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
};
} // namespace T913
