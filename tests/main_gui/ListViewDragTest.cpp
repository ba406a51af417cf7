// Drags with the real mouse (the window's peer is fed, so JUCE's drag and drop runs as for a
// user): the editable table's own drag with its automatic scrolling and drops; the list view's
// moves inside the grid onto an emulated R9, a drop target outside the views that finds the
// view, and a drag out of the window that becomes a drag of files.
#include "ListViewFixture.h"

#include "base/AppPaths.h"

namespace tpviews
{
namespace
{
// Hands one mouse event to the window's peer, with `p` in the window's own coordinates. Whether it
// acts as a move, a press, a drag or a release depends on `down` compared with the event before,
// so the order of the calls makes the gesture. The window must be on the desktop to have a peer;
// without one the assertion leaves just this helper, not the test that called it.
void feed (juce::Component& top, juce::Point<int> p, bool down)
{
    auto* peer = top.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
}

// Runs the message loop for a while, so that timers and posted messages are handled between two
// fed events.
void drainLoop (int ms = 30)   { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** Presses at `from` (in `c`'s coordinates), moves in steps to `to` and stays down there. */
void dragWithin (juce::Component& top, juce::Component& c, juce::Point<int> from, juce::Point<int> to)
{
    const auto inTop = [&] (juce::Point<int> p) { return top.getLocalPoint (&c, p); };
    // A move without a button comes first, so that the pointer is already over the start point and
    // the next event counts as a fresh press.
    feed (top, inTop (from), false);
    feed (top, inTop (from), true);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on `to`: for a way of 30
        // pixels step 1 is 30 * 1 / 8 = 3 and step 8 is 30.
        feed (top, inTop (from + (to - from) * i / steps), true);
        drainLoop (5);
    }
}

// Ends the gesture that dragWithin left open, with `at` in the coordinates of `c`. The loop runs
// afterwards so that what the release posted is handled before the test looks.
void release (juce::Component& top, juce::Component& c, juce::Point<int> at)
{
    feed (top, top.getLocalPoint (&c, at), false);
    drainLoop();
}

/** Writes what the table reports. */
struct TableOwner : EditableTableListener
{
    bool nameCommitted (EditableTable*, const juce::String&, int, int) override   { return true; }
    void cellSelected (EditableTable*, int, int) override {}
    void cellDropped (EditableTable*, int toColumn, int toRow, int fromColumn, int fromRow) override
    {
        // The source is written first although the arguments bring the target first: a drop from
        // column 1, row 1 onto column 9, row 1 reads "1,1>9,1".
        drops.add (juce::String (fromColumn) + "," + juce::String (fromRow) + ">" + juce::String (toColumn) + "," + juce::String (toRow));
    }
    juce::StringArray drops;
};

/** Two tables in a window that runs in-window drags. */
struct TableWindow : juce::Component, juce::DragAndDropContainer
{
    TableWindow()
    {
        setBounds (100, 100, 900, 400);
        for (auto* t : { &first, &second })
        {
            addAndMakeVisible (*t);
            t->setRowCount (10);
            t->setColumnCount (10);
        }
        // Each table reports to an owner of its own, so a test can tell which of the two took a
        // drop.
        first.listener = &firstOwner;
        second.listener = &secondOwner;
    }

    /** Lays a table out: cells 50 x 20, bars as asked. */
    static void build (EditableTable& t, juce::Rectangle<int> bounds, bool bars)
    {
        // Bounds, bars and cell sizes are in place before the grid is built. Ten columns and ten
        // rows give 500 x 200 pixels of cells, so the bounds a test passes decide whether there is
        // anything to scroll.
        t.setBounds (bounds);
        t.setVerticalBarShown (bars);
        t.setHorizontalBarShown (bars);
        t.setAllRowHeights (20);
        t.setAllColumnWidths (50);
        t.buildGrid();
    }

    EditableTable first, second;
    TableOwner firstOwner, secondOwner;
};

class TableDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The X pointer stays off the window: a real motion over it would end the fed drag.
        juce::Desktop::setMousePosition ({ 1590, 990 });
        // This creates the peer that feed() sends its events to.
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        drainLoop (100);
    }
    void TearDown() override
    {
        // Lets go of the button in case a failed assertion ended the test in mid-drag, since
        // TearDown runs then too. The wait lets the container finish its drag before the window
        // loses its peer.
        feed (window, { 5, 5 }, false);
        waitUntil ([&] { return ! window.isDragAndDropActive(); });
        window.removeFromDesktop();
    }

