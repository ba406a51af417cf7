// The sort view inside the real main component, on emulated pedals: its columns and cells per
// model, the Ctrl order and the Shift and arrow rules, sorting by a header, the effect filter,
// renaming, copying, drags, and the pictures of an R9 and an R4 group (build/screenshots).
#include "PatchViewAreaFixture.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "views/RenameLabel.h"
#include "views/SP_PatchViewSort.h"
#include "views/SortTable.h"

namespace tpviews
{
namespace
{
/** A catalogue type index by its shown name; -1 when the unit does not list it. */
int typeIndexOf (juce::uint32 flags, int unit, const juce::String& name)
{
    // A missing loader or unit gives the same -1 as an unknown name, so a misspelt type raises no
    // error here. The callers pass the result on, and the mistake shows up later as a wrong cell.
    const auto* loader = getModuleNameLoader (flags);
    const auto* node = loader != nullptr ? loader->getUnit (unit) : nullptr;
    return node != nullptr ? node->displayNames.indexOf (name) : -1;
}

// Changes the name in memory under the edit buffer's lock and tells no view. A test sees the new
// name in a cell after show() or after a refresh that reaches this patch; until then the row keeps
// the old text.
void nameOf (PatchSet& set, int index, const juce::String& name)
{
    auto* p = set.getPatch (index);
    const juce::ScopedLock hold (p->editBuf.lock);
    p->editBuf.name = name;
}

/** An R4 module on (or off) with a type of its catalogue unit (module - 1). */
void setR4Module (PatchSet& set, int index, int module, const juce::String& type, bool on = true)
{
    // R4 grid rows are numbered from 1 while catalogue units are numbered from 0: "Hall" for
    // module 9 is looked up in unit 8 and its index is written to grid[9][1]. Column 0 of the row
    // is the on/off state.
    auto& grid = set.getPatch (index)->editBuf.grid;
    grid[module][0] = on ? 1 : 0;
    grid[module][1] = typeIndexOf (set.getModelFlags(), module - 1, type);
}

/** A unit of a model with a catalogue of device effect numbers (R6, L6, R9, R6v2 family). */
void setUnit (PatchSet& set, int index, int unit, const juce::String& type, bool on = true)
{
    // Unlike setR4Module(), grid rows count from 0 here, and the type is looked up in unit 0's
    // list whatever the unit. The grid takes the device's effect number, so the list index is
    // converted first.
    const auto flags = set.getModelFlags();
    auto& grid = set.getPatch (index)->editBuf.grid;
    grid[unit][0] = on ? 1 : 0;
    grid[unit][1] = effectNumberOfType (flags, typeIndexOf (flags, 0, type));
}

// An event at p for a press that began at down, both in the coordinates of c. Equal points make a
// click; different points mark the event as dragged, so a drag step has to pass the original press
// point as down.
juce::MouseEvent mouseOn (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods, juce::Point<int> down)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, down.toFloat(), now, 1, p != down);
}

/** The keys a test holds down while it presses one. */
struct HeldKeys
{
    explicit HeldKeys (SortTable::KeyState k)
    {
        // The key source is static and shared by all sort tables. The lambda holds its own copy of
        // the state, so it does not depend on the life of this object.
        SortTable::setKeyStateSource ([k] { return k; });
    }
    // Ends the held keys with the scope, so the next key press does not see them.
    ~HeldKeys()   { SortTable::setKeyStateSource (nullptr); }
};
} // namespace

