#pragma once

#include <juce_core/juce_core.h>

namespace tptest
{
/** Collects what any thread writes to the JUCE logger while it exists (the logger in force
    before comes back after it). */
class LogCapture : public juce::Logger
{
public:
    LogCapture() : previous (juce::Logger::getCurrentLogger())   { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override                                       { juce::Logger::setCurrentLogger (previous); }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }

    /** Lines that contain the text. */
    int count (const juce::String& text) const
    {
        const juce::ScopedLock hold (lock);
        int n = 0;
        for (auto& line : lines)
            n += line.contains (text) ? 1 : 0;
        return n;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock hold (lock);
        lines.add (message);
    }

    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::StringArray lines;
};
} // namespace tptest
