// What an emulated pedal costs the program's start before its window: making the pedal, whose
// memory is built from the install folder's catalogue and layouts (the build tree's).
#include "base/AppPaths.h"
#include "emulator/EmulatedPedals.h"
#include "platform/PlatformEnv.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void BM_MakeEmulatedPedal (benchmark::State& state, const char* model)
{
    ::setenv (T913::platform::kInstallDirVariable, TP_BUILD_INSTALL_DIR, 1);
    T913::AppPaths::resetInstallFolderCache();

    for (auto _ : state)
    {
        auto pedal = T913::createEmulatedPedal (model);
        benchmark::DoNotOptimize (pedal.get());
        if (pedal->getPatch (1) == pedal->getPatch (2))
            state.SkipWithError ("two slots alike");
    }
}
BENCHMARK_CAPTURE (BM_MakeEmulatedPedal, R4Ko, "R4Ko")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MakeEmulatedPedal, R6, "R6")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MakeEmulatedPedal, L6, "L6")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MakeEmulatedPedal, R9, "R9")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MakeEmulatedPedal, R6v2, "R6v2")->Unit (benchmark::kMillisecond);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
