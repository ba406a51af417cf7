#pragma once

// The shapes of the controller's command routing: every number 1..169 has one row in the table
// of InstController::findCommandRoute (InstControllerCommands.cpp), in number order.
//
// Answers follow one convention: kDone (-1) for a command that did its work or has nothing to
// answer, 0 for "not done" or "no", 1 for "yes"; getters answer what they get. A number outside
// 1..169 answers 0.
namespace T913
{
class InstController;

/** What InstController::command received. */
struct CommandCall
{
    int cmd, a, b, c;
    void* out;
};

/** What a command needs before its handler runs; without it the command does nothing and gives
    its row's answerWithout. */
enum class CommandNeeds : unsigned char
{
    nothing,
    midiMain,        // the MIDI link
    mainComponent,   // the user interface's main component
    current          // a current-device entry
};

/** One row of the routing table. A reserved number has no handler: it always gives
    answerWithout. */
struct CommandRoute
{
    int number;
    const char* name;
    CommandNeeds needs;
    int answerWithout;
    int (*handler) (InstController&, const CommandCall&);

    bool isReserved() const noexcept   { return handler == nullptr; }
};

/** The command did its work (or has nothing to say). */
constexpr int kDone = -1;
} // namespace T913
