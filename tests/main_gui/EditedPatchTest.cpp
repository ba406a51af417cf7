// The patch being edited as the editor's title, the Store dialog and the pedal name it, after the
// views move, rename, import and undo: the program's own views and editor tab, on an emulated
// pedal whose memory the test reads back.

#include "LaderViewFixture.h"

#include "controller/ChangeRecord.h"
#include "core/FirmwareLimits.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionTitleBar.h"
#include "editor/SectionTotal.h"
#include "emulator/EmulatorFault.h"
#include "guiservices/FileDialogs.h"
#include "core/SysExMessages.h"
#include "libraryfolders/GroupFileWriter.h"
#include "views/RenameLabel.h"
#include "views/SP_PatchViewList.h"
#include "views/SP_PatchViewSort.h"
#include "views/SortTable.h"

namespace tpviews
{
namespace
{
/** The R6v2's patch level: its cell in the grid and its address on the pedal. */
constexpr int kLevelModule = 6, kLevelCell = 0, kLevelParam = 2;

/** The patch views a test runs in. */
enum class ShownView { list, ladder, sort };

class EditedPatch : public LaderViewFixture
{
protected:
    void SetUp() override
    {
        LaderViewFixture::SetUp();
        // The firmware check of imports; the effect catalogues of the sort view's cells.
        copyBuiltModelFiles ({ "MaxTypeNoPerVersion.xml", "Module.xml" });
        resetFirmwareLimitLists();
        realViews.list = SectionPatchView::defaultViewCreators().list;
        realViews.sort = SectionPatchView::defaultViewCreators().sort;
        realEditors = true;
    }

    void TearDown() override
    {
        YDialogWindow::setOpenedHook ({});
        LaderViewFixture::TearDown();
        resetFirmwareLimitLists();
    }

    /** Slot i's name and patch level as the pedal holds them before the test. */
    static juce::String nameOfSlot (int i)
    {
        if (i == 2) return "Lead 03";
        if (i == 3) return "Blues 04";
        if (i == 4) return "Jazz 05";
        if (i == 16) return "Warm 17";
        return "Pat " + juce::String (i);
    }
    static int levelOfSlot (int i)          { return 10 + i; }

    void startOnUserArea (bool inLadder, int kind = PatchInfoFromTree::kPedalArea)
    {
        startOnUserArea (inLadder ? ShownView::ladder : ShownView::list, kind);
    }

    /** An R6v2 whose User Area is shown as the tree shows it after reading it, in the given
        view, the main component on the desktop. */
    void startOnUserArea (ShownView shownView, int kind = PatchInfoFromTree::kPedalArea)
    {
        startArea ({ "R6v2" });
        auto& p = pedal (0);
        group = std::make_unique<PatchSet> ((juce::uint32) p.getModelFlags());
        group->setCount (p.getPatchCount());
        for (int i = 0; i < p.getPatchCount(); ++i)
        {
            auto buffer = p.getPatch (i);
            buffer.name = nameOfSlot (i);
            buffer.grid[kLevelModule][kLevelCell] = levelOfSlot (i);
            ASSERT_TRUE (p.setPatch (i, buffer));
            copyEditBufLocked (p.getPatch (i), group->getPatch (i)->editBuf);
        }
        before = memory();
        switch (shownView)
        {
            case ShownView::list:   area().showListView(); break;
            case ShownView::ladder: area().showLaderView(); break;
            case ShownView::sort:   area().showSortView(); break;
        }
        main->addToDesktop (0);
        main->setVisible (true);
        showGroup (kind, group.get());
        area().getCurrentView()->setBounds (0, SP_PatchViewBase::kTopOffset, 760, 420);
        settle();
    }

    SP_PatchViewList& list()                 { return *dynamic_cast<SP_PatchViewList*> (area().getCurrentView()); }
    SortTable& sortTable()                   { return *dynamic_cast<SP_PatchViewSort*> (area().getCurrentView())->getTable(); }
    SectionEditorAndTotal& editor()          { return *tabs().getCurrentEditor(); }
    SectionTitleBar& bar()                   { return *editor().getTitleBar(); }

