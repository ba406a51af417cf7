/*
 * Runs the controller's numbered commands through `cmd()` and checks each effect where it shows:
 * the integer answer, what is written through the out-pointer, the frames an emulated pedal
 * received, the calls the main component recorded, and the update masks the recorder collected.
 * Tables of rows cover commands that differ only in arguments and answer; the remaining tests walk
 * through sequences. Tests that compare recorded calls, masks or frames exactly call `settle()`
 * first, because start-up traffic would otherwise be counted. An answer of -1 has no single
 * meaning: many commands give it after doing their work, while model policies give it when the
 * model has none.
 */
#include "CommandsFixture.h"

#include "controller/BackupProgressInfo.h"
#include "core/GlobalObj.h"
#include "core/PatchSet.h"

#include <future>

using namespace tpcontroller;
using namespace T913;

namespace
{
//==============================================================================
// Answers without any pedal and without a main component.

struct AnswerCase { const char* name; int cmd, a, b, c; int expected; };
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Failures then show the row's name instead of a dump of its bytes.
void PrintTo (const AnswerCase& c, std::ostream* os) { *os << c.name; }
// Joining the fixture with the parameter interface gives every row its own SetUp and TearDown, so
// no row sees state left by another.
class AnswersWithoutPedals : public CommandsFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P (AnswersWithoutPedals, FollowTheirRows)
{
    // No pedal is added and the main component is switched off before `start()`, so a row can only
    // be answered from its arguments, the controller's defaults or the route's answer without the
    // missing part.
    withGui = false;
    start();
    const auto& p = GetParam();
    EXPECT_EQ (cmd (p.cmd, p.a, p.b, p.c), p.expected);
}

// The policy rows that pass a model in their arguments need no current entry. For
// `kIsGlobalFlagParam` the pair 12, 4 gives 1 for the R9 and 0 for the R6Q, whose own pair is 6,
// 10; the R6 gives -1, as it has no such policy. `kListGridSizeA` takes its model from the current
// entry, so here it gives -1.
INSTANTIATE_TEST_SUITE_P (Rows, AnswersWithoutPedals, ::testing::Values (
    AnswerCase { "patch_number_71", kGetCurrentPatchNumber, 0, 0, 0, -1 },
    AnswerCase { "bank_70", kGetCurrentBankR4, 0, 0, 0, 0 },
    AnswerCase { "global_flag_84", kGetGlobalFlag, 0, 0, 0, 0 },
    AnswerCase { "focus_24", kGetFocusSection, 0, 0, 0, 4 },
    AnswerCase { "change_kind_20", kGetChangeKind, 0, 0, 0, 0 },
    AnswerCase { "can_undo_8", kCanUndoEditor, 0, 0, 0, 0 },
    AnswerCase { "has_undo_151", kHasUndo, 0, 0, 0, 0 },
    AnswerCase { "last_store_83", kLastStoreNotCurrent, 0, 0, 0, -1 },
    AnswerCase { "model_connected_73", kModelConnected, (int) kModelR9, 0, 0, 0 },
    AnswerCase { "device_flags_30", kGetDeviceModelFlags, 0, 0, 0, (int) kModelR48Ko },
    AnswerCase { "selected_model_74", kGetSelectedDeviceModel, 0, 0, 0, (int) kModelR48Ko },
    AnswerCase { "mode_bit_76", kModeBit100, 0, 0, 0, 0 },
    AnswerCase { "wait_event_79", kWaitDeviceEvent, 5, 0, 0, 0 },
    AnswerCase { "device_area_96", kIsDeviceAreaSelected, 0, 0, 0, -1 },
    AnswerCase { "signal_path_108", kIsChainOrderReversed, 0, 0, 0, -1 },
    AnswerCase { "wa_can_undo_149", kWorkAreaCanUndo, 0, 0, 0, 0 },
    AnswerCase { "wa_can_redo_150", kWorkAreaCanRedo, 0, 0, 0, 0 },
    AnswerCase { "wa_has_undo_154", kWorkAreaHasUndo, 0, 0, 0, -1 },
    AnswerCase { "see_main_110", kSetEditorResetFlag, 1, 0, 0, -1 },
    AnswerCase { "self_update_142", kIsSelfUpdateBusy, 0, 0, 0, -1 },
    AnswerCase { "dialog_139", kShowDialog, 3, 0, 0, 1 },
    AnswerCase { "policy_159_no_current", kListGridSizeA, 0, 0, 0, -1 },
    AnswerCase { "policy_165_r6", kBankProgramToIndex, 4, 2, (int) kModelR6, -1 },
    AnswerCase { "policy_89_r6", kIsGlobalFlagParam, (int) kModelR6, 12, 4, -1 },
    AnswerCase { "policy_90_r9", kHasGlobalFlag, (int) kModelR9, 0, 0, 1 },
    AnswerCase { "policy_91_r9_value_0", kGlobalFlagFromValue, (int) kModelR9, 0, 0, 1 },
    AnswerCase { "policy_91_r6v2_value_0", kGlobalFlagFromValue, (int) kModelR6v2, 0, 0, 0 },
    AnswerCase { "policy_89_r9", kIsGlobalFlagParam, (int) kModelR9, 12, 4, 1 },
    AnswerCase { "policy_89_r6v2_other_param", kIsGlobalFlagParam, (int) kModelR6Q, 12, 4, 0 },
    AnswerCase { "policy_89_r6v2", kIsGlobalFlagParam, (int) kModelR6Q, 6, 10, 1 },
    AnswerCase { "timer_stop_126", kStopTimer, 0, 0, 0, -1 },
    AnswerCase { "clear_history_152", kClearHistory, 0, 0, 0, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Commands that write through their out-pointer: given none, they write nothing and answer 0
// (`kCloseOfflineDevice` answers -1).

struct NullOutCase { const char* name; int cmd; int expected; int c = 1; };
// Names the row in failure output, as for the answer rows above.
void PrintTo (const NullOutCase& c, std::ostream* os) { *os << c.name; }
// `c` defaults to 1 in the row type, and only `kBankProgramToIndex` overrides it, because that
// command reads its model from the third argument.
class NullOut : public CommandsFixture, public ::testing::WithParamInterface<NullOutCase> {};

TEST_P (NullOut, WritesNothing)
{
    // A connected R9 makes sure a current entry exists, so the answer comes from the missing
    // out-pointer and not from a missing current.
    startWith ({ "R9" });
    ASSERT_NE (manager().getCurrent(), nullptr);
    // The current's id goes in as the first argument for the commands that look an entry up by id;
    // the others are given it too and must still answer as their row says.
    EXPECT_EQ (cmd (GetParam().cmd, manager().getCurrentId(), 0, GetParam().c, nullptr), GetParam().expected);
}

// `kBankProgramToIndex` is asked for the R9 because a model without that policy, such as the R6,
// would answer -1 before the out-pointer mattered.
INSTANTIATE_TEST_SUITE_P (Getters, NullOut, ::testing::Values (
    NullOutCase { "app_setting_1", kGetAppSetting, 0 }, NullOutCase { "midi_main_9", kGetMidiMain, 0 },
    NullOutCase { "current_10", kGetCurrentData, 0 }, NullOutCase { "manager_11", kGetCurrentDataManager, 0 },
    NullOutCase { "connect_12", kGetMidiConnectManager, 0 }, NullOutCase { "name_13", kGetModelName, 0 },
    NullOutCase { "long_name_14", kGetModelLongName, 0 }, NullOutCase { "command_line_27", kGetCommandLine, 0 },
    NullOutCase { "local_root_32", kGetLocalLibraryRoot, 0 }, NullOutCase { "online_root_33", kGetOnlineLibraryRoot, 0 },
    NullOutCase { "backup_38", kStartBackup, 0 }, NullOutCase { "restore_39", kStartRestore, 0 },
    NullOutCase { "restore_range_40", kStartRestoreRange, 0 }, NullOutCase { "edit_buf_43", kGetCurrentEditBuf, 0 },
    NullOutCase { "work_area_94", kGetPatchInfoFromTree, 0 }, NullOutCase { "user_area_95", kGetUserAreaPatchSet, 0 },
    NullOutCase { "clipboard_113", kGetClipboard, 0 }, NullOutCase { "firmware_124", kGetDeviceFirmwareById, 0 },
    NullOutCase { "firmware_125", kGetCurrentDeviceFirmware, 0 }, NullOutCase { "lock_133", kGetSecondLock, 0 },
    NullOutCase { "index_165", kBankProgramToIndex, 0, (int) kModelR9 },
    NullOutCase { "close_offline_22", kCloseOfflineDevice, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, GettersHandOutTheControllersObjects)
{
    // The pedal must be added before `start()` so that the current entry and its edit buffer exist
    // when they are asked for. The text given to `start()` is the one `kGetCommandLine` must
    // return.
    addPedal ("R6");
    start ("--open x");
    settle();

    // One pointer is reused for all the getters. Each expected address differs from the one
    // before, so a getter that wrote nothing would leave the old address behind and fail its own
    // check.
    void* p = nullptr;
    EXPECT_EQ (cmd (kGetAppSetting, 0, 0, 0, &p), -1);            EXPECT_EQ (p, &controller->getAppSetting());
    EXPECT_EQ (cmd (kGetMidiMain, 0, 0, 0, &p), -1);              EXPECT_EQ (p, controller->getMidiMain());
    EXPECT_EQ (cmd (kGetCurrentData, 0, 0, 0, &p), -1);           EXPECT_EQ (p, manager().getCurrent());
    EXPECT_EQ (cmd (kGetCurrentDataManager, 0, 0, 0, &p), -1);    EXPECT_EQ (p, &manager());
    EXPECT_EQ (cmd (kGetMidiConnectManager, 0, 0, 0, &p), -1);    EXPECT_EQ (p, controller->getMidiConnectManager());
    EXPECT_EQ (cmd (kGetLocalLibraryRoot, 0, 0, 0, &p), -1);      EXPECT_EQ (p, controller->getDirectories().getLocalRoot());
    EXPECT_EQ (cmd (kGetOnlineLibraryRoot, 0, 0, 0, &p), -1);     EXPECT_EQ (p, controller->getDirectories().getOnlineRoot());
    EXPECT_EQ (cmd (kGetCurrentEditBuf, 0, 0, 0, &p), -1);        EXPECT_EQ (p, manager().getCurrent()->getEditBuf());
    EXPECT_EQ (cmd (kGetPatchInfoFromTree, 0, 0, 0, &p), -1);     EXPECT_EQ (p, &controller->getWorkArea());
    EXPECT_EQ (cmd (kGetClipboard, 0, 0, 0, &p), -1);             EXPECT_EQ (p, &controller->getClipboard());
    EXPECT_EQ (cmd (kGetSecondLock, 0, 0, 0, &p), -1);            EXPECT_EQ (p, &controller->selectionLock);

    PatchSet userArea (kModelR6);
    // The user area belongs to the main component, not to the controller, so the test plants a set
    // there and expects its address back.
    gui->userArea = &userArea;
    EXPECT_EQ (cmd (kGetUserAreaPatchSet, 0, 0, 0, &p), -1);      EXPECT_EQ (p, &userArea);

    // These three commands fill a `juce::String` owned by the caller rather than handing out a
    // pointer, so the out-pointer must point to a string object.
    juce::String text;
    cmd (kGetCommandLine, 0, 0, 0, &text);                        EXPECT_EQ (text, "--open x");
    // The short and the long name differ for this model: the short one is "R6Q" even when the
    // flags passed are `kModelR6v2`.
    cmd (kGetModelName, (int) kModelR6v2, 0, 0, &text);           EXPECT_EQ (text, "R6Q");
    cmd (kGetModelLongName, (int) kModelR6v2, 0, 0, &text);       EXPECT_EQ (text, "R6v2/R6Q");
}

//==============================================================================
// Settings and flags.

TEST_F (CommandsFixture, FlagsAreSetAndAnswered)
{
    startWith ({ "R6" });
    // One row pairs a setter with its getter: the values that switch the state on and off, and
    // what the getter answers after each.
    struct Flag { int set, onValue, offValue, get, onAnswer, offAnswer; };
    // The encodings are not uniform. `kSetUiEnabled` is inverted, so 0 makes `kIsUiBusy` answer 1;
    // the reload flag is set by 1 and cleared by 2; `kSetWrongPatchType` takes 5 but reads back as
    // 1. Change kind and last program come back as stored, 7 and 33.
    const Flag flags[] = {
        { kSetUiEnabled, 0, 1, kIsUiBusy, 1, 0 },
        { kSetEditBufReloadPending, 1, 2, kIsEditBufReloadPending, 1, 0 },
        { kSetWrongPatchType, 5, 0, kIsWrongPatchType, 1, 0 },
        { kSetGlobalFlag, 1, 0, kGetGlobalFlag, 1, 0 },
        { kSetChangeKind, 7, 0, kGetChangeKind, 7, 0 },
        { kSetLastProgram, 33, 0, kGetLastProgram, 33, 0 },
    };
    for (auto& f : flags)
    {
        SCOPED_TRACE (f.set);
        EXPECT_EQ (cmd (f.set, f.onValue), -1);
        EXPECT_EQ (cmd (f.get), f.onAnswer);
        // Switching off again shows that the getter follows the setter both ways, and leaves the
        // state neutral for the next row.
        cmd (f.set, f.offValue);
        EXPECT_EQ (cmd (f.get), f.offAnswer);
    }

    cmd (kSetModelChecked, (int) kModelL6);
    EXPECT_TRUE (controller->getAppSetting().isDeviceChecked (kModelL6));

    // Stopping comes first, so the later check for a running timer can only pass because
    // `kStartTimer` started it.
    cmd (kStopTimer);
    EXPECT_FALSE (controller->isTimerRunning());
    cmd (kStartTimer);
    EXPECT_TRUE (controller->isTimerRunning());

    // This acts on the current entry, which is why the test connects a pedal at all.
    cmd (kSetEdited);
    EXPECT_TRUE (manager().getCurrent()->isEdited());
    EXPECT_EQ (cmd (kShowDialog, 4), 1);
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> ({ 4 }));
}

TEST_F (CommandsFixture, MidiEventsCanBeSwitchedOff)
{
    startWith ({ "R6" });
    cmd (kEnableMidiEvents, 0);
    pedal (0).sendValueChange (1, 2, 3);
    // Waiting until the pedal is idle gives the value change time to arrive, so a count of 0 means
    // it was dropped and not merely late.
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 0);

    cmd (kEnableMidiEvents, 1);
    pedal (0).sendValueChange (1, 2, 4);
    pedal (0).waitUntilIdle (2000);
    // The count is 1 and not 2, which also shows that the change sent while events were off was
    // discarded rather than held back for delivery.
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 1);
}

//==============================================================================
// Device list.

TEST_F (CommandsFixture, SelectDeviceAddsAPcEntryForAModelWithoutConnection)
{
    startWith ({ "R9" });
    // The second argument is the model and the third an entry id. The L6 has no entry yet, so id 0
    // is passed and the command creates one with connection index -1, meaning no connection.
    cmd (kSelectDevice, 3, (int) kModelL6, 0);
    auto* l6 = manager().getCurrent();
    ASSERT_NE (l6, nullptr);
    EXPECT_EQ (l6->getModelFlags(), kModelL6);
    EXPECT_EQ (l6->getConnectionIndex(), -1);
    EXPECT_EQ (manager().getNumEntries(), 2);

    // The model has an entry now: the id selects it.
    const int r9Id = manager().getEntry (0)->getId();
    cmd (kSelectDevice, 3, (int) kModelR9, r9Id);
    EXPECT_EQ (manager().getCurrentId(), r9Id);
    // Still two entries: selecting by id switches the current and must not add a duplicate for the
    // R9.
    EXPECT_EQ (manager().getNumEntries(), 2);
}

TEST_F (CommandsFixture, SelectDeviceHoldsNoLockAcrossTheIdentityWait)
{
    startWith ({ "R9", "R6" });
    auto* r6 = entryOf (pedal (1));
    ASSERT_NE (r6, nullptr);
    const int r6Id = r6->getId();
    // The R6 never answers an identity request, so selecting it has to sit out the whole identity
    // wait. That makes the wait long enough to measure.
    pedal (1).addFault (EmulatorFault::silence (EmulatorFault::identityRequest, EmulatorFault::always));

    // Another thread (an editor on an input thread) asks for the focus section meanwhile.
    std::atomic<bool> stop { false };
    std::atomic<int> longest { 0 };
    // The lambda uses locals by reference and loops until `stop` is set. The future's destructor
    // waits for the thread, so an ASSERT that returned between this launch and `stop = true` would
    // hang the test.
    auto asker = std::async (std::launch::async, [&]
    {
        while (! stop.load())
        {
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            controller->command (kGetFocusSection, 0, 0, 0, nullptr);
            // Only this thread writes `longest`, so a separate load and store lose no update.
            longest = juce::jmax (longest.load(), (int) (juce::Time::getMillisecondCounterHiRes() - t0));
            juce::Thread::sleep (1);
        }
    });

    const auto t0 = juce::Time::getMillisecondCounter();
    cmd (kSelectDevice, 3, (int) kModelR6, r6Id);
    const int elapsed = (int) (juce::Time::getMillisecondCounter() - t0);
    stop = true;
    // After this wait `longest` holds its final value and the thread no longer uses the
    // controller.
    asker.wait();

    EXPECT_EQ (manager().getCurrentId(), r6Id);
    // The lower bound stays under the 200 ms wait to allow for timer granularity. The 100 ms bound
    // below lies clearly between a quick answer and a question blocked for the whole wait, so
    // scheduling noise does not decide the result.
    EXPECT_GE (elapsed, 150);          // the identity wait ran (200 ms in these tests)
    EXPECT_LT (longest.load(), 100);   // and the focus question did not wait for it
}

TEST_F (CommandsFixture, CloseOfflineDeviceRemovesOnlyEntriesWithoutConnection)
{
    startWith ({ "R9" });
    auto* r9 = manager().getCurrent();
    // The R9 has a connection, so the command refuses with 0 and keeps the entry.
    EXPECT_EQ (cmd (kCloseOfflineDevice, 0, 0, 0, r9), 0);
    EXPECT_EQ (manager().getNumEntries(), 1);

    cmd (kSelectDevice, 3, (int) kModelL6, 0);
    auto* l6 = manager().getCurrent();
    // An object the manager does not own must be refused too, although it is a valid
    // `CurrentData`.
    CurrentData stranger;
    EXPECT_EQ (cmd (kCloseOfflineDevice, 0, 0, 0, &stranger), 0);   // not an entry
    // The entry is removed by this call, so `l6` must not be used afterwards.
    EXPECT_EQ (cmd (kCloseOfflineDevice, 0, 0, 0, l6), -1);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9" }));
    // Removing the current entry makes the remaining one current again.
    EXPECT_EQ (manager().getCurrent(), r9);
}

TEST_F (CommandsFixture, CloseDeviceReleasesThePedalAndRemovesItsEntry)
{
    startWith ({ "R9", "R6" });
    auto* r6 = entryOf (pedal (1));
    ASSERT_NE (r6, nullptr);
    // The connection index is read before closing, because the entry that holds it is gone
    // afterwards.
    const int c = r6->getConnectionIndex();

    cmd (kCloseDevice, r6->getId());
    // Delivers the posted update masks, which the recorder sees only once the message loop has
    // run.
    drain();

    // Patch 0 of bank 0, then editor mode off addressed to the pedal's own model.
    const auto lines = sentTo (pedal (1));
    EXPECT_TRUE (lines.contains (inLine (juce::MidiMessage::programChange (1, 0))));
    // Editor mode off has to be the last frame, so the position is checked here, while the program
    // change may stand anywhere before it.
    EXPECT_EQ (lines[lines.size() - 1], commandLine (0x51, SysEx::kEditorModeOff));
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9" }));
    EXPECT_FALSE (manager().isConnectionEnabled (c));
    // The main MIDI output ends up empty; it is not switched to the R9 that is still connected.
    EXPECT_EQ (controller->getMidiMain()->getOutput(), nullptr);
    // Only the presence of the tree update is checked, so closing may post other masks as well.
    EXPECT_NE (std::find (recorder.getValues (0).begin(), recorder.getValues (0).end(), UiMask::kTree),
               recorder.getValues (0).end());

    cmd (kCloseDevice, 12345);   // no such entry: nothing
    EXPECT_EQ (manager().getNumEntries(), 1);
}

TEST_F (CommandsFixture, SetCurrentEditBufCopiesAndPostsThreeUpdates)
{
    startWith ({ "R6" });
    const auto before = manager().getCurrent()->copyEditBuf();
    // If the pedal's module count were already the full grid size, the check that the count is
    // kept could not tell a kept count from a copied one.
    ASSERT_NE (before.moduleCount, EditBuf::gridSize);
    EditBuf source;   // 32 x 32: the counts stay the pedal's own
    source.grid[2][3] = 77;
    source.name = "Copy";
    cmd (kSetCurrentEditBuf, 0, 0, 0, &source);
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[2][3], 77);
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().name, "Copy");
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().moduleCount, before.moduleCount);
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().paramCount, before.paramCount);
    // The masks are compared in order and in full, so a missing, extra or reordered update fails.
    // `startWith()` has already emptied the recorder.
    EXPECT_EQ (recorder.getValues (0), std::vector<int> ({ 0x08, 0x10, 0x80 }));

    // The current's own buffer as the source.
    cmd (kSetCurrentEditBuf, 0, 0, 0, manager().getCurrent()->getEditBuf());
    // The value survives a copy of the buffer onto itself, so the target must not be cleared
    // before the source has been read.
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[2][3], 77);
}

