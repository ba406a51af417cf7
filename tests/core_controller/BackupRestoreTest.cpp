/*
 * Runs backups and restores through the controller's commands against emulated pedals, then checks
 * the frames sent, the patches on both sides, the dialogs and the error log. startOn() connects a
 * pedal, builds the controller with a backup object the test can watch, and fills the pedal with
 * patches that can be told apart. A successful backup answers 1 and a successful restore -1; a
 * failure of either answers 0. Faults are set beforehand or, in mid-transfer, by a watcher thread
 * that counts patch requests and has to be joined before the pedals go away.
 */
#include "CommandsFixture.h"

#include "controller/BackupProgress.h"
#include "controller/BackupProgressInfo.h"
#include "core/PatchSet.h"

#include <algorithm>
#include <thread>

namespace tpcontroller
{
namespace
{
/** A controller whose backup object the test can see, on pedals with a distinct patch in every
    slot, with short transfer waits. */
class BackupRestore : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->transferPreviousMs = 100;
        timeouts->transferIdentityMs = 300;
        timeouts->transferPatchCountMs = 300;
        timeouts->transferBeginWriteMs = 300;
        // The late-answer rows are tuned to this wait: answers delayed by 120 or 150 ms miss it
        // and are asked for again, while those delayed by 2, 3 or 60 ms still arrive in time.
        // Change it only together with those delays.
        timeouts->transferPatchMs = 80;
        timeouts->transferEndWriteMs = 300;
        timeouts->transferSettleMs = 5;
    }

    void TearDown() override
    {
        // The watcher reads the pedals and the fixture's members, so it has to end before the base
        // class takes them down. A thread still joinable when destroyed would also end the whole
        // program.
        stopWatcher();
        CommandsFixture::TearDown();
    }

    void startOn (const char* model)
    {
        addPedal (model);
        auto s = makeServices();
        s.createBackup = [this] (InstController& c)
        {
            auto b = std::make_unique<BackupProgress> (c);
            // The pointer is noted before ownership moves on, so it stays usable just as long as
            // the backup object handed over here.
            backup = b.get();
            return std::unique_ptr<BackupService> (std::move (b));
        };
        // This copies the function, so a test that wants its own progress window must assign
        // runWindow before it calls startOn; a later assignment has no effect.
        s.runProgressWindow = runWindow;
        controller = std::make_unique<InstController> (juce::String(), s);
        settle();
        fillPedal (pedal (0));
    }

    /** Every slot of every area gets its own name and a marked cell. */
    static void fillPedal (EmulatedPedal& p)
    {
        // The presets are filled as well as the user patches, so a backup that reads the wrong
        // area is noticed.
        for (int a = 0; a < p.getAreaCount(); ++a)
            for (int slot = 0; slot < p.getPatchCount(); ++slot)
                p.setPatch (slot, patchFor (p, slot, a), a);
    }

    static EditBuf patchFor (EmulatedPedal& p, int slot, int area)
    {
        auto buffer = p.getPatch (slot, area);
        buffer.name = juce::String (area == 0 ? "U" : "P") + juce::String (slot);
        // The value lies between 1 and 100. Slot 5 of area 1 is named P5 and gets (35 + 3) % 100 +
        // 1 = 39. On the larger pedal the values repeat after 100 slots, so slots 0 and 100 both
        // hold 1 and just the names U0 and U100 tell them apart.
        buffer.setCell (1, 2, (slot * 7 + area * 3) % 100 + 1);
        return buffer;
    }

    int backupInto (PatchSet& set, int area = 0)
    {
        // The request lives on this stack frame, which is enough because the command returns after
        // the transfer has ended.
        BackupProgressInfo request;
        request.patchSet = &set;
        request.area = area;
        request.reportErrors = 1;
        return cmd (kStartBackup, 0, 0, 1, &request);
    }

