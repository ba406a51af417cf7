// Patches of the shown group dropped on another group of the tree: one store dialog per patch,
// Apply All into the following slots, the end of the group, a cancel halfway, the conversion
// between models, and the picture of the dialog in both languages.
#include "LibraryTreeDropFixture.h"

#include "base/ControllerCommands.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionTitleBar.h"
#include "views/SP_PatchViewList.h"

namespace tptree
{
namespace
{
class LibraryTreeStore : public LibraryTreeDropFixture
{
protected:
    /** Shows the group and drops its patches on the target's row. */
    void dropPatches (const char* shownGroup, juce::Array<int> indices, const char* onto)
    {
        press (item (shownGroup));
        ASSERT_EQ (shown().set, item (shownGroup)->getPatchSet());
        tree().storeDroppedPatches (indices, rowOf (item (onto)).y);
        drain();
    }

    juce::String keep (int slot)   { return nameInFile (library.getChildFile ("C/Keep.r6a"), kModelR6, slot); }
};

struct StoreCase
{
    const char* name;
    juce::Array<int> indices;
    bool applyAll;
    int chooseSlot;
    int cancelAt;
    int dialogs;
    std::vector<std::pair<int, const char*>> slots;   // slots of C/Keep.r6a afterwards
};

void PrintTo (const StoreCase& c, std::ostream* os)   { *os << c.name; }

class LibraryTreeStoreCases : public LibraryTreeStore,
                              public ::testing::WithParamInterface<StoreCase> {};
} // namespace

TEST_P (LibraryTreeStoreCases, StoresTheDroppedPatchesAsTheDialogsSay)
{
    const auto& c = GetParam();
    startOnLibrary();
    StoreAnswer answer (c.applyAll, c.chooseSlot, c.cancelAt);
    dropPatches ("A/Live.r6a", c.indices, "C/Keep.r6a");

    EXPECT_EQ (answer.shown, c.dialogs);
    for (auto [slot, expected] : c.slots)
        EXPECT_EQ (keep (slot), juce::String (expected)) << "slot " << slot;
    // Apply All is offered whenever more than one patch is dropped.
    for (bool hidden : answer.applyAllHidden)
        EXPECT_EQ (hidden, c.indices.size() == 1);
}

INSTANTIATE_TEST_SUITE_P (Drops, LibraryTreeStoreCases, ::testing::Values (
    StoreCase { "apply_all_takes_the_slots_after_the_chosen_one", { 3, 1, 2 }, true, 40, 0, 1,
                { { 40, "Live01" }, { 41, "Live02" }, { 42, "Live03" }, { 1, "Keep01" }, { 43, "Keep43" } } },
    StoreCase { "apply_all_stops_at_the_last_slot", { 3, 1, 2 }, true, 98, 0, 1,
                { { 98, "Live01" }, { 99, "Live02" }, { 97, "Keep97" }, { 0, "Keep00" }, { 3, "Keep03" } } },
    StoreCase { "one_dialog_per_patch_without_apply_all", { 5, 7 }, false, -1, 0, 2,
                { { 5, "Live05" }, { 7, "Live07" }, { 6, "Keep06" } } },
    StoreCase { "a_single_patch_offers_no_apply_all", { 9 }, false, 12, 0, 1,
                { { 12, "Live09" }, { 9, "Keep09" } } },
    StoreCase { "cancel_of_the_second_keeps_the_first", { 1, 2, 3 }, false, -1, 2, 2,
                { { 1, "Live01" }, { 2, "Keep02" }, { 3, "Keep03" } } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeStore, TheStoredGroupIsWrittenShownAndSelected)
{
    startOnLibrary();
    StoreAnswer answer (false);
    recorder.clear();
    dropPatches ("A/Live.r6a", { 2 }, "C/Keep.r6a");
    ASSERT_EQ (answer.shown, 1);
    EXPECT_EQ (keep (2), juce::String ("Live02"));
    EXPECT_EQ (shown().set, item ("C/Keep.r6a")->getPatchSet());
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kPcGroupFile);
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("C/Keep.r6a"));
    EXPECT_TRUE (wasUpdated (UiMask::kPatchView));
}

TEST_F (LibraryTreeStore, NothingIsStoredIntoTheShownGroupNorOntoAFolder)
{
    startOnLibrary();
    StoreAnswer answer (false);
    for (auto* onto : { "A/Live.r6a", "B", "A" })
    {
        SCOPED_TRACE (onto);
        dropPatches ("A/Live.r6a", { 1 }, onto);
        EXPECT_EQ (answer.shown, 0);
        EXPECT_EQ (shown().set, item ("A/Live.r6a")->getPatchSet());
    }
}

TEST_F (LibraryTreeStore, PatchesOfAnotherModelAreConvertedToTheTargetsModel)
{
    startOnLibrary();
    {
        auto* live = item ("A/Live.r6a")->getPatchSet();
        live->getPatch (6)->editBuf.setCellLocked (2, 1, 3);
        ASSERT_TRUE (live->saveFile (juce::File (live->filePath)).wasOk());
    }
    PatchData expected = *item ("A/Live.r6a")->getPatchSet()->getPatch (6);
    controller->command (kConvertPatch, (int) kModelR6, (int) kModelR9, 0, &expected);

    StoreAnswer answer (false);
    dropPatches ("A/Live.r6a", { 6 }, "Nine.r9a");
    ASSERT_EQ (answer.shown, 1);

    EXPECT_EQ (nameInFile (library.getChildFile ("Nine.r9a"), kModelR9, 6), juce::String ("Live06"));
    auto* nine = item ("Nine.r9a")->getPatchSet();
    ASSERT_NE (nine, nullptr);
    const auto& stored = nine->getPatch (6)->editBuf;
    EXPECT_EQ (stored.name.trimEnd(), juce::String ("Live06"));
    for (int m = 0; m < EditBuf::gridSize; ++m)
        for (int p = 0; p < EditBuf::gridSize; ++p)
            ASSERT_EQ (stored.getCell (m, p), expected.editBuf.getCell (m, p)) << "module " << m << " parameter " << p;
    // An R9 group takes no patches into an R6 group.
    StoreAnswer none (false);
    dropPatches ("Nine.r9a", { 1 }, "C/Keep.r6a");
    EXPECT_EQ (none.shown, 0);
}

class LibraryTreeStorePicture : public LibraryTreeStore,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P (LibraryTreeStorePicture, ShowsTheStoreDialogOfTwoPatches)
{
    const juce::String locale (GetParam());
    useLanguage (locale);
    startOnLibrary();
    StoreAnswer answer (false);
    const auto tag = locale == "C" ? "en" : "ja";
    answer.whileOpen = [tag] (YDialogWindow& w, SP_StoreAs& dialog)
    {
        EXPECT_FALSE (dialog.isApplyAllHidden());
        EXPECT_TRUE (w.isShowing());
        writeShot (w, juce::String ("library_tree_store_dialog_") + tag);
    };
    dropPatches ("A/Live.r6a", { 1, 2 }, "C/Keep.r6a");
    EXPECT_EQ (answer.shown, 2);
}

INSTANTIATE_TEST_SUITE_P (Languages, LibraryTreeStorePicture, ::testing::Values ("C", "ja_JP.UTF-8"),
                          [] (const auto& info) { return juce::String (info.param) == "C" ? std::string ("en") : std::string ("ja"); });
} // namespace tptree