    // Polls the condition while the message loop runs, which the timers and the drag need to make
    // progress. It is tested before the first wait, so one that already holds costs no time; false
    // means the timeout passed.
    template <typename Condition>
    static bool waitUntil (Condition&& condition, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            drainLoop (5);
        }
        return true;
    }

    TableWindow window;
};
} // namespace

TEST_F (TableDrag, StartsFromTheCurrentCellAndScrolls48AndThen32PixelsAStep)
{
    auto& t = window.first;
    TableWindow::build (t, { 200, 150, 200, 100 }, true);
    // The table shows 200 x 100 of 500 x 200 pixels, so the bars can go to at least 500 - 200 =
    // 300 and 200 - 100 = 100. Starting near those ends leaves room to scroll back on both axes.
    t.getHorizontalBar().setCurrentRangeStart (300);
    t.getVerticalBar().setCurrentRangeStart (96);
    const auto cell = t.getCellBounds (6, 5);   // a cell in view at those positions
    ASSERT_TRUE (t.getLocalBounds().contains (cell.getCentre()));

    // The button stays down after this, so the checks below see the drag while it is running.
    dragWithin (window, t, cell.getCentre(), cell.getCentre() + juce::Point<int> (30, 0));
    ASSERT_TRUE (t.isDragging());
    EXPECT_TRUE (window.isDragAndDropActive());
    EXPECT_EQ (t.getTimerInterval(), EditableTable::autoScrollIntervalMs);
    // The drag's source component leads back to the table it belongs to.
    auto* source = dynamic_cast<DnDCompTable*> (t.getDragSource());
    ASSERT_NE (source, nullptr);
    EXPECT_EQ (source->table, &t);

    // Held left of and above the table: both bars move back, one step per tick.
    feed (window, window.getLocalPoint (&t, juce::Point<int> (-20, -20)), true);
    // No further mouse event is fed while waiting, so the scrolling has to come from the table's
    // timer. Two steps of 48 bring the horizontal position from 300 to 204.
    ASSERT_TRUE (waitUntil ([&] { return t.getHorizontalScroll() <= 300 - 2 * 48; }));
    // A remainder of 0 means whole steps only. This has to be read before the bar reaches its
    // start, because the full way of 300 is no multiple of 48 and would leave 12.
    EXPECT_EQ ((300 - t.getHorizontalScroll()) % EditableTable::autoScrollX, 0);
    // 96 is three steps of 32, so this holds even if the vertical bar has already arrived at 0.
    EXPECT_EQ ((96 - t.getVerticalScroll()) % EditableTable::autoScrollY, 0);
    EXPECT_LT (t.getVerticalScroll(), 96);
    // The release has to end the drag and stop the timer as well, or the table would go on
    // scrolling with no button down.
    release (window, t, { -20, -20 });
    EXPECT_FALSE (t.isDragging());
    EXPECT_FALSE (t.isTimerRunning());
    EXPECT_TRUE (window.firstOwner.drops.isEmpty()) << "let go outside the table";
}

TEST_F (TableDrag, DropsLandOnTheLastColumnAtMostAndNotOnTheCellTheyCameFrom)
{
    auto& t = window.first;
    TableWindow::build (t, { 0, 0, 600, 300 }, false);   // wider than its ten columns
    // The column and row are both 1, well away from the last column, which the second drag has to
    // reach.
    const auto start = t.getCellBounds (1, 1).getCentre();

    // Six pixels down from the centre stay within the row, as half of its height of 20 is 10. The
    // drag starts and ends on one cell.
    dragWithin (window, t, start, start + juce::Point<int> (0, 6));
    release (window, t, start + juce::Point<int> (0, 6));
    EXPECT_TRUE (window.firstOwner.drops.isEmpty()) << "its own cell";
    // The second drag begins once the container has finished the first, so the two cannot mix.
    ASSERT_TRUE (waitUntil ([&] { return ! window.isDragAndDropActive(); }));

    // Ten columns of 50 end at 500, so x = 560 is inside the table but behind its cells. Counting
    // on would give column 560 / 50 = 11; the drop is expected on column 9, in the row it started
    // from.
    dragWithin (window, t, start, { 560, start.y });
    release (window, t, { 560, start.y });
    EXPECT_EQ (window.firstOwner.drops, juce::StringArray ("1,1>9,1"));
}