//==============================================================================
// Main-component commands.

struct GuiCase { const char* name; int cmd, a, b; const char* call; };
void PrintTo (const GuiCase& c, std::ostream* os) { *os << c.name; }
// These rows run with a main component and no pedal, so they cover commands that need only the
// former.
class MainComponentCommands : public CommandsFixture, public ::testing::WithParamInterface<GuiCase> {};

TEST_P (MainComponentCommands, ArePassedOn)
{
    start();
    // Forgets the calls made during start-up; the comparison below is with the complete list of
    // calls.
    settle();
    const auto& p = GetParam();
    EXPECT_EQ (cmd (p.cmd, p.a, p.b), -1);
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ p.call }));
}

// Some commands arrive as a named call, others through a general handler recorded as number and
// first argument: `kSetEditorResetFlag` with 1 becomes "handle:110:1". `kSetCurrentEditorModified`
// reduces its argument to a flag, so 5 arrives as "modified:1".
INSTANTIATE_TEST_SUITE_P (Rows, MainComponentCommands, ::testing::Values (
    GuiCase { "clear_clipboards_28", kClearClipboards, 0, 0, "clearClipboards" },
    GuiCase { "drag_29", kSetExternalDragActive, 1, 0, "drag:1" },
    GuiCase { "write_back_42", kWriteBackEditedPatch, 1, 0, "writeBack:1" },
    GuiCase { "tab_97", kSetTabToSelect, 4, 0, "tab:4" },
    GuiCase { "user_area_100", kShowDeviceUserArea, 2, 0, "userArea:2" },
    GuiCase { "drop_highlight_101", kClearTreeDropHighlight, 0, 0, "handle:101:0" },
    GuiCase { "editor_102", kSetEditorExpanded, 1, 1, "editor:1:1" },
    GuiCase { "minimise_104", kApplyEditorCollapseToAll, 0, 0, "minimise" },
    GuiCase { "title_105", kRequestTitleBarRefresh, 0, 0, "closeName" },
    GuiCase { "cursor_109", kResetEditorCursor, 0, 0, "cursor" },
    GuiCase { "reset_flag_110", kSetEditorResetFlag, 1, 0, "handle:110:1" },
    GuiCase { "view_lock_134", kLockView, 0, 0, "handle:134:0" },
    GuiCase { "mark_167", kWriteBackMark, 3, 0, "handle:167:3" },
    GuiCase { "skip_168", kWriteBackSkipIfMarked, 2, 0, "handle:168:2" },
    GuiCase { "wa_save_145", kWorkAreaSavePoint, 0, 0, "wa:save" },
    GuiCase { "wa_reset_146", kWorkAreaResetHistory, 0, 0, "wa:reset" },
    GuiCase { "wa_undo_147", kWorkAreaUndo, 0, 0, "wa:undo" },
    GuiCase { "wa_redo_148", kWorkAreaRedo, 0, 0, "wa:redo" },
    GuiCase { "wa_clear_153", kWorkAreaClearHistory, 0, 0, "wa:clear" },
    GuiCase { "modified_156", kSetCurrentEditorModified, 5, 0, "modified:1" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, MainComponentQuestionsAnswerOneOrZero)
{
    start();
    EXPECT_EQ (cmd (kIsDeviceAreaSelected), 1);
    EXPECT_EQ (cmd (kIsChainOrderReversed), 1);
    EXPECT_EQ (cmd (kWorkAreaCanUndo), 1);
    EXPECT_EQ (cmd (kWorkAreaCanRedo), 0);
    EXPECT_EQ (cmd (kWorkAreaHasUndo), 1);
    EXPECT_EQ (cmd (kIsCurrentEditorModified), 0);
    // The question answered 0 just before, so the 1 that follows comes from this call.
    cmd (kSetCurrentEditorModified, 1);
    EXPECT_EQ (cmd (kIsCurrentEditorModified), 1);

    juce::Component child;
    cmd (kAddChildToMain, 0, 0, 0, &child);
    EXPECT_EQ (child.getParentComponent(), &gui->getComponent());
    // Adding the child must not show it; visibility is left to the caller.
    EXPECT_FALSE (child.isVisible());
    cmd (kRemoveChildFromMain, 0, 0, 0, &child);
    EXPECT_EQ (child.getParentComponent(), nullptr);
}

//==============================================================================
// Work area.

TEST_F (CommandsFixture, SetWorkAreaWritesThreeWordsAndPostsOnePatchViewUpdate)
{
    start();
    settle();
    PatchSet set (kModelR9);
    auto& area = controller->getWorkArea();
    area.fallbackKey = 9;

    EXPECT_EQ (cmd (kSetPatchInfoFromTree, 3, 0, 0, &set), -1);
    PatchInfoFromTree* shown = nullptr;
    // Reading back through the getter shows that the setter changed the controller's own work area
    // in place and did not replace it.
    cmd (kGetPatchInfoFromTree, 0, 0, 0, &shown);
    ASSERT_EQ (shown, &area);
    EXPECT_EQ (shown->getSourceKind(), 3);
    EXPECT_EQ (shown->getPatchSet(), &set);
    EXPECT_EQ (shown->getPatchList(), 0);
    // All the words are written under one command and announced by a single 0x20 update, not one
    // for each word.
    EXPECT_EQ (recorder.getValues (0), std::vector<int> ({ 0x20 }));
}

TEST_F (CommandsFixture, SetWorkAreaWaitsForAWriterThatHoldsTheLock)
{
    start();
    // The events are declared before the futures that use them. Locals are destroyed in reverse
    // order, so if an ASSERT returns early the futures finish their threads while the events still
    // exist, and the writer's wait ends after 2000 ms at the latest.
    juce::WaitableEvent held, release;
    auto writer = std::async (std::launch::async, [&]
    {
        const juce::ScopedLock sl (controller->getWorkArea().getLock());
        held.signal();
        release.wait (2000);
    });
    // The setter may start only once the writer owns the lock; otherwise it could finish first and
    // the test would prove nothing.
    ASSERT_TRUE (held.wait (2000));

    std::atomic<bool> finished { false };
    tptest::LockArrival setting;
    auto setter = std::async (std::launch::async, [&] { setting.arrive(); cmd (kSetPatchInfoFromTree, 2); finished = true; });
    // Waits until the setter's thread is really blocked on this lock, so the checks below do not
    // depend on a sleep that might be too short.
    ASSERT_TRUE (setting.waitUntilBlockedOn (controller->getWorkArea().getLock()));
    EXPECT_FALSE (finished.load());
    // The kind must still be the old one here: the setter may not write any part of the area
    // before it has the lock.
    EXPECT_NE (controller->getWorkArea().getSourceKind(), 2);
    release.signal();
    setter.wait();
    writer.wait();
    EXPECT_EQ (controller->getWorkArea().getSourceKind(), 2);
}

// A null `call` means that the command must not reach the main component at all.
struct ExpandCase { const char* name; int kind; bool withSet; const char* call; };
void PrintTo (const ExpandCase& c, std::ostream* os) { *os << c.name; }
class ExpandEditor : public CommandsFixture, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P (ExpandEditor, FollowsTheWorkAreasKind)
{
    start();
    PatchSet set (kModelR6);
    // The kind and the optional set are put in place before `settle()`, so that the calls and
    // updates this causes are forgotten and only the expand command is measured.
    cmd (kSetPatchInfoFromTree, GetParam().kind, 0, 0, GetParam().withSet ? &set : nullptr);
    settle();
    cmd (kExpandEditorForWorkArea);
    const auto calls = gui->getCalls();
    if (GetParam().call == nullptr)
        EXPECT_TRUE (calls.empty());
    else
        EXPECT_EQ (calls, std::vector<std::string> ({ GetParam().call }));
}

// Only kinds 0 and 1 open the editor, and only with a set: kind 1 with a set gives "editor:1:1",
// without one "editor:0:1". Kinds 2 and 3 hide it even when a set is present, and an unknown kind
// such as 7 leaves it as it is.
INSTANTIATE_TEST_SUITE_P (Kinds, ExpandEditor, ::testing::Values (
    ExpandCase { "pedal_area_with_set", 0, true, "editor:1:1" },
    ExpandCase { "pedal_area_without_set", 0, false, "editor:0:1" },
    ExpandCase { "pc_file_without_set", 1, false, "editor:0:1" },
    ExpandCase { "pc_file_with_set", 1, true, "editor:1:1" },
    ExpandCase { "online_set", 2, true, "editor:0:1" },
    ExpandCase { "search", 3, true, "editor:0:1" },
    ExpandCase { "nothing", 4, false, "editor:0:1" },
    ExpandCase { "unknown_kind", 7, true, nullptr }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, FreshWorkAreaHidesTheEditor)
{
    start();
    settle();
    // A new work area has kind 0 and no set, which is the same state as the pedal area without a
    // set, so the editor is hidden although no command has set the area.
    EXPECT_EQ (controller->getWorkArea().getSourceKind(), 0);
    EXPECT_EQ (controller->getWorkArea().getPatchSet(), nullptr);
    cmd (kExpandEditorForWorkArea);
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ "editor:0:1" }));
}

