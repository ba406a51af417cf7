/*
 * Saves a patch group to an absolute path, or beside its own file when that file changed on disk.
 */
#include "libraryfolders/GroupFileWriter.h"

#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/LibraryFileOps.h"

namespace T913::libraryfiles
{
juce::Result writeGroupFile (PatchSet& set, const juce::String& path)
{
    const auto file = fileOfPath (path);
    if (file == juce::File())
        return juce::Result::fail ("no file for the patch group \"" + set.name + "\"");
    return set.saveFile (file);
}

GroupWriteBack writeGroupBack (PatchSet& set)
{
    if (! set.isFileChangedOnDisk())
        return { writeGroupFile (set, set.filePath), false, {} };

    const auto besidePath = uniqueFileName (set.filePath);
    // Written through a copy bearing the new path, so the stamp of this write lands on the copy
    // and `set` keeps its own.
    PatchSet copy (set);
    copy.filePath = besidePath;
    const auto written = writeGroupFile (copy, besidePath);
    return { written, true, written.wasOk() ? fileOfPath (besidePath) : juce::File() };
}
} // namespace T913::libraryfiles