// The sort view in a real area over a group the fixture owns. A test calls start(), writes names
// and effects into the group, then calls show(), which is what brings them into the table. Most
// helpers address a patch by its index and not by its row, because sorting and filtering move rows
// while the index stays.
class SortView : public PatchViewAreaFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first. The sort view's factory then has to be in place before
        // start(), which asks the area for the sort view.
        PatchViewAreaFixture::SetUp();
        // The effect catalogues the cells and the filter read.
        copyBuiltModelFiles ({ "Module.xml" });
        realViews.sort = [] (InstController& c) -> std::unique_ptr<SP_PatchViewBase> { return std::make_unique<SP_PatchViewSort> (&c); };
    }

    void TearDown() override
    {
        // The static source outlives the fixture, so it is cleared here too and no test begins
        // with keys of the one before.
        SortTable::setKeyStateSource (nullptr);
        PatchViewAreaFixture::TearDown();
    }

    /** The area on the pedals in the sort view, with a group of the model as the pedal's User
        Area (or the kind given). */
    SP_PatchViewSort& start (std::initializer_list<const char*> pedalModels, juce::uint32 groupFlags, int kind = 0)
    {
        // Opens the area with the sort view and prepares the group, but does not show it: the
        // caller still has to call show(). Each name carries its patch's index, patch 5 being
        // "P005", so a later check on names tells which patches were meant.
        startArea (pedalModels);
        area().showSortView();
        group = std::make_unique<PatchSet> (groupFlags);
        group->setCount (group->getNumSlots());
        for (int i = 0; i < group->getCount(); ++i)
            nameOf (*group, i, "P" + juce::String (i).paddedLeft ('0', 3));
        // Gives a PC group a path to save to. No file is written here, so a file found there later
        // comes from a save.
        if (kind == PatchInfoFromTree::kPcGroupFile)
            group->filePath = AppPaths::getPatchGroupFolder (true).getChildFile ("Sorted." + groupExtensionOfModel (groupFlags)).getFullPathName();
        return sortView();
    }

    /** Shows the group (again), as the tree does. */
    void show (int kind = 0, int areaWord = 0)
    {
        // The same group object is passed each time, so a second call is the tree choosing the
        // group already shown. The wait afterwards lets the tests read the table at once.
        showGroup (kind, group.get(), areaWord);
        settle();
    }

    // View and table are fetched at each call and not kept, since a rebuild may replace them.
    // Neither accessor checks for null, so a condition polled while a rebuild may be under way
    // tests getTable() first.
    SP_PatchViewSort& sortView()        { return *dynamic_cast<SP_PatchViewSort*> (area().getView (SectionPatchView::kSortMode)); }
    SortTable& table()                  { return *sortView().getTable(); }
    juce::TableListBox& list()          { return table().getListBox(); }

    // Counts the visible columns and goes from index to id to name, so the titles come in the
    // order shown on screen.
    juce::StringArray titles()
    {
        juce::StringArray out;
        auto& header = list().getHeader();
        for (int i = 0; i < header.getNumColumns (true); ++i)
            out.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));
        return out;
    }

    /** The cells of the row of a patch, from the "No." column on. */
    juce::StringArray cellsOf (int patch)
    {
        // The row element keeps its cells as attributes named "0", "1" and so on, one for each
        // title. A patch without a row, such as one filtered out, gives an empty array, and
        // reading an index of it gives an empty string.
        juce::StringArray out;
        if (auto* row = table().rowElementOfPatch (patch))
            for (int i = 0; i < titles().size(); ++i)
                out.add (row->getStringAttribute (juce::String (i)));
        return out;
    }

    // From the top row down, so the result shows both what a filter left and how a sort ordered
    // it.
    juce::Array<int> shownPatches()
    {
        juce::Array<int> out;
        for (int r = 0; r < table().getNumRows(); ++r)
            out.add (table().patchIdOfRow (r));
        return out;
    }

    // In row order, whatever order the rows were picked in. The order of Ctrl picks comes from
    // getSelectedPatchIds() instead.
    juce::Array<int> selectedPatches()
    {
        juce::Array<int> out;
        for (auto r : table().getSelectedRowsInOrder())
            out.add (table().patchIdOfRow (r));
        return out;
    }

    /** A click on a cell of the row that shows the patch, as the mouse gives it. */
    void click (int patch, juce::ModifierKeys mods = {}, int columnId = 2, int xFromRight = -1)
    {
        // A patch without a row fails here. The assertion leaves this helper but not the test that
        // called it, so later checks of that test still run.
        const int row = table().rowOfPatchId (patch);
        ASSERT_GE (row, 0);
        // A list box keeps components for the rows near its visible part, so a row far down has
        // none until it is scrolled to.
        list().scrollToEnsureRowIsOnscreen (row);
        auto* rowComponent = list().getComponentForRowNumber (row);
        ASSERT_NE (rowComponent, nullptr);
        // Column ids count from 1 and cell indexes from 0: id 2 is "Name", which is cell 1, and id
        // 10 in an R4 group is "REVERB", which is cell 9.
        const auto cell = list().getHeader().getColumnPosition (list().getHeader().getIndexOfColumnId (columnId, true));
        // With xFromRight at 10 the point lies 10 pixels inside the cell's right edge, where the
        // filter icon is; the default of -1 gives the middle of the cell.
        const juce::Point<int> p (xFromRight >= 0 ? cell.getRight() - xFromRight : cell.getCentreX(), 5);
        // The press carries the left button on top of the held modifiers and the release does not.
        // The events are handed straight to the handlers, to the table first for the press and to
        // the row first for the release.
        const auto down = mouseOn (*rowComponent, p, mods.withFlags (juce::ModifierKeys::leftButtonModifier), p);
        table().mouseDown (down);
        rowComponent->mouseDown (down);
        // The press may have rebuilt the rows, so the component is asked for again and the earlier
        // pointer is not used. If the row is gone, as after a filter click, no release is sent.
        if (auto* again = list().getComponentForRowNumber (row))
        {
            const auto up = mouseOn (*again, p, mods, p);
            again->mouseUp (up);
            table().mouseUp (up);
        }
        // Runs what the click posted, so the caller sees the selection that results.
        drain();
    }

    /** A key pressed in the list with the given keys held. */
    void press (int keyCode, SortTable::KeyState held, juce::ModifierKeys mods = {})
    {
        // The held keys last until the end of this function, so calls run by drain() see them too.
        // In the calls below the four flags stand for Up, Down, Ctrl and Shift, and they have to
        // agree with the key code and modifiers given beside them.
        HeldKeys hold (held);
        list().keyPressed (juce::KeyPress (keyCode, mods, 0));
        drain();
    }

    std::unique_ptr<PatchSet> group;
};

//==============================================================================
// Columns and cells per model.

TEST_F (SortView, R4ShowsEightFixedColumnsTheCabinetWhenOffAndOtherOffModulesEmpty)
{
    start ({ "R4Ko" }, kModelR4Ko);
    // Module 1 is cell 2 and modules 6 to 9 are cells 6 to 9; the four modules between them have
    // three cells. Modules 6 and 7 are both off, yet "Stack" shows in cell 6 and "Chorus" leaves
    // cell 7 empty.
    setR4Module (*group, 3, 1, "Limiter");
    setR4Module (*group, 3, 6, "Stack", false);
    setR4Module (*group, 3, 7, "Chorus", false);
    setR4Module (*group, 3, 9, "Hall");
    // An effect number the catalogue does not hold gives an empty cell.
    group->getPatch (3)->editBuf.grid[4][0] = 1;
    group->getPatch (3)->editBuf.grid[4][1] = 999;
    show();

    EXPECT_EQ (titles(), juce::StringArray ({ "No.", "Name", "COMP", "WAH/EFX", "YNR", "DRIVE", "CABINET", "MOD/DLY", "DELAY", "REVERB" }));
    EXPECT_EQ (cellsOf (3), juce::StringArray (patchNumberLabel (false, group.get(), 3), "P003", "Limiter", "", "", "", "Stack", "", "", "Hall"));
    // Patches with no effect set still have their rows.
    EXPECT_EQ (table().getNumRows(), group->getCount());
}

// The texts first and third are expected in cells 2 and 4, the two ends of the chain; the middle
// cell is the same in both orders.
struct ChainCase { const char* name; const char* model; juce::uint32 flags; bool reversed; const char* first; const char* third; };
void PrintTo (const ChainCase& c, std::ostream* os) { *os << c.name; }
class SortViewChain : public SortView, public ::testing::WithParamInterface<ChainCase> {};

