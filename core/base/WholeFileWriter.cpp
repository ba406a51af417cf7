#include "core/base/WholeFileWriter.h"

#include <cstring>

namespace T913
{
namespace
{
/** True when the file holds exactly these bytes (read in blocks; false on any read failure). */
bool holdsBytes (const juce::File& file, const void* data, size_t size)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) size)
        return false;
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    char block[65536];
    const auto* expected = static_cast<const char*> (data);
    for (size_t done = 0; done < size;)
    {
        const auto wanted = (int) juce::jmin (sizeof (block), size - done);
        if (in.read (block, wanted) != wanted || std::memcmp (block, expected + done, (size_t) wanted) != 0)
            return false;
        done += (size_t) wanted;
    }
    return true;
}
} // namespace

juce::Result writeFileWhole (const juce::File& file, const void* data, size_t size)
{
    if (file == juce::File() || file.isDirectory())
        return juce::Result::fail ("Cannot write " + file.getFullPathName() + ": not a file path");

    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("Cannot write " + file.getFullPathName() + ": its folder does not exist");

    // Rewritten with the same bytes, the file would change in nothing but cost the write and the
    // disk's flush (a pedal area's group is written back each time the user leaves a patch).
    if (holdsBytes (file, data, size))
        return juce::Result::ok();

    const auto cannotWrite = juce::Result::fail ("Cannot write " + file.getFullPathName());
    juce::TemporaryFile temp (file);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || ! out.write (data, size))
            return cannotWrite;
        out.flush();
        if (out.getStatus().failed())
            return cannotWrite;
    }

    if (temp.getFile().getSize() != (juce::int64) size || ! temp.overwriteTargetFileWithTemporary())
        return cannotWrite;

    return juce::Result::ok();
}

juce::Result writeTextFileWhole (const juce::File& file, const juce::String& text)
{
    const auto bytes = text.toUTF8();
    return writeFileWhole (file, bytes.getAddress(), bytes.sizeInBytes() - 1);
}

juce::Result writeXmlFileWhole (const juce::XmlElement& root, const juce::File& file)
{
    return writeTextFileWhole (file, root.toString());
}
} // namespace T913
