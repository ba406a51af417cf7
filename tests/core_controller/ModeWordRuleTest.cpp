/*
 * Runs the rule that turns a mode word into follow-up commands, with no pedal or MIDI involved. A
 * fake controller answers the three mode-bit questions from a plain integer and logs whatever else
 * it is asked to do. The parameterised test calls either the full rule or its edit-buffer half
 * once, then compares the logged command numbers, in order, with the expected list.
 */
#include "controller/ModeWordRule.h"
#include "controller/MainWindowController.h"
#include "base/ControllerCommands.h"
#include "core/EditBuf.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace T913;

/** Answers the mode-bit questions from a word and records every other command with its filter. */
struct ModeWordController : MainWindowController
{
    int command (int n, int a, int, int, void* out) override
    {
        switch (n)
        {
            case kModeBit80:  return (word & 0x80) != 0 ? 1 : 0;
            case kModeBit100: return (word & 0x100) != 0 ? 1 : 0;
            case kModeBit200: return (word & 0x200) != 0 ? 1 : 0;
            // Logged and answered with 0, so a command the rule is not expected to send shows up
            // as an extra entry in the list.
            default:          sent.push_back ({ n, a, out }); return 0;
        }
    }
    juce::Component* getMainComponent() override                 { return nullptr; }
    juce::MenuBarModel* getMenuBarModel() override               { return nullptr; }
    juce::ApplicationCommandTarget* getCommandTarget() override  { return nullptr; }

    struct Sent { int command, filter; void* out; };
    int word = 0;
    std::vector<Sent> sent;
};

struct RuleCase
{
    const char* name;
    int modeWord;
    bool bufferOnly;      // the first half of the rule alone
    // False passes a null buffer. The rule must then skip the send but still turn CC75 off: 0x180
    // gives only kSendCC75Off.
    bool withBuffer;
    std::vector<int> expected;
};
void PrintTo (const RuleCase& c, std::ostream* os) { *os << c.name; }

class ModeWordRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P (ModeWordRule, SendsWhatTheWordAsks)
{
    const auto& c = GetParam();
    ModeWordController controller;
    controller.word = c.modeWord;
    EditBuf buffer;
    const EditBuf* given = c.withBuffer ? &buffer : nullptr;
    if (c.bufferOnly)
        resendEditBufForModeWord (controller, given, 0x080);
    else
        resendForModeWord (controller, given, 0x080);

    std::vector<int> commands;
    for (auto& s : controller.sent)
    {
        commands.push_back (s.command);
        if (s.command == kSendEditBuf)
        {
            // The address is compared, so the rule has to pass on the caller's own buffer and not
            // a copy of it.
            EXPECT_EQ (s.out, &buffer);
            EXPECT_EQ (s.filter, 0x080);
        }
    }
    EXPECT_EQ (commands, c.expected);
}

INSTANTIATE_TEST_SUITE_P (Words, ModeWordRule, ::testing::Values (
    RuleCase { "nothing_asked", 0x000, false, true, {} },
    RuleCase { "bit80_resends_the_buffer", 0x080, false, true, { kSendEditBuf } },
    RuleCase { "bit100_turns_cc75_off", 0x100, false, true, { kSendCC75Off } },
    RuleCase { "bit200_turns_cc75_off", 0x200, false, true, { kSendCC75Off } },
    RuleCase { "all_bits_buffer_first", 0x380, false, true, { kSendEditBuf, kSendCC75Off } },
    RuleCase { "no_buffer_no_send", 0x180, false, false, { kSendCC75Off } },
    RuleCase { "buffer_half_leaves_cc75", 0x380, true, true, { kSendEditBuf } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
