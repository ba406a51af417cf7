// Folder work in a large PC library through the library's own operations, as the tree runs them:
// a 10-group folder copied into the root of a 1,000-group library (DirectoryManager::copyFolderInto,
// which rescans the root), and two folders there reordered (DirectoryManager::placeFolderAt within
// the root, which rescans it too), each followed by what the tree's rebuild of the PC subtree then
// asks of the library (every folder's groups), against a plain copy of the same folder
// (juce::File::copyDirectoryTo). The library's groups are read by readers as the program's
// factory makes them (one per core), the library read whole before the first operation.
//
// Libraries: BenchLibraries.h (built once into /tmp/tweakpass-bench-libraries; each run works on a
// copy of hard links). Goal: each operation at most 10x the plain copy (ratio counters).
//
// Run: build/tests/benchmarks/bench_LibraryFolderWorkBench
//   or --benchmark_filter=FolderWork --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchCounters.h"
#include "BenchLibraries.h"
#include "BenchMain.h"

#include "libraryfolders/DirectoryManager.h"
#include "libraryfolders/GroupReaders.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace tpbench;
using T913::DirectoryManager;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** What the tree's rebuild asks: every folder's groups, their names and paths. */
int lookAtEveryGroup (const DirectoryManager& folder)
{
    int groups = folder.getPatchSets().size();
    for (auto* child : folder.getChildren())
        groups += lookAtEveryGroup (*child);
    return groups;
}

/** A working copy of the 1,000-group library and the folder to copy in, on the library. */
struct FolderWorkRig
{
    FolderWorkRig()
    {
        const auto scratch = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        library = scratch.getChildFile ("work-library");
        source = scratch.getChildFile ("copy-source");
        plainTarget = scratch.getChildFile ("plain-copy");
        library.deleteRecursively();
        source.deleteRecursively();
        ok = linkTree (benchLibrary (kLibrary1000), library) && linkTree (benchLibrary (kCopiedFolder), source);
        root.setFolderPath (library.getFullPathName());
        root.setGroupReaders (&readers);
        root.rescan();
        ok = ok && lookAtEveryGroup (root) == 1000;
    }

    ~FolderWorkRig()
    {
        library.deleteRecursively();
        source.deleteRecursively();
        plainTarget.deleteRecursively();
    }

    double plainCopy()
    {
        plainTarget.deleteRecursively();
        const auto start = Clock::now();
        const bool copied = source.getChildFile ("Copied").copyDirectoryTo (plainTarget);
        const double ms = msSince (start);
        return copied ? ms : -1.0;
    }

    double copyIntoRoot()
    {
        const auto start = Clock::now();
        juce::String newPath;
        const bool copied = root.copyFolderInto (source.getChildFile ("Copied").getFullPathName(), newPath);
        const int groups = lookAtEveryGroup (root);
        const double ms = msSince (start);
        // Not timed: the copy goes again, so that every iteration copies the same.
        if (auto* made = root.findFolder (newPath))
            root.deleteChildFolder (made);
        return copied && groups == 1010 ? ms : -1.0;
    }

    double reorderTwo()
    {
        const auto& children = root.getChildren();
        if (children.size() < 2)
            return -1.0;
        const auto second = children[1]->getFolderPath();
        const auto start = Clock::now();
        juce::String newPath;
        const int placed = root.placeFolderAt (second, newPath, 0);
        const int groups = lookAtEveryGroup (root);
        const double ms = msSince (start);
        return placed == 2 && groups == 1000 ? ms : -1.0;
    }

    T913::GroupReaders readers { T913::GroupReaders::defaultThreadCount() };
    DirectoryManager root;
    juce::File library, source, plainTarget;
    bool ok = false;
};

void BM_FolderWork (benchmark::State& state)
{
    FolderWorkRig rig;
    if (! rig.ok)
    {
        state.SkipWithError ("the libraries could not be made");
        return;
    }
    std::vector<double> plain, copies, reorders;
    for (auto _ : state)
    {
        const double p = rig.plainCopy();
        const double c = rig.copyIntoRoot();
        const double r = rig.reorderTwo();
        if (p < 0 || c < 0 || r < 0)
        {
            state.SkipWithError ("an operation failed");
            break;
        }
        plain.push_back (p);
        reorders.push_back (r);
        recordIteration (state, copies, c);
    }
    if (copies.empty())
        return;
    state.counters["plain_copy_ms"] = medianOf (plain);
    state.counters["copy_into_root_ms"] = medianOf (copies);
    state.counters["reorder_ms"] = medianOf (reorders);
    state.counters["copy_over_plain"] = medianOf (copies) / medianOf (plain);
    state.counters["reorder_over_plain"] = medianOf (reorders) / medianOf (plain);
    state.counters["cores"] = juce::SystemStats::getNumCpus();
}
BENCHMARK (BM_FolderWork)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
