// The patch views' storing, files, drags, clipboard and the work-area undo, inside the real main
// component with test views, on emulated pedals.
#include "PatchViewAreaFixture.h"

#include "library/SectionPatchTree.h"

#include "base/AppPaths.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"
#include "base/YXMLDocument.h"
#include "core/SysExMessages.h"
#include "editor/SP_StoreAs.h"
#include "emulator/EmulatorFault.h"
#include "guiservices/FileDialogs.h"
#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "views/ExternalFileDrag.h"

namespace tpviews
{
namespace
{
using tpcontroller::commandLine;
using tpcontroller::frameLine;

// The lookup goes through the current language, so a box text expected by a test follows the
// language in use and is not tied to the English wording.
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

// Renames a slot in memory while holding the buffer's own lock. It sends nothing and marks no undo
// point, so a test that wants the rename as an undo state calls markUndoPoint afterwards.
void nameSlot (PatchSet& set, int index, const juce::String& name)
{
    auto* p = set.getPatch (index);
    const juce::ScopedLock hold (p->editBuf.lock);
    p->editBuf.name = name;
}
} // namespace

class PatchViewStore : public PatchViewAreaFixture
{
protected:
    /** A group of the current pedal's model shown as its user area. */
    void startOn (const char* model, int kind = 0)
    {
        // The area has to run first: the model flags are read from its current pedal, and the
        // group is then built from those flags so that it matches the pedal.
        startArea ({ model });
        flags = (juce::uint32) manager().getCurrent()->getModelFlags();
        set = std::make_unique<PatchSet> (flags);
        showGroup (kind, set.get());
        // Opening the area and showing the group causes view calls and pedal traffic of its own.
        // Settling before the two clears keeps that out of what the test examines.
        settle();
        views.clear();
        pedal (0).getFrameLog().clear();
    }

    // The fixture owns the group, while showGroup gets a plain pointer to it. Replacing or
    // resetting it while it is shown would leave the area with a dangling pointer.
    std::unique_ptr<PatchSet> set;
    // Model flags of the current pedal. Tests use them to build further groups of the same model,
    // for example to read a saved file back.
    juce::uint32 flags = 0;
};

//==============================================================================
// Storing into a slot of the pedal.

struct StoreCase
{
    const char* model;
    const char* name;
    // The number of name characters the store must send for this model, which is independent of
    // the length of the name above.
    int nameLength;
};
// GoogleTest finds this by argument-dependent lookup and prints the model in failure messages
// instead of the raw bytes of the struct.
void PrintTo (const StoreCase& c, std::ostream* os) { *os << c.model; }

class StoreSequence : public PatchViewStore, public ::testing::WithParamInterface<StoreCase> {};

// Builds the expected wire traffic frame by frame and compares it with what the pedal received:
// the edit buffer, one parameter change for each name character, then the store. For R6 that makes
// 1 + 10 + 1 = 12 messages, or 24 if the model needs editor mode switched on before each.
TEST_P (StoreSequence, SendsTheBufferTheNamePaddedWithBlanksAndTheStoreThenWaits)
{
    const auto& c = GetParam();
    startOn (c.model);
    auto& p = pedal (0);
    const int id = p.getModelId();
    // A buffer the pedal's firmware takes, other than the slot's.
    auto* current = manager().getCurrent();
    current->setEditBuf (set->getPatch (2)->editBuf);
    settle();
    // Loading the edit buffer just above may send frames too. They are dropped here so that the
    // log starts with the store.
    p.getFrameLog().clear();
    nameSlot (*set, 4, "Old");
    // Taken before the store, so the expected frame and the grid check at the end both refer to
    // the buffer as it was when the store began.
    const auto buffer = current->copyEditBuf();

    EXPECT_EQ (currentView().storeToSlot (4, c.name, false, false), 0);
    EXPECT_EQ (cmd (kGetLastProgram), 4);

    const bool editorMode = modelIdNeedsEditorMode (id);
    juce::StringArray expected;
    // Appends a frame in the order it should appear on the wire. For models that need it, the
    // editor mode command is repeated before every frame, not sent once at the start.
    const auto add = [&] (const SysExFrame& f)
    {
        if (editorMode)
            expected.add (commandLine (id, SysEx::kEditorModeOn));
        expected.add (frameLine (f));
    };
    add (makeEditBufFrame (id, buffer));
    const int module = patchNameModuleOfModel (flags);
    const juce::String name (c.name);
    // Every position up to the model's name length is sent. "abc" with length 10 gives three
    // letters and seven blanks (0x20), which overwrite whatever stood there; a 14-letter name on
    // R9 stops after "abcdefghij".
    for (int i = 0; i < c.nameLength; ++i)
        add (makeParamChangeFrame (id, module, i, i < name.length() ? (int) name[i] : 0x20));
    add (makeStoreFrame (id, 4));
    // Comparing the joined lines checks order and number as well as content: a missing, extra or
    // swapped message fails the test.
    EXPECT_EQ (sentTo (p).joinIntoString ("\n"), expected.joinIntoString ("\n"));

    // The slot holds the pedal's grid.
    EXPECT_TRUE (set->getPatch (4)->editBuf.grid == buffer.grid);
}

const StoreCase storeCases[] = {
    { "R6", "abc", 10 },
    { "R4Ko", "abc", 8 },
    // A name longer than the model's sends no more than the model holds.
    { "R9", "abcdefghijklmn", 10 },
};
// The model becomes the test's name, so each model may appear once in the table and must consist
// of characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P (Models, StoreSequence, ::testing::ValuesIn (storeCases),
    [] (const auto& info) { return std::string (info.param.model); });

