/*
 * Drives the MIDI port backends from both ends and checks what arrives, with recording doubles
 * standing in for the pedal and for the editor's input callback. A message sent to an output
 * reaches the registered device, while one sent through the endpoint reaches the callback of an
 * input that is open and started. The tests read the records straight after sendToEditor returns,
 * so they rely on delivery within that call. The threaded tests check that stopping or deleting an
 * input waits for a running callback, except when the stop comes from inside it.
 */
#include "platform/MidiEmulatedPorts.h"
#include "platform/MidiJucePorts.h"
#include "platform/MidiPorts.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace T913;

namespace
{
juce::MidiMessage pc (int program) { return juce::MidiMessage::programChange (1, program); }

// Keeps the program number of what the editor sends. The lock lets a test call take() while
// another thread delivers.
class RecordingDevice : public EmulatedMidiDevice
{
public:
    void handleMessageFromEditor (const juce::MidiMessage& m) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        received.push_back (m.getProgramChangeNumber());
    }

    std::vector<int> take()
    {
        const std::lock_guard<std::mutex> hold (lock);
        // Hands over the numbers and leaves the list empty, so the next take() shows only what
        // arrived in between.
        return std::exchange (received, {});
    }

private:
    std::mutex lock;
    std::vector<int> received;
};

class RecordingCallback : public MidiInputPortCallback
{
public:
    void handleIncomingMidiMessage (MidiSourceHandle source, const juce::MidiMessage& m) override
    {
        // fetch_add returns the count before this call. Anything but 0 means another thread is
        // still inside, and the flag then stays set for the test to read.
        if (inside.fetch_add (1) != 0)
            overlapped = true;

        // Signalled before the sleep, so a waiting test knows that the callback is running and
        // still has holdFor milliseconds to go.
        entered.signal();
        if (holdFor > 0)
            juce::Thread::sleep (holdFor);

        {
            const std::lock_guard<std::mutex> hold (lock);
            programs.push_back (m.getProgramChangeNumber());
            sources.push_back (source);
        }

        // Runs after the lock is released, so the hook may read the records, but before finished
        // is set, so the callback still counts as running.
        if (onMessage)
            onMessage();

        inside.fetch_sub (1);
        finished = true;
    }

    std::vector<int> programsSeen()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return programs;
    }

    std::mutex lock;
    std::vector<int> programs;
    std::vector<MidiSourceHandle> sources;
    std::atomic<int> inside { 0 };
    std::atomic<bool> overlapped { false };
    std::atomic<bool> finished { false };
    // Resets itself after a successful wait, so one test can wait for a second callback with the
    // same event.
    juce::WaitableEvent entered;
    // A plain int read on the delivering thread, so set it before a message is sent. The same goes
    // for onMessage.
    int holdFor = 0;
    std::function<void()> onMessage;
};

/** One registered device with one input opened on it. */
class EmulatedPair : public ::testing::Test
{
protected:
    // The order of these members matters: each is built from those above it and destroyed before
    // them, so the input goes before its callback and the endpoint before its device.
    EmulatedMidiPorts ports;
    RecordingDevice device;
    std::unique_ptr<EmulatedMidiPorts::Endpoint> endpoint = ports.registerDevice ("Pedal", device);
    RecordingCallback cb;
    std::unique_ptr<MidiInputPort> in = ports.openInput (0, cb);
};

/** Lists of names of a backend's inputs and outputs, as one text. */
juce::String listing (MidiPortBackend& b)
{
    return b.getInputNames().joinIntoString (",") + " | " + b.getOutputNames().joinIntoString (",");
}
} // namespace

//==============================================================================
TEST (EmulatedMidiPorts, PairsAreListedByNameInOrderAndLeaveWithTheirEndpoint)
{
    EmulatedMidiPorts ports;
    RecordingDevice a, b, c;
    auto ea = ports.registerDevice ("Pedal A", a);
    auto eb = ports.registerDevice ("Pedal B", b);
    {
        auto ec = ports.registerDevice ("Pedal C", c);
        EXPECT_EQ (listing (ports), "Pedal A,Pedal B,Pedal C | Pedal A,Pedal B,Pedal C");
    }
    // The third endpoint ended with its scope, which took the pair out of both lists. Index 2 is
    // therefore out of range below.
    EXPECT_EQ (listing (ports), "Pedal A,Pedal B | Pedal A,Pedal B");

    RecordingCallback cb;
    EXPECT_EQ (ports.openInput (2, cb), nullptr);
    EXPECT_EQ (ports.openOutput (-1), nullptr);
    auto in = ports.openInput (1, cb);
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (in->getName(), "Pedal B");
}

