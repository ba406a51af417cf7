// The patch-view area with an emulated R9 current and its 297-patch group in the work area, at
// 1280 x 600 and 1920 x 1000 (goal: 95th percentile under 16 ms):
//   AreaFullPaint        a full paint with the software renderer into an image;
//   AreaScrollThenPaint  a scroll step, then that paint;
//   AreaScrollThroughPeer a scroll step repainted through a window's peer (only with a display).
// Counters: median_ms, p95_ms, max_ms. The view benchmarks use the same rig (PatchViewBenchRig.h).
//
// The sort view on the same rig (297 R9 rows):
//   SortFullPaint        a full paint of the area showing the table;
//   SortScrollRow        the table scrolled by one row, then that paint;
//   SortScrollPage       the table scrolled by one page, then that paint;
//   SortRebuild          a rebuild of the table from the work area (the pedal's patch change);
//   SortHeaderClick      one click on a header: the rows sorted and the selection made again;
//   SortHeaderClickAllSelected/rows  the same with every row of a group of `rows` R9 patches
//                        selected (goal: in proportion to the rows);
//   SortCtrlClickAllSelected/rows    with every row selected, a Ctrl click that starts the Ctrl
//                        order from the selection (each timed click follows a plain one).
//
// The ladder chart's share of a rebuild and of a frame, on the same rig's group (every unit of
// every patch given a type, so that each tile sums real rows):
//   LaderTilesMake       the 297 R9 tiles made with their chart values, the chart table read;
//   LaderTilesMakeCold   the same with the table read from its file first (the first rebuild);
//   LaderTilePaint       one tile, selected, painted with the software renderer into an image.
//
// The list view, at both sizes:
//   ListR9BanksFullPaint / ListR9BanksScrollThenPaint      an R9 current, 297 patches in bank blocks;
//   ListR6v2ColumnsFullPaint / ListR6v2ColumnsScrollThenPaint  no pedal, a 100-patch R6v2 group in
//                                                          columns; the scroll step is 16 pixels;
//   ListRebuild297                                         rebuildFromWorkArea of the R9 group;
//   ListShiftClickRange/rows   on a group of `rows` R9 patches, a Shift click on the first patch
//                              with the last one the anchor: every patch selected (goal: in
//                              proportion to the rows); a plain click on the last makes the anchor.
//
// The ladder chart view itself, on the rig's 297-patch R9 group in the R9's bank layout (an R9
// current) and on a 100-patch R6 group column-major (an R6 current):
//   LaderViewFullPaint   a full paint of the area showing the view;
//   LaderViewWheelStep   one wheel unit (100 pixels; the tiles move with it), then that paint;
//   LaderViewRebuild     a rebuild from the work area (every tile made again).
#include "PatchViewBenchRig.h"

#include "BenchMain.h"
#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoaderR9.h"
#include "core/ChartValues.h"
#include "views/HorizontalTableStateR9.h"
#include "views/LaderchartComponentR9.h"
#include "views/SP_PatchViewLaderchart.h"

#include "views/SP_PatchViewList.h"
#include "views/SP_PatchViewSort.h"