// A store needs no answer on the wire: without one the store goes on as stored (a log line, no
// box); a pedal that answers with an error status is reported and the store ends there.
TEST_F (PatchViewStore, AStoreWithoutAnAnswerGoesOnAndARefusedStoreIsReported)
{
    startOn ("R6");
    ScopedTimeouts shorter;
    // The unanswered case waits for the whole time-out, so a short one keeps the test quick.
    Timeouts::get().storeReplyMs = 300;
    // A null key means that no box may appear. wentOn selects the rest of the outcome: result 0
    // and last program 4 when the store went on, result 1 and last program still 9 when it was
    // refused.
    struct Case { const char* name; EmulatorFault fault; const char* key; const char* logLine; bool wentOn; };
    const Case cases[] = {
        { "unanswered", EmulatorFault::storeUnanswered(), nullptr, "The pedal did not answer the store into patch 4", true },
        { "error_status", EmulatorFault::errorStatus (SysEx::kStoreOrSwap, 3), "Error/StorePatchFailed",
          "The pedal refused the store into patch 4 (status 3)", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A starting value other than the target slot 4, so that a change of the last program can
        // be told from one that did not happen.
        cmd (kSetLastProgram, 9);
        pedal (0).addFault (c.fault);
        recorder.clear();
        BoxRecorder boxes;
        EXPECT_EQ (currentView().storeToSlot (4, "abc", false, false), c.wentOn ? 0 : 1);
        EXPECT_EQ (boxes.texts, c.key != nullptr ? juce::StringArray (text (c.key)) : juce::StringArray());
        EXPECT_TRUE (tpcontroller::errorLogFile().loadFileAsString().contains (c.logLine));
        EXPECT_EQ (cmd (kGetLastProgram), c.wentOn ? 4 : 9);
        // The updates are posted, not made during the store, so the queue has to be emptied before
        // the recorder is read.
        drain();
        const auto updates = recorder.getValues (0);
        const auto posted = [&updates] (int mask) { return std::find (updates.begin(), updates.end(), mask) != updates.end(); };
        EXPECT_EQ (posted (UiMask::kEditor), c.wentOn) << "the editor reloads the stored patch";
        EXPECT_EQ (posted (UiMask::kPatchView), c.wentOn);
        // Without this the fault of the first case would still be active in the second and could
        // hide the error status.
        pedal (0).clearFaults();
        settle();
    }
}

// The pedal's answer to a swap asked just before the store comes while the store waits: the
// wait is for the store's own answer (a swap's says nothing of the store).
TEST_F (PatchViewStore, TheStoreWaitsForItsOwnAnswerPastAnotherAnswerOfThePedal)
{
    startOn ("R6");
    ScopedTimeouts shorter;
    // Must be well above the 300 ms by which the swap's answer is delayed, so that this answer
    // arrives while the store is still waiting.
    Timeouts::get().storeReplyMs = 1500;
    struct Case { const char* name; EmulatorFault storeFault; int result; const char* key; const char* logLine; bool waitsItsTime; };
    // The swap and the store share one command, so the refusal is set from the second such message
    // on: the first is the swap and the second is the store.
    const Case cases[] = {
        { "store_unanswered", EmulatorFault::storeUnanswered(), 0, nullptr, "The pedal did not answer the store into patch 4", true },
        { "store_refused", EmulatorFault::errorStatus (SysEx::kStoreOrSwap, 3).fromNth (2), 1, "Error/StorePatchFailed",
          "The pedal refused the store into patch 4 (status 3)", false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pedal (0).clearFaults();
        settle();
        pedal (0).addFault (EmulatorFault::late (SysEx::kStoreOrSwap, 300));   // the swap's answer
        pedal (0).addFault (c.storeFault);
        // The same log lines can already be in the file from earlier stores. Only text added after
        // this length counts for the case.
        const auto logBefore = tpcontroller::errorLogFile().loadFileAsString().length();
        BoxRecorder boxes;
        // Sent right before the store. Its answer is still outstanding when the store begins to
        // wait, which is the situation under test.
        cmd (kSwapPatches, 1, 2);
        const auto start = juce::Time::getMillisecondCounter();
        EXPECT_EQ (currentView().storeToSlot (4, "abc", false, false), c.result);
        // The subtraction is done in unsigned numbers, so the result stays right even if the
        // millisecond counter wraps between the two readings.
        const auto waited = (int) (juce::Time::getMillisecondCounter() - start);
        // Had the wait accepted the swap's answer, it would have ended after about 300 ms.
        // Reaching 1500 ms shows that the answer was passed over.
        if (c.waitsItsTime)
        {
            EXPECT_GE (waited, 1500) << "the wait ended before the store's time-out";
        }
        EXPECT_EQ (boxes.texts, c.key != nullptr ? juce::StringArray (text (c.key)) : juce::StringArray());
        EXPECT_TRUE (tpcontroller::errorLogFile().loadFileAsString().substring (logBefore).contains (c.logLine));
        // Lets late answers of this case arrive before the next one begins, where they could be
        // taken for answers to its own messages.
        pedal (0).waitUntilIdle (2000);
        drain();
    }
    pedal (0).clearFaults();
}

// With the third argument true the store takes its content from the slot, not from the pedal's
// edit buffer, so a patch just imported is not overwritten by what is being edited.
TEST_F (PatchViewStore, AfterAnImportTheSlotIsWhatIsStoredAndWithoutAPedalNoGridIsCopied)
{
    startOn ("R6");
    auto& p = pedal (0);
    const int id = p.getModelId();
    auto* slot = set->getPatch (3);
    // Cell (2, 2) is the marker: 1 in the slot and 0 in the pedal's buffer. If the store copied
    // the pedal's grid into the slot, the 1 checked below would be gone.
    slot->editBuf.setCellLocked (2, 2, 1);
    nameSlot (*set, 3, "Imp");
    manager().getCurrent()->getEditBuf()->setCellLocked (2, 2, 0);

    EXPECT_EQ (currentView().storeToSlot (3, "Imp", true, false), 0);
    EXPECT_EQ (slot->editBuf.getCell (2, 2), 1);
    const auto lines = sentTo (p);
    ASSERT_FALSE (lines.isEmpty());
    // Looks for the slot's buffer among the sent frames without fixing their order; the full
    // sequence is covered by StoreSequence.
    EXPECT_TRUE (lines.contains (frameLine (makeEditBufFrame (id, slot->editBuf))));
}

//==============================================================================
// Group files.

TEST_F (PatchViewStore, TheGroupGoesToItsFileWholeAndAGroupWithoutPathOrUnwritableIsReported)
{
    startOn ("R9", 1);
    ScratchFolder scratch;
    nameSlot (*set, 0, "Saved");

    set->filePath = scratch.folder.getChildFile ("g.r9g").getFullPathName();
    EXPECT_TRUE (currentView().saveSetToFile (set.get()));
    // Reading into a second group shows what is really in the file, since the shown group holds
    // the name in memory anyway.
    PatchSet back (flags);
    ASSERT_TRUE (back.loadFile (set->filePath));
    EXPECT_EQ (back.getPatch (0)->editBuf.name, "Saved");

    // A group without a path has nowhere to be written, so the save gives false.
    set->filePath = {};
    EXPECT_FALSE (currentView().saveSetToFile (set.get()));

    // A folder where the file should be: reported, nothing lost.
    const auto blocked = scratch.folder.getChildFile ("blocked.r9g");
    // A directory of the same name makes the write fail. The check at the end confirms that the
    // failed save did not remove or replace it.
    blocked.createDirectory();
    set->filePath = blocked.getFullPathName();
    BoxRecorder boxes;
    EXPECT_FALSE (currentView().saveSetToFile (set.get()));
    EXPECT_EQ (boxes.texts, juce::StringArray (text ("Error/WriteFileFailed")));
    EXPECT_TRUE (blocked.isDirectory());
}

// Initialising gives a patch the content of a new one, yet the patch must remain part of its
// group. A plain copy of a fresh patch would bring along index 0 and the wrong owner.
TEST_F (PatchViewStore, InitialisingKeepsOwnerIndexAndATemporaryGroupsVersion)
{
    startOn ("R6", 1);
    // The reference for default values, so that the test does not spell out the name, cell or
    // version of a new patch.
    PatchSet fresh (flags);
    for (const bool temporary : { false, true })
    {
        // The group counts as temporary by the folder its file path lies in. The system's
        // temporary folder is not the application's own, so it serves as the ordinary case.
        set->filePath = temporary ? AppPaths::getTemporaryFolder (false).getChildFile ("t.r6g").getFullPathName()
                                  : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("t.r6g").getFullPathName();
        auto* patch = set->getPatch (5);
        nameSlot (*set, 5, "Gone");
        patch->editBuf.setCellLocked (3, 3, 1);
        // A version that differs from the default shows which rule applied: it survives in a
        // temporary group and is replaced by the fresh patch's version in another.
        patch->version = "9.99";
        currentView().initialisePatch (patch);
        EXPECT_EQ (patch->getOwner(), set.get());
        EXPECT_EQ (patch->index, 5);
        EXPECT_EQ (patch->editBuf.name, fresh.getPatch (0)->editBuf.name);
        EXPECT_EQ (patch->editBuf.getCell (3, 3), fresh.getPatch (0)->editBuf.getCell (3, 3));
        EXPECT_EQ (patch->version, temporary ? juce::String ("9.99") : fresh.getPatch (0)->version) << (int) temporary;
    }
}

//==============================================================================
// Single-patch files in and out.

TEST_F (PatchViewStore, AnR6FileIsConvertedForTheShownR9GroupAndUnreadableFilesAreRefused)
{
    startOn ("R9", 1);
    ScratchFolder scratch;
    PatchSet r6 (kModelR6);
    nameSlot (r6, 0, "FromR6");
    const auto r6File = scratch.folder.getChildFile ("one." + patchExtensionOfModel (kModelR6));
    ASSERT_TRUE (r6.getPatch (0)->saveSinglePatchFile (r6File).wasOk());

    // The result is 0 when the slot took the patch and 1 when it did not.
    EXPECT_EQ (currentView().importFileIntoSlot (r6File.getFullPathName(), 7), 0);
    EXPECT_EQ (set->getPatch (7)->editBuf.name, "FromR6");
    // The imported patch must belong to the shown group, not to the R6 group it was saved from.
    EXPECT_EQ (set->getPatch (7)->getOwner(), set.get());

    // One copy serves all three refusals, so the slot must stay unchanged through the whole loop,
    // not merely within one case.
    const auto before = *set->getPatch (8);
    struct Case { const char* name; juce::String content; juce::String extension; };
    // Each case fails on a different point: text that is no XML, valid XML with the wrong root
    // element, and a matching root element in a file with the wrong extension.
    const Case cases[] = {
        { "not_xml", "garbage", patchExtensionOfModel (kModelR9) },
        { "wrong_root", "<PatchSet/>", patchExtensionOfModel (kModelR9) },
        { "other_kind_of_file", "<PatchData/>", "txt" },
    };
    for (auto& c : cases)
    {
        const auto f = scratch.folder.getChildFile (juce::String (c.name) + "." + c.extension);
        f.replaceWithText (c.content);
        BoxRecorder boxes;
        EXPECT_EQ (currentView().importFileIntoSlot (f.getFullPathName(), 8), 1) << c.name;
        EXPECT_EQ (boxes.texts, juce::StringArray (text ("Error/ImportErrorPatchData"))) << c.name;
        EXPECT_TRUE (*set->getPatch (8) == before) << c.name;
    }

    // Out of range and preset groups take nothing.
    EXPECT_EQ (currentView().importFileIntoSlot (r6File.getFullPathName(), set->getCount()), 1);
    // The file is the one accepted above and slot 1 exists, so the refusal comes from the preset
    // flag alone. The flag is set back afterwards.
    set->presetArea = 1;
    EXPECT_EQ (currentView().importFileIntoSlot (r6File.getFullPathName(), 1), 1);
    set->presetArea = 0;
}

// The files come in the order of the selected slots. The first "Same" keeps its plain name, the
// second gets its patch number label appended, and an empty name becomes "No Name". Without the
// label the second file would replace the first.
TEST_F (PatchViewStore, DraggedOutFilesGetSafeDistinctNamesInsideTheExtractFolder)
{
    startOn ("R6", 1);
    nameSlot (*set, 1, "Same");
    nameSlot (*set, 2, "Same");
    // A name with path parts that would lead out of the folder if used as it stands. The loop
    // below checks that its file still lies inside.
    nameSlot (*set, 3, "../../evil");
    nameSlot (*set, 4, "");
    currentView().exportSelectionForDrag ({ 1, 2, 3, 4 });
    const auto& files = currentView().getDragFiles();
    ASSERT_EQ (files.size(), 4);
    const auto folder = AppPaths::getExtractTempFolder (false);
    const auto ext = "." + patchExtensionOfModel (kModelR6);
    EXPECT_EQ (juce::File (files[0]).getFileName(), "Same" + ext);
    EXPECT_EQ (juce::File (files[1]).getFileName(), "Same " + patchNumberLabel (false, set.get(), 2) + ext);
    EXPECT_EQ (juce::File (files[3]).getFileName(), "No Name" + ext);
    for (auto& f : files)
    {
        EXPECT_TRUE (juce::File (f).isAChildOf (folder)) << f;
        EXPECT_TRUE (juce::File (f).existsAsFile()) << f;
    }

    // Path separators, control characters and characters such as ":", "*" and "?" each become one
    // underscore, while ".." becomes a single one. A name of blanks alone counts as empty.
    struct Case { const char* name; const char* safe; };
    const Case names[] = { { "a/b\\c", "a_b_c" }, { "..", "_" }, { "x\x01y", "x_y" }, { "  ", "No Name" }, { "C:*?", "C___" } };
    for (auto& c : names)
        EXPECT_EQ (SP_PatchViewBase::fileSafeName (c.name), c.safe) << c.name;
    // Here the name is given directly to the function that builds the path, which must also keep
    // the file right inside the folder.
    EXPECT_EQ (SP_PatchViewBase::fileInFolder (folder, "../x", "r6p").getParentDirectory(), folder);
}

// JUCE reads a file name starting with "~" as a path from a home folder: a patch so named would
// become no file at all (or one elsewhere) when dragged out, exported or saved.
TEST_F (PatchViewStore, PatchNamesStartingWithATildeBecomeFilesInTheirFolder)
{
    startOn ("R6", 1);
    const auto ext = "." + patchExtensionOfModel (kModelR6);
    struct Case { const char* name; const char* file; };
    // A tilde is replaced where it leads the file name, so "~~2" keeps its second one. In ".~x"
    // the dot is dropped, which would leave the tilde in front, and it is replaced as well.
    const Case cases[] = { { "~Lead", "_Lead" }, { "~", "_" }, { "~~2", "_~2" }, { ".~x", "_x" }, { "~/home", "__home" } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        nameSlot (*set, 1, c.name);

        // Dragged out: a file in the extract folder.
        currentView().exportSelectionForDrag ({ 1 });
        ASSERT_EQ (currentView().getDragFiles().size(), 1);
        const juce::File dragged (currentView().getDragFiles()[0]);
        EXPECT_EQ (dragged.getFileName(), c.file + ext);
        EXPECT_TRUE (dragged.isAChildOf (AppPaths::getExtractTempFolder (false)));
        EXPECT_TRUE (dragged.existsAsFile());

        // Exported, and saved as the name the save box proposes.
        juce::String proposed;
        juce::File proposedFolder;
        // Acts like a user who accepts the proposal: it joins the proposed name to the proposed
        // folder. JUCE's getChildFile would leave the folder for a name starting with "~", so a
        // bad proposal shows up as a missing file.
        FileDialogs::setChooser ([&] (const FileDialogs::Request& r, juce::File& result)
        {
            proposed = r.fileName;
            proposedFolder = r.folder;
            result = r.folder.getChildFile (r.fileName);
            return true;
        });
        currentView().exportPatchToFile (c.name, 1);
        // The chooser refers to local variables of this pass and must be removed before they go
        // out of scope.
        FileDialogs::setChooser ({});
        EXPECT_EQ (proposed, c.file + ext);
        EXPECT_EQ (proposedFolder, AppPaths::getDocumentsFolder());
        const auto saved = AppPaths::getDocumentsFolder().getChildFile (c.file + ext);
        ASSERT_TRUE (saved.existsAsFile());
        PatchData back;
        YXMLDocument document (saved);
        ASSERT_TRUE (back.loadSinglePatchXml (document.getDocumentElement()));
        // Only the file's name is altered; the patch inside keeps its name with the tilde.
        EXPECT_EQ (back.editBuf.name, c.name);
        // The export went to the application's documents folder, not to a scratch folder, so the
        // test removes its file itself.
        EXPECT_TRUE (saved.deleteFile());
    }
}

// Moving the mouse outside the window asks for a drag again and again. While one is running,
// further requests are ignored; once it has finished, the next request starts a new one.
TEST_F (PatchViewStore, OneDragPerGestureAndCommand29IsSetUntilTheDragEnds)
{
    startOn ("R6", 1);
    CountingDrag drag;
    currentView().exportSelectionForDrag ({ 0 });
    currentView().startExternalDrag();
    EXPECT_TRUE (main->isExternalDragActive());
    currentView().startExternalDrag();   // further moves outside the window
    EXPECT_EQ (drag.started, 1);
    EXPECT_EQ (drag.files, currentView().getDragFiles());
    drag.finish();
    EXPECT_FALSE (main->isExternalDragActive());
    currentView().startExternalDrag();
    EXPECT_EQ (drag.started, 2);
    drag.finish();
}

// The edges themselves count as inside, and only the lower one has a margin. With a window bottom
// at 600, y = 620 is inside and y = 621 outside, whereas one pixel past any other edge is already
// outside.
TEST_F (PatchViewStore, OutsideTheMainWindowCountsTwentyPixelsBelowItAsInside)
{
    startOn ("R6", 1);
    const auto r = main->getTopLevelComponent()->getScreenBounds();
    struct Case { int x, y; bool outside; };
    const Case cases[] = {
        { r.getX(), r.getY(), false }, { r.getRight(), r.getBottom(), false },
        { r.getCentreX(), r.getBottom() + 20, false }, { r.getCentreX(), r.getBottom() + 21, true },
        { r.getX() - 1, r.getCentreY(), true }, { r.getRight() + 1, r.getCentreY(), true },
        { r.getCentreX(), r.getY() - 1, true },
    };
    for (auto& c : cases)
        EXPECT_EQ (currentView().isOutsideMainWindow (c.x, c.y), c.outside) << c.x << "," << c.y;
}

//==============================================================================
// The context menu, menu states and the clipboard.

class MenuView : public TestView
{
public:
    using TestView::TestView;
    // Replaces the view's own rules: bit i of the mask decides on menu item i. The test does not
    // call this itself, so the menu builders have to refresh the states before reading them.
    void updateMenuStates() override
    {
        for (int i = 0; i < kNumMenuItems; ++i)
            menuItems[i].setEnabled (((enabledMask >> i) & 1) != 0);
    }
    // 0x3F has the lowest six bits set, which enables items 0 to 5.
    int enabledMask = 0x3F;
};

// Both the context menu and the main menu states are derived from the same item states. Disabled
// items are left out of the context menu, whereas the main menu states keep their entries and mark
// them as disabled.
TEST_F (PatchViewStore, TheContextMenuHoldsTheEnabledItemsAndTheMenuStatesFollowThem)
{
    startOn ("R6", 1);
    MenuView view (*controller, "menu", views);
    view.enabledMask = 0;
    juce::PopupMenu none;
    view.buildContextMenu (none);
    EXPECT_EQ (none.getNumItems(), 0);

    view.enabledMask = 0b100101;   // copy, initialise, rename
    juce::PopupMenu some;
    view.buildContextMenu (some);
    juce::Array<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (some); it.next();)
        ids.add (it.getItem().itemID);
    // An item's id is its index plus one, so the set bits 0, 2 and 5 give the ids 1, 3 and 6.
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 3, 6 }));

    AllMenu states;
    view.getMenuStates (states);
    const bool file[] = { false, false, false, false, true };
    const bool edit[] = { true, true, true, false, false, false, true, true, false };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (states.getFile (i).isEnabled(), file[i]) << "file " << i;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (states.getEdit (i).isEnabled(), edit[i]) << "edit " << i;
    EXPECT_TRUE (states.getDisplay (11).isEnabled());
}