TEST_P (SortViewChain, ShowsTheThreeModulesInTheChainsOrder)
{
    const auto& c = GetParam();
    // Set before start(), so the chain is already reversed when the view reads it for the first
    // time.
    log.signalPathOn = c.reversed;
    start ({ c.model }, c.flags);
    // Units 0 and 2 are on and unit 1 is off. Reversing the chain therefore swaps the texts at the
    // ends, "Limiter" and "Chorus", while the middle cell stays empty in both orders.
    setUnit (*group, 0, 0, "Limiter");
    setUnit (*group, 0, 2, "Chorus");
    setUnit (*group, 0, 1, "Flanger", false);
    show();

    EXPECT_EQ (titles(), juce::StringArray ({ "No.", "Name", "EFFECT 1", "EFFECT 2", "EFFECT 3" }));
    const auto cells = cellsOf (0);
    EXPECT_EQ (cells[2], c.first);
    EXPECT_EQ (cells[3], "");
    EXPECT_EQ (cells[4], c.third);
}

INSTANTIATE_TEST_SUITE_P (Models, SortViewChain, ::testing::Values (
    ChainCase { "r6", "R6", kModelR6, false, "Limiter", "Chorus" },
    ChainCase { "r6_reversed", "R6", kModelR6, true, "Chorus", "Limiter" },
    ChainCase { "l6_reversed", "L6", kModelL6, true, "Chorus", "Limiter" }),
    [] (const auto& info) { return std::string (info.param.name); });

// The pedal and the group have models of their own, so a case can show a group that does not
// belong to the connected pedal.
struct PolicyCase { const char* name; const char* pedal; juce::uint32 group; int effectColumns; };
void PrintTo (const PolicyCase& c, std::ostream* os) { *os << c.name; }
class SortViewPolicy : public SortView, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P (SortViewPolicy, TheModelsPolicyGivesTheColumnsAndCells)
{
    const auto& c = GetParam();
    start ({ c.pedal }, c.group);
    // The first and the last unit are filled and those between are left alone. With nine effect
    // columns these are units 0 and 8, in cells 2 and 10 of eleven, so a column missing or one too
    // many would show.
    setUnit (*group, 5, 0, "Comp");
    setUnit (*group, 5, c.effectColumns - 1, "Booster");
    show();

    juce::StringArray expected { "No.", "Name" };
    for (int i = 1; i <= c.effectColumns; ++i)
        expected.add ("EFFECT " + juce::String (i));
    EXPECT_EQ (titles(), expected);
    const auto cells = cellsOf (5);
    ASSERT_EQ (cells.size(), c.effectColumns + 2);
    EXPECT_EQ (cells[0], patchNumberLabel (false, group.get(), 5));
    EXPECT_EQ (cells[2], "Comp");
    EXPECT_EQ (cells[c.effectColumns + 1], "Booster");
    for (int i = 3; i < c.effectColumns + 1; ++i)
        EXPECT_EQ (cells[i], "") << i;
    EXPECT_EQ (table().getNumRows(), group->getCount());
}

