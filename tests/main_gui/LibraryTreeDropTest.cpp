// Tree items and the views' patches dragged onto the tree through JUCE's drag and drop, the mouse
// fed through the window's peer: the drop highlight, the insert marker, moves, reorders, the
// drag a pedal event ends, and the group put back when its move fails.
#include "LibraryTreeDropFixture.h"

#include "libraryfolders/OrderFile.h"

namespace tptree
{
namespace
{
// The tests build a small library on disk, start the tree on it, then compare two sides after a
// drop: the files in the library folder, and what the tree shows as items, highlight and marker. A
// drag made with the fixture runs in a fixed order: beginDrag presses the item, dragTo moves the
// held mouse, and release lets go and waits until the drag and its image are gone. Highlight and
// marker have to be checked between dragTo and release, as the drop clears them.
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

class LibraryTreeDrop : public LibraryTreeDropFixture {};

/** The drops whose pictures are taken, in English ("C") and in Japanese. */
class LibraryTreeDropShown : public LibraryTreeDrop,
                             public ::testing::WithParamInterface<const char*>
{
protected:
    // The language is set before the tree starts, so the tree is built in it.
    void startInLanguage()
    {
        useLanguage (GetParam());
        startOnLibrary();
    }

    /** The picture's name with the language's tag: "<name>_en", "<name>_ja". */
    static juce::String shotName (const char* name)
    {
        // Any parameter other than "C" gets "_ja", so a third language would overwrite the
        // Japanese pictures unless it gets a tag here.
        return juce::String (name) + (juce::String (GetParam()) == "C" ? "_en" : "_ja");
    }
};
} // namespace

TEST_P (LibraryTreeDropShown, AGroupDraggedOverAFolderHighlightsItAndMovesThereOnRelease)
{
    startInLanguage();
    beginDrag (item ("A/Live.r6a"));

    // Over its own folder: no highlight.
    dragTo (rowOf (item ("A")));
    // The tree still tracks the folder under the mouse; the item itself decides whether it lights
    // up, and the group's own folder does not.
    EXPECT_EQ (tree().getDropHighlightItem(), item ("A"));
    EXPECT_FALSE (item ("A")->hasDropHighlight());

    dragTo (rowOf (item ("B")));
    EXPECT_EQ (tree().getDropHighlightItem(), item ("B"));
    EXPECT_TRUE (item ("B")->hasDropHighlight());
    EXPECT_FALSE (item ("A")->hasDropHighlight());
    EXPECT_TRUE (tree().isDragInProgress());
    writeShot (tree(), shotName ("library_tree_drop_highlight"));

    release();
    EXPECT_TRUE (library.getChildFile ("B/Live.r6a").existsAsFile());
    EXPECT_FALSE (library.getChildFile ("A/Live.r6a").exists());
    // The selection follows the moved group to its new path.
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("B/Live.r6a"));
    EXPECT_EQ (tree().getDropHighlightItem(), nullptr);
    EXPECT_FALSE (tree().isDragInProgress());
}

