/*
 * Tests a controller's message delivery and numbered commands, and the tables that map model flags
 * to a sort order, a command number and a settings index. The message tests post through the
 * controller, run the message loop briefly, and then compare two logs: the recorder, which is
 * filled when something is posted, and gui, which is filled when it is delivered. A difference
 * between the logs therefore shows where a message stopped. The table tests need no controller and
 * run from lists of named cases.
 */
#include "ControllerFixture.h"

#include "controller/ControllerRules.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"

#include <algorithm>
#include <thread>

using namespace tpcontroller;
using namespace T913;

namespace
{
class ControllerMessages : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        makeUserTree();
        start();
        // Starting posts a full update of its own (update:ffff). It has to be delivered before the
        // logs are cleared, or it would turn up among the calls of the test that follows.
        drain();
        gui->clear();
        recorder.clear();
    }

    // Runs the loop for a fixed 30 ms, not until the queue is empty, and has to be called on the
    // message thread.
    static void drain()   { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }
};

TEST_F (ControllerMessages, PostedMasksArriveInOrderAtTheMainComponent)
{
    controller->postUpdate (0x08);
    controller->postUpdate (0x10);
    controller->postRepaint (0x20);
    controller->postUiMessage (new InstContMesUpdateTooltip());
    controller->postUiMessage (new InstContMesTunerPitchDetect (440.0f));   // accepted, dropped
    drain();

    // The gui log writes masks in hex, so 0x10 reads "update:10", not "update:16".
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ "update:8", "update:10", "repaint:20", "tooltip" }));
    // The recorder files updates under 0 and repaints under 1, as plain numbers.
    EXPECT_EQ (recorder.getValues (0), std::vector<int> ({ 0x08, 0x10 }));
    EXPECT_EQ (recorder.getValues (1), std::vector<int> ({ 0x20 }));
}

TEST_F (ControllerMessages, MessagesFromOtherThreadsAreDeliveredOnTheMessageThread)
{
    juce::WaitableEvent posted;
    std::atomic<bool> postedOffMessageThread { false };
    std::thread poster ([&, c = controller.get()]
    {
        // Noted here and asserted after the join, so the test cannot pass with the posts made on
        // the message thread itself.
        postedOffMessageThread = ! juce::MessageManager::existsAndIsCurrentThread();
        for (int i = 0; i < 5; ++i)
            c->postUpdate (0x40);
        posted.signal();
    });
    // The message thread blocks here without running its loop, so a post that waited for delivery
    // would time out.
    ASSERT_TRUE (posted.wait (5000));
    poster.join();
    ASSERT_TRUE (postedOffMessageThread.load());

    // Posting touches no component: nothing arrives before the message loop runs.
    EXPECT_TRUE (gui->getCalls().empty());
    EXPECT_EQ (recorder.getValues (0), std::vector<int> (5, 0x40));

    drain();
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> (5, "update:40"));
    EXPECT_EQ (gui->deliveriesOffMessageThread.load(), 0);
}

TEST_F (ControllerMessages, ForeignTargetsOtherModesAndOtherKindsAreIgnored)
{
    InstContUpdateUI foreign (0x08);    // never posted through this controller: no target
    controller->handleMessage (foreign);

    struct Plain : juce::Message {};
    controller->handleMessage (Plain());

    // The target is right, so the unknown kind 9 is the only reason left to ignore this message.
    InstContMesBase unknownKind (9, 0x08);
    unknownKind.target = controller.get();
    controller->handleMessage (unknownKind);

    auto* notQueued = new InstContUpdateUI (0x08);
    // With mode 0 the message is refused at posting: even the recorder, which logs before
    // delivery, stays empty.
    notQueued->mode = 0;
    controller->postUiMessage (notQueued);
    drain();

    EXPECT_TRUE (gui->getCalls().empty());
    EXPECT_TRUE (recorder.getEntries().empty());
}

TEST_F (ControllerMessages, FocusCommandRepaintsAllUnlessTheFocusIsLocked)
{
    EXPECT_EQ (controller->simpleCommand (kGetFocusSection), 4);
    controller->command (kSetFocusSection, 2, 0, 0, nullptr);
    EXPECT_EQ (controller->simpleCommand (kGetFocusSection), 2);
    // Read without a drain, because the repaint is recorded as soon as the command posts it.
    EXPECT_EQ (recorder.getValues (1), std::vector<int> ({ 0xFFFF }));

    recorder.clear();
    controller->simpleCommand (kLockFocus);
    controller->command (kSetFocusSection, 1, 0, 0, nullptr);
    // While locked, the request for section 1 is dropped: the section stays 2 and no repaint is
    // posted.
    EXPECT_EQ (controller->simpleCommand (kGetFocusSection), 2);
    EXPECT_TRUE (recorder.getEntries().empty());
    controller->simpleCommand (kUnlockFocus);
}

TEST_F (ControllerMessages, MessagesStillQueuedWhenTheControllerGoesAreNotDelivered)
{
    std::atomic<int> deliveries { 0 };
    gui->deliveryCount = &deliveries;
    controller->postUpdate (0x08);
    controller->postRepaint (0x20);
    EXPECT_EQ (recorder.getEntries().size(), 2u);   // both were queued
    EXPECT_EQ (deliveries.load(), 0);               // and nothing runs before the loop does

    // A new controller comes up while the old one's messages still wait in the queue (it may
    // well take the old one's address): it gets only its own.
    controller.reset();
    // Cleared by hand so that the check after start() proves a new component was set, not an old
    // pointer left behind.
    gui = nullptr;
    start();
    ASSERT_NE (gui, nullptr);
    drain();

    const auto calls = gui->getCalls();
    // Counts single entries instead of comparing the whole log, so other start-up calls do not
    // matter.
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "update:8"), 0);
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "repaint:20"), 0);
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "update:ffff"), 1);   // its own start-up update
}

