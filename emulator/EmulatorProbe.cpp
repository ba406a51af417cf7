/*
 * Opens a port pair by name and gathers incoming messages so that a caller can send and then wait
 * for answers. The callback appends to `received` under the lock and signals `arrived`; take
 * sleeps on that event and swaps the list out.
 */
#include "emulator/EmulatorProbe.h"

namespace T913
{
EmulatorProbe::EmulatorProbe (MidiPortBackend& ports, const juce::String& portName)
{
    auto inputIndex = ports.getInputNames().indexOf (portName);
    auto outputIndex = ports.getOutputNames().indexOf (portName);
    // Checked before opening, so a name found on one side only opens neither port.
    if (inputIndex < 0 || outputIndex < 0)
        return;

    input = ports.openInput (inputIndex, *this);
    output = ports.openOutput (outputIndex);
    if (input != nullptr)
        input->start();
}

EmulatorProbe::~EmulatorProbe()
{
    if (input != nullptr)
        input->stop();
}

MidiSourceHandle EmulatorProbe::getSourceHandle() const noexcept
{
    return input != nullptr ? input->getSourceHandle() : MidiSourceHandle();
}

void EmulatorProbe::send (const juce::MidiMessage& message)
{
    if (output != nullptr)
        output->sendMessageNow (message);
}

std::vector<juce::MidiMessage> EmulatorProbe::take (int count, int timeoutMs)
{
    auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);
            if ((int) received.size() >= count)
                break;
        }
        auto now = juce::Time::getMillisecondCounter();
        if (now >= end)
            break;
        // Each arrival wakes this early to count again; the fixed end keeps wake-ups from
        // extending the wait.
        arrived.wait ((double) (end - now));
    }

    const juce::ScopedLock sl (lock);
    std::vector<juce::MidiMessage> all;
    all.swap (received);
    return all;
}

std::vector<juce::MidiMessage> EmulatorProbe::exchange (const juce::MidiMessage& message, int count, int timeoutMs)
{
    // Messages not yet taken before the send count toward `count` as well.
    send (message);
    return take (count, timeoutMs);
}

bool EmulatorProbe::staysSilent (int timeoutMs)
{
    // An earlier message not yet taken also makes this false, and is dropped.
    return take (1, timeoutMs).empty();
}

void EmulatorProbe::handleIncomingMidiMessage (MidiSourceHandle, const juce::MidiMessage& message)
{
    {
        const juce::ScopedLock sl (lock);
        received.push_back (message);
    }
    arrived.signal();
}
} // namespace T913
