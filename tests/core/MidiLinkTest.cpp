/*
 * Tests the editor's MIDI link from both ends, with scripted pedals on emulated ports on one side
 * and a recording listener on the other. What the link sends reaches a pedal, which logs it as hex
 * and lets a worker thread answer; what a pedal sends reaches the link, which decodes it and hands
 * events to the listener. Tests usually send from their own thread and look at the listener
 * straight away, and wait only where the worker answers. A test generally picks the current model
 * first, since that decides how frames are built and read and clears the earlier records.
 */
#include "core/MidiMain.h"

#include "core/EditBuf.h"
#include "core/SysExMessages.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"
#include "platform/MidiEmulatedPorts.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

using namespace T913;

namespace
{
std::string hexOf (const juce::uint8* d, int n)
{
    juce::String s;
    // Pads each byte to two digits and puts a space between bytes but not after the last, so 0xF0
    // 0x07 gives "F0 07" and whole lines can be compared as text.
    for (int i = 0; i < n; ++i)
        s << juce::String::toHexString (d[i]).paddedLeft ('0', 2).toUpperCase() << (i + 1 < n ? " " : "");
    return s.toStdString();
}
std::string hexOf (const juce::MidiMessage& m) { return hexOf (m.getRawData(), m.getRawDataSize()); }
std::string hexOf (const SysExFrame& f)        { return hexOf (f.data(), f.size); }

// The reverse of hexOf(). Nothing is checked or completed, which lets tests build frames that are
// too short or oddly padded.
juce::MidiMessage messageOf (const char* hexText)
{
    std::vector<juce::uint8> b;
    for (auto& t : juce::StringArray::fromTokens (hexText, " ", ""))
        b.push_back ((juce::uint8) t.getHexValue32());
    return juce::MidiMessage (b.data(), (int) b.size());
}

/** A scripted stand-in for a pedal: records what the editor sends (one hex line per message)
    and answers through `responder` on a thread of its own. */
class ScriptedPedal : public EmulatedMidiDevice
{
public:
    using Responder = std::function<std::vector<SysExFrame> (const juce::MidiMessage&)>;

    ScriptedPedal (EmulatedMidiPorts& ports, const juce::String& name)
    {
        endpoint = ports.registerDevice (name, *this);
        // Started in the constructor body, when every member that run() touches already exists.
        worker = std::thread ([this] { run(); });
    }

    ~ScriptedPedal() override
    {
        {
            // Changing `quit` under the lock keeps the worker from missing the wake-up between
            // testing its condition and going to sleep.
            const std::lock_guard<std::mutex> hold (lock);
            quit = true;
        }
        wake.notify_all();
        // The worker sends through `endpoint`, so it has to end before the endpoint is released.
        worker.join();
        endpoint.reset();
    }

    void handleMessageFromEditor (const juce::MidiMessage& m) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        // Logged on arrival, before any answer is made, so the log keeps the order in which the
        // link sent.
        wire.push_back (hexOf (m));
        queue.push_back (m);
        wake.notify_all();
    }

    /** Sends from the calling thread, which stands in for the pedal's own. */
    void send (const juce::MidiMessage& m)  { endpoint->sendToEditor (m); }
    void send (const SysExFrame& f)         { endpoint->sendToEditor (f.toMidiMessage()); }

    // Hands over the lines logged since the last call and empties the log, so each check sees only
    // its own traffic.
    std::vector<std::string> takeWire()
    {
        // Has to come before the lock below, because waitIdle() takes the same mutex and that
        // mutex is not recursive.
        waitIdle();
        const std::lock_guard<std::mutex> hold (lock);
        return std::exchange (wire, {});
    }

