// The patch-view area inside the real main component, with test views, on emulated pedals.
#include "PatchViewAreaFixture.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "core/SysExMessages.h"
#include "core/ViewStrategyFactory.h"
#include "guiservices/ToolTipEx.h"
#include "guiservices/YDialog.h"
#include "views/RadarchartStateR9.h"
#include "views/RowDataSorterR9.h"
#include "views/HorizontalTableStateR9.h"

namespace tpviews
{
namespace
{
using tpcontroller::commandLine;
using tpcontroller::frameLine;
using tpcontroller::inLine;

// Adds nothing to the fixture; each test calls startArea itself, with the pedals it needs, so the
// area is not running before that call.
class PatchViewArea : public PatchViewAreaFixture {};

// Makes a mouse event by hand, at p in c's own coordinates, with c as both the receiving and the
// originating component. The tests pass it straight to the area's handlers, so hover is tested
// without moving a real pointer.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<int> p)
{
    // One time stamp and one point serve for the event and for its press, so it reads as a single
    // click without movement, delay or drag.
    const auto now = juce::Time::getCurrentTime();
    const auto fp = p.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), fp, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, fp, now, 1, false);
}

// True only when all four buttons exist and each has its own visible flag set. A false answer
// therefore shows only that at least one is missing or hidden, and the flag says nothing about
// whether the parents are on screen.
bool buttonsVisible (SectionPatchView& a)
{
    for (int i = 0; i < 4; ++i)
        if (a.getButton (i) == nullptr || ! a.getButton (i)->isVisible())
            return false;
    return true;
}

// Makes a group that claims to lie in the PC library: the path is built under the library's root,
// but no file is written. Name and path are set apart from each other, so a caller may give a name
// that differs from the file's.
std::unique_ptr<PatchSet> pcGroup (juce::uint32 flags, const juce::String& relativePath, const juce::String& name)
{
    auto set = std::make_unique<PatchSet> (flags);
    set->name = name;
    set->filePath = AppPaths::getPatchGroupFolder (false).getChildFile (relativePath).getFullPathName();
    return set;
}
} // namespace

//==============================================================================
TEST_F (PatchViewArea, StartsInTheListViewOnTheTreesFirstChoiceWithTheViewsFactoryInstalled)
{
    // Without pedals the tree's first choice at start is the PC root.
    startArea ({});
    EXPECT_TRUE (area().isListView());
    ASSERT_NE (area().getCurrentView(), nullptr);
    EXPECT_EQ (currentView().tag, "list");
    // Views are made when their mode is first shown, so after the start the ladder has no view
    // yet.
    EXPECT_EQ (area().getView (SectionPatchView::kLaderMode), nullptr);
    EXPECT_EQ (area().getBreadcrumb(), LocalizeManager::getInstance()->getString ("Tree/TreeRoot/PC"));
    EXPECT_TRUE (area().getButton (0)->getToggleState());

    // The views' strategies are installed while the program runs (here, by the fixture): the
    // ladder's R9 layout, the list's cell orders and the sort view's row sorters.
    auto* factory = getViewStrategyFactory();
    ASSERT_NE (factory, nullptr);
    // The test takes ownership of what the factory makes; the dynamic casts then check the
    // concrete class behind each base type.
    std::unique_ptr<RadarchartState> chart (factory->createRadarchartStateR9());
    EXPECT_NE (dynamic_cast<RadarchartStateR9*> (chart.get()), nullptr);
    const std::unique_ptr<TableState> columns (factory->createVerticalTableState());
    const std::unique_ptr<TableState> banks (factory->createHorizontalTableStateR9());
    EXPECT_NE (dynamic_cast<VerticalTableState*> (columns.get()), nullptr);
    EXPECT_NE (dynamic_cast<HorizontalTableStateR9*> (banks.get()), nullptr);
    // The key is kept as text and the flag becomes a direction: "3" and true give the key "3" and
    // the direction 1.
    std::unique_ptr<RowDataSorter> sorter (factory->createRowDataSorterR9 ("3", true));
    ASSERT_NE (dynamic_cast<RowDataSorterR9*> (sorter.get()), nullptr);
    EXPECT_EQ (sorter->getKey(), "3");
    EXPECT_EQ (sorter->getDirection(), 1);

    // A SafePointer turns null when its component is deleted, so it can still be read after the
    // area has gone, where a plain pointer would dangle.
    juce::Component::SafePointer<juce::Component> tip (ViewAreaToolTip::getInstance());
    // stopArea deletes the controller first and takes the strategy factory out last, so the
    // strategies stay reachable while the views go down.
    stopArea();
    EXPECT_EQ (getViewStrategyFactory(), nullptr);
    // The area's destructor deleted the mode buttons' shared tooltip.
    EXPECT_EQ (tip.getComponent(), nullptr);
}

//==============================================================================
struct CrumbCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other rows.
    const char* name;
    // The work area's source kind. In the rows, 0 gives a crumb from the pedal, 1 from the PC
    // library and 2 from the online library, while 3 and 4 give the fixed text "R4e".
    int kind;
    // False leaves the work area with a null set, so the crumb ends at its root.
    bool withSet;
    // Matters for kind 0 with a set: 0 reads as the User Area, 1 as the Preset Area.
    int areaWord;
    const char* path;         // relative to the PC library root; "/..." for a path outside it
    // Goes into state byte 1 of the work area; when it is set the crumb is empty, even with a set
    // and an online name present.
    bool hideTitle;
    // The last part of the crumb for kind 2, used in place of the set's own name.
    const char* onlineName;
    const char* expected;     // {pedal}, {pc} and {online} stand for those texts
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the struct's raw bytes. It has to stay in the namespace of the struct.
void PrintTo (const CrumbCase& c, std::ostream* os) { *os << c.name; }

class Breadcrumb : public PatchViewAreaFixture, public ::testing::WithParamInterface<CrumbCase> {};

