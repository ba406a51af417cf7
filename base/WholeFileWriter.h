#pragma once

#include <juce_core/juce_core.h>

// The program's one whole-file writer. Every file the program writes goes through it, so that a
// failed write (a full disk, a missing folder) leaves any previous file exactly as it was.
namespace T913
{
/** Replaces `file` with the bytes, whole or not at all: they go to a work file beside it
    (workFileBeside), which is flushed to the disk, checked for its full length and then renamed
    over the target. A file that holds these bytes already is left untouched. On failure the old
    file stays as it was, the work file is removed and the result says why. (JUCE's own file
    writers lose a short write, as on a full disk, when they flush, so the length is checked
    here.) Any thread. */
juce::Result writeFileWhole (const juce::File& file, const void* data, size_t size);

/** writeFileWhole with a text, written as UTF-8 without a byte-order mark. */
juce::Result writeTextFileWhole (const juce::File& file, const juce::String& text);

/** writeFileWhole with an XML document (with the XML library's UTF-8 header). */
juce::Result writeXmlFileWhole (const juce::XmlElement& root, const juce::File& file);

/** The extension of every work file: no model's extension and no other file of the program's,
    so that no scan lists a work file left behind by a crash. */
inline constexpr const char* kWorkFileExtension = ".tpwork";

/** A fresh work-file path beside `target`, for a file that is written whole and then renamed
    over the target: "." + the target's name (cut to 48 characters) + "." + 16 random hex digits
    + kWorkFileExtension. Nothing is created; the caller creates it exclusively. Any thread. */
juce::File workFileBeside (const juce::File& target);

/** True when a file name has the form workFileBeside gives. */
bool isWorkFileName (const juce::String& fileName);

/** Removes the work files that a crash left in `folder` and in its real subfolders (symbolic
    links are neither followed nor removed): only regular files and real folders (a folder copy
    cut short) whose names have the work-file form. The number removed. Run at start, before
    anything writes. */
int removeLeftoverWorkFiles (const juce::File& folder);
} // namespace T913
