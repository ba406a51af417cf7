/*
 * Picks an indicator's frame from its value, by testing for non-zero, by the base class's rule or
 * by comparing with a chosen value.
 */
#include "editor/Led.h"

namespace T913
{
Led::Led (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (led, setup, imageFolder, modelFlags, 1), litIfNotZero (setup.onIfNotMin)
{
    setActive (false);
}

int Led::getFrameIndex() const
{
    if (litIfNotZero)
        return getValue() != 0 ? 1 : 0;
    return CtrlBase::getFrameIndex();
}

ToggleLed::ToggleLed (const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : ToggleLed (toggle, setup, imageFolder, modelFlags)
{
    // Only this public constructor switches the mouse off; a subclass using the protected one must
    // decide for itself.
    setActive (false);
}

ToggleLed::ToggleLed (int kindToUse, const CtrlSetup& setup, const juce::String& imageFolder, juce::uint32 modelFlags)
    : CtrlBase (kindToUse, setup, imageFolder, modelFlags, 1)
{
    // The layout's paramOfIndex replaces the initial lit value of -1.
    setLitValue (setup.paramOfIndex);
}

int ToggleLed::getFrameIndex() const
{
    return getValue() == litValue ? 1 : 0;
}
} // namespace T913
