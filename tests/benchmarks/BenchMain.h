#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

/** The benchmarks' main: a scratch home (removed afterwards), no emulated pedals from the
    environment, a JUCE message thread, then every registered benchmark. */
inline int runBenchmarksInScratchHome (int argc, char** argv)
{
    char pattern[] = "/tmp/tweakpass-bench-XXXXXX";
    const char* home = ::mkdtemp (pattern);
    if (home == nullptr)
        return 2;
    ::setenv ("HOME", home, 1);
    ::unsetenv ("TWEAKPASS_EMULATED_PEDALS");

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    juce::File (juce::String::fromUTF8 (home)).deleteRecursively();
    return 0;
}
