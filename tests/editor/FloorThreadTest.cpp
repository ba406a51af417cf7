// The chain-drawing thread: request coalescing, the layouts of the families, highlight bars,
// scrolling, point conversions, hit tests, blits, restarts and deletion while drawing.
#include "ControlEvents.h"
#include "FloorFixture.h"

#include "base/Timeouts.h"
#include "editor/FloorThreadR4.h"
#include "editor/FloorThreadR6.h"
#include "editor/FloorThreadR6v2.h"
#include "editor/FloorThreadR9.h"
#include "editor/Knob.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <utility>

namespace
{
using namespace T913;
using tpeditor::appendUnit;
using tpeditor::FakeFloorEditor;

bool waitFor (const std::function<bool()>& done, int ms = 3000)
{
    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms; juce::Time::getMillisecondCounter() < end;)
    {
        if (done())
            return true;
        juce::Thread::sleep (2);
    }
    return done();
}

class Floor : public ::testing::Test
{
protected:
    ScopedTimeouts timeouts;
    FakeFloorEditor editor { 1500, 146 };
    FxChain chain;
};

//==============================================================================
TEST_F (Floor, RequestsCoalesceButTheHeadStays)
{
    FloorThreadR4 thread (&editor, &chain);
    thread.stopDrawing();                  // the queue alone, nobody taking from it
    auto* u = reinterpret_cast<TypeUI*> (0x10);
    auto* v = reinterpret_cast<TypeUI*> (0x20);
    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 0, nullptr }));
    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, u }));
    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, v }));

    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, u }));
    auto q = thread.getQueue();
    ASSERT_EQ (q.size(), 3);
    EXPECT_EQ (q[0].kind, 0);
    EXPECT_EQ (q[1].unit, v);
    EXPECT_EQ (q[2].unit, u);

    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 0, nullptr }));
    q = thread.getQueue();
    ASSERT_EQ (q.size(), 2);
    EXPECT_EQ (q[0].kind, 0);
    EXPECT_EQ (q[1].kind, 0);

    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 2, nullptr }));
    thread.postRequest (nullptr);
    EXPECT_EQ (thread.getQueueSize(), 2);

    // A unit request at the head stays even when a full redraw comes.
    thread.clearQueue();
    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 1, u }));
    thread.postRequest (std::make_unique<FloorRequest> (FloorRequest { 0, nullptr }));
    EXPECT_EQ (thread.getQueueSize(), 2);
}

//==============================================================================
TEST_F (Floor, AnEmptyR4ChainIs95WideAndAnEmptyR6ChainFillsTheView)
{
    FloorThreadR4 r4 (&editor, &chain);
    r4.drawAll();
    EXPECT_EQ (r4.getContentArea().getWidth(), 95);
    EXPECT_EQ (r4.getFloorImageBounds(), juce::Rectangle<int> (0, 0, 95, 146));
    EXPECT_EQ (r4.getVisibleArea(), juce::Rectangle<int> (62, 0, 1500, 146));
    EXPECT_EQ (r4.getMinimumViewX(), 62);

    FloorThreadR6 r6 (&editor, &chain);
    r6.drawAll();
    EXPECT_EQ (r6.getContentArea().getWidth(), 95);
    EXPECT_EQ (r6.getFloorImageBounds().getWidth(), 1500);
}

TEST_F (Floor, R4UnitsLineUpFrom95AndSpecialEntriesDoNotAdvance)
{
    appendUnit (chain, 100);
    appendUnit (chain, 120);
    appendUnit (chain, 60, 4);
    appendUnit (chain, 80, 5);
    appendUnit (chain, 90);
    FloorThreadR4 thread (&editor, &chain);
    thread.drawAll();

    // Each unit's first input jack (at x 4 of the panel) lands on the running x, row y 31.
    EXPECT_EQ (chain.getItem (0)->getBounds().getPosition(), juce::Point<int> (91, 31));
    EXPECT_EQ (chain.getItem (1)->getBounds().getX(), 95 + 116 - 4);
    EXPECT_EQ (chain.getItem (2)->getBounds().getX(), 95 + 116 + 136 - 4);
    EXPECT_EQ (chain.getItem (3)->getBounds().getX(), 95 + 116 + 136 - 4);
    EXPECT_EQ (chain.getItem (4)->getBounds().getX(), 95 + 116 + 136 - 4);
    EXPECT_EQ (thread.getContentArea().getWidth(), 95 + 116 + 136 + 76 + 106);   // role 5 left out
    EXPECT_EQ (thread.contentStart (chain), 16 + 116 + 136 + 106);
}

