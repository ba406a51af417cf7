#pragma once

#include "base/WholeFileCopy.h"
#include "base/WholeFileWriter.h"
#include "platform/FileSystem.h"

#include <juce_core/juce_core.h>

#include <functional>

// File-system steps shared by the library folder classes. The library keeps its paths as
// absolute texts; these helpers turn them into files without letting a name lead anywhere else,
// and do the few disk operations whose JUCE forms replace, follow or half-write what they touch.
// Message thread (like the classes that use them); nothing here keeps state.
namespace T913::libraryfiles
{
/** The file of an absolute path text; an empty File for an empty or relative text (a relative
    path must never turn into one below the working folder). */
juce::File fileOfPath (const juce::String& path);

/** True for a name that can stand for one entry of a folder: not empty, not "." or "..", and
    without a path separator ("/", or "\" which the library's files used as one). */
bool isPlainName (const juce::String& name);

/** The characters a library file name is made of, in the order the name maker indexes them
    (86 of them; index 0 is "a"). */
inline constexpr const char kFileSafeCharacters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !#$%&'()+,-.;=@[]^_`{}~";

/** True when every character of the name is one of kFileSafeCharacters (also for ""). */
bool hasOnlyFileSafeCharacters (const juce::String& name);

/** folder/name, joined as text so that no part of the name is interpreted (a leading "~" or
    "./" would be by File::getChildFile). The name must be plain. */
juce::File childOf (const juce::File& folder, const juce::String& name);

// The checks that do not follow symbolic links and the rename that never replaces.
using platform::entryExists;
using platform::isRealFolder;
using platform::renameWithoutReplacing;

/** The immediate entries of a folder (hidden ones included) in the platform's listing order;
    with `realFoldersOnly` symbolic links to folders are left out. A copy's work folder, while it
    is made or left by a crash, is never listed. */
juce::Array<juce::File> listFolders (const juce::File& folder, bool realFoldersOnly);
juce::Array<juce::File> listFiles (const juce::File& folder, const juce::String& wildcard);

/** Copies a file to `wanted`, or, when something is there, to the free name that `nextFree`
    gives for `wanted`, and never replaces anything: the copy is made whole under a work name
    beside the target and renamed without replacing (copyFileWhole). When the name was taken
    between the check and the rename (another program, another copy), the entry there is left
    alone and the free name is asked for again, a few times. Returns the file written, or File()
    with nothing left behind and, in `why` when given, the reason. */
juce::File copyFileToFreeName (const juce::File& source, const juce::File& wanted,
                               const std::function<juce::File (const juce::File& wanted)>& nextFree,
                               CopyResult* why = nullptr);
} // namespace T913::libraryfiles
