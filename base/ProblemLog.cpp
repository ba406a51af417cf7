/*
 * Picks the text to write under a lock shared by all callers, then logs it after release.
 */
#include "base/ProblemLog.h"

#include <unordered_set>

namespace T913::ProblemLog
{
bool writeOnce (const juce::String& key, const juce::String& line)
{
    static juce::CriticalSection lock;
    static std::unordered_set<juce::String> reported;
    static bool fullNoted = false;

    juce::String toWrite;
    {
        const juce::ScopedLock hold (lock);
        if (reported.count (key) != 0)
            return false;
        if ((int) reported.size() < kMaxProblems)
        {
            reported.insert (key);
            toWrite = line;
        }
        else if (! fullNoted)
        {
            // With 1000 keys stored, the next new key brings this notice and later ones nothing.
            fullNoted = true;
            toWrite = "Further problems with files are not logged in this run.";
        }
    }

    if (toWrite.isEmpty())
        return false;
    juce::Logger::writeToLog (toWrite);
    // False when the notice went out instead of the caller's line.
    return toWrite == line;
}
} // namespace T913::ProblemLog
