// The R9 chain against an emulated R9: received changes and where they go, the foot-switch
// target through menus and moves, row moves with the pedal's position, the menu's hold on
// rebuilds, what control edits send, and look-ups with codes from outside.
#include "R9ChainFixture.h"

#include <ostream>

namespace
{
using namespace tpeditor;

// Drives an R9 chain and an emulated pedal from one shared patch, then compares the chain's
// entries, the cells of the edit buffer and the frames the pedal got. Received changes go in
// through receiveParamChange and show up as library values and logged redraws; edits go out
// through sendHitParamChange and are read back from the pedal. The fixture rebuilds the chain and
// clears the logs before each test body, so a test that installs its own patch must do so through
// usePatch before it takes reference values. Module, row and entry indexes count from 0, while
// foot-switch targets and assignment codes number the units from 1.
struct RouteCase
{
    const char* name;
    int module, param, value;
    int entry;               // receiveEntryOf
    int redrawnEntry;        // -2: no redraw at all, -1: a redraw of no unit
};

// Without this overload googletest would print a failing parameter as raw bytes instead of its
// case name.
void PrintTo (const RouteCase& c, std::ostream* os) { *os << c.name; }

class ReceiveRouting : public R9Chain, public ::testing::WithParamInterface<RouteCase> {};

// The setup ends with an empty list of unit redraws, so what is logged here comes from the one
// received change. A case passes with no redraw, or with exactly one whose unit is either the
// named entry or null.
TEST_P (ReceiveRouting, FindsTheEntryAndRedrawsOnlyItsUnit)
{
    const auto& c = GetParam();
    EXPECT_EQ (chain->receiveEntryOf (c.module, c.param), c.entry);
    MidiRecvPrmChg e ({}, (juce::uint8) c.module, (juce::uint8) c.param, (juce::uint16) c.value);
    chain->receiveParamChange (&e);
    if (c.redrawnEntry == -2)
    {
        EXPECT_TRUE (redraws.units.isEmpty());
        return;
    }
    // The size is asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ (redraws.units.size(), 1);
    EXPECT_EQ (redraws.units[0], c.redrawnEntry < 0 ? nullptr : chain->getItem (c.redrawnEntry));
}

// Module 9 is split by parameter: 3 and 4 belong to the foot switch (entry 9), 5 to the first
// pedal assignment (entry 10), and 2 to nobody, which gives entry -1. Entry 10 has no unit of its
// own to redraw, so its changes arrive as a redraw of null. Module 200 falls back to entry 0
// instead of indexing past the chain.
INSTANTIATE_TEST_SUITE_P (Addresses, ReceiveRouting, ::testing::Values (
    RouteCase { "patch_module_parameter_2_nothing", 9, 2, 5, -1, -2 },
    RouteCase { "foot_switch_target_redraws_its_unit", 9, 3, 2, 9, 9 },
    RouteCase { "foot_switch_parameter", 9, 4, 0, 9, 9 },
    RouteCase { "assignment_3_minimum", 10, 6, 44, 10, -1 },
    RouteCase { "assignment_1_code", 9, 5, 0x21, 10, -1 },
    RouteCase { "effect_parameter", 2, 3, 7, 2, 2 },
    RouteCase { "effect_number_sets_nothing", 2, 1, 7, 2, 2 },
    RouteCase { "module_outside_the_chain", 200, 3, 1, 0, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R9Chain, ReceivedValuesReachOnlyTheirParameters)
{
    auto* chorus = chain->getItem (2)->getLibrary();
    MidiRecvPrmChg rate ({}, 2, 3, 7);
    chain->receiveParamChange (&rate);
    EXPECT_EQ (chorus->getParamStep (3, true), 7);

    MidiRecvPrmChg minimum ({}, 10, 6, 44);
    chain->receiveParamChange (&minimum);
    // Cell (10, 6), the minimum of assignment 3, is parameter 14 in the pedal type's library; the
    // control-edit test uses the same pair in the sending direction.
    EXPECT_EQ (pedalStep (14), 44);

    // Module 9 parameter 2 and the foot-switch target change no unit.
    const int before = chain->getItem (9)->getLibrary()->getParamStep (0, true);
    MidiRecvPrmChg fs ({}, 9, 3, 1);
    chain->receiveParamChange (&fs);
    EXPECT_EQ (chain->getItem (9)->getLibrary()->getParamStep (0, true), before);
}

// The patch points the foot switch at unit 3, second parameter. The test reads that target from
// the menu, moves the unit to the front, and checks that the stored number follows from 3 to 1.
TEST_F (R9Chain, FootSwitchOnUnit3FollowsItToTheFront)
{
    // The foot-switch unit shows the target kind from the first rebuild on.
    EXPECT_EQ (chain->getItem (FxChainR9::footSwitchEntry)->getTypeName(), "R9_FsEffect3");

    juce::PopupMenu menu;
    chain->buildMenu (menu, FxChainR9::footSwitchEntry);
    const auto lines = linesOf (menu);
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.front(), (MenuLine { 2, "NO ASSIGN", false }));
    int ticked = 0;
    for (auto& l : lines)
        if (l.ticked)
        {
            ++ticked;
            EXPECT_EQ (l.text, "EFFECT3(Chorus):HOLD");
        }
    EXPECT_EQ (ticked, 1);
    EXPECT_EQ (lines[lines.size() - 2].text, "TAP TEMPO");
    EXPECT_EQ (lines.back().text, "BYPASS/MUTE");
    // The menu has one line for each assignable target, so a position in the menu and a position
    // in the target list can be matched.
    EXPECT_EQ ((int) lines.size(), chain->getAssignModules().size());

    // The drop: move, foot switch, pedal; then the edit buffer goes to the pedal.
    juce::Array<int> order { 2, 0, 1, 3, 4, 5, 6, 7, 8 };
    chain->moveUnit (2, 0, 9);
    chain->retargetAssignAfterMove (order);
    chain->retargetPedalForOrder (order);
    EXPECT_EQ (cell (9, 3), 1);
    // The parameter half of the target counts from 0 within the unit, so HOLD, the second one,
    // stays 1 while the unit number changes.
    EXPECT_EQ (cell (9, 4), 1);
    EXPECT_EQ (chain->getItem (FxChainR9::footSwitchEntry)->getTypeName(), "R9_FsEffect1");
    controller->command (kSendEditBuf, 0, 0, 0, buffer);
    expectPedalInStep();
}

TEST_F (R9Chain, TapTempoIsUntouchedByAMove)
{
    auto patch = standardPatch();
    // Target 10 lies past the nine units, so no move may renumber it.
    patch.grid[9][3] = 10;
    patch.grid[9][4] = 0;
    usePatch (patch);
    const auto texts = chain->getAssignTexts();
    const auto modules = chain->getAssignModules();

    juce::Array<int> order { 2, 0, 1, 3, 4, 5, 6, 7, 8 };
    chain->moveUnit (2, 0, 9);
    chain->retargetAssignAfterMove (order);
    EXPECT_EQ (cell (9, 3), 10);
    EXPECT_EQ (cell (9, 4), 0);
    // The target list is also left as it was, although the unit it calls EFFECT3 has moved to the
    // front.
    EXPECT_EQ (chain->getAssignTexts(), texts);
    EXPECT_EQ (chain->getAssignModules(), modules);
}

TEST_F (R9Chain, AMoveFrom2To6ShiftsTheRowsBetweenAndRecordsThePedalsPlace)
{
    auto patch = standardPatch();
    for (int m = 0; m < 9; ++m)
        for (int p = 2; p < 11; ++p)
            patch.grid[m][p] = m * 10 + p % 10;
    usePatch (patch);
    for (int m = 0; m < 9; ++m)
        buffer->setCellLocked (m, 20, 100 + m);   // words past 11 never move
    // The reference is copied after usePatch, because the patch passes through the pedal and a
    // field may keep less than was written.
    EditBuf before;
    {
        const juce::ScopedLock hold (buffer->lock);
        before = *buffer;
    }

    chain->moveUnit (2, 6, 9);
    // Element m names the old row now found in row m. Row 2 goes to 6, and rows 3 to 6 each step
    // down by one to fill the gap.
    const int expectedFrom[9] = { 0, 1, 3, 4, 5, 6, 2, 7, 8 };
    for (int m = 0; m < 9; ++m)
    {
        for (int p = 0; p < 11; ++p)
            EXPECT_EQ (cell (m, p), before.grid[expectedFrom[m]][p]) << m << ", " << p;
        EXPECT_EQ (cell (m, 20), 100 + m);
    }
    EXPECT_EQ (cell (11, 2), 2);   // the pedal type moved from 3 to 2
    EXPECT_EQ (chain->findPedalModule(), 2);

    // Out-of-range moves do nothing.
    chain->moveUnit (0, 9, 9);
    chain->moveUnit (-1, 3, 9);
    EXPECT_EQ (cell (0, 1), before.grid[0][1]);
}

TEST_F (R9Chain, ARebuildAskedDuringTheOpenMenuWaitsAndPostsOneUpdate)
{
    auto* unitsBefore = chain->getItem (2);
    // The callback runs inside the chain's modal show, the only moment at which the menu counts as
    // open. It captures locals by reference, so it must not outlive this test.
    chain->insideMenu = [&]
    {
        chain->rebuild();
        chain->rebuild();
        EXPECT_EQ (chain->getItem (2), unitsBefore);   // nothing was rebuilt under the menu
        EXPECT_FALSE (chain->runPedalAssignMenu (pedalControl (9)));   // no second menu
        EXPECT_TRUE (chain->isMenuBusy());
    };
    // Answer 0 is what a popup menu returns when it is dismissed, so the call reports that nothing
    // was chosen.
    chain->answer = 0;
    gui->clear();
    EXPECT_FALSE (chain->runPedalAssignMenu (pedalControl (5)));
    drain();
    // Two rebuilds were asked for under the menu, yet they merge into a single posted update.
    EXPECT_EQ (gui->getCallsStartingWith ("update:8").size(), 1u);
    EXPECT_EQ (chain->shown.size(), 1u);
    EXPECT_FALSE (chain->isMenuBusy());

    // Outside the menu a rebuild runs at once and posts nothing.
    gui->clear();
    chain->insideMenu = nullptr;
    chain->rebuild();
    drain();
    EXPECT_TRUE (gui->getCallsStartingWith ("update:").empty());
    EXPECT_NE (pedalLib(), nullptr);
}

TEST_F (R9Chain, TheMenuIsRunOnlyOnTheMessageThread)
{
    // The start value -1 differs from both outcomes, so a 0 proves that the call ran and refused.
    std::atomic<int> result { -1 };
    std::thread other ([&] { result = chain->runPedalAssignMenu (pedalControl (5)) ? 1 : 0; });
    other.join();
    EXPECT_EQ (result.load(), 0);
    EXPECT_TRUE (chain->shown.empty());
}

TEST_F (R9Chain, ControlEditsSendOnlyWhatHasAnAddress)
{
    auto* comp = chain->getItem (0);
    CtrlBase* effectControl = nullptr;
    CtrlBase* levelControl = nullptr;
    for (int i = 0; i < comp->getNumControls(); ++i)
    {
        if (comp->getControl (i)->getParamIndex() == 1) effectControl = comp->getControl (i);
        if (comp->getControl (i)->getParamIndex() == 4) levelControl = comp->getControl (i);
    }
    ASSERT_NE (effectControl, nullptr);
    ASSERT_NE (levelControl, nullptr);

    ChangeRecord change;
    auto effectHit = hitOn (0, effectControl);
    EXPECT_EQ (chain->makeParamChange (&effectHit, &change), -1);      // parameter 1
    // This pairs the foot-switch entry with a control of unit 1 on purpose. The same control gives
    // a valid frame when the hit names entry 0, so it is the entry that decides here.
    auto footSwitchHit = hitOn (FxChainR9::footSwitchEntry, levelControl);
    EXPECT_EQ (chain->makeParamChange (&footSwitchHit, &change), -1);  // the foot-switch unit
    HitRecord empty;
    EXPECT_EQ (chain->makeParamChange (&empty, &change), -1);
    chain->sendHitParamChange (&effectHit);
    chain->sendHitParamChange (&footSwitchHit);
    EXPECT_TRUE (paramFrames().isEmpty());

    levelControl->setValue (55);
    auto levelHit = hitOn (0, levelControl);
    chain->sendHitParamChange (&levelHit);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (0, 4, 55)));
    expectPedalInStep();

