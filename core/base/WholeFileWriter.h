#pragma once

#include <juce_core/juce_core.h>

// The program's one whole-file writer. Every file the program writes goes through it, so that a
// failed write (a full disk, a missing folder) leaves any previous file exactly as it was.
namespace T913
{
/** Replaces `file` with the bytes, whole or not at all: they go to a temporary file beside it,
    which is checked for its full length and then renamed over the target. A file that holds
    these bytes already is left untouched. On failure the old file stays as it was and the
    result says why. (JUCE's own file writers lose a short write,
    as on a full disk, when they flush, so the length is checked here.) Any thread. */
juce::Result writeFileWhole (const juce::File& file, const void* data, size_t size);

/** writeFileWhole with a text, written as UTF-8 without a byte-order mark. */
juce::Result writeTextFileWhole (const juce::File& file, const juce::String& text);

/** writeFileWhole with an XML document (with the XML library's UTF-8 header). */
juce::Result writeXmlFileWhole (const juce::XmlElement& root, const juce::File& file);
} // namespace T913
