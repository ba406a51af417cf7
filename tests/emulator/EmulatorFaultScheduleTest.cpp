// Faults in time and by request count, the faults that take a pedal away, flood the editor or
// swallow a store, and the written fault list that the environment sets them with.
#include "emulator/EmulatorFaultText.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"
#include "PedalRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace T913;
using tptest::hexOf;
using tptest::msg;
using tptest::PedalRig;

namespace
{
/** Waits until the pedal's own clock (the frame log's) reads at least `ms`. */
void waitForPedalClock (EmulatedPedal& pedal, int ms)
{
    // The windows given to between() are read on this clock, so the wait polls the same clock
    // rather than the system's. At least `ms` is promised, not exactly `ms`: the 1 ms sleep may
    // overshoot.
    while (pedal.getFrameLog().elapsedMs() < ms)
        juce::Thread::sleep (1);
}

/** The time of the pedal's first frame-log line "<ms> <model> <what>", waiting for it; -1 when
    none comes within the time. */
int waitForLogEvent (EmulatedPedal& pedal, const juce::String& what, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        // The space put before `what` keeps the two cable events apart: a line ending in " R6v2
        // unplug" does not end in " R6v2 plug". getIntValue then reads the leading milliseconds of
        // the line and stops at the space.
        for (auto& line : pedal.getFrameLog().getLines())
            if (line.endsWith (" " + pedal.getModelName() + " " + what))
                return line.getIntValue();
        // The time is checked after the scan, so the log is read at least once even with a timeout
        // of 0.
        if (juce::Time::getMillisecondCounter() >= end)
            return -1;
        juce::Thread::sleep (2);
    }
}

/** The frame-log lines between two times, both excluded. */
juce::StringArray linesBetween (EmulatedPedal& pedal, int fromMs, int toMs)
{
    juce::StringArray between;
    // Both comparisons are strict, so the events whose times are passed in stay out of the result,
    // and so does anything else logged in the same millisecond as either of them.
    for (auto& line : pedal.getFrameLog().getLines())
        if (line.getIntValue() > fromMs && line.getIntValue() < toMs)
            between.add (line);
    return between;
}

/** Keeps what is written to the log while it lives. */
class ScopedLogCapture : public juce::Logger
{
public:
    // JUCE keeps a plain pointer to the current logger and takes no ownership. The destructor
    // therefore has to withdraw it before `lines` goes away. It sets no logger at all rather than
    // the one before, so captures must not be nested.
    ScopedLogCapture()           { juce::Logger::setCurrentLogger (this); }
    ~ScopedLogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// The request most tests use to see whether a pedal answers: it changes nothing in the pedal and
// brings a single short frame. For an R6v2 that is F0 7D 00 59 06 64 00 F7, where 59 is the
// identifier and 64 is 100 patches.
SysExFrame countRequest (int id) { return makeCommandFrame (id, SysEx::kRequestPatchCount); }
} // namespace

//==============================================================================
TEST (EmulatorFaultTimes, SpoilsOnlyWithinItsTimes)
{
    PedalRig rig ("R6");
    // The window opens 600 ms ahead so that the first request is answered before it. It lasts 1500
    // ms because the two silent exchanges inside it use up 200 ms each before the edit buffer is
    // asked for.
    const int from = rig.pedal->getFrameLog().elapsedMs() + 600;
    const int to = from + 1500;
    // The count `always` leaves the time window as the one limit of this fault. With a limited
    // count, the answer after `to` could come from a fault that was used up instead of one that
    // had ended.
    rig.pedal->addFault (EmulatorFault::silence (SysEx::kRequestPatchCount, EmulatorFault::always).between (from, to));

    EXPECT_EQ (rig.ask (countRequest (rig.id())).size(), 1u);
    waitForPedalClock (*rig.pedal, from);
    EXPECT_TRUE (rig.probe->exchange (msg (countRequest (rig.id())), 1, 200).empty());
    EXPECT_TRUE (rig.probe->exchange (msg (countRequest (rig.id())), 1, 200).empty());   // not used up
    EXPECT_EQ (rig.ask (makeCommandFrame (rig.id(), SysEx::kRequestEditBuf)).size(), 1u);   // another request
    waitForPedalClock (*rig.pedal, to);
    EXPECT_EQ (rig.ask (countRequest (rig.id())).size(), 1u);
}

