#include "base/WholeFileWriter.h"

#include "platform/FileSystem.h"
#include "platform/RegularFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace T913
{
namespace
{
constexpr int kWorkNameAttempts = 8;      // a fresh random name each time one is taken
constexpr int kWorkNameKeptChars = 48;    // keeps the work name well inside a file name's 255 bytes
constexpr int kMaxCleanDepth = 64;        // folders deeper than this are not walked for work files

/** True when the file holds exactly these bytes (read in blocks; false on any read failure). */
bool holdsBytes (const juce::File& file, const void* data, size_t size)
{
    juce::String whyNot;
    auto in = platform::RegularFileInputStream::open (file, whyNot);
    if (in == nullptr || in->getTotalLength() != (juce::int64) size)
        return false;
    char block[65536];
    const auto* expected = static_cast<const char*> (data);
    for (size_t done = 0; done < size;)
    {
        const auto wanted = (int) juce::jmin (sizeof (block), size - done);
        if (in->read (block, wanted) != wanted || std::memcmp (block, expected + done, (size_t) wanted) != 0)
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

    const auto cannotWrite = [&file] (const juce::String& why)
    {
        return juce::Result::fail ("Cannot write " + file.getFullPathName() + ": " + why);
    };

    juce::File work;
    std::unique_ptr<platform::AppendFile> out;
    juce::String whyNot;
    for (int attempt = 0; attempt < kWorkNameAttempts && out == nullptr; ++attempt)
    {
        work = workFileBeside (file);
        out = platform::AppendFile::open (work, true, whyNot);
    }
    if (out == nullptr)
        return cannotWrite (whyNot);

    // Flushed before the rename: after a crash the target holds the old bytes or all the new.
    errno = 0;
    const bool written = out->append (data, size) && out->flushToDisk() && out->getSize() == (juce::int64) size;
    const int error = errno;
    out.reset();
    if (! written)
    {
        work.deleteFile();
        return cannotWrite (error == ENOSPC ? juce::String ("the disk is full")
                                            : error != 0 ? juce::String (std::strerror (error)) : juce::String ("a short write"));
    }

    if (std::rename (work.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        const juce::String why (std::strerror (errno));
        work.deleteFile();
        return cannotWrite (why);
    }
    return juce::Result::ok();
}

juce::File workFileBeside (const juce::File& target)
{
    thread_local std::mt19937_64 random { std::random_device{}() ^ (std::uint64_t) juce::Time::getHighResolutionTicks() };
    const auto name = target.getFileName().substring (0, kWorkNameKeptChars);
    return target.getSiblingFile ("." + name + "." + juce::String::toHexString ((juce::int64) random()).paddedLeft ('0', 16)
                                  + kWorkFileExtension);
}

bool isWorkFileName (const juce::String& fileName)
{
    const juce::String extension (kWorkFileExtension);
    constexpr int hexDigits = 16;
    const int minLength = 1 + 1 + hexDigits + extension.length();   // ".", ".", the digits
    if (! fileName.startsWithChar ('.') || ! fileName.endsWith (extension) || fileName.length() < minLength)
        return false;
    const auto beforeExtension = fileName.dropLastCharacters (extension.length());
    const auto digits = beforeExtension.getLastCharacters (hexDigits);
    return beforeExtension.dropLastCharacters (hexDigits).endsWithChar ('.')
        && digits.containsOnly ("0123456789abcdef");
}

int removeLeftoverWorkFiles (const juce::File& folder)
{
    // The start walks the whole user folder here, before its window: the kinds come from the
    // folders' own records, so a library of many thousand groups costs no look at each file.
    int removed = 0;
    std::function<void (const juce::File&, int)> clean = [&] (const juce::File& dir, int depth)
    {
        std::vector<platform::FolderEntry> entries;
        if (! platform::listFolderEntries (dir, entries))
            return;
        const auto prefix = juce::File::addTrailingSeparator (dir.getFullPathName());
        for (const auto& entry : entries)
        {
            using Kind = platform::FolderEntry::Kind;
            if (entry.kind == Kind::folder)
            {
                // A folder of the work form is a folder copy that a crash cut short.
                if (isWorkFileName (entry.name))
                {
                    if (juce::File (prefix + entry.name).deleteRecursively (false))
                        ++removed;
                }
                else if (depth < kMaxCleanDepth)
                {
                    clean (juce::File (prefix + entry.name), depth + 1);
                }
            }
            else if (entry.kind == Kind::file && isWorkFileName (entry.name)
                     && juce::File (prefix + entry.name).deleteFile())
            {
                ++removed;
            }
        }
    };
    if (folder.isDirectory())
        clean (folder, 0);
    return removed;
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
