/*
 * Feeds received events into the controller and checks which pedal entry they change and whether
 * they reach the main component. Events come in two ways: deliver() hands a self-made one to
 * handleMidiEvent on another thread, while the send functions of an emulated pedal push one
 * through the link. Some tests also call the handlers for pedals that are not current directly.
 * The source handle picks the entry: events of the current pedal update it and are forwarded,
 * those of another pedal touch only its own entry, and slots past the memory change nothing.
 */
#include "CommandsFixture.h"

#include <future>

using namespace tpcontroller;
using namespace T913;

namespace
{
class ReceivedEvents : public CommandsFixture
{
protected:
    /** Hands an event to the controller as MidiMain would, on an input thread of its own. */
    void deliver (std::unique_ptr<MidiRecvEv> event)
    {
        // wait() blocks until the handler has returned. The caller can check the result at once,
        // and the reference to event stays valid for as long as the other thread uses it.
        std::async (std::launch::async, [&] { controller->handleMidiEvent (std::move (event)); }).wait();
    }

    int eventsOf (int type) const   { return gui->eventsOfType[type].load(); }
};

TEST_F (ReceivedEvents, EditBufOfTheCurrentPedalIsStoredThenForwarded)
{
    startWith ({ "R6" });
    EditBuf e;
    e.grid[4][5] = 99;
    // Stays at -1 if no edit buffer event is forwarded, which the check for 99 then reports.
    int storedWhenForwarded = -1;
    gui->setOnEvent ([&] (const MidiRecvEv& ev)
    {
        // Read from inside the callback, because the order matters: 99 here shows that the entry
        // was updated before the event was forwarded. A check after deliver() could not tell.
        if (ev.type == MidiRecvEv::kEditBuf)
            storedWhenForwarded = manager().getCurrent()->copyEditBuf().grid[4][5];
    });

    deliver (std::make_unique<MidiRecvEditBuf> (sourceOf (pedal (0)), e));
    gui->setOnEvent (nullptr);   // the pedal is quiet: nothing calls it meanwhile
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[4][5], 99);
    EXPECT_EQ (storedWhenForwarded, 99);
    EXPECT_EQ (eventsOf (MidiRecvEv::kEditBuf), 1);
}

TEST_F (ReceivedEvents, EditBufFromAnInputOfNoEntryIsDropped)
{
    startWith ({ "R6" });
    // The address of a local variable gives a handle that matches no entry.
    int foreignPort = 0;
    const MidiSourceHandle stranger (reinterpret_cast<const MidiInputPort*> (&foreignPort));
    EditBuf e;
    e.grid[4][5] = 99;

    deliver (std::make_unique<MidiRecvEditBuf> (stranger, e));
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[4][5], 0);
    EXPECT_EQ (eventsOf (MidiRecvEv::kEditBuf), 0);
}

//==============================================================================
struct ProgramCase { const char* name; const char* model; int bank, program; int patch, storedBank; bool accepted; };
void PrintTo (const ProgramCase& c, std::ostream* os) { *os << c.name; }
class ProgramChange : public ReceivedEvents, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P (ProgramChange, OfTheCurrentPedalIsBoundedByItsMemory)
{
    const auto& p = GetParam();
    startWith ({ p.model });
    auto* entry = manager().getCurrent();
    // Patch 5, bank 0 and last program 5 are the state that a refused event must leave untouched.
    entry->setPatchNumber (5);
    entry->setBank (0);
    cmd (kSetLastProgram, 5);

    deliver (std::make_unique<MidiRechPatchChg> (sourceOf (pedal (0)), p.bank, p.program));

    // On the R9 and the R6v2 the patch is bank x 3 + program: 2 x 3 + 1 = 7 and 98 x 3 + 2 = 296,
    // while 99 x 3 + 0 = 297 is past the R9's memory. The R6Q case gives 33 x 3 + 1 = 100 and is
    // refused too. The R6 and the R4Ko take the program as it is and store the bank beside it.
    EXPECT_EQ (entry->getPatchNumber(), p.accepted ? p.patch : 5);
    EXPECT_EQ (entry->getBank(), p.accepted ? p.storedBank : 0);
    EXPECT_EQ (cmd (kGetLastProgram), p.accepted ? p.patch : 5);
    EXPECT_EQ (eventsOf (MidiRecvEv::kPatchChg), p.accepted ? 1 : 0);
}