TEST (EmulatorFaultTimes, StartsWithTheNthRequestOfItsKindAndSpoilsItsCount)
{
    PedalRig rig ("R9");
    // Status 4, for 2 requests, beginning with the 3rd: of six patch requests the 3rd and 4th are
    // spoilt. The patch count requests in between must not move that counting, otherwise the
    // errors would come earlier.
    rig.pedal->addFault (EmulatorFault::errorStatus (SysEx::kRequestPatch, 4, 2).fromNth (3));

    std::string answers;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (rig.ask (countRequest (rig.id())).size(), 1u);   // counts toward nothing
        auto answer = rig.ask (makePatchRequestFrame (rig.id(), i, 0));
        ASSERT_EQ (answer.size(), 1u);
        int status = -1;
        // parseAck tells an acknowledge from a dump and fills `status` when it is one. Collecting
        // the answers in one string lets a single comparison check both the order and the number
        // of spoilt requests.
        answers += parseAck (SysExView::of (answer[0]), status) ? "ack" + std::to_string (status) + " " : "dump ";
    }
    EXPECT_EQ (answers, "dump dump ack4 ack4 dump dump ");
}

TEST (EmulatorFaultTimes, AnUnplugTakesThePortsAwayForItsTime)
{
    PedalRig rig ("R6v2");
    const int from = rig.pedal->getFrameLog().elapsedMs() + 300;
    const int to = from + 500;
    rig.pedal->addFault (EmulatorFault::unplug().between (from, to));
    // The fault is already set but its window is still about 300 ms away, so the port has to be
    // listed here.
    EXPECT_EQ (rig.ports.getInputNames(), juce::StringArray ("Pedal"));

    const int unplugged = waitForLogEvent (*rig.pedal, "unplug");
    ASSERT_GE (unplugged, from);
    EXPECT_FALSE (rig.pedal->isPluggedIn());
    EXPECT_TRUE (rig.ports.getInputNames().isEmpty());
    // The probe still holds the ports it opened before the cable was pulled. Sending into them
    // must do no harm and must not reach the pedal; the check for an empty log between the two
    // cable events covers that.
    rig.probe->send (msg (countRequest (rig.id())));   // into the gone ports

    const int plugged = waitForLogEvent (*rig.pedal, "plug");
    ASSERT_GE (plugged, to);
    EXPECT_TRUE (rig.pedal->isPluggedIn());
    EXPECT_EQ (rig.ports.getInputNames(), juce::StringArray ("Pedal"));
    EXPECT_TRUE (linesBetween (*rig.pedal, unplugged, plugged).isEmpty());

    // the old ports stay dead; the pedal answers on its new ones
    EXPECT_TRUE (rig.probe->exchange (msg (countRequest (rig.id())), 1, 100).empty());
    // Plugging in again creates new ports under the same name, so a probe has to be opened afresh
    // to reach the pedal. An application that keeps its old port objects stays cut off in the same
    // way.
    EmulatorProbe again (rig.ports, "Pedal");
    EXPECT_EQ (hexOf (again.exchange (msg (countRequest (rig.id())), 1)), "F0 7D 00 59 06 64 00 F7");
}

TEST (EmulatorFaultTimes, TheNthRequestPullsTheCableUntilTheFaultsAreCleared)
{
    PedalRig rig ("R9");
    // Editor mode is switched on first so that losing it on the new plug-in can be seen at the end
    // of the test.
    rig.probe->send (msg (makeCommandFrame (rig.id(), SysEx::kEditorModeOn)));
    // No end and no duration are given, so the pedal stays away until clearFaults is called.
    // Counting covers parameter changes alone: the first one is handled as usual and the second
    // pulls the cable.
    rig.pedal->addFault (EmulatorFault::unplug (SysEx::kParamChange).fromNth (2));
    const auto before = rig.pedal->getEditBuf();

    rig.probe->send (msg (makeParamChangeFrame (rig.id(), 0, 2, before.grid[0][2] + 1)));
    rig.probe->send (msg (makeParamChangeFrame (rig.id(), 0, 3, before.grid[0][3] + 1)));
    // The second change causes this event, and the pedal handles its input in order, so once the
    // event is logged the first change has been applied. Reading the edit buffer before this wait
    // would race with the pedal.
    ASSERT_GE (waitForLogEvent (*rig.pedal, "unplug"), 0);
    const auto buffer = rig.pedal->getEditBuf();
    EXPECT_EQ (buffer.grid[0][2], before.grid[0][2] + 1);
    EXPECT_EQ (buffer.grid[0][3], before.grid[0][3]) << "the request that pulled the cable was handled";
    // Editor mode is still on while the cable is out. It is dropped at the moment of plugging in,
    // which the check after clearFaults shows, whereas the edit buffer comes through the whole
    // cycle unchanged.
    EXPECT_TRUE (rig.pedal->isEditorModeOn());

    rig.pedal->clearFaults();
    ASSERT_GE (waitForLogEvent (*rig.pedal, "plug"), 0);
    EXPECT_TRUE (rig.pedal->isPluggedIn());
    EXPECT_FALSE (rig.pedal->isEditorModeOn()) << "a pedal plugged in again starts outside editor mode";
    EXPECT_EQ (rig.pedal->getEditBuf(), buffer);
}

