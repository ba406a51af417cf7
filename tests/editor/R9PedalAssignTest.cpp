// The R9's expression-pedal assignments: the menu a target control opens (ids, texts, codes,
// ticks), what a choice does to ranges, names, grid and pedal, received ranges, reorders and type
// changes, against an emulated R9 whose edit buffer must stay the editor's.
#include "R9ChainFixture.h"

#include <ostream>

namespace
{
using namespace tpeditor;

TEST (PedalTargetCodes, PackUnpackAddressesAndNewNumbers)
{
    EXPECT_EQ (packPedalTarget (3, 5), 0x35);
    EXPECT_EQ (packPedalTarget (0x1B, 0x12), 0xB2);   // each half kept to its nibble
    int m = -1, p = -1;
    unpackPedalTarget (0xFFFF, m, p);
    EXPECT_EQ (m, 15);
    EXPECT_EQ (p, 15);

    for (int q = 0; q < 12; ++q)
    {
        EXPECT_EQ (isPedalAssignAddress (q, 9), q >= 5 && q <= 7) << q;
        EXPECT_EQ (isPedalAssignAddress (q, 10), q >= 2 && q <= 7) << q;
        EXPECT_FALSE (isPedalAssignAddress (q, 8));
    }

    ChangeRecord r { 1, 2, 0 };
    EXPECT_TRUE (pedalParamAddress (r, 14, 77));
    EXPECT_EQ (r.module, 10);
    EXPECT_EQ (r.parameter, 6);
    EXPECT_EQ (r.value, 77);
    ChangeRecord other { 1, 2, 0 };
    EXPECT_FALSE (pedalParamAddress (other, 8, 5));   // no address: the caller's stays
    EXPECT_EQ (other.module, 1);
    EXPECT_EQ (other.parameter, 2);

    const juce::Array<int> front { 2, 0, 1, 3, 4, 5, 6, 7, 8 };
    EXPECT_EQ (newModuleNumber (3, front), 1);
    EXPECT_EQ (newModuleNumber (1, front), 2);
    EXPECT_EQ (newModuleNumber (9, front), 9);
    EXPECT_EQ (newModuleNumber (10, front), 0);
    // Positions past a short list read as 0: former module 1 seems to stand there.
    EXPECT_EQ (newModuleNumber (1, juce::Array<int> { 4, 5 }), 3);

    YPedalAssignInfoOnMenu entries;
    entries.add (4, 2);
    EXPECT_EQ (entries.getModule (0), 4);
    EXPECT_EQ (entries.getParam (0), 2);
    EXPECT_EQ (entries.getModule ((unsigned int) -1), 0);
    EXPECT_EQ (entries.getParam (1), 0);
    entries.clear();
    EXPECT_EQ (entries.size(), 0);
}

TEST_F (R9Chain, RebuildLoadsThePedalLibraryItsAssignmentsAndTheHighlightMask)
{
    FakeFloorEditor view (1600, 212);
    FloorThreadR9 thread (&view, chain.get());
    editor.thread = &thread;
    chain->rebuild();

    ASSERT_NE (pedalLib(), nullptr);
    EXPECT_EQ (pedalPanel()->getLibrary(), pedalLib());
    EXPECT_EQ (pedalPanel()->getRole(), 4);
    EXPECT_EQ (chain->getItem (FxChainR9::footSwitchEntry)->getRole(), 5);
    EXPECT_EQ (thread.getHighlightMask(), 0b100001000u);
    EXPECT_EQ (chain->findPedalModule(), pedalPosition);

    // Target parameters hold the module numbers, minimum and maximum the grid's values.
    EXPECT_EQ (pedalStep (5), 1);
    EXPECT_EQ (pedalStep (9), 3);
    EXPECT_EQ (pedalStep (13), 10);
    EXPECT_EQ (pedalStep (6), 3);
    EXPECT_EQ (pedalStep (7), 8);
    EXPECT_EQ (pedalStep (10), 10);
    EXPECT_EQ (pedalStep (11), 90);
    EXPECT_EQ (pedalStep (14), 5);
    EXPECT_EQ (pedalStep (15), 60);

    // Ranges and names follow the targets: Comp's Sense (0..10), Chorus's Mix, input volume.
    EXPECT_EQ (pedalLib()->getParamMax (6), 10);
    EXPECT_EQ (paramName (6), "Sense");
    EXPECT_EQ (pedalLib()->getParamProps (6)->subLabel, "Comp");
    EXPECT_EQ (paramName (10), "Mix");
    EXPECT_EQ (pedalLib()->getParamProps (11)->subLabel, "Chorus");
    EXPECT_EQ (pedalLib()->getParamMax (14), 100);
    EXPECT_EQ (paramName (14), "Min");
    EXPECT_EQ (paramName (15), "Max");

    editor.thread = nullptr;
}

TEST_F (R9Chain, TheMenuListsTargetsWithIdsInEntryOrderAndTicksTheCurrentCode)
{
    juce::PopupMenu menu;
    pedalLib()->setMenuParam (5);                 // assignment 1: (1, 2), Comp's Sense
    pedalLib()->buildPedalAssignMenu (menu);
    const auto lines = linesOf (menu);

    const std::vector<MenuLine> head {
        { 2, "NO ASSIGN", false },
        { 3, "INPUT VOLUME", false },
        { 4, "EFFECT1(Comp):Sense", true },      // two real-time parameters
        { 5, "EFFECT1(Comp):Level", false },
        { 6, "EFFECT2(THRU):NONE", false },      // none: one item with parameter 1
        { 7, "EFFECT3(Chorus):Depth", false },   // three
        { 8, "EFFECT3(Chorus):Rate", false },
        { 9, "EFFECT3(Chorus):Mix", false },
        { 10, "EFFECT5(Delay):Mix", false },     // the pedal's own unit 4 is left out
    };
    ASSERT_GE (lines.size(), head.size() + 1);
    EXPECT_EQ (std::vector<MenuLine> (lines.begin(), lines.begin() + (long) head.size()), head);
    EXPECT_EQ (lines.back().text, "OUTPUT VOLUME");

    // Entry k is the item with id k + 2, and points at its target.
    const auto& entries = pedalLib()->getMenuEntries();
    ASSERT_EQ (entries.size(), (int) lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ (lines[k].id, (int) k + 2);
    const std::vector<std::pair<int, int>> targets { { 0, 0 }, { 10, 0 }, { 1, 2 }, { 1, 4 }, { 2, 1 }, { 3, 2 },
                                                     { 3, 3 }, { 3, 5 }, { 5, 5 } };
    for (size_t k = 0; k < targets.size(); ++k)
    {
        EXPECT_EQ (entries.getModule ((unsigned int) k), targets[k].first) << k;
        EXPECT_EQ (entries.getParam ((unsigned int) k), targets[k].second) << k;
    }
    EXPECT_EQ (entries.getModule ((unsigned int) entries.size() - 1), 11);
    for (auto& l : lines)
        EXPECT_TRUE (l.text.startsWith ("EFFECT") || l.id <= 3 || l.text == "OUTPUT VOLUME");

    // Assignment 3 (input volume) ticks its item; a parameter that is no target builds none.
    juce::PopupMenu third;
    pedalLib()->setMenuParam (13);
    pedalLib()->buildPedalAssignMenu (third);
    EXPECT_TRUE (linesOf (third)[1].ticked);
    pedalLib()->setMenuParam (6);
    EXPECT_EQ (pedalLib()->getAssignCode(), 0);
    pedalLib()->setMenuParam (-1);
}

struct ChoiceCase
{
    const char* name;
    int target;                 // 5, 9 or 13
    int id;                     // menu item chosen (-1: the last, OUTPUT VOLUME)
    int module, param;          // the entry's target
    int rangeMax, interval;     // the minimum's range afterwards
    const char* minName;
    const char* subLabel;
    int gridMax;                // grid maximum afterwards (minimum is 0)
};

void PrintTo (const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class PedalChoice : public R9Chain, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P (PedalChoice, SetsRangeNamesAndGridAndTheHitSendKeepsThePedalInStep)
{
    const auto& c = GetParam();
    const auto* a = TypeLibYpedal::assignOfTarget (c.target);
    ASSERT_NE (a, nullptr);
    auto* control = pedalControl (c.target);
    ASSERT_NE (control, nullptr);
    ASSERT_TRUE (FxChainR9::isPedalAssignControl (pedalPanel(), control));

    chain->answer = c.id;
    if (c.id < 0)
    {
        juce::PopupMenu probe;
        pedalLib()->setMenuParam (c.target);
        pedalLib()->buildPedalAssignMenu (probe);
        pedalLib()->setMenuParam (-1);
        chain->answer = linesOf (probe).back().id;
    }
    ASSERT_TRUE (chain->runPedalAssignMenu (control));
    ASSERT_EQ (chain->shown.size(), 1u);
    EXPECT_FALSE (chain->isMenuBusy());

    EXPECT_EQ (pedalStep (c.target), c.module);
    EXPECT_EQ (pedalLib()->getParamMax (a->minParam), c.rangeMax);
    EXPECT_EQ (pedalLib()->getParamMax (a->maxParam), c.rangeMax);
    EXPECT_EQ (pedalLib()->getParamInterval (a->minParam), c.interval);
    EXPECT_EQ (paramName (a->minParam), c.minName);
    EXPECT_EQ (pedalLib()->getParamProps (a->minParam)->subLabel, c.subLabel);
    EXPECT_EQ (pedalLib()->getParamProps (a->maxParam)->subLabel, c.subLabel);
    EXPECT_EQ (cell (a->minModule, a->minCell), 0);
    EXPECT_EQ (cell (a->maxModule, a->maxCell), c.gridMax);
    EXPECT_EQ (pedalStep (a->minParam), 0);
    EXPECT_EQ (pedalStep (a->maxParam), c.gridMax);

    // The section editor's hit send after the menu: the code of the chosen entry.
    auto hit = hitOn (pedalPosition, control);
    chain->sendHitParamChange (&hit);
    EXPECT_EQ (cell (a->codeModule, a->codeParam), packPedalTarget (c.module, c.param));
    const auto frames = paramFrames();
    ASSERT_FALSE (frames.isEmpty());
    EXPECT_EQ (frames[frames.size() - 1], frameOf (a->codeModule, a->codeParam, packPedalTarget (c.module, c.param)));
    expectPedalInStep();
}

INSTANTIATE_TEST_SUITE_P (Targets, PedalChoice, ::testing::Values (
    ChoiceCase { "no_assign", 5, 2, 0, 0, 0, 0, "Min", "", 0 },
    ChoiceCase { "input_volume", 9, 3, 10, 0, 100, 1, "Min", "", 100 },
    ChoiceCase { "output_volume", 5, -1, 11, 0, 100, 1, "Min", "", 100 },
    ChoiceCase { "effect_without_realtime_parameters", 13, 6, 2, 1, 0, 0, "NONE", "THRU", 0 },
    ChoiceCase { "chorus_rate", 5, 8, 3, 3, 49, 0, "Rate", "Chorus", 49 },
    ChoiceCase { "comp_level", 9, 5, 1, 4, 100, 0, "Level", "Comp", 100 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (R9Chain, ADismissedMenuChangesNothing)
{
    chain->answer = 4;
    ASSERT_TRUE (chain->runPedalAssignMenu (pedalControl (9)));
    const int chosen = pedalLib()->getChosenEntry();
    settle();

    chain->answer = 0;
    const auto before = carriedOfEditor();
    EXPECT_FALSE (chain->runPedalAssignMenu (pedalControl (5)));
    EXPECT_EQ (pedalLib()->getChosenEntry(), chosen);
    EXPECT_EQ (pedalStep (5), 1);
    EXPECT_EQ (carriedOfEditor(), before);
    EXPECT_TRUE (paramFrames().isEmpty());

    // An id the menu never held is no choice either.
    chain->answer = 500;
    EXPECT_FALSE (chain->runPedalAssignMenu (pedalControl (5)));
    EXPECT_EQ (pedalLib()->getChosenEntry(), chosen);

    // Controls that are no target open nothing.
    chain->shown.clear();
    EXPECT_FALSE (chain->runPedalAssignMenu (pedalControl (6)));
    EXPECT_FALSE (chain->runPedalAssignMenu (nullptr));
    EXPECT_TRUE (chain->shown.empty());
}

class HighModuleCode : public R9Chain, public ::testing::WithParamInterface<int> {};

TEST_P (HighModuleCode, TicksNoItemAndGetsTheVolumeRange)
{
    auto patch = standardPatch();
    patch.grid[9][5] = packPedalTarget (GetParam(), 3);
    usePatch (patch);

    EXPECT_EQ (pedalLib()->getParamMax (6), 100);
    EXPECT_EQ (pedalLib()->getParamMax (7), 100);
    EXPECT_EQ (paramName (6), "Min");

    juce::PopupMenu menu;
    pedalLib()->setMenuParam (5);
    pedalLib()->buildPedalAssignMenu (menu);
    for (auto& line : linesOf (menu))
        EXPECT_FALSE (line.ticked) << line;
}

INSTANTIATE_TEST_SUITE_P (Modules12To15, HighModuleCode, ::testing::Values (12, 13, 14, 15));

TEST_F (R9Chain, ReorderSendsNewTargetsAndTheTargetShowsTheNumberSent)
{
    // Unit 3 (Chorus) to the front: order 2, 0, 1, 3, ...
    juce::Array<int> order { 2, 0, 1, 3, 4, 5, 6, 7, 8 };
    chain->moveUnit (2, 0, 9);
    chain->retargetPedalForOrder (order);

    EXPECT_EQ (cell (9, 5), 0x22);    // Comp's Sense, now unit 2
    EXPECT_EQ (cell (10, 2), 0x15);   // Chorus's Mix, now unit 1
    EXPECT_EQ (cell (10, 5), 0xA0);   // input volume stays
    EXPECT_EQ (pedalStep (5), 2);
    EXPECT_EQ (pedalStep (9), 1);
    EXPECT_EQ (pedalStep (13), 10);
    EXPECT_EQ (paramFrames(), juce::StringArray (frameOf (9, 5, 0x22), frameOf (10, 2, 0x15)));

    controller->command (kSendEditBuf, 0, 0, 0, buffer);   // what the section editor sends after a drop
    expectPedalInStep();
}

TEST_F (R9Chain, AnOrderOfEightEntriesChangesNoAssignment)
{
    juce::Array<int> order { 2, 0, 1, 3, 4, 5, 6, 7 };
    chain->retargetPedalForOrder (order);
    EXPECT_EQ (cell (9, 5), 0x12);
    EXPECT_EQ (cell (10, 2), 0x35);
    EXPECT_TRUE (paramFrames().isEmpty());

    // Without a pedal library the grid alone follows, with the same rule.
    TypeLibYpedal::retargetEditBufAfterReorder (order, buffer);
    EXPECT_EQ (cell (9, 5), 0x12);
    juce::Array<int> twice { 1, 1, 2, 3, 4, 5, 6, 7, 8 };   // former module 1 is named nowhere
    TypeLibYpedal::retargetEditBufAfterReorder (twice, buffer);
    EXPECT_EQ (cell (9, 5), 0x02);                            // module 0, parameter kept
    EXPECT_EQ (cell (10, 2), 0x35);
}

TEST_F (R9Chain, ATypeChangeMovesTheAssignmentsOfThatModuleToItsFirstRealTimeParameter)
{
    // Position 3 holds Hall; two assignments point at its Mix, one at Comp.
    auto patch = standardPatch();
    std::swap (patch.grid[3][1], patch.grid[5][1]);
    patch.grid[9][5] = 0x44;
    patch.grid[10][2] = 0x44;
    patch.grid[10][5] = 0x12;
    patch.grid[11][2] = 5;
    usePatch (patch);
    ASSERT_NE (pedalLib(), nullptr);
    ASSERT_EQ (chain->findPedalModule(), 5);

    struct Step { int effect; int code; int rangeMax; const char* name; };
    for (auto step : { Step { 22, 0x42, 100, "Depth" }, Step { 1, 0x41, 0, "NONE" } })
    {
        ASSERT_TRUE (chain->canChangeType (3));
        ASSERT_TRUE (chain->applyChoice (3, step.effect));
        ChangeRecord type { 3, 1, (juce::uint16) step.effect };   // the section editor's type send
        controller->command (kSendParam, 0, 0, 0, &type);

        EXPECT_EQ (cell (9, 5), step.code) << step.name;
        EXPECT_EQ (cell (10, 2), step.code);
        EXPECT_EQ (cell (10, 5), 0x12);             // another module's assignment stays
        EXPECT_EQ (pedalStep (5), 4);
        EXPECT_EQ (pedalLib()->getParamMax (6), step.rangeMax);
        EXPECT_EQ (paramName (10), step.name);
        EXPECT_EQ (cell (9, 6), 0);
        EXPECT_EQ (cell (9, 7), step.rangeMax);

        // The assignment rows are the pedal's too (the effect row's defaults come back with
        // the edit buffer the editor asks for after a type change).
        pedal (0).waitUntilIdle (2000);
        const auto onPedal = pedal (0).getEditBuf();
        for (int m : { 9, 10, 11 })
            for (int p = 0; p < 11; ++p)
                EXPECT_EQ (onPedal.grid[m][p], cell (m, p)) << m << ", " << p;
    }
}

TEST_F (R9Chain, MissingLayoutsAreLeftOutOfTheMenuAndTheTypeReset)
{
    chain->layouts["None"] = "<not a layout";   // unit 2's layout does not load
    chain->rebuild();
    ASSERT_EQ (chain->getItem (1), nullptr);
    ASSERT_NE (pedalLib(), nullptr);

    juce::PopupMenu menu;
    pedalLib()->setMenuParam (5);
    pedalLib()->buildPedalAssignMenu (menu);
    for (auto& line : linesOf (menu))
        EXPECT_FALSE (line.text.startsWith ("EFFECT2")) << line;
    const auto lines = linesOf (menu);
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ (lines[k].id, (int) k + 2);

    auto patch = *buffer;
    pedalLib()->resetAssignsOfModule (1, *buffer);   // nothing to read there: nothing changes
    EXPECT_EQ (carriedOfEditor(), [&] { EditBuf b = patch; RawPatchBlock raw {}; editBufToRaw (b, pedal (0).getModelId(), raw);
                                        EditBuf out; rawToEditBuf (raw, out, pedal (0).getModelId()); return out; }());

    // The foot-switch targets end at the missing unit.
    EXPECT_EQ (chain->getAssignModules().getLast(), 1);
}

TEST_F (R9Chain, ReceivedRangesReachThePedalLibrary)
{
    struct Received { int module, param, value, pedalParam; };
    for (auto r : { Received { 9, 6, 4, 6 }, Received { 9, 7, 9, 7 }, Received { 10, 3, 20, 10 },
                    Received { 10, 4, 80, 11 }, Received { 10, 6, 33, 14 }, Received { 10, 7, 70, 15 } })
    {
        MidiRecvPrmChg e ({}, (juce::uint8) r.module, (juce::uint8) r.param, (juce::uint16) r.value);
        chain->receiveParamChange (&e);
        EXPECT_EQ (pedalStep (r.pedalParam), r.value) << r.module << ", " << r.param;
    }
    // A received code changes nothing in the library.
    MidiRecvPrmChg code ({}, 9, 5, 0x33);
    chain->receiveParamChange (&code);
    EXPECT_EQ (pedalStep (5), 1);
}
} // namespace
