// The R6-family section editors in their real tab containers on emulated R6, L6, R6v2 and R6Q:
// units dragged with the real mouse road of JUCE (the window's peer is fed the mouse), the drop
// table, the marker, blocked units, a drag cancelled by the pedal, menus and received values.
// After every edit and move the pedal's edit buffer equals the editor's. PNGs in
// build/screenshots/.
#include "core_controller/CommandsFixture.h"
#include "editor_gui/EditorGuiFixture.h"
#include "support/Screenshots.h"

#include "core/EditBuf.h"
#include "core/MidiRecvEv.h"
#include "controller/CurrentData.h"
#include "editor/CtrlBase.h"
#include "editor/EditorContainerFactory.h"
#include "editor/FloorThread.h"
#include "editor/FxChainR6.h"
#include "editor/FxChainR6v2.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionEditorR6.h"
#include "editor/SectionTitleBar.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace
{
using namespace T913;

// One model with the patch it starts from. The number of effects should match the model's effect
// units, three or six, because SetUp writes one into each module from 0 upwards.
struct ModelCase
{
    const char* model;
    // Effect types for cell 1 of modules 0, 1, 2 and so on. Entry 1 must differ from entry 0, as
    // the type change tests put it on module 0 as the new type.
    std::vector<int> effects;
};
// GoogleTest finds this function by the argument's type and shows the model's name for a parameter
// instead of its raw bytes.
void PrintTo (const ModelCase& c, std::ostream* os) { *os << c.model; }

/** The window: a drag container, as the program's main component is. */
struct Window : juce::Component, juce::DragAndDropContainer
{
    void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (48, 48, 48)); }
};

