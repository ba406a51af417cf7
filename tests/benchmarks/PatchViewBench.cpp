// The patch-view area with an emulated R9 current and its 297-patch group in the work area, at
// 1280 x 600 and 1920 x 1000 (goal: 95th percentile under 16 ms):
//   AreaFullPaint        a full paint with the software renderer into an image;
//   AreaScrollThenPaint  a scroll step, then that paint;
//   AreaScrollThroughPeer a scroll step repainted through a window's peer (only with a display).
// Counters: median_ms, p95_ms, max_ms. The view benchmarks use the same rig (PatchViewBenchRig.h).
#include "PatchViewBenchRig.h"

#include "BenchMain.h"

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

#define TP_SIZES ->Args ({ 1280, 600 })->Args ({ 1920, 1000 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200)
BENCHMARK (BM_AreaFullPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThenPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThroughPeer) TP_SIZES;
#undef TP_SIZES
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
