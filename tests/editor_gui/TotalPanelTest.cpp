// The total panel of every family against emulated pedals: the patch level (and the L6 balance)
// sent, written and written back, received values, the R4 mode, and storing into the pedal or a
// PC patch group through the store dialog.
#include "TotalPanelFixture.h"

#include "base/AppPaths.h"
#include "core/PatchInfoFromTree.h"
#include "core/PatchSet.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace
{
using namespace tptotal;

// Compares whole entries, so "writeBack:0" does not match a longer entry that merely contains it.
// The log also holds earlier calls, so a test asking about one action calls gui->clear() just
// before it.
bool hasCall (const FakeGuiMain& gui, const std::string& call)
{
    const auto calls = gui.getCalls();
    return std::find (calls.begin(), calls.end(), call) != calls.end();
}


//==============================================================================
class TotalPanels : public TotalPanelFixture, public ::testing::WithParamInterface<PanelCase> {};

// The drag and the release are made apart, because the level has to reach the pedal while the
// button is still down, and the write-back belongs to the release alone.
TEST_P (TotalPanels, AKnobDragSendsTheLevelWritesItsCellAndIsWrittenBackOnRelease)
{
    const auto& c = GetParam();
    startPanel (c);
    settle();
    auto& p = pedal (0);

    panel->refreshFromPatch();
    // The same level has two addresses: gridModule and gridParam name its cell in an edit buffer,
    // pedalModule and pedalParam name it in a parameter change frame. For R4Ko these are (0, 5)
    // and (10, 2).
    const int before = currentCell (c.gridModule, c.gridParam);
    EXPECT_EQ (panel->getValue(), before);

    // Ten pixels towards the middle of the range.
    const int dy = before > c.maximum / 2 ? 10 : -10;
    // Fifty pixels cover the full range. With a maximum of 120, ten pixels give 24 steps; with 49
    // the integer division turns 9.8 into 9, in either direction, because it truncates towards
    // zero.
    const int expected = juce::jlimit (0, c.maximum, before + c.maximum * (-dy) / 50);
    // A drag towards the middle cannot be swallowed by the limit at either end. Without a real
    // change the frame and write-back checks below would prove nothing.
    ASSERT_NE (expected, before);
    dragKnob (panel->getKnobBounds(), dy, false);

    EXPECT_EQ (panel->getValue(), expected);
    EXPECT_EQ (currentCell (c.gridModule, c.gridParam), expected);
    EXPECT_TRUE (sentTo (p).contains (frameLine (makeParamChangeFrame (p.getModelId(), c.pedalModule, c.pedalParam, expected))));
    EXPECT_EQ (p.getEditBuf().getCell (c.gridModule, c.gridParam), expected);
    // Comparing all the cells also catches a drag that changed some other parameter on one side
    // only.
    EXPECT_TRUE (sameCells (currentBuffer(), p.getEditBuf()));

    // Drops what the drag logged, so that the calls found below come from the release.
    gui->clear();
    const auto centre = panel->getKnobBounds().getCentre();
    panel->mouseUp (mouseOn (*panel, centre.x, centre.y + dy, 0));
    drain();
    // The expectation works both ways: the two R4 cases have writesBack false and must log neither
    // call.
    EXPECT_EQ (hasCall (*gui, "writeBack:0"), c.writesBack);
    EXPECT_EQ (hasCall (*gui, "handle:131:0"), c.writesBack);
    EXPECT_TRUE (manager().getCurrent()->isEdited());

    // The next release after no change writes nothing back.
    gui->clear();
    // This release has no press or drag before it, so a write-back here would mean that the panel
    // still remembers the earlier change.
    panel->mouseUp (mouseOn (*panel, centre.x, centre.y, 0));
    drain();
    EXPECT_FALSE (hasCall (*gui, "writeBack:0"));
}

// Covers two ways of changing nothing: a drag of zero pixels from the knob's centre, and a long
// drag whose press missed the knob.
TEST_P (TotalPanels, ADragThatLeavesTheCellAsItWasSendsNothing)
{
    const auto& c = GetParam();
    startPanel (c);
    settle();
    panel->refreshFromPatch();

    dragKnob (panel->getKnobBounds(), 0, false);
    // A press outside the knob does not turn it when the drag comes in.
    const auto k = panel->getKnobBounds();
    // One pixel in from the corner is inside the knob's bounding rectangle but off the knob
    // itself, so a plain rectangle test in the panel would fail here.
    panel->mouseDown (mouseOn (*panel, k.getX() + 1, k.getY() + 1));
    // Had the press counted, thirty pixels up would be a large change: 120 x 30 / 50 = 72 steps on
    // the panels with a maximum of 120.
    panel->mouseDrag (mouseOn (*panel, k.getCentreX(), k.getCentreY() - 30));
    gui->clear();
    panel->mouseUp (mouseOn (*panel, k.getCentreX(), k.getCentreY(), 0));
    drain();

    // The R4Ko panel sends its mode as soon as it is made, so the list can be empty here only
    // because settle() follows startPanel().
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty()) << sentTo (pedal (0)).joinIntoString ("\n");
    EXPECT_FALSE (hasCall (*gui, "writeBack:0"));
    EXPECT_FALSE (manager().getCurrent()->isEdited());
}

