/*
 * Checks the main component from outside: which tabs it shows, how it divides its area, which
 * calls reach the editors and on which thread, and when an edited patch is written back. A test
 * starts the GUI with a list of pedals, acts through a command, a click, pedal traffic or a direct
 * call, and then compares tabs, bounds, log lines or file contents. Where the action posts
 * messages or talks to the pedals, settleKeepingLogs has to run before the result is read. Layout
 * and write-back marks run as parameterised cases.
 */
#include "MainComponentFixture.h"

#include "library/SectionPatchTree.h"
#include "views/SectionPatchView.h"

namespace tpmain
{
namespace
{
class MainComponent : public MainComponentFixture {};

// Counts the pixels brighter than 0.8. The right and bottom edges are excluded, and a point
// outside the image reads as transparent black, so it adds nothing.
int whitePixelsIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                ++count;
    return count;
}
} // namespace

TEST_F (MainComponent, WithoutPedalsShowsTheNoEditorTextAndNoTabs)
{
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        // The language is set before startGui because the text is looked up from the manager built
        // under that locale.
        useLanguage (locale);
        startGui ({});
        EXPECT_EQ (tabs().getNumTabs(), 0);
        EXPECT_FALSE (tabs().isVisible());
        EXPECT_TRUE (LocalizeManager::getInstance()->getString ("Editor/Etc/NoEditor").isNotEmpty());

        const auto image = main->createComponentSnapshot (main->getLocalBounds());
        // The text is looked for in rows 30 to 53, where more than 20 of the 7200 pixels must be
        // bright. Rows 0 to 27 above it must have none, so text drawn too high fails as well.
        EXPECT_GT (whitePixelsIn (image, { 12, 30, 300, 24 }), 20) << locale;
        EXPECT_EQ (whitePixelsIn (image, { 12, 0, 300, 28 }), 0) << locale;
        writeShot (*main, juce::String ("main_component_no_pedal_") + (juce::String (locale) == "C" ? "en" : "ja"));

        // The next round builds a new controller and manager, so these are released here in the
        // order TearDown uses.
        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
    }
}

TEST_F (MainComponent, TwoPedalsGetTwoTabsInTheDeviceOrderWithTheirIdsAndModels)
{
    startGui ({ "R6v2", "R9" });

    // An assertion, not an expectation, because the loop below indexes both tabs.
    ASSERT_EQ (tabs().getNumTabs(), 2);
    for (int i = 0; i < 2; ++i)
    {
        auto* entry = manager().getEntry (i);
        auto* editor = tabs().getEditor (i);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (tabNames()[i], entry->getName());
        EXPECT_EQ (editor->getCurrentDataId(), entry->getId());
        EXPECT_EQ ((int) editor->getModelFlags(), entry->getModelFlags());
        EXPECT_FALSE (editor->isFolded());
    }
    EXPECT_EQ (tabs().getCurrentEditor()->getCurrentDataId(), manager().getCurrentId());
    EXPECT_EQ (tabs().getBounds(), juce::Rectangle<int> (0, 0, 1000, 211));

    // Every container started its floor thread once, when the tabs were built.
    int floors = 0;
    // The log has not been cleared since the fixture was made, so it covers the whole start, with
    // lines such as "200:floor".
    for (auto& line : log.get())
        floors += line.find ("floor") != std::string::npos ? 1 : 0;
    EXPECT_EQ (floors, 2);
}

