// The whole program as a guitarist uses it, once per model family: the real editor on emulated
// pedals, driven through its window with real X input (see Scenario.h).
#include "Scenario.h"

#include "base/ModelTables.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenario
{
void PrintTo (const FamilyCase& c, std::ostream* os) { *os << c.name; }

namespace
{
class WholeProgram : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (WholeProgram, WalksTheFamilysSteps)
{
    const auto& family = GetParam();
    Scenario walk (family);
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("type", [&] { walk.changeType(); });
    if (family.switchOnFirst)
        walk.step ("switch_on", [&] { walk.switchOn(); });
    walk.step ("knob", [&] { walk.dragKnob(); });
    if (family.movesUnits)
        walk.step ("move", [&] { walk.moveUnit(); });
    walk.step ("undo_redo", [&] { walk.undoAndRedo(); });
    walk.step ("store7", [&] { walk.renameAndStore7(); });
    walk.step ("to_group", [&] { walk.dragPatch7ToGroup(); });
    // With a second pedal whose patches go into the edited pedal's model, one of them is
    // dropped onto that group too and converted on the way.
    if (family.other[0] != '\0' && (family.otherFlags & family.modelFlags) == 0
        && T913::canPlacePatchesInto (family.otherFlags, family.modelFlags))
        walk.step ("to_group_converted", [&] { walk.dragOtherPatch7ToGroup(); });
    walk.step ("move_store", [&] { walk.moveCurrentAndStore(); });
    walk.step ("keep", [&] { walk.keepUserArea(); });
    walk.step ("restore", [&] { walk.restoreKeptGroup(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
    walk.step ("pedal_memory", [&] { walk.memoryAsWalked(); });
    walk.step ("restart", [&] { walk.startAgain(); });
    walk.step ("tree_as_left", [&] { walk.treeAsLeft(); });
    walk.step ("quit_close", [&] { walk.quitByCloseButton(); });
    walk.step ("groups_as_left", [&] { walk.groupsAsLeft(); });
}

// The edited pedal takes 10 ms to write each patch into its memory, as a real one takes its time:
// writing a group back lasts long enough for its progress window to be seen by a hand (and by
// the walk's look at the screen, however slow the program runs).
INSTANTIATE_TEST_SUITE_P (Families, WholeProgram, ::testing::Values (
    //          name    pedals      pedal   flags  other   flags  moves  type unit  switch on  faults
    FamilyCase { "R4Ko", "R4Ko",    "R4Ko", 0x001, "",     0,     false, 2,         true,      "R4Ko late on=write delay=10ms" },
    FamilyCase { "R6",   "R6",      "R6",   0x004, "",     0,     true,  1,         false,     "R6 late on=write delay=10ms" },
    FamilyCase { "L6",   "L6",      "L6",   0x040, "",     0,     true,  1,         false,     "L6 late on=write delay=10ms" },
    FamilyCase { "R6v2", "R6v2",    "R6v2", 0x200, "",     0,     true,  1,         false,     "R6v2 late on=write delay=10ms" },
    FamilyCase { "R9",   "R9,R6v2", "R9",   0x080, "R6v2", 0x200, true,  1,         false,     "R9 late on=write delay=10ms" }),
    [] (const auto& info) { return std::string (info.param.name); });

// A group of the PC library renamed through its item's context menu: the name editor opens
// right after the menu's window has gone, and keeps the keyboard focus for the name.
class LibraryTreeMenu : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (LibraryTreeMenu, RenamesAGroup)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("tree_rename_menu", [&] { walk.renameGroupByTreeMenu(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
}

INSTANTIATE_TEST_SUITE_P (Families, LibraryTreeMenu, ::testing::Values (
    FamilyCase { "R6v2_tree_rename", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "" }),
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

// A pedal that answers one patch request of the start's read with a bad checksum: the read asks
// again and completes, and the patches are there to pick.
class BadChecksum : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (BadChecksum, DuringTheRead)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
}

INSTANTIATE_TEST_SUITE_P (Faults, BadChecksum, ::testing::Values (
    FamilyCase { "R6_bad_checksum", "R6", "R6", 0x004, "", 0, true, 1, false, "R6 badChecksum on=patch nth=3" }),
    [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (Faults, PedalUnplugged, ::testing::Values (
    // The R9's knobs turn from the start, so the knob's change is the first the R9 is sent.
    FamilyCase { "R9_unplugged", "R9,R6", "R9", 0x080, "R6", 0x004, true, 1, false, "R9 unplug on=param nth=1" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace scenario
