#pragma once

#include <juce_core/juce_core.h>

// Packed resource archives (".yrc"): skin images and effect-type layout files ship packed into
// them. A member is named by a path that goes on past the archive file as if it were a folder:
// <archive file>/<step>/.../<member>. A plain file at the full path is read instead, so unpacked
// resources work too.
//
// Every function here is stateless and safe on any thread: the archive is opened, walked and closed
// for each read, and nothing is cached. Archives are outside input: every offset, count, length and
// name taken from one is checked against the file before it is used, so a damaged or hostile
// archive gives a failure, never a hang, a crash or an allocation larger than the file.
namespace T913
{
/** The archive layout and its walker. */
class ArchiveReader
{
public:
    /** The 44 header characters; the 45th byte of the file is a zero. */
    static constexpr const char* headerText = "YOKA YFX       ARCHIVE DATA VER1000         ";
    static constexpr int headerTextLength = 44;
    static constexpr int headerBlockSize = 48;      // header text, zero byte, 3 bytes not read
    static constexpr int rootOffsetPosition = 52;   // int32: offset of the root directory record
    static constexpr int fileHeaderSize = 56;

    /** A directory record: 512-byte name field, entry count, header length. */
    static constexpr int nameFieldSize = 512;
    static constexpr int directoryCountPosition = 512;
    static constexpr int directoryHeaderLengthPosition = 516;
    static constexpr int directoryHeaderSize = 520;

    /** An entry: 4 bytes not read, 512-byte name field, header length, data length, entry length. */
    static constexpr int entryNamePosition = 4;
    static constexpr int entryHeaderLengthPosition = 516;
    static constexpr int entryDataLengthPosition = 520;
    static constexpr int entryLengthPosition = 524;
    static constexpr int entryHeaderSize = 528;

    /** Reads one member of an archive held in a stream. `steps` is the member's path below the
        archive, outermost first (e.g. {"resource", "Knob.png"}); names match ignoring case. On
        success `member` holds exactly the member's bytes; on failure it is left empty and the
        result says why. The stream's position is changed. */
    static juce::Result readMember (juce::InputStream& archive, const juce::StringArray& steps,
                                    juce::MemoryBlock& member);

    /** As above, for an archive file. */
    static juce::Result readMember (const juce::File& archiveFile, const juce::StringArray& steps,
                                    juce::MemoryBlock& member);

    /** Splits a member path into its archive file and its steps below it (outermost first): walks
        up from `path` until an existing file (not a folder) is reached. False when no file lies on
        the way up, or when `path` itself is a file (then it is read directly, not as a member). */
    static bool findArchiveOnPath (const juce::File& path, juce::File& archiveFile,
                                   juce::StringArray& steps);

private:
    ArchiveReader() = delete;
};

namespace AppPaths
{
/** Largest plain file read in place of an archive member: far above any image or description the
    install holds. */
constexpr size_t kMaxLooseFileBytes = 64 * 1024 * 1024;

/** Reads a plain file at `path` (a regular file only, never a pipe or a device), or else the
    archive member that `path` names. On success `size`
    is the byte count and `block` holds exactly those bytes; on any failure it is false, `size`
    is 0 and `block` is empty. */
bool readArchiveMember (const juce::File& path, juce::MemoryBlock& block, size_t& size);

/** As readArchiveMember, with the reason of a failure for the log ("no such file", "Archive: not
    an archive", "Archive: member not found: Knob.png", ...). */
juce::Result readArchiveBytes (const juce::File& path, juce::MemoryBlock& block);

/** The member's bytes as text (the memory block's text conversion); empty when it cannot be read. */
juce::String readArchiveText (const juce::File& path);
} // namespace AppPaths
} // namespace T913