TEST_P (TotalPanels, TakeTheLevelThePedalSendsAndAskForARepaint)
{
    const auto& c = GetParam();
    startPanel (c);
    settle();

    // A third of the range, by integer division: 40 for a maximum of 120 and 16 for 49.
    const int value = c.maximum / 3;
    pedal (0).sendValueChange (c.pedalModule, c.pedalParam, value);
    // The order matters: the pedal must first have finished sending, and then drain() lets the
    // test's side catch up before the panel is read.
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_EQ (panel->getValue(), value);
    // The panel and its knob each report a value, and a received change has to reach both.
    EXPECT_EQ (panel->getKnob()->getValue(), value);
    EXPECT_TRUE (hasCall (*gui, "repaint:10"));

    // A whole edit buffer brings its cell.
    auto buffer = pedal (0).getEditBuf();
    buffer.setCell (c.gridModule, c.gridParam, 1);
    // Handed straight to the panel, past the controller, so the controller's own buffer does not
    // get this cell. The value 1 can only come from the buffer inside the event.
    panel->handleDeviceEvent (MidiRecvEditBuf (sourceOf (pedal (0)), buffer));
    EXPECT_EQ (panel->getValue(), 1);
}

TEST_P (TotalPanels, StoreTheEditIntoThePedalsUserAreaPastItsLastSlot)
{
    const auto& c = GetParam();
    startPanel (c);
    settle();
    auto& p = pedal (0);
    // The test owns this group, and the work area is given a bare pointer to it. It must therefore
    // outlive the store, and the pointer is taken back at the end of the test.
    auto userArea = groupOfPedal (p, AppPaths::getUserPatchTempFile());
    const int last = userArea->getCount() - 1;
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    // The last program is what the dialog proposes as its destination, so this opens it on the
    // final slot.
    cmd (kSetLastProgram, last);
    panel->refreshFromPatch();
    // The release is included this time, so the edit is complete before the dialog opens.
    dragKnob (panel->getKnobBounds(), currentCell (c.gridModule, c.gridParam) > c.maximum / 2 ? 10 : -10);
    settle();

    pressStore ([last] (SP_StoreAs& d, YDialogWindow&)
    {
        EXPECT_EQ (d.destinationIndex, last);
        d.buttonClicked (&d.getUpStepper());   // wraps to the first slot
        d.buttonClicked (&d.getOkButton());
    });

    EXPECT_EQ (dialogsOpened, 1);
    EXPECT_TRUE (sentTo (p).contains (frameLine (makeStoreFrame (p.getModelId(), 0))));
    // A store has to leave the same cells in four places: the controller's buffer, the pedal's
    // slot, the pedal's edit buffer and the group held on the PC side.
    EXPECT_TRUE (sameCells (currentBuffer(), p.getPatch (0)));
    EXPECT_TRUE (sameCells (currentBuffer(), p.getEditBuf()));
    EXPECT_TRUE (sameCells (userArea->getPatch (0)->editBuf, currentBuffer()));
    // The current program follows the patch to the slot it was stored in, from the last one to 0.
    EXPECT_EQ (cmd (kGetLastProgram), 0);
    // Takes the pointer out of the work area before userArea is destroyed on return.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
}