    // The pedal type's own parameters go to its module's row; a minimum to its assignment cell.
    settle();
    CtrlBase* frequency = pedalControl (2);
    ASSERT_NE (frequency, nullptr);
    // The value is chosen to differ from the current one, so the pedal can only be in step
    // afterwards if the frame arrived.
    frequency->setValue (frequency->getValue() == 7 ? 8 : 7);
    auto frequencyHit = hitOn (pedalPosition, frequency);
    chain->sendHitParamChange (&frequencyHit);
    auto* minimum = pedalControl (14);
    ASSERT_NE (minimum, nullptr);
    minimum->setValue (12);
    auto minimumHit = hitOn (pedalPosition, minimum);
    chain->sendHitParamChange (&minimumHit);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (pedalPosition, 2, frequency->getValue()), frameOf (10, 6, 12)));
    expectPedalInStep();
}

TEST_F (R9Chain, ClearingTheAssignmentsSendsNothing)
{
    // Cells 5 to 7 of row 9 hold the first assignment and cells 2 to 7 of row 10 the other two.
    // The mask in cell 8 lies right behind them, so a clear that ran one cell too far would wipe
    // it.
    chain->clearPedalAssigns();
    for (int p = 5; p <= 7; ++p)
        EXPECT_EQ (cell (9, p), 0);
    for (int p = 2; p <= 7; ++p)
        EXPECT_EQ (cell (10, p), 0);
    EXPECT_EQ (cell (10, 8), 0b100001000);   // the highlight mask stays
    EXPECT_TRUE (paramFrames().isEmpty());
}

