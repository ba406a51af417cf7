#pragma once

#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/OrderFile.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace libtest
{
/** The names of one list of the folder's order file, as a text "A, B". */
inline juce::String orderedNames (const juce::File& folder, const char* elementPath)
{
    juce::StringArray names;
    T913::orderfile::readNames (folder, elementPath, names);
    return names.joinIntoString (", ");
}

/** A patch-group file of the model in the folder (made when missing), named `fileName`,
    holding a set named `setName`. */
inline juce::File writeGroupFile (const juce::File& folder, const juce::String& fileName,
                                  juce::uint32 flags = T913::kModelR6, const juce::String& setName = "Group")
{
    folder.createDirectory();
    T913::PatchSet set (flags);
    set.name = setName;
    const auto file = folder.getChildFile (fileName);
    const auto written = set.saveFile (file);
    EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
    return file;
}

inline juce::File writeTextFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

inline juce::File makeFolderIn (const juce::File& parent, const juce::String& name)
{
    const auto folder = parent.getChildFile (name);
    EXPECT_TRUE (folder.createDirectory().wasOk());
    return folder;
}

/** Everything in the folder on disk, sorted, as a text "a, b". */
inline juce::String entriesOf (const juce::File& folder)
{
    juce::StringArray names;
    for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}

/** A fresh library folder on disk and a root DirectoryManager on it. */
class LibraryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rootFolder = tptest::makeScratchFolder ("library");
        root.setFolderPath (rootFolder.getFullPathName());
    }

    void TearDown() override
    {
        rootFolder.deleteRecursively();
    }

    static juce::File writeGroup (const juce::File& folder, const juce::String& fileName,
                                  juce::uint32 flags = T913::kModelR6, const juce::String& setName = "Group")
    {
        return writeGroupFile (folder, fileName, flags, setName);
    }

    static juce::File writeText (const juce::File& file, const juce::String& text)   { return writeTextFile (file, text); }
    static juce::File makeFolder (const juce::File& parent, const juce::String& name) { return makeFolderIn (parent, name); }

    /** Lists are compared as texts "A, B, C" so that a failure shows them. */
    static juce::String childNames (const T913::DirectoryManager& folder)
    {
        juce::StringArray names;
        for (auto* child : folder.getChildren())
            names.add (T913::DirectoryManager::getFolderName (child));
        return names.joinIntoString (", ");
    }

    static juce::String groupFileNames (const T913::PatchManager& manager)
    {
        juce::StringArray names;
        for (auto* set : manager.getPatchSets())
            names.add (juce::File (set->filePath).getFileName());
        return names.joinIntoString (", ");
    }

    static juce::String listed (const juce::File& folder)   { return entriesOf (folder); }

    T913::DirectoryManager* child (const juce::String& name)
    {
        return root.findFolder (rootFolder.getChildFile (name).getFullPathName());
    }

    juce::File rootFolder;
    T913::DirectoryManager root;
};

/** Marks a file immutable (so that even root cannot delete it) for the object's lifetime. Tests
    that need it skip where the file system or the process cannot set the flag. */
class ScopedImmutable
{
public:
    explicit ScopedImmutable (const juce::File& f) : file (f)
    {
        active = setFlag (true);
    }
    ~ScopedImmutable()
    {
        if (active)
            setFlag (false);
    }
    bool isActive() const noexcept { return active; }

private:
    bool setFlag (bool on)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close (fd);
        return ok;
    }

    juce::File file;
    bool active = false;
};
} // namespace libtest