TEST_P (TotalPanels, ArePaintedOnTheirBackgroundInBothLanguages)
{
    const auto& c = GetParam();
    startPanel (c);
    panel->refreshFromPatch();
    // The panel is 100 wide and sits against the host's right edge: in a host 520 wide its left
    // edge is at 420.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (host.getWidth() - 100, 40, 100, 146));
    EXPECT_TRUE (panel->getStoreButton().isVisible());
    EXPECT_TRUE (panel->getLocalBounds().contains (panel->getStoreButton().getBounds()));

    for (auto* language : { "C", "ja_JP.UTF-8" })
    {
        // The texts are loaded again before each picture. The second round leaves Japanese in
        // force, and TearDown() drops it.
        reloadLanguage (language);
        const auto shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 2.0f);
        EXPECT_TRUE (tptest::saveScreenshot (shot, juce::String ("total_panel_") + c.name + "_"
                                                       + (juce::String (language) == "C" ? "en" : "jp")));
    }
    EXPECT_GE (panel->getKnob()->getPaintedFrame(), 0);
}

// GoogleTest allows just letters, digits and underscores in these suffixes, and they must be
// unique. That is why the case's name is used and not its model, which would give "R4.8Pa" with a
// dot.
INSTANTIATE_TEST_SUITE_P (Families, TotalPanels, ::testing::ValuesIn (panelCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
class TotalPanelOfOneModel : public TotalPanelFixture
{
protected:
    static const PanelCase& caseOf (const char* name)
    {
        // Static, so that the references handed out stay valid after the call; a local vector
        // would leave them dangling.
        static const auto cases = panelCases();
        for (auto& c : cases)
            if (juce::String (c.name) == name)
                return c;
        // An unknown name yields the first case, R4Ko, without any failure here.
        return cases.front();
    }
};

TEST_F (TotalPanelOfOneModel, WithoutAPedalTheKnobTurnsAndNothingIsWrittenOrStored)
{
    start();
    settle();
    ASSERT_EQ (manager().getCurrent(), nullptr);
    // The panel is built by hand because startPanel() would add a pedal. Images are loaded before
    // the controls are created, the same order as there.
    panel = std::make_unique<SectionTotalR6> (controller.get());
    panel->loadImages();
    panel->createControls();
    host.addAndMakeVisible (*panel);
    panel->refreshFromPatch();
    EXPECT_EQ (panel->getValue(), 0);

    dragKnob (panel->getKnobBounds(), -10);   // 0 + 120 x 10 / 50
    drain();
    EXPECT_EQ (panel->getValue(), 24);
    EXPECT_FALSE (hasCall (*gui, "writeBack:0"));

    // The work area gets a usable group, so that the missing pedal is the one reason left for no
    // dialog to open.
    auto group = std::make_unique<PatchSet> (kModelR6);
    group->filePath = AppPaths::getUserPatchTempFile().getFullPathName();
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, group.get());
    // The script is a safeguard: should a dialog open after all, it is cancelled and counted in
    // dialogsOpened, and the test fails without waiting for a user.
    pressStore ([] (SP_StoreAs& d, YDialogWindow&) { d.cancel(); });
    EXPECT_EQ (dialogsOpened, 0);
    EXPECT_FALSE (juce::File (group->filePath).existsAsFile());
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);

    // Without a controller at all the panel still turns and stores nothing.
    SectionTotalR9 loose (nullptr);
    loose.loadImages();
    loose.createControls();
    const auto k = loose.getKnobBounds().getCentre();
    loose.mouseDown (mouseOn (loose, k.x, k.y));
    loose.mouseDrag (mouseOn (loose, k.x, k.y - 5));
    loose.mouseUp (mouseOn (loose, k.x, k.y - 5, 0));
    // Five pixels up from 0 give 120 x 5 / 50 = 12.
    EXPECT_EQ (loose.getValue(), 12);
    // No expectation follows: the call simply has to return with a null controller.
    loose.store();
}