//==============================================================================
// Patch clipboard.

TEST_F (CommandsFixture, ClipboardKeepsCopiesOfTheLastCopy)
{
    start();
    PatchSet set (kModelR6);
    set.getPatch (1)->editBuf.name = "One";
    set.getPatch (2)->editBuf.name = "Two";

    // The null in the middle is skipped, so three pointers give two clipboard patches in the same
    // order.
    juce::Array<PatchData*> first { set.getPatch (1), nullptr, set.getPatch (2) };
    cmd (kCopyToClipboard, 0, 0, 0, &first);
    auto& clip = controller->getClipboard();
    ASSERT_EQ (clip.size(), 2);
    // Different address but equal content: the clipboard owns copies, and later changes to the set
    // do not reach it.
    EXPECT_NE (clip[0], set.getPatch (1));
    EXPECT_EQ (*clip[0], *set.getPatch (1));
    EXPECT_EQ (clip[1]->editBuf.name, "Two");

    juce::Array<PatchData*> second { set.getPatch (2) };
    cmd (kCopyToClipboard, 0, 0, 0, &second);
    // A new copy replaces the old content; appending would give three patches here.
    ASSERT_EQ (clip.size(), 1);
    EXPECT_EQ (clip[0]->editBuf.name, "Two");

    // Copying the clipboard's own patches keeps them.
    juce::Array<PatchData*> own { clip[0], clip[0] };
    // The source pointers point into the clipboard itself, so the new copies must be made before
    // the old patches are released. The same patch given twice yields two copies.
    cmd (kCopyToClipboard, 0, 0, 0, &own);
    ASSERT_EQ (clip.size(), 2);
    EXPECT_EQ (clip[1]->editBuf.name, "Two");

    juce::Array<PatchData*> empty;
    // Copying an empty list empties the clipboard instead of leaving the last content.
    cmd (kCopyToClipboard, 0, 0, 0, &empty);
    EXPECT_EQ (clip.size(), 0);
    // Fills the clipboard again so that `kClearClipboard` has something to remove.
    cmd (kCopyToClipboard, 0, 0, 0, &second);
    cmd (kClearClipboard);
    EXPECT_EQ (clip.size(), 0);
}