INSTANTIATE_TEST_SUITE_P (Models, SortViewPolicy, ::testing::Values (
    PolicyCase { "r9", "R9", kModelR9, 9 },
    PolicyCase { "r6v2", "R6v2", kModelsR6v2, 6 },
    // A group of another model than the pedal's is answered by its own model's policy.
    PolicyCase { "r9_group_on_an_r4_pedal", "R4Ko", kModelR9, 9 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SortView, AModelWithoutPolicyShowsNumberAndNameOnly)
{
    start ({ "R4Ko" }, kModelR4Ko);
    {
        // Source and model are changed under one lock, so no reader sees the one without the
        // other. The model flags are written after setSource(), which makes this value the one
        // that stands.
        auto& w = workArea();
        const juce::ScopedLock hold (w.getLock());
        w.setSource (PatchInfoFromTree::kPcGroupFile, group.get());
        w.modelFlags = 0x400;
    }
    // The refresh comes after the block has released the lock. The rows remain even though the
    // model has no effect columns.
    area().refreshFromWorkArea();
    settle();
    EXPECT_EQ (titles(), juce::StringArray ({ "No.", "Name" }));
    EXPECT_EQ (table().getNumRows(), group->getCount());
}

// The text has to contain "Common:", at its start or further in, and be longer than eight
// characters. "Common:a" has exactly eight and stays; "Common:ab" and "xCommon:a" have nine and
// become "Sync".
struct SyncCase { const char* name; const char* text; const char* shown; };
void PrintTo (const SyncCase& c, std::ostream* os) { *os << c.name; }
class SortCellText : public ::testing::TestWithParam<SyncCase> {};

TEST_P (SortCellText, CommonTextsLongerThanEightShowAsSync)
{
    EXPECT_EQ (SortTable::displayTextOf (GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P (Texts, SortCellText, ::testing::Values (
    SyncCase { "two_more", "Common:ab", "Sync" },
    SyncCase { "inside_a_name", "xCommon:a", "Sync" },
    SyncCase { "one_more", "Common:a", "Common:a" },
    SyncCase { "alone", "Common:", "Common:" },
    SyncCase { "other", "Hall", "Hall" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// Selection.

TEST_F (SortView, CtrlPicksKeepTheirOrderUntilAPlainClick)
{
    start ({ "R9" }, kModelR9);
    show();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // The picks are out of row order on purpose: row order would read 3, 5, 7, so 7, 3, 5 can come
    // from the recorded order alone.
    click (7);
    click (3, ctrl);
    click (5, ctrl);
    EXPECT_EQ (table().getSelectedPatchIds(), juce::Array<int> ({ 7, 3, 5 }));

    // A picked row Ctrl-clicked off leaves the order.
    click (3, ctrl);
    EXPECT_EQ (table().getSelectedPatchIds(), juce::Array<int> ({ 7, 5 }));

    // A plain click gives row order again.
    click (9);
    // Patches 9 and 2 are selected when the plain click lands on 9 again. It drops 2 and starts a
    // new order at 9, so the next Ctrl pick gives 9, 1 and not the row order 1, 9.
    click (2, ctrl);
    click (9, juce::ModifierKeys());
    click (1, ctrl);
    EXPECT_EQ (table().getSelectedPatchIds(), juce::Array<int> ({ 9, 1 }));
    click (4);
    EXPECT_EQ (table().getSelectedPatchIds(), juce::Array<int> ({ 4 }));
}

TEST_F (SortView, DownEndsTheCtrlOrderAndShiftRangesShrinkBack)
{
    start ({ "R9" }, kModelR9);
    show();
    click (8);
    // The last pick is patch 2, so Down goes on from there to 3 and not from 8. One row selected
    // by an arrow leaves no Ctrl order to keep.
    click (2, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    ASSERT_TRUE (table().getWatcher().hasOrder());
    press (juce::KeyPress::downKey, { false, true, false, false });
    EXPECT_FALSE (table().getWatcher().hasOrder());
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 3 }));

    // Shift+Down three rows from the anchor, then Shift+Up once: two rows below the anchor.
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    click (10);
    for (int i = 0; i < 3; ++i)
        press (juce::KeyPress::downKey, { false, true, false, true }, shift);
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 10, 11, 12, 13 }));
    // The range gives back its far end: the anchor stays at 10 and the end moves from 13 to 12. An
    // Up that moved the anchor would leave a different set.
    press (juce::KeyPress::upKey, { true, false, false, true }, shift);
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 10, 11, 12 }));

    // Ctrl with an arrow moves a single selection.
    press (juce::KeyPress::downKey, { false, true, true, false }, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    // The step has to leave one row selected, although Ctrl is held and a range of three was
    // selected before.
    EXPECT_EQ (table().getNumSelectedRows(), 1);
}

TEST_F (SortView, AHeaderClickSortsAndSelectsTheSamePatchesAgain)
{
    start ({ "R9" }, kModelR9);
    // Names that run backwards: patch i is named by 296 - i.
    for (int i = 0; i < group->getCount(); ++i)
        nameOf (*group, i, "N" + juce::String (296 - i).paddedLeft ('0', 3));
    show();
    // Before a sort, row and patch index agree. Patch 0 is "N296" and patch 296 is "N000", so
    // sorting upwards by name turns the list round and puts patch i in row 296 - i.
    ASSERT_EQ (table().patchIdOfRow (0), 0);
    click (4);
    click (9, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));

    // The header reports a new sort column asynchronously, so the test waits until the last patch
    // is in the top row.
    list().getHeader().setSortColumnId (2, true);
    ASSERT_TRUE (waitFor ([&] { return table().patchIdOfRow (0) == group->getCount() - 1; }));
    // Patch 9 is now in row 287 and patch 4 in row 292, so row order gives 9 before 4. A selection
    // kept by row number would have become patches 292 and 287.
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 9, 4 }));
    // Patch 9 was picked last and stays the last selected row, though patch 4 is now further down.
    EXPECT_EQ (table().patchIdOfRow (list().getLastRowSelected()), 9);
    // The view area is in the coordinates of the list's content, as is the row's top, so the two
    // compare directly. The whole row has to be inside, not just a part.
    const int rowTop = table().rowOfPatchId (9) * list().getRowHeight();
    const auto shown = list().getViewport()->getViewArea();
    EXPECT_TRUE (rowTop >= shown.getY() && rowTop + list().getRowHeight() <= shown.getBottom()) << "scrolled to the last one";

    // Names equal but for letter case keep their order after a click on the header.
    for (int i = 0; i < 3; ++i)
        nameOf (*group, i, i == 1 ? "same" : "SAME");
    show();
    click (0);
    list().getHeader().setSortColumnId (2, true);
    ASSERT_TRUE (waitFor ([&] { return table().patchIdOfRow (0) != 0 || table().getNumRows() > 0; }));
    // Going to descending and back makes the last call a real change of direction, so the header
    // reports a sort again.
    list().getHeader().setSortColumnId (2, false);
    drain();
    list().getHeader().setSortColumnId (2, true);
    drain();
    // The three equal names lie in adjacent rows and in patch order, so sorting both ways has not
    // swapped them.
    const int first = table().rowOfPatchId (0);
    EXPECT_EQ (table().rowOfPatchId (1), first + 1);
    EXPECT_EQ (table().rowOfPatchId (2), first + 2);
}

TEST_F (SortView, AHeaderClickKeepsAScatteredSelectionWithItsLastRowAndAnchor)
{
    start ({ "R9" }, kModelR9);
    for (int i = 0; i < group->getCount(); ++i)
        nameOf (*group, i, "N" + juce::String (296 - i).paddedLeft ('0', 3));
    show();
    // Runs of one and of several rows, at the ends and inside; 150 picked last.
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    click (0);
    // The last pick, 150, is in the middle of the list. A sort that took the first or the last
    // selected row as the one picked last would be found out.
    for (int patch : { 1, 2, 3, 10, 12, 13, 14, 296, 295, 150 })
        click (patch, ctrl);
    const juce::Array<int> picked ({ 0, 1, 2, 3, 10, 12, 13, 14, 150, 295, 296 });
    ASSERT_EQ (selectedPatches(), picked);

    list().getHeader().setSortColumnId (2, true);
    ASSERT_TRUE (waitFor ([&] { return table().patchIdOfRow (0) == group->getCount() - 1; }));
    // The rows come out reversed after the sort, so the patches are put in order before comparing:
    // what counts is that the same ones are selected.
    auto after = selectedPatches();
    after.sort();
    EXPECT_EQ (after, picked);
    // A later Shift range or arrow key starts from these two rows, so they have to follow the
    // patch to its new place and not stay at the old row number.
    EXPECT_EQ (table().patchIdOfRow (list().getLastRowSelected()), 150);
    EXPECT_EQ (table().getAnchorRow(), table().rowOfPatchId (150));

    // Every row selected stays every row, through both directions.
    list().selectRangeOfRows (0, table().getNumRows() - 1, true);
    // The table is sorted upwards at this point, so the first turn goes down and the second goes
    // up again. Calling the model directly skips the header's asynchronous report and needs no
    // wait. Patch 0 has the highest name, so it is in row 0 when descending and in the last row
    // when ascending.
    for (bool forwards : { false, true })
    {
        table().sortOrderChanged (2, forwards);
        EXPECT_EQ (table().getNumSelectedRows(), group->getCount());
        EXPECT_EQ (table().rowOfPatchId (0), forwards ? group->getCount() - 1 : 0);
    }
}