TEST_F (TotalPanelOfOneModel, R4TooltipShowsTwiceTheValuePlusTwo)
{
    startPanel (caseOf ("R4Ko"));
    for (auto [cell, shown] : { std::pair<int, const char*> { 49, "Patch Level : 100" }, { 0, "Patch Level : 2" }, { 24, "Patch Level : 50" } })
    {
        // Writes the cell directly, without the pedal, so the panel does not learn of it until
        // refreshFromPatch(). The three values are both ends of the range and a middle one: 2 x 24
        // + 2 = 50.
        currentBuffer().setCellLocked (0, 5, cell);
        panel->refreshFromPatch();
        EXPECT_EQ (panel->getLevelTooltipText(), shown);
    }

    // The value tooltip follows the mouse over the knob and goes when it leaves.
    const auto k = panel->getKnobBounds();
    // The modifier bits are 0 because this is a hover, with no button held.
    panel->mouseMove (mouseOn (*panel, k.getCentreX(), k.getCentreY(), 0));
    EXPECT_TRUE (ToolTipEx::getInstance()->isVisible());
    EXPECT_EQ (ToolTipEx::getInstance()->getText(), "Patch Level : 50");
    // A value from the pedal while the mouse rests on the knob: the next paint shows it.
    pedal (0).sendValueChange (10, 2, 10);
    // The change was sent to (10, 2), the pedal's address for the cell (0, 5) set above. Its value
    // 10 is shown as 2 x 10 + 2 = 22.
    pedal (0).waitUntilIdle (2000);
    drain();
    // The snapshot is taken for its side effect: it forces a paint, and the paint is what renews
    // the tooltip's text.
    panel->createComponentSnapshot (panel->getLocalBounds());
    EXPECT_EQ (ToolTipEx::getInstance()->getText(), "Patch Level : 22");

    // Still inside the bounding rectangle but off the knob, so the tooltip has to follow the
    // knob's shape and not its bounds.
    panel->mouseMove (mouseOn (*panel, k.getX() + 2, k.getY() + 2, 0));
    EXPECT_FALSE (ToolTipEx::getInstance()->isVisible());
}

TEST_F (TotalPanelOfOneModel, L6BalanceHasItsOwnCellAddressAndTooltip)
{
    const auto& c = caseOf ("L6");
    startPanel (c);
    settle();
    auto* l6 = dynamic_cast<SectionTotalL6*> (panel.get());
    ASSERT_NE (l6, nullptr);
    EXPECT_EQ (l6->getKnobBounds(), juce::Rectangle<int> (34, 19, 36, 36));
    EXPECT_EQ (l6->getBalanceBounds(), juce::Rectangle<int> (34, 68, 36, 36));
    EXPECT_EQ (l6->getStoreButton().getPosition(), juce::Point<int> (35, 117));

    // In the buffer the balance is cell (3, 7) and the level cell (3, 0); on the pedal they are
    // (3, 10) and (3, 2). Different start values, 50 and 60, make a mix-up of the two visible.
    currentBuffer().setCellLocked (3, 7, 50);
    currentBuffer().setCellLocked (3, 0, 60);
    panel->refreshFromPatch();
    EXPECT_EQ (l6->getBalance(), 50);
    EXPECT_EQ (l6->getBalanceTooltipText(), "Balance : 50");

    dragKnob (l6->getBalanceBounds(), -10, false);   // 50 + 100 x 10 / 50
    EXPECT_EQ (currentCell (3, 7), 70);
    // The level keeps its 60, so the drag was taken by the balance knob alone.
    EXPECT_EQ (currentCell (3, 0), 60);
    const auto sent = sentTo (pedal (0));
    EXPECT_TRUE (sent.contains (frameLine (makeParamChangeFrame (pedal (0).getModelId(), 3, 10, 70))));
    // No level change went with it.
    EXPECT_FALSE (sent.joinIntoString ("\n").contains (" 31 03 02 ")) << sent.joinIntoString ("\n");

    // Only the release may account for the write-back checked next.
    gui->clear();
    const auto b = l6->getBalanceBounds().getCentre();
    panel->mouseUp (mouseOn (*panel, b.x, b.y - 10, 0));
    drain();
    EXPECT_TRUE (hasCall (*gui, "writeBack:0"));

    pedal (0).sendValueChange (3, 10, 12);
    pedal (0).waitUntilIdle (2000);
    drain();
    EXPECT_EQ (l6->getBalance(), 12);
    EXPECT_EQ (l6->getBalanceKnob()->getValue(), 12);
    // A received balance must not spill over into the level either.
    EXPECT_EQ (l6->getValue(), 60);
}