namespace
{
/** A case's picture name: its kind and its first `args` arguments. */
std::string snapshotName (const char* kind, const benchmark::State& state, int args = 2)
{
    std::string name = kind;
    for (int i = 0; i < args; ++i)
        name += "_" + std::to_string (state.range (i));
    return name;
}

const char* paintKindName (int kind)   { return kind == 0 ? "FullPaint" : kind == 1 ? "ScrollThenPaint" : "ScrollThroughPeer"; }

void areaCase (benchmark::State& state, int kind)
{
    if (kind == 2 && ! tpbench::PatchViewRig::hasDisplay())
    {
        state.SkipWithError ("no display");
        return;
    }
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    rig.paintOnce();   // warm the glyph caches
    tpbench::runPaintCase (state, rig, kind, snapshotName ((std::string ("Area") + paintKindName (kind)).c_str(), state));
}

void BM_AreaFullPaint (benchmark::State& state)        { areaCase (state, 0); }
void BM_AreaScrollThenPaint (benchmark::State& state)  { areaCase (state, 1); }
void BM_AreaScrollThroughPeer (benchmark::State& state) { areaCase (state, 2); }

//==============================================================================
T913::SP_PatchViewSort& sortViewOf (tpbench::PatchViewRig& rig)
{
    rig.getArea().showSortView();
    return *dynamic_cast<T913::SP_PatchViewSort*> (rig.getArea().getCurrentView());
}

/** The table moved down by a row or a page, from the top again at the end. */
void scrollTable (T913::SectionPatchView& area, bool byPage)
{
    auto* view = dynamic_cast<T913::SP_PatchViewSort*> (area.getCurrentView());
    if (view == nullptr || view->getTable() == nullptr)
        return;
    auto& list = view->getTable()->getListBox();
    auto* viewport = list.getViewport();
    const int step = byPage ? viewport->getViewHeight() : list.getRowHeight();
    const int end = list.getNumRows() * list.getRowHeight() - viewport->getViewHeight();
    const int next = viewport->getViewPositionY() + step;
    viewport->setViewPosition (viewport->getViewPositionX(), next > end ? 0 : next);
}

void sortPaintCase (benchmark::State& state, int kind, bool byPage)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    if (view.getTable() == nullptr || view.getTable()->getNumRows() != rig.getGroup().getNumSlots())
    {
        state.SkipWithError ("no table of the whole group");
        return;
    }
    rig.onScrollStep = [byPage] (T913::SectionPatchView& area) { scrollTable (area, byPage); };
    rig.paintOnce();
    tpbench::runPaintCase (state, rig, kind, snapshotName (kind == 0 ? "SortFullPaint" : byPage ? "SortScrollPage" : "SortScrollRow", state));
}

void BM_SortFullPaint (benchmark::State& state)   { sortPaintCase (state, 0, false); }
void BM_SortScrollRow (benchmark::State& state)   { sortPaintCase (state, 1, false); }
void BM_SortScrollPage (benchmark::State& state)  { sortPaintCase (state, 1, true); }

/** A timed step repeated; median, 95th percentile and maximum. */
template <typename Step>
void timeSteps (benchmark::State& state, Step&& step)
{
    std::vector<double> samples;
    for (auto _ : state)
    {
        const auto start = tpbench::Clock::now();
        step();
        tpbench::recordIteration (state, samples, std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    tpbench::reportPercentiles (state, std::move (samples));
}

void BM_SortRebuild (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    timeSteps (state, [&] { view.rebuildFromWorkArea(); });
}

void BM_SortHeaderClick (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1));
    auto& view = sortViewOf (rig);
    auto* table = view.getTable();
    if (table == nullptr || ! table->selectRowOfPatch (150))
    {
        state.SkipWithError ("no table");
        return;
    }
    bool forwards = false;
    // The name column, one way and back: every click reorders all rows.
    timeSteps (state, [&] { table->sortOrderChanged (2, forwards = ! forwards); });
}

/** The sort table of a rig on `rows` R9 patches with every row selected; null when the table
    does not show the whole group. */
T913::SortTable* allSelectedTable (tpbench::PatchViewRig& rig, int rows)
{
    auto* table = sortViewOf (rig).getTable();
    if (table == nullptr || table->getNumRows() != rows)
        return nullptr;
    table->getListBox().selectRangeOfRows (0, rows - 1, true);
    return table->getNumSelectedRows() == rows ? table : nullptr;
}

void BM_SortHeaderClickAllSelected (benchmark::State& state)
{
    const int rows = (int) state.range (0);
    tpbench::PatchViewRig rig (1280, 600, T913::SectionPatchView::defaultViewCreators(), { T913::kModelR9, rows, "R9" });
    auto* table = allSelectedTable (rig, rows);
    if (table == nullptr)
    {
        state.SkipWithError ("no table with every row selected");
        return;
    }
    bool forwards = false;
    timeSteps (state, [&] { table->sortOrderChanged (2, forwards = ! forwards); });
    if (table->getNumSelectedRows() != rows)
        state.SkipWithError ("the sort lost selected rows");
}

/** A click on a cell of the name column with the given modifiers, as the table's row hands it. */
juce::MouseEvent clickOn (juce::Component& c, int mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, {}, now, 1, false);
}

