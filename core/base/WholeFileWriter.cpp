#include "core/base/WholeFileWriter.h"

namespace T913
{
juce::Result writeFileWhole (const juce::File& file, const void* data, size_t size)
{
    if (file == juce::File() || file.isDirectory())
        return juce::Result::fail ("Cannot write " + file.getFullPathName() + ": not a file path");

    if (! file.getParentDirectory().isDirectory())
        return juce::Result::fail ("Cannot write " + file.getFullPathName() + ": its folder does not exist");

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