TEST_F (Floor, R6RightToLeftPlacesTheFirstUnitAtTheRightEnd)
{
    editor.rightToLeft = true;
    for (int i = 0; i < 3; ++i)
        appendUnit (chain, 100);
    FloorThreadR6 thread (&editor, &chain);
    thread.drawAll();
    const int imageWidth = thread.getFloorImageBounds().getWidth();
    EXPECT_EQ (imageWidth, 1500);
    EXPECT_EQ (chain.getItem (0)->getBounds().getX(), imageWidth - 116 - 4);
    EXPECT_EQ (chain.getItem (1)->getBounds().getX(), imageWidth - 232 - 4);
    EXPECT_EQ (chain.getItem (2)->getBounds().getX(), imageWidth - 348 - 4);

    editor.rightToLeft = false;
    thread.drawAll();
    EXPECT_EQ (chain.getItem (0)->getBounds().getX(), 91);
}

/** A reversed chain whose unit became narrower (three 300-px units, then the last one 100 px):
    every unit lies where the view can scroll, and at the far end the view shows the first unit
    whole. */
TEST_F (Floor, R6RightToLeftChainThatNarrowsStaysWithinTheScroll)
{
    editor.rightToLeft = true;
    editor.width = 500;
    for (int i = 0; i < 3; ++i)
        appendUnit (chain, 300);
    FloorThreadR6 thread (&editor, &chain);
    thread.drawAll();
    auto* narrow = tpeditor::makeUnit (100);
    chain.setItem (2, narrow, std::make_unique<FxState> (*narrow->getLibrary()));
    thread.drawAll();

    ASSERT_EQ (thread.getContentArea().getWidth(), FloorThread::startX + 2 * 316 + 116);
    thread.setViewPosition (100000, 0);
    const auto view = thread.getVisibleArea();
    for (int i = 0; i < 3; ++i)
    {
        const auto b = chain.getItem (i)->getBounds();
        EXPECT_GE (b.getX(), 0) << "unit " << i;
        EXPECT_LE (b.getRight(), view.getRight()) << "unit " << i << " lies past the furthest view";
    }
    EXPECT_GE (chain.getItem (0)->getBounds().getX(), view.getX());
    EXPECT_GT (chain.getItem (1)->getBounds().getX(), chain.getItem (2)->getBounds().getRight());
}

//==============================================================================
struct HighlightCase
{
    const char* name;
    int family;             // 0 R6, 1 R6v2, 2 R9
    int units;
    juce::uint32 mask;
    std::vector<int> lit;
};

void PrintTo (const HighlightCase& c, std::ostream* os) { *os << c.name; }