// Fills the work area from the row, lets the area rebuild, and compares both the crumb and the set
// that reached the view.
TEST_P (Breadcrumb, NamesTheShownGroupBySourceKind)
{
    const auto& c = GetParam();
    startArea ({ "R9" });

    std::unique_ptr<PatchSet> set;
    if (c.withSet)
    {
        const juce::String path (c.path);
        // A leading slash marks a path outside the library. It must not go through pcGroup, which
        // would place it under the library's root; the absolute path is stored further down
        // instead.
        set = path.startsWith ("/") ? std::make_unique<PatchSet> (kModelR9) : pcGroup (kModelR9, path, "Blues");
        set->name = "Blues";
        if (path.startsWith ("/"))
            set->filePath = path;
    }
    {
        // Title flag and online name go in before showGroup, because showGroup writes only the
        // source, the area word and the model flags and then rebuilds at once. The inner block
        // gives the lock back before that rebuild.
        auto& w = workArea();
        const juce::ScopedLock hold (w.getLock());
        w.stateBytes[1] = c.hideTitle;
        w.onlineName = c.onlineName;
    }
    showGroup (c.kind, set.get(), c.areaWord);

    // The placeholders are filled in at run time, since the pedal's name and the localised root
    // texts are known only once the area is running. A text without placeholders, such as "R4e",
    // passes through unchanged.
    auto* texts = LocalizeManager::getInstance();
    const auto expected = juce::String (c.expected)
                              .replace ("{pedal}", manager().getCurrent()->getName())
                              .replace ("{pc}", texts->getString ("Tree/TreeRoot/PC"))
                              .replace ("{online}", texts->getString ("Tree/TreeRoot/Online"));
    EXPECT_EQ (area().getBreadcrumb(), expected);
    // The view must show the very object put into the work area, not a copy, and null where the
    // row has no set.
    EXPECT_EQ (currentView().getShownSet(), set.get());
}

// For a library group the crumb takes the folders from the path and the last part from the set's
// name: "Amp/Clean/Blues.r9g" with the name Blues gives "{pc} > Amp > Clean > Blues", without the
// extension. Outside the library the folders are dropped, so "/tmp/elsewhere/Blues.r9g" gives just
// "{pc} > Blues". The search row has a set and still reads "R4e".
INSTANTIATE_TEST_SUITE_P (Kinds, Breadcrumb, ::testing::Values (
    CrumbCase { "nothing_selected", 4, false, 0, "", false, "", "R4e" },
    CrumbCase { "search", 3, true, 0, "Blues.r9g", false, "", "R4e" },
    CrumbCase { "pedal_without_group", 0, false, 0, "", false, "", "{pedal}" },
    CrumbCase { "pedal_user_area", 0, true, 0, "Blues.r9g", false, "", "{pedal} > User Area" },
    CrumbCase { "pedal_preset_area", 0, true, 1, "Blues.r9g", false, "", "{pedal} > Preset Area" },
    CrumbCase { "pc_root_without_group", 1, false, 0, "", false, "", "{pc}" },
    CrumbCase { "pc_group_in_folders", 1, true, 0, "Amp/Clean/Blues.r9g", false, "", "{pc} > Amp > Clean > Blues" },
    CrumbCase { "pc_group_at_root", 1, true, 0, "Blues.r9g", false, "", "{pc} > Blues" },
    CrumbCase { "pc_group_outside_the_library", 1, true, 0, "/tmp/elsewhere/Blues.r9g", false, "", "{pc} > Blues" },
    CrumbCase { "online_set", 2, true, 0, "Blues.r9g", false, "Country Set", "{online} > Country Set" },
    CrumbCase { "online_root", 2, false, 0, "", false, "", "{online}" },
    CrumbCase { "temporary_file_hides_the_title", 2, true, 0, "Blues.r9g", true, "Country Set", "" }),
    [] (const auto& info) { return std::string (info.param.name); });

// Works out the fitted text with the static fitTextToWidth, from the same crumb and the area's
// current reserve, so no painting is needed to compare the two states.
TEST_F (PatchViewArea, ALongBreadcrumbEndsInDotsAndLeavesRoomForTheButtonsOnHover)
{
    startArea ({ "R9" });
    auto set = pcGroup (kModelR9, "Amp/Clean/Evening/Sessions/Studio B/Takes/Second Week/Best Of",
                        "A very long patch group name that never ends and goes on");
    showGroup (1, set.get());
    // The width of 600 sets the limits below: 600 - 20 = 580 pixels without hover and 600 - 270 =
    // 330 with it.
    area().setBounds (0, 0, 600, 400);
    const auto font = LocalizeManager::getInstance()->getFont ("View");
    const int w = area().getWidth();

    const auto plain = SectionPatchView::fitTextToWidth (area().getBreadcrumb(), font, w - area().getTextReserve() - 20);
    EXPECT_TRUE (plain.endsWith ("..."));
    EXPECT_LE (font.getStringWidthFloat (plain), (float) (w - 20));

    // Entering the area raises the reserve, so the same call with the same crumb now has less room
    // and must cut the text earlier.
    area().mouseEnter (eventAt (area(), { 100, 100 }));
    EXPECT_EQ (area().getTextReserve(), SectionPatchView::kHoverReserve);
    const auto hovered = SectionPatchView::fitTextToWidth (area().getBreadcrumb(), font, w - area().getTextReserve() - 20);
    EXPECT_TRUE (hovered.endsWith ("..."));
    EXPECT_LE (font.getStringWidthFloat (hovered), (float) (w - 270));
    EXPECT_LT (hovered.length(), plain.length());
}

