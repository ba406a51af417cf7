// The R9 chain as the R9 tab builds it: the controller headless on an emulated R9 whose patch
// holds nine effects (one a pedal type), the chain rebuilt from the edit buffer the controller
// fetched, drawn by the R9 drawing thread on the build tree's install folder, editor 1500 x 146:
//   R9ChainFullRender: a full redraw request until the flipped front buffer (goal: median < 16 ms);
//   R9ChainKnobDrag: one knob's mouseDrag until the flipped front buffer (goal: median < 8 ms).
// Counters: median_ms, max_ms, and rebuild_ms, the chain's rebuild from the edit buffer.
#include "core/EditBuf.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "controller/InstController.h"
#include "editor/FloorThreadR9.h"
#include "editor/FxChainR9.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"
#include "platform/PlatformEnv.h"
#include "tests/editor/FloorFixture.h"

#include "BenchMain.h"
#include "BenchSnapshot.h"
#include "FloorBenchSteps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
using namespace T913;
using tpbench::Clock;

struct RightToLeftEditor : FxChainR9Editor
{
    bool isChainOrderReversed() override   { return false; }
    FloorThread* getFloorThread() override { return thread; }
    FloorThread* thread = nullptr;
};

/** Controller, pedal, chain and drawing thread; `ready` false when the pedal or its patch did
    not arrive. */
struct R9Rig
{
    R9Rig()
    {
        ::setenv (platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
        AppPaths::resetInstallFolderCache();
        pedal = pedals.addPedal ("R9");
        auto patch = pedal->getEditBuf();
        const int effects[9] = { 2, 8, 10, 161, 18, 19, 22, 32, 37 };
        for (int u = 0; u < 9; ++u)
        {
            patch.grid[u][0] = 1;
            patch.grid[u][1] = effects[u];
        }
        patch.grid[9][5] = 0x12;
        patch.grid[10][2] = 0x72;
        patch.grid[10][5] = 0xA0;
        patch.grid[10][8] = 0b1000;
        pedal->setEditBuf (patch);

        services.ports = &ports;
        controller = std::make_unique<InstController> (juce::String(), services);
        if (controller->command (kAnyDeviceConnected, 0, 0, 0, nullptr) != -1)
            return;
        controller->command (kRequestEditBuf, 0, 0, 0, nullptr);
        chain = std::make_unique<FxChainR9> (controller.get(), &editor);
        for (int i = 0; i < 200 && ! ready; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            auto* buffer = chain->currentEditBuf();
            ready = buffer != nullptr && buffer->getCell (3, 1) == 161;
        }
        if (! ready)
            return;

        view.rightToLeft = true;
        thread = std::make_unique<FloorThreadR9> (&view, chain.get());
        editor.thread = thread.get();
        thread->stopDrawing();
        const auto start = Clock::now();
        chain->rebuild();
        rebuildMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        ready = chain->getPedalLibrary() != nullptr;
        thread->onBlitted = [this] { blitted.signal(); };
        thread->restart();
        blitted.wait (2000);
    }

    ~R9Rig()
    {
        editor.thread = nullptr;
        thread.reset();
        chain.reset();
        controller.reset();
    }

    EmulatedMidiPorts ports;
    EmulatedPedalSet pedals { ports };
    EmulatedPedal* pedal = nullptr;
    ControllerServices services;
    std::unique_ptr<InstController> controller;
    RightToLeftEditor editor;
    std::unique_ptr<FxChainR9> chain;
    tpeditor::FakeFloorEditor view { 1500, 146 };
    std::unique_ptr<FloorThreadR9> thread;
    juce::WaitableEvent blitted;
    double rebuildMs = 0;
    bool ready = false;
};

void report (benchmark::State& state, const std::vector<double>& times, double rebuildMs)
{
    tpbench::reportMedianMax (state, times);
    if (! times.empty())
        state.counters["rebuild_ms"] = rebuildMs;
}

/** `run (rig, times)` on a fresh rig whose patch arrived; the counters when it ran through. */
template <typename Fn>
void timeOnRig (benchmark::State& state, Fn&& run)
{
    R9Rig rig;
    if (! rig.ready)
    {
        state.SkipWithError ("the emulated R9's patch did not reach the chain");
        return;
    }
    std::vector<double> times;
    if (run (rig, times))
        report (state, times, rig.rebuildMs);
}

void BM_R9ChainFullRender (benchmark::State& state)
{
    timeOnRig (state, [&] (R9Rig& rig, std::vector<double>& times)
    {
        const bool ran = tpbench::timeBlits (state, rig.blitted, times, [&] (int) { rig.thread->requestFullRedraw(); });
        if (ran)
            tpbench::saveSnapshot ("R9ChainFullRender", rig.view.getScreenBuffer (rig.view.getFrontIndex()));
        return ran;
    });
}

void BM_R9ChainKnobDrag (benchmark::State& state)
{
    timeOnRig (state, [&] (R9Rig& rig, std::vector<double>& times)
    {
        return tpbench::timeKnobDrags (state, *rig.chain, *rig.thread, rig.blitted, times);
    });
}

BENCHMARK (BM_R9ChainFullRender)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (100);
BENCHMARK (BM_R9ChainKnobDrag)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (100);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
