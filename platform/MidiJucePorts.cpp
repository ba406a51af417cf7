/*
 * Lists the system's MIDI devices through JUCE and wraps an opened device as an input or output
 * port. Listing stores the device infos and opening picks one of them by index. An input port
 * passes messages from JUCE's thread through a gate to the callback, and its start and stop work
 * the gate and the device together. A port whose device did not open is dropped before the caller
 * sees it, so start and sendMessageNow use the device without a null check.
 */
#include "platform/MidiJucePorts.h"

#include "platform/MidiCallbackGate.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <mutex>

namespace T913
{
namespace
{
class JuceInputPort : public MidiInputPort,
                      private juce::MidiInputCallback
{
public:
    // Opening needs `this` as JUCE's callback, so it happens in the body, once the members are
    // initialised. A failed open leaves device null, which isOpen reports.
    JuceInputPort (const juce::MidiDeviceInfo& info, MidiInputPortCallback& callbackToUse)
        : callback (callbackToUse), name (info.name)
    {
        device = juce::MidiInput::openDevice (info.identifier, this);
    }

    ~JuceInputPort() override
    {
        // JUCE's thread may still be calling in, so delivery ends and the device goes while the
        // gate and the name still exist.
        stop();
        device.reset();
    }

    bool isOpen() const noexcept   { return device != nullptr; }

    juce::String getName() const override   { return name; }

    void start() override
    {
        // The gate starts first, so a message that arrives as soon as the device runs finds it
        // started.
        gate.start();
        device->start();
    }

    void stop() override
    {
        gate.stop();

        // The destructor also comes through here for a port whose device never opened.
        if (device != nullptr)
            device->stop();
    }

private:
    // JUCE's MIDI input thread.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
    {
        gate.deliver ([&] { callback.handleIncomingMidiMessage (getSourceHandle(), message); });
    }

    MidiInputPortCallback& callback;
    juce::String name;
    MidiCallbackGate gate;
    std::unique_ptr<juce::MidiInput> device;
};

class JuceOutputPort : public MidiOutputPort
{
public:
    explicit JuceOutputPort (const juce::MidiDeviceInfo& info)
        : name (info.name), device (juce::MidiOutput::openDevice (info.identifier))
    {
    }

    bool isOpen() const noexcept   { return device != nullptr; }

    juce::String getName() const override   { return name; }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // Held for the whole send, so a second thread waits until the first message is handed
        // over.
        const std::lock_guard<std::mutex> hold (sendLock);
        device->sendMessageNow (message);
    }

private:
    juce::String name;
    std::unique_ptr<juce::MidiOutput> device;
    std::mutex sendLock;
};

juce::StringArray namesOf (const juce::Array<juce::MidiDeviceInfo>& infos)
{
    juce::StringArray names;

    for (auto& info : infos)
        names.add (info.name);

    return names;
}
} // namespace

juce::StringArray MidiJucePorts::getInputNames()
{
    inputs = juce::MidiInput::getAvailableDevices();
    // A flag, not the list's size, marks the listing as done: a system without devices has an
    // empty list that still counts as listed.
    inputsListed = true;
    return namesOf (inputs);
}

juce::StringArray MidiJucePorts::getOutputNames()
{
    outputs = juce::MidiOutput::getAvailableDevices();
    outputsListed = true;
    return namesOf (outputs);
}

juce::StringArray MidiJucePorts::getCurrentPortNames()
{
    // Without the ALSA sequencer there are no ports to list, and asking for them makes ALSA
    // complain on the error output at every poll of the arrival watch.
    if (! juce::File ("/dev/snd/seq").exists())
        return {};

    auto names = namesOf (juce::MidiInput::getAvailableDevices());
    names.addArray (namesOf (juce::MidiOutput::getAvailableDevices()));
    return names;
}

std::unique_ptr<MidiInputPort> MidiJucePorts::openInput (int index, MidiInputPortCallback& callback)
{
    if (! inputsListed)
        getInputNames();

    // With two inputs listed, indexes 0 and 1 pass, while -1 and 2 give null.
    if (! juce::isPositiveAndBelow (index, inputs.size()))
        return {};

    auto port = std::make_unique<JuceInputPort> (inputs.getReference (index), callback);
    if (! port->isOpen())
        return {};

    return port;
}

std::unique_ptr<MidiOutputPort> MidiJucePorts::openOutput (int index)
{
    if (! outputsListed)
        getOutputNames();

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return {};

    auto port = std::make_unique<JuceOutputPort> (outputs.getReference (index));
    if (! port->isOpen())
        return {};

    return port;
}
} // namespace T913
