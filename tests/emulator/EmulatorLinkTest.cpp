// The MIDI link and the emulated pedals talking through the port layer: every request the link
// sends gets the event the protocol says, and every scripted fault the event or error that the
// link makes of it.
#include "emulator/EmulatedPedals.h"
#include "core/MidiMain.h"
#include "core/PatchBitLayout.h"
#include "base/ModelTables.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace T913;

namespace
{
/** The controller's side of the link for tests: keeps every event, knows which inputs belong to
    the current pedal and to other connected pedals. Called on the pedals' threads. */
class RecordingListener : public MidiMainListener
{
public:
    // Events go into one of two lists: those from this handler into `events`, those from the two
    // other-device handlers into `otherEvents`. take() picks the list by its fromOther argument,
    // which lets a test check the route an event took as well as its content.
    void handleMidiEvent (std::unique_ptr<MidiRecvEv> event) override               { keep (std::move (event)); }
    void handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv> event) override     { keep (std::move (event), true); }
    void handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg> event) override { keep (std::move (event), true); }

    // Answers whether the sender was registered with addOther. The event passed in is not kept and
    // ends with this call.
    bool acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> event) override
    {
        const juce::ScopedLock sl (lock);
        return findOther (event->source) != nullptr;
    }

    // The result is true for the current pedal alone. For another registered pedal `flags` is
    // filled in but the result is false, and for an unknown source `flags` keeps what the caller
    // put there.
    bool getSenderModelFlags (std::unique_ptr<MidiRecvEv> event, juce::uint32& flags) override
    {
        const juce::ScopedLock sl (lock);
        if (event->source == current)
        {
            flags = currentFlags;
            return true;
        }
        if (auto* other = findOther (event->source))
            flags = *other;
        return false;
    }

    void handleForeignPatchSize (juce::uint32 flags, int sizeFlags) override
    {
        const juce::ScopedLock sl (lock);
        // Kept apart from the events, as there is no event object to store; tests read the list
        // with getForeignSizes once the pedals are idle.
        foreignSizes.push_back ({ flags, sizeFlags });
        arrived.signal();
    }

    void setCurrent (MidiSourceHandle source, juce::uint32 flags)
    {
        // The handlers read these values on the pedals' threads while the test sets them on its
        // own, hence the lock.
        const juce::ScopedLock sl (lock);
        current = source;
        currentFlags = flags;
    }

    void addOther (MidiSourceHandle source, juce::uint32 flags)
    {
        const juce::ScopedLock sl (lock);
        others.push_back ({ source, flags });
    }

    /** The first kept event of the type (for the current pedal, or from another one), removed
        from the record; null when none arrives in time. */
    template <typename Event>
    std::unique_ptr<Event> take (int type, bool fromOther = false, int timeoutMs = 2000)
    {
        auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        for (;;)
        {
            {
                // The lock covers the scan but not the wait below. If it were held while waiting,
                // keep() could not add the event that is being waited for.
                const juce::ScopedLock sl (lock);
                auto& list = fromOther ? otherEvents : events;
                for (auto it = list.begin(); it != list.end(); ++it)
                {
                    if ((*it)->type == type)
                    {
                        // An event with the right type number but another class gives null at
                        // once, without waiting on, and stays in the list.
                        auto* typed = dynamic_cast<Event*> (it->get());
                        if (typed == nullptr)
                            return {};
                        // Ownership moves to the returned pointer. The list entry has to let go of
                        // the event first, or erasing it would delete the object just handed out.
                        it->release();
                        list.erase (it);
                        return std::unique_ptr<Event> (typed);
                    }
                }
            }
            auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return {};
            // Waits for the time that is left, not the full timeout again. A signal that comes
            // between the scan and this line is not lost, because the event stays signalled until
            // a wait consumes it. Signals for other types merely cause another scan.
            arrived.wait ((double) (end - now));
        }
    }

    // Counts what is in the current pedal's list at this moment, without waiting and without the
    // events that take() has removed. Callers first let the pedals become idle or wait for
    // something that arrives later.
    int count (int type)
    {
        const juce::ScopedLock sl (lock);
        int n = 0;
        for (auto& e : events)
            n += e->type == type ? 1 : 0;
        return n;
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        events.clear();
        otherEvents.clear();
        foreignSizes.clear();
    }

    std::vector<std::pair<juce::uint32, int>> getForeignSizes()
    {
        const juce::ScopedLock sl (lock);
        return foreignSizes;
    }