TEST_F (R9Chain, LookUpsStayInsideTheirTablesForCodesFromOutside)
{
    EXPECT_EQ (chain->entryOfPosition (-5), 0);
    EXPECT_EQ (chain->entryOfPosition (11), 0);
    EXPECT_EQ (chain->entryOfPosition (10), 10);
    EXPECT_EQ (chain->positionOfEntry (10), 0);
    EXPECT_EQ (chain->positionOfEntry (9), 9);
    EXPECT_EQ (chain->getModulePanel (-1), nullptr);
    EXPECT_EQ (chain->getModulePanel (50), nullptr);
    EXPECT_EQ (chain->GetMenuTickItem (-1), -1);
    EXPECT_EQ (chain->GetMenuTickItem (10), -1);
    EXPECT_EQ (chain->GetMenuTickItem (9), 3);

    const int targets = chain->getAssignModules().size();
    // The values 0 and targets + 1 lie just outside the two ends of the list; the others lie far
    // outside.
    for (int choice : { -3, 0, targets + 1, 100000 })
    {
        EXPECT_FALSE (chain->isCurrentChoice (choice, 9, buffer)) << choice;
        EXPECT_FALSE (chain->isCurrentChoice (choice, 12, buffer)) << choice;
        EXPECT_FALSE (chain->isCurrentChoice (choice, -1, buffer)) << choice;
    }
    EXPECT_FALSE (chain->isCurrentChoice (1, 9, nullptr));
    chain->storeChoice (100000, 9, buffer);   // past the list: no assignment
    // Both cells held a real target before, unit 3 and parameter 1, so the zeros show that the
    // choice was stored as no assignment and not merely ignored.
    EXPECT_EQ (cell (9, 3), 0);
    EXPECT_EQ (cell (9, 4), 0);

    // Effect numbers and target codes no catalogue entry names.
    auto patch = standardPatch();
    patch.grid[0][1] = 9999;
    patch.grid[1][1] = -7;
    patch.grid[9][3] = 77;
    patch.grid[9][4] = 40000;
    patch.grid[9][5] = 0xFFFF;
    patch.grid[10][2] = 0x9F;
    patch.grid[10][5] = 0xF0;
    usePatch (patch);
    const int storedTarget = cell (9, 3);   // what the pedal's field keeps of 77
    // The later checks need a target that names neither a unit nor a special function, so the test
    // stops if the pedal's field cut 77 down to a valid one.
    ASSERT_GT (storedTarget, 11);
    EXPECT_EQ (chain->getItem (FxChainR9::footSwitchEntry)->getTypeName(), "R9_FsNoAssign");
    EXPECT_EQ (chain->currentAssignIndex (false), 0);
    // Only rows 0 and 1 got unknown effect numbers, so the pedal type is still found in its own
    // row.
    EXPECT_EQ (chain->findPedalModule(), pedalPosition);
    ASSERT_NE (pedalLib(), nullptr);
    juce::PopupMenu menu;
    chain->buildMenu (menu, FxChainR9::footSwitchEntry);
    EXPECT_TRUE (linesOf (menu).front().ticked);   // an unknown target shows as no assignment
    juce::Array<int> order { 8, 7, 6, 5, 4, 3, 2, 1, 0 };
    chain->retargetAssignAfterMove (order);          // nothing assigned to a unit: nothing moves
    chain->retargetPedalForOrder (order);
    EXPECT_EQ (cell (9, 3), storedTarget);
    expectPedalInStep();

    // The reversed order maps unit numbers only.
    editor.reversed = true;
    // A reversed unit number is 10 minus the number, so 1 and 9 change places. The codes 0 and 10
    // name no unit and pass through unchanged.
    EXPECT_EQ (chain->mapAssignModule (1), 9);
    EXPECT_EQ (chain->mapAssignModule (9), 1);
    EXPECT_EQ (chain->mapAssignModule (10), 10);
    EXPECT_EQ (chain->mapAssignModule (0), 0);
    editor.reversed = false;
    EXPECT_EQ (chain->mapAssignModule (1), 1);
}