TEST (EmulatedMidiPorts, CombinedBackendListsTheFirstBackendFirst)
{
    EmulatedMidiPorts system, emulated;
    RecordingDevice s1, e1, e2;
    auto es1 = system.registerDevice ("USB MIDI", s1);
    auto ee1 = emulated.registerDevice ("Emulated R9", e1);
    auto ee2 = emulated.registerDevice ("Emulated R6v2", e2);
    MidiPortsCombined both (system, emulated);

    // Opening before listing lists first, so the index means what the names say.
    auto out = both.openOutput (2);
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->getName(), "Emulated R6v2");
    EXPECT_EQ (listing (both), "USB MIDI,Emulated R9,Emulated R6v2 | USB MIDI,Emulated R9,Emulated R6v2");

    // The index runs on across the backends: 0 is the system's only device, 1 and 2 are emulated
    // devices 0 and 1, and 3 is past the end.
    both.openOutput (0)->sendMessageNow (pc (1));
    both.openOutput (1)->sendMessageNow (pc (2));
    EXPECT_EQ (s1.take(), std::vector<int> { 1 });
    EXPECT_EQ (e1.take(), std::vector<int> { 2 });
    EXPECT_EQ (both.openOutput (3), nullptr);
}

TEST_F (EmulatedPair, MessagesTravelBothWaysOnlyWhileStarted)
{
    auto out = ports.openOutput (0);

    out->sendMessageNow (pc (7));
    EXPECT_EQ (device.take(), std::vector<int> { 7 });

    EXPECT_FALSE (endpoint->sendToEditor (pc (1)));      // opened, not started
    in->start();
    EXPECT_TRUE (endpoint->sendToEditor (pc (2)));
    in->stop();
    EXPECT_FALSE (endpoint->sendToEditor (pc (3)));
    in->start();
    EXPECT_TRUE (endpoint->sendToEditor (pc (4)));
    // Messages 1 and 3 met an input that was not started. They are dropped, not kept for the next
    // start.
    EXPECT_EQ (cb.programsSeen(), (std::vector<int> { 2, 4 }));
    EXPECT_TRUE (cb.sources.front() == in->getSourceHandle());
    EXPECT_FALSE (cb.sources.front().isNull());

    // A second input of the same pair gets its own handle and its own copy.
    RecordingCallback cb2;
    auto in2 = ports.openInput (0, cb2);
    in2->start();
    endpoint->sendToEditor (pc (5));
    EXPECT_EQ (cb2.programsSeen(), std::vector<int> { 5 });
    EXPECT_TRUE (cb2.sources.front() != in->getSourceHandle());

    // Once the device is gone, its ports stay silent.
    endpoint.reset();
    out->sendMessageNow (pc (9));
    EXPECT_TRUE (device.take().empty());
    EXPECT_TRUE (ports.getInputNames().isEmpty());
}

TEST_F (EmulatedPair, StopWaitsForTheCallbackInProgress)
{
    cb.holdFor = 150;
    in->start();

    std::thread pedalThread ([&] { endpoint->sendToEditor (pc (1)); });
    ASSERT_TRUE (cb.entered.wait (2000));
    // Called while the callback sleeps, so a stop that did not wait would return with finished
    // still false.
    in->stop();
    EXPECT_TRUE (cb.finished.load());       // stop returned only after the callback did
    pedalThread.join();

    // Deleting the port also waits, and nothing arrives afterwards.
    cb.finished = false;
    in->start();
    std::thread again ([&] { endpoint->sendToEditor (pc (2)); });
    ASSERT_TRUE (cb.entered.wait (2000));
    in.reset();
    EXPECT_TRUE (cb.finished.load());
    again.join();
    EXPECT_FALSE (endpoint->sendToEditor (pc (3)));
}

TEST_F (EmulatedPair, CallbacksOfOneInputNeverOverlap)
{
    in->start();

    std::vector<std::thread> senders;
    // Four threads send 200 messages each, 800 in all. The mask keeps program numbers within 0 to
    // 127: t = 3, i = 199 gives 292, sent as 36.
    for (int t = 0; t < 4; ++t)
        senders.emplace_back ([&, t] { for (int i = 0; i < 200; ++i) endpoint->sendToEditor (pc ((t * 31 + i) & 0x7F)); });
    for (auto& s : senders)
        s.join();

    EXPECT_FALSE (cb.overlapped.load());
    EXPECT_EQ (cb.programsSeen().size(), 800u);
}

TEST_F (EmulatedPair, StopFromInsideTheCallbackDoesNotWaitForItself)
{
    cb.onMessage = [&] { in->stop(); };
    in->start();

    // The message counts as delivered although the input was stopped during its callback. Only the
    // next one is refused.
    EXPECT_TRUE (endpoint->sendToEditor (pc (1)));     // returns: no self-deadlock
    EXPECT_FALSE (endpoint->sendToEditor (pc (2)));
    EXPECT_EQ (cb.programsSeen(), std::vector<int> { 1 });
}

TEST (JuceMidiPorts, ListsTheSystemDevicesAndRefusesAMissingIndex)
{
    MidiJucePorts ports;
    RecordingCallback cb;
    const auto inputs = ports.getInputNames();
    const auto outputs = ports.getOutputNames();
    // The list size is the first index without a device, so the test holds on any machine, even
    // one with no MIDI devices.
    EXPECT_EQ (ports.openInput (inputs.size(), cb), nullptr);
    EXPECT_EQ (ports.openOutput (outputs.size()), nullptr);
    EXPECT_EQ (ports.openInput (-1, cb), nullptr);
}
