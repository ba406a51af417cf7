#pragma once

#include "core/MidiMain.h"
#include "platform/MidiPorts.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace T913
{
class InstController;

/** Finds the pedals on the MIDI ports: opens every input and output, sends the identity request
    to each output in turn and pairs each output whose pedal answers with the input the answer
    came on. Owns the connections of the last scan, in the order of the system's outputs.

    The scan runs on the caller's thread (the message thread) and blocks it, up to the probe time
    for every silent output; the answers arrive on MIDI input threads through onProbeReply. */
class MidiConnectManager
{
public:
    MidiConnectManager (InstController& controller, MidiPortBackend& ports);
    virtual ~MidiConnectManager();

    /** Rebuilds the connection list and hands it to the current-data manager. False (and no
        connection) when there is no manager or MidiMain, or a port cannot be opened. */
    bool scan();

    /** Every received event the controller forwards; an identity reply answers the probe in
        progress. Only the first reply while a probe waits counts; later ones are ignored.
        MIDI input thread. */
    void onProbeReply (const MidiRecvEv& event);

    int getNumConnections() const noexcept                 { return connections.size(); }
    /** How many scans have run since the start. */
    int getScanCount() const noexcept                      { return scanCount; }
    MidiDeviceData* getConnection (int index) const noexcept { return connections[index]; }

    /** Stops the input of every connection. Returns when no callback of them is under way. */
    void stopAllInputs();

private:
    void deleteConnections();

    /** The ports of one scan: every input, started, and every output. */
    struct OpenPorts
    {
        std::vector<std::unique_ptr<MidiInputPort>> inputs;
        std::vector<std::unique_ptr<MidiOutputPort>> outputs;
    };
    /** What answered one probe: a null source when the output stayed silent. */
    struct ProbeAnswer
    {
        MidiSourceHandle source;
        int modelId = -1;
    };

    /** Opens every input (started, delivering to MidiMain) and every output; false when one
        cannot be opened (what was opened closes with `open`, inputs stop first). */
    bool openAllPorts (MidiMain& midiMain, OpenPorts& open);
    /** Sends the identity request on MidiMain's output and waits, up to the probe time, for the
        first reply. */
    ProbeAnswer probe();
    /** Makes the output a connection with the input the answer came on, when the answer names
        a model and that input is not owned by an earlier connection yet. */
    void pair (const ProbeAnswer& answer, std::unique_ptr<MidiOutputPort>& output, OpenPorts& open);

    InstController& controller;
    MidiPortBackend& ports;
    juce::OwnedArray<MidiDeviceData> connections;
    int scanCount = 0;

    // Written by the input thread that delivers the reply, read by the scanning thread; the two
    // values are set before `waiting` is cleared, all under `answerLock`.
    juce::SpinLock answerLock;
    bool waiting = false;
    MidiSourceHandle answerInput;
    int answerModelId = -1;
    juce::WaitableEvent answered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiConnectManager)
};
} // namespace T913
