#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace T913
{
/** The file that the frame logs of several emulated pedals share. Lines are appended whole under
    a lock, so pedals that log from their own threads never interleave within a line. Any thread. */
class EmulatorLogFile
{
public:
    /** Opens (appends to) the file; when it cannot be opened the object writes nothing. */
    explicit EmulatorLogFile (const juce::File& file);

    bool isOpen() const noexcept { return stream != nullptr; }
    void writeLine (const juce::String& line);

private:
    juce::CriticalSection lock;
    std::unique_ptr<juce::FileOutputStream> stream;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatorLogFile)
};

/** One emulated pedal's record of every message it received ("in") and sent ("out"), one line per
    message: "<milliseconds since start> <model> <in|out> <bytes in hex, space-separated>", and of
    its ports going away and coming back under an unplug fault ("<ms> <model> unplug", "<ms>
    <model> plug"). The lines are kept in memory (the newest maxLines) and also go to a shared log
    file when one is set. Any thread. */
class EmulatorFrameLog
{
public:
    static constexpr int maxLines = 20000;

    explicit EmulatorFrameLog (juce::String modelName);

    void setFile (std::shared_ptr<EmulatorLogFile> file);

    /** Records one message; `received` is true for what the pedal received. */
    void record (bool received, const juce::uint8* bytes, int numBytes);
    /** Records something that befell the pedal ("unplug", "plug"). */
    void recordEvent (const juce::String& what);

    /** Milliseconds since the log (and so its pedal) was made: the times of the lines, and the
        clock that timed faults follow. */
    int elapsedMs() const noexcept;

    juce::StringArray getLines() const;
    void clear();

    /** "F0 7D 00 55 29 F7" form of a message. */
    static juce::String toHex (const juce::uint8* bytes, int numBytes);

private:
    void addLine (const juce::String& line);

    const juce::String model;
    const double startMs;
    mutable juce::CriticalSection lock;
    juce::StringArray lines;
    std::shared_ptr<EmulatorLogFile> file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatorFrameLog)
};
} // namespace T913
