// The library tree's items and panel: drawing, labels, popups, insert positions, layout and the
// menu button, inside the real main component.
#include "LibraryTreeFixture.h"

#include "guiservices/LocalizeManager.h"
#include "library/SP_TreeItemDirectory.h"

namespace tptree
{
namespace
{
/** Records what an item asks of its panel. */
struct RecordingListener : SP_TreeListener
{
    bool itemClicked (SP_TreeItem*, int) override               { return true; }
    // Counts before it compares: with the default of 2, the first call answers 1 >= 2, false, and
    // the second 2 >= 2, true. A test can so see what an item does after a refusal and after a
    // consent.
    bool itemOpened (SP_TreeItem*) override                     { ++opened; return opened >= openedAnswersTrueFrom; }
    void performCommand (SP_TreeItem*, int, int) override       {}
    void startRename (SP_TreeItem*) override                    {}
    bool isModelConnected (int) override                        { return false; }
    bool canPasteInto (SP_TreeItem*) override                   { return false; }
    bool canChangeSelectionTo (SP_TreeItem*) override           { return true; }
    // Takes the place of running the menu, so a test never blocks on a modal loop. It notes what
    // it was given and hands back the preset answer as the chosen id.
    int showPopup (SP_TreeItem* item, juce::PopupMenu& menu) override
    {
        // Read during the call because the flag is down again once showPopupMenu has returned.
        popupWasShowing = item->isPopupShowing();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            shownIds.add (it.getItem().itemID);
        return answer;
    }
    void setSelectedArea (int) override                         {}
    void setSelectedAreaDevice (int) override                   {}
    int getFocusSection() override                              { return 1; }
    bool isTemporaryFile (SP_TreeItem* item) override           { return isTemporaryFileItem (item); }

    int opened = 0, openedAnswersTrueFrom = 2, answer = 0;
    bool popupWasShowing = false;
    juce::Array<int> shownIds;
};

/** An item with every popup entry enabled, as a pedal's node would have its eject. */
struct AllEntriesItem : SP_TreeItem
{
    AllEntriesItem (const juce::String& name, SP_TreeListener* l) : SP_TreeItem (nullptr, name, "key", true, l, {}) {}
    void updateMenuEnables() override
    {
        // Runs over whatever entries the base has made, so an entry added there also turns up in
        // the id list that the order test compares.
        for (auto& e : popupEntries)
            e.setEnabled (true);
    }
};

/** A patch-group file outside the library, as the Temporary area shows one. */
struct OutsideFileItem : SP_TreeItemFile
{
    OutsideFileItem (SectionPatchTree* panel, const juce::String& path)
        : SP_TreeItemFile (panel, "outside", path, (int) kModelR6, panel, {})
    {
        // Set by hand after the base constructor, because the test below gives a path inside the
        // library folder; the flag alone makes the item an outside one.
        inLibrary = false;
    }
};

// The colour of a vertical gradient at t, where 0 is the top and 1 the bottom.
juce::Colour between (juce::Colour top, juce::Colour bottom, float t)
{
    return top.interpolatedWith (bottom, t);
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 4)
{
    // The channel that differs most decides, and alpha is not compared. For (101, 111, 122)
    // against (103, 110, 127) the differences are 2, 1 and 5, so d is 5 and the default tolerance
    // of 4 refuses it.
    const int d = juce::jmax (std::abs (actual.getRed() - expected.getRed()), std::abs (actual.getGreen() - expected.getGreen()),
                              std::abs (actual.getBlue() - expected.getBlue()));
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

class LibraryTreeItems : public LibraryTreeFixture {};
} // namespace

//==============================================================================
TEST_F (LibraryTreeItems, ASelectedItemIsDrawnDarkerWithoutTheFocus)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    startTree ({});
    openAll();
    auto* live = item ("Live.r6a");
    ASSERT_NE (live, nullptr);
    press (live);
    ASSERT_TRUE (live->isSelected());