//==============================================================================
struct CommandCase { const char* name; int cmd; int expected; };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case name instead of raw bytes.
void PrintTo (const CommandCase& c, std::ostream* os) { *os << c.name; }
class DispatcherRange : public ControllerFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P (DispatcherRange, AnswersByTheConventions)
{
    makeUserTree();
    withGui = false;
    start();
    EXPECT_EQ (controller->simpleCommand (GetParam().cmd), GetParam().expected);
}

// Unhandled numbers do not all answer alike: the reserved ones tested up to 50 give -1, while 51
// and 93 give 0, as do 170 and -5. The case names become test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Numbers, DispatcherRange, ::testing::Values (
    CommandCase { "zero", 0, 0 }, CommandCase { "past_the_end", 170, 0 }, CommandCase { "negative", -5, 0 },
    CommandCase { "reserved_5", 5, -1 }, CommandCase { "reserved_31", 31, -1 }, CommandCase { "reserved_37", 37, -1 },
    CommandCase { "reserved_44", 44, -1 }, CommandCase { "reserved_50", 50, -1 },
    CommandCase { "reserved_51", 51, 0 }, CommandCase { "reserved_93", 93, 0 },
    CommandCase { "can_quit", kCanQuit, -1 }, CommandCase { "no_device", kAnyDeviceConnected, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct SortCase { const char* name; juce::Array<juce::uint32> input; juce::Array<juce::uint32> expected; };
void PrintTo (const SortCase& c, std::ostream* os) { *os << c.name; }
class ConnectionOrder : public ::testing::TestWithParam<SortCase> {};

TEST_P (ConnectionOrder, SortsByModelAndKeepsTheOrderWithinAModel)
{
    // A copy, because the sort works in place and the parameter is const.
    auto flags = GetParam().input;
    sortModelFlagsByConnectionOrder (flags);
    EXPECT_EQ (flags, GetParam().expected);
}

// The order is not numeric: 0x080 goes ahead of 0x004. Flags without a place go last in the order
// they came, so 0x000, 0x004, 0x400, 0x080 becomes 0x080, 0x004, 0x000, 0x400.
INSTANTIATE_TEST_SUITE_P (Cases, ConnectionOrder, ::testing::Values (
    SortCase { "every_model", { 0x002, 0x001, 0x020, 0x010, 0x008, 0x004, 0x040, 0x080, 0x200, 0x100 },
                              { 0x100, 0x200, 0x080, 0x040, 0x004, 0x008, 0x010, 0x020, 0x001, 0x002 } },
    SortCase { "unknown_models_last", { 0x000, 0x004, 0x400, 0x080 }, { 0x080, 0x004, 0x000, 0x400 } },
    SortCase { "empty", {}, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

struct CheckCase { const char* name; juce::uint32 flags; int commandId; };
void PrintTo (const CheckCase& c, std::ostream* os) { *os << c.name; }
class ModelCheckCommand : public ::testing::TestWithParam<CheckCase> {};

TEST_P (ModelCheckCommand, MatchesTable)
{
    EXPECT_EQ (modelCheckCommandId (GetParam().flags), GetParam().commandId);
}

// The numbers cannot be computed by counting up from 0x2134: after 0x2139 comes 0x2140, not
// 0x213A. Two pairs of flags share a number (0x001 with 0x002, 0x100 with 0x200), and no flag
// gives 0.
INSTANTIATE_TEST_SUITE_P (Models, ModelCheckCommand, ::testing::Values (
    CheckCase { "r4ko", 0x001, 0x2134 }, CheckCase { "r48ko", 0x002, 0x2134 }, CheckCase { "r6", 0x004, 0x2135 },
    CheckCase { "pa", 0x008, 0x2136 }, CheckCase { "te", 0x010, 0x2137 }, CheckCase { "wo", 0x020, 0x2138 },
    CheckCase { "l6", 0x040, 0x2139 }, CheckCase { "r9_skips_to_2140", 0x080, 0x2140 },
    CheckCase { "r6q", 0x100, 0x2141 }, CheckCase { "r6v2", 0x200, 0x2141 }, CheckCase { "none", 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ControllerMessages, ModelCheckCommandGoesThroughTheMainComponent)
{
    controller->command (kInvokeModelCheckCommand, (int) kModelR9, 0, 0, nullptr);
    // Flag 0 maps to command 0, which must not reach the component, so the log holds just the one
    // call from the line above.
    controller->command (kInvokeModelCheckCommand, 0, 0, 0, nullptr);
    EXPECT_EQ (gui->getCalls(), std::vector<std::string> ({ "invoke:2140" }));
}

// An index can stand for two flags, as 0 and 7 do, so the answer is a list. Indexes just outside
// the range, 8 and -1, give an empty one.
TEST (DeviceCheckMasks, SettingsIndexesNameTheirModels)
{
    EXPECT_EQ (masksOfCheckIndex (0), juce::Array<juce::uint32> ({ 0x001, 0x002 }));
    EXPECT_EQ (masksOfCheckIndex (6), juce::Array<juce::uint32> ({ 0x080 }));
    EXPECT_EQ (masksOfCheckIndex (7), juce::Array<juce::uint32> ({ 0x100, 0x200 }));
    EXPECT_TRUE (masksOfCheckIndex (8).isEmpty());
    EXPECT_TRUE (masksOfCheckIndex (-1).isEmpty());
}
} // namespace