// The view and the controller each keep a clipboard. Clearing the view's leaves the controller's
// copy, which can be loaded back, while clearing through the area empties both, so that a later
// load brings nothing.
TEST_F (PatchViewStore, TheClipboardGoesThroughTheControllerAndBack)
{
    startOn ("R6", 1);
    nameSlot (*set, 1, "Clip");
    auto& v = currentView();
    v.addToClipboard ("Clip", *set->getPatch (1));
    v.copyClipboardToController();
    v.clearClipboard();
    EXPECT_EQ (v.getClipboard().size(), 0);
    v.loadClipboardFromController();
    ASSERT_EQ (v.getClipboard().size(), 1);
    EXPECT_EQ (v.getClipboard()[0]->editBuf.name, "Clip");
    area().clearClipboards();
    EXPECT_EQ (v.getClipboard().size(), 0);
    v.loadClipboardFromController();
    EXPECT_EQ (v.getClipboard().size(), 0);
}

//==============================================================================
// The work-area undo.

TEST_F (PatchViewStore, UndoAndRedoRestoreEachStateOfAPcGroupAndANewChangeEmptiesRedo)
{
    startOn ("R6", 1);
    ScratchFolder scratch;
    // Undo writes the restored group to its file, so the group needs a path that can be written.
    set->filePath = scratch.folder.getChildFile ("u.r6g").getFullPathName();
    // Makes the group as it is now the base state. A rename made before this call would become
    // part of that base, and undo could not take it back.
    area().resetUndoHistory();
    EXPECT_FALSE (area().canUndo());
    EXPECT_EQ (cmd (kWorkAreaCanUndo), 0);

    nameSlot (*set, 2, "Changed");
    // The last program is remembered with the undo point: after the redo below, the restored index
    // is 2.
    cmd (kSetLastProgram, 2);
    currentView().markUndoPoint();
    EXPECT_TRUE (area().canUndo());
    EXPECT_EQ (cmd (kWorkAreaCanUndo), 1);

    // Clears earlier calls so that the count below shows exactly one rebuild of the list for one
    // undo.
    views.clear();
    cmd (kWorkAreaUndo);
    EXPECT_NE (set->getPatch (2)->editBuf.name, "Changed");
    EXPECT_TRUE (area().canRedo());
    EXPECT_EQ (cmd (kWorkAreaCanRedo), 1);
    EXPECT_FALSE (area().wasRestoredEqual());
    EXPECT_EQ (views.starting ("list:rebuild").size(), 1);
    // The group file holds the restored state.
    PatchSet onDisk (flags);
    ASSERT_TRUE (onDisk.loadFile (set->filePath));
    EXPECT_EQ (onDisk.getPatch (2)->editBuf.name, set->getPatch (2)->editBuf.name);

    cmd (kWorkAreaRedo);
    EXPECT_EQ (set->getPatch (2)->editBuf.name, "Changed");
    EXPECT_EQ (currentView().getRestoredIndex(), 2);
    EXPECT_FALSE (area().canRedo());

    // Goes back again to have a redo step available; the new change that follows must then discard
    // it.
    cmd (kWorkAreaUndo);
    EXPECT_TRUE (area().canRedo());
    nameSlot (*set, 3, "Other");
    currentView().markUndoPoint();
    EXPECT_FALSE (area().canRedo());

    cmd (kWorkAreaClearHistory);
    EXPECT_EQ (cmd (kWorkAreaHasUndo), 0);
}

