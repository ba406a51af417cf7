#pragma once

#include "editor/CtrlBase.h"

namespace T913
{
/** An indicator of two frames (or the layout's count); it takes no mouse events. With
    lit-if-not-zero it shows frame 1 for any value but 0. */
class Led : public CtrlBase
{
public:
    Led (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override;

private:
    const bool litIfNotZero;
};

/** An indicator lit (frame 1) exactly when the value equals its lit value; no mouse events. */
class ToggleLed : public CtrlBase
{
public:
    ToggleLed (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);
    int getFrameIndex() const override;
    void setLitValue (int v) noexcept       { litValue = v; }
    int getLitValue() const noexcept        { return litValue; }

protected:
    ToggleLed (int kind, const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags);

private:
    std::atomic<int> litValue { -1 };
};
} // namespace T913