private:
    void keep (std::unique_ptr<MidiRecvEv> event, bool fromOther = false)
    {
        {
            // The lock is released before the signal, so a thread woken in take() can scan the
            // list without first waiting for this one.
            const juce::ScopedLock sl (lock);
            (fromOther ? otherEvents : events).push_back (std::move (event));
        }
        arrived.signal();
    }

    juce::CriticalSection lock;
    juce::WaitableEvent arrived;
    std::vector<std::unique_ptr<MidiRecvEv>> events, otherEvents;
    std::vector<std::pair<juce::uint32, int>> foreignSizes;
    MidiSourceHandle current;
    juce::uint32 currentFlags = 0;
    std::vector<std::pair<MidiSourceHandle, juce::uint32>> others;

    // The caller must hold the lock. The pointer leads into the vector and is valid only until the
    // next addOther, so it should not be kept beyond the locked section.
    const juce::uint32* findOther (MidiSourceHandle source) const
    {
        for (auto& o : others)
            if (o.first == source)
                return &o.second;
        return nullptr;
    }
};
} // namespace

namespace
{
/** A link with its listener and emulated pedals on one port set. The first pedal added is the
    current one; the others count as further connected pedals. */
struct LinkRig
{
    // Members are destroyed in reverse order: the output and input ports close before the pedal
    // they are connected to goes away.
    struct Connection
    {
        std::unique_ptr<EmulatedPedal> pedal;
        std::unique_ptr<MidiInputPort> input;
        std::unique_ptr<MidiOutputPort> output;
    };

    LinkRig()
    {
        // A silent pedal holds up the greeting for this long. The tests of silence and lateness
        // are built around it: a delay of 600 ms falls after the wait, and 250 ms is their lower
        // bound for having waited.
        link.setIdentityTimeoutMs (300);
    }

    ~LinkRig()
    {
        // The link must drop its pointer to the output before the port is destroyed, and the
        // inputs are stopped so that no pedal thread calls into the link while the rig is being
        // taken down.
        link.setOutput (nullptr);
        for (auto& c : connections)
            c->input->stop();
    }

    EmulatedPedal& add (const juce::String& model)
    {
        auto c = std::make_unique<Connection>();
        c->pedal = createEmulatedPedal (model);
        // The number is the pedal's index in `connections`, taken before it is added: the first is
        // "Pedal 0". Since the names are unique, the port indices can be looked up by name.
        auto name = "Pedal " + juce::String ((int) connections.size());
        c->pedal->attach (ports, name);
        c->input = ports.openInput (ports.getInputNames().indexOf (name), link);
        c->output = ports.openOutput (ports.getOutputNames().indexOf (name));
        c->input->start();

        auto source = c->input->getSourceHandle();
        // The listener has to know the source of each pedal, or it could not tell the link whether
        // a frame comes from the current pedal, another connected one or a stranger.
        if (connections.empty())
            listener.setCurrent (source, c->pedal->getModelFlags());
        else
            listener.addOther (source, c->pedal->getModelFlags());

        connections.push_back (std::move (c));
        return *connections.back()->pedal;
    }

    /** Selects the pedal's output and greets it as the controller does (editor mode on with
        identity request). */
    void select (int index = 0)
    {
        auto& c = *connections[(size_t) index];
        // The source handle goes with the output so that the link knows which input the answers
        // will come from. The greeting then blocks until the identity reply arrives or its timeout
        // has passed.
        link.setOutput (c.output.get(), c.input->getSourceHandle());
        link.sendEditorModeOn (true);
    }

    /** Adds a pedal, selects it and forgets the greeting's events. */
    EmulatedPedal& connect (const juce::String& model)
    {
        auto& p = add (model);
        select ((int) connections.size() - 1);
        // The pedals must be idle before the record is cleared, otherwise a late event of the
        // greeting could land in it and be taken for the answer to the test's own request.
        settle();
        listener.clear();
        return p;
    }

    EmulatedPedal& pedal (int index = 0)          { return *connections[(size_t) index]->pedal; }
    MidiSourceHandle source (int index = 0)       { return connections[(size_t) index]->input->getSourceHandle(); }

    // Waits for each pedal in turn, up to 3 seconds. A pedal that stays busy makes the test fail
    // but does not end it.
    void settle()
    {
        for (auto& c : connections)
            EXPECT_TRUE (c->pedal->waitUntilIdle (3000));
    }