    void setResponder (Responder r)
    {
        const std::lock_guard<std::mutex> hold (lock);
        responder = std::move (r);
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> hold (lock);
        // An empty queue is not enough: while the last message is being answered it has already
        // left the queue, and only `busy` shows it. After two seconds the wait gives up without
        // reporting anything.
        idle.wait_for (hold, std::chrono::seconds (2), [this] { return queue.empty() && ! busy; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> hold (lock);

        for (;;)
        {
            wake.wait (hold, [this] { return quit || ! queue.empty(); });
            // Quitting wins over queued messages, which then stay unanswered.
            if (quit)
                return;

            auto m = queue.front();
            queue.pop_front();
            busy = true;
            // Copied under the lock, so setResponder() can install another one while this one
            // runs.
            auto r = responder;
            // Answers are sent unlocked because the link may reply by sending to this pedal again,
            // and handleMessageFromEditor() needs the same mutex.
            hold.unlock();

            if (r)
                for (auto& f : r (m))
                    endpoint->sendToEditor (f.toMidiMessage());

            hold.lock();
            busy = false;
            idle.notify_all();
        }
    }

    std::unique_ptr<EmulatedMidiPorts::Endpoint> endpoint;
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<juce::MidiMessage> queue;
    std::vector<std::string> wire;
    Responder responder;
    bool quit = false, busy = false;
    std::thread worker;
};

/** Records what the link hands over, as short texts and the events themselves. */
class RecordingListener : public MidiMainListener
{
public:
    void handleMidiEvent (std::unique_ptr<MidiRecvEv> e) override
    {
        // Built before the move, because `e` is null afterwards.
        const auto call = "event " + juce::String (e->type);
        add (call, std::move (e));
    }

    void handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv> e) override
    {
        const auto call = "otherStore " + juce::String (e->type);
        add (call, std::move (e));
    }

    void handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg> e) override { add ("otherParam", std::move (e)); }
    void handleForeignPatchSize (juce::uint32 flags, int sizeFlags) override
    {
        // Flags are written in hex and the size in decimal, so flags 0x200 with size 4 read
        // "foreign 200 4". No event goes with the text, so `calls` can be longer than `events`.
        add ("foreign " + juce::String::toHexString ((int) flags) + " " + juce::String (sizeFlags), nullptr);
    }

    bool acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> e) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        // Counts each question, whatever the answer, so a test can tell a frame that was refused
        // from one the link dropped unasked.
        ++framesAsked;
        return otherSources.count (e->source) != 0;
    }

    bool getSenderModelFlags (std::unique_ptr<MidiRecvEv> e, juce::uint32& flags) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        auto it = senderFlags.find (e->source);
        // An unlisted source is a sender of unknown model; `flags` is then left untouched.
        if (it == senderFlags.end())
            return false;
        flags = it->second;
        return true;
    }

    std::vector<std::string> takeCalls()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return std::exchange (calls, {});
    }

    // Returns the newest event and forgets the older ones together with the calls. The result is
    // null when no event is held or when the newest is of another type, so callers check it before
    // use.
    template <typename T>
    std::unique_ptr<T> takeLast()
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (events.empty())
            return {};
        std::unique_ptr<T> e (dynamic_cast<T*> (events.back().release()));
        events.clear();
        calls.clear();
        return e;
    }

    /** Waits until at least one call is recorded. */
    bool waitForCall()
    {
        // Looks at the list before sleeping, so a call recorded earlier is not missed. The lock is
        // dropped before each 10 ms wait to let add() in; 200 rounds make about two seconds.
        for (int i = 0; i < 200; ++i)
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                if (! calls.empty())
                    return true;
            }
            arrived.wait (10);
        }
        return false;
    }

    std::map<MidiSourceHandle, juce::uint32> senderFlags;
    std::map<MidiSourceHandle, int> otherSources;
    std::atomic<int> framesAsked { 0 };
    std::mutex lock;

private:
    void add (const juce::String& call, std::unique_ptr<MidiRecvEv> e)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            calls.push_back (call.toStdString());
            if (e != nullptr)
                events.push_back (std::move (e));
        }
        // Signalled after the lock is released, so the woken thread can read the list at once.
        arrived.signal();
    }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<MidiRecvEv>> events;
    juce::WaitableEvent arrived;
};

using Lines = std::vector<std::string>;

/** Two scripted pedals behind the emulated ports: the current one and another connected one. */
class MidiLink : public ::testing::Test
{
protected:
    MidiLink()
    {
        for (int i = 0; i < 2; ++i)
        {
            inputs[i] = ports.openInput (i, link);
            outputs[i] = ports.openOutput (i);
            inputs[i]->start();
        }
        // Device 0 becomes the current pedal; device 1 stays connected on its input only.
        link.setOutput (outputs[0].get(), source (0));
        // Keeps the test with a silent pedal short. The 190 ms bound in the identity test depends
        // on this value.
        link.setIdentityTimeoutMs (200);
    }

    ~MidiLink() override
    {
        // Inputs are stopped while the link and the listener still exist, since they deliver into
        // both.
        for (auto& in : inputs)
            in->stop();
    }

    MidiSourceHandle source (int i) const { return inputs[i]->getSourceHandle(); }

