#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** One parameter change as the editor hands it to `kSendParam` and the MIDI link sends it. */
struct ChangeRecord
{
    juce::uint8 module = 0;
    juce::uint8 parameter = 0;
    juce::uint16 value = 0;
};
} // namespace T913
