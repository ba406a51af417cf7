// The R4 family's section editor on a real controller and emulated pedals (R4Ko and R4.8Pa): the
// mouse road, the R4 press and release rules and the pedal's own changes reaching the screen.
// After every edit the pedal's edit buffer equals the editor's. PNGs in build/screenshots/.
#include "SectionEditorR4Fixture.h"

#include "editor/EditorContainerFactory.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionTotalR4.h"
#include "editor/TimeInputBtn.h"
#include "editor/TypeChgBackground.h"
#include "editor/TypeChgComponent.h"

#include <thread>

namespace
{
using namespace T913;
using tpr4::EditorFixture;
using tpr4::Target;

//==============================================================================
TEST_P (EditorFixture, KnobDragSendsEachValueAndTheBuffersAgree)
{
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    const int before = target.control->getValue();

    // The press only arms the drag; the value changes come from the moves that follow. The armed
    // state is therefore checked between the press and the first move.
    press (target.point);
    EXPECT_TRUE (editor->isControlDragArmed());
    // Ten moves from 4 to 40 pixels upwards, each measured from the same press point, take the
    // knob through intermediate values instead of one jump.
    for (int dy = 4; dy <= 40; dy += 4)
        drag (target.point, target.point.translated (0, -dy));
    release (target.point.translated (0, -40));

    EXPECT_GT (target.control->getValue(), before);
    const auto sent = sentParamFrames();
    // Two frames are the least that prove intermediate values go out and not just the final one.
    // The exact number is left open, since it depends on how many steps of the knob the 40 pixels
    // cover.
    EXPECT_GE (sent.size(), 2) << "one frame per changed value";
    expectBuffersAgree();
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    EXPECT_EQ (editor->getHitRecord().ctrl, nullptr);
}

TEST_P (EditorFixture, WheelScrollsOnlyHorizontally)
{
    // The view is moved off the left end first, because the second step below has to shift it 10
    // pixels back.
    editor->scrollBy (300);
    const int start = viewX();
    // `moved` is the expected shift of the view. The numbers fit -20 pixels per unit of horizontal
    // wheel: 0.5 gives -10 and -0.25 gives 5, while 0.04 would give -0.8, less than a pixel, and
    // leaves the view where it is. The first step has vertical movement alone and must give 0.
    struct Step { float dx, dy; int moved; };
    for (auto s : { Step { 0.0f, 0.5f, 0 }, Step { 0.5f, 0.0f, -10 }, Step { -0.25f, 0.0f, 5 }, Step { 0.04f, 0.0f, 0 } })
    {
        const int x0 = viewX();
        juce::MouseWheelDetails wheel { s.dx, s.dy, false, false, false };
        editor->mouseWheelMove (eventAt ({ 300, 60 }, 0), wheel);
        EXPECT_EQ (viewX() - x0, s.moved) << s.dx << "," << s.dy;
    }
    // The steps add up to 0 - 10 + 5 + 0 = -5, so no shift was lost or added between them.
    EXPECT_EQ (viewX(), start - 5);
}

TEST_P (EditorFixture, ArrowsStepAndShowAtTheEnds)
{
    // Leaving first puts both arrows into the hidden state, so what shows afterwards is the work
    // of mouseEnter and not left over from the setup.
    editor->mouseExit (eventAt ({ 300, -20 }, 0));
    EXPECT_FALSE (editor->getLeftButton().isVisible());
    EXPECT_FALSE (editor->getRightButton().isVisible());
    editor->mouseEnter (eventAt ({ 300, 60 }, 0));
    auto& left = editor->getLeftButton();
    auto& right = editor->getRightButton();
    // The view is at its left end here, so the left arrow stays hidden even with the mouse inside.
    EXPECT_FALSE (left.isVisible());
    EXPECT_TRUE (right.isVisible());
    const int start = viewX();

    editor->buttonClicked (&right);
    EXPECT_EQ (viewX(), start + SectionEditor::kScrollStep);
    EXPECT_TRUE (left.isVisible());
    editor->buttonClicked (&left);
    EXPECT_EQ (viewX(), start);
    EXPECT_FALSE (left.isVisible());

    // The loop stops on the very state under test. The limit of 100 clicks keeps a right arrow
    // that fails to hide from looping for ever, and the check below then fails instead.
    for (int i = 0; i < 100 && right.isVisible(); ++i)
        editor->buttonClicked (&right);
    EXPECT_FALSE (right.isVisible()) << "hidden at the right end";
    EXPECT_TRUE (left.isVisible());
    saveShot ("section_editor_r4_scrolled");
}

TEST_P (EditorFixture, HeldArrowRepeatsFrom700MsAndFasterFrom3s)
{
    editor->mouseEnter (eventAt ({ 300, 60 }, 0));
    auto& right = editor->getRightButton();
    ASSERT_TRUE (right.isVisible());
    // Setting the button state directly is enough to start the hold; the editor takes it up at
    // once, without messages being run, as the next check shows.
    right.setState (juce::Button::buttonDown);
    ASSERT_EQ (editor->getHeldButton(), &right);
    EXPECT_EQ (editor->getTimerInterval(), 100);

    std::vector<int> repeatTicks;
    // The timer callback is called by hand, so no real time has to pass: at 100 ms a tick, tick 7
    // stands for 700 ms and tick 30 for 3 s. Running messages inside this loop could let the real
    // timer add ticks and spoil the count.
    for (int tick = 1; tick <= 32; ++tick)
    {
        // The repeat counter is compared around each tick, which tells on which ticks a repeat
        // happened and not merely how many there were.
        const int before = editor->repeats;
        editor->timerCallback();
        if (editor->repeats != before)
            repeatTicks.push_back (tick);
        if (tick == 30)
        {
            EXPECT_EQ (editor->getTimerInterval(), 25) << "every 25 ms from 3 s";
        }
    }
    ASSERT_FALSE (repeatTicks.empty());
    EXPECT_EQ (repeatTicks[0], 7) << "700 ms";
    EXPECT_EQ (repeatTicks[1], 8) << "800 ms";
    right.setState (juce::Button::buttonNormal);
    EXPECT_EQ (editor->getHeldButton(), nullptr);
    // One more tick by hand after the release must leave the counter alone, even if a timer tick
    // was still due.
    const int released = editor->repeats;
    editor->timerCallback();
    EXPECT_EQ (editor->repeats, released) << "the release ends the repeat";
}

TEST_P (EditorFixture, EmptyFloorPansAndEdgesScroll)
{
    ASSERT_TRUE (editor->canPanFloor());
    editor->scrollBy (200);
    // The empty point is looked for after the scroll, since an editor point lies over a different
    // part of the floor once the view has moved.
    const auto empty = findEmptyFloor();
    const int start = viewX();
    const auto view = editor->getFloorThread()->getVisibleArea();

    press (empty);
    EXPECT_EQ (editor->getHitRecord().kind, HitRecord::nothing);
    EXPECT_EQ (editor->getCursorType(), SectionEditor::kGrabbingHand);
    drag (empty, empty.translated (-100, 0));
    // The drag is in editor pixels and the view in floor units, so the distance is scaled by their
    // widths. With a view twice as wide as the editor, 100 pixels pan the floor by 200. Dragging
    // left moves the view right, hence the plus sign.
    EXPECT_EQ (viewX(), start + 100 * view.getWidth() / editor->getWidth());
    release (empty.translated (-100, 0));

    editor->mouseDrag (eventAt ({ 200, 60 }, tpeditor::kLeft));        // the last press event at x 200
    const int x0 = viewX();
    // Going from x 200 to x 50 is a leftward move that ends near the left edge, so the view goes
    // one scroll step back. The pan above has left room for it on that side.
    editor->edgeScroll (eventAt ({ 50, 60 }, tpeditor::kLeft));
    EXPECT_EQ (viewX(), x0 - SectionEditor::kScrollStep);
}

TEST_P (EditorFixture, TooltipAndCursorFollowWhatIsUnderTheMouse)
{
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    move (target.point);
    EXPECT_EQ (editor->getCursorType(), SectionEditor::kPointingHand);
    EXPECT_TRUE (editor->isTooltipShown());
    auto* tip = FloorToolTip::getInstance();
    ASSERT_NE (tip, nullptr);
    EXPECT_TRUE (tip->isVisible());
    EXPECT_TRUE (tip->getText().isNotEmpty());
    saveShot ("section_editor_r4_tooltip", true);

    move (findEmptyFloor());
    EXPECT_EQ (editor->getCursorType(), SectionEditor::kOpenHand);
    EXPECT_FALSE (editor->isTooltipShown());
    EXPECT_FALSE (tip->isVisible());

    // Whether a type area lies in the current view depends on the patch, so this part runs just
    // when one is found.
    if (auto typeArea = findTypeArea(); typeArea.has_value())
    {
        move (*typeArea);
        EXPECT_EQ (editor->getHitRecord().kind, HitRecord::typeChange);
        // Hit records count units from 1 and the chain counts its entries from 0, hence the
        // subtraction. A type area on a unit whose type is fixed still gives this hit kind, but
        // keeps the plain arrow.
        EXPECT_EQ (editor->getCursorType(), editor->getChain()->canChangeType (editor->getHitRecord().unitNumber - 1)
                                               ? SectionEditor::kSwapArrows : SectionEditor::kStandardArrow);
    }
    if (auto body = findUnitBody(); body.has_value())
    {
        move (*body);
        EXPECT_EQ (editor->getHitRecord().kind, HitRecord::unit);
        EXPECT_EQ (editor->getCursorType(), SectionEditor::kStandardArrow);
    }
}

TEST_P (EditorFixture, LeavingMidDragReleasesTheKnobAndHidesTheArrows)
{
    editor->mouseExit (eventAt ({ 300, -20 }, 0));
    editor->mouseEnter (eventAt ({ 300, 60 }, 0));
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    press (target.point);
    drag (target.point, target.point.translated (0, -10));
    // The value is read after the first drag, so the comparison below measures just what happens
    // once the mouse has left.
    const int value = target.control->getValue();

    editor->mouseExit (eventAt ({ -20, 60 }, tpeditor::kLeft));
    EXPECT_EQ (editor->getHitRecord().ctrl, nullptr);
    EXPECT_FALSE (editor->getRightButton().isVisible());
    EXPECT_FALSE (editor->isControlDragArmed());
    // The button is still down in this move, yet there was no new press. With the control dropped
    // from the hit record, the move has nothing to act on.
    drag (target.point, target.point.translated (0, -40));
    EXPECT_EQ (target.control->getValue(), value) << "the knob was let go";
    expectBuffersAgree();
}

TEST_P (EditorFixture, BusyControllerChangesNothing)
{
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    // Resting on empty floor first gives a known hit kind other than a control. If the mouse were
    // already on the knob, an update of the hit record during the busy time would go unnoticed.
    move (findEmptyFloor());
    const auto kindBefore = editor->getHitRecord().kind;
    cmd (kSetUiEnabled, 0);
    ASSERT_EQ (cmd (kIsUiBusy), 1);
    const int value = target.control->getValue();
    const int x0 = viewX();

    press (target.point);
    drag (target.point, target.point.translated (0, -30));
    release (target.point.translated (0, -30));
    // A plain hover is tried as well as the press and drag: while the controller is busy, even the
    // hit record must stay as it was.
    move (target.point);
    EXPECT_EQ (editor->getHitRecord().kind, kindBefore);
    EXPECT_EQ (target.control->getValue(), value);
    EXPECT_EQ (viewX(), x0);
    EXPECT_TRUE (sentParamFrames().isEmpty());
    cmd (kSetUiEnabled, 1);
}

//==============================================================================
TEST_P (EditorFixture, SwitchedOffUnitTakesThePressButNoDragNorMark)
{
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    ASSERT_NE (target.module, SectionEditorR4::kPedalModule);
    // Cell 0 is the unit's switch, while cell 1 holds its type. The edited mark is still expected
    // to be off at the end, so this write must not set it.
    setCellEverywhere (target.module, 0, 0);
    const int value = target.control->getValue();

    press (target.point);
    // Two things are kept apart here: the hit record takes the control although the unit is off,
    // but the drag is not armed, and so the moves below change nothing.
    EXPECT_EQ (editor->getHitRecord().ctrl, target.control) << "the press reaches the control";
    EXPECT_FALSE (editor->isControlDragArmed());
    drag (target.point, target.point.translated (0, -30));
    EXPECT_EQ (target.control->getValue(), value);
    release (target.point.translated (0, -30));
    EXPECT_FALSE (entryOf (pedal (0))->isEdited());
    expectBuffersAgree();
}

TEST_P (EditorFixture, FirstUnitsThirdControlIsLeftAloneWhileTheUnitIsOff)
{
    // Unit numbers start at 1 and control indexes at 0, so this pair means the third control of
    // the first unit.
    auto target = findControl ([] (int unitNumber, CtrlBase& c) { return unitNumber == 1 && c.getControlIndex() == 2; });
    if (! target.found())
        GTEST_SKIP() << "the first unit has no control 2 in this patch";
    setCellEverywhere (1, 0, 0);
    press (target.point);
    // The count is taken after the press because the test makes no claim about what the press
    // itself sends; it pins down the release alone.
    const int afterPress = sentParamFrames().size();
    release (target.point);
    EXPECT_EQ (sentParamFrames().size(), afterPress) << "the release sends nothing";
    expectBuffersAgree();
    EXPECT_FALSE (entryOf (pedal (0))->isEdited());
}

/** The time-entry key's window runs a modal loop: no lock the drawing thread takes is held
    across it, and an edit buffer from the pedal that rebuilds the chain meanwhile leaves the old
    unit unsent. */
TEST_P (EditorFixture, TimeEntryWindowRunsWithoutLocksAndSurvivesARebuild)
{
    // Module 7 with a delay type that has a time-entry key.
    auto* chain = editor->getChain();
    Target key;
    // Cell 1 of module 7 is stepped through the types 0 to 39 until one shows the key. Each new
    // type needs a finished frame before the search, because the floor thread lays a unit out when
    // it draws it.
    for (int type = 0; type < 40 && ! key.found(); ++type)
    {
        setCellEverywhere (7, 1, type);
        editor->restartFloorDrawing();
        waitForFrame();
        key = findControl ([] (int, CtrlBase& c) { return c.getKind() == CtrlBase::timeKey; });
    }
    if (! key.found())
        GTEST_SKIP() << "no delay type with a time-entry key";

    for (const bool rebuildInside : { false, true })
    {
        SCOPED_TRACE (rebuildInside ? "edit buffer inside the window" : "plain entry");
        if (rebuildInside)
        {
            // The key is looked up again after a fresh frame, so that this pass does not press a
            // control pointer kept from the pass before.
            editor->restartFloorDrawing();
            waitForFrame();
            key = findControl ([] (int, CtrlBase& c) { return c.getKind() == CtrlBase::timeKey; });
            ASSERT_TRUE (key.found());
        }
        bool unitLockFree = false;
        const int restartsBefore = rebuilds();
        // The callback takes the place of the window and returns the entered time. It captures
        // locals of this pass by reference, so it must not be run after the pass has ended.
        static_cast<TimeInputBtn*> (key.control)->runEntry = [&] (juce::Point<int>)
        {
            // The drawing thread may hold the unit lock for a moment (the pressed key is
            // redrawn): another thread must get it while the window is open, not at once.
            std::thread other ([&]
            {
                // The lock is tried from a second thread because a JUCE critical section is
                // re-entrant: the calling thread would get a lock it already holds and the mistake
                // would stay hidden. The two seconds bound the wait if the lock is held
                // throughout.
                const auto until = juce::Time::getMillisecondCounter() + 2000;
                while (! (unitLockFree = chain->getUnitLock().tryEnter())
                       && juce::Time::getMillisecondCounter() < until)
                    std::this_thread::yield();
                if (unitLockFree)
                    chain->getUnitLock().exit();
            });
            // The join makes the result safe to read and ends the thread before the references it
            // uses can go.
            other.join();
            if (rebuildInside)
            {
                pedal (0).sendEditBufDump();
                // Waiting inside the callback makes sure that the chain is rebuilt before the
                // entered time is returned, so the editor gets 250 for a unit that has already
                // been replaced.
                EXPECT_TRUE (waitFor ([&] { return rebuilds() > restartsBefore; }));
            }
            return 250;
        };
        pedal (0).getFrameLog().clear();
        press (key.point);
        release (key.point);
        EXPECT_TRUE (unitLockFree);
        EXPECT_EQ (editor->getHitRecord().ctrl, nullptr);
        if (rebuildInside)
            EXPECT_TRUE (sentParamFrames().isEmpty()) << "nothing sent from the replaced unit";
        else
            EXPECT_FALSE (sentParamFrames().isEmpty()) << "the entered time goes to the pedal";
        waitForFrame();
        expectBuffersAgree();
    }
}

//==============================================================================
TEST_P (EditorFixture, PedalValueChangeMovesTheKnob)
{
    auto target = findKnob (true);
    ASSERT_TRUE (target.found());
    const int param = target.control->getParamIndex();
    // The new value is picked to differ from the present one: 7 becomes 1, while 5 or less becomes
    // 9. An equal value would make the wait below run out.
    const int newValue = target.control->getValue() > 5 ? 1 : 9;
    pedal (0).sendValueChange (target.module, param, newValue);
    EXPECT_TRUE (waitFor ([&] { return target.control->getValue() != target.valueAtStart; }));
    waitForFrame();
    expectBuffersAgree();
}

/** The pedal's new cabinet type reloads the cabinet unit while the mouse rests on one of its
    controls, or holds it: the hover, the tooltip and the press end with the unit they were on,
    nothing is sent from it, and the new unit answers the mouse. */
TEST_P (EditorFixture, CabinetReloadedByThePedalEndsTheHoverAndThePressOnTheOldUnit)
{
    auto* chain = editor->getChain();
    // The cabinet is matched by its position and not by its entry number, as the two are separate
    // numberings that the chain converts between.
    const auto onCabinet = [chain] (int unitNumber, CtrlBase&)
    {
        return chain->positionOfEntry (unitNumber - 1) == FxChainR4::cabinetModule;
    };
    for (const bool held : { false, true })
    {
        SCOPED_TRACE (held ? "press held" : "hover");
        auto target = findControl (onCabinet);
        ASSERT_TRUE (target.found());
        const int entry = target.unitNumber - 1;
        move (target.point);
        ASSERT_TRUE (editor->isTooltipShown());
        if (held)
            press (target.point);
        // The record holds a plain pointer to the unit. Checking it before the reload gives the
        // null check afterwards its meaning: the pointer was set and then cleared.
        ASSERT_EQ (editor->getHitRecord().unitPanel, target.unit);

        const auto typeBefore = chain->readModuleInfo (entry).typeName;
        // Taking the next type modulo 4 gives a different one each time, for example 2 to 3 and 3
        // to 0, so that the unit is really reloaded in both passes.
        pedal (0).sendValueChange (FxChainR4::cabinetModule, 1, (cell (FxChainR4::cabinetModule, 1) + 1) % 4);
        ASSERT_TRUE (waitFor ([&] { return chain->readModuleInfo (entry).typeName != typeBefore; }));
        drain();
        EXPECT_EQ (editor->getHitRecord().unitPanel, nullptr);
        EXPECT_EQ (editor->getHitRecord().ctrl, nullptr);
        EXPECT_FALSE (editor->isTooltipShown());
        EXPECT_FALSE (editor->isControlDragArmed());

        // Frames caused by the reload itself may still be under way. They are let through before
        // the log is cleared, so that whatever is logged next comes from the rest of the gesture.
        pedal (0).waitUntilIdle (2000);
        pedal (0).getFrameLog().clear();
        if (held)
        {
            drag (target.point, target.point.translated (0, -20));
            release (target.point.translated (0, -20));
        }
        EXPECT_TRUE (sentParamFrames().isEmpty()) << "nothing is sent from the unit that went";

        // The mouse first goes to empty floor, so the later move enters the new unit as a fresh
        // hover.
        move (findEmptyFloor());
        // The floor thread lays the new unit out when it draws it, in the view the old one showed in.
        Target again;
        ASSERT_TRUE (waitFor ([&] { again = shownControl (onCabinet); return again.found(); }, 20000))
            << "no control of the new unit shows in the view";
        move (again.point);
        EXPECT_EQ (editor->getHitRecord().unitPanel, chain->getItem (entry));
        EXPECT_TRUE (editor->isTooltipShown());
        waitForFrame();
        expectBuffersAgree();
    }
}

TEST_P (EditorFixture, ModeReplyWithAnotherFlagRebuildsTheChain)
{
    auto* r4 = dynamic_cast<FxChainR4*> (editor->getChain());
    ASSERT_NE (r4, nullptr);
    ASSERT_EQ (r4->getModeFlag(), 1);
    struct Case { int flag; bool restarts; };
    // The chain starts with flag 1. The same flag again does nothing, 0 rebuilds, a repeated 0
    // does nothing and going back to 1 rebuilds, so each kind of reply is tried in both modes.
    for (auto c : { Case { 1, false }, Case { 0, true }, Case { 0, false }, Case { 1, true } })
    {
        const int before = rebuilds();
        const MidiRecvCurrentModeReply reply ({}, c.flag);
        std::thread midi ([&] { editor->handleDeviceEvent (reply); });   // as the MIDI input thread
        // The handler has returned once the thread is joined; the drain then runs what it left for
        // the message thread, and the count of rebuilds is final.
        midi.join();
        drain();
        EXPECT_EQ (rebuilds() - before, c.restarts ? 1 : 0) << "flag " << c.flag;
        EXPECT_EQ (r4->getModeFlag(), c.flag);
        EXPECT_EQ (r4->canChangeType (r4->entryOfPosition (FxChainR4::cabinetModule)), c.flag == 1);
    }
    waitForFrame();
}

TEST_P (EditorFixture, PedalProgramChangeAndEditBufferRestartAtTheStart)
{
    editor->scrollBy (400);
    ASSERT_FALSE (editor->getFloorThread()->isAtLeftEnd());
    const int restartsBefore = rebuilds();
    // The program change goes out before the edit buffer. It marks the buffer as belonging to
    // another patch, which is what sends the view back to the start.
    pedal (0).sendProgramChange (3);
    pedal (0).sendEditBufDump();
    EXPECT_TRUE (waitFor ([&] { return rebuilds() > restartsBefore && editor->getFloorThread()->isAtLeftEnd(); }));
    waitForFrame();
    expectBuffersAgree();

    // The same buffer without a program change is the counterpart: the chain is rebuilt, but the
    // place the user had scrolled to is kept.
    editor->scrollBy (400);
    const int again = rebuilds();
    pedal (0).sendEditBufDump();
    EXPECT_TRUE (waitFor ([&] { return rebuilds() > again; }));
    EXPECT_FALSE (editor->getFloorThread()->isAtLeftEnd()) << "only a patch change goes back to the start";
    saveShot ("section_editor_r4");
}

//==============================================================================
TEST_P (EditorFixture, ChosenTypeSendsTheEditBuffer)
{
    auto* chain = editor->getChain();
    std::optional<juce::Point<int>> area;
    int module = -1;
    for (int scroll = 0; scroll < 20 && ! area.has_value(); ++scroll)
    {
        for (int y = 4; y < editor->getHeight() - 32 && ! area.has_value(); y += 3)
            for (int x = 40; x < editor->getWidth() - 40 && ! area.has_value(); x += 3)
            {
                // The scan fills its own record, so the result can be read without going through
                // the editor's current one.
                HitRecord r;
                editor->hitTestFloor (eventAt ({ x, y }, 0), r, false);
                const int m = chain->positionOfEntry (r.unitNumber - 1);
                if (r.kind == HitRecord::typeChange && m != SectionEditorR4::kPedalModule && chain->canChangeType (r.unitNumber - 1))
                {
                    area = juce::Point<int> { x, y };
                    module = m;
                }
            }
        // The view is scrolled just after a scan that found nothing. A point that was found
        // therefore still belongs to the view in which it will be pressed.
        if (! area.has_value())
            editor->scrollBy (SectionEditor::kScrollStep);
    }
    ASSERT_TRUE (area.has_value());
    const int typeBefore = cell (module, 1);

    press (*area);                   // builds the tiles behind the progress window
    release (*area);
    ASSERT_TRUE (editor->isTypeChooserOpen());
    auto* chooser = editor->getTypeChooser();
    ASSERT_NE (chooser, nullptr);
    ASSERT_GT (chooser->getNumTiles(), 1);
    auto* background = editor->getTypeChooserBackground();
    background->setBounds (0, 0, 1000, 600);
    juce::Image shot (juce::Image::RGB, 1000, 600, true);
    {
        // The tab is drawn first and the chooser over it, which puts both into one picture.
        juce::Graphics g (shot);
        g.drawImageAt (parent.createComponentSnapshot (parent.getLocalBounds()), 0, 0);
        background->paintEntireComponent (g, false);
    }
    EXPECT_TRUE (tptest::saveScreenshot (shot, "section_editor_r4_chooser_" + juce::String (GetParam()).removeCharacters (".")));

    pedal (0).getFrameLog().clear();
    // The choice differs from the present type: 0 becomes 1, and the rest become 0. Choosing the
    // same type again could not show that an edit was made.
    chooser->choose (typeBefore == 0 ? 1 : 0);
    drain();
    EXPECT_FALSE (editor->isTypeChooserOpen());
    EXPECT_NE (cell (module, 1), typeBefore);
    EXPECT_FALSE (sentTo (pedal (0)).isEmpty()) << "the edit buffer went to the pedal";
    expectBuffersAgree();
    EXPECT_TRUE (entryOf (pedal (0))->isEdited());
    waitForFrame();
    saveShot ("section_editor_r4_after_choice");
}

TEST_P (EditorFixture, DeviceEventClosesTheChooser)
{
    auto* chain = editor->getChain();
    int entry = -1;
    for (int i = 0; i < chain->getCount() && entry < 0; ++i)
        if (chain->getItem (i) != nullptr && chain->positionOfEntry (i) != SectionEditorR4::kPedalModule && chain->canChangeType (i))
            entry = i;
    ASSERT_GE (entry, 0);
    const int m = chain->positionOfEntry (entry);
    // The chooser is opened directly, without a click, as the subject here is how it closes. The
    // value sent next goes to module 1 whichever module the chooser was opened for.
    editor->openTypeChooserAt (m, entry, cell (m, 1));
    ASSERT_TRUE (editor->isTypeChooserOpen());
    pedal (0).sendValueChange (1, 2, 3);
    EXPECT_TRUE (waitFor ([&] { return ! editor->isTypeChooserOpen(); }));
    expectBuffersAgree();
}

//==============================================================================
/** The tab's container makes the R4 editor, starts its floor and passes the pedal's events on. */
TEST_P (EditorFixture, ContainerShowsTheChainAndPassesEventsOn)
{
    auto container = makeTabContainer();
    ASSERT_NE (container, nullptr);
    auto* r4 = dynamic_cast<SectionEditorR4*> (container->getSectionEditor());
    ASSERT_NE (r4, nullptr);

    struct Tab : juce::Component
    {
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (30, 30, 30)); }
    } tab;
    tab.setSize (1100, 240);
    tab.addAndMakeVisible (*container);
    container->startFloorThread();
    ASSERT_NE (r4->getFloorThread(), nullptr);
    EXPECT_EQ (r4->getBounds(), juce::Rectangle<int> (0, SectionEditor::kTopOffset, 1000, SectionEditor::kHeight));
    // Three conditions together mean that drawing has settled: a finished picture exists, no work
    // is queued and the thread is not in the middle of a job. One of them alone can hold while a
    // frame is still to come.
    ASSERT_TRUE (waitFor ([&] { return r4->getFrontIndex() != -1 && r4->getFloorThread()->getQueueSize() == 0
                                       && ! r4->getFloorThread()->isBusy(); }));

    // A value from the pedal reaches the editor's knob through the container.
    Target knob;
    // The knob is looked for in the container's own chain, not in that of the fixture's editor. A
    // range of at least 8 leaves room for both test values, 1 and 6.
    for (int i = 0; i < r4->getChain()->getCount() && ! knob.found(); ++i)
        if (auto* u = r4->getChain()->getItem (i))
            for (int c = 0; c < u->getNumControls() && ! knob.found(); ++c)
                if (u->getControl (c)->getKind() == CtrlBase::knob && u->getControl (c)->getMax() >= 8
                    && r4->getChain()->positionOfEntry (i) != SectionEditorR4::kPedalModule)
                    knob = { u, u->getControl (c), i + 1, r4->getChain()->positionOfEntry (i), u->getControl (c)->getValue(), {} };
    ASSERT_TRUE (knob.found());
    // The hook refers to the local container, so it has to be taken off again before the container
    // is destroyed.
    gui->setOnEvent ([&container] (const MidiRecvEv& e) { container->handleDeviceEvent (e); });
    const int newValue = knob.valueAtStart > 3 ? 1 : 6;
    pedal (0).sendValueChange (knob.module, knob.control->getParamIndex(), newValue);
    EXPECT_TRUE (waitFor ([&] { return knob.control->getValue() != knob.valueAtStart; }));
    gui->setOnEvent (nullptr);
    pedal (0).waitUntilIdle (2000);
    drain();

    tab.addToDesktop (0);
    tab.setVisible (true);
    drain();
    EXPECT_TRUE (tptest::saveScreenshot (tab.createComponentSnapshot (tab.getLocalBounds()),
                                         "r4_tab_" + juce::String (GetParam()).removeCharacters (".")));
    tab.removeFromDesktop();
    // The container is destroyed while its parent is still alive. Left to the end of the scope,
    // the parent would go first, since it was declared later.
    container.reset();
}