    /** Makes the current pedal answer identity as `modelId` (the link then talks in that model). */
    void becomeModel (int modelId, juce::uint32 flags)
    {
        pedal.send (makeIdentityReply (modelId, 0, "1.05"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ (link.getModelId(), modelId);
        listener.senderFlags[source (0)] = flags;
        // Removes the call text of the identity reply, but its event stays in the listener;
        // takeLast() therefore goes by the newest event.
        listener.takeCalls();
        pedal.takeWire();
    }

    void makeOtherConnected (juce::uint32 flags)
    {
        listener.otherSources[source (1)] = 1;
        listener.senderFlags[source (1)] = flags;
    }

    // Declaration order matters: the pedals register with `ports`, and `link` keeps pointers to
    // the listener and the reply event. Destruction runs the other way, so each user goes before
    // what it uses.
    EmulatedMidiPorts ports;
    ScriptedPedal pedal { ports, "Pedal current" };
    ScriptedPedal other { ports, "Pedal other" };
    RecordingListener listener;
    juce::WaitableEvent replyEvent;
    MidiMain link { &listener, &replyEvent };
    std::unique_ptr<MidiInputPort> inputs[2];
    std::unique_ptr<MidiOutputPort> outputs[2];
};
} // namespace

//==============================================================================
TEST_F (MidiLink, IdentityThenEditorModeFramesPrecedeEveryMessage)
{
    pedal.setResponder ([] (const juce::MidiMessage& m) {
        return isIdentityRequest (SysExView::of (m)) ? std::vector<SysExFrame> { makeIdentityReply (0x51, 0, "1.05") }
                                                     : std::vector<SysExFrame> {};
    });

    const auto start = juce::Time::getMillisecondCounter();
    link.sendEditorModeOn (true);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 190u);   // woken by the reply, not the timeout
    // The second frame already carries 51, the model from the reply, so the link waited for the
    // identity before it built the frame. With a silent pedal the same byte is 4D, the initial
    // model.
    EXPECT_EQ (pedal.takeWire(), (Lines { "F0 7E 00 06 01 F7", "F0 7D 00 51 50 F7" }));
    EXPECT_EQ (link.getModelId(), 0x51);
    EXPECT_EQ (link.getModelFlags(), kModelR6);
    EXPECT_EQ (link.getFirmwareVersion(), "1.05");
    auto id = listener.takeLast<MidiRecvIDReply>();
    ASSERT_NE (id, nullptr);
    EXPECT_EQ (id->modelId, 0x51);
    EXPECT_TRUE (id->source == source (0));

    link.requestEditBuf();
    link.sendParam (1, 2, 3);
    // Two requests give four lines, because the editor-mode frame is repeated before each. The
    // value 3 of sendParam() goes out low part first, as 03 00.
    EXPECT_EQ (pedal.takeWire(), (Lines { "F0 7D 00 51 50 F7", "F0 7D 00 51 29 F7", "F0 7D 00 51 50 F7", "F0 7D 00 51 31 01 02 03 00 F7" }));

    // The R4 family gets no editor-mode frame.
    becomeModel (0x4C, kModelR4Ko);
    link.requestEditBuf();
    EXPECT_EQ (pedal.takeWire(), Lines { "F0 7D 00 4C 29 F7" });
}

TEST_F (MidiLink, SilentPedalTimesOutAndKeepsTheModel)
{
    link.sendEditorModeOn (true);
    EXPECT_EQ (pedal.takeWire(), (Lines { "F0 7E 00 06 01 F7", "F0 7D 00 4D 50 F7" }));
    EXPECT_EQ (link.getModelId(), MidiMain::kInitialModelId);
    EXPECT_TRUE (listener.takeCalls().empty());

    // An identity reply of an unknown model changes nothing.
    pedal.send (messageOf ("F0 7E 00 06 02 7D 52 00 00 00 31 2E 30 30 F7"));
    EXPECT_EQ (link.getModelId(), MidiMain::kInitialModelId);
    EXPECT_TRUE (listener.takeCalls().empty());
}

TEST_F (MidiLink, EditBufferAnsweredAndSent)
{
    becomeModel (0x55, kModelR9);
    EditBuf sent;
    sent.grid[0][0] = 1;
    sent.grid[8][1] = 200;
    sent.grid[10][8] = 300;
    sent.name = "Road";
    // `sent` is captured by value: the responder runs on the pedal's thread, and the resize
    // further down must not reach it.
    pedal.setResponder ([sent] (const juce::MidiMessage& m) {
        auto v = SysExView::of (m);
        return v.command() == SysEx::kRequestEditBuf ? std::vector<SysExFrame> { makeEditBufFrame (0x55, sent) }
                                                     : std::vector<SysExFrame> {};
    });

    link.requestEditBuf();
    // The answer comes from the pedal's worker, so the event may not be there yet when
    // requestEditBuf() returns.
    ASSERT_TRUE (listener.waitForCall());
    auto e = listener.takeLast<MidiRecvEditBuf>();
    ASSERT_NE (e, nullptr);
    // The decoded buffer has the grid size of its model, so the expected one gets the same size
    // before the comparison.
    sent.setGridSize (12, 11);
    EXPECT_TRUE (e->editBuf == sent);

    pedal.takeWire();
    link.sendEditBuf (sent);
    const auto wire = pedal.takeWire();
    ASSERT_EQ (wire.size(), 2u);
    EXPECT_EQ (wire[1], hexOf (makeEditBufFrame (0x55, sent)));
}