TEST_F (TableDrag, AnotherTableTakesNoTableDrag)
{
    TableWindow::build (window.first, { 0, 0, 400, 200 }, false);
    TableWindow::build (window.second, { 450, 0, 400, 200 }, false);
    const auto start = window.first.getCellBounds (2, 2).getCentre();
    // The point over the second table is kept in window coordinates and turned into the first
    // table's for dragWithin and release, where it lies outside that table's bounds.
    const auto over = window.getLocalPoint (&window.second, window.second.getCellBounds (3, 3).getCentre());
    dragWithin (window, window.first, start, window.first.getLocalPoint (&window, over));
    ASSERT_TRUE (window.first.isDragging());

    // The question is put to both tables directly with hand-made details. Description and source
    // both count: the second table refuses the right description from a foreign source, and the
    // first refuses a foreign description from its own source.
    const juce::DragAndDropTarget::SourceDetails details (EditableTable::dragDescription, window.first.getDragSource(), {});
    EXPECT_FALSE (window.second.isInterestedInDragSource (details));
    EXPECT_TRUE (window.first.isInterestedInDragSource (details));
    const juce::DragAndDropTarget::SourceDetails foreign ("SomethingElse", window.first.getDragSource(), {});
    EXPECT_FALSE (window.first.isInterestedInDragSource (foreign));

    release (window, window.first, window.first.getLocalPoint (&window, over));
    // Neither owner hears of a drop: the second table did not want the drag, and for the first the
    // button was let go outside.
    EXPECT_TRUE (window.secondOwner.drops.isEmpty());
    EXPECT_TRUE (window.firstOwner.drops.isEmpty());
}

//==============================================================================
// The list view's drags inside the main window.

namespace
{
/** A target outside the views, as the library tree is: it finds the view as the parent of the
    drag's source and reads the dragged indices. */
struct StandInTarget : juce::Component, juce::DragAndDropTarget
{
    // Goes by the description alone, so a drag from whichever table is accepted.
    bool isInterestedInDragSource (const SourceDetails& d) override
    {
        return d.description.toString() == EditableTable::dragDescription;
    }
    void itemDragEnter (const SourceDetails& d) override
    {
        if (auto* view = viewOf (d))
            view->dragOverForeignTarget();
    }
    void itemDropped (const SourceDetails& d) override
    {
        // The details hold the source weakly, so it can be null by now. The parent is kept just to
        // be compared with the list view.
        auto* source = d.sourceComponent.get();
        parent = source != nullptr ? source->getParentComponent() : nullptr;
        if (auto* view = viewOf (d))
            view->getDraggedPatchIndices (indices);
        // Counted even if no view was found, so a drop that failed to find its view shows up as a
        // count of 1 with no indices.
        ++drops;
    }
    // Casts the parent component across to the listener interface. This works only while the view
    // is the direct parent of the drag's source; otherwise the result is null.
    static ViewDragAndDropListener* viewOf (const SourceDetails& d)
    {
        auto* source = d.sourceComponent.get();
        return source != nullptr ? dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent()) : nullptr;
    }

    juce::Component* parent = nullptr;
    juce::Array<int> indices;
    int drops = 0;
};
} // namespace

class ListDrag : public ListViewFixture
{
protected:
    void showOnDesktop (const char* model, int kind)
    {
        startList ({ model });
        // The group takes the model flags of the connected pedal, so both are of one model.
        set = namedGroup ((juce::uint32) manager().getCurrent()->getModelFlags());
        showGroup (kind, set.get());
        // The X pointer stays off the window: a real motion over it would end the fed drag.
        juce::Desktop::setMousePosition ({ 1590, 990 });
        main->addToDesktop (0);
        main->setVisible (true);
        drain();
        settle();
    }

