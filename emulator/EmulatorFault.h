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

    A fault is used up only by an answer it applies to: silence and late apply to everything;
    wrongLength, errorStatus and foreignId to the pedal's system-exclusive frames (errorStatus
    to maker frames only); badChecksum to stored-patch dumps (0x08) only; padded to every
    system-exclusive frame but the edit buffer dump (0x28), which its end marker sizes. Several faults may
    spoil one answer; each of them is used up once. storeUnanswered spoils no answer: it is used
    up by a store (0x32, sub-command store) that it swallows. */
struct EmulatorFault
{
    enum class Kind
    {
        silence,        // the answer is not sent
        late,           // the answer is sent delayMs later (the pedal is busy meanwhile)
        wrongLength,    // lengthDelta payload bytes added (zeros before F7) or removed
        badChecksum,    // bit 0 of the first checksum group flipped
        errorStatus,    // the answer is replaced by an acknowledge 0x00 with `status`
        foreignId,      // the frame carries another model's identifier
        padded,         // one zero byte added before F7, as firmware that pads its replies does (a
                        // frame at the protocol's longest, the R9 stored patch, stays as it is)
        storeUnanswered // a store is neither carried out nor acknowledged (a swap still is)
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

    static EmulatorFault silence (int request, int count = 1)
    {
        EmulatorFault f;
        f.kind = Kind::silence;
        f.request = request;
        f.count = count;
        return f;
    }

    static EmulatorFault late (int request, int delayMs, int count = 1)
    {
        auto f = silence (request, count);
        f.kind = Kind::late;
        f.delayMs = delayMs;
        return f;
    }

    static EmulatorFault wrongLength (int request, int lengthDelta, int count = 1)
    {
        auto f = silence (request, count);
        f.kind = Kind::wrongLength;
        f.lengthDelta = lengthDelta;
        return f;
    }

    static EmulatorFault badChecksum (int count = 1)
    {
        auto f = silence (0x09, count);
        f.kind = Kind::badChecksum;
        return f;
    }

    static EmulatorFault errorStatus (int request, int status, int count = 1)
    {
        auto f = silence (request, count);
        f.kind = Kind::errorStatus;
        f.status = status;
        return f;
    }

    /** Pads the answers to `request` (every answer by default) until the faults are cleared. */
    static EmulatorFault padded (int request = anyRequest, int count = always)
    {
        auto f = silence (request, count);
        f.kind = Kind::padded;
        return f;
    }

    /** The next `count` stores (command 0x32, sub-command store) are neither done nor answered. */
    static EmulatorFault storeUnanswered (int count = 1)
    {
        auto f = silence (0x32, count);
        f.kind = Kind::storeUnanswered;
        return f;
    }

    static EmulatorFault foreignId (int request, int modelId = -1, int count = 1)
    {
        auto f = silence (request, count);
        f.kind = Kind::foreignId;
        f.foreignModelId = modelId;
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
        case EmulatorFault::Kind::storeUnanswered: return "storeUnanswered";
    }
    return "?";
}
} // namespace T913