TEST_F (TotalPanelOfOneModel, R4ModeToggleIgnoresOneReplyAndTakesTheNext)
{
    startPanel (caseOf ("R4Ko"));
    auto& p = pedal (0);
    auto* r4 = dynamic_cast<SectionTotalR4*> (panel.get());
    ASSERT_NE (r4, nullptr);
    // Made with mode 1, sent at once.
    EXPECT_EQ (r4->getMode(), 1);
    // This has to be read before settle(), while the frame sent during the panel's creation is
    // still listed.
    EXPECT_TRUE (sentTo (p).contains (frameLine (makeParamChangeFrame (p.getModelId(), 6, 0, 1))));
    EXPECT_TRUE (r4->isOwnButton (&r4->getModeButton()));
    EXPECT_TRUE (r4->isOwnButton (&r4->getStoreButton()));
    settle();

    // Pressing the button flips the mode from 1 to 0, and the pedal is told at once.
    r4->buttonClicked (&r4->getModeButton());
    EXPECT_EQ (r4->getMode(), 0);
    EXPECT_TRUE (sentTo (p).contains (frameLine (makeParamChangeFrame (p.getModelId(), 6, 0, 0))));

    // The pedal still reports mode 1 once: ignored; the next report is taken.
    const auto replyMode1 = [this, &p]
    {
        // Sets what the emulated pedal will answer; the request after it makes the pedal send that
        // answer.
        p.setModeWord (0x800);
        cmd (kRequestModeWord);
        p.waitUntilIdle (2000);
        drain();
    };
    // The identical report is sent twice. The first leaves mode 0 and the second brings mode 1, so
    // exactly one report is skipped after a toggle.
    replyMode1();
    EXPECT_EQ (r4->getMode(), 0);
    replyMode1();
    EXPECT_EQ (r4->getMode(), 1);

    // A change of (6, 0) on the pedal names the mode.
    p.sendValueChange (6, 0, 0);
    p.waitUntilIdle (2000);
    drain();
    // Unlike the report after a toggle, this change is taken the first time it arrives.
    EXPECT_EQ (r4->getMode(), 0);
    const auto shot = r4->createComponentSnapshot (r4->getLocalBounds(), true, 2.0f);
    EXPECT_TRUE (tptest::saveScreenshot (shot, "total_panel_R4Ko_mode0"));
}

//==============================================================================
/** Store through the dialog; the work area is set with `kSetPatchInfoFromTree`. */
class TotalPanelStore : public TotalPanelOfOneModel
{
protected:
    // The order is fixed: the base creates the controller and scratch folders, startPanel() adds
    // the pedal, and only then can groupOfPedal() copy the pedal's memory. Putting the group into
    // the work area is left to each test.
    void SetUp() override
    {
        TotalPanelOfOneModel::SetUp();
        startPanel (caseOf ("R6"));
        settle();
        userArea = groupOfPedal (pedal (0), AppPaths::getUserPatchTempFile());
    }

    // The work area is emptied first, because cmd() needs the controller that the base class is
    // about to take down.
    void TearDown() override
    {
        cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
        TotalPanelOfOneModel::TearDown();
    }

    /** An edit of the current patch, sent to the pedal as a user would make it. */
    void editLevel()
    {
        // Brings the knob in line with the current cell, so the drag starts from the patch's real
        // level.
        panel->refreshFromPatch();
        // 60 is half of the R6 maximum of 120. Dragging towards the middle changes the level by a
        // full 24 steps from any start, for example 60 to 84 or 61 to 37.
        dragKnob (panel->getKnobBounds(), currentCell (3, 0) > 60 ? 10 : -10);
        settle();
    }

    // Held by the fixture and not by a test, so it is still alive when TearDown() clears the work
    // area.
    std::unique_ptr<PatchSet> userArea;
};