TEST (EmulatorFaultTimes, AnUnpluggedPedalGoesAwayPromptly)
{
    PedalRig rig ("L6");
    // Without a window or a request the cable is pulled straight away, and nothing ends the fault.
    // Destroying the pedal must break off that endless absence.
    rig.pedal->addFault (EmulatorFault::unplug());
    ASSERT_GE (waitForLogEvent (*rig.pedal, "unplug"), 0);

    auto start = juce::Time::getMillisecondCounter();
    rig.pedal.reset();
    // Subtracting unsigned counters gives the right span even if the millisecond counter wraps
    // round in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);
    // Going away must not put the ports back as the end of a fault would; the list has to stay
    // empty.
    EXPECT_TRUE (rig.ports.getInputNames().isEmpty());
}

//==============================================================================
TEST (EmulatorFaultKinds, GarbageKeepsTheHeaderAndTheLength)
{
    PedalRig rig ("R6");
    auto request = makeCommandFrame (rig.id(), SysEx::kRequestEditBuf);
    // The unspoilt answer is taken first as the reference. Nothing changes the edit buffer between
    // the requests, so any difference in the second answer comes from the fault.
    const auto normal = rig.ask (request);
    rig.pedal->addFault (EmulatorFault::garbage (SysEx::kRequestEditBuf));
    const auto spoilt = rig.ask (request);
    ASSERT_EQ (normal.size(), 1u);
    ASSERT_EQ (spoilt.size(), 1u);

    const auto* a = normal[0].getRawData();
    const auto* b = spoilt[0].getRawData();
    const int size = normal[0].getRawDataSize();
    ASSERT_EQ (spoilt[0].getRawDataSize(), size);
    // The first five bytes are F0, 7D, 00, the identifier and the command. They stay, so a
    // receiver still recognises the frame and goes on to read its body.
    EXPECT_TRUE (std::equal (a, a + 5, b));
    EXPECT_EQ (b[size - 1], 0xF7);
    // Bytes inside a SysEx message must stay below 0x80, since a higher one is a MIDI status byte
    // and would break the message off. The garbage thus spoils the content while the frame itself
    // remains valid.
    EXPECT_TRUE (std::all_of (b + 1, b + size - 1, [] (juce::uint8 x) { return x < 0x80; }));
    EXPECT_FALSE (std::equal (a, a + size, b));

    EXPECT_EQ (hexOf (rig.ask (request)), hexOf (normal));
}

TEST (EmulatorFaultKinds, AFloodSendsTheAnswerAgainAndAgain)
{
    PedalRig rig ("R6v2");
    rig.pedal->addFault (EmulatorFault::flood (SysEx::kRequestPatchCount, 40));
    // ask is told to expect 40 answers, and the silence checked afterwards shows that a 41st does
    // not follow. The next request gets a single answer because the fault covers one request
    // unless told otherwise.
    auto flood = rig.ask (countRequest (rig.id()), 40);
    ASSERT_EQ (flood.size(), 40u);
    for (auto& m : flood)
        EXPECT_EQ (hexOf (m), "F0 7D 00 59 06 64 00 F7");
    EXPECT_TRUE (rig.probe->staysSilent());
    EXPECT_EQ (rig.ask (countRequest (rig.id())).size(), 1u);
    EXPECT_TRUE (rig.probe->staysSilent());
}