    /** The pedal's User Area, name and level per slot. */
    juce::StringArray memory()
    {
        juce::StringArray out;
        for (int i = 0; i < pedal (0).getPatchCount(); ++i)
        {
            const auto b = pedal (0).getPatch (i);
            out.add (b.name.trimEnd() + "/" + juce::String (b.grid[kLevelModule][kLevelCell]));
        }
        return out;
    }

    /** Picks the slot in the shown view as a click does. */
    void pick (int index)
    {
        if (area().isSortView())
        {
            auto& box = sortTable().getListBox();
            const int row = sortTable().rowOfPatchId (index);
            ASSERT_GE (row, 0);
            box.scrollToEnsureRowIsOnscreen (row);
            auto* rowComponent = box.getComponentForRowNumber (row);
            ASSERT_NE (rowComponent, nullptr);
            const auto cell = box.getHeader().getColumnPosition (box.getHeader().getIndexOfColumnId (2, true));
            const juce::Point<float> at ((float) cell.getCentreX(), 5.0f);
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, button(),
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      rowComponent, rowComponent, now, at, now, 1, false);
            sortTable().mouseDown (e);
            rowComponent->mouseDown (e);
            if (auto* again = box.getComponentForRowNumber (row))
                again->mouseUp (e);
            sortTable().mouseUp (e);
        }
        else if (area().isLaderView())
        {
            const auto p = shownCentreOf (index);
            view().mouseDown (viewEvent (p, button()));
            view().mouseUp (viewEvent (p, button()));
        }
        else
        {
            int row = 0, column = 0;
            ASSERT_TRUE (list().getGrid().getCellOrder().cellOfIndex (list().getGrid(), index, row, column));
            const auto at = list().getGrid().getCellBounds (column, row).getCentre().toFloat();
            const auto now = juce::Time::getCurrentTime();
            auto& g = list().getGrid();
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, button(),
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &g, &g, now, at, now, 1, false);
            g.mouseDown (e);
            g.mouseUp (e);
        }
        cmd (kSetFocusSection, 4);   // as the view's own mouse-up does
        settle();
    }

    /** The patch level turned as the total panel turns it: sent, written, written back. */
    void editLevel (int value)
    {
        ChangeRecord record;
        record.module = (juce::uint8) kLevelModule;
        record.parameter = (juce::uint8) kLevelParam;
        record.value = (juce::uint16) value;
        cmd (kSendParam, 0, 0, 0, &record);
        manager().getCurrent()->getEditBuf()->setCellLocked (kLevelModule, kLevelCell, value);
        cmd (kWriteBackEditedPatch, 0);
        cmd (kRefreshViewPatch);
        cmd (kPatchEdited);
        settle();
    }

    /** The patch at `from` dropped onto `onto` in the shown view. */
    void move (int from, int onto)
    {
        if (area().isLaderView())
        {
            // Press, move, drop, release, as the mouse makes it.
            const auto p = shownCentreOf (from);
            view().mouseDown (viewEvent (p, button()));
            view().mouseDrag (viewEvent (p + juce::Point<int> (6, 6), button(), 1, p));
            ASSERT_NE (view().getDragSource(), nullptr);
            const auto at = shownCentreOf (onto);
            juce::DragAndDropTarget::SourceDetails details ({}, view().getDragSource(), at);
            view().itemDragMove (details);
            view().itemDropped (details);
            view().mouseUp (viewEvent (at, button(), 1, p));
            view().cancelInternalDrag();
        }
        else
        {
            auto& g = list().getGrid();
            int row = 0, column = 0, targetRow = 0, targetColumn = 0;
            ASSERT_TRUE (g.getCellOrder().cellOfIndex (g, from, row, column));
            ASSERT_TRUE (g.getCellOrder().cellOfIndex (g, onto, targetRow, targetColumn));
            list().movePatches (&g, targetColumn, targetRow, { column }, { row });
        }
        settle();
    }