TEST_P (LibraryTreeDropShown, AGroupDroppedBetweenTwoOthersIsReorderedInPlace)
{
    startInLanguage();
    beginDrag (item ("A/Live.r6a"));

    // The lower edge of the row below it: the marker under that row.
    dragTo (rowOf (item ("A/Solo.r6a"), 18));
    auto* marked = tree().getInsertTargetItem();
    ASSERT_EQ (marked, item ("A/Solo.r6a"));
    EXPECT_EQ (marked->getDropInsertMarker(), 1);
    // A drop is either onto an item or beside one: near the row's edge the marker replaces the
    // highlight.
    EXPECT_EQ (tree().getDropHighlightItem(), nullptr);
    writeShot (tree(), shotName ("library_tree_insert_marker"));

    release();
    EXPECT_EQ (labelsBelow (item ("A")), juce::String ("[R6]Solo, [R6]Live"));
    // The new order has to reach the folder's order file too, not just the tree's labels.
    EXPECT_EQ (libtest::orderedNames (library.getChildFile ("A"), orderfile::kPatchListPath), juce::String ("Solo.r6a, Live.r6a"));
    // writeNamedGroup names slot 5 "Live" plus "05", so this name shows that the group's contents
    // came through the move.
    EXPECT_EQ (nameInFile (library.getChildFile ("A/Live.r6a"), kModelR6, 5), juce::String ("Live05"));
    EXPECT_EQ (tree().getInsertTargetItem(), nullptr);
    // The work copy of the move is gone.
    EXPECT_EQ (AppPaths::getTreeSortTempFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

// GoogleTest accepts only letters, digits and underscores in these names, which "ja_JP.UTF-8"
// would break, hence the lambda.
INSTANTIATE_TEST_SUITE_P (Languages, LibraryTreeDropShown, ::testing::Values ("C", "ja_JP.UTF-8"),
                          [] (const auto& info) { return juce::String (info.param) == "C" ? std::string ("en") : std::string ("ja"); });

TEST_F (LibraryTreeDrop, AFolderDroppedIntoAnotherMovesWithWhatItHolds)
{
    startOnLibrary();
    beginDrag (item ("C"));
    dragTo (rowOf (item ("B")));
    EXPECT_TRUE (item ("B")->hasDropHighlight());
    release();
    EXPECT_TRUE (library.getChildFile ("B/C/Keep.r6a").existsAsFile());
    EXPECT_FALSE (library.getChildFile ("C").exists());
    EXPECT_NE (item ("B/C/Keep.r6a"), nullptr);
}

TEST_F (LibraryTreeDrop, APatchChangeOfThePedalEndsTheDragWithoutADrop)
{
    startOnLibrary();
    beginDrag (item ("A/Live.r6a"));
    dragTo (rowOf (item ("B")));
    ASSERT_TRUE (item ("B")->hasDropHighlight());

    // The cancel is requested directly, with the mouse button still held over B.
    tree().requestDragCancel();
    EXPECT_TRUE (waitFor ([this] { return ! main->isDragAndDropActive(); }));
    EXPECT_FALSE (tree().isDragInProgress());
    EXPECT_EQ (tree().getDropHighlightItem(), nullptr);

    // Letting go over B after the cancel must not count as a drop.
    release();
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
    EXPECT_FALSE (library.getChildFile ("B/Live.r6a").exists());
}

TEST_F (LibraryTreeDrop, AGroupWhoseMoveCannotBeWrittenIsPutBackNeverLost)
{
    startOnLibrary();
    BoxRecorder boxes;
    const auto before = library.getChildFile ("A/Live.r6a").loadFileAsString();
    // Locked only now, since makeLibrary has to write Keep.r6a into C first. The move then fails
    // when it tries to add a file there.
    libtest::ScopedImmutable locked (library.getChildFile ("C"));
    if (! locked.isActive())
        GTEST_SKIP() << "cannot mark a folder immutable here";

    auto* reference = item ("C/Keep.r6a");
    // No drag runs here, so the insert position that a hovering mouse would set is given by hand
    // before the call.
    reference->setDropInsertIndex (1);
    EXPECT_FALSE (tree().moveGroupBeside (item ("A/Live.r6a"), reference));

    // Comparing the whole list also proves that just one box was shown.
    EXPECT_EQ (boxes.texts, juce::StringArray (text ("Dialog/CannotDropPatches") + "\n" + text ("Dialog/CopyReason/Refused")));
    EXPECT_EQ (library.getChildFile ("A/Live.r6a").loadFileAsString(), before);
    EXPECT_EQ (labelsBelow (item ("A")), juce::String ("[R6]Live, [R6]Solo"));
    EXPECT_NE (libraryRoot().findPatchSetInTree (pathOf ("A/Live.r6a")), nullptr);
    EXPECT_EQ (AppPaths::getTreeSortTempFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (tree().getInsertTargetItem(), nullptr);
}

TEST_F (LibraryTreeDrop, PatchesDraggedOutOfTheViewAreStoredWhereTheyLand)
{
    startOnLibrary();
    press (item ("A/Live.r6a"));
    ASSERT_EQ (shown().set, item ("A/Live.r6a")->getPatchSet());
    // Slot 4 of the shown group is what the view reports as dragged, the patch named "Live04".
    views.draggedIndices = { 4 };

    // The view drags from an invisible child of its own, as the views do.
    auto& source = currentView();
    awayFromTheWindow();
    // mouseAt takes tree coordinates, so the centre of the view is converted first.
    const auto start = tree().getLocalPoint (&source, source.getLocalBounds().getCentre());
    mouseAt (start, false);
    // JUCE starts a drag only while a mouse button is held, so the press must come before
    // startDragging.
    mouseAt (start, true);
    mouseAt (start.translated (6, 0), true);
    main->startDragging ("patches", source.makeDragSource ("patches"), juce::ScaledImage (juce::Image (juce::Image::ARGB, 16, 16, true)), false);
    drain();
    ASSERT_TRUE (main->isDragAndDropActive());

    // The shown group takes no patches; another group does.
    dragTo (rowOf (item ("A/Live.r6a")));
    EXPECT_FALSE (item ("A/Live.r6a")->hasDropHighlight());
    dragTo (rowOf (item ("C/Keep.r6a")));
    EXPECT_TRUE (item ("C/Keep.r6a")->hasDropHighlight());

    // Must exist before release, because the drop opens the store dialog while release runs. With
    // false and the defaults it presses OK on the proposed slot.
    StoreAnswer answer (false);
    release();
    ASSERT_EQ (answer.shown, 1);
    EXPECT_EQ (answer.titles[0], text ("Editor/Total/StoreTitle"));
    EXPECT_TRUE (answer.applyAllHidden[0]);
    // The proposed slot is the dragged patch's own index, 4.
    EXPECT_EQ (answer.proposed[0], 4);
    EXPECT_EQ (nameInFile (library.getChildFile ("C/Keep.r6a"), kModelR6, 4), juce::String ("Live04"));
    // The neighbouring slot keeps its name, so the store did not spill into it.
    EXPECT_EQ (nameInFile (library.getChildFile ("C/Keep.r6a"), kModelR6, 3), juce::String ("Keep03"));
    EXPECT_EQ (shown().set, item ("C/Keep.r6a")->getPatchSet());
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("C/Keep.r6a"));
}
} // namespace tptree