    /** Lines of the pedal's frame log that end with the bytes. */
    int loggedCount (const juce::String& direction, const juce::String& bytes, int index = 0)
    {
        // Compares the end of the line, so neither the time nor the model name matters. The bytes
        // are written as the log writes them, two hexadecimal digits each with spaces between.
        int n = 0;
        for (auto& line : pedal (index).getFrameLog().getLines())
            n += line.endsWith (" " + direction + " " + bytes) ? 1 : 0;
        return n;
    }

    // The order of declaration matters. `connections` comes last and is destroyed first, while the
    // link, the listener and the port set still exist; the link in turn goes before the listener
    // and the reply event it points to.
    EmulatedMidiPorts ports;
    RecordingListener listener;
    juce::WaitableEvent reply;
    MidiMain link { &listener, &reply };
    std::vector<std::unique_ptr<Connection>> connections;
};

EditBuf namedPatchOf (EmulatedPedal& pedal, const juce::String& name)
{
    // Starting from one of the pedal's own patches gives a buffer that suits its model. The
    // changed name is what the tests recognise it by.
    auto buffer = pedal.getPatch (0);
    buffer.name = name;
    return buffer;
}

// The result supplies the test parameters, so a model added to the emulator's table is run through
// the whole contract without a change here. The pointers are used until the tests end, so the
// names must live that long.
std::vector<const char*> everyModelName()
{
    std::vector<const char*> all;
    for (auto& m : getEmulatedModels())
        all.push_back (m.name);
    return all;
}
} // namespace

//==============================================================================
// The contract every model keeps with the link.
class LinkWithEveryModel : public ::testing::TestWithParam<const char*>
{
protected:
    const EmulatedModelInfo& model() const { return *findEmulatedModel (GetParam()); }
    EmulatedPedal& connect() { return rig.connect (GetParam()); }
    // kModelsR4 covers a family, so one set bit in common is enough. The differences between
    // models in these tests are picked by this and isR9.
    bool isR4() const { return (model().modelFlags & kModelsR4) != 0; }
    bool isR9() const { return (model().modelFlags & kModelR9) != 0; }

    LinkRig rig;
};

TEST_P (LinkWithEveryModel, IdentityGivesModelAndFirmware)
{
    // Adds and selects by hand instead of using connect(), which would clear the identity event
    // this test is waiting for.
    rig.add (GetParam());
    rig.select();

    auto reply = rig.listener.take<MidiRecvIDReply> (MidiRecvEv::kIDReply);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->modelId, model().modelId);
    EXPECT_EQ (reply->source, rig.source());
    EXPECT_EQ (rig.link.getModelId(), model().modelId);
    EXPECT_EQ (rig.link.getModelFlags(), model().modelFlags);
    EXPECT_EQ (rig.link.getFirmwareVersion(), model().firmware);

    // the greeting's 0x50 follows the reply, with the identifier the reply gave
    rig.settle();
    EXPECT_TRUE (rig.pedal().isEditorModeOn());
}

TEST_P (LinkWithEveryModel, EditBufferBothWays)
{
    auto& pedal = connect();
    pedal.setEditBuf (namedPatchOf (pedal, "Pedal"));

    rig.link.requestEditBuf();
    auto dump = rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf);
    ASSERT_NE (dump, nullptr);
    EXPECT_EQ (dump->editBuf, pedal.getEditBuf());
    EXPECT_EQ (dump->editBuf.name, "Pedal");

    // The test sees no event for this direction, so it waits until the pedal is idle before
    // reading the buffer back.
    rig.link.sendEditBuf (namedPatchOf (pedal, "Editor"));
    rig.settle();
    EXPECT_EQ (pedal.getEditBuf().name, "Editor");
}

TEST_P (LinkWithEveryModel, PatchCountAndStoredPatch)
{
    auto& pedal = connect();
    // The highest slot is the harder case: on an R9 it is 296, which does not fit in a single
    // 7-bit data byte.
    auto last = pedal.getPatchCount() - 1;
    ASSERT_TRUE (pedal.setPatch (last, namedPatchOf (pedal, "Last")));

    rig.link.requestPatchInfo();
    auto info = rig.listener.take<MidiRecvPatchDatInfo> (MidiRecvEv::kPatchDatInfo);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->count, isR9() ? 297 : 100);

    rig.link.requestPatch (last, 0);
    auto dump = rig.listener.take<MidiRecvPatchDat> (MidiRecvEv::kPatchDat);
    ASSERT_NE (dump, nullptr);
    EXPECT_EQ (dump->patch.slot, last);
    EXPECT_EQ (dump->patch.editBuf, pedal.getPatch (last));
}

