#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Packs files into the archive format that ArchiveReader reads. The editor itself never writes
// archives; the tests and the install-folder tool do.
//
// The output is a pure function of the members added and their order: the root directory record
// follows the 56-byte file header, each directory's entries follow its 520-byte record in the order
// they were added, and each entry is its 528-byte header followed directly by its content (a nested
// directory record or the member's bytes). Unused bytes are zero.
namespace T913
{
class ArchiveWriter
{
public:
    ArchiveWriter();
    ~ArchiveWriter();

    /** Longest step name in UTF-8 bytes: the 512-byte name field keeps a terminating zero. */
    static constexpr int maxNameBytes = 511;

    /** Adds a member at a "/"-separated path below the archive ("resource/Knob.png"); folders on
        the way are created. A member of the same path (names compared ignoring case, as the reader
        does) is replaced in place. Fails for an empty or over-long step, for a step that is "." or
        "..", and where a step would have to be both a folder and a file. */
    juce::Result addMember (const juce::String& memberPath, const juce::MemoryBlock& data);

    /** As addMember, with the bytes of a file. */
    juce::Result addFile (const juce::String& memberPath, const juce::File& source);

    /** Adds every file below `folder`, folders included, under `prefix` (may be empty). Folders
        are walked by name ignoring case, so the output does not depend on the file system. */
    juce::Result addFolder (const juce::File& folder, const juce::String& prefix = {});

    /** The whole archive; fails when it would not fit the format's 32-bit offsets. */
    juce::Result toMemoryBlock (juce::MemoryBlock& archive) const;

    /** Writes the archive whole or not at all (temporary file, then rename). */
    juce::Result writeTo (const juce::File& target) const;

private:
    struct Node;
    std::unique_ptr<Node> root;

    static bool writeDirectory (juce::MemoryOutputStream& out, const Node& folder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArchiveWriter)
};
} // namespace T913
