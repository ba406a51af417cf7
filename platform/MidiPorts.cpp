/*
 * Presents two backends as one list of ports. Listing notes how many names the first backend gave,
 * and opening uses that count to pick the backend and to shift the index for the second.
 */
#include "platform/MidiPorts.h"

namespace T913
{
MidiPortsCombined::MidiPortsCombined (MidiPortBackend& firstToUse, MidiPortBackend& secondToUse) noexcept
    : first (firstToUse), second (secondToUse)
{
}

juce::StringArray MidiPortsCombined::getInputNames()
{
    auto names = first.getInputNames();
    firstInputCount = names.size();
    names.addArray (second.getInputNames());
    return names;
}

juce::StringArray MidiPortsCombined::getCurrentPortNames()
{
    // The stored counts stay untouched here, since they belong to the lists that the open calls
    // index into.
    auto names = first.getCurrentPortNames();
    names.addArray (second.getCurrentPortNames());
    return names;
}

juce::StringArray MidiPortsCombined::getOutputNames()
{
    auto names = first.getOutputNames();
    firstOutputCount = names.size();
    names.addArray (second.getOutputNames());
    return names;
}

std::unique_ptr<MidiInputPort> MidiPortsCombined::openInput (int index, MidiInputPortCallback& callback)
{
    if (firstInputCount < 0)
        getInputNames();

    if (index < 0)
        return {};

    // With three inputs in the first backend, index 2 goes there unchanged and index 4 becomes
    // index 1 of the second.
    return index < firstInputCount ? first.openInput (index, callback)
                                   : second.openInput (index - firstInputCount, callback);
}

std::unique_ptr<MidiOutputPort> MidiPortsCombined::openOutput (int index)
{
    if (firstOutputCount < 0)
        getOutputNames();

    if (index < 0)
        return {};

    return index < firstOutputCount ? first.openOutput (index)
                                    : second.openOutput (index - firstOutputCount);
}
} // namespace T913
