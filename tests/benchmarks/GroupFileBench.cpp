// Loading and saving an R9 patch group of 297 patches through the patch model, against parsing
// and writing the same document with JUCE's XML classes alone. Both sides read and write real
// files; both writes go through a temporary file that is renamed over the target.
//
// Run: bench_GroupFileBench --benchmark_min_time=1
// GroupLoad against BareParse, interleaved so that the machine's load falls on both alike:
//   bench_GroupFileBench --benchmark_filter='BareParse|GroupLoad' --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// or the two in turn within one benchmark, whose counter gives the ratio:
//   bench_GroupFileBench --benchmark_filter=GroupLoadOverBareParse --benchmark_repetitions=15
//       --benchmark_report_aggregates_only=true
// Goal: GroupLoad within 1.3 x BareParse, GroupSave within 1.3 x BareWrite.

#include "core/PatchSet.h"
#include "core/base/ModelTables.h"
#include "core/base/XmlTextGuard.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace T913;

namespace
{
/** A scratch folder with one full R9 group file, made once per process. */
struct GroupFixture
{
    GroupFixture()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("group-file-bench", "");
        folder.createDirectory();
        groupFile = folder.getChildFile ("bench.r9a");

        // Effect numbers come from the catalogue, which the benchmark does not load; every cell
        // gets a value of its own instead, so that the file has the size of a real one.
        PatchSet set (kModelR9);
        set.name = "Benchmark Group";

        for (int i = 0; i < set.getNumSlots(); ++i)
        {
            auto& patch = *set.getPatch (i);
            patch.editBuf.name = "Patch " + juce::String (i);
            patch.tooltip = "Tooltip of patch " + juce::String (i);

            for (int m = 0; m < patch.editBuf.moduleCount; ++m)
                for (int p = 0; p < patch.editBuf.paramCount; ++p)
                    patch.editBuf.grid[m][p] = (i * 131 + m * 17 + p * 7) % 2000;
        }

        if (! set.saveFile (groupFile).wasOk())
            std::abort();
    }

    ~GroupFixture()   { folder.deleteRecursively(); }

    juce::File folder, groupFile;
};

GroupFixture& fixture()
{
    static GroupFixture f;
    return f;
}

void BareParse (benchmark::State& state)
{
    const auto file = fixture().groupFile;

    for (auto _ : state)
    {
        auto root = juce::parseXML (file);
        benchmark::DoNotOptimize (root.get());
    }
}

void GroupLoad (benchmark::State& state)
{
    const auto path = fixture().groupFile.getFullPathName();
    PatchSet set (kModelR9);

    for (auto _ : state)
    {
        if (! set.loadFile (path))
            state.SkipWithError ("load failed");
        benchmark::DoNotOptimize (set.getCount());
    }
}

// GroupLoad and BareParse in turn inside each iteration, so that a change in the machine's load
// falls on both alike; the counter "load_over_parse" is the ratio of their summed times.
void GroupLoadOverBareParse (benchmark::State& state)
{
    const auto file = fixture().groupFile;
    const auto path = file.getFullPathName();
    PatchSet set (kModelR9);
    juce::int64 bareTicks = 0, loadTicks = 0;

    for (auto _ : state)
    {
        const auto t0 = juce::Time::getHighResolutionTicks();
        {
            auto root = juce::parseXML (file);
            benchmark::DoNotOptimize (root.get());
        }
        const auto t1 = juce::Time::getHighResolutionTicks();
        if (! set.loadFile (path))
            state.SkipWithError ("load failed");
        benchmark::DoNotOptimize (set.getCount());
        const auto t2 = juce::Time::getHighResolutionTicks();
        bareTicks += t1 - t0;
        loadTicks += t2 - t1;
    }

    state.counters["load_over_parse"] = bareTicks > 0 ? (double) loadTicks / (double) bareTicks : 0.0;
}

// The two pieces GroupLoad adds to the bare parse, apart: the safe reader's scan of the text,
// and filling the set from an element tree that is already parsed.
void GroupScan (benchmark::State& state)
{
    const auto text = fixture().groupFile.loadFileAsString();

    for (auto _ : state)
        if (! isSafeXmlText (text))
            state.SkipWithError ("scan refused the file");
}

void GroupFill (benchmark::State& state)
{
    auto root = juce::parseXML (fixture().groupFile);
    PatchSet set (kModelR9);

    for (auto _ : state)
    {
        if (! set.load (root.get()))
            state.SkipWithError ("fill failed");
        benchmark::DoNotOptimize (set.getCount());
    }
}

void BareWrite (benchmark::State& state)
{
    auto root = juce::parseXML (fixture().groupFile);
    const auto target = fixture().folder.getChildFile ("bare.r9a");

    for (auto _ : state)
        if (! root->writeTo (target))   // temporary file, then rename
            state.SkipWithError ("write failed");
}

void GroupSave (benchmark::State& state)
{
    PatchSet set (kModelR9);
    set.loadFile (fixture().groupFile.getFullPathName());
    const auto target = fixture().folder.getChildFile ("ours.r9a");

    for (auto _ : state)
        if (! set.saveFile (target).wasOk())
            state.SkipWithError ("save failed");
}
} // namespace

BENCHMARK (BareParse)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupLoadOverBareParse)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupScan)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupFill)->Unit (benchmark::kMillisecond);
BENCHMARK (BareWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupSave)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