//==============================================================================
struct LayoutCase { const char* name; int width, height; int x0; };
void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }
// Runs without pedals, since the layout depends on the area's size alone.
class AreaLayout : public PatchViewAreaFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (AreaLayout, PlacesTheButtonsFromTheRightAndTheViewBelowTheStrip)
{
    const auto& c = GetParam();
    startArea ({});
    // Setting the size lays the area out at once, so the bounds can be read directly afterwards.
    area().setSize (c.width, c.height);
    EXPECT_EQ (area().getButton (0)->getBounds(), juce::Rectangle<int> (c.x0, 8, 35, 19));        // list
    EXPECT_EQ (area().getButton (1)->getBounds(), juce::Rectangle<int> (c.x0 + 50, 8, 35, 19));   // ladder
    EXPECT_EQ (area().getButton (2)->getBounds(), juce::Rectangle<int> (c.x0 + 100, 8, 35, 19));  // sort
    // The menu button is 2 pixels higher than the mode buttons and starts 1 pixel above them,
    // which keeps their middles level.
    EXPECT_EQ (area().getButton (3)->getBounds(), juce::Rectangle<int> (c.x0 + 180, 7, 37, 21));  // menu
    // The strip takes the top 40 pixels and the view gets the rest: in the "wide" row 489 - 40 =
    // 449 pixels of height.
    EXPECT_EQ (currentView().getBounds(), juce::Rectangle<int> (0, 40, c.width, c.height - 40));
}