// Firmware that pads each reply by a byte: the pedal is still found, and its edit buffer, its
// patches and its own reports are read.
TEST_P (LinkWithEveryModel, PaddedRepliesAreStillRead)
{
    auto& pedal = rig.add (GetParam());
    // The fault is set before the greeting, so the identity reply is padded as well. Set
    // afterwards, the test would miss whether such a pedal can be found at all.
    pedal.addFault (EmulatorFault::padded());
    rig.select();
    ASSERT_NE (rig.listener.take<MidiRecvIDReply> (MidiRecvEv::kIDReply), nullptr);
    EXPECT_EQ (rig.link.getModelId(), model().modelId);
    EXPECT_EQ (rig.link.getFirmwareVersion(), model().firmware);
    rig.settle();
    rig.listener.clear();

    pedal.setEditBuf (namedPatchOf (pedal, "Padded"));
    rig.link.requestEditBuf();
    auto edit = rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf);
    ASSERT_NE (edit, nullptr);
    EXPECT_EQ (edit->editBuf, pedal.getEditBuf());

    rig.link.requestPatchInfo();
    auto info = rig.listener.take<MidiRecvPatchDatInfo> (MidiRecvEv::kPatchDatInfo);
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->count, pedal.getPatchCount());

    const int last = pedal.getPatchCount() - 1;
    ASSERT_TRUE (pedal.setPatch (last, namedPatchOf (pedal, "Last")));
    rig.link.requestPatch (last, 0);
    auto dump = rig.listener.take<MidiRecvPatchDat> (MidiRecvEv::kPatchDat);
    ASSERT_NE (dump, nullptr);
    EXPECT_EQ (dump->patch.slot, last);
    EXPECT_EQ (dump->patch.editBuf, pedal.getPatch (last));

    rig.link.beginWrite();
    auto ack = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (ack, nullptr);
    EXPECT_EQ (ack->status, 0);

    pedal.sendStoreReport (last);
    auto store = rig.listener.take<MidiRechPatchStore> (MidiRecvEv::kPatchStore);
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->slot, last);

    // the replies did come one byte longer: the identity reply holds 14 data bytes, not 13
    int paddedReplies = 0;
    for (auto& line : pedal.getFrameLog().getLines())
    {
        // Lines without " out " give an empty string and are not counted. A frame of 16 bytes
        // takes 16 * 3 - 1 = 47 characters, as no space follows the last byte: F0, 14 data bytes
        // and F7.
        const auto hexBytes = line.fromFirstOccurrenceOf (" out ", false, false);
        paddedReplies += hexBytes.startsWith ("F0 7E") && hexBytes.length() == 16 * 3 - 1 ? 1 : 0;
    }
    EXPECT_EQ (paddedReplies, 1);
}

TEST_P (LinkWithEveryModel, WriteSequenceIsAcknowledged)
{
    auto& pedal = connect();

    // The three steps are sent without waiting in between. Each brings an acknowledge of its own,
    // which the loop below collects, and the last one takes the pedal out of its writing state.
    rig.link.beginWrite();
    PatchDumpData patch (model().modelFlags);
    patch.slot = 12;
    patch.editBuf = namedPatchOf (pedal, "Restored");
    rig.link.writePatch (patch);
    rig.link.endWrite();

    for (int i = 0; i < 3; ++i)
    {
        auto ack = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
        ASSERT_NE (ack, nullptr) << "acknowledge " << i;
        EXPECT_EQ (ack->status, 0);
    }
    EXPECT_EQ (pedal.getPatch (12).name, "Restored");
    EXPECT_FALSE (pedal.isWriting());
}

TEST_P (LinkWithEveryModel, StoreAndSwapAreAcknowledged)
{
    auto& pedal = connect();
    pedal.setEditBuf (namedPatchOf (pedal, "Edited"));
    // Kept before the store and the swap. After both, slot 4 must hold the edited patch and slot 3
    // this one, so an exchange that merely copied one way would be noticed.
    const auto four = pedal.getPatch (4);

    rig.link.storePatch (3);
    auto stored = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->status, 0);
    EXPECT_EQ (pedal.getPatch (3).name, "Edited");

    rig.link.swapPatches (3, 4);
    auto swapped = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (swapped, nullptr);
    EXPECT_EQ (swapped->status, 0);
    EXPECT_EQ (pedal.getPatch (4).name, "Edited");
    EXPECT_EQ (pedal.getPatch (3), four);
}

