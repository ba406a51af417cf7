/*
 * Carries members over from an archive already on disk, writes an archive only when its bytes
 * differ, and points AppPaths at an install folder. Taking over loads the whole archive into
 * memory, lists the top directory and then the "resource" directory through bounds-checked reads,
 * and passes each member that can be read to the caller's ArchiveWriter. That has to happen before
 * writeIfChanged serialises the same writer, or the old members would be missing from the new
 * file. Offsets are absolute positions in the loaded block.
 */
#include "tools/skins/SkinArchives.h"

#include "base/AppPaths.h"
#include "base/ArchiveReader.h"
#include "platform/PlatformEnv.h"

#include <cstdlib>

namespace T913::Skins
{
namespace
{
using Reader = ArchiveReader;

/** Bounded little-endian read from the archive bytes; false outside them. */
bool readInt (const juce::MemoryBlock& bytes, juce::int64 at, int& value)
{
    // The sum is 64-bit, so an offset near the int limit cannot wrap past the test. In a 100-byte
    // block, 96 is the last position accepted.
    if (at < 0 || at + 4 > (juce::int64) bytes.getSize())
        return false;
    value = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + at);
    return true;
}

juce::String readName (const juce::MemoryBlock& bytes, juce::int64 at)
{
    if (at < 0 || at >= (juce::int64) bytes.getSize())
        return {};
    const auto* start = static_cast<const char*> (bytes.getData()) + at;
    // A name may fill its field without a terminating zero, so the scan is also limited by the
    // field size and by the end of the archive.
    const auto room = juce::jmin ((juce::int64) Reader::nameFieldSize, (juce::int64) bytes.getSize() - at);
    size_t length = 0;
    while ((juce::int64) length < room && start[length] != 0)
        ++length;
    return juce::String::fromUTF8 (start, (int) length);
}

/** The entry names of the directory record at `directory`, in stored order. Stops at the first
    entry that does not lie inside the archive. */
juce::StringArray entryNames (const juce::MemoryBlock& bytes, juce::int64 directory,
                              std::vector<juce::int64>* contentOffsets = nullptr)
{
    juce::StringArray names;
    int count = 0, headerLength = 0;
    if (! readInt (bytes, directory + Reader::directoryCountPosition, count)
        || ! readInt (bytes, directory + Reader::directoryHeaderLengthPosition, headerLength))
        return names;
    auto entry = directory + headerLength;
    // The stored count is only an upper limit, since the first failed read ends the loop. A length
    // of zero or less must end it too, because the next entry is found by adding that length.
    for (int i = 0; i < count; ++i)
    {
        int contentAt = 0, entryLength = 0;
        if (! readInt (bytes, entry + Reader::entryHeaderLengthPosition, contentAt)
            || ! readInt (bytes, entry + Reader::entryLengthPosition, entryLength) || entryLength <= 0)
            break;
        names.add (readName (bytes, entry + Reader::entryNamePosition));
        // Pushed in step with the name, so one index serves both lists.
        if (contentOffsets != nullptr)
            contentOffsets->push_back (entry + contentAt);
        entry += entryLength;
    }
    return names;
}
} // namespace

juce::Result addExistingMembers (const juce::File& archive, ArchiveWriter& writer)
{
    juce::MemoryBlock bytes;
    if (! archive.existsAsFile())
        return juce::Result::ok();
    if (! archive.loadFileAsData (bytes))
        return juce::Result::fail ("cannot read " + archive.getFullPathName());

    int root = 0;
    if (! readInt (bytes, Reader::rootOffsetPosition, root))
        return juce::Result::fail (archive.getFullPathName() + " is not an archive");

    std::vector<juce::int64> offsets;
    const auto top = entryNames (bytes, root, &offsets);
    for (int i = 0; i < top.size(); ++i)
    {
        juce::StringArray paths;
        if (top[i].equalsIgnoreCase ("resource"))
            for (auto& name : entryNames (bytes, offsets[(size_t) i]))
                paths.add (top[i] + "/" + name);
        else
            paths.add (top[i]);

        for (auto& path : paths)
        {
            juce::MemoryInputStream in (bytes, false);
            juce::MemoryBlock member;
            if (Reader::readMember (in, juce::StringArray::fromTokens (path, "/", {}), member).failed())
                continue;   // an empty member: nothing to keep
            if (auto r = writer.addMember (path, member); r.failed())
                return juce::Result::fail (archive.getFullPathName() + ": " + r.getErrorMessage());
        }
    }
    return juce::Result::ok();
}

juce::Result writeIfChanged (const ArchiveWriter& writer, const juce::File& target, bool& written)
{
    written = false;
    juce::MemoryBlock bytes, old;
    if (auto r = writer.toMemoryBlock (bytes); r.failed())
        return r;
    // An existing file that cannot be loaded counts as different and is written again.
    if (target.existsAsFile() && target.loadFileAsData (old) && old == bytes)
        return juce::Result::ok();
    if (auto r = target.getParentDirectory().createDirectory(); r.failed())
        return r;
    // Set before the write is tried, so callers must check the result before relying on it.
    written = true;
    return writer.writeTo (target);
}

bool useInstallFolder (const juce::File& folder)
{
    if (! folder.getChildFile ("resources").isDirectory())
        return false;
    ::setenv (platform::kInstallDirVariable, folder.getFullPathName().toRawUTF8(), 1);
    // Must follow the change of the variable, so that the lookup below does not answer from an
    // earlier folder.
    AppPaths::resetInstallFolderCache();
    return AppPaths::getResourcesFolder().isDirectory();
}
} // namespace T913::Skins