// The states in order are the start, an identical save point, "Undone" and "Later". The first undo
// finds nothing different and sends nothing; the last goes from "Later" to "Undone" and has to
// reach the pedal.
TEST_F (PatchViewStore, UndoOnThePedalAreaWritesOnlyADifferentGroupAndLoadsTheRestoredPatch)
{
    startOn ("R6", 0);
    auto& p = pedal (0);
    area().resetUndoHistory();
    // A save point with nothing changed: the restore is equal, nothing goes to the pedal.
    currentView().markUndoPoint();
    p.getFrameLog().clear();
    cmd (kWorkAreaUndo);
    EXPECT_TRUE (area().wasRestoredEqual());
    EXPECT_TRUE (sentTo (p).isEmpty());

    nameSlot (*set, 6, "Undone");
    cmd (kSetLastProgram, 6);
    currentView().markUndoPoint();
    nameSlot (*set, 6, "Later");
    currentView().markUndoPoint();
    cmd (kWorkAreaUndo);
    EXPECT_FALSE (area().wasRestoredEqual());
    EXPECT_EQ (set->getPatch (6)->editBuf.name, "Undone");
    // The write to the pedal runs on after the undo command returns, so the emulator is polled,
    // for up to 20 seconds.
    EXPECT_TRUE (waitFor ([&] { return p.getPatch (6).name == "Undone"; }, 20000));
    // The editor shows the restored patch and the device-edit history starts again from it.
    EXPECT_EQ (manager().getCurrent()->getEditBuf()->name, "Undone");
    EXPECT_EQ (controller->getDeviceHistory().getUndoCount(), 1);
}