//==============================================================================
// With the program's own list view and editor tab: a patch stored into the cell that the PC
// group's list had selected is what the editor then shows.
namespace tptree
{
namespace
{
class LibraryTreeStoreIntoSelected : public LibraryTreeStore
{
protected:
    void SetUp() override
    {
        LibraryTreeStore::SetUp();
        realViews.list = SectionPatchView::defaultViewCreators().list;
        realEditors = true;
    }

    SP_PatchViewList& list()      { return *dynamic_cast<SP_PatchViewList*> (area().getCurrentView()); }
    juce::String editorName()     { return manager().getCurrent()->copyEditBuf().name.trimEnd(); }

    void pickInList (int index)
    {
        auto& g = list().getGrid();
        int row = 0, column = 0;
        ASSERT_TRUE (g.getCellOrder().cellOfIndex (g, index, row, column));
        const auto at = g.getCellBounds (column, row).getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &g, &g, now, at, now, 1, false);
        g.mouseDown (e);
        g.mouseUp (e);
        cmd (kSetFocusSection, 4);
        settle();
    }
};
} // namespace

/** The slot dropped into, and the cell that the target group's list shows when the store
    dialog comes up (a group is shown on its first cell). */
struct IntoSelectedCase
{
    const char* name;
    int slot;
};
void PrintTo (const IntoSelectedCase& c, std::ostream* os)   { *os << c.name; }

