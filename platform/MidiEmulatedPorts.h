#pragma once

#include "platform/MidiPorts.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <vector>

namespace T913
{
/** The device side of an emulated MIDI port pair: what the editor sends to the pair's output. */
class EmulatedMidiDevice
{
public:
    virtual ~EmulatedMidiDevice() = default;

    /** A message the editor sent to this device's output port. Runs on the editor's sending
        thread (the message thread, a backup thread, or a MIDI input thread that answers a
        message); calls are serialised per pair. Keep it short: queue the work for the device's
        own thread, and never call Endpoint::sendToEditor from here. */
    virtual void handleMessageFromEditor (const juce::MidiMessage& message) = 0;
};

/** Emulated MIDI ports. Each registered device appears as one input and one output of the same
    name, listed in registration order. What the editor sends to the output goes to the device;
    what the device sends through its Endpoint arrives at the callback of every started input of
    its pair, on the device's own sending thread, as a real input thread would deliver it.

    Registration, listing and opening may happen on any thread. Ports and endpoints keep the
    shared pair state alive, so they may outlive this object and each other: a port whose device
    is gone stays silent and drops what is sent to it. */
class EmulatedMidiPorts : public MidiPortBackend
{
public:
    struct Pair;

    /** The device's handle on its registration; unregisters when deleted. Deleting it waits for a
        call of handleMessageFromEditor in progress, so the device may be deleted afterwards. */
    class Endpoint
    {
    public:
        ~Endpoint();

        /** Delivers one complete message to the callback of every started input of the pair and
            returns when those callbacks have returned. Call from the device's own thread; callers
            on several threads are serialised, so callbacks of one input never overlap. False
            when no started input took the message. */
        bool sendToEditor (const juce::MidiMessage& message);

        juce::String getName() const;

    private:
        friend class EmulatedMidiPorts;
        explicit Endpoint (std::shared_ptr<Pair> pairToUse);
        std::shared_ptr<Pair> pair;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Endpoint)
    };

    EmulatedMidiPorts();
    ~EmulatedMidiPorts() override;

    /** Adds a named input+output pair served by `device`, which must outlive the returned
        endpoint. Names need not be unique, but the device scan tells ports apart by index only. */
    std::unique_ptr<Endpoint> registerDevice (const juce::String& name, EmulatedMidiDevice& device);

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
    juce::StringArray getCurrentPortNames() override;

private:
    std::vector<std::shared_ptr<Pair>> livePairs();

    std::mutex pairsLock;
    std::vector<std::weak_ptr<Pair>> pairs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedMidiPorts)
};
} // namespace T913