TEST_F (SortView, CtrlCCopiesInCtrlOrder)
{
    auto& view = start ({ "R4Ko" }, kModelR4Ko);
    show();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    // In row order the names would be P002, P005, P009, so the expected P005, P002, P009 shows
    // that the copy follows the picks.
    click (5);
    click (2, ctrl);
    click (9, ctrl);
    view.keyPressed (juce::KeyPress ('c', ctrl, 'c'));

    // The command fills in a pointer to the controller's clipboard. The test reads the patches
    // through it and does not delete them.
    juce::OwnedArray<PatchData>* clipboard = nullptr;
    cmd (kGetClipboard, 0, 0, 0, &clipboard);
    ASSERT_NE (clipboard, nullptr);
    juce::StringArray names;
    for (auto* p : *clipboard)
        names.add (p->editBuf.name);
    EXPECT_EQ (names, juce::StringArray ({ "P005", "P002", "P009" }));
}

TEST_F (SortView, AnIndexOutsideTheGroupIsLeftAlone)
{
    start ({ "R4Ko" }, kModelR4Ko);
    // The group is cut to 20 patches before it is shown, so the current program 150 set below has
    // no patch and no row.
    group->setCount (20);
    show();
    cmd (kSetLastProgram, 150);
    // The filter is filled from the group's own patches; the refreshes find nothing to do.
    area().refreshFromWorkArea();
    settle();
    EXPECT_GT (sortView().getFilterNames().size(), 10);
    // The name changes without a rebuild. If a refresh took row 0 in place of the missing patch
    // 150, the cell would read "Changed"; "P000" shows that it touched nothing.
    nameOf (*group, 0, "Changed");
    sortView().refreshCurrentName();
    sortView().refreshCurrentPatch();
    EXPECT_EQ (cellsOf (0)[1], "P000");
    EXPECT_EQ (table().getNumRows(), 20);
}

TEST_F (SortView, TheCurrentPatchsRowIsFoundByItsPatchAfterASort)
{
    start ({ "R4Ko" }, kModelR4Ko, PatchInfoFromTree::kPcGroupFile);
    for (int i = 0; i < group->getCount(); ++i)
        nameOf (*group, i, "N" + juce::String (99 - i).paddedLeft ('0', 2));
    show (PatchInfoFromTree::kPcGroupFile);
    click (6);
    // The two refreshes below work on the current program, so the click has to have made patch 6
    // current.
    ASSERT_EQ (cmd (kGetLastProgram), 6);
    // Names run from "N99" for patch 0 to "N00" for patch 99, so after the sort patch 6 is in row
    // 93 and row 6 holds patch 93.
    list().getHeader().setSortColumnId (2, true);
    ASSERT_TRUE (waitFor ([&] { return table().patchIdOfRow (0) == 99; }));

    setR4Module (*group, 6, 9, "Spring");
    nameOf (*group, 6, "Renamed");
    // One call renews the effect cells and the other the name cell, both in the row of the current
    // patch. Going by row number they would write into row 6, which the last check rules out.
    sortView().refreshCurrentPatch();
    sortView().refreshCurrentName();
    EXPECT_EQ (cellsOf (6)[9], "Spring");
    EXPECT_EQ (cellsOf (6)[1], "Renamed");
    // The row that held patch 6 before the sort is another patch's and stays as it was.
    EXPECT_EQ (cellsOf (table().patchIdOfRow (6))[9], "");
}

TEST_F (SortView, AReportedPatchIsSelectedFromAPostedCallAndKeysCountAfterIt)
{
    auto& view = start ({ "R4Ko" }, kModelR4Ko);
    show();
    click (2);
    cmd (kSetLastProgram, 12);
    // The call reports that it took the patch, yet the selection changes later. A caller that
    // reads the selection straight after it still gets the old one.
    ASSERT_TRUE (view.selectPatchByIndex (12, 0));
    // Nothing is selected inside the call, nor by a paint.
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 2 }));
    (void) view.createComponentSnapshot (view.getLocalBounds());
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 2 }));
    // Runs the posted call, and the selection moves from 2 to 12.
    drain();
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 12 }));

    // After a patch change from the pedal the view still takes Ctrl+C.
    pedal (0).sendProgramChange (7);
    ASSERT_TRUE (waitFor ([&] { return selectedPatches() == juce::Array<int> ({ 7 }); }));
    settle();
    view.keyPressed (juce::KeyPress ('c', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 'c'));
    juce::OwnedArray<PatchData>* clipboard = nullptr;
    cmd (kGetClipboard, 0, 0, 0, &clipboard);
    ASSERT_NE (clipboard, nullptr);
    // One patch, P007, shows that the copy takes the selection the pedal's change brought and not
    // one from before it.
    ASSERT_EQ (clipboard->size(), 1);
    EXPECT_EQ ((*clipboard)[0]->editBuf.name, "P007");
}

TEST_F (SortView, ARebuildOfTheSameGroupKeepsTheEditorsBufferAndTheBounds)
{
    start ({ "R4Ko" }, kModelR4Ko);
    show();
    click (4);
    ASSERT_EQ (cmd (kGetLastProgram), 4);
    const auto bounds = sortView().getBounds();
    // The view fills the area below a strip of kTopOffset pixels, over the full width.
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, SP_PatchViewBase::kTopOffset, area().getWidth(), area().getHeight() - SP_PatchViewBase::kTopOffset));

    // An edit the editor holds, then three rebuilds of the same group.
    auto* current = manager().getCurrent();
    {
        auto buffer = current->copyEditBuf();
        // The value serves as a mark in the editor's buffer. If a rebuild loaded the patch into
        // the editor again, the mark would be gone.
        buffer.grid[9][2] = 77;
        current->setEditBuf (buffer);
    }
    for (int i = 0; i < 3; ++i)
        area().refreshFromWorkArea();
    settle();
    EXPECT_EQ (current->copyEditBuf().grid[9][2], 77);
    EXPECT_EQ (sortView().getBounds(), bounds);
    // The table's bounds are relative to the view: it begins at kTableTop and takes all the height
    // that is left.
    EXPECT_EQ (table().getBounds(), juce::Rectangle<int> (0, SP_PatchViewSort::kTableTop, bounds.getWidth(), bounds.getHeight() - SP_PatchViewSort::kTableTop));
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 4 }));
}

//==============================================================================
// The effect filter.

