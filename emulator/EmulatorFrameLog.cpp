/*
 * Stamps each message or event with the elapsed time, formats it as one line and keeps it in a
 * bounded list, passing it on to a shared file when one is set. Both record methods end in
 * addLine, which holds the log's lock for the list and the file's own lock for writing, one after
 * the other.
 */
#include "emulator/EmulatorFrameLog.h"

namespace T913
{
EmulatorLogFile::EmulatorLogFile (const juce::File& f)
{
    // JUCE opens an existing file at its end. A null stream makes writeLine do nothing.
    auto s = std::make_unique<juce::FileOutputStream> (f);
    if (s->openedOk())
        stream = std::move (s);
}

void EmulatorLogFile::writeLine (const juce::String& line)
{
    const juce::ScopedLock sl (lock);
    if (stream == nullptr)
        return;
    stream->writeText (line + "\n", false, false, nullptr);
    stream->flush();
}

EmulatorFrameLog::EmulatorFrameLog (juce::String modelName)
    : model (std::move (modelName)), startMs (juce::Time::getMillisecondCounterHiRes())
{
}

void EmulatorFrameLog::setFile (std::shared_ptr<EmulatorLogFile> f)
{
    const juce::ScopedLock sl (lock);
    file = std::move (f);
}

juce::String EmulatorFrameLog::toHex (const juce::uint8* bytes, int numBytes)
{
    return juce::String::toHexString (bytes, numBytes, 1).toUpperCase();
}

int EmulatorFrameLog::elapsedMs() const noexcept
{
    return (int) (juce::Time::getMillisecondCounterHiRes() - startMs);
}

void EmulatorFrameLog::record (bool received, const juce::uint8* bytes, int numBytes)
{
    addLine (juce::String (elapsedMs()) + " " + model + (received ? " in " : " out ") + toHex (bytes, numBytes));
}

void EmulatorFrameLog::recordEvent (const juce::String& what)
{
    addLine (juce::String (elapsedMs()) + " " + model + " " + what);
}

void EmulatorFrameLog::addLine (const juce::String& line)
{
    std::shared_ptr<EmulatorLogFile> target;
    {
        const juce::ScopedLock sl (lock);
        // Makes room for the new line: at 20000 lines this removes one, the oldest.
        if (lines.size() >= maxLines)
            lines.removeRange (0, lines.size() - maxLines + 1);
        lines.add (line);
        // The copied pointer keeps the file alive if setFile replaces it before the write below.
        target = file;
    }
    if (target != nullptr)
        target->writeLine (line);
}

juce::StringArray EmulatorFrameLog::getLines() const
{
    const juce::ScopedLock sl (lock);
    return lines;
}

void EmulatorFrameLog::clear()
{
    const juce::ScopedLock sl (lock);
    lines.clear();
}
} // namespace T913