TEST (EmulatorFaultKinds, AnUnansweredStoreStoresNothingWhileASwapIsDone)
{
    PedalRig rig ("R9");
    auto edited = rig.pedal->getEditBuf();
    // The name marks the edit buffer, so a slot that received it can be told from one that kept
    // its old patch.
    edited.name = "Edited";
    rig.pedal->setEditBuf (edited);
    const auto two = rig.pedal->getPatch (2);
    const auto five = rig.pedal->getPatch (5);
    rig.pedal->addFault (EmulatorFault::storeUnanswered());

    EXPECT_TRUE (rig.probe->exchange (msg (makeStoreFrame (rig.id(), 5)), 1, 200).empty());
    // The slot is compared as well as the answer: a store that was done but not acknowledged would
    // look just as silent to the editor.
    EXPECT_EQ (rig.pedal->getPatch (5), five);

    // The swap is acknowledged with status 0 and exchanges the two original patches. Had the
    // swallowed store reached slot 5 after all, slot 2 would now hold the patch named Edited.
    EXPECT_EQ (rig.askHex (makeSwapFrame (rig.id(), 2, 5)), "F0 7D 00 55 00 00 F7");
    EXPECT_EQ (rig.pedal->getPatch (2), five);
    EXPECT_EQ (rig.pedal->getPatch (5), two);

    EXPECT_EQ (rig.askHex (makeStoreFrame (rig.id(), 5)), "F0 7D 00 55 00 00 F7");   // used up
    EXPECT_EQ (rig.pedal->getPatch (5).name, "Edited");
}

//==============================================================================
// The written fault list.
struct FaultTextCase
{
    // The name becomes the last part of the test's name, so it has to be unique in the table and
    // made of letters, digits and underscores.
    const char* name;
    const char* text;
    const char* model;
    // Tells pedals of the same model apart, counted from 1: "R9#2" is the second R9, and a pedal
    // written without # gets 1.
    int ordinal;
    EmulatorFault expected;
};

// GoogleTest finds this by the argument's type. Without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo (const FaultTextCase& c, std::ostream* os) { *os << c.name; }

// Compares field by field so that a failure shows which one differs. A field added to
// EmulatorFault needs a line here, or the parser could set it wrongly without any of the table's
// cases failing.
void expectSameFault (const EmulatorFault& a, const EmulatorFault& b)
{
    EXPECT_EQ (nameOf (a.kind), std::string (nameOf (b.kind)));
    EXPECT_EQ (a.request, b.request);
    EXPECT_EQ (a.count, b.count);
    EXPECT_EQ (a.delayMs, b.delayMs);
    EXPECT_EQ (a.lengthDelta, b.lengthDelta);
    EXPECT_EQ (a.status, b.status);
    EXPECT_EQ (a.foreignModelId, b.foreignModelId);
    EXPECT_EQ (a.copies, b.copies);
    EXPECT_EQ (a.startMs, b.startMs);
    EXPECT_EQ (a.endMs, b.endMs);
    EXPECT_EQ (a.nth, b.nth);
    EXPECT_EQ (a.durationMs, b.durationMs);
}

class WrittenFault : public ::testing::TestWithParam<FaultTextCase> {};

TEST_P (WrittenFault, ReadsAsTheScriptedFault)
{
    auto& c = GetParam();
    std::vector<NamedEmulatorFault> faults;
    auto result = parseEmulatorFaults (c.text, faults);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    ASSERT_EQ (faults.size(), 1u);
    EXPECT_EQ (faults[0].model, c.model);
    EXPECT_EQ (faults[0].ordinal, c.ordinal);
    expectSameFault (faults[0].fault, c.expected);
}

// A written fault without count= spoils each matching request, while one with nth= and no count=
// spoils a single request. The table spells out both: "R9#2 badChecksum nth=3" expects a count of
// 1, and "R6 foreignId id=0x4F on=7" expects `always`.
constexpr int always = EmulatorFault::always;