class Highlights : public Floor, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P (Highlights, FollowTheMaskWithinTheFamilysUnits)
{
    const auto& c = GetParam();
    editor.width = 3000;
    for (int i = 0; i < c.units; ++i)
        appendUnit (chain, 130);
    std::unique_ptr<FloorThreadR6> thread;
    if (c.family == 0)      thread = std::make_unique<FloorThreadR6> (&editor, &chain);
    else if (c.family == 1) thread = std::make_unique<FloorThreadR6v2> (&editor, &chain);
    else                    thread = std::make_unique<FloorThreadR9> (&editor, &chain);
    thread->setHighlightMask (c.mask);
    thread->drawAll();
    const auto floor = thread->copyFloorImage();
    for (int i = 0; i < c.units; ++i)
    {
        const auto b = chain.getItem (i)->getBounds();
        const bool lit = std::find (c.lit.begin(), c.lit.end(), i) != c.lit.end();
        EXPECT_EQ (floor.getPixelAt (b.getCentreX(), 37).getAlpha() > 200, lit) << "unit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Families, Highlights, ::testing::Values (
    HighlightCase { "r6_101", 0, 4, 0b101, { 0, 2 } },
    HighlightCase { "r6_ignores_bit_3", 0, 4, 0b1000, {} },
    HighlightCase { "r6v2_bit_5_lit_bit_6_not", 1, 7, 0b1100000, { 5 } },
    HighlightCase { "r9_bit_8_lit_bit_9_not", 2, 10, 0b1100000001, { 0, 8 } },
    HighlightCase { "none_without_mask", 2, 3, 0, {} }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (Floor, ScrollingStopsAt62AndAtTheContentEndPlus95)
{
    for (int i = 0; i < 10; ++i)
        appendUnit (chain, 200);
    FloorThreadR4 thread (&editor, &chain);
    thread.drawAll();
    const int w = thread.getContentArea().getWidth();
    ASSERT_EQ (w, 95 + 10 * 216);

    thread.setViewPosition (100000, 50);
    EXPECT_EQ (thread.getVisibleArea().getX(), w + 95 - 1500);
    EXPECT_EQ (thread.getVisibleArea().getY(), 0);
    EXPECT_TRUE (thread.canScrollLeft());
    thread.setViewPosition (-500, 0);
    EXPECT_EQ (thread.getVisibleArea().getX(), 62);
    EXPECT_TRUE (thread.isAtLeftEnd());
    EXPECT_FALSE (thread.canScrollLeft());
    thread.setViewPosition (300, 0);
    EXPECT_EQ (thread.getVisibleArea().getX(), 300);
    thread.scrollToStart();
    EXPECT_EQ (thread.getVisibleArea().getX(), 62);
}

TEST_F (Floor, AShortChainStaysAtTheMinimumView)
{
    appendUnit (chain, 200);
    FloorThreadR4 thread (&editor, &chain);
    thread.drawAll();
    EXPECT_TRUE (thread.contentFitsView());
    thread.setViewPosition (500, 0);
    EXPECT_EQ (thread.getVisibleArea().getX(), 62);
    EXPECT_TRUE (thread.viewPastContentEnd());

    // A resize re-fits the view; a view wider than the content goes back to the left.
    editor.width = 750;
    thread.updateVisibleArea();
    EXPECT_EQ (thread.getVisibleArea().getWidth(), 750);
    EXPECT_EQ (thread.getVisibleArea().getX(), 0);
}

TEST_F (Floor, PointsConvertBetweenEditorAndFloor)
{
    FloorThreadR4 thread (&editor, &chain);
    thread.drawAll();
    EXPECT_EQ (thread.editorToFloor ({ 10, 10 }), juce::Point<int> (72, 10));
    EXPECT_EQ (thread.floorToEditor ({ 72, 10 }), juce::Point<int> (10, 10));

    editor.width = 750;        // the same view shown at half the size
    editor.height = 73;
    EXPECT_EQ (thread.editorToFloor ({ 10, 10 }), juce::Point<int> (82, 20));
    EXPECT_EQ (thread.floorToEditor ({ 82, 20 }), juce::Point<int> (10, 10));

    FloorThreadR4 alone (nullptr, &chain);     // no editor: 1920 x 212
    alone.drawAll();
    EXPECT_EQ (alone.getVisibleArea(), juce::Rectangle<int> (62, 0, 653, 146));
    EXPECT_EQ (alone.editorToFloor ({ 1920, 212 }), juce::Point<int> (62 + 653, 146));
}

/** The drawing thread's own lock, for the test that holds it as the thread does. */
class HeldFloor : public FloorThreadR4
{
public:
    using FloorThreadR4::FloorThreadR4;
    juce::CriticalSection& getDrawingLock() { return drawingLock; }
};

// A mouse handler holds the unit lock and asks where the view lies, while the drawing thread
// holds the drawing lock and waits for the unit lock: the view's questions must not wait for
// the drawing lock, or the two wait for each other for ever.
TEST_F (Floor, TheViewAnswersInsideTheUnitLockWhileTheThreadHoldsTheDrawingLock)
{
    appendUnit (chain, 200);
    HeldFloor thread (&editor, &chain);
    thread.drawAll();

    const std::pair<const char*, std::function<void()>> questions[] = {
        { "getVisibleArea", [&] { thread.getVisibleArea(); } },
        { "getContentArea", [&] { thread.getContentArea(); } },
        { "editorToFloor", [&] { thread.editorToFloor ({ 10, 10 }); } },
        { "floorToEditor", [&] { thread.floorToEditor ({ 72, 10 }); } },
        { "contentFitsView", [&] { thread.contentFitsView(); } },
        { "viewPastContentEnd", [&] { thread.viewPastContentEnd(); } },
        { "canScrollLeft", [&] { thread.canScrollLeft(); } },
        { "isAtLeftEnd", [&] { thread.isAtLeftEnd(); } },
        { "isAtRightEnd", [&] { thread.isAtRightEnd(); } },
    };

    for (auto& [name, ask] : questions)
    {
        juce::WaitableEvent drawingHeld, asked;
        chain.getUnitLock().enter();
        // As the drawing thread does: the drawing lock held while it waits for the unit lock
        // (here until the question is answered, or two seconds, so that a test of the fault ends).
        std::thread drawer ([&]
        {
            const juce::ScopedLock holdDrawing (thread.getDrawingLock());
            drawingHeld.signal();
            asked.wait (2000);
        });
        ASSERT_TRUE (drawingHeld.wait (5000));
        const auto t0 = juce::Time::getMillisecondCounter();
        ask();
        const auto took = (int) (juce::Time::getMillisecondCounter() - t0);
        asked.signal();
        chain.getUnitLock().exit();
        drawer.join();
        EXPECT_LT (took, 500) << name << " waited for the drawing lock";
    }
}

struct HitCase
{
    const char* name;
    int dx, dy;           // from the second unit's top-left
    int kind;
    int unitNumber;
};

void PrintTo (const HitCase& c, std::ostream* os) { *os << c.name; }

class FloorHits : public Floor, public ::testing::WithParamInterface<HitCase> {};

TEST_P (FloorHits, NameWhatLiesAtAPoint)
{
    const auto& c = GetParam();
    appendUnit (chain, 150);
    appendUnit (chain, 150);
    FloorThreadR4 thread (&editor, &chain);
    thread.drawAll();
    const auto origin = chain.getItem (1)->getBounds().getPosition();
    FloorHit hit;
    thread.hitTest (origin.x + c.dx, origin.y + c.dy, hit);
    EXPECT_EQ (hit.kind, c.kind);
    EXPECT_EQ (hit.unitNumber, c.unitNumber);
    EXPECT_EQ (hit.ctrl != nullptr, c.kind == FloorHit::control);
}

INSTANTIATE_TEST_SUITE_P (Points, FloorHits, ::testing::Values (
    HitCase { "knob", 40, 80, 2, 2 },
    HitCase { "type_change_area", 20, 120, 4, 2 },
    HitCase { "plain_unit", 100, 20, 1, 2 },
    HitCase { "between_units", -10, 20, 0, 0 },
    HitCase { "first_unit", -60, 20, 1, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Floor, AChainNotYetLaidOutHitsNothing)
{
    appendUnit (chain, 150);
    FloorThreadR4 thread (&editor, &chain);
    FloorHit hit;
    thread.hitTest (20, 20, hit);
    EXPECT_EQ (hit.kind, 0);
}

//==============================================================================
TEST_F (Floor, TheThreadDrawsBlitsAndFlipsTheFrontBuffer)
{
    appendUnit (chain, 150);
    FloorThreadR4 thread (&editor, &chain);
    std::atomic<int> blits { 0 };
    thread.onBlitted = [&blits] { ++blits; };
    thread.requestFullRedraw();
    ASSERT_TRUE (waitFor ([&] { return blits.load() == 1; }));
    EXPECT_EQ (editor.getFrontIndex(), 0);
    // The editor itself is told, to repaint the new front buffer.
    EXPECT_TRUE (waitFor ([&] { return editor.blitsTold.load() == 1; }));
    EXPECT_EQ (editor.buffers[0].getBounds(), juce::Rectangle<int> (0, 0, 1500, 146));

    // A unit redraw after a knob change: the next buffer shows it.
    auto* knob = chain.getItem (0)->getControl (0);
    knob->setValue (100);
    thread.requestUnitRedraw (chain.getItem (0));
    ASSERT_TRUE (waitFor ([&] { return blits.load() == 2; }));
    EXPECT_EQ (editor.getFrontIndex(), 1);
    EXPECT_EQ (knob->getPaintedFrame(), 48);

    // A resize marks the buffers for renewal: the next blit makes them at the new size.
    {
        const juce::ScopedLock hold (thread.getBlitLock());
        editor.width = 800;
        editor.front = -1;
    }
    thread.updateVisibleArea();
    EXPECT_EQ (editor.buffers[0].getWidth(), 800);
    EXPECT_EQ (editor.getFrontIndex(), 0);

    juce::Image shown (juce::Image::RGB, 800, 146, true);
    juce::Graphics g (shown);
    thread.paintFront (g, { 0, 0, 800, 146 });
    EXPECT_NE (shown.getPixelAt (400, 70), juce::Colour (0xff000000));   // the floor texture
}

TEST_F (Floor, RestartAndDeletionWhileDrawingEndCleanly)
{
    for (int i = 0; i < 12; ++i)
        appendUnit (chain, 200);
    {
        FloorThreadR6v2 idle (&editor, &chain);   // deleted before its loop may start
    }
    auto thread = std::make_unique<FloorThreadR9> (&editor, &chain);
    std::atomic<int> blits { 0 };
    thread->onBlitted = [&blits] { ++blits; };
    for (int i = 0; i < 20; ++i)
        thread->requestFullRedraw();
    thread->restart();
    EXPECT_TRUE (waitFor ([&] { return blits.load() >= 1; }));
    for (int i = 0; i < 20; ++i)
    {
        thread->requestFullRedraw();
        thread->requestUnitRedraw (chain.getItem (i % 12));
    }
    thread.reset();                        // joined while it may still be drawing
    SUCCEED();
}
} // namespace
