#pragma once

#include "core/PatchSet.h"

#include <juce_core/juce_core.h>

// Writing a patch group to a library file: the one way every part of the program saves a group,
// whether it stores a patch, commits a view's change, leaves a group in the tree or exports one.
namespace T913::libraryfiles
{
/** Writes the group to the patch-group file at `path`, an absolute path text (a relative or empty
    one is refused: it must never turn into a file below the working folder). The file is replaced
    whole or not at all (writeFileWhole): when the write fails the old file stays as it was and the
    result says why. A write to the group's own file (its filePath) stamps the group with the file
    as written, so that a later change by another program can be told
    (PatchSet::isFileChangedOnDisk). The folder is not made. Any thread; the group unchanged
    meanwhile. */
juce::Result writeGroupFile (PatchSet& set, const juce::String& path);

/** What writeGroupBack did. */
struct GroupWriteBack
{
    /** The write's: of the own file, or of the copy beside it. */
    juce::Result result = juce::Result::ok();
    /** True when another program had changed or removed the own file: the copy was written. */
    bool changedOutside = false;
    /** The copy's file once it is written whole; File() otherwise. */
    juce::File keptBeside;
};

/** Writes the group back to its own file (writeGroupFile with its filePath) unless another program
    changed or removed that file since the group last read or wrote it: that file is then left as
    it is, and the group goes whole to the first free "name(n).ext" beside it (uniqueFileName), as
    a copy; the group keeps its own path and stamp. */
GroupWriteBack writeGroupBack (PatchSet& set);
} // namespace T913::libraryfiles
