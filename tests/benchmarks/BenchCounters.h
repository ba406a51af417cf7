#pragma once
// The clock and the counters every timed benchmark reports.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tpbench
{
using Clock = std::chrono::steady_clock;

/** One timed iteration of `ms` milliseconds: kept in `times` and given to the state. */
inline void recordIteration (benchmark::State& state, std::vector<double>& times, double ms)
{
    times.push_back (ms);
    state.SetIterationTime (ms / 1000.0);
}

/** median_ms and max_ms of the samples, and p95_ms when asked (nothing when none ran). */
inline void reportTimes (benchmark::State& state, std::vector<double> samples, bool withP95)
{
    if (samples.empty())
        return;
    std::sort (samples.begin(), samples.end());
    auto at = [&] (double q) { return samples[(size_t) std::min ((double) samples.size() - 1.0, q * (double) samples.size())]; };
    state.counters["median_ms"] = at (0.5);
    if (withP95)
        state.counters["p95_ms"] = at (0.95);
    state.counters["max_ms"] = samples.back();
}

/** The median of the samples; 0 for none. */
inline double medianOf (std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

inline void reportMedianMax (benchmark::State& state, std::vector<double> samples)
{
    reportTimes (state, std::move (samples), false);
}

inline void reportPercentiles (benchmark::State& state, std::vector<double> samples)
{
    reportTimes (state, std::move (samples), true);
}
} // namespace tpbench
