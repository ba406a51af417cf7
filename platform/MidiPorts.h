#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The MIDI port layer: the one seam between the editor and MIDI devices. The MIDI link and the
// device scan see only these interfaces; the backends behind them are JUCE's MIDI devices
// (MidiJucePorts.h) and emulated pedals (MidiEmulatedPorts.h), and MidiPortsCombined lists
// one backend's ports after another's.
namespace T913
{
class MidiInputPort;

/** Names the input that delivered a message: the event's source and the key of a connection.
    Opaque: it is only compared, never dereferenced. A default handle names no input. */
class MidiSourceHandle
{
public:
    MidiSourceHandle() noexcept = default;
    explicit MidiSourceHandle (const MidiInputPort* port) noexcept : id (port) {}

    bool isNull() const noexcept                                  { return id == nullptr; }
    bool operator== (const MidiSourceHandle& other) const noexcept { return id == other.id; }
    bool operator!= (const MidiSourceHandle& other) const noexcept { return id != other.id; }
    /** An order for maps keyed by input; it means nothing else. */
    bool operator< (const MidiSourceHandle& other) const noexcept  { return std::less<const void*>() (id, other.id); }

private:
    const void* id = nullptr;
};

/** Receives the messages of one open input. */
class MidiInputPortCallback
{
public:
    virtual ~MidiInputPortCallback() = default;

    /** One complete message (a system-exclusive message F0..F7 in one piece). Runs on the input's
        own thread; calls for one input never overlap, calls for two inputs may. */
    virtual void handleIncomingMidiMessage (MidiSourceHandle source, const juce::MidiMessage& message) = 0;
};

/** One open MIDI input. Closed when deleted (which stops it first). */
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual juce::String getName() const = 0;

    /** Starts delivering messages to the callback given at opening. */
    virtual void start() = 0;

    /** Stops delivering. Returns only after a callback in progress has finished, so the callback's
        object may be deleted afterwards. Called from inside this input's own callback it does
        not wait (it would wait for itself); no further callback starts after it returns. */
    virtual void stop() = 0;

    MidiSourceHandle getSourceHandle() const noexcept { return MidiSourceHandle (this); }
};

/** One open MIDI output. Closed when deleted. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual juce::String getName() const = 0;

    /** Sends at once; returns when the device (or driver) has taken the message. Any thread;
        calls from two threads are serialised by the port. */
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

/** A set of MIDI ports: lists them by name in the system's order and opens them by that order's
    index. Call from the message thread or the scanning thread; the ports it opens are used on any
    thread as their interfaces state. */
class MidiPortBackend
{
public:
    virtual ~MidiPortBackend() = default;

    virtual juce::StringArray getInputNames() = 0;
    virtual juce::StringArray getOutputNames() = 0;

    /** Opens input `index` of the last getInputNames list (stopped). Null when there is no such
        input or it cannot be opened. The callback must outlive the port. */
    virtual std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) = 0;

    /** Opens output `index` of the last getOutputNames list. Null when there is none or it
        cannot be opened. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (int index) = 0;

    /** Every input name, then every output name, as the system has them now. The listings that
        openInput and openOutput index into stay as they were, so a poll of this (the arrival
        watch) never moves a scan's indexes. */
    virtual juce::StringArray getCurrentPortNames() = 0;
};

/** The ports of `first` followed by those of `second` (for example the system's devices followed
    by emulated pedals). Neither backend is owned; both must outlive this object. */
class MidiPortsCombined : public MidiPortBackend
{
public:
    MidiPortsCombined (MidiPortBackend& first, MidiPortBackend& second) noexcept;

    juce::StringArray getInputNames() override;
    juce::StringArray getOutputNames() override;
    std::unique_ptr<MidiInputPort> openInput (int index, MidiInputPortCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (int index) override;
    juce::StringArray getCurrentPortNames() override;

private:
    MidiPortBackend& first;
    MidiPortBackend& second;
    int firstInputCount = -1;    // -1 until listed
    int firstOutputCount = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiPortsCombined)
};
} // namespace T913
