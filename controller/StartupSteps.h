#pragma once

#include "controller/ControllerServices.h"
#include "controller/ErrorLog.h"

#include <juce_core/juce_core.h>

#include <memory>

// The controller's start-up steps that touch the user's folders and the error log. Message
// thread, while the controller is being built.
namespace T913::StartupSteps
{
/** Moves an older release's library folder into (or to) the PC library folder and its temporary
    folder to the temporary folder. True when a library folder was moved. */
bool migrateLegacyFolders();

/** Removes the work files of whole-file writes that an earlier run left unfinished (killed or
    crashed mid-write) anywhere in the user's data folder, and logs how many there were. Only
    names of the writer's work-file form go; nothing else is touched. */
void removeLeftoverWorkFiles();

/** True when the PC library folder is missing, or the settings file is. */
bool isFirstRunCopyNeeded();

/** The first-run copy of the default settings file and the creation of the PC library folder,
    on the calling thread (the program runs it on its "File Copy Thread"). */
FirstRunCopyResult runDefaultFirstRunCopy();

/** The log line of a settings copy that failed. */
constexpr const char* kSettingsCopyFailedLine = "Failed copying the default setting file.";
/** The log line of a library folder that could not be made; the folder's path follows. */
constexpr const char* kLibraryFolderFailedLine = "Failed creating the patch group folder, the program stops: ";

/** The error log keeps at most this many of its last bytes from earlier runs. */
constexpr juce::int64 kErrorLogKeepBytes = 128 * 1024;

/** The welcome text of every run's log. */
constexpr const char* kErrorLogWelcome = "Tweak&Pass log start:";

/** "ErrLog.log" in the settings folder (made when missing), cut to its last kErrorLogKeepBytes,
    opened with the welcome text; a fresh log beside it when that path is a symbolic link or not
    a regular file (ErrorLog.h). Null only when no log can be written at all. */
std::unique_ptr<ErrorLog> openErrorLog();

/** The memory line's value: total megabytes (bytes >> 20, plus 1) up to 2000, else "2GB Over". */
juce::String memorySizeText (juce::uint64 totalBytes);

/** "OSName:...", "OSBit:64bit" or "OSBit:32bit", "MemorySize:..." for this machine. */
juce::StringArray systemInfoLines();

/** Writes systemInfoLines to the current logger. */
void writeSystemInfoToLog();
} // namespace T913::StartupSteps
