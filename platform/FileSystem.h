#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The file-system calls that JUCE has no exact form of: a listing in one order on every machine,
// checks that do not follow symbolic links, a rename that never replaces, and a file opened for
// appending that is never reached through a link. Any thread; nothing here keeps state.
namespace T913::platform
{
/** Lists the children of a folder by name, ignoring case, so that the order is the same on every
    machine and file system. */
juce::Array<juce::File> listFolderSorted (const juce::File& folder, int whatToLookFor,
                                          const juce::String& wildcard = "*");

/** Sorts files in place by name, ignoring case (ties broken by exact name). */
void sortFilesByName (juce::Array<juce::File>& files);

/** One entry of a folder, of the kind the folder itself records (a link is a link, never what it
    points at). */
struct FolderEntry
{
    enum class Kind { folder, file, link, other };
    juce::String name;
    Kind kind = Kind::other;
};

/** The entries of a folder, hidden ones included and "." and ".." left out, in the order the folder
    gives them. The kinds come from the folder's own records, so a large folder is listed without a
    look at each entry (one lstat per entry only on a file system that keeps no kinds). False, with
    errno set, when the folder cannot be listed. */
bool listFolderEntries (const juce::File& folder, std::vector<FolderEntry>& entries);

/** True when anything is at the path, a dangling symbolic link included. */
bool entryExists (const juce::File& file);

/** A folder that is a real folder, not a symbolic link to one. */
bool isRealFolder (const juce::File& file);

/** A real folder (not a symbolic link) whose path, every link on the way resolved, lies inside
    `owner`'s resolved path: a folder that is the owner's own to clean. */
bool isRealFolderInside (const juce::File& folder, const juce::File& owner);

/** What a file on disk is at a moment, as far as a change by another program shows: its size
    and its modification time (nanoseconds). A missing file has size -1. */
struct FileStamp
{
    juce::int64 size = -1;
    juce::int64 modifiedNs = 0;
    bool operator== (const FileStamp& o) const noexcept  { return size == o.size && modifiedNs == o.modifiedNs; }
    bool operator!= (const FileStamp& o) const noexcept  { return ! operator== (o); }
};

/** The stamp of the file at the path (through a link); size -1 when nothing is there. */
FileStamp stampOf (const juce::File& file);

/** A regular file that is not a symbolic link to one. */
bool isRealFile (const juce::File& file);

/** Renames `source` to `target` and never replaces anything that is at the target. */
bool renameWithoutReplacing (const juce::File& source, const juce::File& target);

/** A regular file opened for appending, never through a symbolic link at its path (O_NOFOLLOW)
    and never when the path holds anything but a regular file (a folder, a FIFO, a device). One
    thread at a time. */
class AppendFile
{
public:
    /** Opens `file`, creating it when missing; with `mustBeNew` only a file made by this call is
        opened. Null, with the reason in `whyNot`, when the path is refused or cannot be opened. */
    static std::unique_ptr<AppendFile> open (const juce::File& file, bool mustBeNew, juce::String& whyNot);
    ~AppendFile();

    juce::int64 getSize() const;
    /** Reads exactly `size` bytes from `offset`; false when they are not all there. */
    bool read (juce::int64 offset, void* dest, size_t size) const;
    /** Writes all the bytes at the end; false when not all could be written. */
    bool append (const void* data, size_t size);
    /** Flushes what was written to the disk (fsync); false when the system reports a failure. */
    bool flushToDisk();

private:
    explicit AppendFile (int descriptor) : fd (descriptor) {}
    int fd;

    JUCE_DECLARE_NON_COPYABLE (AppendFile)
};
} // namespace T913::platform
