#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** One scripted misbehaviour of an emulated pedal. A fault spoils the answers to one kind of
    request (or to every request), `count` times or until the pedal's faults are cleared.

    `request` names what the answer belongs to: the command byte of the maker frame the pedal
    received (0x29 for the edit buffer request, 0x09 for a patch request ...), identityRequest,
    patchSelect (the report of a program change), or anyRequest. The pedal's messages of its own
    count as answers to their own command byte (0x31 value change, 0x32 store report, 0x2A global
    block) or to patchSelect (program change).

    A fault is used up only by an answer it applies to: silence, late and flood apply to
    everything; wrongLength, errorStatus, foreignId and garbage to the pedal's system-exclusive
    frames (errorStatus to maker frames only); badChecksum to stored-patch dumps (0x08) only;
    padded to every system-exclusive frame but the edit buffer dump (0x28), which its end marker
    sizes. Several faults may spoil one answer; each of them is used up once. storeUnanswered is
    used up by a store (0x32, sub-command store) that it swallows, and unplug spoils no answer: it
    takes the pedal's ports away while it lasts.

    When: a fault applies from startMs to endMs (milliseconds since the pedal was made; endMs -1
    for no end) and is dropped once endMs has passed. With `nth` set it starts only with the nth
    request of its kind that the pedal receives within those times (that request is the first it
    spoils) and then lasts durationMs (-1: until endMs or until its count is used up). */
struct EmulatorFault
{
    enum class Kind
    {
        silence,        // the answer is not sent
        late,           // the answer is sent delayMs later (the pedal is busy meanwhile)
        wrongLength,    // lengthDelta payload bytes added (zeros before F7) or removed
        badChecksum,    // bit 0 of the first checksum group flipped
        errorStatus,    // the answer is replaced by an acknowledge 0x00 with `status`; a store
                        // or swap (0x32) so answered is not carried out
        foreignId,      // the frame carries another model's identifier
        padded,         // one zero byte added before F7, as firmware that pads its replies does (a
                        // frame at the protocol's longest, the R9 stored patch, stays as it is)
        garbage,        // the bytes after the frame's command (or the identity reply's header)
                        // replaced by pseudo-random data bytes, length kept
        flood,          // the answer sent `copies` times in a row
        storeUnanswered,// a store is neither carried out nor acknowledged (a swap still is)
        unplug          // the pedal's ports go away while the fault lasts and come back after it
    };

    static constexpr int anyRequest = -1;
    static constexpr int identityRequest = 0x100;
    static constexpr int patchSelect = 0x101;
    /** For count: spoil every matching answer until the faults are cleared. */
    static constexpr int always = -1;

    Kind kind = Kind::silence;
    int request = anyRequest;
    int count = 1;
    int delayMs = 0;
    int lengthDelta = -1;
    int status = 1;
    /** foreignId: the identifier to put into the frame; -1 picks one of another model. */
    int foreignModelId = -1;
    /** flood: how many times the answer is sent. */
    int copies = 50;

    int startMs = 0;
    int endMs = -1;
    int nth = 0;
    int durationMs = -1;
    /** The pedal's count of the requests seen toward `nth`. */
    int seen = 0;

    /** A fault of the kind for `count` answers to `request`, with the other fields at their
        defaults. */
    static EmulatorFault of (Kind kind, int request, int count = 1)
    {
        EmulatorFault f;
        f.kind = kind;
        f.request = request;
        f.count = count;
        return f;
    }

    static EmulatorFault silence (int request, int count = 1) { return of (Kind::silence, request, count); }

    static EmulatorFault late (int request, int delayMs, int count = 1)
    {
        auto f = of (Kind::late, request, count);
        f.delayMs = delayMs;
        return f;
    }

    static EmulatorFault wrongLength (int request, int lengthDelta, int count = 1)
    {
        auto f = of (Kind::wrongLength, request, count);
        f.lengthDelta = lengthDelta;
        return f;
    }

    static EmulatorFault badChecksum (int count = 1) { return of (Kind::badChecksum, 0x09, count); }

    static EmulatorFault errorStatus (int request, int status, int count = 1)
    {
        auto f = of (Kind::errorStatus, request, count);
        f.status = status;
        return f;
    }

    /** Pads the answers to `request` (every answer by default) until the faults are cleared. */
    static EmulatorFault padded (int request = anyRequest, int count = always) { return of (Kind::padded, request, count); }

    /** The next `count` stores (command 0x32, sub-command store) are neither done nor answered. */
    static EmulatorFault foreignId (int request, int modelId = -1, int count = 1)
    {
        auto f = of (Kind::foreignId, request, count);
        f.foreignModelId = modelId;
        return f;
    }

    static EmulatorFault garbage (int request, int count = 1) { return of (Kind::garbage, request, count); }

    static EmulatorFault flood (int request, int copies, int count = 1)
    {
        auto f = of (Kind::flood, request, count);
        f.copies = copies;
        return f;
    }

    /** The next `count` stores (command 0x32, sub-command store) are neither done nor answered. */
    static EmulatorFault storeUnanswered (int count = 1) { return of (Kind::storeUnanswered, 0x32, count); }

    /** Gone from startMs to endMs (or, with nth, from the nth request of `request` on, which is
        not handled, for durationMs); back when the time is over or the faults are cleared. */
    static EmulatorFault unplug (int request = anyRequest) { return of (Kind::unplug, request, always); }

    /** This fault, from fromMs to toMs (-1: no end) after the pedal was made. */
    EmulatorFault between (int fromMs, int toMs) const
    {
        auto f = *this;
        f.startMs = fromMs;
        f.endMs = toMs;
        return f;
    }

    /** This fault, starting with the nth request of its kind, and lasting forMs (-1: no time). */
    EmulatorFault fromNth (int n, int forMs = -1) const
    {
        auto f = *this;
        f.nth = n;
        f.durationMs = forMs;
        return f;
    }
};

inline const char* nameOf (EmulatorFault::Kind kind) noexcept
{
    switch (kind)
    {
        case EmulatorFault::Kind::silence:     return "silence";
        case EmulatorFault::Kind::late:        return "late";
        case EmulatorFault::Kind::wrongLength: return "wrongLength";
        case EmulatorFault::Kind::badChecksum: return "badChecksum";
        case EmulatorFault::Kind::errorStatus: return "errorStatus";
        case EmulatorFault::Kind::foreignId:   return "foreignId";
        case EmulatorFault::Kind::padded:      return "padded";
        case EmulatorFault::Kind::garbage:     return "garbage";
        case EmulatorFault::Kind::flood:       return "flood";
        case EmulatorFault::Kind::storeUnanswered: return "storeUnanswered";
        case EmulatorFault::Kind::unplug:      return "unplug";
    }
    return "?";
}
} // namespace T913