//==============================================================================
// Policies of the current's model.

struct PolicyCase { const char* name; const char* model; int cmd, a, b, c; int expected; };
void PrintTo (const PolicyCase& p, std::ostream* os) { *os << p.name; }
// Each row connects one pedal of the model it names, because these commands take the model from
// the current entry.
class CurrentPolicy : public CommandsFixture, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P (CurrentPolicy, AnswersForTheCurrentsModel)
{
    startWith ({ GetParam().model });
    EXPECT_EQ (cmd (GetParam().cmd, GetParam().a, GetParam().b, GetParam().c), GetParam().expected);
}

// -1 marks a model without the policy, as for the R6's width or the L6's columns. The 0 of
// `write_back_r9` is the policy value itself, while the table state, row sorter and chart rows
// answer 0 although no object is passed.
INSTANTIATE_TEST_SUITE_P (Rows, CurrentPolicy, ::testing::Values (
    PolicyCase { "width_r9", "R9", kListGridSizeA, 0, 0, 0, 85 },
    PolicyCase { "width_r6q", "R6Q", kListGridSizeA, 0, 0, 0, 125 },
    PolicyCase { "width_r6", "R6", kListGridSizeA, 0, 0, 0, -1 },
    PolicyCase { "height_r9", "R9", kListGridSizeB, 0, 0, 0, 16 },
    PolicyCase { "write_back_r9", "R9", kModelWriteBackPolicy, 0, 0, 0, 0 },
    PolicyCase { "write_back_r4", "R4Ko", kModelWriteBackPolicy, 0, 0, 0, -1 },
    PolicyCase { "edited_flag_without_data", "R6v2", kModelEditedFlag, 0, 0, 0, 0 },
    PolicyCase { "table_state_r9", "R9", kCreateTableState, 0, 0, 0, 0 },
    PolicyCase { "row_sorter_r6v2", "R6v2", kCreateRowSorter, 1, 1, 0, 0 },
    PolicyCase { "chart_r9", "R9", kCreateRadarchartState, 0, 0, 0, 0 },
    PolicyCase { "columns_l6", "L6", kAddListColumns, 0, 0, 0, -1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CommandsFixture, PolicyCommandsPassTheirObjects)
{
    startWith ({ "R9" });

    // -5 is no possible slot, and it is put back before each call, so a call that wrote nothing
    // cannot pass on the previous result.
    int index = -5;
    EXPECT_EQ (cmd (kBankProgramToIndex, 4, 2, (int) kModelR9, &index), 0);
    // Three programs to a bank: 4 * 3 + 2 = 14.
    EXPECT_EQ (index, 14);
    index = -5;
    EXPECT_EQ (cmd (kBankProgramToIndex, 4, 2, (int) kModelR6v2, &index), 0);
    EXPECT_EQ (index, 14);
    index = -5;
    EXPECT_EQ (cmd (kBankProgramToIndex, 99, 0, (int) kModelR9, &index), -1);   // slot 297 is past the R9's memory
    // A refused conversion leaves the caller's variable as it was.
    EXPECT_EQ (index, -5);

    auto* current = manager().getCurrent();
    EXPECT_EQ (cmd (kModelEditedFlag, 0, 0, 0, current), 0);
    current->setEdited (true);
    EXPECT_EQ (cmd (kModelEditedFlag, 0, 0, 0, current), 1);
    // Changed by the device is a state of its own, apart from edited, and has its own command.
    current->setChangedByDevice (true);
    EXPECT_EQ (cmd (kModelChangedFlag, 0, 0, 0, current), 1);

    juce::XmlElement header ("HEADER");
    EXPECT_EQ (cmd (kAddListColumns, 10, 50, 0, &header), 0);
    EXPECT_EQ (header.getNumChildElements(), 9);

    // `kWriteBackIfModelAllows`: the R9's write-back policy 0 asks for a write-back without storing.
    cmd (kWriteBackIfModelAllows);
    EXPECT_EQ (gui->getCallsStartingWith ("writeBack"), std::vector<std::string> ({ "writeBack:0" }));
}

TEST_F (CommandsFixture, WriteBackIfModelAllowsDoesNothingForModelsWithoutPolicy)
{
    startWith ({ "R6" });
    cmd (kWriteBackIfModelAllows);
    // The calls are filtered by prefix, so other calls to the main component do not disturb the
    // check.
    EXPECT_TRUE (gui->getCallsStartingWith ("writeBack").empty());
}

TEST_F (CommandsFixture, ConvertPatchGoesByTheTargetModel)
{
    // No pedal is connected: the conversion goes by the source and target models in the arguments,
    // not by a current entry.
    start();
    PatchData patch;
    patch.modelFlags = kModelR6;
    EXPECT_EQ (cmd (kConvertPatch, (int) kModelR6, (int) kModelR6v2, 0, &patch), -1);
    // The target was given as `kModelR6v2`, but the converted patch carries `kModelR6Q`.
    EXPECT_EQ (patch.modelFlags, kModelR6Q);
    // The answer is -1 here as well, so it does not tell whether a conversion took place; only the
    // patch's flags do.
    EXPECT_EQ (cmd (kConvertPatch, (int) kModelR6, (int) kModelR6, 0, &patch), -1);   // no policy: nothing
    EXPECT_EQ (patch.modelFlags, kModelR6Q);

    // The R9 goes by the source model it is given (here the R6v2 family's patch).
    EXPECT_EQ (cmd (kConvertPatch, (int) kModelR6Q, (int) kModelR9, 0, &patch), -1);
    EXPECT_EQ (patch.modelFlags, kModelR9);
    // Without a patch the command still answers -1, even for a target model that has a conversion.
    EXPECT_EQ (cmd (kConvertPatch, (int) kModelR6, (int) kModelR9, 0, nullptr), -1);
}
} // namespace