// Runs a whole program around one emulated pedal: the fixture starts the controller, shows the
// model's real tab in a window and feeds the pedal's events to it. Tests act through the window's
// mouse and then compare three things: the editor's patch data, the pedal's edit buffer and the
// log of frames that the pedal received.
class R6Editors : public tpcontroller::CommandsFixture, public ::testing::WithParamInterface<ModelCase>
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // Set before the controller starts below, so that the short wait applies from the first
        // connection on.
        timeouts->chainReadyMs = 50;
        ASSERT_TRUE (tpeditorgui::copyInstallResources (install, { "R6", "L6", "R6Q" }));
        // The cached folder is dropped after the copy, so the next lookup finds the resources that
        // have just been put there.
        AppPaths::resetInstallFolderCache();
        startWith ({ GetParam().model });
        ASSERT_NE (entryOf (pedal (0)), nullptr);

        // The effects are written into the pedal's own buffer first and then requested by the
        // program. Both sides thus start from the same known patch, and it arrives by the normal
        // road.
        auto start = pedal (0).getEditBuf();
        const auto& fx = GetParam().effects;
        for (int m = 0; m < (int) fx.size(); ++m)
            start.setCellLocked (m, 1, fx[(size_t) m]);
        pedal (0).setEditBuf (start);
        cmd (kRequestEditBuf);
        ASSERT_TRUE (waitFor ([this] { return entryHoldsPedalsBuffer (pedal (0)); }));
        settle();

        window.setSize (2200, 300);   // wide enough for the six-unit floor whole
        tab = tpeditorgui::showTabOf (window, *controller, *entryOf (pedal (0)));
        ASSERT_NE (tab, nullptr);
        editor = dynamic_cast<SectionEditorR6*> (tab->getSectionEditor());
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (editor->getR6Chain(), nullptr) << "the tab made the chain";
        // The feed knows the tab before the event hook is set, so an event that arrives straight
        // away already finds its receiver.
        feed.set (tab.get());
        gui->setOnEvent ([this] (const MidiRecvEv& e) { deliver (e); });
        tab->startFloorThread();
        waitForFrame();
        settle();
        // The mark is cleared last, so that a set mark in a test can come just from what happened
        // after the setup.
        entryOf (pedal (0))->setEdited (false);
    }

    void TearDown() override
    {
        // The order matters: the hook goes first, then the feed lets go of the tab, and then the
        // tab is destroyed. Otherwise an event on the MIDI thread could reach a deleted tab. The
        // null check covers a setup that stopped early.
        if (gui != nullptr)
            gui->setOnEvent (nullptr);
        feed.set (nullptr);
        tab.reset();
        window.removeFromDesktop();
        CommandsFixture::TearDown();
    }

    // Events pass through the feed and not through the tab pointer, so that clearing the feed in
    // TearDown cuts them off. Some tests also call this directly from their own thread.
    void deliver (const MidiRecvEv& e)     // MIDI input thread, as the tab list delivers
    {
        feed.with ([&e] (SectionEditorAndTotal& tabShown) { tabShown.handleDeviceEvent (e); });
    }

    bool waitFor (std::function<bool()> condition, int ms = 3000)   { return tpeditorgui::waitUntil (condition, ms); }

    // A fatal assertion in here leaves just this helper and not the test that called it, so the
    // calling test goes on after a frame that did not come.
    void waitForFrame()
    {
        ASSERT_TRUE (tpeditorgui::floorFrameDrawn (*editor));
        drain();
    }

    //==============================================================================
    // The real mouse: the window's peer is fed, so JUCE's drag and drop runs as for a user.
    void mouse (juce::Point<int> editorPoint, bool down)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        // The peer expects window coordinates, while the tests reckon in those of the editor.
        const auto p = window.getLocalPoint (editor, editorPoint).toFloat();
        // JUCE works out the kind of event from the change in the buttons: up to down is a press,
        // down and moving a drag, down to up a release. The order of calls is therefore what makes
        // a gesture.
        const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    /** Presses on a unit's body and drags it to x; the mouse stays down. */
    void dragUnitTo (int entry, int x)
    {
        const auto body = bodyOf (entry);
        ASSERT_TRUE (body.has_value()) << "entry " << entry;
        // A move without a button comes first, so the mouse already rests on the unit when the
        // press arrives.
        mouse (*body, false);
        mouse (*body, true);
        // Steps of 12 pixels run towards the target from either side. From 100 to 130 the moves go
        // to 112 and 124, and the last call then lands on 130 itself.
        const int step = x > body->x ? 12 : -12;
        for (int px = body->x + step; step > 0 ? px < x : px > x; px += step)
            mouse ({ px, body->y }, true);
        mouse ({ x, body->y }, true);
        drain();
    }

    /** Lets go; JUCE's drag image fades out and goes before the next drag can start. */
    void releaseAt (int x)
    {
        mouse ({ x, 60 }, false);
        drain();
        EXPECT_TRUE (waitFor ([this] { return ! window.isDragAndDropActive(); }, 2000));
    }

    /** A point on the body of a chain entry's unit (hit kind 1). */
    std::optional<juce::Point<int>> bodyOf (int entry)
    {
        // The visible floor is tried every 3 pixels until the hit test reports the unit's body.
        // The result holds for the present scroll position alone, and it is empty if the unit is
        // not in view.
        for (int y = 4; y < editor->getHeight() - 32; y += 3)
            for (int x = 40; x < editor->getWidth() - 40; x += 3)
            {
                HitRecord r;
                editor->hitTestFloor (eventAt ({ x, y }), r, false);
                if (r.kind == HitRecord::unit && r.unitNumber == entry + 1)
                    return juce::Point<int> { x, y };
            }
        return {};
    }

    juce::MouseEvent eventAt (juce::Point<int> p)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 editor, editor, now, p.toFloat(), now, 1, false);
    }

    /** Left edge (editor coordinates) and width of chain item i. */
    std::pair<int, int> item (int i)
    {
        auto* chain = editor->getChain();
        // Item bounds belong to the chain, which the floor thread uses too, so they are read under
        // the unit lock.
        const juce::ScopedLock hold (chain->getUnitLock());
        const auto r = chain->getItem (i)->getBounds();
        return { editor->getFloorThread()->floorToEditor (r.getPosition()).x, r.getWidth() };
    }

    /** Where to let go for a marker index, coming from the dragged unit's side. */
    int dropX (int marker, int source)
    {
        // The side matters because the marker search compares different edges for each direction.
        // For unit 0 to marker 2 the point is 5 pixels before item 2; for unit 2 to marker 1 it is
        // 5 pixels past the right edge of item 0; for marker 0 it is 5 pixels inside item 0.
        if (marker > source)
            return item (marker).first - 5;               // moving right: before the item's left edge
        if (marker == 0)
            return item (0).first + 5;
        const auto [e, w] = item (marker - 1);
        return e + w + 5;                                 // moving left: just past the item before
    }

    // Returns copies of the first `count` modules with 11 cells each, so a state taken before an
    // edit can be compared with the one after it.
    std::vector<std::vector<int>> rows (int count)
    {
        std::vector<std::vector<int>> out;
        auto* b = editor->currentPatchData();
        const juce::ScopedLock hold (b->lock);
        for (int m = 0; m < count; ++m)
        {
            out.emplace_back();
            for (int p = 0; p < 11; ++p)
                out.back().push_back (b->getCell (m, p));
        }
        return out;
    }

    int cell (int m, int p)
    {
        auto* b = editor->currentPatchData();
        const juce::ScopedLock hold (b->lock);
        return b->getCell (m, p);
    }

    void expectBuffersAgree()
    {
        // Waiting for the pedal, running messages and waiting again covers work that the messages
        // themselves cause: a queued edit may send frames which the first wait could not see.
        pedal (0).waitUntilIdle (2000);
        drain();
        pedal (0).waitUntilIdle (2000);
        auto* mine = editor->currentPatchData();
        ASSERT_NE (mine, nullptr);
        // The pedal's buffer is copied before the editor's lock is taken, so the lock is not held
        // while the pedal is being asked.
        const auto theirs = pedal (0).getEditBuf();
        const juce::ScopedLock hold (mine->lock);
        for (int m = 0; m < 8; ++m)
            for (int p = 0; p < 11; ++p)
                EXPECT_EQ (mine->getCell (m, p), theirs.getCell (m, p)) << "cell " << m << "," << p;
    }

    void clearLogs()
    {
        // Frames still under way must arrive before the log is emptied, or they would be counted
        // as part of the next action.
        pedal (0).waitUntilIdle (2000);
        drain();
        pedal (0).getFrameLog().clear();
    }

    void shot (const juce::String& name)
    {
        auto image = window.createComponentSnapshot (tab->getBounds());
        EXPECT_TRUE (tptest::saveScreenshot (image, "r6_family_" + juce::String (GetParam().model) + "_" + name));
    }

    void setReversed (bool on)
    {
        auto* bar = tab->getTitleBar();
        ASSERT_NE (bar, nullptr);
        ASSERT_TRUE (bar->hasSignalPath());
        // The button toggles, so it is clicked just when the state differs. JUCE delivers
        // triggerClick later as a message, which is why the new state is waited for.
        if (bar->isSignalPathOn() != on)
            bar->getSignalPathButton()->triggerClick();
        ASSERT_TRUE (waitFor ([&] { return bar->isSignalPathOn() == on; }));
        editor->restartFloorDrawing();
        waitForFrame();
        settle();
    }

    // Counts the effect units alone, three or six. The foot switch and the pedal come after them
    // in the chain and are not included.
    int unitCount() const { return editor->getNumbers().drag.count; }

    /** While the next modal menu runs: the nth item highlighted by the arrow key, then Return,
        as a user picks it from the keyboard. */
    void pickNextMenuItem (int nth)
    {
        // The call must be made before the click that opens the menu. The click does not return
        // until the menu closes, so the picking has to be queued and run inside the menu's own
        // message loop.
        juce::MessageManager::callAsync ([this, nth] { pickWhenShown (nth, 0); });
    }

    void pickWhenShown (int nth, int tries)
    {
        juce::Component* menu = nullptr;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isVisible() && c->getName() == "menu")
                menu = c;
        if (menu == nullptr)
        {
            // The menu may not be up yet, so the search is repeated every 10 ms for up to 200 more
            // tries, about two seconds, and then given up without pressing a key.
            if (tries < 200)
                juce::Timer::callAfterDelay (10, [this, nth, tries] { pickWhenShown (nth, tries + 1); });
            return;
        }
        // The first arrow press highlights the first item, so n presses reach the nth one.
        for (int i = 0; i < nth; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    /** A point of a chain entry's type area (hit kind 4). */
    std::optional<juce::Point<int>> typeAreaOf (int entry)
    {
        for (int y = 2; y < editor->getHeight() - 32; y += 2)
            for (int x = 30; x < editor->getWidth() - 30; x += 3)
            {
                HitRecord r;
                editor->hitTestFloor (eventAt ({ x, y }), r, false);
                if (r.kind == HitRecord::typeChange && r.unitNumber == entry + 1)
                    return juce::Point<int> { x, y };
            }
        return {};
    }

    // Calls the editor's handlers directly and not through the window's peer. Where the click
    // opens a menu, this returns after the menu has closed.
    void clickAt (juce::Point<int> p)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                     editor, editor, now, p.toFloat(), now, 1, false);
        editor->mouseDown (down);
        editor->mouseUp (down);
        drain();
    }

    /** The parameter changes the pedal got since the log was cleared. */
    juce::StringArray sentParamLines()
    {
        pedal (0).waitUntilIdle (2000);
        juce::StringArray out;
        // The spaces make the search match 31 as a separate byte of the logged line, not as part
        // of a longer word.
        for (auto& line : sentTo (pedal (0)))
            if (line.contains (" 31 "))
                out.add (line);
        return out;
    }

    // Counts lines and not matches: a frame that contains the text twice still counts once.
    int countFrames (const juce::StringArray& lines, const char* opcode)
    {
        int n = 0;
        for (auto& line : lines)
            if (line.containsIgnoreCase (opcode))
                ++n;
        return n;
    }

    // Text for failure messages. It goes one item beyond the effect units, because a marker behind
    // the last unit is placed against that item.
    juce::String describeItems()
    {
        juce::String out ("editor width " + juce::String (editor->getWidth()) + ", items");
        for (int i = 0; i <= unitCount() && i < editor->getChain()->getCount(); ++i)
            out << " [" << item (i).first << " +" << item (i).second << "]";
        return out;
    }

    // Declared before the tab, so the tab is also destroyed before the window if the order of
    // TearDown is not reached.
    Window window;
    std::unique_ptr<SectionEditorAndTotal> tab;
    // Points into the tab, which owns the editor, so it must not be used once the tab has been
    // reset.
    SectionEditorR6* editor = nullptr;
    tpeditorgui::EventFeed<SectionEditorAndTotal> feed;
};