    void TearDown() override
    {
        // `main` may be null or off the desktop if the start failed. The drag is ended here first
        // because the base class's TearDown comes last and `main` is still needed.
        if (main != nullptr && main->isOnDesktop())
        {
            feed (*main, { 5, 5 }, false);
            waitFor ([&] { return ! main->isDragAndDropActive(); });
            main->removeFromDesktop();
        }
        ListViewFixture::TearDown();
    }

    // Starts at the centre of a cell and takes the end point in grid coordinates. The button stays
    // down, so the caller has to release it.
    void dragCells (int fromIndex, juce::Point<int> toInGrid)
    {
        dragWithin (*main, grid(), centreOf (fromIndex), toInGrid);
    }

    bool anyRedIn (juce::Rectangle<int> area)
    {
        // Paints the grid into an image and looks for pure red, the colour of the drop line. The
        // loops clip the area to the image, as a cell expanded by a few pixels can reach over the
        // grid's edge.
        const auto image = grid().createComponentSnapshot (grid().getLocalBounds(), false);
        for (int y = juce::jmax (0, area.getY()); y < juce::jmin (image.getHeight(), area.getBottom()); ++y)
            for (int x = juce::jmax (0, area.getX()); x < juce::jmin (image.getWidth(), area.getRight()); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getRed() == 255 && p.getGreen() == 0 && p.getBlue() == 0)
                    return true;
            }
        return false;
    }

    // The view is handed a plain pointer to this group, so it has to live as long as the view
    // shows it.
    std::unique_ptr<PatchSet> set;
};

TEST_F (ListDrag, AMoveOnTheR9sUserAreaWritesOnlyTheMovedRangeToThePedal)
{
    showOnDesktop ("R9", PatchInfoFromTree::kPedalArea);
    auto& p = pedal (0);
    // The pedal gets "E" names while the group has "P" names, so each slot tells afterwards
    // whether it was written.
    for (int i = 0; i < 12; ++i)
    {
        auto buffer = p.getPatch (i);
        buffer.name = "E" + juce::String (i);
        p.setPatch (i, buffer);
    }
    click (2);
    click (3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (selected(), juce::Array<int> ({ 2, 3 }));
    // A drag starts from the current cell, and after the Shift click that is not 2. Taking 2 out
    // and adding it again makes it current and puts it last in the selection.
    click (2, juce::ModifierKeys::ctrlModifier);   // 2 leaves ...
    click (2, juce::ModifierKeys::ctrlModifier);   // ... and comes back as the current one
    ASSERT_EQ (selected(), juce::Array<int> ({ 3, 2 }));
    ASSERT_EQ (current(), 2);
    settle();

    // Over the current cell: no drop line; over cell 6: a line at its right edge (moving on).
    const auto target = grid().getCellBounds (0, 2);   // patch 6: bank 3, column 0
    // Eight pixels are enough to start the drag but stay on the cell it came from.
    dragCells (2, centreOf (2) + juce::Point<int> (8, 0));
    ASSERT_TRUE (grid().isDragInProgress());
    EXPECT_FALSE (anyRedIn (grid().getLocalBounds()));
    // The events are fed one by one here because dragWithin would begin with the button up and so
    // end the running drag.
    for (int i = 1; i <= 4; ++i)
        feed (*main, main->getLocalPoint (&grid(), centreOf (2) + (target.getCentre() - centreOf (2)) * i / 4), true);
    drain();
    EXPECT_EQ (grid().getDropRow(), 2);
    EXPECT_EQ (grid().getDropColumn(), 0);
    // The line sits on the cell's edge, so the search goes two pixels beyond it.
    EXPECT_TRUE (anyRedIn (target.expanded (2)));

    release (*main, grid(), target.getCentre());
    // 2 and 3 are taken out and put behind the target 6, in group order although 3 was selected
    // first. Slots 2 to 6 then hold P4, P5, P6, P2 and P3.
    const char* order[] = { "P0", "P1", "P4", "P5", "P6", "P2", "P3", "P7", "P8", "P9" };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (set->getPatch (i)->editBuf.name, order[i]) << i;
        EXPECT_EQ (nameAt (i), order[i]) << i;
        EXPECT_EQ (set->getPatch (i)->index, i);
    }
    EXPECT_EQ (selected(), juce::Array<int> ({ 6 }));
    // The pedal is written in the background, so the test waits for slot 6, the end of the changed
    // range, before it compares the others.
    ASSERT_TRUE (waitFor ([&] { return p.getPatch (6).name == "P3"; }, 20000));
    settle();
    for (int i = 0; i < 12; ++i)
    {
        // Slots outside 2 to 6 must still have their "E" names: slot 7 stays E7 although the group
        // has P7 there. `order` has ten entries and is read just for the range, so the loop can go
        // on to 11.
        const juce::String expected = i >= 2 && i <= 6 ? juce::String (order[i]) : "E" + juce::String (i);
        EXPECT_EQ (p.getPatch (i).name, expected) << "slot " << i;
    }
}