    // Both focus cases end in the same bottom colour; the top colour alone tells them apart.
    const juce::Colour bottom (79, 92, 107);
    struct Case { int focus; juce::Colour top; };
    for (auto c : { Case { 4, juce::Colour (101, 111, 122) }, Case { 1, juce::Colour (181, 191, 202) } })
    {
        cmd (kSetFocusSection, c.focus);
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        {
            // The extra scope ends the drawing context before the pixels are read, so that all
            // drawing has reached the image.
            juce::Graphics g (image);
            live->paintItem (g, 200, 20);
        }
        EXPECT_EQ (image.getPixelAt (100, 0), juce::Colour (48, 53, 60)) << c.focus;   // the frame
        // A pixel row is sampled at its centre: row 1 of 20 gives t = 1.5 / 20 = 0.075. With focus
        // 1 the red expected is 181 - 102 * 0.075, about 173; with focus 4 it is 101 - 22 * 0.075,
        // about 99.
        EXPECT_TRUE (near (image.getPixelAt (120, 1), between (c.top, bottom, 1.5f / 20.0f))) << c.focus;
        // Near the bottom t is 18.5 / 20 = 0.925, and the two cases have almost met: red is about
        // 87 with focus 1 and about 81 with focus 4.
        EXPECT_TRUE (near (image.getPixelAt (120, 18), between (c.top, bottom, 18.5f / 20.0f))) << c.focus;
    }
}

TEST_F (LibraryTreeItems, AFileIsLabelledWithItsModelAndMeasuredOnThatLabel)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    libtest::writeGroupFile (library, "Big.r9a", kModelR9, "Big");
    libtest::makeFolderIn (library, "Bank");
    startTree ({});
    openAll();

    struct Case { const char* path; const char* label; };
    for (auto c : { Case { "Live.r6a", "[R6]Live" }, Case { "Big.r9a", "[R9]Big" }, Case { "Bank", "Bank" } })
    {
        auto* i = item (c.path);
        ASSERT_NE (i, nullptr) << c.path;
        EXPECT_EQ (i->getLabel(), juce::String (c.label));
        const auto font = LocalizeManager::getInstance()->getFont ("Tree/ItemWidth");
        // The width is measured on the whole label, model prefix included, plus a fixed 30 pixels.
        // The popup position test relies on the same width to find the label's right end.
        EXPECT_EQ (i->getItemWidth(), font.getStringWidth (c.label) + 30) << c.path;
    }
    EXPECT_EQ (tree().getPCRoot()->getLabel(), LocalizeManager::getInstance()->getString ("Tree/TreeRoot/PC"));
}

TEST_F (LibraryTreeItems, PopupEntriesComeInTheirOrderAndEjectReadsPerLanguage)
{
    struct Case { const char* locale; bool nameFirst; };
    for (auto c : { Case { "C", false }, Case { "ja_JP.UTF-8", true } })
    {
        // The language is set before the item and its menu are built, so that both the menu's text
        // and the verb looked up below come from the same language.
        useLanguage (c.locale);
        RecordingListener listener;
        AllEntriesItem pedal ("R9", &listener);
        auto menu = pedal.buildPopupMenu();

        juce::Array<int> ids;
        juce::String eject;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            ids.add (it.getItem().itemID);
            if (it.getItem().itemID == 1001)
                eject = it.getItem().text;
        }
        // The order is the menu's own and not numeric: 2009 stands between 2003 and 2004, 2007
        // comes before 2006, and 1001 closes the list. Array equality checks order and count
        // together.
        EXPECT_EQ (ids, juce::Array<int> ({ 2000, 2001, 2002, 2003, 2009, 2004, 2005, 2007, 2006, 1001 })) << c.locale;

        const auto verb = LocalizeManager::getInstance()->getString ("Tree/Popup/Eject");
        // With an empty verb both forms would shrink to "[R9]", and the comparison below could no
        // longer tell which part comes first.
        ASSERT_TRUE (verb.isNotEmpty());
        EXPECT_EQ (eject, c.nameFirst ? "[R9]" + verb : verb + "[R9]") << c.locale;
        EXPECT_EQ (menu.getNumItems(), 10);
    }
}

