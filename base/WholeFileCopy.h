#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The program's one way to copy and move files and folders, whole or not at all. A copy is made
// under a work name that no scan lists, flushed to the disk, read back and compared, and only
// then renamed to its place; a move removes its source only once its copy is known whole. A copy
// that fails (a full disk, a refusal, a file too large, an entry that is not a regular file)
// leaves every file as it was and no part of itself behind. (JUCE's own File::copyFileTo reports
// success after a short write, as on a full disk.) Any thread; nothing here keeps state but the
// test seam.
namespace T913
{
/** Why a copy or a move did not happen, in the words the user is told. */
enum class CopyFailure
{
    none,
    diskFull,         // no space left on the volume (or the user's quota is used up)
    refused,          // no permission, or a read-only place
    tooLarge,         // a file larger than the readers take, or than the volume takes
    notRegularFile,   // a link, a FIFO, a device or a socket: never followed nor copied
    nameTaken,        // something is at the target already, and nothing is replaced
    other
};

/** The outcome of a copy or a move: ok, or the reason and a text for the log (the paths and the
    system's own words). */
struct CopyResult
{
    CopyFailure failure = CopyFailure::none;
    juce::String detail;
    int systemError = 0;   // the errno behind the failure, 0 when the check was our own

    bool wasOk() const noexcept    { return failure == CopyFailure::none; }
    bool failed() const noexcept   { return ! wasOk(); }

    static CopyResult ok()         { return {}; }
    static CopyResult fail (CopyFailure why, const juce::String& text, int error = 0) { return { why, text, error }; }
};

/** The localisation key of the sentence that tells the user the reason ("The disk is full.");
    empty for CopyFailure::none and CopyFailure::other, whose box says no more than its text. */
const char* reasonKeyOf (CopyFailure failure) noexcept;

/** The largest file a copy takes: the readers' own cap, so that nothing is copied that the
    program would not read. */
juce::int64 maxCopiedFileBytes() noexcept;

/** Whether a copy may replace what is at its target. */
enum class CopyTarget { mustBeNew, mayReplace };

/** Copies the regular file `source` (a link to one is followed; anything else is refused) of at
    most maxCopiedFileBytes to `target`, whole or not at all. With CopyTarget::mustBeNew nothing at
    the target is ever replaced (CopyFailure::nameTaken). */
CopyResult copyFileWhole (const juce::File& source, const juce::File& target, CopyTarget mode);

/** Copies the real folder `source` to `target`, which must not exist, with what the library's
    scan sees in it: its real folders, and its regular files (a link to one is copied as the
    file), each of at most maxCopiedFileBytes. A link to a folder is left out, never followed.
    A FIFO, a device, a socket, a link to one of them or a dangling link refuses the whole copy
    (CopyFailure::notRegularFile): nothing is ever read from them. The copy is built under
    `staging` (made fresh, removed after; default: a work name beside the target) and renamed to
    the target when whole. On failure nothing is left at the target nor in the staging folder. */
CopyResult copyFolderWhole (const juce::File& source, const juce::File& target, const juce::File& staging = {});

/** Moves a file or a real folder to `target` (never replacing anything there): renamed where the
    volume allows, else copied whole as above and the source removed only after that. */
CopyResult moveWhole (const juce::File& source, const juce::File& target);

/** Test seam: the steps of a copy that a test can make fail. */
enum class CopyStep { write, rename };

/** Test seam: while set, each write of a copy and each rename of a copy or a move asks the fault
    first; a non-zero answer is the system error (errno) the step fails with, ENOSPC for a full
    disk, EXDEV to send a move down its copying road. Set it only while no copy runs; an empty
    function clears it. */
void setCopyFaultForTests (std::function<int (CopyStep step, const juce::File& file)> fault);
} // namespace T913
