// The chain-drawing thread per model family, on a full chain of the install folder's layouts and
// skins, editor 1500 x 146, image cache warm:
//   FullChainRender: a full redraw request until the flipped front buffer (goal: median < 16 ms);
//   KnobDragToPixels: one knob's mouseDrag until the flipped front buffer (goal: median < 8 ms).
// Timed by the thread's hook after each blit. Counters: median_ms, max_ms of the single renders
// and cold_ms, the first render of the chain with the image cache empty.
#include "base/AppPaths.h"
#include "platform/PlatformEnv.h"
#include "imagecache/FlyWeight.h"
#include "tests/editor/FloorChains.h"

#include "BenchMain.h"
#include "BenchSnapshot.h"
#include "FloorBenchSteps.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace T913;

/** A family's chain and thread on the build tree's install folder, with a wait for the next blit. */
struct FloorRig
{
    explicit FloorRig (const tpeditor::FamilyChain& f) : family (f)
    {
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        AppPaths::resetInstallFolderCache();
        FlyWeight::deleteInstance();
        loaded = tpeditor::loadFamilyChain (family, chain);
        editor.rightToLeft = family.rightToLeft;
        thread = tpeditor::makeFamilyThread (family, &editor, &chain);
        thread->onBlitted = [this] { blitted.signal(); };
    }

    ~FloorRig()
    {
        thread.reset();
        chain.clear();
    }

    /** The first render of the chain, with the image cache empty. */
    double coldRender()   { return tpbench::timeToBlit (blitted, [this] { thread->requestFullRedraw(); }); }

    const tpeditor::FamilyChain& family;
    FxChain chain;
    tpeditor::FakeFloorEditor editor { 1500, 146 };
    std::unique_ptr<FloorThread> thread;
    juce::WaitableEvent blitted;
    int loaded = 0;
};

void report (benchmark::State& state, const std::vector<double>& times, double cold)
{
    tpbench::reportMedianMax (state, times);
    if (! times.empty())
        state.counters["cold_ms"] = cold;
}

void BM_FullChainRender (benchmark::State& state, const tpeditor::FamilyChain* family)
{
    FloorRig rig (*family);
    if (rig.loaded != (int) family->types.size())
    {
        state.SkipWithError ("the install folder lacks layouts of the chain");
        return;
    }
    const double cold = rig.coldRender();
    std::vector<double> times;
    if (tpbench::timeBlits (state, rig.blitted, times, [&] (int) { rig.thread->requestFullRedraw(); }))
    {
        report (state, times, cold);
        tpbench::saveSnapshot (std::string ("FullChainRender_") + family->name, rig.editor.getScreenBuffer (rig.editor.getFrontIndex()));
    }
}

void BM_KnobDragToPixels (benchmark::State& state, const tpeditor::FamilyChain* family)
{
    FloorRig rig (*family);
    if (rig.loaded != (int) family->types.size())
    {
        state.SkipWithError ("the install folder lacks layouts of the chain");
        return;
    }
    const double cold = rig.coldRender();
    std::vector<double> times;
    if (tpbench::timeKnobDrags (state, rig.chain, *rig.thread, rig.blitted, times))
        report (state, times, cold);
}

const tpeditor::FamilyChain* familyNamed (const char* name)
{
    for (auto& f : tpeditor::familyChains())
        if (juce::String (f.name) == name)
            return &f;
    return nullptr;
}

#define TP_FLOOR_BENCH(fn, family)                                                        \
    BENCHMARK_CAPTURE (fn, family, familyNamed (#family))->Unit (benchmark::kMillisecond)  \
        ->UseManualTime()->Iterations (100)

TP_FLOOR_BENCH (BM_FullChainRender, R4);
TP_FLOOR_BENCH (BM_FullChainRender, R6);
TP_FLOOR_BENCH (BM_FullChainRender, R6v2);
TP_FLOOR_BENCH (BM_FullChainRender, R9);
TP_FLOOR_BENCH (BM_KnobDragToPixels, R4);
TP_FLOOR_BENCH (BM_KnobDragToPixels, R6);
TP_FLOOR_BENCH (BM_KnobDragToPixels, R6v2);
TP_FLOOR_BENCH (BM_KnobDragToPixels, R9);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