// The first button stands 250 pixels from the right edge but never left of 0. A width of 850 gives
// 600 and 250 gives 0; 120 would give -130 and is held at 0, so there the sort button runs over
// the right edge and the menu button lies wholly outside.
INSTANTIATE_TEST_SUITE_P (Widths, AreaLayout, ::testing::Values (
    LayoutCase { "wide", 850, 489, 600 },
    LayoutCase { "just_the_buttons", 250, 300, 0 },
    LayoutCase { "narrower_than_the_buttons", 120, 100, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (PatchViewArea, ButtonsShowWhileThePointerIsOverTheAreaAndModeButtonsShowTheirTooltip)
{
    startArea ({});
    area().setSize (600, 400);

    // The point lies beyond the area's width of 600, so this counts as leaving. It also gives the
    // test a known start, wherever the real pointer happens to be.
    area().mouseExit (eventAt (area(), { 700, 10 }));
    EXPECT_FALSE (buttonsVisible (area()));
    EXPECT_EQ (area().getTextReserve(), 0);

    // Handlers are given events of the area's children too; entering the view counts as entering
    // the area.
    area().mouseEnter (eventAt (currentView(), { 20, 20 }));
    EXPECT_TRUE (buttonsVisible (area()));

    // Leaving a child for a place still inside the area keeps them.
    area().mouseExit (eventAt (currentView(), { 30, 30 }));
    EXPECT_TRUE (buttonsVisible (area()));
    EXPECT_EQ (area().getTextReserve(), SectionPatchView::kHoverReserve);

    auto& ladder = *area().getButton (1);
    // (5, 5) is in the button's coordinates, so the area has to convert it before placing the
    // tooltip.
    area().mouseEnter (eventAt (ladder, { 5, 5 }));
    auto* tip = ViewAreaToolTip::getInstance();
    EXPECT_EQ (tip->getText(), LocalizeManager::getInstance()->getString ("View/Tooltip/LaderView"));
    EXPECT_TRUE (tip->isVisible());
    // The tooltip's corner: the pointer moved 10 left and 5 up, then 24 right and below.
    const auto screen = ladder.localPointToGlobal (juce::Point<int> (5, 5));
    // Across, -10 + 24 = 14; down, -5 + 24 = 19, both counted from the pointer's place on the
    // screen.
    EXPECT_EQ (tip->getScreenPosition(), screen + juce::Point<int> (14, 19));

    // The pointer leaves the button but not the area, so only the tooltip goes and the buttons
    // stay.
    area().mouseExit (eventAt (ladder, { 5, 5 }));
    EXPECT_FALSE (tip->isVisible());
    EXPECT_TRUE (buttonsVisible (area()));

    // Out of the area: hidden again, the text has its whole width back.
    area().mouseExit (eventAt (area(), { 605, 200 }));
    EXPECT_FALSE (buttonsVisible (area()));
    EXPECT_EQ (area().getTextReserve(), 0);
}

//==============================================================================
TEST_F (PatchViewArea, ModeSwitchesMakeEachViewOnceAndSkipItsFirstSelection)
{
    startArea ({ "R9" });
    PatchSet set (kModelR9);
    showGroup (0, &set);
    // Drops the rebuild that showGroup caused, so the log holds only what the mode switches do.
    views.clear();

    // Asking for the mode already shown answers false and does not touch the view: no hiding, no
    // rebuild.
    EXPECT_FALSE (area().showListView());
    EXPECT_TRUE (views.get().isEmpty());

    // Kept to show further down that coming back to the list brings the same object, not a new
    // one.
    auto* list = area().getCurrentView();
    EXPECT_TRUE (area().showLaderView());
    EXPECT_TRUE (area().isLaderView());
    EXPECT_EQ (views.get(), juce::StringArray ({ "list:aboutToHide", "lader:rebuild" }));
    EXPECT_EQ (currentView().tag, "lader");
    EXPECT_FALSE (list->isShowing());
    // A hidden view is taken out of the component tree but stays alive, ready for its mode to be
    // shown again.
    EXPECT_EQ (list->getParentComponent(), nullptr);
    EXPECT_TRUE (area().getButton (1)->getToggleState());
    EXPECT_FALSE (area().getButton (0)->getToggleState());

    // The first selection of the new view sends nothing at all.
    settle();
    // Read before the pick, because a skipped selection must leave the last program as it was,
    // besides sending nothing.
    const int before = cmd (kGetLastProgram);
    currentView().selectPatch (set.getPatch (5), 5, false, false);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
    EXPECT_EQ (cmd (kGetLastProgram), before);
    // The skip works once: the first selection clears it, and the same call repeated below sends
    // to the pedal and sets the last program to 5.
    EXPECT_FALSE (currentView().isSkipNextSelection());
    currentView().selectPatch (set.getPatch (5), 5, false, false);
    EXPECT_FALSE (sentTo (pedal (0)).isEmpty());
    EXPECT_EQ (cmd (kGetLastProgram), 5);

    // Back to the list: the same view, rebuilt.
    views.clear();
    EXPECT_TRUE (area().showListView());
    EXPECT_EQ (area().getCurrentView(), list);
    EXPECT_EQ (views.get(), juce::StringArray ({ "lader:aboutToHide", "list:rebuild" }));
}

TEST_F (PatchViewArea, ButtonsAndTheDisplayMenuSwitchModesAndSetTheFocusSection)
{
    startArea ({ "R9" });
    // Puts the focus on another section, so that the 4 expected below can only come from the
    // button.
    cmd (kSetFocusSection, 1);

    // The list button while the list is shown: focus and toggles only.
    auto& listButton = *area().getButton (0);
    // Switched off silently, so that buttonClicked alone is seen to switch it back on.
    listButton.setToggleState (false, juce::dontSendNotification);
    area().buttonClicked (&listButton);
    EXPECT_TRUE (views.get().isEmpty());
    EXPECT_EQ (cmd (kGetFocusSection), 4);
    EXPECT_TRUE (listButton.getToggleState());

    area().buttonClicked (area().getButton (2));
    EXPECT_TRUE (area().isSortView());
    EXPECT_TRUE (area().getButton (2)->getToggleState());
    EXPECT_FALSE (area().getButton (0)->getToggleState());

    // The menu button runs the view's context menu with itself as anchor, then turns off.
    views.clear();
    area().buttonClicked (area().getButton (3));
    EXPECT_EQ (views.get(), juce::StringArray ({ "sort:menu:PatchView_MenuButton" }));
    // The menu button takes no part in the choice of mode: it goes off by itself, and the sort
    // button keeps its mark.
    EXPECT_FALSE (area().getButton (3)->getToggleState());
    EXPECT_TRUE (area().getButton (2)->getToggleState());

    // Moved away again, to show that the menu command sets the focus section just as the buttons
    // do.
    cmd (kSetFocusSection, 1);
    EXPECT_TRUE (perform (AppCommandIds::displayLader));
    EXPECT_TRUE (area().isLaderView());
    EXPECT_EQ (cmd (kGetFocusSection), 4);
    EXPECT_TRUE (isTicked (AppCommandIds::displayLader));
    EXPECT_FALSE (isTicked (AppCommandIds::displayList));
    EXPECT_TRUE (perform (AppCommandIds::displayList));
    EXPECT_TRUE (area().isListView());

    // The Edit menu's initialise goes to the ladder and list views only.
    views.clear();
    // The list is still shown here, so this call reaches it. The same call after the switch to the
    // sort view must add no line, which is why the full log below has only one initialise.
    main->initialiseSelectedPatches();
    area().showSortView();
    main->initialiseSelectedPatches();
    EXPECT_EQ (views.starting ("").joinIntoString (","), "list:initialise,list:aboutToHide,sort:rebuild");
}

//==============================================================================
TEST_F (PatchViewArea, DesktopFileDragsGoToTheViewRelativeToIt)
{
    startArea ({ "R9" });
    const juce::StringArray files { "/tmp/a.r9p", "/tmp/b.txt" };

    // One wanted file is enough for a yes: a.r9p fits the wanted extension and b.txt does not. The
    // first yes must not end the round, as the log below has to hold both files.
    EXPECT_TRUE (area().isInterestedInFileDrag (files));
    // Every file is asked, each allowed to explain a refusal.
    EXPECT_EQ (views.starting ("list:interested"), juce::StringArray ({ "list:interested:a.r9p:1", "list:interested:b.txt:1" }));

    // The main component passes the drag on in area coordinates; the view gets its own.
    views.clear();
    cmd (kSetFocusSection, 1);
    // Entering adds no line to the log; the first one comes from the move.
    area().fileDragEnter (files, 20, 60);
    area().fileDragMove (files, 30, 70);
    area().filesDropped (files, 30, 70);
    // The strip's 40 pixels are taken off the height: (30, 70) in the area is (30, 30) in the
    // view. The last 0 of the drop says that it did not fall on the editor.
    EXPECT_EQ (views.get(), juce::StringArray ({ "list:move:2:30:30", "list:drop:2:30:30:0" }));
    EXPECT_EQ (cmd (kGetFocusSection), 4);

    views.clear();
    area().fileDragExit (files);
    // For a drop on the editor the position means nothing to the view: (300, 20) arrives as (0,
    // 0), with the editor flag set to 1.
    area().filesDroppedOnEditor ({ "/tmp/c.r9p" }, 300, 20);
    EXPECT_EQ (views.get(), juce::StringArray ({ "list:exit:2", "list:drop:1:0:0:1" }));

    // Now neither file fits, so the area as a whole says no.
    views.wantedExtension = "nothing";
    EXPECT_FALSE (area().isInterestedInFileDrag (files));

    // While a message box is open every file is refused without asking the view.
    views.wantedExtension = "r9p";
    views.clear();
    // Starts as true, so a false afterwards proves that the hook ran and that the area refused.
    bool answerInsideBox = true;
    YDialog::setOpenedHook ([&] (YDialog&)
    {
        // Asked from inside the hook, while the box is open; the hook then closes the box, as
        // nobody is there to click it.
        answerInsideBox = area().isInterestedInFileDrag (files);
        YDialog::closeCurrent();
    });
    YDialog::showMessage ("box");
    // The hook refers to locals of this test, so it must be taken out before they go out of scope.
    YDialog::setOpenedHook ({});
    EXPECT_FALSE (answerInsideBox);
    EXPECT_TRUE (views.starting ("list:interested").isEmpty());
}

//==============================================================================
// The selection road, frame by frame on the pedal.

struct SelectCase
{
    const char* name;
    int kind;                 // work-area source kind
    // The set is then made for R6 when the pedal is an R9, and for R9 otherwise.
    bool otherModelGroup;     // the group is of a model the pedal is not
    // Set on the pedal and fetched by the controller before the pick. In the rows 0x100 and 0x200
    // each add the cc75 step, and 0x080 sends the pedal's own buffer first.
    juce::uint32 modeWord;
    // The state before the pick: the number and bank the controller believes the pedal to be on,
    // and the change kind, where 1 forces a select even for the same patch.
    int currentPatch, currentBank, changeKind;
    // The patch picked and the area word it is picked in.
    int index, areaWord;
    // Passed on to selectPatch; it drops the select and the cc75 step, even when the mode bit asks
    // for cc75.
    bool noDeviceSelect;
    // The steps in sending order, parted by commas without spaces; one step can stand for several
    // frames.
    const char* expected;     // frame names: own, select, p127, patch, mode, cc75
};
void PrintTo (const SelectCase& c, std::ostream* os) { *os << c.name; }

// In the first row the pedal is on 0 and 5 is picked, so a select goes out. With the pedal already
// on 5 only the mode request remains, unless the change kind is 1. A library patch gets no select:
// program 127 and the patch's buffer are sent instead, and for a group of another model neither of
// them goes.
const SelectCase selectCases[] = {
    { "other_patch_selects", 0, false, 0x000, 0, 0, 0, 5, 0, false, "select,mode" },
    { "mode_bit_100_ends_the_cc75_step", 0, false, 0x100, 0, 0, 0, 5, 0, false, "select,mode,cc75" },
    { "mode_bit_200_ends_the_cc75_step", 0, false, 0x200, 0, 0, 0, 5, 0, false, "select,mode,cc75" },
    { "mode_bit_80_puts_the_pedal_buffer_back", 0, false, 0x080, 0, 0, 0, 5, 0, false, "own,select,mode" },
    { "same_patch_sends_no_select", 0, false, 0x000, 5, 0, 0, 5, 0, false, "mode" },
    { "same_patch_after_change_kind_1", 0, false, 0x000, 5, 0, 1, 5, 0, false, "select,mode" },
    { "no_device_select_skips_select_and_cc75", 0, false, 0x100, 0, 0, 0, 5, 0, true, "mode" },
    { "library_patch_plays_in_the_edit_buffer", 1, false, 0x000, 0, 0, 0, 7, 0, false, "p127,patch,mode" },
    { "library_patch_with_cc75_step", 1, false, 0x100, 0, 0, 0, 7, 0, false, "p127,patch,mode,cc75" },
    { "library_patch_of_another_model_stays_off_the_pedal", 1, true, 0x000, 0, 0, 0, 7, 0, false, "mode" },
};

/** The R4 family tells its areas apart by the bank: the same number in the other area differs. */
const SelectCase r4SelectCases[] = {
    { "same_number_other_bank", 0, false, 0x000, 5, 0, 0, 5, 1, false, "select,mode" },
    { "same_number_same_bank", 0, false, 0x000, 5, 1, 0, 5, 1, false, "mode" },
};

// Each test is a model together with a row, so one table of steps is checked against pedals with
// different frame formats.
class SelectPatch : public PatchViewAreaFixture,
                    public ::testing::WithParamInterface<std::tuple<const char*, SelectCase>> {};

// Brings controller and pedal to the row's starting state, makes one pick, then turns the row's
// step names into real frames and compares the whole traffic.
TEST_P (SelectPatch, SendsTheFixedSequenceToThePedal)
{
    const char* model = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    startArea ({ model });
    auto& p = pedal (0);
    const int id = p.getModelId();
    const auto flags = modelFlagOfId (id);

    PatchSet set (c.otherModelGroup ? (flags == kModelR9 ? kModelR6 : kModelR9) : flags);
    auto* patch = set.getPatch (c.index);
    ASSERT_NE (patch, nullptr);
    patch->modelFlags = set.getModelFlags();
    patch->editBuf.name = "Pick";
    showGroup (c.kind, &set, c.areaWord);
    {
        // Without this flag the pick would only raise it and leave the editor alone, and the
        // checks on the edit buffer at the end would not hold.
        const juce::ScopedLock hold (workArea().getLock());
        workArea().stateBytes[0] = true;   // the editor follows
    }
    // Makes the view refuse any selection that comes from the pedal. A refused one asks for no
    // edit buffer, so no such request can get in among the compared frames.
    views.selectAnswer = false;

    // The controller learns the pedal's mode word first.
    p.setModeWord (c.modeWord);
    cmd (kRequestModeWord);
    // The answer arrives on its own time, so the test waits up to two seconds and stops here if
    // none comes.
    ASSERT_EQ (cmd (kWaitDeviceEvent, 2000), 1);
    auto* current = manager().getCurrent();
    // Number, bank and change kind are set after the exchange with the pedal, as the last word on
    // the state before the pick.
    current->setPatchNumber (c.currentPatch);
    current->setBank (c.currentBank);
    cmd (kSetChangeKind, c.changeKind);
    // Skipped for a group of another model, whose buffer would not fit this pedal; the pedal's
    // entry then keeps the buffer it has.
    if (! c.otherModelGroup)
        current->setEditBuf (set.getPatch (0)->editBuf);   // a buffer the pedal's firmware takes
    // The frames are compared in full, so the traffic of the preparation, such as the mode-word
    // request, has to be over before the pick.
    settle();
    // Copied before the pick, because the pick puts the new patch into the edit buffer, while the
    // "own" step must carry the old one.
    const auto ownBuffer = current->copyEditBuf();

    currentView().selectPatch (patch, c.index, c.noDeviceSelect, false);

    const bool editorMode = modelIdNeedsEditorMode (id);
    // For models that need editor mode, each step, not each frame, is led by one editor-mode
    // command. "select,mode" thus makes 1 + 3 + 1 + 1 = 6 frames on such a model and 3 + 1 = 4 on
    // the others.
    juce::StringArray expected;
    for (auto& step : juce::StringArray::fromTokens (c.expected, ",", ""))
    {
        juce::StringArray frames;
        // "own" and "patch" are the same kind of frame and differ only in the buffer: the copy
        // from before the pick, or the picked patch.
        if (step == "own")         frames.add (frameLine (makeEditBufFrame (id, ownBuffer)));
        else if (step == "patch")  frames.add (frameLine (makeEditBufFrame (id, patch->editBuf)));
        else if (step == "mode")   frames.add (commandLine (id, SysEx::kRequestModeWord));
        else if (step == "p127")   frames.add (inLine (juce::MidiMessage::programChange (1, 127)));
        else if (step == "cc75")   frames.add (inLine (juce::MidiMessage::controllerEvent (1, 75, 0)));
        else if (step == "select")
        {
            juce::MidiMessage m[3];
            // A select is three messages, made from the index and the area word; their order
            // counts in the comparison.
            makePatchSelectMessages (id, c.index, c.areaWord, m);
            frames = { inLine (m[0]), inLine (m[1]), inLine (m[2]) };
        }
        if (editorMode)
            expected.add (commandLine (id, SysEx::kEditorModeOn));
        expected.addArray (frames);
    }
    // Compared as text with one frame per line, so an extra, missing or misplaced frame shows up
    // as a differing line.
    EXPECT_EQ (sentTo (p).joinIntoString ("\n"), expected.joinIntoString ("\n"));

    // The controller's numbers follow the pick even when no select and no patch data went to the
    // pedal.
    EXPECT_EQ (cmd (kGetLastProgram), c.index);
    EXPECT_EQ (current->getPatchNumber(), c.index);
    // The change kind falls back to 0 only when it was 1 and a select really went out, that is for
    // a pedal group without noDeviceSelect. In all other rows it stays as it was.
    EXPECT_EQ (cmd (kGetChangeKind), c.changeKind == 1 && ! c.noDeviceSelect && c.kind == 0 ? 0 : c.changeKind);
    // The picked patch is in the editor; edited and changed marks are cleared.
    EXPECT_EQ (current->getEditBuf()->name, "Pick");
    EXPECT_FALSE (current->isEdited());
    EXPECT_FALSE (current->isChangedByDevice());
}

// Three models by ten rows make 30 tests, with names such as "R4Ko_other_patch_selects".
INSTANTIATE_TEST_SUITE_P (Models, SelectPatch,
    ::testing::Combine (::testing::Values ("R4Ko", "R6", "R9"), ::testing::ValuesIn (selectCases)),
    [] (const auto& info) { return std::string (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name; });

// The number is 5 on both sides in these rows. From bank 0 to area word 1 the patch differs and is
// selected; with bank 1 it is the same one and only the mode request goes out.
INSTANTIATE_TEST_SUITE_P (R4Banks, SelectPatch,
    ::testing::Combine (::testing::Values ("R4Ko"), ::testing::ValuesIn (r4SelectCases)),
    [] (const auto& info) { return std::string (std::get<0> (info.param)) + "_" + std::get<1> (info.param).name; });

TEST_F (PatchViewArea, WithoutEditorFollowingTheFirstPickOnlyRaisesTheFlag)
{
    startArea ({ "R9" });
    PatchSet set (kModelR9);
    set.getPatch (4)->editBuf.name = "Other";
    {
        // The tree's publication at start let the editor follow; this group does not.
        const juce::ScopedLock hold (workArea().getLock());
        // Cleared before showGroup rebuilds, so the area sees a group that the editor does not
        // follow.
        workArea().stateBytes[0] = false;
    }
    showGroup (0, &set);
    ASSERT_FALSE (workArea().getEditorFollows());
    auto* current = manager().getCurrent();
    // The picked patch is called "Other", so comparing names shows whether the editor was loaded.
    const auto nameBefore = current->getEditBuf()->name;
    settle();
    main->setEditorEnabled (1, 1);

    currentView().selectPatch (set.getPatch (4), 4, false, false);
    EXPECT_TRUE (workArea().getEditorFollows());
    EXPECT_EQ (current->getEditBuf()->name, nameBefore);
    const auto updates = recorder.getValues (0);
    // find compares whole values, so each update has to come as a mask of its own; one combined
    // with other bits would not count.
    EXPECT_NE (std::find (updates.begin(), updates.end(), UiMask::kEditor), updates.end());
    EXPECT_NE (std::find (updates.begin(), updates.end(), UiMask::kTitleBar), updates.end());

    // A null patch does nothing.
    currentView().selectPatch (nullptr, 6, false, false);
    // Still 4 and not 6: the null patch is turned away before the number is stored.
    EXPECT_EQ (cmd (kGetLastProgram), 4);
}

//==============================================================================
// Device events: the current pedal moves the selection, another pedal does not.

class DeviceEvents : public PatchViewAreaFixture
{
protected:
    // Starts two pedals and shows a group of the current one's model, so that each test can send
    // from the current or the other pedal and tell the effects apart.
    void SetUp() override
    {
        PatchViewAreaFixture::SetUp();
        startArea ({ "R9", "R6" });
        auto* entry = manager().getCurrent();
        // A failed assertion in SetUp makes GoogleTest skip the test's body, so the tests can rely
        // on a current pedal.
        ASSERT_NE (entry, nullptr);
        // Which of the two becomes current is the manager's choice, so it is looked up and not
        // taken to be the first.
        currentIndex = entryOf (pedal (0)) == entry ? 0 : 1;
        set = std::make_unique<PatchSet> ((juce::uint32) entry->getModelFlags());
        showGroup (0, set.get());
        settle();
        // Drops the line of the rebuild in showGroup; from here on the log holds only what device
        // events cause.
        views.clear();
    }

    EmulatedPedal& currentPedal()   { return pedal (currentIndex); }
    // Turns 0 into 1 and 1 into 0, which works because there are exactly two pedals.
    EmulatedPedal& otherPedal()     { return pedal (1 - currentIndex); }

    int currentIndex = 0;
    // The work area gets only a plain pointer to this set, so the fixture owns it for the length
    // of the test.
    std::unique_ptr<PatchSet> set;
};

TEST_F (DeviceEvents, TheCurrentPedalsProgramChangeSelectsOnTheMessageThreadAndAsksForTheBuffer)
{
    const int id = currentPedal().getModelId();
    currentPedal().sendProgramChange (7);
    // The change comes in on another thread and is then shown on the message thread, so the loop
    // has to run meanwhile. The listener's line is the last of the three and marks the end.
    ASSERT_TRUE (waitFor ([&] { return ! views.starting ("list:listener").isEmpty(); }));
    settle();

    const auto lines = views.get();
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[0], "list:redrawTimer");
    // The bank is left out of the comparison, since either of the two models may be the current
    // one.
    EXPECT_TRUE (lines[1].startsWith ("list:selectByIndex:7:")) << lines[1];
    EXPECT_EQ (lines[2], "list:listener");
    // Counted by the view's note(): not one of these calls may come on the thread that received
    // the MIDI data.
    EXPECT_EQ (views.offMessageThread.load(), 0);
    EXPECT_TRUE (currentView().isDevicePatchChanged());
    EXPECT_EQ (cmd (kGetLastProgram), 7);

    // A key is not taken while the pedal's change is being shown.
    EXPECT_FALSE (currentView().keyPressed (juce::KeyPress ('a')));
    currentView().clearDevicePatchChanged();
    EXPECT_TRUE (currentView().keyPressed (juce::KeyPress ('a')));

    // The edit-buffer request went out after the selection.
    views.selectAnswer = false;
    currentPedal().getFrameLog().clear();
    currentPedal().sendProgramChange (8);
    ASSERT_TRUE (waitFor ([&] { return views.starting ("list:selectByIndex:8").size() == 1; }));
    // Runs what may still be queued, since the next two checks are about things that must not
    // happen.
    drain();
    // The one line is from the first change; the refused one added none.
    EXPECT_TRUE (views.starting ("list:listener").size() == 1);
    EXPECT_FALSE (sentTo (currentPedal()).contains (commandLine (id, SysEx::kRequestEditBuf)));
}

TEST_F (DeviceEvents, TheRequestForTheEditBufferFollowsAShownChange)
{
    const int id = currentPedal().getModelId();
    // Emptied first, so a request found below can only belong to this change.
    currentPedal().getFrameLog().clear();
    currentPedal().sendProgramChange (3);
    ASSERT_TRUE (waitFor ([&] { return ! views.starting ("list:listener").isEmpty(); }));
    EXPECT_TRUE (sentTo (currentPedal()).contains (commandLine (id, SysEx::kRequestEditBuf)));
}

TEST_F (DeviceEvents, AnotherPedalsProgramChangeAndStoreReportMoveNothing)
{
    // A number other than the 4 sent below, so a wrongly taken change would show.
    cmd (kSetLastProgram, 2);
    otherPedal().sendProgramChange (4);
    otherPedal().sendStoreReport (4);
    otherPedal().waitUntilIdle (2000);
    // There is no condition to wait for when nothing may happen, so the loop simply runs for 200
    // ms and gives a stray event time to appear.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_TRUE (views.get().isEmpty()) << views.get().joinIntoString (",");
    EXPECT_EQ (cmd (kGetLastProgram), 2);
    EXPECT_FALSE (currentView().isDevicePatchChanged());
}

/** Captures the log lines written meanwhile. */
struct LogCapture : juce::Logger
{
    // The previous logger is read in the initialiser, before the body puts this one in its place,
    // so that the destructor can restore it.
    LogCapture() : previous (juce::Logger::getCurrentLogger())   { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override                                       { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& m) override
    {
        // Lines may be written from any thread; the event handlers in the test below run on one of
        // their own.
        const juce::ScopedLock hold (lock);
        lines.add (m);
    }
    juce::StringArray get()
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }
    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::StringArray lines;
};

TEST_F (DeviceEvents, ResponsesOfTheCurrentPedalSignalTheReplyAndErrorsAreLogged)
{
    LogCapture log;
    auto& reply = currentView().getReplyEvent();
    const auto currentSource = sourceOf (currentPedal());
    const auto otherSource = sourceOf (otherPedal());

    struct Case { const char* name; MidiSourceHandle source; int status; bool signalled; const char* logged; };
    const Case cases[] = {
        { "current_error", currentSource, 3, true, "MIDI error no3" },
        { "current_done", currentSource, 0, true, nullptr },
        { "other_pedal_error", otherSource, 5, false, nullptr },
        { "no_source", MidiSourceHandle(), 4, false, nullptr },
    };
    for (auto& c : cases)
    {
        // Reset for each case, or a signal left by the case before would pass for this one's.
        reply.reset();
        log.lines.clear();
        // The helper joins its thread before it returns, so the handler has finished and a wait of
        // 0 is enough to read the result.
        onOtherThread ([&] { area().handleMidiEvent (MidiRecvRespondence (c.source, c.status)); });
        EXPECT_EQ (reply.wait (0), c.signalled) << c.name;
        // Status 3 from the current pedal must log "MIDI error no3" and nothing else. Status 0
        // signals without a line, and an error of another pedal or of no source does neither.
        EXPECT_EQ (log.get(), c.logged != nullptr ? juce::StringArray (c.logged) : juce::StringArray()) << c.name;
    }
}

TEST_F (DeviceEvents, AStoreReportOfTheCurrentPatchKeepsTheEditorOnce)
{
    auto* current = manager().getCurrent();
    // The pedal itself moves to patch 6, so the number held by the controller comes from a device
    // event.
    currentPedal().sendProgramChange (6);
    ASSERT_TRUE (waitFor ([&] { return ! views.starting ("list:listener").isEmpty(); }));
    settle();
    ASSERT_EQ (current->getPatchNumber(), 6);

    currentPedal().sendStoreReport (9);
    ASSERT_TRUE (waitFor ([&] { return ! views.starting ("list:stored").isEmpty(); }));
    EXPECT_EQ (views.starting ("list:stored"), juce::StringArray ("list:stored:9"));
    // A store to slot 9 while the pedal is on 6 is passed to the view but does not protect the
    // editor.
    EXPECT_FALSE (currentView().isSkipEditorReset());

    // States the number again, so that the second report is sure to be about the current patch.
    current->setPatchNumber (6);
    currentPedal().sendStoreReport (6);
    ASSERT_TRUE (waitFor ([&] { return views.starting ("list:stored").size() == 2; }));
    EXPECT_TRUE (currentView().isSkipEditorReset());

    // The next selection that loads the editor uses it up.
    {
        const juce::ScopedLock hold (workArea().getLock());
        // The editor has to follow for the next pick to load it; only such a pick uses the mark
        // up.
        workArea().stateBytes[0] = true;
    }
    // Called with noDeviceSelect, so the pick needs no select on the pedal.
    currentView().selectPatch (set->getPatch (2), 2, true, false);
    EXPECT_FALSE (currentView().isSkipEditorReset());
}

TEST_F (DeviceEvents, APatchChangeDuringAnInternalDragCancelsItSoon)
{
    auto& view = currentView();
    // Only an active drag is cancelled by a change on the pedal; the second half of the test shows
    // the other case.
    view.setInternalDragActive (true);
    juce::Component::SafePointer<juce::Component> source (view.makeDragSource ("drag"));
    ASSERT_NE (source.getComponent(), nullptr);
    EXPECT_EQ (source->getParentComponent(), &view);
    EXPECT_FALSE (source->isVisible());
    // A drop target finds the view through the source's parent.
    EXPECT_NE (dynamic_cast<ViewDragAndDropListener*> (source->getParentComponent()), nullptr);

    const auto t0 = juce::Time::getMillisecondCounter();
    currentPedal().sendProgramChange (4);
    // The drag ends by deleting its source, which the SafePointer shows as null. The wait allows a
    // second, but the check after it asks for less than 200 ms.
    ASSERT_TRUE (waitFor ([&] { return source == nullptr; }, 1000));
    EXPECT_LT ((int) (juce::Time::getMillisecondCounter() - t0), 200);
    EXPECT_FALSE (view.isInternalDragActive());
    EXPECT_FALSE (view.isDragCancelPending());

    // Without an active drag the source stays.
    juce::Component::SafePointer<juce::Component> second (view.makeDragSource ("drag"));
    currentPedal().sendProgramChange (5);
    ASSERT_TRUE (waitFor ([&] { return views.starting ("list:selectByIndex:5").size() == 1; }));
    // Gives a cancel time to come through before the source is checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NE (second.getComponent(), nullptr);
}

TEST_F (DeviceEvents, RefreshCommandsAndNameChangesFromOtherThreadsArePosted)
{
    // The other thread has ended by the time this returns, but the message loop has not run yet.
    // An empty log right after it shows that the calls were only posted.
    onOtherThread ([&] { cmd (kRefreshViewName); cmd (kRefreshViewPatch); });
    EXPECT_TRUE (views.get().isEmpty());
    drain();
    EXPECT_EQ (views.get(), juce::StringArray ({ "list:refreshName", "list:refreshPatch" }));

    // A parameter of the patch-name module (R9 work area) marks the view; another module does not.
    views.clear();
    PatchSet r9 (kModelR9);
    showGroup (0, &r9);
    views.clear();
    // Taken from the model's table, not written as a number, so the test stays right if the table
    // changes.
    const int nameModule = patchNameModuleOfModel (kModelR9);
    onOtherThread ([&]
    {
        area().handleMidiEvent (MidiRecvPrmChg (sourceOf (currentPedal()), (juce::uint8) nameModule, 0, 65));
        // Picks a module sure to differ from the name's: 2 when the name module is 1, and 1 in all
        // other cases.
        area().handleMidiEvent (MidiRecvPrmChg (sourceOf (currentPedal()), (juce::uint8) (nameModule == 1 ? 2 : 1), 0, 65));
    });
    drain();
    EXPECT_EQ (views.get(), juce::StringArray ("list:parameterChanged"));
    EXPECT_EQ (views.offMessageThread.load(), 0);
}

//==============================================================================
// Pictures of the area inside the main window, with the pointer over it.

class AreaPictures : public PatchViewAreaFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P (AreaPictures, WritesPicturesOfTheAreaInsideTheMainWindow)
{
    {
        const char* locale = GetParam();
        // Set before the start, so that the texts made during the start are already in this
        // language.
        useLanguage (locale);
        startArea ({ "R9" });
        auto set = pcGroup (kModelR9, "Amp/Clean/Blues.r9g", "Blues");
        showGroup (1, set.get());
        const juce::String lang (juce::String (locale) == "C" ? "en" : "ja");

        // Away from the area: no buttons, the whole strip for the text.
        juce::Desktop::setMousePosition ({ 1590, 990 });
        drain();
        writeShot (*main, "patch_view_area_" + lang);

        const auto centre = area().localPointToGlobal (area().getLocalBounds().getCentre());
        juce::Desktop::setMousePosition (centre);
        // Called directly as well as moving the pointer, so the hover picture does not depend on
        // the window system delivering the event.
        area().mouseEnter (eventAt (area(), area().getLocalBounds().getCentre()));
        area().getButton (0)->setToggleState (true, juce::dontSendNotification);
        drain();
        writeShot (*main, "patch_view_area_hover_" + lang);
        writeShot (area(), "patch_view_area_strip_hover_" + lang);

        // The strip: the breadcrumb in white on its grey, the buttons at the right.
        const auto image = area().createComponentSnapshot (area().getLocalBounds());
        // Counts bright pixels in the part of the strip where the crumb begins, 185 by 20 = 3700
        // pixels. More than 30 is a low bar, since glyphs differ between the languages; it shows
        // only that some text was drawn.
        int white = 0;
        for (int y = 8; y < 28; ++y)
            for (int x = 15; x < 200; ++x)
                white += image.getPixelAt (x, y).getBrightness() > 0.8f ? 1 : 0;
        EXPECT_GT (white, 30) << lang;
        EXPECT_TRUE (buttonsVisible (area())) << lang;

        // An online group that is not here yet carries its note over the view.
        {
            const juce::ScopedLock hold (workArea().getLock());
            // An online name with a null set is what makes the area count as not downloaded;
            // showGroup below supplies the null set and kind 2.
            workArea().onlineName = "Country Set";
        }
        showGroup (2, nullptr);
        EXPECT_TRUE (area().isOnlineNotDownloaded());
        writeShot (area(), "patch_view_area_online_" + lang);
        stopArea();
    }
}

// The locale cannot serve as a test name, since "ja_JP.UTF-8" holds a dot and a hyphen, so the
// short tags are used.
INSTANTIATE_TEST_SUITE_P (Languages, AreaPictures, ::testing::Values ("C", "ja_JP.UTF-8"),
    [] (const auto& info) { return std::string (juce::String (info.param) == "C" ? "en" : "ja"); });
} // namespace tpviews
