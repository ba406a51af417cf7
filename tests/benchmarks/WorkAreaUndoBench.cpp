// The work-area history on the patch-view rig's R9 group of 297 patches, shown as a PC-library
// group without a file (so no disk write is timed):
//   WorkAreaSavePoint  one changed patch, then a save point (a snapshot of the whole group);
//   WorkAreaUndo       one changed patch and its save point (not timed), then the undo (the
//                      present state to redo, the previous one copied back, the view rebuilt).
// Counters: median_ms, p95_ms, max_ms and bytes_per_snapshot (the history has no limit, so
// every save point keeps this much until the history is emptied).
#include "PatchViewBenchRig.h"

#include "BenchMain.h"

#include "controller/InstController.h"

namespace
{
/** The history is emptied this often (not timed), so the benchmark's memory stays bounded. */
constexpr int kEntriesBeforeClear = 20;

struct UndoRig
{
    UndoRig() : rig (1280, 600)
    {
        auto& workArea = rig.getArea().getCurrentView()->getController()->getWorkArea();
        const juce::ScopedLock hold (workArea.getLock());
        workArea.sourceKind = T913::PatchInfoFromTree::kPcGroupFile;
        rig.getGroup().filePath = {};
    }

    void change (int step)
    {
        auto* p = rig.getGroup().getPatch (step % rig.getGroup().getCount());
        const juce::ScopedLock hold (p->editBuf.lock);
        p->editBuf.name = "Step " + juce::String (step);
    }

    double bytesPerSnapshot()
    {
        auto snapshot = rig.getArea().createMemento();
        return snapshot != nullptr ? (double) snapshot->byteSize() : 0.0;
    }

    tpbench::PatchViewRig rig;
};

/** One changed patch per iteration, then `untimed`, then the timed `timed`, then `check` (false
    stops the benchmark with `error`); the history emptied every kEntriesBeforeClear steps.
    Counters: median_ms, p95_ms, max_ms and bytes_per_snapshot. */
template <typename Untimed, typename Timed, typename Check>
void timeHistoryStep (benchmark::State& state, Untimed&& untimed, Timed&& timed, Check&& check, const char* error)
{
    UndoRig u;
    auto& area = u.rig.getArea();
    area.resetUndoHistory();
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state)
    {
        if (++step % kEntriesBeforeClear == 0)
            area.resetUndoHistory();
        u.change (step);
        untimed (area);
        const auto start = tpbench::Clock::now();
        timed (area);
        const std::chrono::duration<double, std::milli> took = tpbench::Clock::now() - start;
        tpbench::recordIteration (state, samples, took.count());
        if (! check (area))
            state.SkipWithError (error);
    }
    tpbench::reportPercentiles (state, samples);
    state.counters["bytes_per_snapshot"] = u.bytesPerSnapshot();
}

void BM_WorkAreaSavePoint (benchmark::State& state)
{
    timeHistoryStep (state, [] (auto&) {}, [] (auto& area) { area.saveUndoPoint(); },
                     [] (auto&) { return true; }, "");
}

void BM_WorkAreaUndo (benchmark::State& state)
{
    timeHistoryStep (state, [] (auto& area) { area.saveUndoPoint(); }, [] (auto& area) { area.undo(); },
                     [] (auto& area) { return area.canRedo(); }, "the undo did not run");
}

BENCHMARK (BM_WorkAreaSavePoint)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200);
BENCHMARK (BM_WorkAreaUndo)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