TEST_F (TotalPanelStore, FromTheUserAreaStoresOnThePedalIntoTheChosenSlot)
{
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    // The dialog must open on slot 7; one step up makes the destination 8, which the checks below
    // look for.
    cmd (kSetLastProgram, 7);
    editLevel();
    auto& p = pedal (0);

    pressStore ([] (SP_StoreAs& d, YDialogWindow& window)
    {
        EXPECT_EQ (window.getName(), "Store?");
        EXPECT_EQ (d.destinationIndex, 7);
        EXPECT_EQ (d.getDestinationKind(), SP_StoreAs::kUserArea);
        EXPECT_TRUE (d.getDestinationLocation().endsWith (" > User Area")) << d.getDestinationLocation();
        d.buttonClicked (&d.getUpStepper());
        d.buttonClicked (&d.getOkButton());
    });

    EXPECT_EQ (dialogsOpened, 1);
    EXPECT_TRUE (sentTo (p).contains (frameLine (makeStoreFrame (p.getModelId(), 8))));
    EXPECT_TRUE (sameCells (currentBuffer(), p.getPatch (8)));
    EXPECT_TRUE (sameCells (userArea->getPatch (8)->editBuf, currentBuffer()));
    EXPECT_TRUE (sameCells (p.getEditBuf(), currentBuffer()));
    EXPECT_EQ (cmd (kGetLastProgram), 8);
    EXPECT_TRUE (hasCall (*gui, "wa:save"));
    EXPECT_TRUE (hasCall (*gui, "modified:0"));
    EXPECT_TRUE (hasCall (*gui, "update:20"));
    // The work area already holds the user area, so the main component is asked to update and not
    // to switch over to it. The preset test below expects the reverse.
    EXPECT_FALSE (hasCall (*gui, "userArea:8"));

    // Reading the file into a fresh group shows that the patch reached the disk and not just the
    // group in memory.
    PatchSet reread (p.getModelFlags());
    ASSERT_TRUE (reread.loadFile (userArea->filePath));
    EXPECT_TRUE (sameCells (reread.getPatch (8)->editBuf, currentBuffer()));
}

TEST_F (TotalPanelStore, FromThePresetAreaGoesToSlotZeroOfTheUserArea)
{
    auto presets = groupOfPedal (pedal (0), AppPaths::getPresetPatchTempFile (kModelR6),
                                 EmulatedPedal::presetArea);
    // A copy, not a reference, so it keeps the cells as they were before the store.
    const auto presetBefore = presets->getPatch (42)->editBuf;
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, presets.get());
    {
        // The area is changed under the work area's lock, since other threads may use it. The
        // value 1 marks the group as the preset area, which the dialog then reports as its source.
        const juce::ScopedLock hold (controller->getWorkArea().getLock());
        controller->getWorkArea().area = 1;
    }
    // The fake main component receives a bare pointer to the group that will take the patch. It is
    // reset at the end of the test.
    gui->userArea = userArea.get();
    cmd (kSetLastProgram, 42);
    editLevel();
    auto& p = pedal (0);

    pressStore ([] (SP_StoreAs& d, YDialogWindow&)
    {
        // The proposal is slot 0 although the last program is 42: the preset's number is not
        // carried over to the user area.
        EXPECT_EQ (d.destinationIndex, 0);
        EXPECT_EQ (d.getSourceKind(), SP_StoreAs::kPresetArea);
        EXPECT_EQ (d.getDestinationKind(), SP_StoreAs::kUserArea);
        d.buttonClicked (&d.getOkButton());
    });

    EXPECT_TRUE (sentTo (p).contains (frameLine (makeStoreFrame (p.getModelId(), 0))));
    EXPECT_TRUE (sameCells (currentBuffer(), p.getPatch (0)));
    EXPECT_TRUE (sameCells (userArea->getPatch (0)->editBuf, currentBuffer()));
    // The source preset must stay as it was; the edit goes to the user area alone.
    EXPECT_TRUE (sameCells (presets->getPatch (42)->editBuf, presetBefore));
    EXPECT_TRUE (hasCall (*gui, "userArea:0"));
    EXPECT_FALSE (hasCall (*gui, "update:20"));
    EXPECT_EQ (cmd (kGetLastProgram), 0);
    gui->userArea = nullptr;
}