TEST_P (LinkWithEveryModel, PatchSelectIsReportedBack)
{
    auto& pedal = connect();
    // The highest slot of an R9 is used to check the split into bank and patch: with three patches
    // in a bank, 296 = 98 * 3 + 2.
    const int program = isR9() ? 296 : 42;
    const int bank = isR4() ? 1 : 0;   // the R4 family's preset area
    ASSERT_TRUE (pedal.setPatch (program, namedPatchOf (pedal, "Picked"), bank));

    rig.link.selectPatch (program, bank);
    auto change = rig.listener.take<MidiRechPatchChg> (MidiRecvEv::kPatchChg);
    ASSERT_NE (change, nullptr);

    // R9: bank 98, patch 2 within it; R4: the area as bank; the others: bank 0
    EXPECT_EQ (change->bank, isR9() ? 98 : bank);
    EXPECT_EQ (change->program, isR9() ? 2 : program);
    // The name shows that the selected patch was loaded into the edit buffer, not merely reported.
    EXPECT_EQ (pedal.getEditBuf().name, "Picked");
}

TEST_P (LinkWithEveryModel, ModeWordAndItsFlag)
{
    auto& pedal = connect();
    // 0x880 is 0x800 + 0x80, so the bit 0x80 is set and 0x100 is clear. One word thus checks both
    // outcomes of the link's bit queries.
    pedal.setModeWord (0x880);

    rig.link.requestModeWord();
    auto mode = rig.listener.take<MidiRecvCurrentModeReply> (MidiRecvEv::kCurrentModeReply);
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->flag, isR4() ? 1 : 0);
    EXPECT_EQ (rig.link.getModeWord(), 0x880u);
    EXPECT_TRUE (rig.link.isModeBit80());
    EXPECT_FALSE (rig.link.isModeBit100());
}

TEST_P (LinkWithEveryModel, GlobalBlockOfItsOwn)
{
    auto& pedal = connect();
    GlobalSetting setting (model().modelFlags);
    // Gives 1, 0, 1, 0 and so on, which fits even a field one bit wide. Neighbouring values
    // differ, so a value that slips by one place is noticed. A field of width 0 would come back as
    // 0, so it must not be set to anything else.
    for (int i = 0; i < setting.getNumValues(); ++i)   // fields of width 0 are not carried
        setting.setValue (i, globalFieldWidth (model().modelId, i) > 0 ? (i + 1) % 2 : 0);
    pedal.setGlobalSetting (setting);

    pedal.sendGlobalBlock();
    auto global = rig.listener.take<MidiRechGlobalSetting> (MidiRecvEv::kGlobalSetting);
    ASSERT_NE (global, nullptr);
    EXPECT_EQ (global->setting.modelFlags, model().modelFlags);
    if (isR4())
    {
        EXPECT_EQ (global->setting.getNumValues(), 0);
    }
    for (int i = 0; i < setting.getNumValues(); ++i)
        EXPECT_EQ (global->setting.getValue (i), setting.getValue (i)) << "value " << i;
}

TEST_P (LinkWithEveryModel, ReportsOfItsOwn)
{
    auto& pedal = connect();

    pedal.sendValueChange (1, 2, 1);
    auto value = rig.listener.take<MidiRecvPrmChg> (MidiRecvEv::kPrmChg);
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->module, 1);
    EXPECT_EQ (value->parameter, 2);
    EXPECT_EQ (value->value, 1);

    pedal.sendStoreReport (9);
    auto store = rig.listener.take<MidiRechPatchStore> (MidiRecvEv::kPatchStore);
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->slot, 9);

    // On an R9 the flat number 7 is split as 2 * 3 + 1, that is bank 2, patch 1; for the other
    // models 5 stays as it is with bank 0.
    pedal.sendProgramChange (isR9() ? 7 : 5);
    auto change = rig.listener.take<MidiRechPatchChg> (MidiRecvEv::kPatchChg);
    ASSERT_NE (change, nullptr);
    EXPECT_EQ (change->bank, isR9() ? 2 : 0);
    EXPECT_EQ (change->program, isR9() ? 1 : 5);
}

// GoogleTest allows no dots in a test name, so a model such as R4.8Te appears as R4_8Te.
INSTANTIATE_TEST_SUITE_P (Models, LinkWithEveryModel, ::testing::ValuesIn (everyModelName()),
    [] (const auto& info) { return juce::String (info.param).replace (".", "_").toStdString(); });

//==============================================================================
// Parameter changes from the link land in the cell the pedal's dump carries.
struct LinkAddressCase
{
    const char* name;
    const char* model;
    // The address as the link sends it, which may differ from the cell in the dump: on the R4.8Te,
    // module 10, parameter 2 ends up in grid[0][5].
    int module, param, value;
    int cellModule, cellParam;   // -1: the pedal does not take it
};

