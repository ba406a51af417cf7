#pragma once

#include "emulator/EmulatorFault.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace T913
{
/** One fault of a written fault list, with the pedal it is meant for. */
struct NamedEmulatorFault
{
    /** The model as TWEAKPASS_EMULATED_PEDALS names it (case ignored). */
    juce::String model;
    /** 1 for the first pedal of that model, 2 for the second, ... */
    int ordinal = 1;
    EmulatorFault fault;
};

/** Reads a written fault list (the value of TWEAKPASS_EMULATOR_FAULTS), entries separated by ";":

        <model>[#<n>] <kind> [on=<request>] [from=<time>] [to=<time>] [nth=<n>] [for=<time>]
                             [count=<n>] [delay=<time>] [delta=<n>] [status=<n>] [id=<n>] [copies=<n>]

    for example "R6v2 unplug from=5s to=8s; R9#2 badChecksum nth=3". A kind is one of silence,
    late (delay=), wrongLength (delta=, default -1), badChecksum, errorStatus (status=, default
    1), foreignId (id=), padded, garbage, flood (copies=, default 50), storeUnanswered, unplug.
    A request is any, identity, select, count, patch, write, begin, end, mode, editbuf, param,
    store, editor, or a command byte (0x00 to 0x7F). A time is a number of ms or s ("1.5s").

    from and to give the fault's times since the pedal was made (from 0, no end); nth makes it
    start with the nth such request instead, for= lasting that long from its start; count ends it
    after that many spoilt answers (default: 1 with nth, else no limit).

    Answers false, with a message that names the entry and what is wrong with it, for any text
    not of this form (an empty list is fine); `out` is then left empty. Any thread. */
juce::Result parseEmulatorFaults (const juce::String& text, std::vector<NamedEmulatorFault>& out);
} // namespace T913
