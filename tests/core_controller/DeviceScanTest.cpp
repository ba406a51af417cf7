/*
 * Runs the controller's start-up scan against emulated pedals and silent ports, then checks the
 * connections it made and the list of entries built on them. A test adds its pedals first and then
 * calls start(), because the results are read right after that call. From there the tests go
 * through manager() to select, add, remove or switch off pedals and compare names, indexes and
 * ids. A pedal works through its traffic on its own time, so waitUntilIdle() comes before a look
 * at its log, its state or the events it caused.
 */
#include "ControllerFixture.h"

#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "emulator/EmulatorProbe.h"

using namespace tpcontroller;
using namespace T913;

namespace
{
class DeviceScan : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        makeUserTree();
    }

    /** Each connection's output and input carry the name of the pedal that answered on them. */
    void expectPairedByName()
    {
        for (int i = 0; i < manager().getNumConnections(); ++i)
        {
            auto* c = manager().getConnection (i);
            // ASSERT leaves this helper but not the calling test. With no connections the loop
            // checks nothing, so callers compare the count first.
            ASSERT_NE (c, nullptr);
            EXPECT_EQ (c->getInput()->getName(), c->getOutput()->getName()) << i;
        }
    }
};

TEST_F (DeviceScan, NoPortsGiveNoConnectionAndNoEntry)
{
    start();
    EXPECT_EQ (manager().getNumConnections(), 0);
    EXPECT_EQ (manager().getNumEntries(), 0);
    EXPECT_EQ (manager().getCurrent(), nullptr);
    EXPECT_EQ (controller->simpleCommand (kAnyDeviceConnected), 0);
}

TEST_F (DeviceScan, PairsEachOutputWithTheInputOfItsOwnAnswerAndSkipsSilentOutputs)
{
    addPedal ("R6");
    // The silent port sits between the two pedals, so port numbers and connection numbers differ:
    // the R9 is the third port added and must become connection 0.
    auto& silent = addSilentPort ("Nothing behind");
    addPedal ("R9");

    const auto t0 = juce::Time::getMillisecondCounter();
    start();
    const auto elapsed = (int) (juce::Time::getMillisecondCounter() - t0);

    ASSERT_EQ (manager().getNumConnections(), 2);
    expectPairedByName();
    // Sorted by model: the R9 goes before the R6.
    EXPECT_EQ (manager().getConnectionModelFlags (0), kModelR9);
    EXPECT_EQ (manager().getConnectionModelFlags (1), kModelR6);
    EXPECT_GE (elapsed, kProbeMs);          // the silent output costs one whole probe
    EXPECT_GE (silent.received.load(), 1);  // it was probed

    // Every entry is bound to its own, enabled connection (not a PC entry).
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9", "R6" }));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (manager().getEntry (i)->getConnectionIndex(), i);
        EXPECT_TRUE (manager().isConnectionEnabled (i));
    }
    EXPECT_EQ (manager().indexOfCurrent(), 0);
}

TEST_F (DeviceScan, InputsOfConnectionsKeepRunningAfterStartUp)
{
    // The enabled flags are filled after the first scan, so the inputs survive the sync steps
    // of start-up and events of the pedals still arrive.
    auto* r6 = addPedal ("R6");
    start();
    ASSERT_EQ (manager().getNumConnections(), 1);

    r6->sendValueChange (1, 2, 3);
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kPrmChg].load(), 1);
}

