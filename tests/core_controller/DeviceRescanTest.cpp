#include "CommandsFixture.h"

#include "platform/DeviceNotice.h"
#include "support/MessageLoopLatency.h"

namespace tpcontroller
{
namespace
{
/** A port with nothing behind it that counts the identity requests it is sent. */
class ProbeCounter : public EmulatedMidiDevice
{
public:
    void handleMessageFromEditor (const juce::MidiMessage& m) override
    {
        auto* d = m.getRawData();
        if (m.getRawDataSize() >= 6 && d[0] == 0xF0 && d[1] == 0x7E && d[3] == 0x06 && d[4] == 0x01)
            ++probes;
    }
    std::atomic<int> probes { 0 };
};

/** Pedals plugged in and out under a running controller. A silent port that no scan ever pairs
    counts the scans: each probes it once. */
class DeviceRescan : public CommandsFixture
{
protected:
    static constexpr int kSettleMs = 120;

    void SetUp() override
    {
        CommandsFixture::SetUp();
        timeouts->probeMs = 60;
        timeouts->deviceChangeSettleMs = kSettleMs;
        timeouts->rescanRetryMs = 20;
        scansEndpoint = ports.registerDevice ("Nothing there", scans);
    }

    void TearDown() override
    {
        CommandsFixture::TearDown();
        scansEndpoint.reset();
        DeviceNoticeSource::deleteInstance();
    }

    int scanCount() const   { return scans.probes.load(); }
    /** Scans counted by the controller's scanner, for tests that take the silent port away. */
    int scansRun() const    { return controller->getMidiConnectManager()->getScanCount(); }

    /** The controller's own port watch polls once a second and would raise a notice of its own
        for a pedal a test plugs in: tests that raise their notices by hand keep it quiet. */
    static void quietPortWatch()
    {
        if (auto* watch = DeviceNoticeSource::getInstanceWithoutCreating())
            watch->setPollPeriodMs (600000);
    }

    /** The timer ticks every 20 ms from now on. */
    void runTimer()
    {
        timeouts->timerPeriodMs = 20;
        cmd (kStartTimer);
    }

