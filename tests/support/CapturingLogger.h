#pragma once

#include <juce_core/juce_core.h>

namespace tptest
{
/** Collects what is written to the JUCE logger while it exists, from any thread, then puts the
    logger that was current back. */
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger()             { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override   { juce::Logger::setCurrentLogger (previous); }

    bool contains (const juce::String& text) const   { return getLines().joinIntoString ("\n").contains (text); }

    /** The lines that contain `text`. */
    int count (const juce::String& text) const
    {
        int n = 0;
        for (auto& line : getLines())
            n += line.contains (text) ? 1 : 0;
        return n;
    }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock hold (lock);
        lines.add (message);
    }

    juce::CriticalSection lock;
    juce::StringArray lines;
    juce::Logger* previous = nullptr;
};
} // namespace tptest
