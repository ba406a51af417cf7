// The chain-drawing thread per model family, on a full chain of the install folder's layouts and
// skins, editor 1500 x 146, image cache warm:
//   FullChainRender: a full redraw request until the flipped front buffer (goal: median < 16 ms);
//   KnobDragToPixels: one knob's mouseDrag until the flipped front buffer (goal: median < 8 ms).
// Timed by the thread's hook after each blit. Counters: median_ms, max_ms of the single renders
// and cold_ms, the first render of the chain with the image cache empty.
#include "core/base/AppPaths.h"
#include "platform/PlatformEnv.h"
#include "shell/imagecache/FlyWeight.h"
#include "tests/editor/ControlEvents.h"
#include "tests/editor/FloorChains.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
using namespace T913;
using Clock = std::chrono::steady_clock;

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

    /** Runs `post`, waits for the blit that follows; milliseconds, or -1 after 2 s. */
    template <typename Fn>
    double timeToBlit (Fn&& post)
    {
        blitted.reset();
        const auto start = Clock::now();
        post();
        if (! blitted.wait (2000))
            return -1.0;
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    const tpeditor::FamilyChain& family;
    FxChain chain;
    tpeditor::FakeFloorEditor editor { 1500, 146 };
    std::unique_ptr<FloorThread> thread;
    juce::WaitableEvent blitted;
    int loaded = 0;
};

void report (benchmark::State& state, std::vector<double> times, double cold)
{
    if (times.empty())
        return;
    std::sort (times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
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
    const double cold = rig.timeToBlit ([&] { rig.thread->requestFullRedraw(); });
    std::vector<double> times;
    for (auto _ : state)
    {
        const double ms = rig.timeToBlit ([&] { rig.thread->requestFullRedraw(); });
        if (ms < 0)
        {
            state.SkipWithError ("no blit came");
            return;
        }
        times.push_back (ms);
        state.SetIterationTime (ms / 1000.0);
    }
    report (state, times, cold);
}

void BM_KnobDragToPixels (benchmark::State& state, const tpeditor::FamilyChain* family)
{
    FloorRig rig (*family);
    if (rig.loaded != (int) family->types.size())
    {
        state.SkipWithError ("the install folder lacks layouts of the chain");
        return;
    }
    const double cold = rig.timeToBlit ([&] { rig.thread->requestFullRedraw(); });

    // The first knob of the chain, as the section editor hands it the mouse.
    TypeUI* unit = nullptr;
    CtrlBase* knob = nullptr;
    for (int i = 0; i < rig.chain.getCount() && knob == nullptr; ++i)
        if (auto* u = rig.chain.getItem (i))
            for (int c = 0; c < u->getNumControls() && knob == nullptr; ++c)
                if (u->getControl (c)->getKind() == CtrlBase::knob && u->getControl (c)->getMax() > 10)
                {
                    unit = u;
                    knob = u->getControl (c);
                }
    if (knob == nullptr)
    {
        state.SkipWithError ("no knob in the chain");
        return;
    }
    const auto centre = knob->getBounds().getCentre();
    knob->setValue (0);
    knob->mouseDown (tpeditor::mouseAt (centre.x, centre.y, tpeditor::kLeft));

    std::vector<double> times;
    int step = 0;
    for (auto _ : state)
    {
        const int y = centre.y - (++step % 40) - 1;     // a new value at every step
        const double ms = rig.timeToBlit ([&]
        {
            {
                const juce::ScopedLock hold (rig.chain.getUnitLock());
                knob->mouseDrag (tpeditor::mouseAt (centre.x, y, tpeditor::kLeft));
            }
            rig.thread->requestUnitRedraw (unit);
        });
        if (ms < 0)
        {
            state.SkipWithError ("no blit came");
            return;
        }
        times.push_back (ms);
        state.SetIterationTime (ms / 1000.0);
    }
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
