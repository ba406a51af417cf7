// The editor's title after the patch being edited was renamed, imported over, initialised and
// undone through the real program's menus and keys, and walks in Japanese (see Scenario.h).
#include "Scenario.h"

#include <gtest/gtest.h>

#include <ostream>

namespace scenario
{
namespace
{
class TitleAfter : public ::testing::TestWithParam<FamilyCase> {};

// Each change of the slot being edited, the way a guitarist reaches it: the title, as drawn,
// names what the slot holds afterwards.
TEST_P (TitleAfter, EachWayOfChangingTheEditedSlot)
{
    constexpr int b6 = 16;
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("title_rename_menu", [&] { walk.renameByMenu(); });
    walk.step ("title_import_file_menu", [&] { walk.importInto (b6, Scenario::ImportWay::fileMenu); });
    walk.step ("title_import_context_menu", [&] { walk.importInto (b6, Scenario::ImportWay::contextMenu); });
    walk.step ("title_import_editor_focused", [&] { walk.importInto (b6, Scenario::ImportWay::contextMenuEditorFocused); });
    walk.step ("title_initialise_undo_list", [&] { walk.initialiseAndUndo (false, false); });
    walk.step ("title_initialise_undo_editor", [&] { walk.initialiseAndUndo (false, true); });
    walk.step ("title_initialise_menu_bar_undo_list", [&] { walk.initialiseAndUndo (true, false); });
    walk.step ("title_initialise_menu_bar_undo_editor", [&] { walk.initialiseAndUndo (true, true); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
}

INSTANTIATE_TEST_SUITE_P (Families, TitleAfter, ::testing::Values (
    FamilyCase { "R6v2_titles", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The walk in Japanese: the renamed patch stored, dropped onto a new group, moved and stored,
// each with the title in its picture.
class Japanese : public ::testing::TestWithParam<FamilyCase> {};

TEST_P (Japanese, RenameDropStoreAndMoveStore)
{
    Scenario walk (GetParam());
    walk.step ("start", [&] { walk.start(); });
    walk.step ("user_area", [&] { walk.readUserArea(); });
    walk.step ("patch3", [&] { walk.pickPatch3(); });
    walk.step ("store7", [&] { walk.renameAndStore7(); });
    walk.step ("to_group", [&] { walk.dragPatch7ToGroup(); });
    walk.step ("move_store", [&] { walk.moveCurrentAndStore(); });
    walk.step ("quit_key", [&] { walk.quitByKey(); });
    walk.step ("pedal_memory", [&] { walk.memoryAsWalked(); });
}

INSTANTIATE_TEST_SUITE_P (Families, Japanese, ::testing::Values (
    FamilyCase { "R6v2_jp", "R6v2", "R6v2", 0x200, "", 0, true, 1, false, "R6v2 late on=write delay=10ms", "ja_JP.UTF-8" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace scenario
