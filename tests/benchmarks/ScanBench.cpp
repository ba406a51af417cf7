// The device scan of four emulated pedals that answer at once, against the scan's own waits
// (a 20 ms poll, 5,000 ms per silent output). Runs the controller headless on a scratch home.
#include "controller/InstController.h"
#include "base/AppPaths.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
void BM_ScanFourEmulatedPedals (benchmark::State& state)
{
    T913::EmulatedMidiPorts ports;
    T913::EmulatedPedalSet pedals (ports);
    for (auto* model : { "R9", "R6", "R6v2", "L6" })
        pedals.addPedal (model);

    T913::ControllerServices services;
    services.ports = &ports;
    T913::InstController controller ({}, services);

    for (auto _ : state)
    {
        controller.rescanPorts();
        if (controller.getCurrentDataManager()->getNumConnections() != 4)
            state.SkipWithError ("not every pedal was found");
    }
}
BENCHMARK (BM_ScanFourEmulatedPedals)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