void BM_SortCtrlClickAllSelected (benchmark::State& state)
{
    const int rows = (int) state.range (0);
    tpbench::PatchViewRig rig (1280, 600, T913::SectionPatchView::defaultViewCreators(), { T913::kModelR9, rows, "R9" });
    auto* table = allSelectedTable (rig, rows);
    if (table == nullptr)
    {
        state.SkipWithError ("no table with every row selected");
        return;
    }
    const auto plain = clickOn (*table, juce::ModifierKeys::leftButtonModifier);
    const auto ctrl = clickOn (*table, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    std::vector<double> samples;
    for (auto _ : state)
    {
        table->cellClicked (0, 2, plain);   // ends a Ctrl order
        const auto start = tpbench::Clock::now();
        table->cellClicked (rows / 2, 2, ctrl);
        tpbench::recordIteration (state, samples, std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    if (table->getWatcher().getOrder().size() != rows)
        state.SkipWithError ("the Ctrl order does not hold every selected row");
    tpbench::reportPercentiles (state, std::move (samples));
}

//==============================================================================
T913::SP_PatchViewList& listOf (T913::SectionPatchView& area)
{
    return *dynamic_cast<T913::SP_PatchViewList*> (area.getCurrentView());
}

/** One 16-pixel step down the grid, back to the top at its end. */
void scrollListStep (T913::SectionPatchView& area)
{
    auto& grid = listOf (area).getGrid();
    auto& bar = grid.getVerticalBar();
    if (bar.getCurrentRangeStart() + bar.getCurrentRangeSize() >= bar.getMaximumRangeLimit())
        bar.setCurrentRangeStart (0.0);
    else
        grid.scrollVerticallyBy (EditableTable::scrollStep);
}

void listCase (benchmark::State& state, int kind, tpbench::RigGroup shown)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1),
                               T913::SectionPatchView::defaultViewCreators(), shown);
    const bool banks = dynamic_cast<T913::HorizontalTableStateR9*> (&listOf (rig.getArea()).getGrid().getCellOrder()) != nullptr;
    if (banks != (shown.model == T913::kModelR9))
    {
        state.SkipWithError ("not the cell order of the pedal's model");
        return;
    }
    rig.onScrollStep = scrollListStep;
    rig.paintOnce();
    tpbench::runPaintCase (state, rig, kind,
                           snapshotName ((std::string ("List") + (banks ? "R9Banks" : "R6v2Columns") + paintKindName (kind)).c_str(), state));
}

const tpbench::RigGroup r9Banks { T913::kModelR9, -1, "R9" };
const tpbench::RigGroup r6v2Columns { T913::kModelR6v2, 100, nullptr };

void BM_ListR9BanksFullPaint (benchmark::State& state)          { listCase (state, 0, r9Banks); }
void BM_ListR9BanksScrollThenPaint (benchmark::State& state)    { listCase (state, 1, r9Banks); }
void BM_ListR6v2ColumnsFullPaint (benchmark::State& state)      { listCase (state, 0, r6v2Columns); }
void BM_ListR6v2ColumnsScrollThenPaint (benchmark::State& state) { listCase (state, 1, r6v2Columns); }

void BM_ListRebuild297 (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1),
                               T913::SectionPatchView::defaultViewCreators(), r9Banks);
    auto& list = listOf (rig.getArea());
    timeSteps (state, [&] { list.rebuildFromWorkArea(); });
}

/** The grid's point of a patch's cell, the bar moved so that the cell shows; false when no
    point of the grid hits it. */
bool pointOfPatch (T913::PatchViewListEditableTable& grid, int index, juce::Point<int>& out)
{
    auto& order = grid.getCellOrder();
    int row = 0, column = 0;
    if (! order.cellOfIndex (grid, index, row, column))
        return false;
    auto& bar = grid.getVerticalBar();
    bar.setCurrentRangeStart (index == 0 ? 0.0 : bar.getMaximumRangeLimit());
    out = grid.getCellBounds (column, row).getCentre();
    int c = -1, r = -1;
    return grid.cellAtPoint (out, c, r) && c == column && r == row;
}