//==============================================================================
struct LayoutCase { const char* name; int width; int barX; };
// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MainComponentLayout : public MainComponentFixture,
                            public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (MainComponentLayout, KeepsTheTreeAndPatchViewWithinTheirLimits)
{
    startGui ({ "R9" });
    const auto c = GetParam();
    main->setSize (c.width, 700);

    // The user drags the bar towards the wanted position.
    auto& bar = main->getResizerBar();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> down (2.0f, 2.0f);
    // Builds the event by hand with positions relative to the bar. The last argument marks it as
    // dragged once the point differs from the press, so the press itself counts as a plain click.
    auto eventAt = [&] (juce::Point<float> p)
    {
        return juce::MouseEvent (source, p, {}, juce::MouseInputSource::defaultPressure, 0, 0, 0, 0,
                                 &bar, &bar, now, down, now, 1, p != down);
    };
    bar.mouseDown (eventAt (down));
    // The offset is the wanted position minus the present one: with the bar at 300 and 790 wanted,
    // the pointer goes from x 2 to x 492. The release works it out again, since the drag may have
    // moved the bar.
    bar.mouseDrag (eventAt (down + juce::Point<float> ((float) (c.barX - bar.getX()), 0.0f)));
    bar.mouseUp (eventAt (down + juce::Point<float> ((float) (c.barX - bar.getX()), 0.0f)));

    const auto tree = main->getTree().getBounds();
    const auto view = main->getPatchView().getBounds();
    EXPECT_EQ (bar.getWidth(), GuiMain::kBarWidth);
    // At width 800 the tree must stay between 160 and 640 pixels, so a bar pulled to 0 or 790 has
    // to stop short of the pointer.
    EXPECT_GE (tree.getWidth(), c.width * 20 / 100);
    EXPECT_LE (tree.getWidth(), c.width * 80 / 100);
    EXPECT_GE (view.getWidth(), GuiMain::kMinPatchViewWidth);
    EXPECT_EQ (tree.getY(), 211);
    EXPECT_EQ (view.getY(), 211);
    EXPECT_EQ (view.getRight(), c.width);
    EXPECT_EQ (bar.getX(), tree.getRight());

    // Folding the editors lifts the lower areas to 65 pixels.
    main->toggleEditorsMinimised();
    EXPECT_EQ (main->getTree().getY(), 65);
    EXPECT_EQ (tabs().getHeight(), 65);
    main->toggleEditorsMinimised();
    EXPECT_EQ (main->getPatchView().getY(), 211);
}

// Four cases pull the bar beyond a limit, two on each side. The last asks for 1900 of 3840, inside
// the range of 768 to 3072. The names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Widths, MainComponentLayout, ::testing::Values (
    LayoutCase { "narrow_bar_far_left", 800, 0 },
    LayoutCase { "narrow_bar_far_right", 800, 790 },
    LayoutCase { "wide_bar_far_left", 1600, 5 },
    LayoutCase { "wide_bar_far_right", 1600, 1590 },
    LayoutCase { "widest_bar_middle", 3840, 1900 }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (MainComponent, ATabClickSelectsItsPedalOnceAndTheFollowingNoticeSwitchesNothing)
{
    startGui ({ "R6v2", "R9" });
    ASSERT_EQ (tabs().getNumTabs(), 2);
    ASSERT_EQ (tabs().getCurrentTabIndex(), 0);

    auto& r9 = pedal (1);
    // The start has already exchanged frames with this pedal; clearing them leaves only what the
    // click causes to be counted below.
    r9.getFrameLog().clear();
    auto* second = tabs().getEditor (1);
    ASSERT_NE (second, nullptr);

    auto* button = tabs().getTabbedButtonBar().getTabButton (1);
    ASSERT_NE (button, nullptr);
    // triggerClick posts the click instead of running it, so nothing has happened until the
    // messages are delivered.
    button->triggerClick();
    settleKeepingLogs();

    EXPECT_EQ (manager().getCurrentId(), second->getCurrentDataId());
    EXPECT_EQ (tabs().getCurrentTabIndex(), 1);
    EXPECT_EQ (cmd (kGetFocusSection), 2);
    EXPECT_TRUE (r9.isEditorModeOn());

    int identityRequests = 0;
    for (auto& line : received (r9))
        if (line == tpcontroller::frameLine (makeIdentityRequest()))
            ++identityRequests;
    // The tab change selects the pedal, and the selection is announced back to the tabs. A second
    // request here would mean that the notice had selected the pedal again.
    EXPECT_EQ (identityRequests, 1);
}