    /** Store pressed in the editor; the dialog's source and destination texts, then its OK. */
    juce::String storeFromEditor()
    {
        juce::String offered;
        YDialogWindow::setOpenedHook ([&] (YDialogWindow& w)
        {
            if (auto* dialog = dynamic_cast<SP_StoreAs*> (w.getContentComponent()))
            {
                offered = dialog->getSourceNumber() + " " + dialog->getSourceName() + " -> "
                          + dialog->getDestinationNumber() + " " + dialog->getDestinationName();
                dialog->buttonClicked (&dialog->getOkButton());
            }
        });
        editor().getTotalPanel()->store();
        YDialogWindow::setOpenedHook ({});
        settle();
        return offered;
    }

    void settle()
    {
        PatchViewAreaFixture::settle();
        pedal (0).waitUntilIdle (5000);
        drain();
    }

    /** The slot's name as the shown view shows it. */
    juce::String shownName (int index)
    {
        if (area().isSortView())
        {
            const auto* row = sortTable().rowElementOfPatch (index);
            return row != nullptr ? row->getStringAttribute ("1") : juce::String ("<none>");
        }
        if (area().isLaderView())
            return view().getTile (index)->getPatchName();
        auto& g = list().getGrid();
        int row = 0, column = 0;
        return g.getCellOrder().cellOfIndex (g, index, row, column) ? g.getListCell (row, column)->getText() : juce::String ("<none>");
    }

    /** The open name editor of the selected slot in the shown view, null while there is none. */
    juce::TextEditor* nameEditorOf (int index)
    {
        if (area().isSortView())
        {
            auto* label = sortTable().getRenameLabel();
            return label != nullptr ? label->getCurrentTextEditor() : nullptr;
        }
        if (area().isLaderView())
            return view().getTile (index)->getLabel().getCurrentTextEditor();
        auto& g = list().getGrid();
        int row = 0, column = 0;
        return g.getCellOrder().cellOfIndex (g, index, row, column) ? g.getListCell (row, column)->getCurrentTextEditor() : nullptr;
    }

    /** The rename of the selected slot begun (by the view's context menu's entry or as the Edit
        menu does), then the name typed into the slot's own editor once it opens, and Return. */
    void renameTo (int index, const juce::String& name, bool byContextMenu)
    {
        auto* shownView = area().getCurrentView();
        if (byContextMenu)
            shownView->runMenuResult (6);
        else
            shownView->renameSelected();
        ASSERT_TRUE (waitFor ([&] { return nameEditorOf (index) != nullptr; })) << "no name editor opened";
        auto* ed = nameEditorOf (index);
        ed->setText (name, false);
        ed->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        settle();
    }

    std::unique_ptr<PatchSet> group;
    juce::StringArray before;
};

//==============================================================================
/** The view the move is made in. */
struct MoveCase { const char* name; bool ladder; };
void PrintTo (const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedPatch : public EditedPatch, public ::testing::WithParamInterface<MoveCase> {};

// "Blues 04" picked in A3, edited, and dropped onto A8: the title, the pedal's program and Store
// name A8, and the store writes the edited patch there and nowhere else.
TEST_P (MovedPatch, StaysTheEditedPatchAtItsNewSlotAndIsStoredThere)
{
    startOnUserArea (GetParam().ladder);
    pick (3);
    ASSERT_EQ (pedal (0).getCurrentSlot(), 3);
    ASSERT_TRUE (bar().getPatchLabel().startsWith ("A3:Blues 04")) << bar().getPatchLabel();
    editLevel (99);

    move (3, 8);
    ASSERT_TRUE (waitFor ([&] { return pedal (0).getPatch (8).name.trimEnd() == "Blues 04"; }, 20000));
    settle();

    EXPECT_TRUE (bar().getPatchLabel().startsWith ("A8:Blues 04")) << bar().getPatchLabel().toStdString();
    EXPECT_TRUE (bar().getDrawnPatchLabel().startsWith ("A8:Blues 04")) << "on the screen: " << bar().getDrawnPatchLabel().toStdString();
    writeShot (editor(), juce::String ("edited_patch_moved_") + GetParam().name);   // build/screenshots
    EXPECT_EQ (pedal (0).getCurrentSlot(), 8);
    EXPECT_EQ (cmd (kGetLastProgram), 8);
    EXPECT_EQ (manager().getCurrent()->getPatchNumber(), 8);
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().grid[kLevelModule][kLevelCell], 99) << "the edit stays";
    EXPECT_EQ (pedal (0).getEditBuf().grid[kLevelModule][kLevelCell], 99) << "the pedal plays the edit";

    EXPECT_EQ (storeFromEditor(), "A8 Blues 04 -> A8 Blues 04");

    // Slots 4 to 8 moved one up, the edited patch in A8, the others as they were.
    auto expected = before;
    for (int i = 3; i < 8; ++i)
        expected.set (i, before[i + 1]);
    expected.set (8, "Blues 04/99");
    EXPECT_EQ (memory(), expected);
    EXPECT_EQ (group->getPatch (8)->editBuf.name, "Blues 04");
    EXPECT_EQ (group->getPatch (3)->editBuf.name, "Jazz 05");
}