TEST_F (TotalPanelStore, IntoAPcGroupRewritesItsFileAndLeavesThePedalsMemory)
{
    const auto file = AppPaths::getPatchGroupFolder (true).getChildFile ("Live").getChildFile ("Gig.xml");
    auto group = groupOfPedal (pedal (0), file);
    file.getParentDirectory().createDirectory();
    // The file exists before the store, so finding the edit in it later means that it was
    // rewritten.
    ASSERT_TRUE (group->saveFile (file).wasOk());
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPcGroupFile, 0, 0, group.get());
    cmd (kSetLastProgram, 3);
    editLevel();
    auto& p = pedal (0);
    const auto memoryBefore = p.getPatch (3);

    pressStore ([] (SP_StoreAs& d, YDialogWindow&)
    {
        EXPECT_EQ (d.getDestinationKind(), SP_StoreAs::kPcLibrary);
        // The location is built from the path: the folder "Live", then the file name without its
        // extension.
        EXPECT_EQ (d.getDestinationLocation(), "PC > Live > Gig");
        d.buttonClicked (&d.getOkButton());
    });

    // Looks for a store frame for each of the pedal's slots, not just slot 3.
    EXPECT_FALSE (sawStoreFrame (p)) << sentTo (p).joinIntoString ("\n");
    EXPECT_TRUE (sameCells (p.getPatch (3), memoryBefore));
    PatchSet reread (p.getModelFlags());
    ASSERT_TRUE (reread.loadFile (file.getFullPathName()));
    EXPECT_TRUE (sameCells (reread.getPatch (3)->editBuf, currentBuffer()));
    EXPECT_TRUE (hasCall (*gui, "update:20"));
}

TEST_F (TotalPanelStore, AFailedFileWriteIsLoggedAndShownAndThePatchStaysStored)
{
    // The group's folder cannot be made: a file stands where it would go.
    const auto blocker = AppPaths::getPatchGroupFolder (true).getChildFile ("Blocked");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    auto group = groupOfPedal (pedal (0), blocker.getChildFile ("Gig.xml"));
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPcGroupFile, 0, 0, group.get());
    cmd (kSetLastProgram, 5);
    editLevel();

    juce::StringArray boxes;
    // Stands in for the user: it notes the error box's text and closes it at once, since nobody is
    // there to press a button.
    YDialog::setOpenedHook ([&boxes] (YDialog& box) { boxes.add (box.getText()); YDialog::closeCurrent(); });
    pressStore ([] (SP_StoreAs& d, YDialogWindow&) { d.buttonClicked (&d.getOkButton()); });

    // An assertion and not an expectation, because the lines after it read boxes[0].
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_TRUE (boxes[0].startsWith (LocalizeManager::getInstance()->getString ("Dialog/StoreWriteError")));
    EXPECT_TRUE (boxes[0].contains (group->filePath));
    EXPECT_TRUE (errorLogFile().loadFileAsString().contains (group->filePath));
    // The group in memory keeps the new patch even though its file could not be written.
    EXPECT_TRUE (sameCells (group->getPatch (5)->editBuf, currentBuffer()));
    EXPECT_TRUE (hasCall (*gui, "modified:0"));
}

TEST_F (TotalPanelStore, APedalEventCancelsTheDialogAndNothingIsStored)
{
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    cmd (kSetLastProgram, 4);
    editLevel();
    auto& p = pedal (0);
    // Both slots are copied beforehand, the group's and the pedal's, to show that neither changes.
    const auto slotBefore = userArea->getPatch (4)->editBuf;
    const auto memoryBefore = p.getPatch (4);
    bool timedOut = false;

    pressStore ([this, &p, &timedOut] (SP_StoreAs&, YDialogWindow& window)
    {
        EXPECT_TRUE (panel->isStoreDialogOpen());
        // The script only sets things going and returns; the dialog is closed later, when the
        // event has been received. (3, 2) is the R6 level.
        p.sendValueChange (3, 2, 5);
        juce::Component::SafePointer<YDialogWindow> safe (&window);
        // A way out after three seconds, so a dialog that stays open gives a failed check and not
        // a test that hangs. If the window is already gone, the safe pointer is null and timedOut,
        // a local of the test, is not touched.
        juce::Timer::callAfterDelay (3000, [safe, &timedOut] { if (safe != nullptr) { timedOut = true; safe->exitModalState (0); } });
    });

    EXPECT_FALSE (timedOut);
    EXPECT_FALSE (panel->isStoreDialogOpen());
    EXPECT_FALSE (sawStoreFrame (p));
    EXPECT_TRUE (sameCells (userArea->getPatch (4)->editBuf, slotBefore));
    EXPECT_TRUE (sameCells (p.getPatch (4), memoryBefore));
    EXPECT_FALSE (hasCall (*gui, "wa:save"));
}

