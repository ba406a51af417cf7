// A parameter edit from controller's `kSendParam` to its bytes arriving at the emulated pedal's input
// (the pedal's frame log records them on the sending thread). Goal: under 1 ms median. Runs the
// controller headless on a scratch home.
#include "controller/ChangeRecord.h"
#include "controller/InstController.h"
#include "base/ControllerCommands.h"
#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
void BM_ParamEditToPedalInput (benchmark::State& state, const char* model)
{
    T913::EmulatedMidiPorts ports;
    T913::EmulatedPedalSet pedals (ports);
    auto* pedal = pedals.addPedal (model);

    T913::ControllerServices services;
    services.ports = &ports;
    T913::InstController controller ({}, services);
    if (controller.command (T913::kAnyDeviceConnected, 0, 0, 0, nullptr) != -1)
    {
        state.SkipWithError ("the pedal was not found");
        return;
    }

    pedal->waitUntilIdle (2000);
    pedal->getFrameLog().clear();

    T913::ChangeRecord record { 1, 2, 0 };
    int sent = 0;
    for (auto _ : state)
    {
        record.value = (juce::uint16) (sent++ & 0x7F);
        controller.command (T913::kSendParam, 0, 0, 0, &record);
    }

    pedal->waitUntilIdle (5000);
    const auto lines = pedal->getFrameLog().getLines();
    bool arrived = false;
    for (auto& line : lines)
        arrived = arrived || line.contains (" in F0 ");
    if (! arrived)
        state.SkipWithError ("no parameter frame reached the pedal");
}
BENCHMARK_CAPTURE (BM_ParamEditToPedalInput, R6, "R6")->Unit (benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (BM_ParamEditToPedalInput, R4_8Ko, "R4.8Ko")->Unit (benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions (5)->ReportAggregatesOnly (true);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