TEST_F (SortView, R4FilterListsDelayOnceAndMatchesItInEitherUnit)
{
    auto& view = start ({ "R4Ko" }, kModelR4Ko);
    // "Delay" is a type both of module 7 and of module 8. One patch has it in each, and a third
    // has it switched off, so the filter should find patches 10 and 20 and leave out 30.
    setR4Module (*group, 10, 7, "Delay");
    setR4Module (*group, 20, 8, "Delay");
    setR4Module (*group, 30, 8, "Delay", false);
    show();

    // The names and the items of the box run in parallel, so an index chosen in the box can be
    // used in the list of names. Entry 0 is the empty name, shown as "Off", and stands for no
    // filter.
    const auto& names = view.getFilterNames();
    EXPECT_EQ (names[0], "");
    EXPECT_EQ (view.getFilterBox().getItemText (0), "Off");
    int delays = 0;
    // Counts the entries because two units offer the type: merging their lists without a check for
    // duplicates would give 2.
    for (auto& n : names)
        delays += n == "Delay" ? 1 : 0;
    EXPECT_EQ (delays, 1);
    EXPECT_EQ (names.size(), view.getFilterBox().getNumItems());

    view.setFilterText ("Delay");
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() == 2; }));
    EXPECT_EQ (shownPatches(), juce::Array<int> ({ 10, 20 }));
    EXPECT_EQ (view.getFilterText(), "Delay");
    // The filter's rebuild keeps the filter and selects the first row.
    EXPECT_EQ (view.getFilterBox().getText(), "Delay");
    EXPECT_EQ (selectedPatches(), juce::Array<int> ({ 10 }));

    // The clear icon gives every patch back.
    const auto icon = view.getClearIconBounds();
    // The press goes straight to the view, which tests the point against the icon's bounds. No
    // release is needed for the filter to clear.
    view.mouseDown (mouseOn (view, icon.getCentre(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), icon.getCentre()));
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() == group->getCount(); }));
    EXPECT_EQ (view.getFilterText(), "");
    EXPECT_EQ (view.getFilterBox().getText(), "Off");
}

TEST_F (SortView, ACellsFilterIconFiltersByItsTypeAndATreeRebuildResetsIt)
{
    auto& view = start ({ "R4Ko" }, kModelR4Ko);
    // Module 9 is the "REVERB" column, which has column id 10 in the clicks below.
    setR4Module (*group, 1, 9, "Plate");
    setR4Module (*group, 4, 9, "Plate");
    show();
    cmd (kSetFocusSection, SP_PatchViewSort::kPatchViewFocus);

    // A click inside the icon area at the cell's right end.
    click (4, {}, 10, 10);
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() == 2; }));
    EXPECT_EQ (view.getFilterText(), "Plate");
    EXPECT_EQ (shownPatches(), juce::Array<int> ({ 1, 4 }));

    // The tree shows the group again: the filter is off.
    show();
    // show() passes the same group, so the reset comes from the tree's choice and not from a
    // change of group. A rebuild made by the filter itself keeps the filter.
    EXPECT_EQ (view.getFilterText(), "");
    EXPECT_EQ (view.getFilterBox().getText(), "Off");
    EXPECT_EQ (table().getNumRows(), group->getCount());

    // A click in the cell away from the icon only selects.
    click (4, {}, 10, 60);
    drain();
    // Read after the posted calls have run, so a filter set late would be noticed too.
    EXPECT_EQ (view.getFilterText(), "");
}

TEST_F (SortView, NoMatchShowsTheTextAndFoldsTheEditor)
{
    auto& view = start ({ "R4Ko" }, kModelR4Ko);
    // Every module off but the cabinet, which shows anyway.
    for (int i = 0; i < group->getCount(); ++i)
        for (int m = 1; m <= 9; ++m)
            setR4Module (*group, i, m, m == 6 ? "Combo" : "Hall", false);
    show();
    auto* editor = main->getEditorsTab().getCurrentEditor();
    ASSERT_NE (editor, nullptr);
    // The editor has to be open before the filter, or the check that it folds would prove nothing.
    EXPECT_TRUE (editor->isEditorActive());
    EXPECT_FALSE (view.isNoMatchShown());

    // "Hall" was written to modules that are off, and an effect that is off does not match, so no
    // row is left.
    view.setFilterText ("Hall");
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() == 0; }));
    EXPECT_TRUE (view.isNoMatchShown());
    EXPECT_FALSE (editor->isEditorActive());
    // The header keeps its ten columns while the list is empty.
    EXPECT_EQ (titles().size(), 10);

    // The text the box shows for no filter clears it, just as the icon does; the rows and the
    // editor come back together.
    view.setFilterText ("Off");
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() > 0; }));
    EXPECT_FALSE (view.isNoMatchShown());
    EXPECT_TRUE (editor->isEditorActive());
}

TEST_F (SortView, TheChainOrderParameterFromThePedalRebuildsTheColumns)
{
    start ({ "R6" }, kModelR6);
    setUnit (*group, 5, 0, "Comp");
    show();
    ASSERT_EQ (cellsOf (5)[2], "Comp");

    // The flag is the one that gives the reversed chain in SortViewChain. It is set before the
    // pedal reports the change, so the rebuild set off by the report reads the new order.
    log.signalPathOn = true;
    pedal (0).sendValueChange (SP_PatchViewSort::kChainOrderModule, SP_PatchViewSort::kChainOrderParam, 1);
    // Polled while the view rebuilds, so the table is checked for null first. "Comp" in unit 0
    // moves from cell 2 to cell 4, the far end of three.
    ASSERT_TRUE (waitFor ([&] { return sortView().getTable() != nullptr && cellsOf (5)[4] == "Comp"; }))
        << cellsOf (5).joinIntoString ("|");
    EXPECT_EQ (cellsOf (5)[2], "");
}

//==============================================================================
// Renaming.

struct RenameCase { const char* name; const char* model; juce::uint32 flags; const char* typed; const char* stored; };
void PrintTo (const RenameCase& c, std::ostream* os) { *os << c.name; }
class SortViewRename : public SortView, public ::testing::WithParamInterface<RenameCase> {};

