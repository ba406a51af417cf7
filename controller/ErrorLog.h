#pragma once

#include "platform/FileSystem.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The program's error log, "ErrLog.log" in the settings folder, as JUCE's current logger.

    The log is only ever written as a regular file at its own path: a symbolic link there is
    never followed (it could point at any file of the user's), and a folder, FIFO or device there
    is never opened. Such a path is left as it is and a fresh log is written beside it, whose
    first lines say why. Any thread may write a line; each is appended whole under the log's own
    lock, which takes no other lock. */
class ErrorLog : public juce::Logger
{
public:
    /** Opens the log at `file` (made when missing), cut to its last `keepBytes` bytes from
        earlier runs, and writes the welcome block (a line of stars, `welcome`, the start time).
        Null only when neither the log nor a fresh one beside it can be opened. */
    static std::unique_ptr<ErrorLog> open (const juce::File& file, const juce::String& welcome, juce::int64 keepBytes);

    /** The file being written: the log's own path, or the fresh log beside a refused one. */
    const juce::File& getFile() const noexcept   { return file; }

    void logMessage (const juce::String& message) override;

private:
    ErrorLog (std::unique_ptr<platform::AppendFile> out, const juce::File& file);

    juce::CriticalSection lock;
    std::unique_ptr<platform::AppendFile> out;
    juce::File file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ErrorLog)
};
} // namespace T913