TEST_F (ListDrag, ATargetOutsideTheViewsFindsTheViewAndReadsTheIndicesInSelectionOrder)
{
    showOnDesktop ("R6", PatchInfoFromTree::kPcGroupFile);
    StandInTarget tree;
    main->addAndMakeVisible (tree);
    tree.setBounds (0, 0, 140, 200);
    // The target must lie above the other children of the main component to be found under the
    // pointer.
    tree.toFront (false);

    click (5);
    click (2, juce::ModifierKeys::ctrlModifier);
    click (7, juce::ModifierKeys::ctrlModifier);
    ASSERT_EQ (selected(), juce::Array<int> ({ 5, 2, 7 }));

    // dragCells expects grid coordinates, so the middle of the 140 x 200 target is converted. The
    // drag starts from 7, which was clicked last and is current.
    const auto overTree = grid().getLocalPoint (&tree, juce::Point<int> (70, 100));
    dragCells (7, overTree);
    ASSERT_TRUE (list().isInternalDragActive());
    release (*main, grid(), overTree);

    EXPECT_EQ (tree.drops, 1);
    EXPECT_EQ (tree.parent, &list());
    // The indices come as they were clicked, not sorted.
    EXPECT_EQ (tree.indices, juce::Array<int> ({ 5, 2, 7 }));
    EXPECT_EQ (set->getPatch (5)->editBuf.name, "P5") << "nothing moved";
}

TEST_F (ListDrag, LeavingTheWindowTurnsTheDragIntoOneDragOfTheSelectedPatchFiles)
{
    showOnDesktop ("R6", PatchInfoFromTree::kPcGroupFile);
    CountingDrag drag;
    click (4);
    click (6, juce::ModifierKeys::shiftModifier);
    const juce::Point<int> outside (-60, 100);   // left of the window, in its coordinates
    // The first part stays inside the window, at x = 40, so that the ordinary in-window drag is
    // running before the pointer leaves.
    dragCells (6, grid().getLocalPoint (main, juce::Point<int> (40, 100)));
    // x goes 30, 15, 0, -15 and on to -60, so several events arrive after the edge is crossed;
    // together they may start one drag of files.
    for (int x = 30; x >= outside.x; x -= 15)
        feed (*main, { x, outside.y }, true);
    drain();

    EXPECT_EQ (drag.started, 1);
    ASSERT_EQ (drag.files.size(), 3);
    // The patches 4, 5 and 6 have been written as real files, each named after its patch, before
    // the drag was handed over.
    for (int i = 0; i < 3; ++i)
    {
        const juce::File f (drag.files[i]);
        EXPECT_TRUE (f.existsAsFile()) << f.getFullPathName();
        EXPECT_TRUE (f.isAChildOf (AppPaths::getExtractTempFolder (false)));
        EXPECT_EQ (f.getFileNameWithoutExtension(), "P" + juce::String (4 + i));
    }
    EXPECT_TRUE (main->isExternalDragActive());
    feed (*main, { outside.x - 20, outside.y }, true);
    EXPECT_EQ (drag.started, 1) << "one drag per gesture";
    // The button goes up first, and the drag of files counts as active until finish() reports its
    // end.
    release (*main, grid(), grid().getLocalPoint (main, outside));
    drag.finish();
    EXPECT_FALSE (main->isExternalDragActive());
}
} // namespace tpviews
