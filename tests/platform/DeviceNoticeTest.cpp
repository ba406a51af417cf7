/*
 * Checks the path of a device notice from where it is raised to where it is counted. Notices are
 * raised by hand or by a poll that compares port names, go through one shared DeviceNoticeSource
 * to its listeners, and DevConnection filters them before telling its own listener. Recording
 * listeners append to a common log, so a single vector shows who was called and in which order.
 * The fixture deletes the shared source after each test, so no test starts with the listeners or
 * ports of another.
 */
#include "platform/DeviceNotice.h"
#include "platform/MidiEmulatedPorts.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace T913;

// Holds the log by reference, so the log must outlive the listener. Entries read as name plus
// sign: "a+" is an arrival seen by a, "a-" a removal.
struct RecordingListener : DeviceNoticeListener
{
    RecordingListener (std::string n, std::vector<std::string>& l) : name (std::move (n)), log (l) {}
    void handleDeviceNotice (const DeviceNotice& notice) override
    {
        log.push_back (name + (notice.change == DeviceNotice::Change::arrival ? "+" :
                               notice.change == DeviceNotice::Change::removal ? "-" : "?"));
        // Runs after the entry is logged, so a listener that removes itself in the hook still
        // shows its call. An empty std::function would throw when called, hence the test.
        if (inside)
            inside();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> inside;
};

struct Counter : DevConnectionListener
{
    void deviceChanged() override   { ++count; }
    int count = 0;
};

struct NobodyThere : EmulatedMidiDevice
{
    void handleMessageFromEditor (const juce::MidiMessage&) override {}
};

class DeviceNotices : public ::testing::Test
{
protected:
    // Some test bodies return with listeners from their own stack still registered. Deleting the
    // source drops those pointers before another notice could go through them.
    void TearDown() override   { DeviceNoticeSource::deleteInstance(); }

    DeviceNoticeSource& source()   { return *DeviceNoticeSource::getInstance(); }

    static DeviceNotice notice (DeviceNotice::Change change, int type = DeviceNotice::kDeviceInterface)
    {
        DeviceNotice n;
        n.change = change;
        n.deviceType = type;
        return n;
    }

    std::vector<std::string> log;
};

TEST_F (DeviceNotices, ListenersAreAddedOnceRemovedFirstEqualAndCalledLastToFirst)
{
    RecordingListener a ("a", log), b ("b", log), c ("c", log);
    source().addListener (&a);
    source().addListener (&b);
    // The second add of a is ignored and a keeps its first place. Had it moved to the end, the
    // list would be b, a, c and the calls below c, a, b.
    source().addListener (&a);
    source().addListener (&c);
    EXPECT_EQ (source().getNumListeners(), 3);

    source().raiseNotice (notice (DeviceNotice::Change::arrival));
    EXPECT_EQ (log, (std::vector<std::string> { "c+", "b+", "a+" }));

    source().removeListener (&b);
    // Removing a listener that is no longer there must leave a and c untouched.
    source().removeListener (&b);
    log.clear();
    source().raiseNotice (notice (DeviceNotice::Change::removal));
    EXPECT_EQ (log, (std::vector<std::string> { "c-", "a-" }));
}

// A listener may remove itself and others from inside its call: the walk goes on from the
// position clamped to the shorter list and calls nobody twice or after removal.
TEST_F (DeviceNotices, DispatchSurvivesListenersRemovedDuringIt)
{
    RecordingListener a ("a", log), b ("b", log), c ("c", log), d ("d", log);
    for (auto* l : { &a, &b, &c, &d })
        source().addListener (l);

    // d is last, at index 3, so it is called first. Its three removals leave a alone at index 0,
    // where the walk goes on; b and c never reach the log.
    d.inside = [&] { source().removeListener (&d); source().removeListener (&c); source().removeListener (&b); };
    source().raiseNotice (notice (DeviceNotice::Change::arrival));
    EXPECT_EQ (log, (std::vector<std::string> { "d+", "a+" }));
    EXPECT_EQ (source().getNumListeners(), 1);
}

TEST_F (DeviceNotices, PollRaisesArrivalAndRemovalOfPortNames)
{
    EmulatedMidiPorts ports;
    NobodyThere one, two;
    auto first = ports.registerDevice ("Pedal", one);
    RecordingListener l ("l", log);
    source().addListener (&l);
    source().watchPorts (&ports);

    // A port that was there when watching began is no arrival.
    source().pollNow();
    EXPECT_TRUE (log.empty());

    auto second = ports.registerDevice ("Pedal", two);   // a second port of the same name counts
    source().pollNow();
    // The count of "Pedal" went from one to two, an arrival, and now goes back to one, a removal.
    // The second poll after this finds no change and adds nothing.
    first.reset();
    source().pollNow();
    source().pollNow();
    EXPECT_EQ (log, (std::vector<std::string> { "l+", "l-" }));

    // The timer polls by itself.
    log.clear();
    // Timer callbacks come through the message loop, so the loop has to run for the poll to
    // happen. Many periods of 5 ms fit into the 100 ms, yet the one lost port may be logged only
    // once.
    source().setPollPeriodMs (5);
    second.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (log, (std::vector<std::string> { "l-" }));

    // ports ends with this body while the source lives until TearDown, so the source must let go
    // of it first.
    source().watchPorts (nullptr);
}

// The poll reads the names as they are now without moving the listing a scan opens ports by.
TEST_F (DeviceNotices, PollLeavesTheScansListingAlone)
{
    EmulatedMidiPorts system, emulated;
    NobodyThere a, b, late;
    auto ea = system.registerDevice ("System A", a);
    auto eb = emulated.registerDevice ("Emulated B", b);
    MidiPortsCombined combined (system, emulated);

    ASSERT_EQ (combined.getOutputNames(), juce::StringArray ({ "System A", "Emulated B" }));
    // A fresh output listing would now put "System C" at index 1 and push "Emulated B" to 2, so
    // opening index 1 shows which listing is in use.
    auto elate = system.registerDevice ("System C", late);
    EXPECT_EQ (combined.getCurrentPortNames(),
               juce::StringArray ({ "System A", "System C", "System A", "System C", "Emulated B", "Emulated B" }));

    // Index 1 is still the port the last listing showed there.
    auto output = combined.openOutput (1);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->getName(), "Emulated B");
}