TEST_F (MidiLink, EditBufferOfAnotherSizeIsNeverDecoded)
{
    becomeModel (0x59, kModelR6v2);
    EditBuf e;
    pedal.send (makeEditBufFrame (0x51, e).toMidiMessage());           // an R6-size block...
    auto r6Size = makeEditBufFrame (0x51, e);
    // Byte 3 of a frame is the model id. The first frame names another model and becomes an event;
    // this one names the current model but has the wrong length, so it is reported as foreign.
    r6Size.bytes[3] = 0x59;                                             // ...from the R6v2
    pedal.send (r6Size);
    EXPECT_EQ (listener.takeCalls(), (Lines { "event 11", "foreign 200 4" }));

    becomeModel (0x51, kModelR6);
    auto shortFrame = makeEditBufFrame (0x51, e);
    // The last payload byte becomes the end byte and the old end is cut off, leaving a well-formed
    // frame that is one byte short.
    shortFrame.bytes[(size_t) shortFrame.size - 2] = 0xF7;              // 60 payload bytes
    --shortFrame.size;
    pedal.send (shortFrame);
    EXPECT_TRUE (listener.takeCalls().empty());
    // The short block yields no event; instead the link asks for the edit buffer again.
    EXPECT_EQ (pedal.takeWire(), (Lines { "F0 7D 00 51 50 F7", "F0 7D 00 51 29 F7" }));
}

TEST_F (MidiLink, StoredPatchChecksumAndSlotBounds)
{
    becomeModel (0x51, kModelR6);
    EditBuf e;
    e.grid[3][4] = 5;
    e.name = "Stored";
    pedal.send (makePatchDumpFrame (0x51, 42, e));
    auto dat = listener.takeLast<MidiRecvPatchDat>();
    ASSERT_NE (dat, nullptr);
    EXPECT_EQ (dat->patch.slot, 42);
    EXPECT_EQ (dat->patch.editBuf.grid[3][4], 5);
    EXPECT_EQ (dat->patch.editBuf.name, "Stored");
    EXPECT_EQ (dat->patch.editBuf.moduleCount, 5);

    auto bad = makePatchDumpFrame (0x51, 42, e);
    bad.bytes[(size_t) bad.size - 6] ^= 0x01;                          // c0
    pedal.send (bad);
    auto resp = listener.takeLast<MidiRecvRespondence>();
    ASSERT_NE (resp, nullptr);
    // A patch with a wrong checksum reaches the listener as a respondence with status 8 instead of
    // as patch data.
    EXPECT_EQ (resp->status, 8);

    auto truncated = makePatchDumpFrame (0x51, 42, e);
    // Moves the end byte two places forward, so the frame still closes properly and only its
    // length is wrong.
    truncated.bytes[(size_t) truncated.size - 3] = 0xF7;
    truncated.size -= 2;
    pedal.send (truncated);
    pedal.send (makePatchDumpFrame (0x51, 120, e));                    // no slot 120 on an R6
    EXPECT_TRUE (listener.takeCalls().empty());
}