// The texts cover the forms a value may take. Times become milliseconds, so from=250ms for=2s ends
// at 250 + 2000 = 2250, and from=1s without an end gives -1. A request may be a name, hexadecimal
// or decimal: on=mode and on=0x16 mean the same byte. Fault and request names ignore case, but the
// model is kept as typed, here "r9".
INSTANTIATE_TEST_SUITE_P (Kinds, WrittenFault, ::testing::Values (
    FaultTextCase { "unplug_between", "R6v2 unplug from=5s to=8s", "R6v2", 1, EmulatorFault::unplug().between (5000, 8000) },
    FaultTextCase { "nth_checksum_of_the_second", "R9#2 badChecksum nth=3", "R9", 2, EmulatorFault::badChecksum (1).fromNth (3) },
    FaultTextCase { "late_case_and_fraction", " r9  LATE delay=1.5s on=EditBuf ", "r9", 1,
                    EmulatorFault::late (SysEx::kRequestEditBuf, 1500, always) },
    FaultTextCase { "window_by_length", "R4Ko silence on=identity from=250ms for=2s", "R4Ko", 1,
                    EmulatorFault::silence (EmulatorFault::identityRequest, always).between (250, 2250) },
    FaultTextCase { "nth_for_a_time", "L6 unplug on=param nth=1 for=3s", "L6", 1,
                    EmulatorFault::unplug (SysEx::kParamChange).fromNth (1, 3000) },
    FaultTextCase { "command_byte_and_count", "R6 errorStatus on=0x16 status=5 count=2", "R6", 1,
                    EmulatorFault::errorStatus (0x16, 5, 2) },
    FaultTextCase { "wrong_length", "R6 wrongLength delta=3 on=patch", "R6", 1, EmulatorFault::wrongLength (0x09, 3, always) },
    FaultTextCase { "flood_from", "R6Q flood copies=200 on=mode from=1s", "R6Q", 1,
                    EmulatorFault::flood (0x16, 200, always).between (1000, -1) },
    FaultTextCase { "foreign_by_decimal_request", "R6 foreignId id=0x4F on=7", "R6", 1, EmulatorFault::foreignId (0x07, 0x4F, always) },
    FaultTextCase { "store_unanswered_nth", "R9 storeUnanswered nth=2", "R9", 1, EmulatorFault::storeUnanswered (1).fromNth (2) },
    FaultTextCase { "garbage_on_select", "R4.8Pa garbage on=select count=4", "R4.8Pa", 1,
                    EmulatorFault::garbage (EmulatorFault::patchSelect, 4) },
    FaultTextCase { "padded_everything", "R9 padded", "R9", 1, EmulatorFault::padded() }),
    [] (const auto& info) { return std::string (info.param.name); });

struct BadFaultTextCase
{
    const char* name;
    const char* text;
    // A part of the expected message, enough to show which rule refused the entry; the rest of the
    // wording may change.
    const char* message;
};

void PrintTo (const BadFaultTextCase& c, std::ostream* os) { *os << c.name; }

class BadWrittenFault : public ::testing::TestWithParam<BadFaultTextCase> {};

TEST_P (BadWrittenFault, IsRefusedWithAMessageThatNamesTheEntry)
{
    auto& c = GetParam();
    std::vector<NamedEmulatorFault> faults;
    // The bad entry stands between two good ones. This checks that one mistake refuses the whole
    // list, including the entry already read before it, and that the message quotes the guilty
    // entry instead of the full text.
    auto result = parseEmulatorFaults (juce::String ("R9 silence nth=1; ") + c.text + "; R6 padded", faults);
    ASSERT_TRUE (result.failed());
    EXPECT_TRUE (faults.empty());
    const auto message = result.getErrorMessage();
    EXPECT_TRUE (message.startsWith ("\"" + juce::String (c.text).trim() + "\": ")) << message;
    EXPECT_TRUE (message.contains (c.message)) << message;
}