TEST_F (LibraryTreeItems, EachKindOffersItsOwnEntriesAndAnEmptyPopupAnswersNothing)
{
    libtest::writeGroupFile (library, "Live.r6a");
    libtest::makeFolderIn (library, "Bank");
    startTree ({});
    openAll();

    struct Case { const char* path; juce::Array<int> ids; };
    const Case cases[] = {
        { "", { 2000, 2001, 2007 } },
        { "Bank", { 2000, 2001, 2002, 2009, 2004, 2005, 2007 } },
        { "Live.r6a", { 2000, 2001, 2002, 2009, 2004, 2005, 2006 } },
    };
    // The lists are compared whole, so an entry too many fails as surely as a missing one. The
    // folder and the file differ in their last id alone: 2007 for the folder, 2006 for the file.
    for (auto& c : cases)
    {
        juce::Array<int> ids;
        auto menu = item (c.path)->buildPopupMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.add (it.getItem().itemID);
        EXPECT_EQ (ids, c.ids) << c.path;
    }

    // The base enables nothing: its popup is empty and answers 0, its entries are shown
    // through the listener while the popup-showing flag is up.
    RecordingListener listener;
    SP_TreeItem plain (nullptr, "plain", "plain", true, &listener, {});
    EXPECT_EQ (plain.showPopupMenu(), 0);
    EXPECT_TRUE (listener.shownIds.isEmpty());
    // This can be true only if the listener was called, so an empty menu is still handed to it.
    EXPECT_TRUE (listener.popupWasShowing);
    EXPECT_FALSE (plain.isPopupShowing());

    AllEntriesItem all ("x", &listener);
    // A nonzero answer shows that the listener's choice is passed through; the 0 above would look
    // the same if the result were dropped.
    listener.answer = 2005;
    EXPECT_EQ (all.showPopupMenu(), 2005);
}

// Three rounds of opening and closing give two questions. The first is answered false, so the
// second opening asks again; that one is answered true, the children count as built, and the third
// opening asks nothing.
TEST_F (LibraryTreeItems, OpeningAsksTheListenerOnlyUntilItAnswersTrue)
{
    RecordingListener listener;
    SP_TreeItem folder (nullptr, "f", "f", true, &listener, {});
    for (int i = 0; i < 3; ++i)
    {
        folder.setOpen (true);
        // Closing makes the next setOpen (true) a real change; on an item already open it would
        // change nothing and the listener would not hear of it.
        folder.setOpen (false);
    }
    EXPECT_EQ (listener.opened, 2);
    EXPECT_TRUE (folder.areChildrenBuilt());
}