TEST_F (MidiLink, ShortRepliesBecomeEvents)
{
    becomeModel (0x4D, kModelR48Ko);
    pedal.send (makeAckFrame (0x4D, 3));
    auto ack = listener.takeLast<MidiRecvRespondence>();
    ASSERT_NE (ack, nullptr);
    EXPECT_EQ (ack->status, 3);

    pedal.send (makePatchCountFrame (0x4D, 100));
    auto count = listener.takeLast<MidiRecvPatchDatInfo>();
    ASSERT_NE (count, nullptr);
    EXPECT_EQ (count->count, 100);

    // Clears any signal left from becomeModel(), so the check below can pass only through the mode
    // word frame.
    replyEvent.reset();
    // 0x880 is 0x800 plus 0x80: bit 0x80 is set and bit 0x100 is clear, as the two queries below
    // expect.
    pedal.send (makeModeWordFrame (0x4D, 0x880));
    auto mode = listener.takeLast<MidiRecvCurrentModeReply>();
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->flag, 1);
    EXPECT_EQ (link.getModeWord(), 0x880u);
    EXPECT_TRUE (link.isModeBit80());
    EXPECT_FALSE (link.isModeBit100());
    EXPECT_TRUE (replyEvent.wait (0));

    becomeModel (0x51, kModelR6);
    pedal.send (makeModeWordFrame (0x51, 0x800));
    mode = listener.takeLast<MidiRecvCurrentModeReply>();
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->flag, 0);                                         // only the R4 family reports it

    // Frames one byte too short give nothing; padded ones are read at their fixed positions.
    pedal.send (messageOf ("F0 7D 00 51 00 F7"));
    pedal.send (messageOf ("F0 7D 00 51 17 00 00 00 00 F7"));
    pedal.send (messageOf ("F0 7D 00 51 06 64 F7"));
    EXPECT_TRUE (listener.takeCalls().empty());
    // The status is the byte right after the command, here 04, and the extra 00 is ignored. The
    // same holds for the count below, where hex 64 is 100.
    pedal.send (messageOf ("F0 7D 00 51 00 04 00 F7"));
    ack = listener.takeLast<MidiRecvRespondence>();
    ASSERT_NE (ack, nullptr);
    EXPECT_EQ (ack->status, 4);
    pedal.send (messageOf ("F0 7D 00 51 06 64 00 00 F7"));
    count = listener.takeLast<MidiRecvPatchDatInfo>();
    ASSERT_NE (count, nullptr);
    EXPECT_EQ (count->count, 100);

    // Longer than any frame of the protocol: not even looked at.
    std::vector<juce::uint8> huge (400, 0x00);
    // Start, header, model and end bytes are all valid, so only the length of 400 can be the
    // reason for dropping it.
    huge.front() = 0xF0; huge[1] = 0x7D; huge[3] = 0x51; huge.back() = 0xF7;
    listener.framesAsked = 0;
    pedal.send (juce::MidiMessage (huge.data(), (int) huge.size()));
    EXPECT_TRUE (listener.takeCalls().empty());
    EXPECT_EQ (listener.framesAsked.load(), 0);
}

TEST_F (MidiLink, AnAcknowledgeIsTheOldestAnswerOwedAndOnlyAStoresSaysSo)
{
    becomeModel (0x51, kModelR6);
    // Sends acknowledges one at a time and notes for each whether it answered a store. Each is
    // taken before the next is sent, because takeLast() would drop the older ones.
    const auto answers = [this] (int count)
    {
        std::vector<bool> store;
        for (int i = 0; i < count; ++i)
        {
            pedal.send (makeAckFrame (0x51, 0));
            auto ack = listener.takeLast<MidiRecvRespondence>();
            store.push_back (ack != nullptr && ack->answersStore);
        }
        return store;
    };

    // The answers come in the order of the requests: the swap's first, then the store's.
    link.swapPatches (1, 2);
    link.storePatch (4);
    link.beginWrite();
    EXPECT_EQ (answers (3), std::vector<bool> ({ false, true, false }));
    EXPECT_EQ (answers (1), std::vector<bool> ({ false })) << "an acknowledge nobody is owed";

    // Another pedal owes nothing of what this one was asked.
    link.storePatch (5);
    // Switching the output away and back clears what was owed, so the acknowledge below no longer
    // belongs to the store of slot 5.
    link.setOutput (outputs[1].get(), source (1));
    link.setOutput (outputs[0].get(), source (0));
    EXPECT_EQ (answers (1), std::vector<bool> ({ false }));

    // An answer owed longer than the longest wait for one is given up.
    ScopedTimeouts shorter;
    Timeouts::get().storeReplyMs = 50;
    link.writePatch (PatchDumpData (kModelR6));
    const auto given = juce::Time::getMillisecondCounter();
    pedal.takeWire();
    while (juce::Time::getMillisecondCounter() - given <= 60)
        juce::Thread::sleep (1);
    // By now the writePatch() answer is over 50 ms late and forgotten, so the acknowledge goes to
    // this store. Were it still owed, it would come first and the result would be false.
    link.storePatch (6);
    EXPECT_EQ (answers (1), std::vector<bool> ({ true }));
}

TEST_F (MidiLink, GlobalBlock)
{
    becomeModel (0x55, kModelR9);
    GlobalSetting g (kModelR9);
    // Alternating 0 and 1 makes a block read one place off differ from the original.
    for (int i = 0; i < 25; ++i)
        g.setValue (i, i % 2);
    pedal.send (makeGlobalFrame (0x55, g));
    auto ev = listener.takeLast<MidiRechGlobalSetting>();
    ASSERT_NE (ev, nullptr);
    EXPECT_EQ (ev->setting.getNumValues(), 25);
    EXPECT_TRUE (ev->setting == g);
}

