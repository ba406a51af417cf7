// What patch groups held in memory cost: an emulated R9's memory written as a full group file
// (297 patches made by the emulator's patch builder) is read 1,000 times into groups that are all
// kept, as the library holds them after its scan; and a one-patch R9 group file, 20,000 times.
// The counters give the growth of the process's resident set and of the heap in use over the
// reads, per patch read and per group.
//
// Each case in a process of its own (the allocator keeps what an earlier case freed):
//   bench_LibraryMemoryBench --benchmark_filter='FullGroups/1000'
//   bench_LibraryMemoryBench --benchmark_filter='OnePatchGroups/20000'
// Goals: 1,000 full groups within 400 MB of resident set; 20,000 one-patch groups under 500 MB.

#include "core/PatchSet.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "emulator/EmulatedPedal.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"

#include "BenchLibraries.h"
#include "BenchMain.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace T913;

namespace
{
/** A scratch folder with the two group files, made once per process. */
struct GroupFiles
{
    GroupFiles()
    {
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        AppPaths::resetInstallFolderCache();

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("library-memory-bench", "");
        folder.createDirectory();
        fullGroup = folder.getChildFile ("full.r9a");
        onePatchGroup = folder.getChildFile ("one.r9a");

        auto pedal = createEmulatedPedal ("R9");
        if (pedal == nullptr || ! pedal->writeMemoryFile (fullGroup, EmulatedPedal::userArea, "Benchmark Group").wasOk())
            std::abort();

        // The same document with its first patch only.
        if (! fullGroup.copyFileTo (onePatchGroup) || ! tpbench::keepFirstPatches (onePatchGroup, 1))
            std::abort();
    }

    ~GroupFiles()   { folder.deleteRecursively(); }

    juce::File folder, fullGroup, onePatchGroup;
};

GroupFiles& files()
{
    static GroupFiles f;
    return f;
}

double residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return (double) resident * (double) ::sysconf (_SC_PAGESIZE);
}

double heapInUse()
{
    return (double) ::mallinfo2().uordblks;
}

/** Reads the file state.range(0) times into groups that stay in memory until the counters are
    taken. */
void readGroupsAndKeepThem (benchmark::State& state, const juce::File& file)
{
    const auto path = file.getFullPathName();
    const int groups = (int) state.range (0);
    constexpr double mb = 1024.0 * 1024.0;

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<PatchSet>> library;
        library.reserve ((size_t) groups);
        const auto residentBefore = residentBytes();
        const auto heapBefore = heapInUse();
        juce::int64 patches = 0;

        for (int i = 0; i < groups; ++i)
        {
            auto set = std::make_unique<PatchSet> (kModelR9);
            if (! set->loadFile (path))
            {
                state.SkipWithError ("a group did not load");
                return;
            }
            patches += set->getCount();
            library.push_back (std::move (set));
        }

        const auto residentGrowth = residentBytes() - residentBefore;
        const auto heapGrowth = heapInUse() - heapBefore;
        state.counters["rss_growth_MB"] = residentGrowth / mb;
        state.counters["rss_after_MB"] = residentBytes() / mb;
        state.counters["heap_growth_MB"] = heapGrowth / mb;
        state.counters["bytes_per_patch"] = patches > 0 ? heapGrowth / (double) patches : 0.0;
        state.counters["bytes_per_group"] = heapGrowth / (double) groups;
        state.counters["patches"] = (double) patches;
    }
}

void FullGroups (benchmark::State& state)
{
    readGroupsAndKeepThem (state, files().fullGroup);
}

void OnePatchGroups (benchmark::State& state)
{
    readGroupsAndKeepThem (state, files().onePatchGroup);
}
} // namespace

BENCHMARK (FullGroups)->Arg (1000)->Iterations (1)->Unit (benchmark::kMillisecond);
// 1,000 for a quick look (and for code whose groups would not fit 20,000 times).
BENCHMARK (OnePatchGroups)->Arg (1000)->Arg (20000)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
