/*
 * Builds a tree of named folders and files in memory, then serialises it depth first into one
 * archive block. Adding from disk, by single file or by folder, ends in addMember, which alone
 * changes the tree. Output only reads that tree, so an archive can be written, extended and
 * written again. Child order in the tree becomes entry order in the archive. Failures travel back
 * as results carrying a message, except inside the recursive directory writer, whose plain false
 * becomes the size error.
 */
#include "base/ArchiveWriter.h"

#include "base/ArchiveReader.h"
#include "platform/FileSystem.h"
#include "base/WholeFileWriter.h"

#include <limits>
#include <vector>

namespace T913
{
// A folder uses `children` and a file uses `data`. Children are held by pointer, so a node keeps
// its address when its parent's vector grows.
struct ArchiveWriter::Node
{
    juce::String name;
    bool isFolder = true;
    juce::MemoryBlock data;
    std::vector<std::unique_ptr<Node>> children;

    Node* findChild (const juce::String& childName) const
    {
        for (auto& c : children)
            if (c->name.equalsIgnoreCase (childName))
                return c.get();

        return nullptr;
    }
};

namespace
{
using Reader = ArchiveReader;

void writeInt (juce::MemoryOutputStream& out, juce::int64 value)
{
    out.writeInt ((int) value);   // little-endian, as the reader expects
}

void writeNameField (juce::MemoryOutputStream& out, const juce::String& name)
{
    // Zero-filled first, so the bytes after a short name are the same in every run. The root's
    // empty name gives a field of zeros.
    char field[Reader::nameFieldSize] = {};
    name.copyToUTF8 (field, sizeof (field));
    out.write (field, sizeof (field));
}

/** Checks one step of a member path; empty on success. */
juce::String checkStepName (const juce::String& step)
{
    if (step.isEmpty() || step == "." || step == "..")
        return "bad step name \"" + step + "\"";

    if ((int) step.getNumBytesAsUTF8() > ArchiveWriter::maxNameBytes)
        return "step name longer than " + juce::String (ArchiveWriter::maxNameBytes) + " bytes";

    return {};
}

// The format's ints are signed, so the last usable size is 2147483647 bytes.
constexpr juce::int64 maxArchiveSize = std::numeric_limits<juce::int32>::max();
} // namespace

ArchiveWriter::ArchiveWriter() : root (std::make_unique<Node>()) {}

// Defined here because the owning pointer needs the complete Node, which the header only declares.
ArchiveWriter::~ArchiveWriter() = default;

juce::Result ArchiveWriter::addMember (const juce::String& memberPath, const juce::MemoryBlock& data)
{
    // Empty tokens are kept: "a//b", "/a" and "a/" each yield an empty step and are refused below.
    const auto steps = juce::StringArray::fromTokens (memberPath, "/", {});

    if (steps.isEmpty())
        return juce::Result::fail ("Archive writer: empty member path");

    for (auto& step : steps)
        if (auto error = checkStepName (step); error.isNotEmpty())
            return juce::Result::fail ("Archive writer: " + error + " in " + memberPath);

    auto* folder = root.get();

    // A failure leaves the tree as it was: a folder created here has no children, so no later step
    // can clash once one has been made.
    for (int i = 0; i < steps.size() - 1; ++i)
    {
        auto* next = folder->findChild (steps[i]);

        if (next == nullptr)
        {
            folder->children.push_back (std::make_unique<Node>());
            next = folder->children.back().get();
            next->name = steps[i];
        }
        else if (! next->isFolder)
        {
            return juce::Result::fail ("Archive writer: " + steps[i] + " is a file in " + memberPath);
        }

        folder = next;
    }

    auto* file = folder->findChild (steps[steps.size() - 1]);

    if (file == nullptr)
    {
        folder->children.push_back (std::make_unique<Node>());
        file = folder->children.back().get();
        file->name = steps[steps.size() - 1];
    }
    else if (file->isFolder)
    {
        return juce::Result::fail ("Archive writer: " + memberPath + " is a folder");
    }

    // New nodes start as folders, so this turns one into a file. A replaced member keeps its first
    // spelling and its position.
    file->isFolder = false;
    file->data = data;
    return juce::Result::ok();
}

juce::Result ArchiveWriter::addFile (const juce::String& memberPath, const juce::File& source)
{
    juce::MemoryBlock data;

    if (! source.loadFileAsData (data))
        return juce::Result::fail ("Archive writer: cannot read " + source.getFullPathName());

    return addMember (memberPath, data);
}

// Recurses with the path so far as prefix. Only files create nodes, so an empty folder leaves no
// trace. On failure, members added before it stay in the tree.
juce::Result ArchiveWriter::addFolder (const juce::File& folder, const juce::String& prefix)
{
    if (! folder.isDirectory())
        return juce::Result::fail ("Archive writer: no folder " + folder.getFullPathName());

    const auto base = prefix.isEmpty() ? juce::String() : prefix + "/";

    for (auto& child : platform::listFolderSorted (folder, juce::File::findFilesAndDirectories))
    {
        const auto path = base + child.getFileName();
        const auto result = child.isDirectory() ? addFolder (child, path) : addFile (path, child);

        if (result.failed())
            return result;
    }

    return juce::Result::ok();
}

/** Appends a directory record with its entries. Every length inside is relative to the record
    itself, so a nested record is written the same way wherever it ends up. */
bool ArchiveWriter::writeDirectory (juce::MemoryOutputStream& out, const Node& folder)
{
    writeNameField (out, folder.name);
    writeInt (out, (juce::int64) folder.children.size());
    writeInt (out, Reader::directoryHeaderSize);

    for (auto& child : folder.children)
    {
        // Content goes to its own stream first because its size is written ahead of it.
        juce::MemoryOutputStream content;

        if (child->isFolder)
        {
            if (! writeDirectory (content, *child))
                return false;
        }
        else
        {
            content.write (child->data.getData(), child->data.getSize());
        }

        const auto contentSize = (juce::int64) content.getDataSize();

        // Checked before the int casts below. Nested streams count from zero, so each parent
        // repeats the check with its own bytes included.
        if (contentSize > maxArchiveSize - Reader::entryHeaderSize
            || (juce::int64) out.getDataSize() + Reader::entryHeaderSize + contentSize > maxArchiveSize)
            return false;

        writeInt (out, 0);
        writeNameField (out, child->name);
        writeInt (out, Reader::entryHeaderSize);
        writeInt (out, contentSize);
        // For a 100-byte file the three ints are 528, 100 and 628. A folder holding just that file
        // has content of 520 + 628 = 1148 bytes, so its own entry spans 1676.
        writeInt (out, Reader::entryHeaderSize + contentSize);
        out.write (content.getData(), content.getDataSize());
    }

    return true;
}

juce::Result ArchiveWriter::toMemoryBlock (juce::MemoryBlock& archive) const
{
    archive.reset();
    juce::MemoryOutputStream out (archive, false);

    char header[Reader::rootOffsetPosition] = {};
    std::memcpy (header, Reader::headerText, (size_t) Reader::headerTextLength);
    out.write (header, sizeof (header));
    writeInt (out, Reader::fileHeaderSize);

    if (! writeDirectory (out, *root) || (juce::int64) out.getDataSize() > maxArchiveSize)
    {
        out.flush();
        archive.reset();
        return juce::Result::fail ("Archive writer: archive larger than 2 GB");
    }

    // Trims the block, which grows ahead of the data, to the bytes written.
    out.flush();
    return juce::Result::ok();
}

juce::Result ArchiveWriter::writeTo (const juce::File& target) const
{
    juce::MemoryBlock archive;

    // The archive is built in full first, so a failed build returns before the target is touched.
    if (auto result = toMemoryBlock (archive); result.failed())
        return result;

    if (auto written = writeFileWhole (target, archive.getData(), archive.getSize()); written.failed())
        return juce::Result::fail ("Archive writer: " + written.getErrorMessage());

    return juce::Result::ok();
}
} // namespace T913
