/*
 * Drives the controller through its command entry point against emulated pedals and checks what
 * comes out: the answer, the stored selection, the frames in the pedal's log and the dialogs
 * raised. Expected logs are built with the frame makers and compared line by line. Later groups
 * cover the firmware limits around sending a buffer, a patch or a patch set, and then backup and
 * restore, which run against a fake service handed in through ControllerServices. Where a test
 * lets the pedal speak, it waits for the pedal to go idle before it reads the result.
 */
#include "CommandsFixture.h"

#include "controller/BackupProgressInfo.h"
#include "core/PatchSet.h"
#include "emulator/EmulatedPedals.h"

#include <string>
#include <vector>

using namespace tpcontroller;
using namespace T913;

namespace
{
//==============================================================================
// Messages to the selected pedal, frame by frame, as the pedal's frame log shows them.

struct SendCase
{
    const char* name;
    int cmd, a, b;
    // A function and not a ready list, because frames carry the model id, which is known only once
    // the pedal has started. An empty array means that nothing may be sent, not even the
    // editor-mode frame.
    juce::StringArray (*expected) (int modelId);
    bool r4Only = false;     // the R9 receives nothing
};
void PrintTo (const SendCase& c, std::ostream* os) { *os << c.name; }

juce::StringArray one (const SysExFrame& f)        { return { frameLine (f) }; }
juce::StringArray one (const juce::MidiMessage& m) { return { inLine (m) }; }

const SendCase sendCases[] = {
    { "begin_write", kBeginWrite, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kBeginWrite)); } },
    { "end_write", kEndWrite, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kEndWrite)); } },
    { "patch_info", kRequestPatchInfo, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kRequestPatchCount)); } },
    { "edit_buf_request", kRequestEditBuf, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kRequestEditBuf)); } },
    { "mode_word_request", kRequestModeWord, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kRequestModeWord)); } },
    { "tree_opened_33", kSendSysEx33, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kTreeOpened)); } },
    { "chain_rebuild_2B", kSendSysEx2B, 0, 0, [] (int id) { return one (makeCommandFrame (id, SysEx::kChainRebuild)); } },
    { "cc75_on", kSendCC75On, 0, 0, [] (int) { return one (juce::MidiMessage::controllerEvent (1, 75, 127)); } },
    { "cc75_off", kSendCC75Off, 0, 0, [] (int) { return one (juce::MidiMessage::controllerEvent (1, 75, 0)); } },
    { "program_127", kSendProgram127, 0, 0, [] (int) { return one (juce::MidiMessage::programChange (1, 127)); } },
    { "store", kStorePatch, 12, 0, [] (int id) { return one (makeStoreFrame (id, 12)); } },
    { "swap", kSwapPatches, 3, 9, [] (int id) { return one (makeSwapFrame (id, 3, 9)); } },
    { "request_patch", kRequestPatch, 5, 1, [] (int id) { return one (makePatchRequestFrame (id, 5, 1)); } },
    { "select_patch", kSelectPatch, 2, 1, [] (int id)
        {
            // Selecting a patch takes three separate messages, and the log must show them in array
            // order.
            juce::MidiMessage m[3];
            makePatchSelectMessages (id, 2, 1, m);
            return juce::StringArray { inLine (m[0]), inLine (m[1]), inLine (m[2]) };
        } },
    { "r4_mode_1", kSetR4Mode, 1, 0, [] (int id) { return one (makeParamChangeFrame (id, 6, 0, 1)); }, true },
    { "r4_mode_2_is_refused", kSetR4Mode, 2, 0, [] (int) { return juce::StringArray(); }, true },
};