// One row of the filter table. The launcher side has no field because it expects one count in
// every row.
struct FilterCase
{
    const char* name;
    DeviceNotice::Change change;
    int deviceType;
    bool countedByEditor;
};

// Found by GoogleTest through the argument's type, so a failure prints the row's name instead of
// its raw bytes.
void PrintTo (const FilterCase& c, std::ostream* os)   { *os << c.name; }

class DevConnectionFilter : public DeviceNotices, public ::testing::WithParamInterface<FilterCase> {};

// The editor counts arrivals and removals of device interfaces only; the launcher every notice.
TEST_P (DevConnectionFilter, CountsTheNoticesOfItsVariant)
{
    Counter editorSide, launcherSide;
    {
        // The inner scope ends both connections before the checks, so the last line can see what
        // they leave behind.
        DevConnection editor (&editorSide);
        DevConnection launcher (&launcherSide, nullptr, DevConnection::Counts::everyNotice);
        source().raiseNotice (notice (GetParam().change, GetParam().deviceType));
    }
    EXPECT_EQ (editorSide.count, GetParam().countedByEditor ? 1 : 0);
    EXPECT_EQ (launcherSide.count, 1);
    // With the last connection gone the source is gone too. getInstance() would create a new one
    // here and hide that.
    EXPECT_EQ (DeviceNoticeSource::getInstanceWithoutCreating(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Notices, DevConnectionFilter, ::testing::Values (
    FilterCase { "interface_arrival", DeviceNotice::Change::arrival, DeviceNotice::kDeviceInterface, true },
    FilterCase { "interface_removal", DeviceNotice::Change::removal, DeviceNotice::kDeviceInterface, true },
    FilterCase { "interface_other", DeviceNotice::Change::other, DeviceNotice::kDeviceInterface, false },
    FilterCase { "volume_arrival", DeviceNotice::Change::arrival, DeviceNotice::kVolume, false },
    FilterCase { "port_removal", DeviceNotice::Change::removal, DeviceNotice::kPort, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DeviceNotices, SourceStaysWhileAnotherWatchListens)
{
    Counter first, second;
    // Held by pointer so that it can end before b, which a plain local declared first could not.
    auto a = std::make_unique<DevConnection> (&first);
    DevConnection b (&second);
    a.reset();
    ASSERT_NE (DeviceNoticeSource::getInstanceWithoutCreating(), nullptr);
    source().raiseNotice (notice (DeviceNotice::Change::arrival));
    EXPECT_EQ (first.count, 0);
    EXPECT_EQ (second.count, 1);
}
} // namespace