    static void pump (int ms)   { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Pumps until the predicate holds or two seconds pass. */
    static bool pumpUntil (std::function<bool()> predicate)
    {
        for (int i = 0; i < 200; ++i)
        {
            if (predicate())
                return true;
            pump (10);
        }
        return predicate();
    }

    int connectionOf (EmulatedPedal& p)
    {
        for (int c = 0; c < manager().getNumConnections(); ++c)
            if (manager().getConnection (c)->getOutput()->getName() == p.getPortName())
                return c;
        return -1;
    }

    std::vector<int> postedUpdates()   { drain(); return recorder.getValues (0); }

    ProbeCounter scans;
    std::unique_ptr<EmulatedMidiPorts::Endpoint> scansEndpoint;
};

TEST_F (DeviceRescan, PluggingInAPedalAddsItsEntry)
{
    startWith ({ "R9" });
    auto* r6 = addPedal ("R6");
    const int before = scanCount();

    controller->rescanDevicesUntilStable();
    EXPECT_EQ (scanCount(), before + 1);
    ASSERT_EQ (manager().getNumEntries(), 2);
    EXPECT_EQ (manager().getCurrent(), entryOf (*r6));
    EXPECT_TRUE (manager().isConnectionEnabled (connectionOf (*r6)));
    EXPECT_TRUE (controller->isTimerRunning());
    drain();
    EXPECT_FALSE (gui->getCallsStartingWith ("added:3:").empty());
}

TEST_F (DeviceRescan, UnpluggingAnotherPedalRemovesOnlyItsEntry)
{
    startWith ({ "R9", "R6" });
    auto& r9 = pedal (0);
    auto* current = manager().getCurrent();
    ASSERT_EQ (current, entryOf (r9));
    pedal (1).detach();

    controller->rescanDevicesUntilStable();
    ASSERT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (manager().getCurrent(), entryOf (r9));
    EXPECT_EQ (gui->getCallsStartingWith ("removedAt:3:").size(), 1u);
    EXPECT_EQ (postedUpdates().back(), UiMask::kTree);
}

TEST_F (DeviceRescan, UnpluggingTheCurrentPedalMakesTheFirstRemainingCurrent)
{
    startWith ({ "R9", "R6" });
    auto& r6 = pedal (1);
    ASSERT_EQ (manager().getCurrent(), entryOf (pedal (0)));
    pedal (0).detach();

    controller->rescanDevicesUntilStable();
    ASSERT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (manager().getCurrent(), entryOf (r6));
    EXPECT_EQ (gui->getCallsStartingWith ("removed:3:").size(), 1u);
    EXPECT_EQ (postedUpdates().back(), UiMask::kTree);
    EXPECT_EQ (controller->getMidiMain()->getOutput(), manager().getConnection (connectionOf (r6))->getOutput());
}

TEST_F (DeviceRescan, SecondPedalOfAConnectedModelRebuildsTheList)
{
    startWith ({ "R9" });
    addPedal ("R9");

    controller->rescanDevicesUntilStable();
    ASSERT_EQ (manager().getNumEntries(), 2);
    EXPECT_EQ (manager().getEntry (0)->getConnectionIndex(), 0);
    EXPECT_EQ (manager().getEntry (1)->getConnectionIndex(), 1);
    EXPECT_EQ (gui->getCallsStartingWith ("removed:0:").size(), 1u);   // the old entry went
    EXPECT_EQ (gui->getCallsStartingWith ("added:3:").size(), 2u);
}

// After a rescan each flag follows its pedal: one switched off in the Device menu stays off when
// another is plugged in ahead of it in the port order.
TEST_F (DeviceRescan, SwitchedOffPedalStaysOffWhenOneIsPluggedInAheadOfIt)
{
    startWith ({ "R6" });
    auto& r6 = pedal (0);
    cmd (kCloseDevice, entryOf (r6)->getId());
    ASSERT_FALSE (manager().isConnectionEnabled (0));
    ASSERT_EQ (manager().getNumEntries(), 0);

    // The R9 comes first in the port list, the R6 after it.
    r6.detach();
    auto* r9 = addPedal ("R9");
    r6.attach (ports, "Emulated R6");

    controller->rescanDevicesUntilStable();
    ASSERT_EQ (connectionOf (*r9), 0);
    ASSERT_EQ (connectionOf (r6), 1);
    EXPECT_TRUE (manager().isConnectionEnabled (0));
    EXPECT_FALSE (manager().isConnectionEnabled (1));
    ASSERT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (manager().getCurrent(), entryOf (*r9));
    EXPECT_EQ (manager().getNumEnabledFlags(), 2);
}

TEST_F (DeviceRescan, TwoNoticesCloseTogetherGiveOneRescanAfterTheQuietTime)
{
    // A quiet time long against the gap between the notices, so that a loaded machine whose
    // message loop runs late still raises the second notice well inside the first one's.
    constexpr int settleMs = 1000, gapMs = 250;
    timeouts->deviceChangeSettleMs = settleMs;
    startWith ({ "R9" });
    quietPortWatch();
    addPedal ("R6");
    runTimer();
    const int before = scanCount();

    controller->deviceChanged();
    pump (gapMs);
    ASSERT_EQ (scanCount(), before) << "no scan inside the quiet time";
    controller->deviceChanged();
    const auto second = juce::Time::getMillisecondCounter();

    for (int i = 0; i < 300 && scanCount() == before; ++i)
        pump (10);
    ASSERT_GT (scanCount(), before);
    EXPECT_GE ((int) (juce::Time::getMillisecondCounter() - second), settleMs);
    // A scan for the first notice alone would have come a gap earlier; one for each, a gap later.
    pump (gapMs * 2);
    EXPECT_EQ (scanCount(), before + 1);
    EXPECT_EQ (manager().getNumEntries(), 2);
    EXPECT_FALSE (controller->isDeviceChangePending());
}

struct HoldCase
{
    const char* name;
    bool boxOpen;
    bool suppressed;
};

void PrintTo (const HoldCase& c, std::ostream* os)   { *os << c.name; }

class NoticeHeld : public DeviceRescan, public ::testing::WithParamInterface<HoldCase> {};

// A notice that comes while a box is open or device changes are suppressed waits for the first
// tick after that has ended.
TEST_P (NoticeHeld, UntilTheBoxClosesOrTheSuppressionEnds)
{
    startWith ({ "R9" });
    quietPortWatch();
    addPedal ("R6");
    runTimer();
    dialogs->boxOpen = GetParam().boxOpen;
    if (GetParam().suppressed)
        cmd (kSuppressDeviceChange, 1);
    const int before = scanCount();

    controller->deviceChanged();
    pump (kSettleMs * 4);
    EXPECT_EQ (scanCount(), before);
    EXPECT_TRUE (controller->isDeviceChangePending());

    dialogs->boxOpen = false;
    cmd (kSuppressDeviceChange, 0);
    ASSERT_TRUE (pumpUntil ([&] { return scanCount() > before; }));
    EXPECT_EQ (manager().getNumEntries(), 2);
}

INSTANTIATE_TEST_SUITE_P (Holds, NoticeHeld, ::testing::Values (
    HoldCase { "box_open", true, false },
    HoldCase { "suppressed", false, true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A hub pulled out or plugged in: more than one pedal at once. The scans wait on a timer, so the
// window keeps answering; two scans that agree end the rescan with no box. Pedals pulled out
// leave the others' entries as they were (their areas are not read again); pedals plugged in,
// or pedals that share a model, rebuild the list.
struct HubCase
{
    const char* name;
    std::vector<const char*> atStart;
    int pulled;                         // pedals from the end of atStart pulled out together
    std::vector<const char*> plugged;   // pedals plugged in together
    bool lastIsCurrent;                 // the last pedal of atStart is made current first
    bool keepsEntries;                  // the pedals left keep their entries
};

void PrintTo (const HubCase& c, std::ostream* os)   { *os << c.name; }

class HubRescan : public DeviceRescan, public ::testing::WithParamInterface<HubCase>
{
protected:
    static constexpr int kRetryMs = 300;

    void SetUp() override
    {
        DeviceRescan::SetUp();
        // Long enough that a message thread that sleeps through the pauses is seen to.
        timeouts->rescanRetryMs = kRetryMs;
        timeouts->rescanLimitMs = 5000;
        // Only pedals on the ports: a silent output holds each scan for its probe time.
        scansEndpoint.reset();
    }
};

TEST_P (HubRescan, FollowsOnceTwoScansAgreeAndTheWindowKeepsAnswering)
{
    const auto& c = GetParam();
    for (auto* model : c.atStart)
        addPedal (model);
    start();
    settle();
    const int staying = (int) c.atStart.size() - c.pulled;
    if (c.lastIsCurrent)
    {
        ASSERT_TRUE (manager().selectAndNotify (manager().indexOfId (entryOf (pedal ((int) c.atStart.size() - 1))->getId()), 3));
        settle();
    }
    std::vector<int> idsBefore;
    for (int i = 0; i < staying; ++i)
        idsBefore.push_back (entryOf (pedal (i))->getId());

    for (int i = 0; i < c.pulled; ++i)
        pedal ((int) c.atStart.size() - 1 - i).detach();
    for (auto* model : c.plugged)
        addPedal (model);
    const int expected = staying + (int) c.plugged.size();
    const int before = scansRun();

    tptest::MessageLoopLatency latency;
    const auto t0 = juce::Time::getMillisecondCounter();
    controller->rescanDevicesUntilStable();
    EXPECT_TRUE (controller->isRescanRunning());
    EXPECT_EQ (cmd (kIsUiBusy), 1);     // the editors hold their edits meanwhile
    ASSERT_TRUE (pumpUntil ([&] { return ! controller->isRescanRunning(); }));
    const auto took = (int) (juce::Time::getMillisecondCounter() - t0);
    pump (50);
    latency.stop();

    EXPECT_LT (latency.getLongestDelayMs(), tptest::answerLimitMs (100)) << "delivered " << latency.getDelivered();
    EXPECT_EQ (scansRun(), before + 2);            // the first scan and the one that agreed
    EXPECT_GE (took, kRetryMs / 2);     // one pause (the timer may fire a little early)
    EXPECT_LT (took, 3 * kRetryMs);
    EXPECT_EQ (dialogs->midiErrors, 0);
    EXPECT_EQ (dialogs->deviceListErrors, 0);
    EXPECT_EQ (manager().getNumEntries(), expected);
    EXPECT_EQ (manager().getNumEnabledFlags(), expected);
    EXPECT_EQ (cmd (kIsUiBusy), 0);
    EXPECT_TRUE (controller->isTimerRunning());
    for (int i = 0; i < manager().getNumEntries(); ++i)
        EXPECT_EQ (manager().getEntry (i)->getConnectionIndex(), i);

    // Each pedal left has an entry on its own port, kept or new as the case says, and one of
    // them is current.
    for (int i = 0; i < staying; ++i)
    {
        auto* entry = entryOf (pedal (i));
        ASSERT_NE (entry, nullptr) << pedal (i).getModelName();
        EXPECT_EQ (entry->getId() == idsBefore[(size_t) i], c.keepsEntries) << pedal (i).getModelName();
    }
    ASSERT_NE (manager().getCurrent(), nullptr);
    EXPECT_EQ (manager().getCurrent()->getConnectionIndex() >= 0, true);
}

INSTANTIATE_TEST_SUITE_P (Hubs, HubRescan, ::testing::Values (
    HubCase { "two_pulled", { "R9", "R6", "L6" }, 2, {}, false, true },
    HubCase { "three_pulled", { "R9", "R6", "L6", "R6v2" }, 3, {}, false, true },
    HubCase { "two_pulled_with_the_current", { "R9", "R6", "L6" }, 2, {}, true, true },
    HubCase { "two_pulled_of_a_shared_model", { "R6", "R9", "R6", "L6" }, 2, {}, false, false },
    HubCase { "two_plugged", { "R9" }, 0, { "R6", "L6" }, false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

// Ports that change under every scan never agree: at the limit the MIDI error is shown and the
// list is rebuilt from the last scan, as before.
TEST_F (DeviceRescan, ScansThatNeverAgreeGiveUpAtTheLimitWithTheError)
{
    timeouts->rescanRetryMs = 150;
    timeouts->rescanLimitMs = 1200;
    startWith ({ "R9" });
    addPedal ("R6");
    addPedal ("L6");
    auto* flicker = addPedal ("R6v2");
    scansEndpoint.reset();
    bool attached = true;
    const auto t0 = juce::Time::getMillisecondCounter();

    int seen = scansRun();
    controller->rescanDevicesUntilStable();
    for (int i = 0; i < 400 && controller->isRescanRunning(); ++i)
    {
        if (scansRun() != seen)
        {
            seen = scansRun();
            if (attached)
                flicker->detach();
            else
                flicker->attach (ports, "Emulated R6v2");
            attached = ! attached;
        }
        pump (5);
    }
    ASSERT_FALSE (controller->isRescanRunning());
    EXPECT_GE ((int) (juce::Time::getMillisecondCounter() - t0), 1200 - 150);
    EXPECT_GE (scansRun(), 5);
    EXPECT_EQ (dialogs->midiErrors, 1);
    EXPECT_EQ (manager().getNumEntries(), manager().getNumConnections());
    EXPECT_GE (manager().getNumEntries(), 3);
    EXPECT_TRUE (controller->isTimerRunning());
}

// A box opened between two scans (the window answers meanwhile) holds the next scan until it
// has closed: nothing is rebuilt under an open box.
TEST_F (DeviceRescan, ABoxOpenBetweenTwoScansHoldsTheNextScan)
{
    timeouts->rescanRetryMs = 40;
    startWith ({ "R9", "R6", "L6" });
    pedal (2).detach();
    pedal (1).detach();
    const int before = scanCount();

    controller->rescanDevicesUntilStable();
    ASSERT_TRUE (controller->isRescanRunning());
    dialogs->boxOpen = true;
    pump (40 * 6);
    EXPECT_EQ (scanCount(), before + 1);
    EXPECT_EQ (manager().getNumEntries(), 3);

    dialogs->boxOpen = false;
    ASSERT_TRUE (pumpUntil ([&] { return ! controller->isRescanRunning(); }));
    EXPECT_EQ (manager().getNumEntries(), 1);
    EXPECT_EQ (dialogs->midiErrors, 0);
}

TEST_F (DeviceRescan, RescanMessageRunsTheRescan)
{
    startWith ({ "R9" });
    addPedal ("R6");
    controller->postUiMessage (new InstContMesBase (InstContMesBase::kRescanDevices, 0));
    ASSERT_TRUE (pumpUntil ([&] { return manager().getNumEntries() == 2; }));
}

//==============================================================================
TEST_F (DeviceRescan, DisconnectAnsweredYesReleasesEveryPedal)
{
    startWith ({ "R9", "R6" });
    dialogs->dialogAnswer = 1;

    EXPECT_TRUE (controller->disconnectDevices());
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 4 });
    EXPECT_EQ (manager().getNumEntries(), 0);
    EXPECT_FALSE (manager().isConnectionEnabled (0));
    EXPECT_FALSE (manager().isConnectionEnabled (1));
    for (int i = 0; i < 2; ++i)
    {
        pedal (i).waitUntilIdle (2000);
        EXPECT_FALSE (pedal (i).isEditorModeOn()) << i;
    }
}

/** The same pedals on their ports, whatever order the system lists them in against the model
    order the start-up list keeps: Disconnect releases them all without a device-list error. */
struct PortOrderCase { const char* name; std::vector<const char*> models; };
void PrintTo (const PortOrderCase& c, std::ostream* os) { *os << c.name; }

class DisconnectInPortOrder : public DeviceRescan, public ::testing::WithParamInterface<PortOrderCase> {};

TEST_P (DisconnectInPortOrder, ReleasesEveryPedalWithoutAnError)
{
    const auto& models = GetParam().models;
    for (auto* m : models)
        addPedal (m);
    start();
    settle();
    ASSERT_EQ (manager().getNumEntries(), (int) models.size());
    dialogs->dialogAnswer = 1;

    EXPECT_TRUE (controller->disconnectDevices());
    EXPECT_EQ (dialogs->deviceListErrors, 0);
    EXPECT_EQ (manager().getNumEntries(), 0);
    for (int c = 0; c < manager().getNumConnections(); ++c)
        EXPECT_FALSE (manager().isConnectionEnabled (c)) << c;
    for (int i = 0; i < (int) models.size(); ++i)
    {
        pedal (i).waitUntilIdle (2000);
        EXPECT_FALSE (pedal (i).isEditorModeOn()) << models[(size_t) i];
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, DisconnectInPortOrder, ::testing::Values (
    PortOrderCase { "model_order", { "R9", "R6" } },
    PortOrderCase { "reversed", { "R6", "R9" } },
    PortOrderCase { "three_mixed", { "R4Ko", "R9", "L6" } },
    PortOrderCase { "two_of_a_model", { "R6", "R9", "R6" } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DeviceRescan, DisconnectAnsweredNoChangesNothing)
{
    startWith ({ "R9", "R6" });
    dialogs->dialogAnswer = 0;
    const int before = scanCount();

    EXPECT_TRUE (controller->disconnectDevices());
    EXPECT_EQ (scanCount(), before);
    EXPECT_EQ (manager().getNumEntries(), 2);
    EXPECT_TRUE (manager().isConnectionEnabled (0));
}

TEST_F (DeviceRescan, DisconnectWhileThePedalsChangedRebuildsTheList)
{
    startWith ({ "R9" });
    addPedal ("R6");
    dialogs->dialogAnswer = 1;

    EXPECT_FALSE (controller->disconnectDevices());
    EXPECT_EQ (dialogs->deviceListErrors, 1);
    EXPECT_EQ (manager().getNumEntries(), 2);
}

//==============================================================================
// The controller's own watch polls its ports: a pedal plugged in is found by itself, and
// notices of volumes or ports never start a rescan.
TEST_F (DeviceRescan, OwnWatchFindsAPluggedInPedal)
{
    startWith ({ "R9" });
    ASSERT_NE (DeviceNoticeSource::getInstanceWithoutCreating(), nullptr);
    DeviceNoticeSource::getInstance()->setPollPeriodMs (10);
    runTimer();

    DeviceNotice volume;
    volume.change = DeviceNotice::Change::arrival;
    volume.deviceType = DeviceNotice::kVolume;
    DeviceNoticeSource::getInstance()->raiseNotice (volume);
    EXPECT_FALSE (controller->isDeviceChangePending());

    addPedal ("R6");
    ASSERT_TRUE (pumpUntil ([&] { return manager().getNumEntries() == 2; }));
}
} // namespace
} // namespace tpcontroller