//==============================================================================
TEST (R6DropTable, EveryCell)
{
    // Rows: marker index 0 to 3 and -1; columns: the dragged unit 0 to 2.
    const int expected[5][3] = { { 0, 2, 4 }, { 0, 0, 1 }, { 2, 0, 0 }, { 3, 1, 0 }, { 0, 0, 0 } };
    // Row r of the table belongs to markers[r], which is why -1, no marker, comes last.
    const int markers[5] = { 0, 1, 2, 3, -1 };
    // Markers s and s + 1 both mean unit s's own place and give 0. The same result gives the same
    // kind: unit 0 to marker 2 and unit 1 to marker 0 both swap the first two units and are 2,
    // while 3 takes the first unit to the end and 4 the last one to the front.
    for (int r = 0; r < 5; ++r)
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ (r6DropMoveKind (markers[r], s), expected[r][s]) << "marker " << markers[r] << " source " << s;
    // A marker beyond 3 or a source beyond 2 lies outside the table and must count as no move.
    EXPECT_EQ (r6DropMoveKind (4, 0), 0);
    EXPECT_EQ (r6DropMoveKind (0, 3), 0);
}

TEST (UnitDropMarker, NormalAndReversedPlaces)
{
    // Left to right the items' left edges grow; right to left (reversed) they shrink.
    const juce::Array<int> e { 100, 300, 500, 700 }, back { 1000, 800, 600, 400 }, w { 180, 180, 180, 100 };
    // `lastX` is the mouse position before `x`, and the pair gives the direction. At 450 coming
    // from 400 the left edges count: 500 is the first beyond it, so the index is 2 and the marker
    // sits in the middle of the gap from 480 to 500, at 490.
    struct Row { int x, lastX, source; bool reversed; UnitDropMarker expected; };
    const Row rows[] = {
        { 90, 200, 2, false, { 0, 80 } },               // first item: 20 px left of its left edge
        { 90, 200, 0, false, { -1, -1 } },              // before the dragged first unit: no marker
        { 450, 400, 0, false, { 2, (300 + 180 + 500) / 2 } },
        { 290, 300, 2, false, { 1, (100 + 180 + 300) / 2 } },   // moving left compares right edges
        { 250, 300, 2, false, { 0, 80 } },
        { 450, 400, 1, false, { -1, -1 } },             // just after the dragged unit
        { 1195, 1100, 2, true, { 0, 1000 + 180 + 10 } },        // 10 px right of the first item's right edge
        { 900, 950, 0, true, { 2, (600 + 180 + 800) / 2 } },
    };
    for (const auto& r : rows)
    {
        // The arrays hold four items but the count is 3: the fourth stands behind the last unit
        // and gives a marker at the end of the chain a right-hand neighbour.
        const auto m = findUnitDropMarker (r.reversed ? back : e, w, 3, r.source, r.x, r.lastX, r.reversed, 1500);
        // An empty result and index -1 are different answers. Each row here must give a result,
        // even where its index says that there is nothing to mark.
        ASSERT_TRUE (m.has_value()) << r.x;
        EXPECT_EQ (m->index, r.expected.index) << r.x;
        EXPECT_EQ (m->x, r.expected.x) << r.x;
    }
    EXPECT_FALSE (findUnitDropMarker (e, w, 3, 0, 2000, 0, false, 1500).has_value()) << "past every item";
}