TEST_F (MainComponent, TabsFollowPedalsSwitchedOffAndOnAndModelsUnticked)
{
    startGui ({ "R6v2", "R9" });
    ASSERT_EQ (tabs().getNumTabs(), 2);
    // Taken while the entry still has its tab, for the check after it is gone.
    const auto r9Name = manager().getEntry (1)->getName();

    // The R9's device entry off: its tab goes, its pedal is let go.
    EXPECT_TRUE (perform (AppCommandIds::firstDeviceEntry + 1));
    settleKeepingLogs();
    EXPECT_EQ (tabs().getNumTabs(), 1);
    EXPECT_FALSE (tabNames().contains (r9Name));
    EXPECT_FALSE (pedal (1).isEditorModeOn());

    // On again: it comes back as the current tab.
    EXPECT_TRUE (perform (AppCommandIds::firstDeviceEntry + 1));
    settleKeepingLogs();
    EXPECT_EQ (tabs().getNumTabs(), 2);
    EXPECT_EQ (tabs().getCurrentEditor()->getModelFlags(), 0x080u);

    // The R9 unticked in the models shown: no R9 tab, and none when its entry comes back.
    EXPECT_TRUE (perform (0x2140));
    settleKeepingLogs();
    EXPECT_EQ (tabs().getNumTabs(), 1);
    // The flags 0x200 belong to the R6v2, so this shows that the right tab was kept, not just that
    // one is left.
    EXPECT_EQ (tabs().getEditor (0)->getModelFlags(), 0x200u);
}

TEST_F (MainComponent, PedalsPluggedInAndOutGetAndLoseTheirTabsOnARescan)
{
    startGui ({ "R9" });
    ASSERT_EQ (tabs().getNumTabs(), 1);

    auto* r6v2 = addPedal ("R6v2");
    // The running controller learns of the added pedal through this rescan, and of the detached
    // one through the next.
    controller->rescanDevicesUntilStable();
    settleKeepingLogs();
    ASSERT_EQ (tabs().getNumTabs(), 2);
    EXPECT_EQ (tabs().getCurrentEditor()->getCurrentDataId(), entryOf (*r6v2)->getId());

    r6v2->detach();
    controller->rescanDevicesUntilStable();
    settleKeepingLogs();
    ASSERT_EQ (tabs().getNumTabs(), 1);
    EXPECT_EQ (tabs().getEditor (0)->getModelFlags(), 0x080u);
    EXPECT_EQ (tabs().getCurrentEditor()->getCurrentDataId(), manager().getCurrentId());
}

TEST_F (MainComponent, MasksEventsAndNoticesReachTheCurrentEditorInOrder)
{
    startGui ({ "R6v2", "R9" });
    // Removes the lines of the start, since the comparison below is for the exact list.
    log.clear();

    main->updateUi (UiMask::kEditor | UiMask::kTitleBar);
    main->updateUi (UiMask::kPatchView | UiMask::kTree);     // not the editor's
    main->repaintUi (UiMask::kTotalPanel);
    main->repaintUi (UiMask::kEditorTabs);                     // tabs as a whole: no editor repaint

    // Four calls leave two lines: the masks for the patch view and tree, and for the tabs as a
    // whole, add nothing. No line starts with "80:", as the R9's editor is not the current one.
    const std::vector<std::string> expected { "200:update:88", "200:repaint:10" };
    EXPECT_EQ (log.get(), expected);

    // A value change from the current pedal reaches its container on the MIDI input thread.
    pedal (0).sendValueChange (2, 3, 4);
    pedal (0).waitUntilIdle (2000);
    // Waits up to half a second by sleeping, without delivering messages. An event passed on
    // through the message queue could not arrive here, so the count rises only if the input thread
    // calls the container directly.
    for (int i = 0; i < 100 && log.eventsOffMessageThread.load() == 0; ++i)
        juce::Thread::sleep (5);
    EXPECT_GE (log.eventsOffMessageThread.load(), 1);
    EXPECT_EQ (log.eventsOnMessageThread.load(), 0);

    // A new pedal closes the shown editor's type chooser before its tab comes.
    log.clear();
    main->added (0, manager().getEntry (1));
    const auto lines = log.get();
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.front(), "200:cancelChooser");
}

