#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Small stateless helpers for texts, command-line paths and file extensions, shared by the core,
// the shell and the library. Any thread, except deleteExtractTmpFolder (see there).
namespace T913
{
/** Appends to `pieces` the pieces of `text` between separators; `pieces` is not cleared first.
    Every separator ends a piece, so empty pieces stay: "" gives one empty piece, "a//b" gives
    "a", "", "b", and a trailing separator gives a trailing empty piece. */
void splitString (juce::juce_wchar separator, const juce::String& text, juce::StringArray& pieces);

/** The integer at the start of a text: leading blanks skipped, an optional sign, then digits.
    No digits gives 0; "12abc" gives 12. Values past the int range saturate. This is the rule for
    every integer text of the program's XML files and settings. */
int parseLeadingInt (const juce::String& text) noexcept;
/** parseLeadingInt over NUL-terminated UTF-8 text. */
int parseLeadingInt (juce::CharPointer_UTF8 text) noexcept;

/** The decimal number at the start of a text, as C reads one: leading blanks skipped, an optional
    sign, digits with an optional decimal point, an optional exponent ("e" or "E", a sign, digits).
    No digits gives 0; "1.5x" gives 1.5. A number that a float cannot hold ("1e999") gives 0, and
    so do "inf" and "nan", which are no decimal numbers: a value read from a file is always finite.
    Only the first 18 significant digits count; the exponent saturates. */
float parseLeadingFloat (const juce::String& text) noexcept;

/** A file's bytes as its text, as JUCE reads them: a UTF-8 byte-order mark is dropped, UTF-16 with
    its mark and UTF-8 are decoded, anything else is read as Windows-1252, so text is never
    garbled. Unlike `juce::String::createStringFromData`, bytes that are only a byte-order mark
    give an empty text without reading past them. Inline, so the fuzz targets need no more sources. */
inline juce::String textFromBytes (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max())
        return {};
    // JUCE reads the byte after a lone mark (its empty-range check looks at the first character).
    if (size == 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
        return {};
    return juce::String::createStringFromData (data, (int) size);
}

/** Turns one command-line argument into a file path and appends it to `paths` when it names an
    existing file. A leading double quote is dropped together with everything from the next
    double quote on. Arguments that name no file (the launcher's "dmy") are dropped. */
void appendLongPathName (const juce::String& argument, juce::StringArray& paths);

/** True when the JUCE modifier flags hold the right mouse button. */
bool isRightButtonDown (int modifierFlags) noexcept;

/** True when the file's extension, without its dot and ignoring case, equals one whole entry of
    `extensions` (entries are written without the dot, such as "r6a"). False for a path without
    an extension. */
bool hasExtensionInList (const juce::String& path, const juce::StringArray& extensions);

/** Deletes the library's "ExtractTmp" folder inside the temporary area with everything in it.
    Message thread. */
void deleteExtractTmpFolder();
} // namespace T913