TEST_F (R9Chain, WithoutADeviceTheChainHoldsOnlyNoAssign)
{
    // Both the controller and the editor are null, so each call below has to cope without a
    // device, an edit buffer from it, or an editor to ask for the order.
    TestR9Chain alone (nullptr, nullptr);
    alone.rebuild();
    EXPECT_EQ (alone.getCount(), 0);
    EXPECT_EQ (alone.getModuleInfoCount(), 11);
    EXPECT_EQ (alone.getAssignTexts(), juce::StringArray ("NO ASSIGN"));
    EXPECT_EQ (alone.getPedalLibrary(), nullptr);
    EXPECT_EQ (alone.GetMenuTickItem (0), -1);
    EXPECT_EQ (alone.findPedalModule(), 0);
    // From here on the calls have nothing to work on; apart from the false result, the test only
    // asks that they return.
    EXPECT_FALSE (alone.runPedalAssignMenu (nullptr));
    juce::Array<int> order { 1, 0, 2, 3, 4, 5, 6, 7, 8 };
    alone.retargetPedalForOrder (order);
    alone.retargetAssignAfterMove (order);
    alone.clearPedalAssigns();
}

TEST_F (R9Chain, TheUnitThatHeldThePedalTypeLetsItGoWhenItsTypeChanges)
{
    ASSERT_TRUE (chain->canChangeType (pedalPosition));
    // The chain gives up the pedal library as soon as the type changes, even when the new type is
    // a pedal type too. A pointer taken from getPedalLibrary before this call must not be used
    // after it.
    ASSERT_TRUE (chain->applyChoice (pedalPosition, 165));   // PdlVol: again a pedal type
    EXPECT_EQ (chain->getPedalLibrary(), nullptr);            // until the next rebuild
    EXPECT_EQ (chain->getItem (pedalPosition)->getTypeName(), "R9_CUSTOM_PdlVol");
    chain->rebuild();
    ASSERT_NE (pedalLib(), nullptr);
    // The panel and the chain must share one library object after the rebuild, or an edit on the
    // panel would not reach the values the chain reads.
    EXPECT_EQ (pedalPanel()->getLibrary(), pedalLib());
    EXPECT_EQ (chain->findPedalModule(), pedalPosition);
}
} // namespace

namespace
{
using namespace tpeditor;

TEST_F (R9Chain, AChooserClosedWithoutAChangeOnThePedalUnitKeepsItsLibrary)
{
    ASSERT_TRUE (chain->canChangeType (pedalPosition));
    // Asking whether the type may change must not release the pedal library by itself, since
    // choosing the same type returns false and no rebuild follows to bring it back.
    EXPECT_FALSE (chain->applyChoice (pedalPosition, effects[pedalPosition]));   // the same type

    // A later type change of unit 1, which assignment 1 points at, still moves it.
    ASSERT_TRUE (chain->canChangeType (0));
    ASSERT_TRUE (chain->applyChoice (0, 37));   // Hall: Mix is its real-time parameter
    ASSERT_NE (pedalLib(), nullptr);
    // Assignment 1 pointed at parameter 2 of unit 1, which belonged to the old type. The new code
    // keeps unit 1 in its high hex digit and has parameter 4 in the low one.
    EXPECT_EQ (cell (9, 5), 0x14);
    EXPECT_EQ (paramName (6), "Mix");
    // This looks for the frame among all those sent, because the type change may send others as
    // well.
    EXPECT_TRUE (paramFrames().contains (frameOf (9, 5, 0x14)));
}
} // namespace