//==============================================================================
TEST_P (R6Editors, TabMakesEditorAndChainAndPicturesOfIt)
{
    // Five items for the three-unit models and eight for the six-unit ones.
    EXPECT_EQ (editor->getChain()->getCount(), unitCount() + 2) << "effect units, foot switch and pedal";
    shot ("tab");
    setReversed (true);
    EXPECT_TRUE (editor->isChainOrderReversed());
    shot ("tab_reversed");
    setReversed (false);
}

TEST_P (R6Editors, DraggedUnitsMoveOnThePedalToo)
{
    // `marker` is the gap the unit is dropped into, counted before the unit is taken out, so it
    // can be as high as the number of units.
    struct Move { int source, marker; };
    static const Move threeUnits[] = { { 0, 2 }, { 0, 3 }, { 1, 0 }, { 1, 3 }, { 2, 0 }, { 2, 1 } };   // every moving cell
    static const Move sixUnits[] = { { 0, 3 }, { 5, 0 }, { 2, 6 }, { 4, 1 } };
    const bool three = unitCount() == 3;
    const Move* first = three ? std::begin (threeUnits) : std::begin (sixUnits);
    const Move* last = three ? std::end (threeUnits) : std::end (sixUnits);
    for (const auto* m = first; m != last; ++m)
    {
        const auto& mv = *m;
        SCOPED_TRACE (juce::String (mv.source) + " to " + juce::String (mv.marker));
        // Taken anew for each move, because the moves build on each other: each starts from the
        // order that the last one left.
        const auto before = rows (unitCount());
        // The distance is far beyond the floor's width, so the view ends up at its start wherever
        // it was.
        editor->scrollBy (-100000);                   // the floor at its start: no edge scrolling
        clearLogs();
        dragUnitTo (mv.source, dropX (mv.marker, mv.source));
        ASSERT_TRUE (editor->isDragging());
        // Checked while the button is still down, so a wrong marker shows up here and not just as
        // a wrong order after the drop.
        EXPECT_EQ (editor->getUnitDrag().getMarker().index, mv.marker) << describeItems();
        if (mv.source == 0 && mv.marker == 2)
        {
            window.repaint();
            shot ("dragging");
        }
        releaseAt (dropX (mv.marker, mv.source));
        EXPECT_FALSE (editor->isDragging());

        // Each unit's row now sits where the move put it.
        std::vector<int> order;
        for (int i = 0; i < unitCount(); ++i)
            order.push_back (i);
        // Taking the unit out shifts everything behind it one place to the left, so a move to the
        // right ends one before the marker. For unit 0 to marker 2 the order 0, 1, 2 becomes 1, 2
        // and then, with 0 put in at place 1, 1, 0, 2.
        const int dest = mv.source < mv.marker ? mv.marker - 1 : mv.marker;
        const int moved = order[(size_t) mv.source];
        order.erase (order.begin() + mv.source);
        order.insert (order.begin() + dest, moved);
        const auto after = rows (unitCount());
        for (int j = 0; j < unitCount(); ++j)
            EXPECT_EQ (after[(size_t) j], before[(size_t) order[(size_t) j]]) << "row " << j;
        EXPECT_FALSE (sentTo (pedal (0)).isEmpty()) << "the edit buffer went to the pedal";
        expectBuffersAgree();
        EXPECT_TRUE (entryOf (pedal (0))->isEdited());
        EXPECT_TRUE (tab->isModified()) << "the tab heard of the edit";
        // The flag is cleared so that the next pass proves its own edit. The frame after it is
        // needed as well, since the next drop point is worked out from the new layout.
        tab->setModified (false);
        waitForFrame();
    }
}

