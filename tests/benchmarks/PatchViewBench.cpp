// The patch-view area with an emulated R9 current and its 297-patch group in the work area, at
// 1280 x 600 and 1920 x 1000 (goal: 95th percentile under 16 ms):
//   AreaFullPaint        a full paint with the software renderer into an image;
//   AreaScrollThenPaint  a scroll step, then that paint;
//   AreaScrollThroughPeer a scroll step repainted through a window's peer (only with a display).
// Counters: median_ms, p95_ms, max_ms. The view benchmarks use the same rig (PatchViewBenchRig.h).
//
// The sort view on the same rig (297 R9 rows):
//   SortFullPaint        a full paint of the area showing the table;
//   SortScrollRow        the table scrolled by one row, then that paint;
//   SortScrollPage       the table scrolled by one page, then that paint;
//   SortRebuild          a rebuild of the table from the work area (the pedal's patch change);
//   SortHeaderClick      one click on a header: the rows sorted and the selection made again.
#include "PatchViewBenchRig.h"

#include "BenchMain.h"

#include "views/SP_PatchViewSort.h"

namespace
{
void areaCase (benchmark::State& state, int kind)
{
    if (kind == 2 && ! tpbench::PatchViewRig::hasDisplay())
    {
        state.SkipWithError ("no display");
        return;
    }
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    rig.paintOnce();   // warm the glyph caches
    tpbench::runPaintCase (state, rig, kind);
}

void BM_AreaFullPaint (benchmark::State& state)        { areaCase (state, 0); }
void BM_AreaScrollThenPaint (benchmark::State& state)  { areaCase (state, 1); }
void BM_AreaScrollThroughPeer (benchmark::State& state) { areaCase (state, 2); }

//==============================================================================
T913::SP_PatchViewSort& sortViewOf (tpbench::PatchViewRig& rig)
{
    rig.getArea().showSortView();
    return *dynamic_cast<T913::SP_PatchViewSort*> (rig.getArea().getCurrentView());
}

/** The table moved down by a row or a page, from the top again at the end. */
void scrollTable (T913::SectionPatchView& area, bool byPage)
{
    auto* view = dynamic_cast<T913::SP_PatchViewSort*> (area.getCurrentView());
    if (view == nullptr || view->getTable() == nullptr)
        return;
    auto& list = view->getTable()->getListBox();
    auto* viewport = list.getViewport();
    const int step = byPage ? viewport->getViewHeight() : list.getRowHeight();
    const int end = list.getNumRows() * list.getRowHeight() - viewport->getViewHeight();
    const int next = viewport->getViewPositionY() + step;
    viewport->setViewPosition (viewport->getViewPositionX(), next > end ? 0 : next);
}

void sortPaintCase (benchmark::State& state, int kind, bool byPage)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    if (view.getTable() == nullptr || view.getTable()->getNumRows() != rig.getGroup().getNumSlots())
    {
        state.SkipWithError ("no table of the whole group");
        return;
    }
    rig.onScrollStep = [byPage] (T913::SectionPatchView& area) { scrollTable (area, byPage); };
    rig.paintOnce();
    tpbench::runPaintCase (state, rig, kind);
}

void BM_SortFullPaint (benchmark::State& state)   { sortPaintCase (state, 0, false); }
void BM_SortScrollRow (benchmark::State& state)   { sortPaintCase (state, 1, false); }
void BM_SortScrollPage (benchmark::State& state)  { sortPaintCase (state, 1, true); }

/** A timed step repeated; median, 95th percentile and maximum. */
template <typename Step>
void timeSteps (benchmark::State& state, Step&& step)
{
    std::vector<double> samples;
    for (auto _ : state)
    {
        const auto start = tpbench::Clock::now();
        step();
        tpbench::recordIteration (state, samples, std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    tpbench::reportPercentiles (state, std::move (samples));
}

void BM_SortRebuild (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    timeSteps (state, [&] { view.rebuildFromWorkArea(); });
}

void BM_SortHeaderClick (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    auto* table = view.getTable();
    if (table == nullptr || ! table->selectRowOfPatch (150))
    {
        state.SkipWithError ("no table");
        return;
    }
    bool forwards = false;
    // The name column, one way and back: every click reorders all rows.
    timeSteps (state, [&] { table->sortOrderChanged (2, forwards = ! forwards); });
}

#define TP_SIZES ->Args ({ 1280, 600 })->Args ({ 1920, 1000 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200)
BENCHMARK (BM_AreaFullPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThenPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThroughPeer) TP_SIZES;
BENCHMARK (BM_SortFullPaint) TP_SIZES;
BENCHMARK (BM_SortScrollRow) TP_SIZES;
BENCHMARK (BM_SortScrollPage) TP_SIZES;
BENCHMARK (BM_SortRebuild) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
BENCHMARK (BM_SortHeaderClick) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (100);
#undef TP_SIZES
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
