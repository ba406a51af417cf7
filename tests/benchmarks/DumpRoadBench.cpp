// One R9 stored-patch dump through the whole road: edit buffer -> raw bits -> packing -> frame ->
// parse -> unpacking -> edit buffer. Goal: under 5 microseconds median, with no heap allocation
// per byte (the "allocs" counter reports heap allocations per dump).

#include "core/EditBuf.h"
#include "core/SysExMessages.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations { 0 };
}

void* operator new (std::size_t size)
{
    ++allocations;
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept                 { std::free (p); }
void operator delete (void* p, std::size_t) noexcept    { std::free (p); }

namespace
{
constexpr int r9 = 0x55;

T913::EditBuf makePatch()
{
    T913::EditBuf e;
    e.setGridSize (12, 11);
    for (int m = 0; m < 12; ++m)
        for (int p = 0; p < 11; ++p)
            e.grid[m][p] = (m * 131 + p * 17) & 0xFF;
    e.name = "Bench Road";
    return e;
}

/** Runs the road; `carry` turns the built frame into the view the parser reads. */
template <typename Carry>
void runRoad (benchmark::State& state, Carry&& carry)
{
    const auto source = makePatch();
    T913::EditBuf target;
    int slot = 0;
    long allocs = 0;

    for (auto _ : state)
    {
        const long before = allocations.load();
        const auto result = carry (T913::makePatchDumpFrame (r9, 296, source), target, slot);
        allocs += allocations.load() - before;
        benchmark::DoNotOptimize (result);
        benchmark::DoNotOptimize (target.grid[11][2]);
    }

    if (! (target.grid[10][8] == source.grid[10][8] && target.name == source.name && slot == 296))
        state.SkipWithError ("the dump did not come back whole");

    state.counters["allocs"] = benchmark::Counter ((double) allocs, benchmark::Counter::kAvgIterations);
}

void DumpRoad (benchmark::State& state)
{
    runRoad (state, [] (const T913::SysExFrame& frame, T913::EditBuf& target, int& slot) {
        return T913::parsePatchDumpFrame (T913::SysExView::ofFrame (frame), r9, target, slot);
    });
}

// The same road with the frame carried in a juce::MidiMessage, as the ports deliver it.
void DumpRoadThroughMidiMessage (benchmark::State& state)
{
    runRoad (state, [] (const T913::SysExFrame& frame, T913::EditBuf& target, int& slot) {
        const auto message = frame.toMidiMessage();
        return T913::parsePatchDumpFrame (T913::SysExView::of (message), r9, target, slot);
    });
}
} // namespace

BENCHMARK (DumpRoad)->Repetitions (9)->ReportAggregatesOnly (true);
BENCHMARK (DumpRoadThroughMidiMessage)->Repetitions (9)->ReportAggregatesOnly (true);

BENCHMARK_MAIN();