TEST_P (R6Editors, AssignmentsFollowTheirUnits)
{
    // The foot switch on the first unit, the pedal on it too (R6v2: target 1, parameter 2).
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    const bool six = unitCount() == 6;
    {
        // The assignments are written on the editor's side alone. The pedal catches up because the
        // drop sends it the whole edit buffer, which the last check relies on.
        auto* b = editor->currentPatchData();
        const juce::ScopedLock hold (b->lock);
        b->setCell (pm, 1, 1);
        b->setCell (pm, 2, 1);
        b->setCell (pm, 3, six ? 0x12 : 1);
    }
    editor->restartFloorDrawing();
    waitForFrame();
    clearLogs();
    // Unit 0 to marker 2 swaps the first two units, so an assignment to unit 1, counted from 1,
    // has to become one to unit 2.
    dragUnitTo (0, dropX (2, 0));
    releaseAt (dropX (2, 0));
    // The first unit is now the second one.
    EXPECT_EQ (cell (pm, 1), 2);
    // The target is in the upper four bits and the parameter in the lower four. From 0x12 to 0x22
    // the target goes from 1 to 2 and parameter 2 stays. The three-unit models keep the bare unit
    // number here.
    EXPECT_EQ (cell (pm, 3), six ? 0x22 : 2);
    expectBuffersAgree();
}

TEST_P (R6Editors, DropOnItsOwnPlaceSendsNothingButThePendingReload)
{
    const auto before = rows (unitCount());
    // Set before the log is cleared, so that the request for the buffer shows up among the frames
    // of the drop.
    cmd (kSetEditBufReloadPending, 1);
    clearLogs();
    // For unit 1 and marker 2 the drop point is 5 pixels before item 2, so this one is 35 pixels
    // before it, short of the neighbour.
    dragUnitTo (1, dropX (2, 1) - 30);           // over its own place: no marker
    ASSERT_TRUE (editor->isDragging());
    EXPECT_EQ (editor->getUnitDrag().getMarker().index, -1);
    releaseAt (dropX (2, 1) - 30);
    EXPECT_EQ (rows (unitCount()), before);
    EXPECT_EQ (cmd (kIsEditBufReloadPending), 0) << "the reload was taken";
    const auto sent = sentTo (pedal (0));
    EXPECT_FALSE (sent.isEmpty()) << "the pending reload asked for the edit buffer";
    for (auto& line : sent)
        EXPECT_FALSE (line.containsIgnoreCase (" 31 ")) << line;
    EXPECT_FALSE (entryOf (pedal (0))->isEdited());

    clearLogs();
    // The same gesture again without a pending reload. That it sends nothing shows that the
    // earlier traffic came from the reload and not from the drop.
    dragUnitTo (1, dropX (2, 1) - 30);
    releaseAt (dropX (2, 1) - 30);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty()) << "no reload pending: nothing";
}

TEST_P (R6Editors, DeviceEventCancelsTheDrag)
{
    const auto before = rows (unitCount());
    clearLogs();
    dragUnitTo (0, dropX (2, 0));
    ASSERT_TRUE (editor->isDragging());
    auto* container = dynamic_cast<juce::DragAndDropContainer*> (&window);
    ASSERT_TRUE (container->isDragAndDropActive());

    // The pedal sends a value (its unit 2's type stays): the drag ends within a tick.
    const int module = 1, param = 3;
    // The event carries the value the cell already has. The patch stays as it is, so it is the
    // arrival of the event that ends the drag and not a changed value.
    const MidiRecvPrmChg change (sourceOf (pedal (0)), (juce::uint8) module, (juce::uint8) param,
                                 (juce::uint16) cell (module, param));
    deliver (change);
    ASSERT_TRUE (waitFor ([&] { return ! editor->isDragging(); }, 1000));
    // The cancelled state lasts until the button is released. Without it, the next move with the
    // button still down could start a new drag of the same unit.
    EXPECT_TRUE (editor->getUnitDrag().isCancelled());
    ASSERT_TRUE (waitFor ([&] { return ! container->isDragAndDropActive(); }, 1000)) << "JUCE ended its drag";

    // The rest of the gesture does nothing.
    mouse ({ dropX (3, 0), 60 }, true);
    EXPECT_FALSE (editor->isDragging());
    releaseAt (dropX (3, 0));
    EXPECT_FALSE (editor->getUnitDrag().isCancelled()) << "the release ends the cancel";
    EXPECT_EQ (rows (unitCount()), before);
    // Each frame is reported as a failure of its own with its text, so the output tells what was
    // sent and not just that something was.
    for (auto& line : sentTo (pedal (0)))
        ADD_FAILURE() << "sent " << line;
    expectBuffersAgree();
}