// After the model come the bank and program sent, then the patch and bank expected. In refused
// cases the two expected numbers are not looked at.
INSTANTIATE_TEST_SUITE_P (Models, ProgramChange, ::testing::Values (
    ProgramCase { "r9_bank_times_3", "R9", 2, 1, 7, 2, true },
    ProgramCase { "r9_last_slot", "R9", 98, 2, 296, 98, true },
    ProgramCase { "r9_past_the_memory", "R9", 99, 0, 0, 0, false },
    ProgramCase { "r6v2_bank_times_3", "R6v2", 2, 1, 7, 2, true },
    ProgramCase { "r6q_past_the_memory", "R6Q", 33, 1, 0, 0, false },
    ProgramCase { "r6_program_unchanged", "R6", 2, 1, 1, 2, true },
    ProgramCase { "r6_program_past_the_memory", "R6", 0, 100, 0, 0, false },
    ProgramCase { "r4_preset_area", "R4Ko", 1, 99, 99, 1, true },
    ProgramCase { "r4_no_such_area", "R4Ko", 2, 1, 0, 0, false },
    ProgramCase { "l6_program_127", "L6", 0, 127, 0, 0, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ReceivedEvents, ProgramChangeOfAnotherPedalRefreshesItOnlyWithoutGlobalFlag)
{
    startWith ({ "R9", "R6", "R4Ko" });
    auto* r9 = entryOf (pedal (0));
    auto* r6 = entryOf (pedal (1));
    auto* r4 = entryOf (pedal (2));
    ASSERT_EQ (manager().getCurrent(), r9);
    // This flag is what separates the two pedals below. Both report a program change, but only the
    // R4Ko, whose flag is off, gets marked for a refresh.
    ASSERT_TRUE (r6->getGlobalFlag());
    ASSERT_FALSE (r4->getGlobalFlag());

    pedal (1).sendProgramChange (12);
    pedal (2).sendProgramChange (34);
    pedal (1).waitUntilIdle (2000);
    pedal (2).waitUntilIdle (2000);

    EXPECT_EQ (r6->getPatchNumber(), 12);
    EXPECT_FALSE (r6->needsRefresh());
    EXPECT_EQ (r4->getPatchNumber(), 34);
    EXPECT_TRUE (r4->needsRefresh());
    EXPECT_EQ (r9->getPatchNumber(), 0);
    EXPECT_EQ (cmd (kGetLastProgram), 0);   // only the current pedal's changes count
}

TEST_F (ReceivedEvents, R9ProgramChangeArrivesAsBankAndProgram)
{
    startWith ({ "R9" });
    pedal (0).sendProgramChange (44);   // bank 14, program 2
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (manager().getCurrent()->getPatchNumber(), 44);
    EXPECT_EQ (manager().getCurrent()->getBank(), 14);
    EXPECT_EQ (cmd (kGetLastProgram), 44);
}

TEST_F (ReceivedEvents, FrameOfAnotherPedalMarksItAndGoesNoFurther)
{
    startWith ({ "R9", "R6" });
    auto* r6 = entryOf (pedal (1));

    deliver (std::make_unique<MidiRecvFromNotCurrent> (sourceOf (pedal (1)), 0x2A));
    EXPECT_TRUE (r6->needsRefresh());
    EXPECT_EQ (eventsOf (MidiRecvEv::kFromNotCurrent), 0);

    // The same event from the current pedal's input is forwarded, so it is the source that decides
    // and not the event type.
    deliver (std::make_unique<MidiRecvFromNotCurrent> (sourceOf (pedal (0)), 0x2A));
    EXPECT_EQ (eventsOf (MidiRecvEv::kFromNotCurrent), 1);

    // Through the link: the other pedal's global block.
    r6->setNeedsRefresh (false);
    pedal (1).sendGlobalBlock();
    pedal (1).waitUntilIdle (2000);
    EXPECT_TRUE (r6->needsRefresh());
}

// A frame from a pedal that is not current marks its areas for a refresh when the frame can
// report a change made on the pedal; the answers to this side's own requests (a late reply to an
// area read, the mode word) do not, so going back to that pedal asks nothing about patches the
// user never changed. Both ways in: the frame of another model, and one the link hands over
// before decoding it.
struct OtherFrameCase { const char* name; int command; bool marks; };
void PrintTo (const OtherFrameCase& c, std::ostream* os) { *os << c.name; }
class FrameOfAnotherPedal : public ReceivedEvents, public ::testing::WithParamInterface<OtherFrameCase> {};

TEST_P (FrameOfAnotherPedal, MarksItsAreasOnlyForAChangeMadeOnThePedal)
{
    const auto& c = GetParam();
    startWith ({ "R9", "R6" });
    auto* r6 = entryOf (pedal (1));
    ASSERT_FALSE (r6->needsRefresh());

    deliver (std::make_unique<MidiRecvFromNotCurrent> (sourceOf (pedal (1)), c.command));
    EXPECT_EQ (r6->needsRefresh(), c.marks);
    EXPECT_EQ (eventsOf (MidiRecvEv::kFromNotCurrent), 0);

    // Cleared between the two ways in. Otherwise a mark left by handleMidiEvent would hide a
    // missing one from acceptFromOtherDevice.
    r6->setNeedsRefresh (false);
    // The answer is true for marking and non-marking commands alike, so it says nothing about
    // whether the areas were marked.
    EXPECT_TRUE (controller->acceptFromOtherDevice (std::make_unique<MidiRecvFromNotCurrent> (sourceOf (pedal (1)), c.command)));
    EXPECT_EQ (r6->needsRefresh(), c.marks);
    EXPECT_FALSE (entryOf (pedal (0))->needsRefresh());
}

INSTANTIATE_TEST_SUITE_P (Commands, FrameOfAnotherPedal, ::testing::Values (
    OtherFrameCase { "ack", 0x00, false },
    OtherFrameCase { "patch_count", 0x06, false },
    OtherFrameCase { "patch_dump", 0x08, false },
    OtherFrameCase { "mode_word", 0x17, false },
    OtherFrameCase { "edit_buffer", 0x28, true },
    OtherFrameCase { "global_block", 0x2A, true },
    OtherFrameCase { "chain_rebuild", 0x2B, true },
    OtherFrameCase { "parameter_change", 0x31, true },
    OtherFrameCase { "store_or_swap", 0x32, true }),
    [] (const auto& info) { return std::string (info.param.name); });

struct ParamCase { const char* name; int module, param, value; bool before, after; };
void PrintTo (const ParamCase& c, std::ostream* os) { *os << c.name; }
class OtherPedalParam : public ReceivedEvents, public ::testing::WithParamInterface<ParamCase> {};

TEST_P (OtherPedalParam, SetsTheGlobalFlagOfANonCurrentR9)
{
    startWith ({ "R6Q", "R9" });
    auto* r9 = entryOf (pedal (1));
    ASSERT_NE (manager().getCurrent(), r9);
    // The two cases that change the flag start from its opposite, so a handler that did nothing
    // would fail them.
    r9->setGlobalFlag (GetParam().before);

    // Of the pairs tried here, module 12 with parameter 4 acts on the flag: value 0 sets it and
    // value 1 clears it. Parameter 5 leaves it alone even with value 0.
    controller->handleParamFromOtherDevice (std::make_unique<MidiRecvPrmChg> (
        sourceOf (pedal (1)), (juce::uint8) GetParam().module, (juce::uint8) GetParam().param, (juce::uint16) GetParam().value));
    EXPECT_EQ (r9->getGlobalFlag(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P (Values, OtherPedalParam, ::testing::Values (
    ParamCase { "mode_param_value_0_sets", 12, 4, 0, false, true },
    ParamCase { "mode_param_other_value_clears", 12, 4, 1, true, false },
    ParamCase { "other_param_keeps", 12, 5, 0, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (ReceivedEvents, StoreReportOfTheR9SetsBankAndSlot)
{
    startWith ({ "R9" });
    auto* r9 = manager().getCurrent();
    // The entry already stands on slot 8, so the first report names the current patch and
    // kLastStoreNotCurrent answers 0. The later report for slot 20 names another one and makes it
    // -1.
    r9->setPatchNumber (8);

    pedal (0).sendStoreReport (8);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (r9->getPatchNumber(), 8);
    // The bank is the slot divided by three without the remainder: 8 / 3 gives 2, and 20 / 3 gives
    // 6 further down.
    EXPECT_EQ (r9->getBank(), 2);
    EXPECT_EQ (cmd (kLastStoreNotCurrent), 0);
    EXPECT_EQ (eventsOf (MidiRecvEv::kPatchStore), 1);

    pedal (0).sendStoreReport (20);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (r9->getPatchNumber(), 20);
    EXPECT_EQ (r9->getBank(), 6);
    EXPECT_EQ (cmd (kLastStoreNotCurrent), -1);

    // Of the two numbers in a swap report the entry takes the first, 10.
    deliver (std::make_unique<MidiRechPatchSwap> (sourceOf (pedal (0)), 10, 3));
    EXPECT_EQ (r9->getPatchNumber(), 10);
    EXPECT_EQ (r9->getBank(), 3);
}

// A rawS0 other than 0 makes a store report name the current patch instead of its slot: slot 17
// with rawS0 1 leaves the entry on 42. Swap cases do not use the field.
struct StoreCase { const char* name; int type; int slot, rawS0; int patch; bool accepted; };
void PrintTo (const StoreCase& c, std::ostream* os) { *os << c.name; }
class R6StoreSwap : public ReceivedEvents, public ::testing::WithParamInterface<StoreCase> {};

TEST_P (R6StoreSwap, SlotsAreBoundedByTheEntrysMemory)
{
    startWith ({ "R6" });
    auto* r6 = manager().getCurrent();
    // 42 is what refused reports must leave in place, and also what the case with rawS0 1 expects.
    // Only the count of forwarded events tells those two apart.
    r6->setPatchNumber (42);
    const auto source = sourceOf (pedal (0));
    const auto& p = GetParam();

    if (p.type == MidiRecvEv::kPatchStore)
        deliver (std::make_unique<MidiRechPatchStore> (source, p.slot, p.rawS0, 0));
    else
        deliver (std::make_unique<MidiRechPatchSwap> (source, p.slot, 1));

    EXPECT_EQ (r6->getPatchNumber(), p.accepted ? p.patch : 42);
    EXPECT_EQ (eventsOf (p.type), p.accepted ? 1 : 0);
}

// The R6 entry holds 100 patches, numbered from 0: 99 is accepted, while 100, 150 and -2 are
// dropped without being forwarded.
INSTANTIATE_TEST_SUITE_P (Reports, R6StoreSwap, ::testing::Values (
    StoreCase { "store", MidiRecvEv::kPatchStore, 17, 0, 17, true },
    StoreCase { "store_with_first_byte_names_the_current", MidiRecvEv::kPatchStore, 17, 1, 42, true },
    StoreCase { "store_past_the_memory", MidiRecvEv::kPatchStore, 150, 0, 0, false },
    StoreCase { "swap", MidiRecvEv::kPatchSwap, 99, 0, 99, true },
    StoreCase { "swap_past_the_memory", MidiRecvEv::kPatchSwap, 100, 0, 0, false },
    StoreCase { "swap_negative", MidiRecvEv::kPatchSwap, -2, 0, 0, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ReceivedEvents, StoreOfAnotherPedalUpdatesThatEntry)
{
    startWith ({ "R9", "R6" });
    auto* r6 = entryOf (pedal (1));
    controller->handleStoreFromOtherDevice (std::make_unique<MidiRechPatchStore> (sourceOf (pedal (1)), 31, 0, 0));
    EXPECT_EQ (r6->getPatchNumber(), 31);
    // 300 is past the R6's memory, so the entry keeps the 31 of the report before.
    controller->handleStoreFromOtherDevice (std::make_unique<MidiRechPatchStore> (sourceOf (pedal (1)), 300, 0, 0));
    EXPECT_EQ (r6->getPatchNumber(), 31);
    // The current pedal is the R9, and neither report may touch its entry.
    EXPECT_EQ (manager().getCurrent()->getPatchNumber(), 0);

    // Through the link.
    pedal (1).sendStoreReport (64);
    pedal (1).waitUntilIdle (2000);
    EXPECT_EQ (r6->getPatchNumber(), 64);
}

TEST_F (ReceivedEvents, IdentityReplyGivesItsConnectionTheFirmware)
{
    startWith ({ "R9" });
    auto* connection = manager().getCurrentConnection();
    ASSERT_NE (connection, nullptr);
    EXPECT_EQ (connection->getFirmwareVersion(), "2.00");

    // Changing the version in the emulator tells the controller nothing by itself. The identity
    // request below is what fetches it, and the connection object stays the same throughout.
    pedal (0).setFirmwareVersion ("3.00");
    cmd (kRequestIdentity);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (connection->getFirmwareVersion(), "3.00");
    EXPECT_EQ (eventsOf (MidiRecvEv::kIDReply), 1);
}

TEST_F (ReceivedEvents, ForeignPatchSizeMarksTheWrongPatchType)
{
    startWith ({ "R6Q" });
    // Of these two calls, the one naming the current pedal's own model, the R6Q, sets the mark.
    // The call naming the R6 leaves it at 0.
    controller->handleForeignPatchSize (kModelR6, 4);
    EXPECT_EQ (cmd (kIsWrongPatchType), 0);
    controller->handleForeignPatchSize (kModelR6Q, 4);
    EXPECT_EQ (cmd (kIsWrongPatchType), 1);
}
} // namespace