// modelId picks the emulated pedal, expectedFlags is what its connection must report, and name
// becomes the suffix of the test's name.
struct IdentityCase { const char* name; const char* model; int modelId; juce::uint32 expectedFlags; };
// GoogleTest finds this overload by argument type and prints the case by name instead of as raw
// bytes.
void PrintTo (const IdentityCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test next to the one ControllerFixture already has.
class ScanIdentity : public DeviceScan, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P (ScanIdentity, ModelIdentifierGivesTheConnectionsFlags)
{
    const auto* model = findEmulatedModelOfId (GetParam().modelId);
    ASSERT_NE (model, nullptr);
    auto pedal = createEmulatedPedal (*model);
    pedal->attach (ports, "Pedal");

    start();
    ASSERT_EQ (manager().getNumConnections(), 1);
    EXPECT_EQ (manager().getConnectionModelFlags (0), GetParam().expectedFlags);
    // The pedal belongs to this test body while the controller belongs to the fixture, so the
    // controller is ended here, with the pedal still there to answer its exit messages.
    controller.reset();
}

// Two identifiers may share one flag: 0x55 and 0x5B both give 0x080. The names must be unique and
// hold only letters, digits and underscores, hence R48Pa for the R4.8Pa.
INSTANTIATE_TEST_SUITE_P (Models, ScanIdentity, ::testing::Values (
    IdentityCase { "R9_55", "R9", 0x55, 0x080 },
    IdentityCase { "R9_5B", "R9", 0x5B, 0x080 },
    IdentityCase { "R6v2_59", "R6v2", 0x59, 0x200 },
    IdentityCase { "R6Q_5A", "R6Q", 0x5A, 0x100 },
    IdentityCase { "R48Pa_7D", "R4.8Pa", 0x7D, 0x008 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DeviceScan, UnusedPortsAreClosedWhenTheScanReturns)
{
    addSilentPort ("Nothing behind");
    addPedal ("R6");
    start();
    ASSERT_EQ (manager().getNumConnections(), 1);

    // The silent pair's input is no longer open: what its device sends reaches no callback.
    EXPECT_FALSE (silentEndpoints[0]->sendToEditor (juce::MidiMessage::controllerEvent (1, 7, 1)));
}

TEST_F (DeviceScan, LateIdentityReplyCountsAsSilentAndPairsWithNothing)
{
    auto* late = addPedal ("R6");
    // The answer comes 150 ms after the probe's wait is over, when the scan may already be waiting
    // for the L6. Taking any reply as the answer to the latest request would join the R6's input
    // to the L6's output.
    late->addFault (EmulatorFault::late (EmulatorFault::identityRequest, kProbeMs + 150));
    addPedal ("L6");

    start();
    ASSERT_EQ (manager().getNumConnections(), 1);
    EXPECT_EQ (manager().getConnectionModelFlags (0), kModelL6);
    expectPairedByName();
}

TEST_F (DeviceScan, IdentityRepliesReachTheScanWhileEventsAreDropped)
{
    addPedal ("R9");
    addPedal ("R6");
    start();
    ASSERT_EQ (manager().getNumConnections(), 2);

    // With 0 the controller drops pedal events. The rescan still needs the identity replies, so
    // they must travel past that switch; otherwise both pedals would look silent and the count
    // would fall to 0.
    controller->command (kEnableMidiEvents, 0, 0, 0, nullptr);
    controller->rescanPorts();
    EXPECT_EQ (manager().getNumConnections(), 2);
    expectPairedByName();
}

TEST_F (DeviceScan, IdentityReplySetsTheFirmwareOnlyOfThePedalItCameFrom)
{
    auto* r9 = addPedal ("R9");
    auto* r6 = addPedal ("R6");
    r9->setFirmwareVersion ("2.31");
    r6->setFirmwareVersion ("1.07");
    start();
    ASSERT_EQ (manager().getNumConnections(), 2);
    EXPECT_EQ (manager().getConnection (0)->getFirmwareVersion(), "2.31");
    EXPECT_EQ (manager().getConnection (1)->getFirmwareVersion(), "1.07");

    // The R9 is current; an identity reply of the other pedal changes only that pedal's text.
    manager().getConnection (0)->setFirmwareVersion ("");
    // With both texts empty, a later write shows up on whichever connection it lands.
    manager().getConnection (1)->setFirmwareVersion ("");
    // The probe talks to the R6's port directly, so the reply reaches the controller without a
    // request of its own and has to be matched by where it came from.
    EmulatorProbe probe (ports, r6->getPortName());
    ASSERT_TRUE (probe.isOpen());
    probe.exchange (makeIdentityRequest().toMidiMessage(), 1);
    ASSERT_TRUE (r6->waitUntilIdle (2000));

    EXPECT_EQ (manager().getConnection (0)->getFirmwareVersion(), "");
    EXPECT_EQ (manager().getConnection (1)->getFirmwareVersion(), "1.07");
}

TEST_F (DeviceScan, StartUpOrdersThePedalsByModel)
{
    for (auto* model : { "R4Ko", "R6", "R6v2", "R9", "L6", "R4.8Te", "R6Q" })
        addPedal (model);
    start();
    // R6v2 and R6Q share one display name, so the second of them gets (2); the names do not tell
    // which of the two came first.
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R6v2/R6Q", "R6v2/R6Q(2)", "R9", "L6", "R6", "R4.8Te", "R4Ko" }));
}

//==============================================================================
TEST_F (DeviceScan, PedalsOfOneModelGetNumberedNamesAndAFreedNumberIsReused)
{
    addPedal ("R6");
    addPedal ("R6");
    addPedal ("R6");
    start();
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R6", "R6(2)", "R6(3)" }));

    manager().removeAt (1, 0, -1, false);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R6", "R6(3)" }));
    // The new entry on connection 1 takes the freed number 2 rather than 4 and goes to the end of
    // the list, so numbers need not rise with position.
    manager().addDevice (0, kModelR6, 1);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R6", "R6(3)", "R6(2)" }));
}

TEST_F (DeviceScan, ModelWithoutEnabledConnectionGetsAPcEntryThatAConnectingPedalReplaces)
{
    auto* r9 = addPedal ("R9");
    start();
    ASSERT_EQ (manager().getNumConnections(), 1);

    // Switched off: the pedal's entry goes, its input stops.
    manager().setModelEnabled (kModelR9, false);
    EXPECT_EQ (manager().getNumEntries(), 0);

    // An entry for a model with no enabled connection lives on the PC, even when a connection
    // index is given, and never starts that connection's input.
    gui->eventsOfType[MidiRecvEv::kGlobalSetting] = 0;
    manager().addDevice (0, kModelR9, 0);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9(PC)" }));
    EXPECT_EQ (manager().getEntry (0)->getConnectionIndex(), -1);
    r9->sendGlobalBlock();
    ASSERT_TRUE (r9->waitUntilIdle (2000));
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kGlobalSetting].load(), 0);

    // Switched on again: the connected pedal replaces the PC entry under the plain name.
    manager().setModelEnabled (kModelR9, true);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9" }));
    EXPECT_EQ (manager().getEntry (0)->getConnectionIndex(), 0);
    r9->sendGlobalBlock();
    ASSERT_TRUE (r9->waitUntilIdle (2000));
    EXPECT_EQ (gui->eventsOfType[MidiRecvEv::kGlobalSetting].load(), 1);
}

TEST_F (DeviceScan, EntriesStartWithTheModelsGlobalFlagAndGridAndUniqueIds)
{
    addPedal ("R4Ko");
    addPedal ("R9");
    start();
    ASSERT_EQ (manager().getNumEntries(), 2);

    auto* r9 = manager().getEntry (0);
    auto* r4 = manager().getEntry (1);
    EXPECT_TRUE (r9->getGlobalFlag());
    EXPECT_FALSE (r4->getGlobalFlag());
    EXPECT_EQ (r9->getEditBuf()->moduleCount, 12);
    EXPECT_EQ (r9->getEditBuf()->paramCount, 11);
    EXPECT_NE (r9->getId(), r4->getId());
    // No R6 is listed. With true the model gets the next id; with false its absence is reported as
    // -1.
    EXPECT_EQ (manager().idForModel (kModelR6, true), manager().getNextId());
    EXPECT_EQ (manager().idForModel (kModelR6, false), -1);
}

TEST_F (DeviceScan, SelectingAPedalPointsTheLinkAtItAndTellsTheMainComponent)
{
    auto* r9 = addPedal ("R9");
    auto* r6 = addPedal ("R6");
    start();
    ASSERT_EQ (manager().getNumEntries(), 2);
    ASSERT_TRUE (r9->waitUntilIdle (2000));
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    // Start-up traffic has drained by now; clearing both records leaves just what the selection
    // causes.
    r6->getFrameLog().clear();
    gui->clear();

    EXPECT_TRUE (manager().selectAndNotify (1, 3));
    EXPECT_EQ (manager().getCurrent()->getName(), "R6");
    EXPECT_EQ (controller->getMidiMain()->getOutput(), manager().getConnection (1)->getOutput());
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ "current:3:R6" }));
    EXPECT_EQ (controller->simpleCommand (kGetChangeKind), 3);

    // The pedal was asked who it is and put into editor mode.
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    EXPECT_TRUE (r6->isEditorModeOn());
    const auto lines = r6->getFrameLog().getLines();
    const auto request = makeIdentityRequest().toMidiMessage();
    const auto editorOn = makeCommandFrame (0x51, SysEx::kEditorModeOn).toMidiMessage();
    EXPECT_TRUE (lines.joinIntoString ("\n").contains (
        "in " + EmulatorFrameLog::toHex (request.getRawData(), request.getRawDataSize())));
    // The identity request may stand anywhere in the log, but the editor-mode frame has to be the
    // last line.
    EXPECT_TRUE (lines[lines.size() - 1].endsWith (
        "in " + EmulatorFrameLog::toHex (editorOn.getRawData(), editorOn.getRawDataSize())));

    // An index outside the list changes nothing.
    EXPECT_FALSE (manager().select (5));
    EXPECT_EQ (manager().indexOfCurrent(), 1);
}