/** Every model the emulator offers, by name. */
std::vector<std::string> everyModel()
{
    // The names come from the emulator, so a model added there is run by the suites built on this
    // list without a change here.
    std::vector<std::string> names;
    for (auto& m : getEmulatedModels())
        names.push_back (m.name);
    return names;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so the dot has to
// go: R4.8Ko becomes R48Ko.
std::string testNameOf (const std::string& model)   { return juce::String (model).removeCharacters (".").toStdString(); }

// Crosses each model with each send case, so a new entry in sendCases is checked on every model
// the emulator offers.
class PedalMessages : public CommandsFixture,
                      public ::testing::WithParamInterface<std::tuple<std::string, SendCase>> {};

TEST_P (PedalMessages, ReachThePedalAsTheirFrames)
{
    const auto& model = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    startWith ({ model.c_str() });
    const int id = pedal (0).getModelId();
    const bool isR4 = layoutOfModelId (id) == ModelLayout::r4;

    // The answer is -1 even when nothing goes out, as for an R4 command on another model or for
    // the refused mode 2. The log below is what tells the two outcomes apart.
    EXPECT_EQ (cmd (c.cmd, c.a, c.b), -1);

    // Every sender but the editor-mode ones puts a pedal that needs it into editor mode first.
    juce::StringArray expected;
    if (isR4 || ! c.r4Only)
    {
        const auto frames = c.expected (id);
        // The editor-mode frame is expected only in front of something. A refused command must
        // leave the log empty.
        if (modelIdNeedsEditorMode (id) && ! frames.isEmpty())
            expected.add (commandLine (id, SysEx::kEditorModeOn));
        expected.addArray (frames);
    }
    EXPECT_EQ (sentTo (pedal (0)).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

INSTANTIATE_TEST_SUITE_P (Frames, PedalMessages,
    ::testing::Combine (::testing::ValuesIn (everyModel()), ::testing::ValuesIn (sendCases)),
    [] (const auto& info) { return testNameOf (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name; });

class EveryPedal : public CommandsFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P (EveryPedal, ParameterRecordAndPatchDumpAreSentAsGiven)
{
    startWith ({ GetParam().c_str() });
    const int id = pedal (0).getModelId();
    const auto flags = modelFlagOfId (id);

    // 300 does not fit in eight bits, so a value cut to one byte on its way to the frame would
    // give a different line.
    ChangeRecord record { 3, 7, 300 };
    EXPECT_EQ (cmd (kSendParam, 0, 0, 0, &record), -1);
    EXPECT_EQ (cmd (kSendParam), -1);   // no record: nothing

    PatchDumpData dump (flags);
    dump.slot = 4;
    dump.editBuf.setGridSize (gridModulesOfModel (flags), gridParamsOfModel (flags));
    dump.editBuf.grid[1][1] = 5;
    EXPECT_EQ (cmd (kWritePatch, 0, 0, 0, &dump), -1);
    EXPECT_EQ (cmd (kWritePatch), -1);

    juce::StringArray expected;
    // The editor-mode frame is expected twice: each sender puts it before its own frame, even
    // though the pedal was told a moment ago. The two calls without data add nothing, not even
    // that frame.
    if (modelIdNeedsEditorMode (id))
        expected.add (commandLine (id, SysEx::kEditorModeOn));
    expected.add (frameLine (makeParamChangeFrame (id, 3, 7, 300)));
    if (modelIdNeedsEditorMode (id))
        expected.add (commandLine (id, SysEx::kEditorModeOn));
    expected.add (frameLine (makePatchDumpFrame (id, 4, dump.editBuf)));
    EXPECT_EQ (sentTo (pedal (0)).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST_P (EveryPedal, ModeWordAndModeBitsFollowThePedalsReply)
{
    startWith ({ GetParam().c_str() });
    const auto flags = modelFlagOfId (pedal (0).getModelId());
    // The two bits make 0x1100, so the questions for bits 100 and 1000 must answer 1 and those for
    // bits 80 and 200 must answer 0.
    pedal (0).setModeWord (0x100 | 0x1000);
    cmd (kRequestModeWord);
    // Answers 1 once the reply has come in, and uses the event up. That is why the 20 ms wait at
    // the end of the test must time out with 0.
    EXPECT_EQ (cmd (kWaitDeviceEvent, 2000), 1);
    pedal (0).waitUntilIdle (2000);

    EXPECT_EQ (cmd (kGetModeWord), 0x1100);
    EXPECT_EQ (cmd (kModeBit80), 0);
    EXPECT_EQ (cmd (kModeBit100), 1);
    EXPECT_EQ (cmd (kModeBit200), 0);
    EXPECT_EQ (cmd (kModeBit1000), 1);
    // The controller treats the whole R6v2 family as the R6Q.
    EXPECT_EQ (cmd (kGetSelectedDeviceModel), (int) (flags == kModelR6v2 ? kModelR6Q : flags));
    // This answer keeps the pedal's own model: on an R6v2 it is kModelR6v2, where the command
    // above gives kModelR6Q.
    EXPECT_EQ (cmd (kGetDeviceModelFlags), (int) flags);
    EXPECT_EQ (cmd (kWaitDeviceEvent, 20), 0);   // nothing more arrived
}

INSTANTIATE_TEST_SUITE_P (Models, EveryPedal, ::testing::ValuesIn (everyModel()),
                          [] (const auto& info) { return testNameOf (info.param); });

TEST_F (CommandsFixture, SelectPatchStoresBankAndProgramAndTheR9ReportGivesItsSlot)
{
    startWith ({ "R9" });
    auto* r9 = manager().getCurrent();
    ASSERT_NE (r9, nullptr);

    // The R9 is addressed by its slot; the command stores slot and bank as given ...
    cmd (kSelectPatch, 7, 2);
    EXPECT_EQ (r9->getPatchNumber(), 7);
    EXPECT_EQ (r9->getBank(), 2);
    // ... and the pedal's report (bank 2, program 1) names slot 2 x 3 + 1 again.
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (r9->getPatchNumber(), 7);
    EXPECT_EQ (r9->getBank(), 2);
    EXPECT_EQ (pedal (0).getCurrentSlot(), 7);
    // The last program holds the combined slot, 7, and not the bare program 1 of the report.
    EXPECT_EQ (cmd (kGetLastProgram), 7);
    EXPECT_EQ (cmd (kGetCurrentPatchNumber), 7);
    EXPECT_EQ (cmd (kGetCurrentBankR4), 0);   // not an R4-family pedal
}

// modeWord is what the pedal will reply. skip is the command's second argument; a 1 there holds
// back the CC75-off message even when bit 100 is set.
struct PatchNumberCase { const char* name; juce::uint32 modeWord; int skip; bool expectCC75Off; };
void PrintTo (const PatchNumberCase& c, std::ostream* os) { *os << c.name; }
class SetPatchNumber : public CommandsFixture, public ::testing::WithParamInterface<PatchNumberCase> {};

TEST_P (SetPatchNumber, AsksTheModeWordAndEndsTheCC75StepWhenTheModeSaysSo)
{
    startWith ({ "R4.8Ko" });
    pedal (0).setModeWord (GetParam().modeWord);
    const int id = pedal (0).getModelId();

    EXPECT_EQ (cmd (kSetCurrentPatchNumber, 42, GetParam().skip), -1);
    EXPECT_EQ (cmd (kGetCurrentPatchNumber), 42);

    // The question goes out first because the CC75 message depends on its reply. With 0x080
    // neither bit 100 nor bit 200 is set, so the log ends after this one line.
    juce::StringArray expected { commandLine (id, SysEx::kRequestModeWord) };
    if (GetParam().expectCC75Off)
        expected.add (inLine (juce::MidiMessage::controllerEvent (1, 75, 0)));
    EXPECT_EQ (sentTo (pedal (0)), expected);
}

INSTANTIATE_TEST_SUITE_P (Modes, SetPatchNumber, ::testing::Values (
    PatchNumberCase { "bit_100", 0x100, 0, true },
    PatchNumberCase { "bit_200", 0x200, 0, true },
    PatchNumberCase { "bit_100_suppressed", 0x100, 1, false },
    PatchNumberCase { "no_bit", 0x080, 0, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, SetPatchNumberWithoutOutputOnlyStoresIt)
{
    startWith ({ "R4.8Ko" });
    cmd (kSelectDevice, 3, (int) kModelR6, 0);     // a PC entry: no output selected
    ASSERT_EQ (controller->getMidiMain()->getOutput(), nullptr);
    // Without an output no mode word can come back, so the bound shows that the command does not
    // sit out a wait for the reply.
    const auto t0 = juce::Time::getMillisecondCounter();
    cmd (kSetCurrentPatchNumber, 9, 0);
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - t0), 500);
    EXPECT_EQ (cmd (kGetCurrentPatchNumber), 9);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
}

TEST_F (CommandsFixture, WorkAreaOffThePedalParksItOnProgram127)
{
    startWith ({ "R4.8Ko" });
    cmd (kProgram127IfTreePatch);     // a pedal area: nothing
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());

    // Moves the work area off the pedal. The next command takes no argument and goes by this
    // stored choice.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected);
    cmd (kProgram127IfTreePatch);
    EXPECT_EQ (sentTo (pedal (0)), juce::StringArray (inLine (juce::MidiMessage::programChange (1, 127))));
}

//==============================================================================
// `kSendEditBuf` and the firmware checks. The emulated R9 reports firmware "2.00": limit 60.

EditBuf r9Patch (int effectOfUnit3, const juce::String& name = "Fat")
{
    EditBuf e;
    e.setGridSize (gridModulesOfModelId (0x55), gridParamsOfModelId (0x55));
    // This one entry decides the firmware check: 60 passes on firmware 2.00, 61 is refused. Tests
    // pick the outcome through it.
    e.grid[3][1] = effectOfUnit3;
    e.name = name;
    return e;
}

TEST_F (CommandsFixture, EditBufAboveTheFirmwareIsRefusedOnceThenParkedThenStillSent)
{
    startWith ({ "R9" });
    auto patch = r9Patch (61);
    // -1 differs from the expected 0, so the test also fails if the box never opens and the
    // callback never runs.
    int eventsInsideBox = -1;
    // The callback runs while the error box is open, which lets the test speak as the pedal at
    // just the moment events are held back.
    dialogs->insideBox = [&]
    {
        // The pedal speaks while the box is up: its events are dropped, replies included.
        pedal (0).sendValueChange (1, 2, 3);
        pedal (0).waitUntilIdle (2000);
        eventsInsideBox = gui->eventsOfType[MidiRecvEv::kPrmChg].load();
    };

    // 0 reports the refusal although the buffer still goes out afterwards. A buffer that passes
    // the check answers -1.
    EXPECT_EQ (cmd (kSendEditBuf, 0, 0, 0, &patch), 0);
    // The single entry shows that the box is raised once, although the buffer is sent after the
    // refusal.
    EXPECT_EQ (dialogs->typeErrors, std::vector<std::string> ({ "Fat:128" }));
    EXPECT_EQ (eventsInsideBox, 0);

    const int id = pedal (0).getModelId();
    const auto lines = sentTo (pedal (0));
    // The pedal is moved to program 127 first and gets the buffer after that. Each of the two
    // messages has its own editor-mode frame in front, which makes four lines.
    const juce::StringArray expected { commandLine (id, SysEx::kEditorModeOn), inLine (juce::MidiMessage::programChange (1, 127)),
                                       commandLine (id, SysEx::kEditorModeOn), frameLine (makeEditBufFrame (id, patch)) };
    EXPECT_EQ (lines.joinIntoString ("\n"), expected.joinIntoString ("\n"));

    // After the box, events reach the main component again.
    pedal (0).sendValueChange (1, 2, 4);
    pedal (0).waitUntilIdle (2000);
    // The count is 1 and not 2: the change made while the box was open was dropped, not kept for
    // later.
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 1);
}

// effect goes into grid[3][1]. filter names the models the buffer is meant for, and 0 sets no
// restriction. expected is the command's answer and sent tells whether the frame reaches the
// pedal. The two can part: filter_of_another_model answers -1 but sends nothing.
struct EditBufCase { const char* name; int effect; int filter; int skip; int expected; bool sent; };
void PrintTo (const EditBufCase& c, std::ostream* os) { *os << c.name; }
class SendEditBuf : public CommandsFixture, public ::testing::WithParamInterface<EditBufCase> {};

TEST_P (SendEditBuf, ChecksAndFilters)
{
    startWith ({ "R9" });
    auto patch = r9Patch (GetParam().effect);
    EXPECT_EQ (cmd (kSendEditBuf, GetParam().filter, GetParam().skip, 0, &patch), GetParam().expected);
    EXPECT_TRUE (dialogs->typeErrors.empty());
    const auto lines = sentTo (pedal (0));
    EXPECT_EQ (lines.contains (frameLine (makeEditBufFrame (0x55, patch))), GetParam().sent);
    // None of these cases is refused, so the pedal must not be moved to program 127.
    EXPECT_FALSE (lines.contains (inLine (juce::MidiMessage::programChange (1, 127))));
}

INSTANTIATE_TEST_SUITE_P (Cases, SendEditBuf, ::testing::Values (
    EditBufCase { "fits", 60, 0, 0, -1, true },
    EditBufCase { "check_skipped", 61, 0, 1, -1, true },
    EditBufCase { "filter_of_the_model", 60, (int) kModelR9, 0, -1, true },
    EditBufCase { "filter_of_another_model", 60, (int) kModelR6, 0, -1, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, EditBufRefusedOnAnInputThreadShowsItsBoxOnTheMessageThread)
{
    startWith ({ "R9" });
    auto patch = r9Patch (70);
    // Starts at 1, so the 0 checked below can only have come from the command.
    std::atomic<int> answer { 1 };
    juce::WaitableEvent done;
    // Runs the command off the message thread. The answer is stored before the signal, so it can
    // be read as soon as the wait succeeds.
    juce::Thread::launch ([&] { answer = cmd (kSendEditBuf, 0, 0, 0, &patch); done.signal(); });
    ASSERT_TRUE (done.wait (3000));   // the sending thread does not wait for the box

    EXPECT_EQ (answer.load(), 0);
    const auto lines = sentTo (pedal (0));
    // The positions follow from the order editor mode, program 127, editor mode, buffer: program
    // 127 is at index 1 and the buffer at index 3. Both are already out although the box has not
    // been shown yet.
    EXPECT_EQ (lines.indexOf (inLine (juce::MidiMessage::programChange (1, 127))), 1);
    EXPECT_EQ (lines.indexOf (frameLine (makeEditBufFrame (0x55, patch))), 3);

    // Until the box has been shown and closed, events are dropped.
    pedal (0).sendValueChange (1, 2, 3);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 0);

    // The box is queued for the message thread, which is the thread of this test, so it opens only
    // when the queue is drained here.
    drain();
    EXPECT_EQ (dialogs->typeErrors.size(), 1u);
    EXPECT_TRUE (dialogs->typeErrorOnMessageThread);
    pedal (0).sendValueChange (1, 2, 4);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 1);
}

TEST_F (CommandsFixture, FirmwareLimitQuestionUsesThePedalsVersion)
{
    startWith ({ "R9" });
    // The sense is turned round compared with kSendEditBuf: here 0 means the number fits and -1
    // means it lies above the limit.
    EXPECT_EQ (cmd (kTypeAboveFirmwareLimit, (int) kModelR9, 60), 0);
    EXPECT_EQ (cmd (kTypeAboveFirmwareLimit, (int) kModelR9, 61), -1);
}

TEST_F (CommandsFixture, FirmwareLimitWithoutAKnownVersionUsesTheLastEntry)
{
    start();   // no pedal ever answered: MidiMain holds no firmware text
    // With no version to look up, 80 still fits and 81 is the first number above. For a pedal on
    // firmware 2.00 the same question already answers -1 at 61.
    EXPECT_EQ (cmd (kTypeAboveFirmwareLimit, (int) kModelR9, 80), 0);
    EXPECT_EQ (cmd (kTypeAboveFirmwareLimit, (int) kModelR9, 81), -1);
}

TEST_F (CommandsFixture, PatchCheckShowsItsErrorWithTheSlotLabelUnlessQuiet)
{
    startWith ({ "R9" });
    PatchSet set (kModelR9);
    auto* patch = set.getPatch (5);
    patch->editBuf = r9Patch (61, "Loud");

    // The 1 in second place keeps the check quiet: the answer is still 0, but no box opens.
    EXPECT_EQ (cmd (kCheckPatchForDevice, (int) kModelR9, 1, 0, patch), 0);
    EXPECT_TRUE (dialogs->patchErrors.empty());
    EXPECT_EQ (cmd (kCheckPatchForDevice, (int) kModelR9, 0, 0, patch), 0);
    // The label counts from one, with three patches to a bank. Index 5 is bank 1 and program 2
    // counted from zero, so it reads 02-3.
    EXPECT_EQ (dialogs->patchErrors, std::vector<std::string> ({ "02-3:Loud" }));

    PatchData loose (*patch);   // a copy of a set that is gone has no label
    {
        // This set is destroyed at the closing brace and leaves loose with an owner that no longer
        // exists. The check has to notice that and leave the label before the colon empty instead
        // of asking the set for it.
        PatchSet other (kModelR9);
        loose.setOwner (&other, 5);
    }
    cmd (kCheckPatchForDevice, (int) kModelR9, 0, 0, &loose);
    EXPECT_EQ (dialogs->patchErrors.back(), ":Loud");

    patch->editBuf.grid[3][1] = 60;
    EXPECT_EQ (cmd (kCheckPatchForDevice, (int) kModelR9, 0, 0, patch), -1);
    // No patch counts as one that fits: there is nothing to refuse and no box to show.
    EXPECT_EQ (cmd (kCheckPatchForDevice, (int) kModelR9, 0, 0, nullptr), -1);
}

TEST_F (CommandsFixture, PatchSetCheckStopsAtTheFirstPatchThatDoesNotFit)
{
    startWith ({ "R9" });
    PatchSet set (kModelR9);
    set.setCount (patchCountOfModel (kModelR9));
    // Two patches are above the limit of 60, so a single group error shows that the check stops at
    // patch 2 and raises no second box for patch 3.
    set.getPatch (2)->editBuf.grid[3][1] = 61;
    set.getPatch (3)->editBuf.grid[3][1] = 62;

    EXPECT_EQ (cmd (kCheckPatchSetForDevice, (int) kModelR9, 0, 0, &set), 0);
    EXPECT_EQ (dialogs->groupErrors, 1);

    set.getPatch (2)->editBuf.grid[3][1] = 0;
    set.getPatch (3)->editBuf.grid[3][1] = 0;
    EXPECT_EQ (cmd (kCheckPatchSetForDevice, (int) kModelR9, 0, 0, &set), -1);
    // A missing set is answered like one that fits. The counter below stays at 1, so neither of
    // the last two calls raised a box.
    EXPECT_EQ (cmd (kCheckPatchSetForDevice, (int) kModelR9), -1);
    EXPECT_EQ (dialogs->groupErrors, 1);
}

TEST_F (CommandsFixture, FirmwareOfADeviceByItsEntryId)
{
    startWith ({ "R9" });
    // A marker text, so that a command which leaves the string alone can be told from one that
    // writes to it.
    juce::String text ("old");
    EXPECT_EQ (cmd (kGetCurrentDeviceFirmware, 0, 0, 0, &text), -1);
    EXPECT_EQ (text, "2.00");

    text = "old";
    // An unknown entry is answered with -1 just like a successful read, so the answer does not
    // tell a caller whether a version was found. The unchanged text does.
    EXPECT_EQ (cmd (kGetDeviceFirmwareById, 99, 0, 0, &text), -1);   // no such entry
    EXPECT_EQ (text, "old");
    // A null text pointer, in contrast, is answered with 0 even for a valid entry.
    EXPECT_EQ (cmd (kGetDeviceFirmwareById, manager().getCurrentId(), 0, 0, nullptr), 0);
}

TEST_F (CommandsFixture, FirmwareOfADeviceWithoutAnyPedalLeavesTheTextAlone)
{
    start();
    juce::String text ("old");
    EXPECT_EQ (cmd (kGetCurrentDeviceFirmware, 0, 0, 0, &text), -1);
    EXPECT_EQ (text, "old");
}

//==============================================================================
// Backup and restore go through their seam.

struct FakeBackup : BackupService
{
    bool isTransferRunning() const override        { return running.load(); }
    void handleMidiEvent (const MidiRecvEv& e) override { ++events; lastType = e.type; }
    // The address of the request is kept, not a copy, so the test can show that the controller
    // passes the caller's own object on.
    bool startBackup (BackupProgressInfo& r) override { lastRequest = &r; return accept; }
    // The call is noted before it is answered, so a restore that is refused still appears in the
    // list.
    bool startRestore (PatchSet&, int a) override  { calls.push_back ("restore:" + std::to_string (a)); return accept; }
    bool startRestoreRange (PatchSet&, int a, int f, int l) override
    {
        calls.push_back ("range:" + std::to_string (a) + ":" + std::to_string (f) + ":" + std::to_string (l));
        return accept;
    }

    // Atomic, since events may arrive on another thread than the one the test runs on. The -1 in
    // lastType stands for no event so far.
    std::atomic<bool> running { false };
    std::atomic<int> events { 0 };
    std::atomic<int> lastType { -1 };
    BackupProgressInfo* lastRequest = nullptr;
    std::vector<std::string> calls;
    // False makes all three start calls refuse, as if the transfer could not begin.
    bool accept = true;
};

class BackupCommands : public CommandsFixture
{
protected:
    ControllerServices makeBackupServices()
    {
        auto s = makeServices();
        s.createBackup = [this] (InstController&)
        {
            auto b = std::make_unique<FakeBackup>();
            // Taken before the move, which leaves b empty. The controller owns the service from
            // then on; this pointer only looks at it and must not outlive the controller.
            backup = b.get();
            return std::unique_ptr<BackupService> (std::move (b));
        };
        return s;
    }

    void startWithBackup (const char* model)
    {
        addPedal (model);
        // The controller is built here and not through start(), because its services have to
        // contain the factory of the fake. The pedal is added first, so it is already there when
        // the controller comes up.
        controller = std::make_unique<InstController> (juce::String(), makeBackupServices());
        settle();
    }

    FakeBackup* backup = nullptr;
};

TEST_F (BackupCommands, StartsAndAnswersByWhetherTheTransferStarted)
{
    startWithBackup ("R6");
    BackupProgressInfo request;
    // A started backup answers 1, whereas a started restore answers -1. Both answer 0 when they
    // are refused or get a null pointer.
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, &request), 1);
    // Once the backup is accepted, the request points at the controller's own event, the one
    // kWaitBackupDone waits for further down.
    EXPECT_EQ (request.doneEvent, &controller->transferDoneEvent);
    EXPECT_EQ (backup->lastRequest, &request);
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, nullptr), 0);

    PatchSet set (kModelR6);
    EXPECT_EQ (cmd (kStartRestore, 2, 0, 0, &set), -1);
    EXPECT_EQ (cmd (kStartRestoreRange, 11, 10, 20, &set), -1);
    EXPECT_EQ (cmd (kStartRestore, 2, 0, 0, nullptr), 0);
    // The restore with a null set has left no entry, so it was turned away before it reached the
    // service.
    EXPECT_EQ (backup->calls, std::vector<std::string> ({ "restore:2", "range:11:10:20" }));

    backup->accept = false;
    BackupProgressInfo refused;
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 0, &refused), 0);
    // After a refusal the request must not hold an event, or its holder could wait for a transfer
    // that never began.
    EXPECT_EQ (refused.doneEvent, nullptr);
    EXPECT_EQ (cmd (kStartRestore, 2, 0, 0, &set), 0);

    // Nothing has been signalled yet, so the wait runs out its 10 ms and answers 0. After the
    // signal the same call answers -1.
    EXPECT_EQ (cmd (kWaitBackupDone, 10), 0);
    controller->transferDoneEvent.signal();
    EXPECT_EQ (cmd (kWaitBackupDone, 10), -1);
}

TEST_F (BackupCommands, WhileATransferRunsOnlyTheBackupGetsTheEvents)
{
    startWithBackup ("R6");
    backup->running = true;
    pedal (0).sendValueChange (1, 2, 3);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 0);
    EXPECT_EQ (backup->lastType.load(), (int) MidiRecvEv::kPrmChg);

    backup->running = false;
    pedal (0).sendValueChange (1, 2, 4);
    pedal (0).waitUntilIdle (2000);
    // 1 in total: the change that went to the backup is not delivered to the main component
    // afterwards.
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 1);
}

TEST_F (CommandsFixture, BackupCommandsWithoutPedalAnswerNotDone)
{
    // Cut to 50 ms so that the start commands give up quickly when there is no pedal to answer.
    timeouts->transferIdentityMs = 50;
    start();
    BackupProgressInfo request;
    PatchSet set (kModelR6);
    EXPECT_EQ (cmd (kStartBackup, 0, 0, 1, &request), 0);
    EXPECT_EQ (cmd (kStartRestore, 0, 0, 0, &set), 0);
    EXPECT_EQ (cmd (kStartRestoreRange, 0, 0, 5, &set), 0);
}
} // namespace