void BM_ListShiftClickRange (benchmark::State& state)
{
    const int rows = (int) state.range (0);
    tpbench::PatchViewRig rig (1280, 600, T913::SectionPatchView::defaultViewCreators(), { T913::kModelR9, rows, "R9" });
    auto& grid = listOf (rig.getArea()).getGrid();
    juce::Point<int> first, last;
    if (! pointOfPatch (grid, rows - 1, last) || ! pointOfPatch (grid, 0, first))
    {
        state.SkipWithError ("no point on the first and last patches");
        return;
    }
    const auto left = juce::ModifierKeys::leftButtonModifier;
    const auto at = [&] (juce::Point<int> p, int mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys (mods),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &grid, &grid, now,
                                 p.toFloat(), now, 1, false);
    };
    std::vector<double> samples;
    for (auto _ : state)
    {
        pointOfPatch (grid, rows - 1, last);
        grid.mouseDown (at (last, left));
        grid.mouseUp (at (last, left));
        pointOfPatch (grid, 0, first);
        const auto start = tpbench::Clock::now();
        grid.mouseDown (at (first, left | juce::ModifierKeys::shiftModifier));
        grid.mouseUp (at (first, left | juce::ModifierKeys::shiftModifier));
        tpbench::recordIteration (state, samples, std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    if (grid.selectedIndices().size() != rows)
        state.SkipWithError ("the range does not hold every patch");
    tpbench::reportPercentiles (state, std::move (samples));
}

#define TP_SIZES ->Args ({ 1280, 600 })->Args ({ 1920, 1000 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (200)
BENCHMARK (BM_AreaFullPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThenPaint) TP_SIZES;
BENCHMARK (BM_AreaScrollThroughPeer) TP_SIZES;
BENCHMARK (BM_SortFullPaint) TP_SIZES;
BENCHMARK (BM_SortScrollRow) TP_SIZES;
BENCHMARK (BM_SortScrollPage) TP_SIZES;
BENCHMARK (BM_SortRebuild) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
BENCHMARK (BM_SortHeaderClick) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (100);
BENCHMARK (BM_ListR9BanksFullPaint) TP_SIZES;
BENCHMARK (BM_ListR9BanksScrollThenPaint) TP_SIZES;
BENCHMARK (BM_ListR6v2ColumnsFullPaint) TP_SIZES;
BENCHMARK (BM_ListR6v2ColumnsScrollThenPaint) TP_SIZES;
BENCHMARK (BM_ListRebuild297) ->Args ({ 1280, 600 })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
#define TP_ROWS ->Arg (75)->Arg (150)->Arg (297)->ArgNames ({ "rows" })->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50)
BENCHMARK (BM_SortHeaderClickAllSelected) TP_ROWS;
BENCHMARK (BM_SortCtrlClickAllSelected) TP_ROWS;
BENCHMARK (BM_ListShiftClickRange) TP_ROWS;
#undef TP_ROWS
#undef TP_SIZES

//==============================================================================
/** The rig's group with every unit of every patch on, its type stepping through the catalogue. */
std::vector<T913::PatchData> laderBenchPatches (tpbench::PatchViewRig& rig)
{
    auto& group = rig.getGroup();
    std::vector<T913::PatchData> patches;
    for (int i = 0; i < group.getNumSlots(); ++i)
    {
        auto patch = *group.getPatch (i);
        for (int unit = 0; unit < 9; ++unit)
        {
            patch.editBuf.setCell (unit, 0, 1);
            patch.editBuf.setCell (unit, 1, T913::effectNumberOfTypeR9 ((i + unit * 5) % 45));
        }
        patches.push_back (patch);
    }
    return patches;
}

void laderTilesCase (benchmark::State& state, bool cold)
{
    tpbench::PatchViewRig rig (1280, 600);
    const auto patches = laderBenchPatches (rig);
    std::vector<double> samples;
    for (auto _ : state)
    {
        if (cold)
            T913::ChartTables::reset();
        const auto start = tpbench::Clock::now();
        juce::OwnedArray<T913::LaderchartComponent> tiles;
        for (auto& patch : patches)
            tiles.add (new T913::LaderchartComponentR9 (patch, nullptr));
        tpbench::recordIteration (state, samples,
                                  std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
        benchmark::DoNotOptimize (tiles.getFirst()->getChartValues());
    }
    tpbench::reportPercentiles (state, std::move (samples));
}

void BM_LaderTilesMake (benchmark::State& state)       { laderTilesCase (state, false); }
void BM_LaderTilesMakeCold (benchmark::State& state)   { laderTilesCase (state, true); }

void BM_LaderTilePaint (benchmark::State& state)
{
    tpbench::PatchViewRig rig (1280, 600);
    const auto patches = laderBenchPatches (rig);
    T913::LaderchartComponentR9 tile (patches[4], nullptr);
    tile.setSelected (true);
    juce::Image image (juce::Image::RGB, tile.getWidth(), tile.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);   // warms the glyph and image caches
        tile.paintEntireComponent (g, true);
    }
    std::vector<double> samples;
    for (auto _ : state)
    {
        const auto start = tpbench::Clock::now();
        {
            juce::Graphics g (image);
            tile.paintEntireComponent (g, true);
        }
        tpbench::recordIteration (state, samples,
                                  std::chrono::duration<double, std::milli> (tpbench::Clock::now() - start).count());
    }
    tpbench::reportPercentiles (state, std::move (samples));
}

//==============================================================================
/** The group of a ladder case: 0 the R9's banks on 297 patches, 1 an R6 group of 100. */
tpbench::RigGroup laderGroup (int which)
{
    return which == 0 ? tpbench::RigGroup { T913::kModelR9, -1, "R9" } : tpbench::RigGroup { T913::kModelR6, 100, "R6" };
}

T913::SP_PatchViewLaderchart* laderViewOf (tpbench::PatchViewRig& rig)
{
    rig.getArea().showLaderView();
    return dynamic_cast<T913::SP_PatchViewLaderchart*> (rig.getArea().getCurrentView());
}

/** One wheel unit down, from the top again at the end of the content. */
void wheelStep (T913::SectionPatchView& area)
{
    auto* view = dynamic_cast<T913::SP_PatchViewLaderchart*> (area.getCurrentView());
    if (view == nullptr)
        return;
    auto& bar = view->getScrollBar();
    if (bar.getCurrentRangeStart() + bar.getCurrentRangeSize() >= bar.getMaximumRangeLimit())
    {
        bar.setCurrentRangeStart (0.0, juce::sendNotificationSync);
        return;
    }
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              view, view, now, {}, now, 0, false);
    view->mouseWheelMove (e, wheel);
}