TEST_P (SortViewRename, TakesTheModelsLengthAndEndsAfterTheEditorsCallback)
{
    const auto& c = GetParam();
    start ({ c.model }, c.flags, PatchInfoFromTree::kPcGroupFile);
    show (PatchInfoFromTree::kPcGroupFile);
    click (3);
    ASSERT_EQ (cmd (kGetLastProgram), 3);

    // The double click goes through the list's model on column 2, the name. The handler works from
    // the row and column given, so the event's position can be the origin.
    table().getListBox().getModel()->cellDoubleClicked (table().rowOfPatchId (3), 2, mouseOn (table(), {}, {}, {}));
    auto* label = table().getRenameLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getPatchIndex(), 3);
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret (c.typed);
    // The text is already cut and cleaned while it is typed, before Return, so the user sees the
    // name that will be stored.
    EXPECT_EQ (editor->getText(), c.stored);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The label goes after its editor's callback, from a posted call.
    EXPECT_NE (table().getRenameLabel(), nullptr);
    ASSERT_TRUE (waitFor ([&] { return sortView().getTable() != nullptr && table().getRenameLabel() == nullptr; }));
    settle();

    // The name has to arrive in three places: the group in memory, the group's file, read back
    // through a separate PatchSet, and the cell. Spaces at the end of the name read back do not
    // count.
    EXPECT_EQ (group->getPatch (3)->editBuf.name, c.stored);
    PatchSet saved (c.flags);
    ASSERT_TRUE (saved.loadFile (group->filePath));
    EXPECT_EQ (saved.getPatch (3)->editBuf.name.trimEnd(), c.stored);
    EXPECT_EQ (cellsOf (3)[1], c.stored);
}

INSTANTIATE_TEST_SUITE_P (Models, SortViewRename, ::testing::Values (
    RenameCase { "r4_eight", "R4Ko", kModelR4Ko, "ABCDEFGHIJKL", "ABCDEFGH" },
    RenameCase { "r9_ten", "R9", kModelR9, "ABCDEFGHIJKL", "ABCDEFGHIJ" },
    RenameCase { "signs_outside_the_set_dropped", "R9", kModelR9, "A\"B*C/D", "ABCD" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SortView, ARenameGoesOnlyToItsOwnCurrentPatchInAWritableGroup)
{
    start ({ "R4Ko" }, kModelR4Ko, PatchInfoFromTree::kPcGroupFile);
    show (PatchInfoFromTree::kPcGroupFile);
    click (3);
    sortView().renameSelected();
    ASSERT_NE (table().getRenameLabel(), nullptr);

    // The pedal moves on while the editor is open: the typed name is not stored over patch 5's.
    cmd (kSetLastProgram, 5);
    auto* editor = table().getRenameLabel()->getCurrentTextEditor();
    editor->setText ("Lost");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitFor ([&] { return table().getRenameLabel() == nullptr; }));
    EXPECT_EQ (group->getPatch (3)->editBuf.name, "P003");
    EXPECT_EQ (group->getPatch (5)->editBuf.name, "P005");
    EXPECT_EQ (cellsOf (3)[1], "P003");

    // Nor into a group that cannot be written, nor by a double click there.
    show (PatchInfoFromTree::kOnlineSet);
    click (4);
    EXPECT_FALSE (sortView().isRenameAllowed (4));
    // The double click is tried as well, since it is a second way to the label and has to obey the
    // same rule.
    table().getListBox().getModel()->cellDoubleClicked (table().rowOfPatchId (4), 2, mouseOn (table(), {}, {}, {}));
    EXPECT_EQ (table().getRenameLabel(), nullptr);
    // The area word of 1 makes this another pedal area than the one start() prepares for, and it
    // does not allow renaming either.
    show (PatchInfoFromTree::kPedalArea, 1);
    click (4);
    EXPECT_FALSE (sortView().isRenameAllowed (4));
}

//==============================================================================
// Drags.

TEST_F (SortView, ADropTargetFindsTheViewAsTheSourcesParentAndReadsTheCtrlOrder)
{
    auto& view = start ({ "R9" }, kModelR9);
    show();
    click (7);
    click (3, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    click (5, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));

    const int row = table().rowOfPatchId (5);
    auto* rowComponent = list().getComponentForRowNumber (row);
    ASSERT_NE (rowComponent, nullptr);
    const juce::Point<int> from (150, 5);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The press lands on a selected row and goes to the table alone, so the selection and its
    // order stay as picked. The move of 12 pixels, with the same press point, is what starts the
    // drag.
    table().mouseDown (mouseOn (*rowComponent, from, left, from));
    table().mouseDrag (mouseOn (*rowComponent, from + juce::Point<int> (0, 12), left, from));

    // What the tree does with a drag from a view: the source's parent is the view.
    auto* source = view.getDragSource();
    ASSERT_NE (source, nullptr);
    // The drop side knows nothing but the source component, so the view has to be its direct
    // parent and has to offer the listener through which the dragged patches are read.
    auto* listener = dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent());
    ASSERT_EQ (dynamic_cast<SP_PatchViewSort*> (source->getParentComponent()), &view);
    ASSERT_NE (listener, nullptr);
    juce::Array<int> dragged;
    listener->getDraggedPatchIndices (dragged);
    // Pick order again: the drop gets 7, 3, 5 although the drag began on patch 5.
    EXPECT_EQ (dragged, juce::Array<int> ({ 7, 3, 5 }));
    EXPECT_TRUE (view.isInternalDragActive());

    // A selection change ends the drag.
    click (9);
    EXPECT_EQ (view.getDragSource(), nullptr);
    table().mouseUp (mouseOn (*rowComponent, from, {}, from));
}