// The undo loads the restored patch into the current pedal: its grid and name, never the group's
// model and counts, and only when the shown group is of the pedal's model.
struct UndoCase { const char* name; juce::uint32 groupModel; bool loaded; };
void PrintTo (const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoIntoThePedal : public PatchViewStore, public ::testing::WithParamInterface<UndoCase> {};

// The group is a local object instead of the fixture's, because its model may differ from the
// pedal's. In both cases the undo restores the group itself; what differs is whether the pedal's
// buffer follows.
TEST_P (UndoIntoThePedal, LoadsTheRestoredPatchOnlyForThePedalsModel)
{
    const auto& c = GetParam();
    startArea ({ "R9" });
    auto* current = manager().getCurrent();
    ASSERT_NE (current, nullptr);
    ScratchFolder scratch;
    PatchSet group (c.groupModel);
    group.filePath = scratch.folder.getChildFile ("g." + groupExtensionOfModel (c.groupModel)).getFullPathName();
    nameSlot (group, 2, "Restored");
    // Marks the grid as well as the name, so that the check after the undo can tell whether the
    // cells were loaded too.
    group.getPatch (2)->editBuf.setCell (1, 2, 33);
    showGroup (1, &group);
    settle();
    const auto before = current->copyEditBuf();

    cmd (kSetLastProgram, 2);
    // The base state has to be taken while the slot is called "Restored", since that is the state
    // the undo returns to.
    area().resetUndoHistory();
    nameSlot (group, 2, "Changed");
    currentView().markUndoPoint();
    cmd (kWorkAreaUndo);
    ASSERT_EQ (group.getPatch (2)->editBuf.name, "Restored");

    const auto after = current->copyEditBuf();
    // The counts belong to the pedal's model and must stay the same even when the patch was
    // loaded.
    EXPECT_EQ (after.moduleCount, before.moduleCount);
    EXPECT_EQ (after.paramCount, before.paramCount);
    if (c.loaded)
    {
        EXPECT_EQ (after.name, "Restored");
        EXPECT_TRUE (after.grid == group.getPatch (2)->editBuf.grid);
    }
    else
    {
        EXPECT_TRUE (after == before) << "another model's patch never reaches the pedal";
    }
    // The area holds a pointer to the local group, so it has to let go of it before the group is
    // destroyed at the end of the test.
    showGroup (0, nullptr);
}

INSTANTIATE_TEST_SUITE_P (Groups, UndoIntoThePedal, ::testing::Values (
    UndoCase { "r6_group_on_an_r9", kModelR6, false },
    UndoCase { "r9_group_on_an_r9", kModelR9, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// Applying an R6 snapshot to an R9 group would put patches of another model into it. The refusal
// must come before anything is taken over, so name, path and model flags are all checked.
TEST_F (PatchViewStore, ASnapshotOfAnotherModelOrSizeIsRefused)
{
    startOn ("R9", 1);
    nameSlot (*set, 0, "Kept");
    auto snapshot = std::make_unique<WorkAreaMementoData>();
    snapshot->set = std::make_unique<PatchSet> (kModelR6);
    snapshot->set->filePath = "/elsewhere/other.r6g";
    snapshot->currentIndex = 1;
    // Ownership of the snapshot passes to the area, even though the area refuses to apply it.
    area().setMemento (std::move (snapshot));
    EXPECT_EQ (set->getPatch (0)->editBuf.name, "Kept");
    EXPECT_NE (set->filePath, "/elsewhere/other.r6g");
    EXPECT_EQ (set->getModelFlags(), (juce::uint32) kModelR9);
}
} // namespace tpviews

namespace tpviews
{
// Writes the whole group first and then renames all six slots but writes two of them. The names
// still beginning with "Whole" on the pedal show which slots the range left alone.
TEST_F (PatchViewStore, TheGroupGoesToThePedalWholeOrInARange)
{
    startOn ("R6", 0);
    auto& p = pedal (0);
    for (int i = 0; i < 6; ++i)
        nameSlot (*set, i, "Whole" + juce::String (i));
    currentView().writeSetToDevice();
    EXPECT_TRUE (waitFor ([&] { return p.getPatch (5).name == "Whole5"; }, 20000));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (p.getPatch (i).name, "Whole" + juce::String (i));

    for (int i = 0; i < 6; ++i)
        nameSlot (*set, i, "Range" + juce::String (i));
    // Both ends are included: 2 and 3 write exactly these two slots.
    currentView().writeRangeToDevice (2, 3);
    EXPECT_TRUE (waitFor ([&] { return p.getPatch (3).name == "Range3"; }, 20000));
    // Gives any write beyond the range time to arrive, so that it would be seen in the comparison
    // below.
    settle();
    const char* expected[] = { "Whole0", "Whole1", "Range2", "Range3", "Whole4" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (p.getPatch (i).name, expected[i]) << i;

    // A library group never goes to the pedal.
    showGroup (1, set.get());
    p.getFrameLog().clear();
    currentView().writeSetToDevice();
    EXPECT_TRUE (sentTo (p).isEmpty());
}

// Runs the same steps twice and ends them once with OK and once with Cancel. With Cancel the
// result is -1 although the stepper had already moved the slot.
TEST_F (PatchViewStore, TheDropDialogGivesTheChosenSlotAndApplyAllOrMinusOneWhenCancelled)
{
    startOn ("R6", 1);
    for (const bool cancel : { false, true })
    {
        // The hook operates the dialog when it opens, during the call to askDropTarget. It has to
        // end with OK or Cancel so that the call can return.
        YDialogWindow::setOpenedHook ([cancel] (YDialogWindow& w)
        {
            auto* dialog = dynamic_cast<SP_StoreAs*> (w.getContentComponent());
            ASSERT_NE (dialog, nullptr);
            EXPECT_FALSE (dialog->isApplyAllHidden());
            dialog->buttonClicked (&dialog->getApplyAllToggle());
            dialog->buttonClicked (&dialog->getDownStepper());
            // Both branches are cast to the common base so that the conditional expression has one
            // pointer type.
            dialog->buttonClicked (cancel ? (juce::Button*) &dialog->getCancelButton() : (juce::Button*) &dialog->getOkButton());
        });
        // Starts as false, so a true afterwards can only have come from the toggle in the dialog.
        bool applyAll = false;
        const int slot = currentView().askDropTarget (4, 2, "Dropped", "dropped", applyAll);
        YDialogWindow::setOpenedHook ({});
        if (cancel)
            EXPECT_EQ (slot, -1);
        else
        {
            EXPECT_NE (slot, -1);
            EXPECT_NE (slot, 4);   // the stepper moved it
            EXPECT_TRUE (applyAll);
        }
    }
}

// The second argument decides whether a refusal is explained in a box; the answer itself must not
// depend on it.
TEST_F (PatchViewStore, TheBaseTakesPatchFilesOfCompatibleModelsAndExplainsRefusals)
{
    startOn ("R9", 1);
    struct Case { const char* file; bool taken; int boxes; };
    const Case cases[] = {
        { "a.r9p", true, 0 },
        { "a.txt", false, 1 },
    };
    for (auto& c : cases)
    {
        BoxRecorder boxes;
        // The qualified name calls the base class's version directly and bypasses any override in
        // the test view.
        EXPECT_EQ (currentView().SP_PatchViewBase::isInterestedInFile (c.file, true), c.taken) << c.file;
        EXPECT_EQ (boxes.texts.size(), c.boxes) << c.file;
        // Asks again without the explanation. The comparison is false when both answers agree, so
        // this expects the same answer as above.
        EXPECT_FALSE (currentView().SP_PatchViewBase::isInterestedInFile (c.file, false) != c.taken);
    }
    // The Preset Area of a pedal takes nothing.
    showGroup (0, set.get(), 1);
    // The same file was accepted for the library group above, so the refusal here comes from the
    // kind of group shown.
    EXPECT_FALSE (currentView().SP_PatchViewBase::isInterestedInFile ("a.r9p", false));
}

// The proposal is made from the name passed in, the content from the slot, and the place from the
// chooser. All three differ here, so mixing them up would fail the test.
TEST_F (PatchViewStore, ExportWritesTheChosenFileWithASafeProposal)
{
    startOn ("R6", 1);
    ScratchFolder scratch;
    nameSlot (*set, 2, "Out");
    juce::String proposed;
    FileDialogs::setChooser ([&] (const FileDialogs::Request& r, juce::File& result)
    {
        proposed = r.fileName;
        // Deliberately not the proposed name, to show that the file goes where the user chose.
        result = scratch.folder.getChildFile ("out.r6p");
        return true;
    });
    currentView().exportPatchToFile ("a/../b", 2);
    FileDialogs::setChooser ({});
    // "/" gives one underscore, ".." one more and the second "/" a third, which makes "a___b".
    EXPECT_EQ (proposed, "a___b.r6p");
    PatchData back;
    auto xml = juce::XmlDocument::parse (scratch.folder.getChildFile ("out.r6p"));
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (back.loadSinglePatchXml (xml.get()));
    EXPECT_EQ (back.editBuf.name, "Out");
}
} // namespace tpviews

namespace tpviews
{
// The boxes of the store and file failures, in both languages (build/screenshots/views_box_*).
TEST_F (PatchViewStore, TheFailureBoxesShowTheirWholeTexts)
{
    const char* const keys[] = { "Error/StorePatchNoAnswer", "Error/StorePatchFailed", "Error/WriteFileFailed" };
    juce::StringArray english;
    // The area is started anew for each language and stopped at the end of the pass, so its
    // components are built with that language in place.
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        startArea ({});
        const bool inEnglish = juce::String (locale) == "C";
        const juce::String tag (inEnglish ? "en" : "jp");
        for (auto* key : keys)
        {
            SCOPED_TRACE (juce::String (key) + " " + tag);
            const auto shown = text (key);
            EXPECT_TRUE (shown.isNotEmpty());
            if (inEnglish)
                english.add (shown);
            else
                EXPECT_NE (shown, english[(int) (&key - keys)]) << "the Japanese text is its own";

            int boxes = 0;
            // Checks the box and writes its picture, then closes it so that showMessage can
            // return. For "Error/StorePatchFailed" in English the picture is named
            // views_box_StorePatchFailed_en.
            YDialog::setOpenedHook ([&] (YDialog& box)
            {
                ++boxes;
                expectWholeTextAndWriteShot (box, shown, "views_box_" + juce::String (key).fromLastOccurrenceOf ("/", false, false) + "_" + tag);
                YDialog::closeCurrent();
            });
            YDialog::showMessage (shown);
            YDialog::setOpenedHook ({});
            // Also catches a box that did not open, in which case the checks inside the hook would
            // not have run.
            EXPECT_EQ (boxes, 1);
        }
        stopArea();
    }
}
} // namespace tpviews

namespace tpviews
{
// The Preset Area stores into the User Area group the tree hands out (`kGetUserAreaPatchSet`); without one
// nothing is sent or changed.
TEST_F (PatchViewStore, APresetAreaStoreWithoutAUserAreaGroupSendsNothing)
{
    startOn ("R6", 0);
    // The tree holds no User Area of the pedal (its node is gone).
    auto& tree = main->getTree();
    // The store looks for its target group in the tree. Removing the device's node leaves it
    // without one, although the pedal is still connected and current.
    tree.getMachineManager().removeNodeOfDevice (tree.getRootItem(), manager().getCurrent()->getId());
    showGroup (0, set.get(), 1);
    settle();
    pedal (0).getFrameLog().clear();
    const auto before = *set->getPatch (2);
    // A value other than the slot 2 of the store, to show that a failed store leaves the last
    // program alone.
    cmd (kSetLastProgram, 7);
    // The failure has to be noticed before anything is sent: the result is 1, and both the pedal's
    // log and the shown slot stay untouched.
    EXPECT_EQ (currentView().storeToSlot (2, "abc", false, false), 1);
    EXPECT_TRUE (sentTo (pedal (0)).isEmpty());
    EXPECT_TRUE (*set->getPatch (2) == before);
    EXPECT_EQ (cmd (kGetLastProgram), 7);
}
} // namespace tpviews