TEST_F (TotalPanelStore, ClosingTheWindowStoresNothingAndTheSlotIsKeptInTheGroup)
{
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    // The group has 100 slots, so the proposed destination is held at the last one, 99.
    cmd (kSetLastProgram, 12345);   // far outside the group
    editLevel();
    const auto slotBefore = userArea->getPatch (99)->editBuf;

    pressStore ([] (SP_StoreAs& d, YDialogWindow& window)
    {
        EXPECT_EQ (d.destinationIndex, 99);
        window.closeButtonPressed();
    });

    EXPECT_FALSE (sawStoreFrame (pedal (0)));
    EXPECT_TRUE (sameCells (userArea->getPatch (99)->editBuf, slotBefore));
    EXPECT_FALSE (hasCall (*gui, "wa:save"));
}

TEST_F (TotalPanelStore, WithoutAPedalOrAPcGroupInTheWorkAreaNoDialogOpens)
{
    // Two separate reasons for refusing: first a group of a kind that cannot be stored into, then
    // the pedal area with no group behind it.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kOnlineSet, 0, 0, userArea.get());
    pressStore ([] (SP_StoreAs& d, YDialogWindow&) { d.cancel(); });
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, nullptr);
    pressStore ([] (SP_StoreAs& d, YDialogWindow&) { d.cancel(); });
    EXPECT_EQ (dialogsOpened, 0);
}

//==============================================================================
/** Two pedals: the first is the current one and its tab shows the panel. */
class TotalPanelTwoPedals : public TotalPanelOfOneModel {};

TEST_F (TotalPanelTwoPedals, AnotherPedalsProgramChangeLeavesTheDialogOpen)
{
    startPanel (caseOf ("R6"), { "R9" });
    settle();
    // The tab shows the current pedal; the other one only talks on its own input.
    auto& own = entryOf (pedal (0)) == manager().getCurrent() ? pedal (0) : pedal (1);
    auto& other = &own == &pedal (0) ? pedal (1) : pedal (0);
    ASSERT_EQ (entryOf (own), manager().getCurrent());
    auto userArea = groupOfPedal (own, AppPaths::getUserPatchTempFile());
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    cmd (kSetLastProgram, 2);
    bool openAfterOther = false, timedOut = false;

    pressStore ([&] (SP_StoreAs&, YDialogWindow& window)
    {
        other.sendProgramChange (3);
        other.waitUntilIdle (2000);
        // Keeps messages running for 200 ms inside the script, so that a wrong cancel would have
        // time to happen before the dialog is examined.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        // Both are checked: the panel must still count the dialog as open, and the window must
        // still be modal.
        openAfterOther = panel->isStoreDialogOpen() && window.isCurrentlyModal();
        // The tab's own pedal changing its program does cancel it.
        own.sendProgramChange (1);
        juce::Component::SafePointer<YDialogWindow> safe (&window);
        juce::Timer::callAfterDelay (3000, [safe, &timedOut] { if (safe != nullptr) { timedOut = true; safe->exitModalState (0); } });
    });

    EXPECT_EQ (dialogsOpened, 1);
    EXPECT_TRUE (openAfterOther);
    EXPECT_FALSE (timedOut);
    EXPECT_FALSE (panel->isStoreDialogOpen());
    EXPECT_FALSE (sawStoreFrame (own));
    // userArea is local to this test, so its pointer is withdrawn before it goes out of scope.
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
}

TEST_F (TotalPanelStore, DialogIsPhotographedInBothLanguages)
{
    cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, userArea.get());
    cmd (kSetLastProgram, 9);
    // The stored patch and the edited one get different names, so the picture can show which is
    // which.
    userArea->getPatch (9)->editBuf.name = "Clean Amb";
    currentBuffer().setNameLocked ("Lead Solo");
    for (auto* language : { "C", "ja_JP.UTF-8" })
    {
        // The language is changed before the dialog is made, so that the dialog is built with the
        // new texts.
        reloadLanguage (language);
        pressStore ([language] (SP_StoreAs& d, YDialogWindow& window)
        {
            const auto shot = window.createComponentSnapshot (window.getLocalBounds());
            EXPECT_TRUE (tptest::saveScreenshot (shot, juce::String ("store_dialog_panel_") + (juce::String (language) == "C" ? "en" : "jp")));
            // Cancelling ends the dialog, so pressStore() can return and the next language can
            // have its turn; nothing is stored in between.
            d.cancel();
        });
    }
    EXPECT_EQ (dialogsOpened, 2);
}
} // namespace
