#pragma once

#include "platform/MidiEmulatedPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace T913
{
/** The editor's side of one emulated port pair without the MIDI link: opens the input and the
    output of the given name, sends messages and keeps what arrives, for tests and tools that
    talk to an emulated pedal byte by byte. Messages arrive on the pedal's thread; the other
    calls are for one driving thread. */
class EmulatorProbe : private MidiInputPortCallback
{
public:
    /** Opens the first input and output of `ports` that carry the name; isOpen tells. */
    EmulatorProbe (MidiPortBackend& ports, const juce::String& portName);
    ~EmulatorProbe() override;

    bool isOpen() const noexcept                 { return input != nullptr && output != nullptr; }
    MidiSourceHandle getSourceHandle() const noexcept;

    void send (const juce::MidiMessage& message);

    /** Waits until at least `count` messages have arrived since the last take, then returns all
        that arrived (possibly fewer when the time runs out) and forgets them. */
    std::vector<juce::MidiMessage> take (int count, int timeoutMs = 2000);

    /** Sends, then takes `count` messages. */
    std::vector<juce::MidiMessage> exchange (const juce::MidiMessage& message, int count, int timeoutMs = 2000);

    /** True when nothing arrives within the time. */
    bool staysSilent (int timeoutMs = 150);

private:
    void handleIncomingMidiMessage (MidiSourceHandle source, const juce::MidiMessage& message) override;

    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

    juce::CriticalSection lock;
    std::vector<juce::MidiMessage> received;
    juce::WaitableEvent arrived;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatorProbe)
};
} // namespace T913