void PrintTo (const LinkAddressCase& c, std::ostream* os) { *os << c.name; }

class LinkParameterChange : public ::testing::TestWithParam<LinkAddressCase> {};

TEST_P (LinkParameterChange, ReachesTheDumpedCell)
{
    auto& c = GetParam();
    LinkRig rig;
    auto& pedal = rig.connect (c.model);
    auto before = pedal.getEditBuf();

    rig.link.sendParam (c.module, c.param, c.value);
    // The pedal handles its input in order, so this dump already shows the change and no wait is
    // needed between the two calls.
    rig.link.requestEditBuf();
    auto dump = rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf);
    ASSERT_NE (dump, nullptr);

    // The whole buffer is compared with a copy in which a single cell was changed. A value that
    // lands in the wrong cell, or in a second one too, makes the test fail; an ignored address
    // must leave the buffer as it was.
    auto expected = before;
    if (c.cellModule >= 0)
        expected.grid[c.cellModule][c.cellParam] = c.value;
    EXPECT_EQ (dump->editBuf, expected);
}

// The value 5000 does not fit in 7 bits but does in 13, whose largest value is 8191, so it checks
// that the link splits a wide value and the pedal joins it again.
INSTANTIATE_TEST_SUITE_P (Models, LinkParameterChange, ::testing::Values (
    LinkAddressCase { "r4_level",        "R4.8Te", 10, 2, 33, 0, 5 },
    LinkAddressCase { "r6_level",        "R6",     3, 2, 90, 3, 0 },
    LinkAddressCase { "l6_balance",      "L6",     3, 10, 64, 3, 7 },
    LinkAddressCase { "r9_effect_13bit", "R9",     4, 3, 5000, 4, 3 },
    LinkAddressCase { "r9_ignored",      "R9",     9, 9, 3, -1, -1 },
    LinkAddressCase { "r6v2_level",      "R6v2",   6, 2, 80, 6, 0 },
    LinkAddressCase { "r6q_total_7",     "R6Q",    6, 7, 6, 6, 2 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Scripted faults as the link sees them.
TEST (LinkWithFaultyPedal, SilentIdentityLeavesTheModelUnknown)
{
    LinkRig rig;
    rig.add ("R9").addFault (EmulatorFault::silence (EmulatorFault::identityRequest));

    // The greeting waits inside select(), so the clock is started before it. The limit of 250 ms
    // lies a little below the 300 ms timeout to allow for coarse timers.
    auto start = juce::Time::getMillisecondCounter();
    rig.select();
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 250u);   // the link waited for it
    EXPECT_EQ (rig.link.getModelId(), MidiMain::kInitialModelId);
    EXPECT_EQ (rig.listener.take<MidiRecvIDReply> (MidiRecvEv::kIDReply, false, 200), nullptr);

    // the pedal ignored the greeting's 0x50: it carried the R4.8Ko identifier
    rig.settle();
    EXPECT_FALSE (rig.pedal().isEditorModeOn());
}

TEST (LinkWithFaultyPedal, LateIdentityArrivesAfterTheWait)
{
    LinkRig rig;
    // 600 ms is twice the link's wait, so select() returns with the model still unknown. The reply
    // that comes later must nevertheless set it.
    rig.add ("R6").addFault (EmulatorFault::late (EmulatorFault::identityRequest, 600));
    rig.select();
    EXPECT_EQ (rig.link.getModelId(), MidiMain::kInitialModelId);

    auto reply = rig.listener.take<MidiRecvIDReply> (MidiRecvEv::kIDReply);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (rig.link.getModelId(), 0x51);
}

TEST (LinkWithFaultyPedal, WrongLengthEditBufferIsRequestedAgain)
{
    LinkRig rig;
    auto& pedal = rig.connect ("R6");
    pedal.addFault (EmulatorFault::wrongLength (SysEx::kRequestEditBuf, -1));

    rig.link.requestEditBuf();
    ASSERT_NE (rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf), nullptr);
    rig.settle();
    EXPECT_EQ (rig.loggedCount ("in", "F0 7D 00 51 29 F7"), 2);
    // The good dump was taken above, so an event left here would mean that the short one was
    // passed on too. The two requests in the log show that the link asked again by itself.
    EXPECT_EQ (rig.listener.count (MidiRecvEv::kEditBuf), 0);
}

// A pedal whose every dump is of the wrong length: asked again a few times, then the length is
// logged and the request ends; the next request asks afresh.
TEST (LinkWithFaultyPedal, AnEditBufferAlwaysOfTheWrongLengthIsAskedForAFewTimesOnly)
{
    tptest::LogCapture log;
    LinkRig rig;
    auto& pedal = rig.connect ("R6");
    pedal.addFault (EmulatorFault::wrongLength (SysEx::kRequestEditBuf, -1, EmulatorFault::always));
    const auto request = juce::String ("F0 7D 00 51 29 F7");
    // The first request plus the repeats the link allows itself.
    const int asks = 1 + MidiMain::kEditBufAskAgainLimit;

    for (int round = 1; round <= 2; ++round)
    {
        rig.link.requestEditBuf();
        ASSERT_TRUE (pedal.waitUntilIdle (3000));
        // The link's message may come slightly after the pedal has become idle, so it is polled
        // for up to 3 seconds.
        for (int waited = 0; waited < 3000 && log.count ("not asked again") < round; waited += 5)
            juce::Thread::sleep (5);
        ASSERT_EQ (log.count ("not asked again"), round);
        // A second wait, after the message, so that a request sent in spite of it would already be
        // in the pedal's log when the lines are counted.
        ASSERT_TRUE (pedal.waitUntilIdle (3000));
        // The log is not cleared between rounds, so the total grows: after the second round it
        // must be exactly twice the asks of one. Fewer would mean that the first round had used up
        // the allowance of the second.
        EXPECT_EQ (rig.loggedCount ("in", request), round * asks) << "round " << round;
    }
    EXPECT_EQ (rig.listener.count (MidiRecvEv::kEditBuf), 0);
    EXPECT_EQ (log.count ("Edit buffer of " + juce::String (patchPackedSize (kModelR6) - 1) + " bytes"), 2);
}

TEST (LinkWithFaultyPedal, R6SizeEditBufferFromAnR6v2IsForeign)
{
    LinkRig rig;
    auto& pedal = rig.connect ("R6v2");
    // The difference of the two packed sizes turns the R6v2's dump into one of exactly the R6's
    // length. The link must recognise that size as another model's and report it, instead of
    // treating it as a damaged dump and asking again.
    pedal.addFault (EmulatorFault::wrongLength (SysEx::kRequestEditBuf,
                                                patchPackedSize (kModelR6) - patchPackedSize (kModelR6v2)));
    rig.link.requestEditBuf();
    rig.settle();

    auto foreign = rig.listener.getForeignSizes();
    ASSERT_EQ (foreign.size(), 1u);
    EXPECT_EQ (foreign[0].first, kModelR6v2);
    EXPECT_EQ (foreign[0].second, 4);
    EXPECT_EQ (rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf, false, 150), nullptr);
    EXPECT_EQ (rig.loggedCount ("in", "F0 7D 00 59 29 F7"), 1);   // not asked again
}