void laderPaintCase (benchmark::State& state, int kind)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1), T913::SectionPatchView::defaultViewCreators(),
                               laderGroup ((int) state.range (2)));
    auto* view = laderViewOf (rig);
    if (view == nullptr || view->getNumTiles() != rig.getGroup().getCount())
    {
        state.SkipWithError ("no tile for every patch");
        return;
    }
    rig.onScrollStep = wheelStep;
    rig.paintOnce();
    tpbench::runPaintCase (state, rig, kind, snapshotName (kind == 0 ? "LaderViewFullPaint" : "LaderViewWheelStep", state, 3));
}

void BM_LaderViewFullPaint (benchmark::State& state)   { laderPaintCase (state, 0); }
void BM_LaderViewWheelStep (benchmark::State& state)   { laderPaintCase (state, 1); }

void BM_LaderViewRebuild (benchmark::State& state)
{
    tpbench::PatchViewRig rig ((int) state.range (0), (int) state.range (1), T913::SectionPatchView::defaultViewCreators(),
                               laderGroup ((int) state.range (2)));
    auto* view = laderViewOf (rig);
    if (view == nullptr)
    {
        state.SkipWithError ("no ladder view");
        return;
    }
    timeSteps (state, [&] { view->rebuildFromWorkArea(); });
}

#define TP_LADER_CASES ->Args ({ 1280, 600, 0 })->Args ({ 1920, 1000, 0 })->Args ({ 1280, 600, 1 })->Args ({ 1920, 1000, 1 }) \
                       ->ArgNames ({ "w", "h", "r6" })->Unit (benchmark::kMillisecond)->UseManualTime()
BENCHMARK (BM_LaderViewFullPaint) TP_LADER_CASES->Iterations (200);
BENCHMARK (BM_LaderViewWheelStep) TP_LADER_CASES->Iterations (200);
BENCHMARK (BM_LaderViewRebuild) ->Args ({ 1280, 600, 0 })->Args ({ 1280, 600, 1 })->ArgNames ({ "w", "h", "r6" })
    ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
#undef TP_LADER_CASES

BENCHMARK (BM_LaderTilesMake)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
BENCHMARK (BM_LaderTilesMakeCold)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (50);
BENCHMARK (BM_LaderTilePaint)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (2000);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
