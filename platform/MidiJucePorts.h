#pragma once

#include "platform/MidiPorts.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace T913
{
/** The system's MIDI devices through JUCE (getAvailableDevices / openDevice). Inputs deliver on
    JUCE's MIDI input thread; this layer adds the guarantees of MidiInputPort on top (stop waits
    for a callback in progress, callbacks of one input never overlap). */
class MidiJucePorts : public MidiPortBackend
{
public:
    MidiJucePorts() = default;

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
    juce::StringArray getCurrentPortNames() override;

private:
    // The lists of the last getInputNames / getOutputNames, so that an index stays the one the
    // caller saw even when a device comes or goes in between.
    juce::Array<juce::MidiDeviceInfo> inputs;
    juce::Array<juce::MidiDeviceInfo> outputs;
    bool inputsListed = false;
    bool outputsListed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiJucePorts)
};
} // namespace T913