INSTANTIATE_TEST_SUITE_P (Views, MovedPatch, ::testing::Values (
    MoveCase { "list", false },
    MoveCase { "ladder", true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A change of the slot being edited, made in the list, and what the title then starts with. */
struct TitleCase
{
    enum Change { rename, import, undoInitialise, dropOnEditor, dropOnCell };
    const char* name;
    Change change;
    int kind;
    int slot;
    const char* labelBefore;
    const char* labelAfter;
};
void PrintTo (const TitleCase& c, std::ostream* os) { *os << c.name; }

class TitleAfter : public EditedPatch, public ::testing::WithParamInterface<TitleCase> {};

TEST_P (TitleAfter, AChangeOfTheEditedSlotShowsWhatTheSlotHolds)
{
    const auto& c = GetParam();
    startOnUserArea (false, c.kind);
    pick (c.slot);
    ASSERT_TRUE (bar().getPatchLabel().startsWith (c.labelBefore)) << bar().getPatchLabel().toStdString();
    ScratchFolder scratch;
    // A patch the pedal can hold (its slot 5's), under another name, as a file.
    const auto patchFileNamed = [&] (const juce::String& name)
    {
        PatchSet source ((juce::uint32) pedal (0).getModelFlags());
        auto* patch = source.getPatch (0);
        copyEditBufLocked (pedal (0).getPatch (5), patch->editBuf);
        patch->editBuf.setNameLocked (name);
        const auto file = scratch.folder.getChildFile (name + "." + patchExtensionOfModel (source.getModelFlags()));
        EXPECT_TRUE (patch->saveSinglePatchFile (file).wasOk());
        return file;
    };

    switch (c.change)
    {
        case TitleCase::rename:
        {
            auto& g = list().getGrid();
            int row = 0, column = 0;
            ASSERT_TRUE (g.getCellOrder().cellOfIndex (g, c.slot, row, column));
            EXPECT_TRUE (list().nameCommitted (&g, "MyLead", column, row));
            break;
        }
        case TitleCase::import:
        {
            const auto file = patchFileNamed ("Imported");
            FileDialogs::setChooser ([&] (const FileDialogs::Request&, juce::File& result) { result = file; return true; });
            list().runMenuResult (4);
            FileDialogs::setChooser ({});
            break;
        }
        case TitleCase::undoInitialise:
            dialogs->dialogAnswer = 1;
            list().runMenuResult (3);
            settle();
            ASSERT_TRUE (bar().getPatchLabel().startsWith ("A5:")) << bar().getPatchLabel().toStdString();
            ASSERT_FALSE (bar().getPatchLabel().startsWith (c.labelBefore)) << "initialised";
            cmd (kWorkAreaUndo);   // what Ctrl+Z sends
            break;
        case TitleCase::dropOnEditor:
        case TitleCase::dropOnCell:
        {
            // The file comes from the desktop while the editor has the focus (its knob was
            // turned last); on a cell the store dialog asks, and its OK keeps the slot.
            DropDialogAnswer answer (false, false);
            cmd (kSetFocusSection, 2);
            const auto file = patchFileNamed ("Dropped");
            const bool onEditor = c.change == TitleCase::dropOnEditor;
            int row = 0, column = 0;
            auto& g = list().getGrid();
            ASSERT_TRUE (g.getCellOrder().cellOfIndex (g, c.slot, row, column));
            const auto at = g.getCellBounds (column, row).getCentre() + g.getPosition();
            EXPECT_EQ (list().filesDropped ({ file.getFullPathName() }, at.x, at.y, onEditor), 0);
            EXPECT_EQ (answer.shown, onEditor ? 0 : 1);
            EXPECT_EQ (group->getPatch (c.slot)->editBuf.name, "Dropped");
            break;
        }
    }
    settle();
    EXPECT_TRUE (bar().getPatchLabel().startsWith (c.labelAfter)) << bar().getPatchLabel().toStdString();
    EXPECT_TRUE (bar().getDrawnPatchLabel().startsWith (c.labelAfter)) << "on the screen: " << bar().getDrawnPatchLabel().toStdString();
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().name.trimEnd(), juce::String (c.labelAfter).fromFirstOccurrenceOf (":", false, false));
}

INSTANTIATE_TEST_SUITE_P (Changes, TitleAfter, ::testing::Values (
    TitleCase { "rename", TitleCase::rename, PatchInfoFromTree::kPedalArea, 2, "A2:Lead 03", "A2:MyLead" },
    TitleCase { "import", TitleCase::import, PatchInfoFromTree::kPedalArea, 16, "B6:Warm 17", "B6:Imported" },
    TitleCase { "undo_initialise", TitleCase::undoInitialise, PatchInfoFromTree::kPedalArea, 5, "A5:Pat 5", "A5:Pat 5" },
    TitleCase { "drop_on_editor", TitleCase::dropOnEditor, PatchInfoFromTree::kPedalArea, 16, "B6:Warm 17", "B6:Dropped" },
    TitleCase { "drop_on_pc_group_cell", TitleCase::dropOnCell, PatchInfoFromTree::kPcGroupFile, 16, "B6:Warm 17", "B6:Dropped" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace tpviews

//==============================================================================
namespace tpviews
{
namespace
{
/** What the pedal sends about the patch being edited, and what the title then starts with. */
struct PedalSentCase
{
    enum Sent { editBuffer, storeReport };
    const char* name;
    Sent sent;
    const char* labelAfter;
};
void PrintTo (const PedalSentCase& c, std::ostream* os) { *os << c.name; }

class TitleAfterPedal : public EditedPatch, public ::testing::WithParamInterface<PedalSentCase> {};

// "Lead 03" picked in A2; then the pedal sends its edit buffer under another name (as it answers
// a request after the player renamed the patch on the pedal), or says that it stored the patch
// into A7. The title shows the number and name that the editor now holds.
TEST_P (TitleAfterPedal, ShowsWhatThePedalSent)
{
    const auto& c = GetParam();
    startOnUserArea (false);
    pick (2);
    ASSERT_TRUE (bar().getDrawnPatchLabel().startsWith ("A2:Lead 03")) << bar().getDrawnPatchLabel().toStdString();

    auto& p = pedal (0);
    switch (c.sent)
    {
        case PedalSentCase::editBuffer:
        {
            auto renamed = p.getEditBuf();
            renamed.name = "OnPedal";
            p.setEditBuf (renamed);
            p.sendEditBufDump();
            break;
        }
        case PedalSentCase::storeReport:
            p.sendStoreReport (7);
            break;
    }
    settle();
    EXPECT_TRUE (bar().getPatchLabel().startsWith (c.labelAfter)) << bar().getPatchLabel().toStdString();
    EXPECT_TRUE (bar().getDrawnPatchLabel().startsWith (c.labelAfter)) << "on the screen: " << bar().getDrawnPatchLabel().toStdString();
}

INSTANTIATE_TEST_SUITE_P (Sent, TitleAfterPedal, ::testing::Values (
    PedalSentCase { "edit_buffer", PedalSentCase::editBuffer, "A2:OnPedal" },
    PedalSentCase { "store_report", PedalSentCase::storeReport, "A7:Lead 03" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace tpviews

//==============================================================================
namespace tpviews
{
namespace
{
/** The view a rename is made in. */
struct ViewCase { const char* name; ShownView shown; };
void PrintTo (const ViewCase& c, std::ostream* os) { *os << c.name; }

const auto kEveryView = ::testing::Values (
    ViewCase { "list", ShownView::list },
    ViewCase { "ladder", ShownView::ladder },
    ViewCase { "sort", ShownView::sort });

// "Lead 03" picked in A2 and renamed in the view, and the pedal refuses the store: the box says
// so, and the view, the group's file, the pedal's edit buffer and memory and the title all keep
// "Lead 03".
class RefusedRename : public EditedPatch, public ::testing::WithParamInterface<ViewCase> {};

TEST_P (RefusedRename, LeavesTheOldNameEverywhere)
{
    startOnUserArea (GetParam().shown);
    ScratchFolder scratch;
    group->filePath = scratch.folder.getChildFile ("User Patch." + groupExtensionOfModel (group->getModelFlags())).getFullPathName();
    ASSERT_TRUE (libraryfiles::writeGroupFile (*group, group->filePath).wasOk());
    pick (2);
    ASSERT_TRUE (bar().getDrawnPatchLabel().startsWith ("A2:Lead 03")) << bar().getDrawnPatchLabel().toStdString();
    const auto gridBefore = group->getPatch (2)->editBuf.grid;

    pedal (0).addFault (EmulatorFault::errorStatus (SysEx::kStoreOrSwap, 3));
    BoxRecorder boxes;
    renameTo (2, "MyLead", false);
    pedal (0).clearFaults();

    EXPECT_EQ (boxes.texts, juce::StringArray (LocalizeManager::getInstance()->getString ("Error/StorePatchFailed")));
    EXPECT_EQ (shownName (2).trimEnd(), "Lead 03") << "the view";
    EXPECT_EQ (group->getPatch (2)->editBuf.name, "Lead 03") << "the shown group";
    EXPECT_TRUE (group->getPatch (2)->editBuf.grid == gridBefore) << "the shown group's slot";
    PatchSet onDisk (group->getModelFlags());
    ASSERT_TRUE (onDisk.loadFile (group->filePath));
    EXPECT_EQ (onDisk.getPatch (2)->editBuf.name.trimEnd(), "Lead 03") << "the group's file";
    EXPECT_EQ (pedal (0).getEditBuf().name.trimEnd(), "Lead 03") << "the pedal's edit buffer";
    EXPECT_EQ (memory(), before) << "the pedal's memory";
    EXPECT_TRUE (bar().getDrawnPatchLabel().startsWith ("A2:Lead 03")) << "on the screen: " << bar().getDrawnPatchLabel().toStdString();
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().name.trimEnd(), "Lead 03");
}

INSTANTIATE_TEST_SUITE_P (Views, RefusedRename, kEveryView, [] (const auto& info) { return std::string (info.param.name); });

// "Lead 03" picked in A2 and renamed through the view's context menu: the name editor opens on
// the slot, and the typed name reaches the view, the group, the title and the pedal's memory at
// A2, every other slot as it was.
class ContextMenuRename : public EditedPatch, public ::testing::WithParamInterface<ViewCase> {};

TEST_P (ContextMenuRename, StoresTheTypedNameIntoTheSlot)
{
    startOnUserArea (GetParam().shown);
    pick (2);
    ASSERT_TRUE (bar().getDrawnPatchLabel().startsWith ("A2:Lead 03")) << bar().getDrawnPatchLabel().toStdString();

    renameTo (2, "MyLead", true);

    EXPECT_EQ (shownName (2).trimEnd(), "MyLead") << "the view";
    EXPECT_EQ (group->getPatch (2)->editBuf.name.trimEnd(), "MyLead") << "the shown group";
    EXPECT_TRUE (bar().getDrawnPatchLabel().startsWith ("A2:MyLead")) << "on the screen: " << bar().getDrawnPatchLabel().toStdString();
    auto expected = before;
    expected.set (2, "MyLead/" + juce::String (levelOfSlot (2)));
    EXPECT_EQ (memory(), expected) << "the pedal's memory";
}

INSTANTIATE_TEST_SUITE_P (Views, ContextMenuRename, kEveryView, [] (const auto& info) { return std::string (info.param.name); });
} // namespace
} // namespace tpviews