class LibraryTreeStoreIntoSelectedCases : public LibraryTreeStoreIntoSelected,
                                          public ::testing::WithParamInterface<IntoSelectedCase> {};

// Keep's cell and Live's cell picked alike, Live's patch dropped onto Keep: the tree shows Keep
// while its store dialog asks, on its first cell, then on the stored one. The editor and its
// title show what the stored cell holds, whether or not it is the cell the list showed before.
TEST_P (LibraryTreeStoreIntoSelectedCases, TheEditorShowsThePatchStoredIntoTheSelectedCell)
{
    const int slot = GetParam().slot;
    const auto two = [] (int i) { return juce::String (i).paddedLeft ('0', 2); };
    startOnLibrary();
    area().showListView();
    press (item ("C/Keep.r6a"));
    pickInList (slot);
    ASSERT_EQ (editorName(), "Keep" + two (slot));
    press (item ("A/Live.r6a"));
    pickInList (slot);
    ASSERT_EQ (editorName(), "Live" + two (slot));

    StoreAnswer answer (false);
    juce::String shownWhileAsked;
    answer.whileOpen = [&] (YDialogWindow&, SP_StoreAs&) { shownWhileAsked = editorName(); };
    tree().storeDroppedPatches ({ slot }, rowOf (item ("C/Keep.r6a")).y);
    settle();
    ASSERT_EQ (answer.shown, 1);
    EXPECT_EQ (shownWhileAsked, "Keep00") << "the group is shown on its first cell while the dialog asks";
    EXPECT_EQ (keep (slot), "Live" + two (slot));
    ASSERT_EQ (shown().set, item ("C/Keep.r6a")->getPatchSet());
    EXPECT_EQ (list().getGrid().currentIndex(), slot);
    EXPECT_EQ (editorName(), "Live" + two (slot)) << "the editor shows what the selected cell holds";
    auto* bar = tabs().getCurrentEditor()->getTitleBar();
    EXPECT_TRUE (bar->getPatchLabel().endsWith ("Live" + two (slot) + "  ")) << bar->getPatchLabel().toStdString();
    // The bar's repaint for the new label may come after a paint of only its buttons' corner.
    EXPECT_TRUE (waitFor ([&] { return bar->getDrawnPatchLabel().endsWith ("Live" + two (slot) + "  "); }, 10000))
        << "on the screen: " << bar->getDrawnPatchLabel().toStdString();
    writeShot (*main, juce::String ("title_after_store_into_") + GetParam().name);   // build/screenshots
}

INSTANTIATE_TEST_SUITE_P (Slots, LibraryTreeStoreIntoSelectedCases, ::testing::Values (
    IntoSelectedCase { "another_cell_than_the_one_shown", 2 },
    IntoSelectedCase { "the_cell_shown", 0 }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
