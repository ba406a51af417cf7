#pragma once
// The steps the chain-drawing benchmarks share: a wait for the drawing thread's next blit, the
// timed loop of blits and the knob drag through a chain.
#include "editor/CtrlBase.h"
#include "editor/FloorThread.h"
#include "editor/FxChain.h"
#include "editor/TypeUI.h"
#include "tests/editor/ControlEvents.h"

#include "BenchCounters.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <vector>

namespace tpbench
{
/** Runs `post`, waits for the blit that follows; milliseconds, or -1 after 2 s. */
template <typename Fn>
double timeToBlit (juce::WaitableEvent& blitted, Fn&& post)
{
    blitted.reset();
    const auto start = Clock::now();
    post();
    if (! blitted.wait (2000))
        return -1.0;
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** One iteration per state step: `post (step)` (step counts from 1) until the next blit, each
    time kept in `times` and given to the state. False, with the state's error, when a blit
    did not come. */
template <typename Fn>
bool timeBlits (benchmark::State& state, juce::WaitableEvent& blitted, std::vector<double>& times, Fn&& post)
{
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        const double ms = timeToBlit (blitted, [&] { post (step); });
        if (ms < 0)
        {
            state.SkipWithError ("no blit came");
            return false;
        }
        recordIteration (state, times, ms);
    }
    return true;
}

/** The first knob of the chain with more than ten steps, as the section editor hands it the
    mouse, dragged to a new value at every step, each drag until the blit of its unit. False,
    with the state's error, when the chain has no such knob or a blit did not come. */
inline bool timeKnobDrags (benchmark::State& state, T913::FxChain& chain, T913::FloorThread& thread,
                           juce::WaitableEvent& blitted, std::vector<double>& times)
{
    using namespace T913;
    TypeUI* unit = nullptr;
    CtrlBase* knob = nullptr;
    for (int i = 0; i < chain.getCount() && knob == nullptr; ++i)
        if (auto* u = chain.getItem (i))
            for (int c = 0; c < u->getNumControls() && knob == nullptr; ++c)
                if (u->getControl (c)->getKind() == CtrlBase::knob && u->getControl (c)->getMax() > 10)
                {
                    unit = u;
                    knob = u->getControl (c);
                }
    if (knob == nullptr)
    {
        state.SkipWithError ("no knob in the chain");
        return false;
    }
    const auto centre = knob->getBounds().getCentre();
    knob->setValue (0);
    knob->mouseDown (tpeditor::mouseAt (centre.x, centre.y, tpeditor::kLeft));

    return timeBlits (state, blitted, times, [&] (int step)
    {
        const int y = centre.y - (step % 40) - 1;     // a new value at every step
        {
            const juce::ScopedLock hold (chain.getUnitLock());
            knob->mouseDrag (tpeditor::mouseAt (centre.x, y, tpeditor::kLeft));
        }
        thread.requestUnitRedraw (unit);
    });
}
} // namespace tpbench