TEST_P (R6Editors, BlockedUnitTakesNoPress)
{
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    // Bit n of the word blocks module n, so 0b010 means module 1. It is written into the editor's
    // patch alone and takes effect when the floor is drawn again.
    editor->currentPatchData()->setCellLocked (pm, 6, 0b010);
    editor->restartFloorDrawing();
    waitForFrame();
    EXPECT_EQ (editor->getBlockedUnitsMask(), 0b010) << "the word became the highlight mask";
    shot ("blocked");

    // A knob of the blocked unit (entry of module 1).
    auto* unit = chain->getItem (chain->entryOfPosition (1));
    ASSERT_NE (unit, nullptr);
    CtrlBase* knob = nullptr;
    for (int c = 0; c < unit->getNumControls() && knob == nullptr; ++c)
        if (unit->getControl (c)->isActive() && unit->getControl (c)->getKind() == CtrlBase::knob)
            knob = unit->getControl (c);
    ASSERT_NE (knob, nullptr);
    // Control bounds are in floor coordinates and must be converted to editor ones before the
    // mouse can be sent there.
    const auto p = editor->getFloorThread()->floorToEditor (knob->getBounds().getCentre());
    const int value = knob->getValue();
    clearLogs();
    mouse (p, false);
    mouse (p, true);
    // Eight moves over 40 pixels would be plenty to turn a free knob, so an unchanged value means
    // that the press was refused.
    for (int dy = 5; dy <= 40; dy += 5)
        mouse (p.translated (0, -dy), true);
    mouse (p.translated (0, -40), false);
    drain();
    EXPECT_EQ (knob->getValue(), value);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
    EXPECT_FALSE (entryOf (pedal (0))->isEdited());
}

TEST_P (R6Editors, ReceivedValuesRouteThroughTheEditor)
{
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    auto* thread = editor->getFloorThread();
    juce::ignoreUnused (thread);
    // A layout parameter restarts the floor; the edited patch is written back on the message
    // thread and the entry marked as changed by the pedal.
    entryOf (pedal (0))->setChangedByDevice (false);
    // Parameter 7 of the patch module is kept in cell 2. Sending the value the cell already holds
    // makes the floor restart without changing the patch.
    const MidiRecvPrmChg layout (sourceOf (pedal (0)), (juce::uint8) pm, 7, (juce::uint16) cell (pm, 2));
    deliver (layout);
    ASSERT_TRUE (waitFor ([&] { return entryOf (pedal (0))->isChangedByDevice(); }));
    waitForFrame();

    // A received edit buffer with a blocked-units word: the mask follows on the message thread.
    auto buffer = pedal (0).getEditBuf();
    buffer.setCellLocked (pm, 6, 0b100);
    // The word is put into the pedal's buffer and then requested, so it comes in as part of a
    // received edit buffer and not by a direct write to the editor.
    pedal (0).setEditBuf (buffer);
    cmd (kRequestEditBuf);
    ASSERT_TRUE (waitFor ([&] { return editor->getBlockedUnitsMask() == 0b100; }));
    waitForFrame();
    expectBuffersAgree();
}


TEST_P (R6Editors, MenusThroughTheEditorChangeThePedalsAssignments)
{
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    for (int position : { chain->getFootSwitchPosition(), chain->getPedalUnitPosition() })
    {
        SCOPED_TRACE (position == chain->getFootSwitchPosition() ? "foot switch" : "pedal");
        // Foot switch and pedal come after the effect units, so the view goes to its far end. A
        // frame has to follow before their type areas can be looked for.
        editor->scrollBy (100000);
        waitForFrame();
        const int entry = chain->entryOfPosition (position);
        const auto area = typeAreaOf (entry);
        ASSERT_TRUE (area.has_value());
        // The assignments are kept in the patch module's row, which is the last of the first pm +
        // 1 rows.
        const auto before = rows (pm + 1).back();
        clearLogs();
        // Queued before the click, because clickAt does not come back until the menu has closed.
        pickNextMenuItem (3);                       // the third item: a unit's parameter
        clickAt (*area);
        const auto after = rows (pm + 1).back();
        EXPECT_NE (after, before) << "the menu changed the assignment";
        const auto sent = sentTo (pedal (0));
        EXPECT_GE (countFrames (sent, " 31 "), 1) << "the assignment went to the pedal";
        // The R6v2 family asks for the edit buffer again after a pedal edit.
        if (unitCount() == 6 && position == chain->getPedalUnitPosition())
        {
            EXPECT_GE (countFrames (sent, " 29 "), 1);
        }
        expectBuffersAgree();
        EXPECT_TRUE (entryOf (pedal (0))->isEdited());
        // Cleared so that the second round, for the pedal, has to set the mark itself.
        entryOf (pedal (0))->setEdited (false);
        waitForFrame();
    }
}

