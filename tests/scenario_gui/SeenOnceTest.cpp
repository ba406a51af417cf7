// Orders of events a user met once and could not repeat, walked again through the real program
// with real X input (see Scenario.h).
#include "Scenario.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenario
{
namespace
{
class SeenOnce : public ::testing::TestWithParam<FamilyCase> {};
class SeenOnceList : public ::testing::TestWithParam<FamilyCase> {};

// A patch picked in the list, then a click on the User Area in the tree (the keyboard focus goes
// to the tree), then at once a knob dragged on the chain and Ctrl+Z: the undo sends the pedal
// its buffer as it was before the drag, and Ctrl+Y the dragged one.
TEST_P (SeenOnce, TheFirstKnobDragAfterAClickInTheTreeIsUndone)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("tree_click", [&] { walk.clickUserAreaInTree(); });
    walk.step ("knob", [&] { walk.dragKnob(); });
    walk.step ("undo_redo", [&] { walk.undoAndRedo(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
}

// At the start the list picks the pedal's patch, and each pick is answered by the pedal's report
// of it: the Down key pressed at once after the pick walks on.
TEST_P (SeenOnceList, TheListsArrowKeysWalkRightAfterAPick)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("arrow_down", [&] { walk.arrowDownInList(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
}

INSTANTIATE_TEST_SUITE_P (Families, SeenOnce, ::testing::Values (
    FamilyCase { "R6v2_knob_after_tree", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "" },
    FamilyCase { "R9_knob_after_tree", "R9", "R9", 0x080, "", 0, true, 1, false, "" },
    // A pedal that answers late: its report of the tree click's selection, or its edit buffer,
    // may come after the knob's change.
    FamilyCase { "R6v2_knob_after_tree_late_report", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "R6v2 late on=select delay=700ms" },
    FamilyCase { "R6v2_knob_after_tree_late_buffer", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "R6v2 late on=editbuf delay=700ms" }),
    [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (Families, SeenOnceList, ::testing::Values (
    FamilyCase { "R6v2_list", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "" },
    FamilyCase { "R9_list", "R9", "R9", 0x080, "", 0, true, 1, false, "" },
    // The pedal's report of the pick comes late, perhaps after the Down key.
    FamilyCase { "R6v2_list_late_report", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "R6v2 late on=select delay=700ms" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace scenario