TEST_F (MidiLink, ParameterChangesStayInsideTheGridAndWithTheirPedal)
{
    becomeModel (0x51, kModelR6);
    makeOtherConnected (kModelR9);

    // 300 does not fit in one 7-bit data byte, so both value bytes have to be combined correctly.
    pedal.send (makeParamChangeFrame (0x51, 2, 5, 300));
    auto p = listener.takeLast<MidiRecvPrmChg>();
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->module, 2);
    EXPECT_EQ (p->parameter, 5);
    EXPECT_EQ (p->value, 300);

    // Module 32, parameter 40 and, from the other pedal, module 33 each fall outside the grid, and
    // the frame is dropped instead of being indexed.
    pedal.send (makeParamChangeFrame (0x51, 32, 0, 1));
    pedal.send (makeParamChangeFrame (0x51, 0, 40, 1));
    other.send (makeParamChangeFrame (0x55, 33, 1, 1));
    EXPECT_TRUE (listener.takeCalls().empty());

    other.send (makeParamChangeFrame (0x55, 9, 3, 7));
    EXPECT_EQ (listener.takeCalls(), Lines { "otherParam" });
    other.send (makeAckFrame (0x55, 0));                               // anything else from it is dropped
    EXPECT_TRUE (listener.takeCalls().empty());
}

TEST_F (MidiLink, StoreAndSwapAreDecodedWithTheFramesOwnModel)
{
    becomeModel (0x51, kModelR6);
    makeOtherConnected (kModelR9);

    // Slot 296 does not exist on the current R6, so the frame gets through only if it is read with
    // the sender's R9 layout.
    other.send (makeStoreFrame (0x55, 296));
    auto store = listener.takeLast<MidiRechPatchStore>();
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->slot, 296);
    EXPECT_TRUE (store->source == source (1));

    other.send (makeSwapFrame (0x55, 5, 295));
    auto swap = listener.takeLast<MidiRechPatchSwap>();
    ASSERT_NE (swap, nullptr);
    EXPECT_EQ (swap->slotA, 5);
    EXPECT_EQ (swap->slotB, 295);

    pedal.send (messageOf ("F0 7D 00 51 32 01 05 06 07 F7"));
    auto own = listener.takeLast<MidiRechPatchStore>();
    ASSERT_NE (own, nullptr);
    // On an R6 the last byte alone is the slot; the two before it are passed on as they came.
    EXPECT_EQ (own->slot, 7);
    EXPECT_EQ (own->rawS0, 5);
    EXPECT_EQ (own->rawS1, 6);

    // Slots outside the memory of the frame's model are not reported.
    pedal.send (messageOf ("F0 7D 00 51 32 01 00 00 64 F7"));
    // An R9 slot is three times the middle byte plus the last one. Hex 62 and 02 give 98 * 3 + 2 =
    // 296, while 63 and 00 here give 297, one too many. On the R6 above, hex 64 is slot 100, also
    // out of range.
    other.send (messageOf ("F0 7D 00 55 32 01 00 63 00 F7"));
    EXPECT_TRUE (listener.takeCalls().empty());
}

TEST_F (MidiLink, AnotherModelsFrameFromTheCurrentInput)
{
    becomeModel (0x51, kModelR6);
    pedal.send (makeAckFrame (0x59, 0));
    auto ev = listener.takeLast<MidiRecvFromNotCurrent>();
    ASSERT_NE (ev, nullptr);
    EXPECT_EQ (ev->command, 0x00);
}

TEST_F (MidiLink, BankIsKeptPerInput)
{
    becomeModel (0x4D, kModelR48Ko);
    // Only the model flags are set, not `otherSources`: bank and program changes from the second
    // input count without that entry.
    listener.senderFlags[source (1)] = kModelR4Ko;

    // The two pedals' bank messages are interleaved on purpose; a single shared bank would give
    // the first program change 9 instead of 2.
    pedal.send (juce::MidiMessage::controllerEvent (1, 0, 2));
    other.send (juce::MidiMessage::controllerEvent (1, 0, 9));
    pedal.send (juce::MidiMessage::programChange (1, 5));
    auto pc = listener.takeLast<MidiRechPatchChg>();
    ASSERT_NE (pc, nullptr);
    EXPECT_EQ (pc->bank, 2);
    EXPECT_EQ (pc->program, 5);
    other.send (juce::MidiMessage::programChange (1, 1));
    pc = listener.takeLast<MidiRechPatchChg>();
    ASSERT_NE (pc, nullptr);
    EXPECT_EQ (pc->bank, 9);

    // A change of output resets the bank of the pedal behind the new output only.
    link.setOutput (outputs[1].get(), source (1));
    EXPECT_EQ (link.getBank (source (0)), 2);
    EXPECT_EQ (link.getBank (source (1)), 0);
    link.setOutput (outputs[0].get(), source (0));
    pedal.send (juce::MidiMessage::programChange (1, 5));
    pc = listener.takeLast<MidiRechPatchChg>();
    ASSERT_NE (pc, nullptr);
    EXPECT_EQ (pc->bank, 0);
}