TEST_P (R6Editors, TypeChangeSendsTheTypeAndClearsTheMaskWord)
{
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    editor->currentPatchData()->setCellLocked (pm, 6, 0b001);
    const int effect = GetParam().effects[1];
    clearLogs();
    // The type is applied directly, without opening the chooser. Unit 0 is blocked at this point,
    // so the test also shows that the new type lifts the old mask.
    editor->applyChosenType (0, effect);
    drain();
    EXPECT_EQ (cell (0, 1), effect);
    EXPECT_EQ (cell (pm, 6), 0) << "the blocked-units word cleared";
    EXPECT_GE (countFrames (sentTo (pedal (0)), " 31 "), 1);
    waitForFrame();
    expectBuffersAgree();
}

// A value of unit 0 that the pedal holds beyond the new type's range goes to the pedal brought
// into range with the type change; a drag of its knob then sends one change per step of the
// drag and nothing at the press.
TEST_P (R6Editors, ACellBeyondTheNewTypesRangeGoesWithTheTypeChangeAndNotWithTheNextPress)
{
    const int original = cell (0, 1);
    const int effect = GetParam().effects[1];
    const auto rangesOfUnit0 = [this]
    {
        std::map<int, int> maxima;   // parameter, max step
        const juce::ScopedLock hold (editor->getChain()->getUnitLock());
        auto* unit = editor->getChain()->getItem (0);
        auto* library = unit != nullptr ? unit->getLibrary() : nullptr;
        // Starts at 2, past cell 1, which holds the type itself. Parameters the type does not have
        // are left out, so the two maps can hold different keys.
        for (int p = 2; library != nullptr && p <= 10; ++p)
            if (library->getParamProps (p) != nullptr)
                maxima[p] = library->getParamMax (p);
        return maxima;
    };
    const auto changeType = [this] (int to)
    {
        editor->applyChosenType (0, to);
        drain();
        waitForFrame();
        expectBuffersAgree();
    };
    // Both types are really put on the unit in turn, so each range is read from the unit's own
    // library. The second change also brings back the type the test started with.
    changeType (effect);
    auto newRanges = rangesOfUnit0();
    changeType (original);
    auto oldRanges = rangesOfUnit0();

    // A parameter of both types whose range is shorter in the new one, in one direction or the
    // other.
    int param = -1, from = original, to = effect;
    // Returns the lowest parameter that both types have and whose maximum is smaller in the first
    // map, or -1 if there is none. With maxima 50 and 100 for parameter 2, the result is 2.
    const auto shorterIn = [] (const std::map<int, int>& shorter, const std::map<int, int>& longer)
    {
        for (auto [p, max] : shorter)
            if (longer.count (p) != 0 && longer.at (p) > max)
                return p;
        return -1;
    };
    if ((param = shorterIn (newRanges, oldRanges)) == -1 && (param = shorterIn (oldRanges, newRanges)) != -1)
    {
        // The swap keeps the names true for the rest of the test: `newRanges` is the shorter side
        // and `to` its type. The unit is then set to the longer type, in which the high value is
        // still allowed.
        std::swap (from, to);
        std::swap (newRanges, oldRanges);
        changeType (from);
    }
    ASSERT_NE (param, -1) << "no parameter of unit 0 with a shorter range in one of the two types";
    // The old type's maximum is valid before the change and above the new one's, so the type
    // change has to bring it down.
    const int beyond = oldRanges.at (param);
    auto start = pedal (0).getEditBuf();
    start.setCellLocked (0, param, beyond);
    pedal (0).setEditBuf (start);
    cmd (kRequestEditBuf);
    ASSERT_TRUE (waitFor ([&] { return cell (0, param) == beyond; }));
    waitForFrame();
    clearLogs();

    changeType (to);
    const int brought = cell (0, param);
    EXPECT_LE (brought, newRanges.at (param));
    const auto typeChange = sentTo (pedal (0));
    // The expected frame is built from the value now in the cell, so the pedal must have been told
    // exactly what the editor holds.
    EXPECT_GE (countFrames (typeChange, tpcontroller::frameLine (makeParamChangeFrame (pedal (0).getModelId(), 0, param, brought)).toRawUTF8()), 1)
        << "the cell brought into range goes with the type change:\n" << typeChange.joinIntoString ("\n");

    // Its knob, dragged down.
    std::optional<juce::Point<int>> knob;
    for (int y = 2; y < editor->getHeight() - 32 && ! knob; y += 2)
        for (int x = 30; x < editor->getWidth() - 30 && ! knob; x += 2)
        {
            HitRecord r;
            editor->hitTestFloor (eventAt ({ x, y }), r, false);
            if (r.kind == HitRecord::control && r.unitNumber == 1 && r.ctrl != nullptr
                && r.ctrl->getKind() == CtrlBase::knob && r.ctrl->getParamIndex() == param)
                knob = juce::Point<int> { x, y };
        }
    ASSERT_TRUE (knob.has_value()) << "no knob of parameter " << param << " on unit 0";
    clearLogs();
    mouse (*knob, false);
    mouse (*knob, true);
    drain();
    EXPECT_TRUE (sentParamLines().isEmpty()) << "the press alone sent " << sentParamLines().joinIntoString ("\n");
    // The drag goes down because the value was brought down from above and may sit at the top of
    // the new range, where an upward drag could change nothing.
    for (int dy = 4; dy <= 20; dy += 4)
        mouse (knob->translated (0, dy), true);
    mouse (knob->translated (0, 20), false);
    drain();
    const auto sent = sentParamLines();
    // A repeated line would mean that the same value was sent twice, so the number of distinct
    // lines must equal the number of lines.
    juce::StringArray distinct;
    for (auto& line : sent)
        distinct.addIfNotAlreadyThere (line);
    EXPECT_GE (sent.size(), 1) << "the drag sent nothing";
    EXPECT_EQ (distinct.size(), sent.size()) << "one change per step:\n" << sent.joinIntoString ("\n");
    EXPECT_FALSE (sent.contains (tpcontroller::frameLine (makeParamChangeFrame (pedal (0).getModelId(), 0, param, newRanges.at (param)))))
        << "the clamped value went out:\n" << sent.joinIntoString ("\n");
    expectBuffersAgree();
}