    /** Slots of the set that hold the pedal's patch, counted from the first. */
    int leadingSlotsLike (PatchSet& set, EmulatedPedal& p, int area = 0)
    {
        // Counting stops at the first difference, so a result of 20 means that slots 0 to 19 match
        // and says nothing about later ones. The set needs at least as many slots as the pedal has
        // patches.
        int n = 0;
        while (n < p.getPatchCount() && set.getPatch (n)->editBuf == p.getPatch (n, area))
            ++n;
        return n;
    }

    juce::StringArray patchRequestsSentTo (EmulatedPedal& p)
    {
        // Cutting the closing F7 off a complete command leaves the part that requests for
        // different slots have in common, so a match on the start finds them whatever slot number
        // follows.
        const auto prefix = commandLine (p.getModelId(), 0x09).upToLastOccurrenceOf (" F7", false, false);
        juce::StringArray out;
        for (auto& line : received (p))
            if (line.startsWith (prefix))
                out.add (line);
        return out;
    }

    /** Runs `act` on a thread of its own once the pedal has been asked for `requests` patches. */
    void whenPedalWasAsked (int requests, std::function<void()> act)
    {
        // The action and the count are captured by value because the thread goes on after this
        // function has returned. A test can start one watcher at a time, since assigning over a
        // running thread would end the program.
        watcher = std::thread ([this, requests, act]
        {
            // After 20000 rounds of at least a millisecond the thread gives up without acting, so
            // a transfer that stalls early does not leave it waiting for ever. Repeated requests
            // count too.
            for (int i = 0; i < 20000 && ! quit.load(); ++i)
            {
                if (patchRequestsSentTo (pedal (0)).size() >= requests)
                {
                    act();
                    return;
                }
                juce::Thread::sleep (1);
            }
        });
    }

    void stopWatcher()
    {
        // The flag is not set back, so a watcher started after this call in the same test would
        // end without acting.
        quit = true;
        if (watcher.joinable())
            watcher.join();
    }

    juce::String errorLog()   { return errorLogFile().loadFileAsString(); }

    // Null until the controller asks for its backup object; the controller's side owns it.
    BackupProgress* backup = nullptr;
    std::function<void (bool, const juce::String&, ProgressWindowListener&)> runWindow;
    std::thread watcher;
    std::atomic<bool> quit { false };
};

//==============================================================================
struct FamilyCase
{
    const char* name;
    const char* model;
    // The area that is read, 0 for user patches and 1 for presets; the restore goes into the user
    // area in both cases.
    int area;
};

void PrintTo (const FamilyCase& c, std::ostream* os)   { *os << c.name; }

// The fixture is already a gtest Test, so the parameter comes from the interface class;
// TestWithParam would bring in a second Test base.
class BackupOfEachFamily : public BackupRestore,
                           public ::testing::WithParamInterface<FamilyCase> {};

TEST_P (BackupOfEachFamily, ReadsEverySlotAndRestoresItBack)
{
    const auto& c = GetParam();
    startOn (c.model);
    auto& p = pedal (0);
    PatchSet set (p.getModelFlags());
    // leadingSlotsLike and the slot loops below index the set by the pedal's patch count, so the
    // sizes have to agree before anything is read.
    ASSERT_EQ (set.getNumSlots(), p.getPatchCount());

    ASSERT_EQ (backupInto (set, c.area), 1);
    EXPECT_EQ (cmd (kWaitBackupDone, 0), -1);
    EXPECT_EQ (leadingSlotsLike (set, p, c.area), p.getPatchCount());
    EXPECT_EQ (backup->getProgress(), 1.0f);
    EXPECT_TRUE (controller->isTimerRunning());

    // A backup never puts the pedal into writing.
    const auto sent = sentTo (p);
    EXPECT_FALSE (sent.contains (commandLine (p.getModelId(), 0x05)));
    EXPECT_FALSE (sent.contains (commandLine (p.getModelId(), 0x04)));
    // Without faults there is exactly one request per slot, so this also catches needless repeats.
    EXPECT_EQ (patchRequestsSentTo (p).size(), p.getPatchCount());

    // Restored into a blank memory, slot by slot, into the user area.
    const auto blank = PatchSet (p.getModelFlags()).getPatch (0)->editBuf;
    // Without this wipe the user area would still hold the patches just read from it, and a
    // restore that wrote nothing would pass.
    for (int slot = 0; slot < p.getPatchCount(); ++slot)
        p.setPatch (slot, blank, 0);
    p.getFrameLog().clear();

    EXPECT_EQ (cmd (kStartRestore, p.getPatchCount(), 0, 0, &set), -1);
    EXPECT_EQ (cmd (kWaitBackupDone, 0), -1);
    // An assertion stops at the first wrong slot instead of reporting hundreds of them.
    for (int slot = 0; slot < p.getPatchCount(); ++slot)
        ASSERT_EQ (p.getPatch (slot, 0), set.getPatch (slot)->editBuf) << "slot " << slot;
    EXPECT_FALSE (p.isWriting());
    EXPECT_TRUE (dialogs->getTransferErrors().empty());
}