TEST_F (DeviceScan, RemovingTheCurrentEntryMakesTheFirstCurrentAndAnotherKeepsIt)
{
    addPedal ("R9");
    addPedal ("R6");
    addPedal ("L6");
    start();
    ASSERT_EQ (entryNames(), juce::StringArray ({ "R9", "L6", "R6" }));
    const int l6Id = manager().getEntry (1)->getId();
    manager().select (2);
    gui->clear();

    // Removing index 1 moves the R6 from 2 to 1. It stays current, so the current entry follows
    // the pedal and not the position.
    manager().removeAt (1, 0, -1, true);
    EXPECT_EQ (manager().getCurrent()->getName(), "R6");
    EXPECT_EQ (gui->getCallsStartingWith ("removed"), std::vector<std::string> ({ "removedAt:0:" + std::to_string (l6Id) }));

    gui->clear();
    const int r6Id = manager().getCurrentId();
    manager().removeCurrentDevice (0, -1, true);
    EXPECT_EQ (manager().getCurrent()->getName(), "R9");
    EXPECT_EQ (gui->getCallsStartingWith ("removed"), std::vector<std::string> ({ "removed:0:" + std::to_string (r6Id) + ":R9" }));
}

TEST_F (DeviceScan, UntickingAModelReleasesItsPedalAndRemovesItsEntry)
{
    auto* r6 = addPedal ("R6");
    addPedal ("R9");
    start();
    // The toggle below flips the stored tick, so it is set to true first; starting unticked, the
    // call would switch the model on.
    controller->getAppSetting().setDeviceChecked (true, kModelR6);
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    ASSERT_TRUE (r6->isEditorModeOn());

    controller->toggleModelCheck (kModelR6, checkIndexOfModel (kModelR6));
    ASSERT_TRUE (r6->waitUntilIdle (2000));
    EXPECT_FALSE (r6->isEditorModeOn());
    EXPECT_EQ (r6->getCurrentSlot(), 0);
    EXPECT_EQ (entryNames(), juce::StringArray ({ "R9" }));
    EXPECT_FALSE (manager().isConnectionEnabled (1));
}
} // namespace