TEST_P (R6Editors, ReceivedEffectChangeClearsThroughTheChainsCheck)
{
    auto* chain = editor->getR6Chain();
    const int pm = chain->getPatchModule();
    EXPECT_TRUE (editor->chainStateQuery()) << "no firmware 1.00 here";
    // Cell 2 is given a value other than 0 first, so that its clearing by the received effect can
    // be seen.
    editor->currentPatchData()->setCellLocked (pm, 2, 3);
    const int code = 2;
    // Parameter 6 of the patch module goes to cell 1 and parameter 7 to cell 2. The first replaces
    // the target and clears the old parameter; the second then fills in the new one.
    const MidiRecvPrmChg change (sourceOf (pedal (0)), (juce::uint8) pm, 6, (juce::uint16) code);
    deliver (change);
    // No messages are run before this check, so the cells must already be written when deliver
    // returns.
    EXPECT_EQ (cell (pm, 1), code);
    EXPECT_EQ (cell (pm, 2), 0);
    const MidiRecvPrmChg param (sourceOf (pedal (0)), (juce::uint8) pm, 7, 1);
    deliver (param);
    EXPECT_EQ (cell (pm, 2), 1);
    waitForFrame();
}

TEST_P (R6Editors, ReversedChainPutsTheMarkerRightOfTheFirstItem)
{
    setReversed (true);
    EXPECT_TRUE (editor->isRightToLeft()) << "the first unit is drawn at the right";
    const auto [e0, w0] = item (0);
    ASSERT_GT (e0, item (2).first);
    const auto before = rows (3);
    clearLogs();
    // In the reversed chain unit 2 is at the left, so it is dragged to the right towards item 0.
    // The point lies 5 pixels inside that item's left edge.
    dragUnitTo (2, e0 + 5);
    ASSERT_TRUE (editor->isDragging());
    EXPECT_EQ (editor->getUnitDrag().getMarker().index, 0);
    // The front of a reversed chain is at the right, so the marker stands 10 pixels past the first
    // item's right edge. With a left edge at 1000 and a width of 180 it would be at 1190.
    EXPECT_EQ (editor->getUnitDrag().getMarker().x, e0 + w0 + 10);
    window.repaint();
    shot ("dragging_reversed");
    releaseAt (e0 + 5);
    const auto after = rows (3);
    // Taking unit 2 to the front turns the order 0, 1, 2 into 2, 0, 1, the same result in the data
    // as in a chain drawn from left to right.
    EXPECT_EQ (after[0], before[2]) << "unit 2 moved to the front";
    EXPECT_EQ (after[1], before[0]);
    EXPECT_EQ (after[2], before[1]);
    expectBuffersAgree();
    setReversed (false);
}

// The number of effects in each case follows the model's units, three for R6 and L6 and six for
// R6v2 and R6Q. The model names hold just letters and digits, so they can serve as test names
// unchanged.
INSTANTIATE_TEST_SUITE_P (Models, R6Editors, ::testing::Values (
    ModelCase { "R6", { 34, 18, 26 } },
    ModelCase { "L6", { 1, 12, 16 } },
    ModelCase { "R6v2", { 31, 21, 1, 24, 2, 3 } },
    ModelCase { "R6Q", { 31, 21, 1, 24, 2, 3 } }),
    [] (const auto& info) { return std::string (info.param.model); });
} // namespace