TEST_F (MainComponent, RemovingATabWaitsForARunningEventAndNoneReachesTheRemovedEditor)
{
    startGui ({ "R6v2", "R9" });
    // Keeps each event inside its handler for a while, so the removal is likely to meet one that
    // is still running.
    log.eventSleepMs = 2;

    std::atomic<bool> stop { false };
    std::atomic<int> calls { 0 };
    // The controller's own input thread stands in: the same call, on a thread of its own.
    std::thread flood ([&]
    {
        MidiRecvPrmChg event (MidiSourceHandle {}, 0, 0, 0);
        while (! stop.load())
        {
            main->handleMidiEvent (event);
            ++calls;
        }
    });

    // The flood reaches the editors, then goes on for a good many calls after the removal.
    EXPECT_TRUE (tptest::dispatchUntil ([&] { return log.eventsOffMessageThread.load() > 0; }));
    tabs().removed (0, manager().getEntry (1), tabs().getEditor (0)->getCurrentDataId());
    // Read after removed has returned. With 40 calls by then the wait runs to 60, and at most one
    // of those 20 can have begun before the removal ended.
    const int callsAtRemoval = calls.load();
    EXPECT_TRUE (tptest::dispatchUntil ([&] { return calls.load() >= callsAtRemoval + 20; }));
    stop = true;
    flood.join();

    EXPECT_EQ (tabs().getNumTabs(), 1);
    EXPECT_EQ (log.eventsAfterDeletion.load(), 0);
    EXPECT_GT (log.eventsOffMessageThread.load(), 0);
}

//==============================================================================
struct MarkCase { const char* name; std::vector<int> commands; int mark; bool fileRewritten; };
void PrintTo (const MarkCase& c, std::ostream* os) { *os << c.name; }

class WriteBackMarks : public MainComponentFixture,
                       public ::testing::WithParamInterface<MarkCase> {};

TEST_P (WriteBackMarks, MarkAndSkipDecideTheNextWriteBack)
{
    startGui ({ "R9" });
    const auto c = GetParam();

    // A PC group of the R9 shown in the patch view, its patch 5 the one the pedal is on.
    PatchSet group (0x080);
    // Fills the group to its full number of slots, so that patch 5 exists.
    group.setCount (group.getNumSlots());
    const auto file = tptest::makeScratchFolder ("marks").getChildFile ("Group.yr9g");
    ASSERT_TRUE (group.saveFile (file).wasOk());
    group.filePath = file.getFullPathName();
    const auto before = file.loadFileAsString();
    // The group is a local passed by pointer and is used again by the write-back, so the selection
    // is dropped at the end of the test before the group is destroyed.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPcGroupFile, 0, 0, &group);
    cmd (kSetLastProgram, 5);
    // The new name makes the edited patch differ from the saved one, so a write-back shows up in
    // the file and in the group.
    manager().getCurrent()->getEditBuf()->setNameLocked ("Marked");

    for (int command : c.commands)
        cmd (command);
    EXPECT_EQ (main->getWriteBackMark(), c.mark);

    cmd (kWriteBackEditedPatch, 0);
    // The mark is used up whether or not the patch was written, so a skip holds for one write-back
    // only.
    EXPECT_EQ (main->getWriteBackMark(), 0);
    EXPECT_EQ (file.loadFileAsString() != before, c.fileRewritten);
    EXPECT_EQ (group.getPatch (5)->editBuf.name == "Marked", c.fileRewritten);
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
}

// A skip without a mark leaves 0 and the file is written. After a mark the value is 1, and the
// skip raises it to 2, the one case here that keeps the file as it was.
INSTANTIATE_TEST_SUITE_P (Commands, WriteBackMarks, ::testing::Values (
    MarkCase { "nothing", {}, 0, true },
    MarkCase { "skip_without_mark", { kWriteBackSkipIfMarked }, 0, true },
    MarkCase { "mark_only", { kWriteBackMark }, 1, true },
    MarkCase { "mark_then_skip", { kWriteBackMark, kWriteBackSkipIfMarked }, 2, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (MainComponent, WriteBackRefusesAnIndexOutsideTheShownGroup)
{
    startGui ({ "R9" });
    PatchSet group (0x080);
    group.setCount (10);
    const auto file = tptest::makeScratchFolder ("bound").getChildFile ("Group.yr9g");
    ASSERT_TRUE (group.saveFile (file).wasOk());
    group.filePath = file.getFullPathName();
    const auto before = file.loadFileAsString();
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPcGroupFile, 0, 0, &group);

    // With 10 patches the valid indexes are 0 to 9, so 10 is the first one past the end, 296 lies
    // far beyond it and -1 lies below the start.
    for (int index : { 10, 296, -1 })
    {
        cmd (kSetLastProgram, index);
        cmd (kWriteBackEditedPatch, 0);
        EXPECT_EQ (file.loadFileAsString(), before) << index;
    }
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
}
} // namespace tpmain