TEST_F (MidiLink, BankRuleByTheSendersModel)
{
    struct Case { const char* name; juce::uint32 flags; int controller; int value; int bank; };
    // Flags from the R4 family take the bank from controller 0, the R9 takes it from controller
    // 32, and an R6 or unknown sender from neither. A zero in `flags` means that the listener does
    // not know the sender.
    const Case cases[] = {
        { "r4_cc0", kModelR48Ko, 0, 2, 2 },
        { "r4_cc32", kModelR48Ko, 32, 4, 0 },
        { "r9_cc32", kModelR9, 32, 7, 7 },
        { "r9_cc0", kModelR9, 0, 3, 0 },
        { "r6_cc0", kModelR6, 0, 3, 0 },
        { "unknown_cc32", 0, 32, 5, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Taking the output away and setting it again resets the bank, so no case inherits the one
        // before.
        link.setOutput (nullptr);
        link.setOutput (outputs[0].get(), source (0));
        listener.senderFlags.erase (source (0));
        if (c.flags != 0)
            listener.senderFlags[source (0)] = c.flags;
        pedal.send (juce::MidiMessage::controllerEvent (1, c.controller, c.value));
        pedal.send (juce::MidiMessage::programChange (1, 1));
        auto pc = listener.takeLast<MidiRechPatchChg>();
        ASSERT_NE (pc, nullptr);
        EXPECT_EQ (pc->bank, c.bank);
        EXPECT_EQ (pc->program, 1);
    }

    // From an R9: controller 32 = 7 then controller 0 leaves the bank at 7.
    listener.senderFlags[source (0)] = kModelR9;
    pedal.send (juce::MidiMessage::controllerEvent (1, 32, 7));
    pedal.send (juce::MidiMessage::controllerEvent (1, 0, 4));
    pedal.send (juce::MidiMessage::programChange (1, 1));
    auto pc = listener.takeLast<MidiRechPatchChg>();
    ASSERT_NE (pc, nullptr);
    EXPECT_EQ (pc->bank, 7);
}

TEST_F (MidiLink, SendersPutTheDocumentedBytesOnTheWire)
{
    becomeModel (0x55, kModelR9);
    const std::string on = "F0 7D 00 55 50 F7";
    EditBuf e;
    PatchDumpData patch (kModelR9);
    patch.slot = 296;

    link.beginWrite();
    link.writePatch (patch);
    link.endWrite();
    link.requestPatch (296, 1);
    link.storePatch (4);
    link.swapPatches (1, 2);
    // The R9 slot is split as 98 * 3 + 2: controller 32 carries 98 (hex 62) and the program change
    // carries 2. The three messages share one editor-mode frame.
    link.selectPatch (296, 0);
    link.requestModeWord();
    link.requestPatchInfo();
    link.sendCC75Off();
    link.sendProgram127();
    link.sendSysEx33();
    link.sendSysEx2B();
    EXPECT_EQ (pedal.takeWire(), (Lines {
        on, "F0 7D 00 55 05 F7",
        on, hexOf (makePatchDumpFrame (0x55, 296, patch.editBuf)),
        on, "F0 7D 00 55 04 F7",
        on, "F0 7D 00 55 09 00 62 02 F7",
        on, "F0 7D 00 55 32 01 00 01 01 00 00 00 00 00 F7",
        on, "F0 7D 00 55 32 02 00 00 01 00 00 02 00 00 F7",
        on, "B0 00 00", "B0 20 62", "C0 02",
        on, "F0 7D 00 55 16 F7",
        on, "F0 7D 00 55 07 F7",
        on, "B0 4B 00",
        on, "C0 7F",
        on, "F0 7D 00 55 33 F7",
        on, "F0 7D 00 55 2B F7" }));

    becomeModel (0x4D, kModelR48Ko);
    // Here the second argument is the bank, sent on controller 0, and slot 42 goes out whole as
    // program 2A. No editor-mode frame comes before it.
    link.selectPatch (42, 3);
    link.sendCC75On();
    link.sendEditorModeOff();
    EXPECT_EQ (pedal.takeWire(), (Lines { "B0 00 03", "B0 14 00", "C0 2A", "B0 4B 7F", "F0 7D 00 4D 51 F7" }));
}

TEST_F (MidiLink, EditorModeOffNeverAddressesNoModel)
{
    // Neither value yields a model id, so no frame is built at all.
    link.sendEditorModeOffForModel (0);
    link.sendEditorModeOffForModel (0x400);
    EXPECT_TRUE (pedal.takeWire().empty());

    link.sendEditorModeOffForModel (kModelR9);
    // A set of flags gives one frame per model in it, here 5B and then 5A. The ids come from the
    // argument and not from the link's current model.
    link.sendEditorModeOffForModel (kModelsR6v2);
    EXPECT_EQ (pedal.takeWire(), (Lines { "F0 7D 00 55 51 F7", "F0 7D 00 5B 51 F7", "F0 7D 00 5A 51 F7" }));

    // Without an output nothing is sent at all.
    becomeModel (0x51, kModelR6);
    link.setOutput (nullptr);
    link.requestEditBuf();
    link.selectPatch (1, 1);
    link.requestIdentity();
    EXPECT_TRUE (pedal.takeWire().empty());
}

TEST (MidiLinkWithoutListener, DropsEverything)
{
    // Every kind of message a pedal sends, each of which changes the link's state or signals
    // the reply event when a listener is there.
    juce::WaitableEvent replyEvent;
    MidiMain link (nullptr, &replyEvent);
    // Never receives a message, so it supplies the starting values to compare with.
    const MidiMain fresh (nullptr, nullptr);
    const int id = 0x51;
    EditBuf editBuf;

    // The identity reply comes first because the frames after it carry the same model id and would
    // be current ones if it took effect. The mode word 0x1380 is 0x1000 + 0x200 + 0x100 + 0x80, so
    // it would set all four bits queried below.
    const juce::MidiMessage messages[] = {
        makeIdentityReply (id, 0, "1.00").toMidiMessage(),
        makeModeWordFrame (id, 0x1380).toMidiMessage(),
        makeParamChangeFrame (id, 1, 2, 3).toMidiMessage(),
        makePatchDumpFrame (id, 4, editBuf).toMidiMessage(),
        makeEditBufFrame (id, editBuf).toMidiMessage(),
        makeStoreFrame (id, 5).toMidiMessage(),
        makeSwapFrame (id, 1, 2).toMidiMessage(),
        makeAckFrame (id, 0).toMidiMessage(),
        makePatchCountFrame (id, 100).toMidiMessage(),
        juce::MidiMessage::controllerEvent (1, 0, 7),
        juce::MidiMessage::controllerEvent (1, 0x20, 2),
        juce::MidiMessage::programChange (1, 9),
    };

    for (auto& m : messages)
        link.handleIncomingMidiMessage ({}, m);

    EXPECT_EQ (link.getModelId(), MidiMain::kInitialModelId);
    EXPECT_EQ (link.getModelFlags(), fresh.getModelFlags());
    EXPECT_EQ (link.getFirmwareVersion(), fresh.getFirmwareVersion());
    EXPECT_EQ (link.getModeWord(), 0u);
    EXPECT_FALSE (link.isModeBit80() || link.isModeBit100() || link.isModeBit200() || link.isModeBit1000());
    EXPECT_EQ (link.getBank ({}), fresh.getBank ({}));
    EXPECT_FALSE (replyEvent.wait (0));
}

// The identity reply stores a pedal's firmware text on the MIDI input thread while the message
// thread reads it (title bar, firmware checks): the two must never see half an assignment.
TEST (MidiDeviceDataFirmware, WrittenOnOneThreadReadOnAnother)
{
    MidiDeviceData connection (nullptr, nullptr, kModelR6);
    std::atomic<bool> done { false };
    std::atomic<int> bad { 0 };

    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto text = connection.getFirmwareVersion();
            // Each text written begins with "firmware ", so another beginning means a broken read.
            // Empty is allowed, as the reader may run before the first write.
            if (text.isNotEmpty() && ! text.startsWith ("firmware "))
                ++bad;
        }
    });

    // JUCE strings share counted storage, and each assignment lets go of the previous text. Many
    // quick rewrites raise the chance of catching a reader that copies it at that moment.
    for (int i = 0; i < 300000; ++i)
        connection.setFirmwareVersion ("firmware " + juce::String (i));

    done = true;
    // Joined before the count is checked, so the reader's last comparison is included.
    reader.join();
    EXPECT_EQ (bad.load(), 0);
}
