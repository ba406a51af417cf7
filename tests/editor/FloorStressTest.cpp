// Drawing while the message thread drags controls, scrolls, hit-tests, paints and replaces
// units, as a tab does. Meant to run clean under the ThreadSanitizer build (TWEAKPASS_SANITIZE=thread, ./dev.sh sanitize thread).
#include "ControlEvents.h"
#include "FloorFixture.h"

#include "base/Timeouts.h"
#include "editor/FloorThreadR6.h"

#include <gtest/gtest.h>

namespace
{
using namespace T913;
using tpeditor::kLeft;
using tpeditor::mouseAt;

TEST (FloorStress, DrawingWhileControlsMoveAndUnitsAreReplaced)
{
    ScopedTimeouts timeouts;
    timeouts->chainIdleMs = 1;
    tpeditor::FakeFloorEditor editor (1200, 146);
    editor.rightToLeft = true;
    FxChain chain;
    for (int i = 0; i < 6; ++i)
        tpeditor::appendUnit (chain, 120 + 10 * i);

    FloorThreadR6 thread (&editor, &chain);
    std::atomic<int> blits { 0 };
    thread.onBlitted = [&blits] { ++blits; };
    thread.setHighlightMask (0b101);
    thread.requestFullRedraw();

    juce::Image shown (juce::Image::RGB, 1200, 146, true);
    int replaced = 0;
    for (int step = 1; step <= 400; ++step)
    {
        const int entry = step % 6;
        {
            // The tab handles the mouse over units under the unit lock.
            const juce::ScopedLock hold (chain.getUnitLock());
            if (auto* unit = chain.getItem (entry))
                if (auto* knob = unit->getControl (0))
                {
                    const auto c = knob->getBounds().getCentre();
                    knob->mouseDown (mouseAt (c.x, c.y, kLeft));
                    knob->mouseDrag (mouseAt (c.x, c.y - (step % 50), kLeft));
                    knob->mouseUp (mouseAt (c.x, c.y - (step % 50), kLeft));
                }
        }
        // The unit lock is released by now, but the pointer stays good: units are replaced only
        // further down in this same loop.
        thread.requestUnitRedraw (chain.getItem (entry));

        // Steps 25, 50 and so on up to 400 replace a unit, 16 times in all. Since 25 % 6 is 1, the
        // entry moves on by one each time, so every position gets its turn.
        if (step % 25 == 0)
        {
            auto* unit = tpeditor::makeUnit (100 + step % 60, "FL_New");
            chain.setItem (entry, unit, std::make_unique<FxState> (*unit->getLibrary()));
            ++replaced;
            // The new unit can have another width, 125 instead of 130 at step 25, which moves the
            // units next to it, so redrawing one unit would not be enough.
            thread.requestFullRedraw();
        }
        if (step % 7 == 0)
            thread.setViewPosition (step % 400, 0);
        if (step % 5 == 0)
        {
            FloorHit hit;
            thread.hitTest (200 + step % 800, 80, hit);
        }
        if (step % 3 == 0)
        {
            juce::Graphics g (shown);
            thread.paintFront (g, shown.getBounds());
        }
        // Three steps in four only yield; the fourth sleeps 1 ms, which gives the drawing thread
        // time to reach the blit count asked for below.
        juce::Thread::sleep (step % 4 == 0 ? 1 : 0);
    }
    // Has to come before the scope ends: blits is declared after the thread and so destroyed
    // before it, while the thread's callback still refers to it.
    thread.stopDrawing();
    EXPECT_GT (blits.load(), 10);
    EXPECT_EQ (replaced, 16);
}
} // namespace