/** In the tab the total panel owns the mode: the pedal's reply that still tells the old mode
    right after the mode button is ignored by the panel and the editor alike, and the next reply
    is taken by both. */
TEST_P (EditorFixture, TheTabsEditorFollowsThePanelsModeNotAStaleReply)
{
    auto container = makeTabContainer();
    ASSERT_NE (container, nullptr);
    auto* r4 = dynamic_cast<SectionEditorR4*> (container->getSectionEditor());
    auto* panel = dynamic_cast<SectionTotalR4*> (container->getTotalPanel());
    ASSERT_NE (r4, nullptr);
    ASSERT_NE (panel, nullptr);
    auto* chain = dynamic_cast<FxChainR4*> (r4->getChain());
    ASSERT_NE (chain, nullptr);
    settle();
    ASSERT_EQ (panel->getMode(), 1);
    ASSERT_EQ (chain->getModeFlag(), 1);

    const auto reply = [&] (int flag)
    {
        const MidiRecvCurrentModeReply event (sourceOf (pedal (0)), flag);
        std::thread midi ([&] { container->handleDeviceEvent (event); });   // as the MIDI input thread
        midi.join();
        drain();
    };
    const int cabinet = chain->entryOfPosition (FxChainR4::cabinetModule);

    // The button changes the panel and the editor's chain at once: no messages are run and no
    // reply arrives before the two checks.
    panel->buttonClicked (&panel->getModeButton());
    EXPECT_EQ (panel->getMode(), 0);
    EXPECT_EQ (chain->getModeFlag(), 0);

    // Both replies carry the same flag, 1, while the mode is 0. The first is passed over and the
    // second sets panel and chain back to 1, so the order of arrival decides and not the content.
    reply (1);      // sent before the pedal took the new mode
    EXPECT_EQ (panel->getMode(), 0);
    EXPECT_EQ (chain->getModeFlag(), 0);
    EXPECT_FALSE (chain->canChangeType (cabinet));

    reply (1);      // the pedal's own mode
    EXPECT_EQ (panel->getMode(), 1);
    EXPECT_EQ (chain->getModeFlag(), 1);
    EXPECT_TRUE (chain->canChangeType (cabinet));
    container.reset();
}

// GoogleTest allows just letters, digits and underscores in test names, so the dot is taken out:
// "R4.8Pa" becomes "R48Pa".
INSTANTIATE_TEST_SUITE_P (Models, EditorFixture, ::testing::Values ("R4Ko", "R4.8Pa"),
                          [] (const auto& info) { return juce::String (info.param).removeCharacters (".").toStdString(); });
} // namespace