TEST (LinkWithFaultyPedal, BadChecksumIsStatus8AndNoPatch)
{
    LinkRig rig;
    rig.connect ("R9").addFault (EmulatorFault::badChecksum());

    rig.link.requestPatch (200, 0);
    auto ack = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (ack, nullptr);
    // The pedal did send a dump; the link itself turns the failed checksum into a respondence
    // event. Whoever waits for the patch thus gets an answer and need not run into a timeout.
    EXPECT_EQ (ack->status, SysEx::kChecksumFailureStatus);
    EXPECT_EQ (rig.listener.take<MidiRecvPatchDat> (MidiRecvEv::kPatchDat, false, 150), nullptr);
}

TEST (LinkWithFaultyPedal, ShortPatchDumpIsDropped)
{
    LinkRig rig;
    rig.connect ("L6").addFault (EmulatorFault::wrongLength (SysEx::kRequestPatch, -3));

    rig.link.requestPatch (1, 0);
    rig.settle();
    EXPECT_EQ (rig.listener.take<MidiRecvPatchDat> (MidiRecvEv::kPatchDat, false, 150), nullptr);
    // Unlike a bad checksum, a dump of the wrong length brings no status event either, so a caller
    // has to notice it by its own timeout.
    EXPECT_EQ (rig.listener.count (MidiRecvEv::kRespondence), 0);
}

TEST (LinkWithFaultyPedal, ErrorStatusReachesTheListener)
{
    LinkRig rig;
    auto& pedal = rig.connect ("R6Q");
    // The fault is tied to the patch dump because writing sends that frame to the pedal; here it
    // is the request that gets answered.
    pedal.addFault (EmulatorFault::errorStatus (SysEx::kPatchDump, 3));

    PatchDumpData patch (kModelR6Q);
    patch.slot = 1;
    patch.editBuf = namedPatchOf (pedal, "Refused");
    rig.link.writePatch (patch);

    auto ack = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (ack, nullptr);
    EXPECT_EQ (ack->status, 3);
}