INSTANTIATE_TEST_SUITE_P (Families, BackupOfEachFamily, ::testing::Values (
    FamilyCase { "R4Ko_user", "R4Ko", 0 },
    FamilyCase { "R4Ko_preset", "R4Ko", 1 },
    FamilyCase { "R6", "R6", 0 },
    FamilyCase { "L6", "L6", 0 },
    FamilyCase { "R9", "R9", 0 },
    FamilyCase { "R6v2", "R6v2", 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (BackupRestore, RangedRestoreWritesExactlyItsSlotsBetweenBeginAndEnd)
{
    startOn ("R6");
    auto& p = pedal (0);
    PatchSet set (p.getModelFlags());
    // The new names differ from the pedal's own U names, so a slot that was written can be told
    // from one that was not.
    for (int slot = 0; slot < set.getNumSlots(); ++slot)
        set.getPatch (slot)->editBuf.name = "New" + juce::String (slot);
    // Slot 4 lies directly below the range, where a start that is one too low would show.
    const auto before = p.getPatch (4);

    // The slots' count, the first and the last, as the views and the tree pass them.
    EXPECT_EQ (cmd (kStartRestoreRange, 3, 5, 7, &set), -1);
    // Slots 5, 6 and 7 make three, and progress is measured against that number and not against
    // the size of the set.
    EXPECT_EQ (backup->getPatchCount(), 3);
    EXPECT_EQ (backup->getProgress(), 1.0f);

    const int id = p.getModelId();
    juce::StringArray transfer;
    const auto dumpPrefix = commandLine (id, 0x08).upToLastOccurrenceOf (" F7", false, false);
    // Just the begin, dump and end frames are kept; other traffic with the pedal would upset the
    // exact comparison of the order.
    for (auto& line : sentTo (p))
        if (line == commandLine (id, 0x05) || line == commandLine (id, 0x04) || line.startsWith (dumpPrefix))
            transfer.add (line);

    juce::StringArray expected { commandLine (id, 0x05) };
    for (int slot = 5; slot <= 7; ++slot)
        expected.add (frameLine (makePatchDumpFrame (id, slot, set.getPatch (slot)->editBuf)));
    expected.add (commandLine (id, 0x04));
    EXPECT_EQ (transfer, expected);

    EXPECT_EQ (p.getPatch (6).name, "New6");
    EXPECT_EQ (p.getPatch (4), before);

    // The range is used once: the next restore writes the whole set again.
    p.getFrameLog().clear();
    EXPECT_EQ (cmd (kStartRestore, 100, 0, 0, &set), -1);
    // Slot 99 lies outside the earlier range, so its new name shows that the range was forgotten.
    EXPECT_EQ (p.getPatch (99).name, "New99");
}

struct RangeCase
{
    const char* name;
    // The marker is -2 because -1 is itself tested as a first slot before the start of the group;
    // rows that use the marker ignore last.
    int count, first, last;      // first -2: the whole group (kStartRestore with count)
    int setCount;                // patches in use of the 297-slot group
    bool accepted;
};

void PrintTo (const RangeCase& c, std::ostream* os)   { *os << c.name; }

class RestoreBounds : public BackupRestore,
                      public ::testing::WithParamInterface<RangeCase> {};

// The group's count and the pedal's patch count bound a restore; a range is its count of slots,
// its first and its last. A request past them, or whose count is not its range's, fails before
// the pedal is put into writing, so nothing is half written.
TEST_P (RestoreBounds, WritesOnlyInsideTheSetAndThePedal)
{
    const auto& c = GetParam();
    startOn ("R6");
    auto& p = pedal (0);
    PatchSet set (kModelR9);     // 297 slots into a pedal of 100
    // The pedal's own patches are repeated through the set, so slot 250 gets patch 50. The
    // contents thus suit this pedal, and a refusal comes from the numbers alone.
    for (int slot = 0; slot < set.getNumSlots(); ++slot)
        set.getPatch (slot)->editBuf = p.getPatch (slot % 100);
    set.setCount (c.setCount);

    const int answer = c.first == -2 ? cmd (kStartRestore, c.count, 0, 0, &set)
                                     : cmd (kStartRestoreRange, c.count, c.first, c.last, &set);
    EXPECT_EQ (answer, c.accepted ? -1 : 0);
    // Checking for the begin command as well as the answer shows that a refusal came before the
    // pedal was touched.
    EXPECT_EQ (sentTo (p).contains (commandLine (p.getModelId(), 0x05)), c.accepted);
    EXPECT_EQ (dialogs->getTransferErrors().size(), c.accepted ? 0u : 1u);
    EXPECT_FALSE (p.isWriting());
    if (c.accepted)
    {
        // A range includes both of its ends, so 90 to 99 is 99 - 90 + 1 = 10 patches.
        EXPECT_EQ (backup->getPatchesDone(), c.first == -2 ? c.count : c.last - c.first + 1);
        EXPECT_EQ (backup->getProgress(), 1.0f);
    }
}

// Apart from count_not_the_ranges, the refused ranges carry the count their ends give, so they
// fail for their own reason: 95 to 120 is 26, and the reversed 7 to 5 is -1. range_past_the_group
// would fit the pedal, but just 50 patches of the set are in use.
INSTANTIATE_TEST_SUITE_P (Ranges, RestoreBounds, ::testing::Values (
    RangeCase { "whole_hundred", 100, -2, 0, 297, true },
    RangeCase { "whole_past_pedal", 297, -2, 0, 297, false },
    RangeCase { "range_inside", 10, 90, 99, 297, true },
    RangeCase { "range_not_from_the_first", 3, 5, 7, 297, true },
    RangeCase { "range_of_one", 1, 42, 42, 297, true },
    RangeCase { "range_past_pedal", 26, 95, 120, 297, false },
    RangeCase { "range_reversed", -1, 7, 5, 297, false },
    RangeCase { "range_past_the_group", 21, 40, 60, 50, false },
    RangeCase { "count_not_the_ranges", 100, 5, 7, 297, false },
    RangeCase { "range_before_the_first", 3, -1, 1, 297, false },
    RangeCase { "nothing_to_write", 0, -2, 0, 297, false }),
    [] (const auto& info) { return std::string (info.param.name); });

struct WriteFaultCase
{
    const char* name;
    EmulatorFault fault;
    bool windowClosed;      // the progress window is closed while the pedal writes
};

void PrintTo (const WriteFaultCase& c, std::ostream* os)   { *os << c.name; }

class RestoreFaults : public BackupRestore,
                      public ::testing::WithParamInterface<WriteFaultCase> {};

// Once the pedal has acknowledged 0x05 it writes until it gets 0x04: a restore that fails or is
// stopped in the write loop still ends the writing, and a failure is reported.
TEST_P (RestoreFaults, EndTheWritingWhateverHappened)
{
    const auto& c = GetParam();
    // Stands in for the progress window: it polls until the job ends or, in the closing case,
    // until a fifth is passed, and then reports itself closed either way. It is assigned before
    // startOn because that call copies it.
    runWindow = [&c] (bool, const juce::String&, ProgressWindowListener& job)
    {
        while (! job.isFinished() && ! (c.windowClosed && job.getProgress() > 0.2f))
            juce::Thread::sleep (1);
        job.progressWindowClosed();
    };
    startOn ("R6");
    auto& p = pedal (0);
    PatchSet set (p.getModelFlags());
    // Added after startOn, so the fault strikes the restore and not the setup.
    p.addFault (c.fault);

    EXPECT_EQ (cmd (kStartRestoreRange, 10, 0, 9, &set), 0);
    const int id = p.getModelId();
    const auto sent = sentTo (p);
    const int begun = sent.indexOf (commandLine (id, 0x05));
    ASSERT_GE (begun, 0);
    // The end command has to come after the begin; finding it somewhere in the log would not prove
    // that this writing was ended.
    EXPECT_GT (sent.indexOf (commandLine (id, 0x04)), begun) << sent.joinIntoString ("\n");
    EXPECT_FALSE (p.isWriting());
    // Closing the window is the user's choice and not an error, so the restore fails without a
    // dialog.
    EXPECT_EQ (dialogs->getTransferErrors().size(), c.windowClosed ? 0u : 1u);
    EXPECT_FALSE (backup->isTransferRunning());
    EXPECT_TRUE (controller->isTimerRunning());
}

// The 20 ms delay in the last row spreads ten dumps over roughly 200 ms, which gives the polling
// window time to close in the middle.
INSTANTIATE_TEST_SUITE_P (Faults, RestoreFaults, ::testing::Values (
    WriteFaultCase { "dumps_unanswered", EmulatorFault::silence (0x08, EmulatorFault::always), false },
    WriteFaultCase { "dumps_refused", EmulatorFault::errorStatus (0x08, 3, EmulatorFault::always), false },
    WriteFaultCase { "window_closed", EmulatorFault::late (0x08, 20, EmulatorFault::always), true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (BackupRestore, RestoreOfAHundredIntoALargerPedalCountsTheHundred)
{
    startOn ("R9");
    PatchSet set (kModelR9);
    EXPECT_EQ (cmd (kStartRestore, 100, 0, 0, &set), -1);
    EXPECT_EQ (backup->getPatchCount(), 100);
    // Measured against all 297 slots of the set, progress would stop near 0.34.
    EXPECT_EQ (backup->getProgress(), 1.0f);
    // Slot 100 is the first one past the restored hundred and has to keep its old name.
    EXPECT_EQ (pedal (0).getPatch (100).name, "U100");
}

//==============================================================================
// Faults of the pedal during a backup.

struct FaultCase
{
    const char* name;
    EmulatorFault fault;
    const char* logLine;   // expected in the error log, or empty
};

void PrintTo (const FaultCase& c, std::ostream* os)   { *os << c.name; }

class BackupFaults : public BackupRestore,
                     public ::testing::WithParamInterface<FaultCase> {};

// A missed or spoiled answer is asked for again, and every slot ends right: a late answer that
// comes after the request was repeated is not stored in the next slot.
TEST_P (BackupFaults, PassingFaultIsAskedAgainAndEverySlotEndsRight)
{
    startOn ("R6");
    auto& p = pedal (0);
    p.addFault (GetParam().fault);

    PatchSet set (p.getModelFlags());
    ASSERT_EQ (backupInto (set), 1);
    EXPECT_EQ (leadingSlotsLike (set, p), 100);
    // More requests than slots proves that the fault really struck and was answered by a repeat.
    EXPECT_GT (patchRequestsSentTo (p).size(), 100);
    // Compares the first character with the terminator, so rows with an empty text skip the check
    // of the log.
    if (*GetParam().logLine != 0)
    {
        EXPECT_TRUE (errorLog().contains (GetParam().logLine));
    }
    EXPECT_TRUE (dialogs->getTransferErrors().empty());
}

INSTANTIATE_TEST_SUITE_P (Faults, BackupFaults, ::testing::Values (
    FaultCase { "silence", EmulatorFault::silence (0x09), "" },
    FaultCase { "error_status_3", EmulatorFault::errorStatus (0x09, 3), "MIDI error no3" },
    FaultCase { "bad_checksum", EmulatorFault::badChecksum(), "" },
    FaultCase { "late_answer", EmulatorFault::late (0x09, 150), "" },
    FaultCase { "late_twice", EmulatorFault::late (0x09, 120, 3), "" }),
    [] (const auto& info) { return std::string (info.param.name); });

struct LastingCase
{
    const char* name;
    // How many patch requests the watcher waits for before it strikes. With 0 no watcher is used
    // and the pedal is silent from the identity request on.
    int afterRequests;
    int what;            // 0 silence from then on, 1 error status 3, 2 unplugged, 3 wrong patch type
    const char* shown;
};

void PrintTo (const LastingCase& c, std::ostream* os)   { *os << c.name; }

class LastingFaults : public BackupRestore,
                      public ::testing::WithParamInterface<LastingCase> {};

// A lasting fault fails the backup: its text logged and shown once, the done event signalled,
// the timer running again, and the set holding exactly the patches read so far.
TEST_P (LastingFaults, FailOnceAndKeepWhatWasRead)
{
    const auto& c = GetParam();
    startOn ("R6");
    auto& p = pedal (0);
    PatchSet set (p.getModelFlags());
    // A copy of a patch in its fresh state, taken before the backup, to compare with the slots
    // that were not reached.
    const auto untouched = set.getPatch (99)->editBuf;

    if (c.afterRequests == 0)
        p.addFault (EmulatorFault::silence (EmulatorFault::identityRequest, EmulatorFault::always));
    else
    {
        // Slow enough for the watcher to strike mid-transfer.
        p.addFault (EmulatorFault::late (0x09, 3, EmulatorFault::always));
        // The row's number is copied into the action, while the pedal is captured by reference
        // because the fault has to reach the real one.
        whenPedalWasAsked (c.afterRequests, [this, &p, what = c.what]
        {
            if (what == 0) p.addFault (EmulatorFault::silence (0x09, EmulatorFault::always));
            if (what == 1) p.addFault (EmulatorFault::errorStatus (0x09, 3, EmulatorFault::always));
            if (what == 2) p.detach();
            // Raised during the transfer, this flag makes it fail; raised beforehand it is
            // cleared, as WrongPatchTypeSeenBeforeATransferDoesNotFailIt shows.
            if (what == 3) controller->command (kSetWrongPatchType, 1, 0, 0, nullptr);
        });
    }

    EXPECT_EQ (backupInto (set), 0);
    // Joining first makes sure that no fault or command is still under way when the results are
    // read.
    stopWatcher();

    // Comparing the whole list, and not just searching it, also proves that the text was shown
    // once.
    EXPECT_EQ (dialogs->getTransferErrors(), std::vector<std::string> { c.shown });
    EXPECT_TRUE (errorLog().contains (c.shown));
    // The wait has to return after a failure too; otherwise a caller waiting for the end of the
    // backup would hang.
    EXPECT_EQ (cmd (kWaitBackupDone, 0), -1);
    EXPECT_TRUE (controller->isTimerRunning());
    EXPECT_FALSE (backup->isTransferRunning());

    const int read = backup->getPatchesDone();
    if (c.afterRequests > 0)
    {
        // When request 20 has been sent, the 19 patches before it have been stored. More may
        // follow before the fault takes hold, so this is a lower bound.
        EXPECT_GE (read, c.afterRequests - 1);
    }
    EXPECT_LT (read, 100);
    // The count and the contents have to agree: the slots below it match the pedal, and the loop
    // below checks that the rest were left alone.
    EXPECT_EQ (leadingSlotsLike (set, p), read);
    for (int slot = read; slot < 100; ++slot)
        ASSERT_EQ (set.getPatch (slot)->editBuf, untouched) << "slot " << slot;
    // The dialog names the final outcome, and the pedal's own error number goes to the log.
    if (c.what == 1)
    {
        EXPECT_TRUE (errorLog().contains ("MIDI error no3"));
    }
}

INSTANTIATE_TEST_SUITE_P (Faults, LastingFaults, ::testing::Values (
    LastingCase { "pedal_answers_nothing", 0, 0, "No answer from the pedal" },
    LastingCase { "silent_from_slot_20", 20, 0, "No answer from the pedal" },
    LastingCase { "error_status_from_slot_30", 30, 1, "No answer from the pedal" },
    LastingCase { "unplugged_mid_transfer", 40, 2, "No answer from the pedal" },
    LastingCase { "wrong_patch_type", 25, 3, "Patch of the wrong type" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (BackupRestore, UnreportedFailureIsLoggedButNotShown)
{
    startOn ("R6");
    pedal (0).addFault (EmulatorFault::silence (EmulatorFault::identityRequest, EmulatorFault::always));
    PatchSet set (kModelR6);
    BackupProgressInfo request;
    // reportErrors is left at its default here, and this is what keeps the dialog away.
    request.patchSet = &set;
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, &request), 0);
    EXPECT_TRUE (dialogs->getTransferErrors().empty());
    EXPECT_TRUE (errorLog().contains ("No answer from the pedal"));
    EXPECT_EQ (cmd (kWaitBackupDone, 0), -1);
}

TEST_F (BackupRestore, WrongPatchTypeSeenBeforeATransferDoesNotFailIt)
{
    startOn ("R6");
    cmd (kSetWrongPatchType, 1);
    PatchSet set (kModelR6);
    EXPECT_EQ (backupInto (set), 1);
    // The flag set above reads 0 again after the transfer, so an old warning does not linger.
    EXPECT_EQ (cmd (kIsWrongPatchType), 0);
}

TEST_F (BackupRestore, PedalWithMorePatchesThanTheSetIsRefusedBeforeTheFirstRead)
{
    startOn ("R9");
    PatchSet set (kModelR6);     // 100 slots, the pedal reports 297
    EXPECT_EQ (backupInto (set), 0);
    // The comparison of sizes comes before the first patch request, so a set that is too small is
    // not partly filled.
    EXPECT_TRUE (patchRequestsSentTo (pedal (0)).isEmpty());
    EXPECT_EQ (dialogs->getTransferErrors().size(), 1u);
}

// Only answers from the pedal being read count: another pedal's dump of the awaited slot does
// not move the read on.
TEST_F (BackupRestore, AnswersFromAnotherInputAreIgnored)
{
    startOn ("R6");
    auto& p = pedal (0);
    PatchSet set (kModelR6);
    // The foreign handle below is default-constructed and so null; if the pedal's own source were
    // null as well, the two could not be told apart.
    ASSERT_FALSE (sourceOf (p).isNull());

    // With the pedal silent, just the forged answers could move the read on while they are being
    // delivered.
    p.addFault (EmulatorFault::silence (0x09, EmulatorFault::always));
    whenPedalWasAsked (1, [this, &p]
    {
        const MidiSourceHandle elsewhere;
        MidiRecvRespondence ack (elsewhere, 0);
        MidiRecvPatchDat dump (elsewhere, PatchDumpData (kModelR6));
        backup->handleMidiEvent (dump);
        backup->handleMidiEvent (ack);
        // The pedal answers again from here on, so the repeated request for the first slot can
        // succeed.
        p.clearFaults();
    });
    EXPECT_EQ (backupInto (set), 1);
    // Had the foreign dump been accepted, slot 0 would not hold the pedal's U0 and the count would
    // be 0.
    EXPECT_EQ (leadingSlotsLike (set, p), 100);
}

TEST_F (BackupRestore, SecondBackupWhileOneRunsAnswersFalseAtOnce)
{
    startOn ("R6");
    // Five answers of 60 ms each keep the first transfer busy for about 300 ms, long enough for
    // the second request to arrive while it runs.
    pedal (0).addFault (EmulatorFault::late (0x09, 60, 5));
    PatchSet first (kModelR6), second (kModelR6);
    // Neither success nor failure gives -5, so the test also fails if the second command was not
    // sent at all.
    std::atomic<int> secondAnswer { -5 };
    std::atomic<juce::uint32> secondTook { 0 };

    whenPedalWasAsked (2, [&]
    {
        BackupProgressInfo request;
        request.patchSet = &second;
        const auto t0 = juce::Time::getMillisecondCounter();
        secondAnswer = controller->command (kStartBackup, 0, 0, 0, &request);
        // Unsigned subtraction gives the right span even when the millisecond counter wraps round
        // between the two readings.
        secondTook = juce::Time::getMillisecondCounter() - t0;
    });

    EXPECT_EQ (backupInto (first), 1);
    // The action refers to locals of this test, so the thread has to be joined before they are
    // read or go out of scope.
    stopWatcher();
    EXPECT_EQ (secondAnswer.load(), 0);
    // A second backup that waited for the first to finish, instead of being turned away, would
    // risk passing this bound.
    EXPECT_LT (secondTook.load(), 1000u);
    EXPECT_EQ (leadingSlotsLike (first, pedal (0)), 100);
    // The second set still holds its fresh patches, so even its first slot differs from the
    // pedal's.
    EXPECT_EQ (leadingSlotsLike (second, pedal (0)), 0);
}

//==============================================================================
// The progress window: given the default title, polled for progress; closing it stops the
// transfer, which then fails quietly.
TEST_F (BackupRestore, ProgressWindowSeesTheTransferAndMayStopIt)
{
    std::vector<juce::String> titles;
    std::vector<float> progress;
    bool closeEarly = false;
    runWindow = [&] (bool quiet, const juce::String& title, ProgressWindowListener& job)
    {
        EXPECT_FALSE (quiet);
        titles.push_back (title);
        while (! job.isFinished())
        {
            progress.push_back (job.getProgress());
            if (closeEarly && progress.back() > 0.2f)
                break;
            juce::Thread::sleep (1);
        }
        // Reached both when the job has finished and when the loop was left early, so the closing
        // call has to be harmless after the end.
        job.progressWindowClosed();
    };
    startOn ("R6");

    PatchSet set (kModelR6);
    BackupProgressInfo request;
    request.patchSet = &set;
    request.reportErrors = 1;
    request.title = "Backup of R6";
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 0, &request), 1);
    ASSERT_FALSE (progress.empty());
    // Sorted samples mean that progress did not step backwards between two polls.
    EXPECT_TRUE (std::is_sorted (progress.begin(), progress.end()));
    EXPECT_EQ (backup->getProgress(), 1.0f);
    EXPECT_EQ (cmd (kStartRestore, 100, 0, 0, &set), -1);
    // A restore has no request to carry a title, so its window gets an empty one. Two entries also
    // show that each command opened one window.
    EXPECT_EQ (titles, (std::vector<juce::String> { "Backup of R6", "" }));

    closeEarly = true;
    // A delay of 2 ms per answer stretches the transfer enough for the polling loop to catch it
    // after a fifth and before its end.
    pedal (0).addFault (EmulatorFault::late (0x09, 2, EmulatorFault::always));
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, &request), 0);
    EXPECT_LT (backup->getPatchesDone(), 100);
    // The request still asks for errors to be reported, so the missing dialog is due to the window
    // having been closed.
    EXPECT_TRUE (dialogs->getTransferErrors().empty());
    EXPECT_EQ (cmd (kWaitBackupDone, 0), -1);
    EXPECT_TRUE (controller->isTimerRunning());
}
} // namespace
} // namespace tpcontroller
