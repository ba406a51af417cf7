#pragma once

#include <juce_core/juce_core.h>

// Log lines about damaged or missing files (skin images, layouts, conversion tables) that the
// program may read again and again: each is written once per run, so a damaged file cannot fill
// the log.
namespace T913::ProblemLog
{
/** At most this many different problems are logged in one run; then one line says so. */
constexpr int kMaxProblems = 1000;

/** Writes `line` to JUCE's current logger the first time `key` (a file, an archive member) is
    reported in this process. True when the line was written. Any thread; no lock is held while
    the line is written. */
bool writeOnce (const juce::String& key, const juce::String& line);
} // namespace T913::ProblemLog