//==============================================================================
struct InsertCase
{
    // Also becomes part of the test's name, so it may hold letters, digits and underscores only.
    const char* name;
    const char* dragged;
    const char* over;       // the item whose edge is under the pointer
    bool bottomEdge;
    // -1 means before the target, 1 after it, and 0 that there is no place to insert.
    int expected;
    const char* target;     // expected target, when the answer is not 0
};
// GoogleTest finds this by the type's namespace and prints the case's name in its messages instead
// of the raw bytes.
void PrintTo (const InsertCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeInsert : public LibraryTreeFixture,
                          public ::testing::WithParamInterface<InsertCase> {};

TEST_P (LibraryTreeInsert, AnswersWhereADraggedItemWouldGo)
{
    const auto c = GetParam();
    const auto folder = libtest::makeFolderIn (library, "Bank");
    for (auto* name : { "a.r6a", "b.r6a", "c.r6a" })
        libtest::writeGroupFile (folder, name);
    libtest::makeFolderIn (library, "F1");
    libtest::makeFolderIn (library, "F2");
    startTree ({});
    // Opens the folders so that the files have rows of their own, whose positions are used below.
    openAll();

    // The dragged item is the selected one, as a drag starts from a selection.
    auto* dragged = item (c.dragged);
    ASSERT_NE (dragged, nullptr);
    press (dragged);

    auto* over = item (c.over);
    ASSERT_NE (over, nullptr);
    const auto rect = over->getItemPosition (true);
    // One pixel inside the chosen edge. For a row at y 60 that is 20 high, the top edge gives 61
    // and the bottom edge 60 + 20 - 1 = 79.
    const int y = c.bottomEdge ? rect.getY() + over->getItemHeight() - 1 : rect.getY() + 1;

    SP_TreeItem* target = nullptr;
    EXPECT_EQ (tree().getPCRoot()->findDropInsertPosition (dragged, target, 40, y, 3, 3), c.expected);
    // With 0 the target is left unchecked, and the empty path in those cases is never looked up.
    if (c.expected != 0)
    {
        EXPECT_EQ (target, item (c.target));
    }
}

// The top edge gives -1 just for the first file. Over the top of c the answer is 1 with b as
// target, the same gap named from above. A gap next to the dragged file answers 0, since the file
// would not move: a dragged to the top of b, or b to the bottom of a.
INSTANTIATE_TEST_SUITE_P (Cases, LibraryTreeInsert, ::testing::Values (
    InsertCase { "top_of_the_first_file", "Bank/c.r6a", "Bank/a.r6a", false, -1, "Bank/a.r6a" },
    InsertCase { "bottom_of_the_file_above_the_dragged_one", "Bank/b.r6a", "Bank/a.r6a", true, 0, "" },
    InsertCase { "bottom_of_the_last_file", "Bank/a.r6a", "Bank/c.r6a", true, 1, "Bank/c.r6a" },
    InsertCase { "top_of_a_file_that_is_not_first", "Bank/a.r6a", "Bank/b.r6a", false, 0, "" },
    InsertCase { "the_bottom_of_the_file_above_the_pointer", "Bank/a.r6a", "Bank/c.r6a", false, 1, "Bank/b.r6a" },
    InsertCase { "a_folder_over_a_file", "F1", "Bank/a.r6a", false, 0, "" },
    InsertCase { "a_folder_below_another", "F1", "F2", true, 1, "F2" },
    InsertCase { "a_folder_into_itself", "Bank", "Bank/a.r6a", false, 0, "" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeItems, AFileOutsideTheLibraryIsNeverAnInsertTarget)
{
    const auto folder = libtest::makeFolderIn (library, "Bank");
    libtest::writeGroupFile (folder, "a.r6a");
    startTree ({});
    openAll();

    auto* outside = new OutsideFileItem (&tree(), folder.getChildFile ("t.r6a").getFullPathName());
    // The parent owns the item from here on, so the test does not delete it. Index 0 puts it above
    // a.r6a, as the first row of the folder.
    item ("Bank")->addSubItem (outside, 0);
    drain();
    EXPECT_TRUE (tree().isTemporaryFile (outside));

    auto* dragged = item ("Bank/a.r6a");
    press (dragged);
    SP_TreeItem* target = nullptr;
    const auto rect = outside->getItemPosition (true);
    // The same point on a library file in first place answers -1, as the first insert case shows,
    // so the 0 here comes from the item lying outside.
    EXPECT_EQ (tree().getPCRoot()->findDropInsertPosition (dragged, target, 40, rect.getY() + 1, 3, 3), 0);
    EXPECT_EQ (target, nullptr);
}

//==============================================================================
struct LayoutCase { const char* name; int width, height; juce::Rectangle<int> button, treeBounds; };
void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeLayout : public LibraryTreeFixture,
                          public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (LibraryTreeLayout, PlacesTheMenuButtonAndTheTree)
{
    const auto c = GetParam();
    startTree ({});
    // Resizing lays the children out within this call, so the bounds can be read straight away.
    tree().setSize (c.width, c.height);
    EXPECT_EQ (tree().getMenuButton().getBounds(), c.button);
    EXPECT_EQ (view().getBounds(), c.treeBounds);
}

// The button keeps its size of 44 by 23 and starts 50 pixels left of the panel's right edge, but
// not below 0: 300 - 50 = 250, while 40 - 50 = -10 becomes 0. The tree takes the full width below
// the header of 28, so its height is 400 - 28 = 372, and 0 when the panel is just 28 high.
INSTANTIATE_TEST_SUITE_P (Sizes, LibraryTreeLayout, ::testing::Values (
    LayoutCase { "wide", 300, 400, { 250, 5, 44, 23 }, { 0, 28, 300, 372 } },
    LayoutCase { "narrower_than_the_button", 40, 200, { 0, 5, 44, 23 }, { 0, 28, 40, 172 } },
    LayoutCase { "as_short_as_the_header", 200, 28, { 150, 5, 44, 23 }, { 0, 28, 200, 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeItems, TheMenuButtonShowsWhileThePointerIsOverThePanel)
{
    startTree ({});
    tree().setSize (300, 400);
    auto& button = tree().getMenuButton();
    ASSERT_FALSE (button.isVisible());

    tree().mouseEnter (mouseOn (tree(), { 100, 100 }, 0));
    EXPECT_TRUE (button.isVisible());
    // Leaving through the button, still inside the panel: it stays.
    tree().mouseExit (mouseOn (button, { 10, 10 }, 0));
    // The event's position is relative to the button, which stands at (250, 5) in this size, so
    // (10, 10) is (260, 15) in the panel.
    EXPECT_TRUE (button.isVisible());
    // The panel is 400 high, so y 401 is below it.
    tree().mouseExit (mouseOn (tree(), { 100, 401 }, 0));
    EXPECT_FALSE (button.isVisible());
    tree().mouseEnter (mouseOn (view(), { 5, 5 }, 0));
    // The view starts at (0, 28), so this point is (-3, 78) in the panel, left of its edge. Events
    // from a child have to be converted before they are judged.
    tree().mouseExit (mouseOn (view(), { -3, 50 }, 0));
    EXPECT_FALSE (button.isVisible());
}

TEST_F (LibraryTreeItems, APopupOpensAtTheMouseOrRightOfTheLabelWhenTheMouseIsOutside)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    startTree ({});
    openAll();
    auto* live = item ("Live.r6a");

    // No value means that the mouse position is good enough and the popup opens there.
    EXPECT_FALSE (tree().popupPointFor (live, { 20, 50 }).has_value());
    // A point exactly at the width and height still counts as inside, so the limits are inclusive.
    EXPECT_FALSE (tree().popupPointFor (live, { tree().getWidth(), tree().getHeight() }).has_value());

    const auto outside = tree().popupPointFor (live, { tree().getWidth() + 5, 50 });
    ASSERT_TRUE (outside.has_value());
    const auto rect = live->getItemPosition (true);
    // The expected point is the label's right end at the top of its row, turned from the view's
    // coordinates into screen ones. A row at x 20 with a width of 90 gives x 110 in the view.
    EXPECT_EQ (*outside, view().localPointToGlobal (juce::Point<int> (rect.getX() + live->getItemWidth(), rect.getY())));
}

TEST_F (LibraryTreeItems, ARightReleaseOpensThePopupOnlyOnTheItemThatWasAlreadyCurrent)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    libtest::writeGroupFile (library, "Jam.r6a", kModelR6, "Jam");
    startTree ({});
    openAll();
    auto* live = item ("Live.r6a");

    // Makes one right press and tells whether the popup of Live.r6a was up meanwhile. The callback
    // writes to a local variable, so the queue is drained before that variable goes out of scope.
    auto pressAndWatch = [&] (SP_TreeItem* target)
    {
        bool shown = false;
        pressForPopup (target, [&shown, this] { shown = item ("Live.r6a")->isPopupShowing(); });
        drain();
        return shown;
    };

    EXPECT_FALSE (pressAndWatch (live));           // the press made it current
    // The flag tells the two releases apart: true after the one that merely changed the current
    // item, false after the one that opened the popup.
    EXPECT_TRUE (tree().wasLastClickHandled());
    EXPECT_TRUE (pressAndWatch (live));            // now the popup opens
    EXPECT_FALSE (tree().wasLastClickHandled());
}

TEST_F (LibraryTreeItems, AnItemDeletedWhileItsPopupIsOpenLeavesNothingBehind)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    startTree ({});
    openAll();
    auto* live = item ("Live.r6a");
    press (live);   // current: the next right release opens its popup
    // Turns null when the item is deleted. The plain pointer would dangle after the rebuild, so
    // the checks at the end use this one or look the item up anew.
    const juce::WeakReference<SP_TreeItem> watched (live);

    bool wasShowing = false;
    const auto entriesBefore = libtest::entriesOf (library);
    pressForPopup (live, [&]
    {
        wasShowing = item ("Live.r6a")->isPopupShowing();
        // A rebuild while the menu runs deletes every item below the PC root; the item's
        // destructor closes its menu.
        tree().rebuildPCSubtree();
    });

    EXPECT_TRUE (wasShowing);
    // Proves that the old item is really gone, so the item found next is a new one at the same
    // path and must not have taken over the popup flag.
    EXPECT_EQ (watched.get(), nullptr);
    ASSERT_NE (item ("Live.r6a"), nullptr);
    EXPECT_FALSE (item ("Live.r6a")->isPopupShowing());
    EXPECT_EQ (libtest::entriesOf (library), entriesBefore);   // no command ran
}
} // namespace tptree