// Several values sit just past a limit: #0 and #17 around 1 to 16, and 0x80, which is 128, after
// 127. 100000s exceeds the 86400 seconds of a day. The number 99999999999 does not fit in 32 bits
// and must be refused, not cut down to some other count.
INSTANTIATE_TEST_SUITE_P (Texts, BadWrittenFault, ::testing::Values (
    BadFaultTextCase { "time_without_unit", "R9 silence from=2", "needs a unit: ms or s" },
    BadFaultTextCase { "time_not_a_number", "R9 silence from=1.2.3s", "is not a time" },
    BadFaultTextCase { "time_past_a_day", "R9 silence to=100000s", "longer than a day" },
    BadFaultTextCase { "no_such_model", "R7 silence", "\"R7\" is no model" },
    BadFaultTextCase { "no_such_fault", "R9 explode", "\"explode\" is no fault (silence, late," },
    BadFaultTextCase { "pedal_alone", "R9", "give a pedal and a fault" },
    BadFaultTextCase { "ordinal_zero", "R9#0 silence", "the number after # must be 1 to 16" },
    BadFaultTextCase { "ordinal_not_a_number", "R9#x silence", "the number after # must be 1 to 16" },
    BadFaultTextCase { "ordinal_past_the_pedals", "R9#17 silence", "the number after # must be 1 to 16" },
    BadFaultTextCase { "option_of_another_kind", "R9 silence delay=2s", "delay= belongs to late, not to silence" },
    BadFaultTextCase { "late_without_delay", "R9 late on=patch", "late needs delay=" },
    BadFaultTextCase { "end_before_start", "R9 silence from=3s to=2s", "to= must come after from=" },
    BadFaultTextCase { "end_twice", "R9 silence to=3s for=1s", "give to= or for=, not both" },
    BadFaultTextCase { "no_length", "R9 silence for=0ms", "longer than 0 ms" },
    BadFaultTextCase { "word_not_an_option", "R9 silence soon", "not of the form key=value" },
    BadFaultTextCase { "empty_value", "R9 silence nth=", "not of the form key=value" },
    BadFaultTextCase { "option_twice", "R9 silence nth=1 nth=2", "nth= is given twice" },
    BadFaultTextCase { "unknown_option", "R9 silence when=2s", "\"when\" is no option" },
    BadFaultTextCase { "unknown_request", "R9 silence on=everything", "names no request (any, identity," },
    BadFaultTextCase { "request_past_a_byte", "R9 silence on=0x80", "outside 0 to 127" },
    BadFaultTextCase { "count_of_unplug", "R9 unplug count=2", "count= does not apply to unplug" },
    BadFaultTextCase { "status_past_a_byte", "R9 errorStatus status=200", "outside 0 to 127" },
    BadFaultTextCase { "no_length_change", "R9 wrongLength delta=0", "changes no length" },
    BadFaultTextCase { "huge_number", "R9 silence nth=99999999999", "not a whole number" },
    BadFaultTextCase { "negative_count", "R9 silence count=-1", "outside 1 to 1000000" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (WrittenFaults, EntriesInOrderAndEmptyOnesSkipped)
{
    std::vector<NamedEmulatorFault> faults;
    ASSERT_TRUE (parseEmulatorFaults ("", faults).wasOk());
    EXPECT_TRUE (faults.empty());
    // The four semicolons give five pieces, three of them blank, so two faults remain. A list may
    // therefore end with a semicolon or hold doubled ones.
    ASSERT_TRUE (parseEmulatorFaults (" ; R9 silence ;; R6v2#2 unplug from=1s;", faults).wasOk());
    ASSERT_EQ (faults.size(), 2u);
    EXPECT_EQ (faults[0].model, "R9");
    EXPECT_EQ (faults[1].model, "R6v2");
    EXPECT_EQ (faults[1].ordinal, 2);
    EXPECT_EQ (faults[1].fault.kind, EmulatorFault::Kind::unplug);
}

//==============================================================================
TEST (EmulatedPedals, TakeTheFaultsTheEnvironmentListsForEachPedal)
{
    tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R9,R9,R6");
    // The first entry names the second R9. The other takes effect at the R6's second request of
    // any kind, because it has no on=.
    tptest::ScopedEnv faults (platform::kEmulatorFaultsVariable, "R9#2 silence on=count; R6 errorStatus status=3 nth=2");
    EmulatedMidiPorts ports;
    auto set = createEmulatedPedalsFromEnvironment (ports);
    ASSERT_NE (set, nullptr);

    // Pedals of the same model share an identifier, so the port name tells them apart: the second
    // R9 has " 2" appended.
    EmulatorProbe first (ports, "Emulated R9"), second (ports, "Emulated R9 2"), r6 (ports, "Emulated R6");
    EXPECT_EQ (first.exchange (msg (countRequest (0x55)), 1).size(), 1u);
    EXPECT_TRUE (second.exchange (msg (countRequest (0x55)), 1, 200).empty());
    EXPECT_EQ (hexOf (r6.exchange (msg (countRequest (0x51)), 1)), "F0 7D 00 51 06 64 00 F7");
    // The same request as before, now the second one, is answered with an acknowledge frame that
    // carries status 3.
    EXPECT_EQ (hexOf (r6.exchange (msg (countRequest (0x51)), 1)), "F0 7D 00 51 00 03 F7");
}

TEST (EmulatedPedals, AFaultListWithAFaultSetsNoneAndSaysWhy)
{
    struct Case { const char* faults; const char* message; };
    // The first list fails in parsing. The other two are well formed but name a pedal that is not
    // emulated, which can be found out only by comparing them with the list of pedals.
    for (auto c : { Case { "R9 silence; R9 silence from=2", "\"R9 silence from=2\": from=2 needs a unit" },
                    Case { "R9 silence; R6 silence", "no R6 among the emulated pedals" },
                    Case { "R9#2 silence", "no R9#2 among the emulated pedals" } })
    {
        SCOPED_TRACE (c.faults);
        tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R9");
        tptest::ScopedEnv faults (platform::kEmulatorFaultsVariable, c.faults);
        EmulatedMidiPorts ports;
        // The capture has to exist before the pedals are created, since the message is logged
        // while the environment is read.
        ScopedLogCapture log;
        auto set = createEmulatedPedalsFromEnvironment (ports);
        ASSERT_NE (set, nullptr);

        EmulatorProbe probe (ports, "Emulated R9");
        // The first two lists hold a valid "R9 silence" before the bad entry. An answer here shows
        // that this fault was dropped too, while the pedal itself was still created.
        EXPECT_EQ (probe.exchange (msg (countRequest (0x55)), 1).size(), 1u) << "a fault was set";
        ASSERT_EQ (log.lines.size(), 1);
        EXPECT_TRUE (log.lines[0].startsWith ("TWEAKPASS_EMULATOR_FAULTS: ")) << log.lines[0];
        EXPECT_TRUE (log.lines[0].contains (c.message)) << log.lines[0];
        EXPECT_TRUE (log.lines[0].endsWith ("; no emulated faults are set")) << log.lines[0];
    }
}

TEST (EmulatedPedals, AMemoryFolderThatIsAFileIsRefused)
{
    auto file = tptest::makeScratchFolder ("emulator-memory-file").getChildFile ("taken");
    ASSERT_TRUE (file.replaceWithText ("mine"));
    tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R6");
    tptest::ScopedEnv memory (platform::kEmulatorMemoryVariable, file.getFullPathName());
    EmulatedMidiPorts ports;
    ScopedLogCapture log;
    auto set = createEmulatedPedalsFromEnvironment (ports);
    ASSERT_NE (set, nullptr);
    // The pedals are destroyed before the file is read, so that anything they might write on the
    // way out would show up as a changed content.
    set.reset();

    EXPECT_EQ (file.loadFileAsString(), "mine");
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_TRUE (log.lines[0].contains ("is a file, not a folder")) << log.lines[0];
}

TEST (EmulatedPedals, AVariableThatIsNotUtf8TextIsLeftUnusedAndSaysSo)
{
    struct Case { const char* variable; const char* value; bool pedals; };
    // In each case the value holds bytes that are not valid UTF-8. An unusable fault list or log
    // name still leaves the pedals running, but without a usable list of models there are no
    // pedals, so the set is null.
    for (auto c : { Case { platform::kEmulatorFaultsVariable, "R9 silence on=\xE0\x90\x9A", true },
                    Case { platform::kEmulatorLogVariable, "frames\xC0\xAF.log", true },
                    Case { platform::kEmulatedPedalsVariable, "R9,\xED\xA0\x80", false } })
    {
        SCOPED_TRACE (c.variable);
        tptest::ScopedEnv models (platform::kEmulatedPedalsVariable, "R9");
        ::setenv (c.variable, c.value, 1);
        EmulatedMidiPorts ports;
        ScopedLogCapture log;
        // The environment is read inside this call. The variable is removed straight afterwards so
        // that the bad value cannot carry over into the next case or another test.
        auto set = createEmulatedPedalsFromEnvironment (ports);
        ::unsetenv (c.variable);

        EXPECT_EQ (set != nullptr, c.pedals);
        if (set != nullptr)
        {
            EmulatorProbe probe (ports, "Emulated R9");
            EXPECT_EQ (probe.exchange (msg (countRequest (0x55)), 1).size(), 1u) << "a fault was set";
        }
        ASSERT_EQ (log.lines.size(), 1);
        EXPECT_EQ (log.lines[0], juce::String (c.variable) + ": the value is not UTF-8 text; it is left unused");
    }
}
