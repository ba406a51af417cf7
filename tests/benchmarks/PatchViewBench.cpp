// The patch-view area with an emulated R9 current and its 297-patch group in the work area, at
// 1280 x 600 and 1920 x 1000 (goal: 95th percentile under 16 ms):
//   AreaFullPaint        a full paint with the software renderer into an image;
//   AreaScrollThenPaint  a scroll step, then that paint;
//   AreaScrollThroughPeer a scroll step repainted through a window's peer (only with a display).
// Counters: median_ms, p95_ms, max_ms. The view benchmarks use the same rig (PatchViewBenchRig.h).
//
// The list view, at both sizes:
//   ListR9BanksFullPaint / ListR9BanksScrollThenPaint      an R9 current, 297 patches in bank blocks;
//   ListR6v2ColumnsFullPaint / ListR6v2ColumnsScrollThenPaint  no pedal, a 100-patch R6v2 group in
//                                                          columns; the scroll step is 16 pixels;
//   ListRebuild297                                         rebuildFromWorkArea of the R9 group.
#include "PatchViewBenchRig.h"

#include "BenchMain.h"
#include "views/SP_PatchViewList.h"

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
T913::SP_PatchViewList& listOf (T913::SectionPatchView& area)
{
    return *dynamic_cast<T913::SP_PatchViewList*> (area.getCurrentView());
}

/** One 16-pixel step down the grid, back to the top at its end. */
void scrollListStep (T913::SectionPatchView& area)
{
    auto& grid = listOf (area).getGrid();
    auto& bar = grid.getVerticalBar();
    if (bar.getCurrentRangeStart() + bar.getCurrentRangeSize() >= bar.getMaximumRangeLimit())
        bar.setCurrentRangeStart (0.0);
    else
        grid.scrollVerticallyBy (EditableTable::scrollStep);
}

void listCase (benchmark::State& state, int kind, tpbench::RigGroup shown)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1),
                               T913::SectionPatchView::defaultViewCreators(), shown);
    rig.onScrollStep = scrollListStep;
    rig.paintOnce();
    tpbench::runPaintCase (state, rig, kind);
}

const tpbench::RigGroup r9Banks { T913::kModelR9, -1, "R9" };
const tpbench::RigGroup r6v2Columns { T913::kModelR6v2, 100, nullptr };

void BM_ListR9BanksFullPaint (benchmark::State& state)          { listCase (state, 0, r9Banks); }
void BM_ListR9BanksScrollThenPaint (benchmark::State& state)    { listCase (state, 1, r9Banks); }
void BM_ListR6v2ColumnsFullPaint (benchmark::State& state)      { listCase (state, 0, r6v2Columns); }
void BM_ListR6v2ColumnsScrollThenPaint (benchmark::State& state) { listCase (state, 1, r6v2Columns); }

void BM_ListRebuild297 (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1),
                               T913::SectionPatchView::defaultViewCreators(), r9Banks);
    auto& list = listOf (rig.getArea());
    std::vector<double> samples;
    for (auto _ : state)
    {
        const auto start = tpbench::Clock::now();
        list.rebuildFromWorkArea();
        tpbench::recordIteration (state, samples, std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    tpbench::reportPercentiles (state, std::move (samples));
}

#define TP_SIZES ->Args ({ 1280, 600 })->Args ({ 1920, 1000 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200)
BENCHMARK (BM_AreaFullPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThenPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThroughPeer) TP_SIZES;
BENCHMARK (BM_ListR9BanksFullPaint) TP_SIZES;
BENCHMARK (BM_ListR9BanksScrollThenPaint) TP_SIZES;
BENCHMARK (BM_ListR6v2ColumnsFullPaint) TP_SIZES;
BENCHMARK (BM_ListR6v2ColumnsScrollThenPaint) TP_SIZES;
BENCHMARK (BM_ListRebuild297) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
#undef TP_SIZES
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