TEST (LinkWithFaultyPedal, ForeignIdIsAFrameFromNotCurrent)
{
    LinkRig rig;
    // 0x51 is the R6's identifier, so the answer comes through the R9's cable but names another
    // model. The link must not take its patch count for the current pedal's.
    rig.connect ("R9").addFault (EmulatorFault::foreignId (SysEx::kRequestPatchCount, 0x51));

    rig.link.requestPatchInfo();
    auto other = rig.listener.take<MidiRecvFromNotCurrent> (MidiRecvEv::kFromNotCurrent);
    ASSERT_NE (other, nullptr);
    EXPECT_EQ (other->command, SysEx::kPatchCount);
    EXPECT_EQ (rig.listener.take<MidiRecvPatchDatInfo> (MidiRecvEv::kPatchDatInfo, false, 150), nullptr);
}

TEST (LinkWithFaultyPedal, LateAcknowledgeStillArrives)
{
    LinkRig rig;
    // Set after connect(), so the greeting is not affected. The delay concerns the acknowledge of
    // the begin-write command.
    rig.connect ("R4Ko").addFault (EmulatorFault::late (SysEx::kBeginWrite, 300));

    auto start = juce::Time::getMillisecondCounter();
    rig.link.beginWrite();
    auto ack = rig.listener.take<MidiRecvRespondence> (MidiRecvEv::kRespondence);
    ASSERT_NE (ack, nullptr);
    EXPECT_EQ (ack->status, 0);
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 250u);
}

//==============================================================================
// Several pedals on one link.
TEST (LinkWithTwoPedals, FramesForAnotherModelAreIgnored)
{
    LinkRig rig;
    rig.connect ("R9");
    rig.add ("R6");

    // the link still speaks as an R9 on the R6's output: the R6 ignores every frame
    rig.link.setOutput (rig.connections[1]->output.get(), rig.source (1));
    rig.link.requestEditBuf();
    rig.link.requestPatchInfo();
    rig.settle();
    EXPECT_EQ (rig.listener.take<MidiRecvEditBuf> (MidiRecvEv::kEditBuf, false, 150), nullptr);
    EXPECT_EQ (rig.loggedCount ("out", "F7", 1), 0);
    // The frame with identifier 55 did arrive at the R6, so the silence comes from the pedal
    // ignoring it and not from a lost message.
    EXPECT_EQ (rig.loggedCount ("in", "F0 7D 00 55 29 F7", 1), 1);
}

TEST (LinkWithTwoPedals, ReportsOfTheOtherPedalGoToTheOtherDeviceHandlers)
{
    LinkRig rig;
    rig.connect ("R6v2");
    // Added but not selected: the R6v2 stays the current pedal, and what the R9 sends on its own
    // comes in as another device's.
    auto& other = rig.add ("R9");

    other.sendValueChange (12, 4, 0);
    auto param = rig.listener.take<MidiRecvPrmChg> (MidiRecvEv::kPrmChg, true);
    ASSERT_NE (param, nullptr);
    EXPECT_EQ (param->source, rig.source (1));
    EXPECT_EQ (param->module, 12);

    // the store report is decoded with the reporting R9's own slot rule
    other.sendStoreReport (296);
    // Slot 296 lies beyond the 100 patches of the current R6v2, so reading it with that model's
    // rule would not give the right number.
    auto store = rig.listener.take<MidiRechPatchStore> (MidiRecvEv::kPatchStore, true);
    ASSERT_NE (store, nullptr);
    EXPECT_EQ (store->slot, 296);

    // the other pedal's bank is its own: it does not move the current pedal's
    other.sendProgramChange (7);
    // Program changes of another pedal come through the ordinary handler, so this is taken from
    // the main list and told apart by its source. As on any R9, 7 means bank 2, patch 1.
    auto change = rig.listener.take<MidiRechPatchChg> (MidiRecvEv::kPatchChg);
    ASSERT_NE (change, nullptr);
    EXPECT_EQ (change->source, rig.source (1));
    EXPECT_EQ (change->bank, 2);
    EXPECT_EQ (rig.link.getBank (rig.source (0)), 0);
    // count() looks at the current pedal's list, so this shows that the R9's value change was not
    // delivered there as well.
    EXPECT_EQ (rig.listener.count (MidiRecvEv::kPrmChg), 0);
}
