// The whole program as a guitarist uses it, once per model family: the real editor on emulated
// pedals, driven through its window with real X input (see Scenario.h).
#include "Scenario.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenario
{
void PrintTo (const FamilyCase& c, std::ostream* os) { *os << c.name; }

namespace
{
// The steps that wait for the library tree's pedal nodes, in the walk's order: each is a function
// of the walk (Scenario.h) that becomes a step once the tree has the pedal's areas.
constexpr const char* kUserAreaRead = "the library tree's pedal node: it opens and its User Area is read, the list shows its names";
constexpr const char* kPatchPicked = "the pedal's User Area in the tree: patch 3 picked in the list view, the pedal gets bank and program, the tab shows patch 3's chain";
constexpr const char* kRenameStore = "the pedal's User Area in the tree: the patch renamed and stored into slot 7 (pedal memory and Temporary folder)";
constexpr const char* kDragToGroup = "the library tree's pedal node: patch 7 dragged onto a PC-library group (converted for another model)";
constexpr const char* kKeepRestore = "the library tree's pedal node: the User Area kept as a group, two patches changed, the group copied back";
constexpr const char* kTreeAsLeft = "the library tree's pedal node: its openness and the group as left";

class WholeProgram : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (WholeProgram, WalksTheFamilysSteps)
{
    const auto& family = GetParam();
    Scenario walk (family);
    walk.step ("start", [&] { walk.start(); });
    // A waiting step becomes walk.step ("<name>", [&] { walk.<its function>(); }) once the tree
    // has the pedal's areas: readUserArea, pickPatch3, renameAndStore7, dragPatch7ToGroup,
    // keepAndRestore, treeAsLeft.
    walk.pending ("user_area", kUserAreaRead);
    walk.pending ("patch3", kPatchPicked);
    // Until a patch is picked the tab starts from an empty chain: the type change comes first so
    // that the knob step has knobs to turn.
    walk.step ("type", [&] { walk.changeType(); });
    if (family.switchOnFirst)
        walk.step ("switch_on", [&] { walk.switchOn(); });
    walk.step ("knob", [&] { walk.dragKnob(); });
    if (family.movesUnits)
        walk.step ("move", [&] { walk.moveUnit(); });
    walk.step ("undo_redo", [&] { walk.undoAndRedo(); });
    walk.pending ("store7", kRenameStore);
    walk.pending ("to_group", kDragToGroup);
    walk.pending ("keep_restore", kKeepRestore);
    walk.step ("quit_key", [&] { walk.quitByKey(); });
    walk.step ("restart", [&] { walk.startAgain(); });
    walk.pending ("tree_as_left", kTreeAsLeft);
    walk.step ("quit_close", [&] { walk.quitByCloseButton(); });
}

INSTANTIATE_TEST_SUITE_P (Families, WholeProgram, ::testing::Values (
    //          name    pedals      pedal   flags  other   flags  moves  type unit  switch on  faults
    FamilyCase { "R4Ko", "R4Ko",    "R4Ko", 0x001, "",     0,     false, 2,         true,      "" },
    FamilyCase { "R6",   "R6",      "R6",   0x004, "",     0,     true,  1,         false,     "" },
    FamilyCase { "L6",   "L6",      "L6",   0x040, "",     0,     true,  1,         false,     "" },
    FamilyCase { "R6v2", "R6v2",    "R6v2", 0x200, "",     0,     true,  1,         false,     "" },
    FamilyCase { "R9",   "R9,R6v2", "R9",   0x080, "R6v2", 0x200, true,  1,         false,     "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A pedal pulled out by the knob step's change: its tab goes, the other pedal's tab keeps
// working, nothing reaches the pulled-out pedal afterwards.
class PedalUnplugged : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (PedalUnplugged, DuringTheKnobStep)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("knob_unplugged", [&] { walk.dragKnobWhileUnplugged(); });
    walk.step ("other_works", [&] { walk.otherPedalKeepsWorking(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
    walk.step ("left_alone", [&] { walk.unpluggedPedalLeftAlone(); });
}

INSTANTIATE_TEST_SUITE_P (Faults, PedalUnplugged, ::testing::Values (
    // The R9's knobs turn from the start, so the knob's change is the first the R9 is sent.
    FamilyCase { "R9_unplugged", "R9,R6", "R9", 0x080, "R6", 0x004, true, 1, false, "R9 unplug on=param nth=1" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace scenario
