#pragma once

#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/MidiJucePorts.h"

#include <memory>

namespace T913
{
/** The program's MIDI ports: the system's devices, followed by the emulated pedals that
    TWEAKPASS_EMULATED_PEDALS names (attached when this object is made, with the faults that
    TWEAKPASS_EMULATOR_FAULTS sets; deleting it closes them, and they write their memory into
    TWEAKPASS_EMULATOR_MEMORY's folder). Made by the program's services and handed to the
    controller, which it outlives. Message thread. */
class ProgramMidiPorts : public MidiPortBackend
{
public:
    ProgramMidiPorts();
    ~ProgramMidiPorts() override;

    juce::StringArray getInputNames() override                     { return combined.getInputNames(); }
    juce::StringArray getOutputNames() override                    { return combined.getOutputNames(); }
    std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) override
    {
        return combined.openInput (index, callback);
    }
    std::unique_ptr<MidiOutputPort> openOutput (int index) override { return combined.openOutput (index); }
    juce::StringArray getCurrentPortNames() override               { return combined.getCurrentPortNames(); }

    /** The emulated pedals, or null when the environment names none. */
    EmulatedPedalSet* getEmulatedPedals() const noexcept           { return pedals.get(); }

private:
    MidiJucePorts systemPorts;
    EmulatedMidiPorts emulatedPorts;
    std::unique_ptr<EmulatedPedalSet> pedals;
    MidiPortsCombined combined;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramMidiPorts)
};
} // namespace T913
