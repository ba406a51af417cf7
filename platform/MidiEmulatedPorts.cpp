/*
 * Carries MIDI messages in memory between a registered device and the ports opened on it, with one
 * shared Pair per registration. An output port calls the device directly under the pair's device
 * lock; the endpoint walks the pair's input list under the inputs lock, and each input's gate
 * decides whether its callback runs. The backend keeps weak references only, so a pair lives as
 * long as its endpoint or an open port holds it.
 */
#include "platform/MidiEmulatedPorts.h"

#include "platform/MidiCallbackGate.h"

#include <algorithm>

namespace T913
{
namespace
{
class EmulatedInputPort;
}

/** The state one registered device shares with its endpoint and its open ports. */
struct EmulatedMidiPorts::Pair
{
    explicit Pair (const juce::String& n, EmulatedMidiDevice& d) : name (n), device (&d) {}

    const juce::String name;
    // Atomic because livePairs reads it without taking the device lock.
    std::atomic<bool> registered { true };

    // Editor -> device. Held while the device handles a message, so unregistering waits for it.
    std::mutex deviceLock;
    // Read and cleared under deviceLock; null once the endpoint is gone.
    EmulatedMidiDevice* device;

    // Device -> editor. Re-entrant, because a callback may close a port of this pair.
    juce::CriticalSection inputsLock;
    // Not owned: a port adds itself when constructed and takes itself out when destroyed.
    std::vector<EmulatedInputPort*> inputs;
};

namespace
{
class EmulatedInputPort : public MidiInputPort
{
public:
    // The port is in the list at once, but its gate drops messages until start() is called.
    EmulatedInputPort (std::shared_ptr<EmulatedMidiPorts::Pair> p, MidiInputPortCallback& cb)
        : pair (std::move (p)), callback (cb)
    {
        const juce::ScopedLock hold (pair->inputsLock);
        pair->inputs.push_back (this);
    }

    ~EmulatedInputPort() override
    {
        // stop() has let go of the gate's lock before the inputs lock is taken. A sender takes the
        // inputs lock first and the gate's second, so holding them here in the opposite order
        // could deadlock.
        gate.stop();
        const juce::ScopedLock hold (pair->inputsLock);
        auto& list = pair->inputs;
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
    }

    juce::String getName() const override   { return pair->name; }
    void start() override                    { gate.start(); }
    void stop() override                     { gate.stop(); }

    /** On the device's sending thread, with the pair's inputs lock held. */
    bool deliver (const juce::MidiMessage& message)
    {
        return gate.deliver ([&] { callback.handleIncomingMidiMessage (getSourceHandle(), message); });
    }

private:
    std::shared_ptr<EmulatedMidiPorts::Pair> pair;
    MidiInputPortCallback& callback;
    MidiCallbackGate gate;
};

class EmulatedOutputPort : public MidiOutputPort
{
public:
    explicit EmulatedOutputPort (std::shared_ptr<EmulatedMidiPorts::Pair> p) : pair (std::move (p)) {}

    juce::String getName() const override   { return pair->name; }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        const std::lock_guard<std::mutex> hold (pair->deviceLock);

        if (pair->device != nullptr)
            pair->device->handleMessageFromEditor (message);
    }

private:
    std::shared_ptr<EmulatedMidiPorts::Pair> pair;
};
} // namespace

//==============================================================================
EmulatedMidiPorts::Endpoint::Endpoint (std::shared_ptr<Pair> pairToUse) : pair (std::move (pairToUse)) {}

EmulatedMidiPorts::Endpoint::~Endpoint()
{
    // Cleared first, so new listings leave the pair out while this waits for a device call in
    // progress. Ports already open find the null device afterwards and drop what they are sent.
    pair->registered = false;
    const std::lock_guard<std::mutex> hold (pair->deviceLock);
    pair->device = nullptr;
}

bool EmulatedMidiPorts::Endpoint::sendToEditor (const juce::MidiMessage& message)
{
    const juce::ScopedLock hold (pair->inputsLock);
    // deliver stands to the left of the || below, so a port still gets the message after an
    // earlier one took it. Results of true then false give true.
    bool taken = false;

    // By index: a callback may close a port of this pair (which removes it from the list).
    for (size_t i = 0; i < pair->inputs.size(); ++i)
        taken = pair->inputs[i]->deliver (message) || taken;

    return taken;
}

juce::String EmulatedMidiPorts::Endpoint::getName() const   { return pair->name; }

//==============================================================================
EmulatedMidiPorts::EmulatedMidiPorts() = default;
EmulatedMidiPorts::~EmulatedMidiPorts() = default;

std::unique_ptr<EmulatedMidiPorts::Endpoint> EmulatedMidiPorts::registerDevice (const juce::String& name,
                                                                                 EmulatedMidiDevice& device)
{
    auto pair = std::make_shared<Pair> (name, device);
    {
        const std::lock_guard<std::mutex> hold (pairsLock);
        // Pairs that nothing holds any more are dropped here, so the list does not grow with every
        // past registration.
        pairs.erase (std::remove_if (pairs.begin(), pairs.end(), [] (auto& w) { return w.expired(); }), pairs.end());
        pairs.push_back (pair);
    }
    return std::unique_ptr<Endpoint> (new Endpoint (std::move (pair)));
}

// The strong references keep the pairs alive after the lock is released. Indexes count live pairs
// only: with A, B and C registered, deleting B's endpoint moves C from index 2 to 1.
std::vector<std::shared_ptr<EmulatedMidiPorts::Pair>> EmulatedMidiPorts::livePairs()
{
    std::vector<std::shared_ptr<Pair>> live;
    const std::lock_guard<std::mutex> hold (pairsLock);

    for (auto& w : pairs)
        if (auto p = w.lock())
            if (p->registered)
                live.push_back (std::move (p));

    return live;
}

juce::StringArray EmulatedMidiPorts::getInputNames()
{
    juce::StringArray names;

    for (auto& p : livePairs())
        names.add (p->name);

    return names;
}

juce::StringArray EmulatedMidiPorts::getOutputNames()
{
    // Each pair has both directions, so one index means the same device in both lists.
    return getInputNames();
}

juce::StringArray EmulatedMidiPorts::getCurrentPortNames()
{
    auto names = getInputNames();     // no listing is kept here: opening looks up the live pairs
    // Devices A and B give A, B, A, B.
    names.addArray (getOutputNames());
    return names;
}

std::unique_ptr<MidiInputPort> EmulatedMidiPorts::openInput (int index, MidiInputPortCallback& callback)
{
    auto live = livePairs();

    // The index is checked against the pairs live at this call; a negative or too large one gives
    // null.
    if (! juce::isPositiveAndBelow (index, (int) live.size()))
        return {};

    return std::make_unique<EmulatedInputPort> (live[(size_t) index], callback);
}

std::unique_ptr<MidiOutputPort> EmulatedMidiPorts::openOutput (int index)
{
    auto live = livePairs();

    if (! juce::isPositiveAndBelow (index, (int) live.size()))
        return {};

    return std::make_unique<EmulatedOutputPort> (live[(size_t) index]);
}
} // namespace T913
