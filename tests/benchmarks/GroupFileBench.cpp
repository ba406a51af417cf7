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
//
// Reading the group against a plain read of the file's bytes (into memory, nothing parsed):
//   bench_GroupFileBench --benchmark_filter='PlainRead|GroupLoad$' --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// or within one benchmark, whose counter "load_over_read" gives the ratio:
//   bench_GroupFileBench --benchmark_filter=GroupLoadOverPlainRead --benchmark_repetitions=15
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// Goal: GroupLoad within 5 x PlainRead.

#include "core/PatchSet.h"
#include "base/ModelTables.h"
#include "base/RecordXmlReader.h"
#include "base/XmlTextGuard.h"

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

/** Reads the file's bytes into memory, nothing parsed. */
void readBytes (benchmark::State& state, const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        state.SkipWithError ("read failed");
    benchmark::DoNotOptimize (bytes.getData());
}

void PlainRead (benchmark::State& state)
{
    const auto file = fixture().groupFile;

    for (auto _ : state)
        readBytes (state, file);
}

// GroupLoad and a bare step in turn inside each iteration, so that a change in the machine's
// load falls on both alike; the counter is the ratio of their summed times.
template <typename BareStep>
void groupLoadOver (benchmark::State& state, const char* counter, BareStep bare)
{
    const auto file = fixture().groupFile;
    const auto path = file.getFullPathName();
    PatchSet set (kModelR9);
    juce::int64 bareTicks = 0, loadTicks = 0;

    for (auto _ : state)
    {
        const auto t0 = juce::Time::getHighResolutionTicks();
        bare (file);
        const auto t1 = juce::Time::getHighResolutionTicks();
        if (! set.loadFile (path))
            state.SkipWithError ("load failed");
        benchmark::DoNotOptimize (set.getCount());
        const auto t2 = juce::Time::getHighResolutionTicks();
        bareTicks += t1 - t0;
        loadTicks += t2 - t1;
    }

    state.counters[counter] = bareTicks > 0 ? (double) loadTicks / (double) bareTicks : 0.0;
}

void GroupLoadOverBareParse (benchmark::State& state)
{
    groupLoadOver (state, "load_over_parse", [] (const juce::File& file)
    {
        auto root = juce::parseXML (file);
        benchmark::DoNotOptimize (root.get());
    });
}

void GroupLoadOverPlainRead (benchmark::State& state)
{
    groupLoadOver (state, "load_over_read", [&state] (const juce::File& file) { readBytes (state, file); });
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

// The fast reader's parse of the file's bytes (the guard's scan included), without the set.
void GroupFastParse (benchmark::State& state)
{
    juce::MemoryBlock bytes;
    fixture().groupFile.loadFileAsData (bytes);

    for (auto _ : state)
    {
        FastRecordDocument document;
        if (document.parse (bytes.getData(), bytes.getSize()) != FastRecordDocument::Outcome::read)
            state.SkipWithError ("the fast reader left the file to JUCE");
    }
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
BENCHMARK (PlainRead)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupLoadOverPlainRead)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupScan)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupFastParse)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupFill)->Unit (benchmark::kMillisecond);
BENCHMARK (BareWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (GroupSave)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