TEST_F (SortView, ADragOutOfTheWindowGivesFilesNamedByThePatches)
{
    auto& view = start ({ "R9" }, kModelR9);
    // Names with signs a file name cannot hold, and one that begins with dots, to show that files
    // are not named by the raw patch name.
    nameOf (*group, 2, "Lead: A/B");
    nameOf (*group, 6, "..Clean");
    show();
    click (2);
    click (6, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));

    // Takes the place of the system's drag and records its start and its files. It has to exist
    // before the pointer leaves the window.
    CountingDrag drag;
    auto* rowComponent = list().getComponentForRowNumber (table().rowOfPatchId (6));
    ASSERT_NE (rowComponent, nullptr);
    const juce::Point<int> from (150, 5);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    table().mouseDown (mouseOn (*rowComponent, from, left, from));
    // The first move starts the drag inside the window. The next one is far above it and turns it
    // into a drag of files, and the last is a further move outside that must not start a second
    // one.
    table().mouseDrag (mouseOn (*rowComponent, from + juce::Point<int> (0, 10), left, from));
    const juce::Point<int> outside (150, -3000);
    table().mouseDrag (mouseOn (*rowComponent, outside, left, from));
    table().mouseDrag (mouseOn (*rowComponent, outside + juce::Point<int> (0, -5), left, from));
    drain();

    EXPECT_EQ (drag.started, 1);
    ASSERT_EQ (drag.files.size(), 2);
    const auto extension = juce::String (".") + patchExtensionOfModel (kModelR9);
    // Both names pass through fileSafeName(), and the files follow the selection, patch 2 before
    // patch 6.
    EXPECT_EQ (juce::File (drag.files[0]).getFileName(), SP_PatchViewBase::fileSafeName ("Lead: A/B") + extension);
    EXPECT_EQ (juce::File (drag.files[1]).getFileName(), SP_PatchViewBase::fileSafeName ("..Clean") + extension);
    // The files have to be on disk while the drag is still running, since the receiver may read
    // them as soon as they are dropped.
    for (auto& f : drag.files)
        EXPECT_TRUE (juce::File (f).existsAsFile()) << f;
    // finish() stands for the end of the system's drag; after it the view has to be ready for
    // another.
    drag.finish();
    table().mouseUp (mouseOn (*rowComponent, from, {}, from));
    EXPECT_FALSE (view.isExternalDragRunning());
}

//==============================================================================
// Pictures.

struct PictureCase { const char* name; const char* locale; const char* pedal; juce::uint32 flags; const char* filter; };
void PrintTo (const PictureCase& c, std::ostream* os) { *os << c.name; }
class SortViewPictures : public SortView, public ::testing::WithParamInterface<PictureCase> {};

TEST_P (SortViewPictures, WritesTheGroupAndItsFilteredForm)
{
    const auto& c = GetParam();
    // The language is chosen before the area is built, so the titles and the box are made in it.
    useLanguage (c.locale);
    auto& view = start ({ c.pedal }, c.flags);
    const juce::StringArray names { "Clean Lead", "Crunch 7", "Ambient", "SoloBoost", "Funk", "Metal Q", "Blues", "Jazz Box" };
    for (int i = 0; i < group->getCount(); ++i)
        nameOf (*group, i, names[i % names.size()]);
    if (c.flags == kModelR9)
    {
        const char* types[] = { "Comp", "GreenOD", "LeadAmp", "GraphicEQ", "Booster", "AutoWah" };
        // The unit offsets 0, 2 and 4 never meet within nine units, so each of these 40 patches
        // gets three different units. Patch 0 has "Comp", "GreenOD" and "LeadAmp" in units 0, 2
        // and 4. "LeadAmp" falls to patches whose index modulo 6 is 0, 1 or 2, which is 21 of the
        // 40.
        for (int i = 0; i < 40; ++i)
            for (int u = 0; u < 3; ++u)
                setUnit (*group, i, (i + u * 2) % 9, types[(i + u) % 6]);
    }
    else
    {
        const char* drives[] = { "OD", "Dist", "Metal", "Fuzz", "Crunch" };
        for (int i = 0; i < 40; ++i)
        {
            // The states differ from row to row so the picture has full and empty cells. The
            // cabinet is off throughout and shows anyway, and "Delay" is on in every fourth patch,
            // which gives the filter 10 of these 40.
            setR4Module (*group, i, 1, i % 2 == 0 ? "Comp" : "Limiter", i % 3 != 0);
            setR4Module (*group, i, 4, drives[i % 5]);
            setR4Module (*group, i, 6, i % 2 == 0 ? "Stack" : "Combo", false);
            setR4Module (*group, i, 8, "Delay", i % 4 == 0);
            setR4Module (*group, i, 9, "Hall");
        }
    }
    show();
    cmd (kSetFocusSection, SP_PatchViewSort::kPatchViewFocus);
    click (3);
    click (5, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    // The pointer over an effect cell of the selected row: its filter icon shows.
    const int row = table().rowOfPatchId (5);
    // Column id 3 is "EFFECT 1" of an R9 group and id 6 is "DRIVE" of an R4 group. Patch 5 has an
    // effect in both, "GreenOD" and "OD", so there is something for the icon to filter by.
    const auto cell = list().getCellPosition (c.flags == kModelR9 ? 3 : 6, row, true);
    juce::Desktop::setMousePosition (list().localPointToGlobal (cell.getCentre()));
    // The tracking timer's callback is called by hand after the pointer is placed, so the test
    // does not depend on when the timer next fires.
    table().timerCallback (SortTable::kCellTrackingTimer);
    drain();
    EXPECT_EQ (table().getHoveredRow(), row);
    EXPECT_TRUE (view.getFilterBox().isVisible());
    EXPECT_EQ (view.getFilterBox().getText(), "Off");
    const juce::String stem = juce::String ("sort_view_") + c.name;
    writeShot (area(), stem);

    view.setFilterText (c.filter);
    // Waits until rows have gone, so the second picture is not taken of the unfiltered list.
    ASSERT_TRUE (waitFor ([&] { return table().getNumRows() < group->getCount(); }));
    writeShot (area(), stem + "_filtered");
}

// Each model is drawn in two languages with the same data. The case name becomes part of the
// picture's name, as in sort_view_r9_en and sort_view_r9_en_filtered, so it has to be unique.
INSTANTIATE_TEST_SUITE_P (Groups, SortViewPictures, ::testing::Values (
    PictureCase { "r9_en", "C", "R9", kModelR9, "LeadAmp" },
    PictureCase { "r9_ja", "ja_JP.UTF-8", "R9", kModelR9, "LeadAmp" },
    PictureCase { "r4_en", "C", "R4Ko", kModelR4Ko, "Delay" },
    PictureCase { "r4_ja", "ja_JP.UTF-8", "R4Ko", kModelR4Ko, "Delay" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tpviews
