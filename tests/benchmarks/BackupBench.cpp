// The backup of a whole R9 memory (297 patches) from an emulated pedal that answers at once,
// with the program's own waits: goal under 2 s, that is under 5 ms of the editor's own per patch
// besides the fixed pause before the end. Runs the controller headless on a scratch home.
#include "controller/BackupProgressInfo.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "core/PatchSet.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_BackupOfR9Memory (benchmark::State& state)
{
    T913::EmulatedMidiPorts ports;
    T913::EmulatedPedalSet pedals (ports);
    auto* pedal = pedals.addPedal ("R9");

    T913::ControllerServices services;
    services.ports = &ports;
    T913::InstController controller ({}, services);
    pedal->waitUntilIdle (2000);

    for (auto _ : state)
    {
        T913::PatchSet set (T913::kModelR9);
        T913::BackupProgressInfo request;
        request.patchSet = &set;
        if (controller.command (T913::kStartBackup, 0, 0, 0, &request) != 1)
            state.SkipWithError ("the backup failed");
    }
    state.counters["patches"] = pedal->getPatchCount();
}
BENCHMARK (BM_BackupOfR9Memory)->Unit (benchmark::kMillisecond)->MinTime (3.0)->UseRealTime();
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
