// What goes from the tree into a connected pedal's User Area: a paste, a dropped group (asked
// first, checked against the firmware), a failed restore that keeps a cut file, stored patches
// written as one range to their own pedal, and files from the desktop onto the pedal.
#include "LibraryTreeDropFixture.h"

#include "../core_controller/CommandsFixture.h"
#include "base/ControllerCommands.h"
#include "core/SysExMessages.h"
#include "guiservices/UiMessages.h"
#include "library/PatchCopy.h"

namespace tptree
{
namespace
{
class LibraryTreeUserArea : public LibraryTreeDropFixture
{
protected:
    /** The library, the pedal's node opened and its areas read. */
    void startWithPedal (const char* model = "R6")
    {
        // The pedal's firmware limits decide what its memory takes.
        copyBuiltModelFiles ({ "MaxTypeNoPerVersion.xml" });
        startOnLibrary ({ model });
        auto* node = deviceNode();
        ASSERT_NE (node, nullptr);
        press (node);
        ASSERT_TRUE (waitFor ([this] { return userArea() != nullptr; }, 10000));
        drain();
        pedal (0).getFrameLog().clear();
        recorder.clear();
    }

    SP_TreeItem* deviceNode()
    {
        for (int i = 0; i < tree().getRootItem()->getNumSubItems(); ++i)
            if (auto* node = dynamic_cast<SP_TreeItem*> (tree().getRootItem()->getSubItem (i)))
                if (node->getKind() == SP_TreeItem::kDeviceNode)
                    return node;
        return nullptr;
    }

    SP_TreeItem* userArea()
    {
        auto* node = deviceNode();
        for (int i = 0; node != nullptr && i < node->getNumSubItems(); ++i)
            if (auto* area = dynamic_cast<SP_TreeItem*> (node->getSubItem (i)))
                if (area->getKind() == SP_TreeItem::kUserArea)
                    return area;
        return nullptr;
    }

    /** The patch dumps written to the pedal since the log was cleared, by slot. */
    juce::Array<int> slotsWritten()
    {
        juce::Array<int> slots;
        const int id = pedal (0).getModelId();
        for (int slot = 0; slot < 100; ++slot)
        {
            const auto dump = tpcontroller::frameLine (makePatchDumpFrame (id, slot, pedal (0).getPatch (slot)));
            if (sentTo (pedal (0)).contains (dump))
                slots.add (slot);
        }
        return slots;
    }

    juce::String pedalName (int slot)   { return pedal (0).getPatch (slot).name.trimEnd(); }

    /** As beginDrag, with the pedal's answer to the press awaited before the pull: the choice of
        an area sends the pedal a patch change, which it reports back, and a patch change of the
        pedal ends a drag. A hand takes longer than the pedal's answer before it drags; the
        second press, on the chosen item, sends nothing. */
    void beginDragOnceThePedalAnswered (SP_TreeItem* from)
    {
        ASSERT_NE (from, nullptr);
        const auto path = from->getPath();
        press (from);
        settleKeepingLogs();
        beginDrag (SectionPatchTree::findItemByPath (tree().getRootItem(), path));
    }
};
} // namespace

TEST_F (LibraryTreeUserArea, APasteIntoTheUserAreaSendsTheGroupToThePedalAndKeepsTheSelection)
{
    startWithPedal();
    press (item ("A/Solo.r6a"));
    tree().performCommand (item ("A/Live.r6a"), 2002, 1);
    pedal (0).getFrameLog().clear();
    const auto selected = tree().getSelectedItem()->getPath();

    tree().performCommand (userArea(), 2003, 1);
    EXPECT_TRUE (waitFor ([this] { return pedalName (99) == "Live99"; }, 10000));
    EXPECT_EQ (pedalName (0), juce::String ("Live00"));
    EXPECT_EQ (slotsWritten().size(), 100);
    EXPECT_EQ (tree().getSelectedItem()->getPath(), selected);
    // A copy leaves its source where it is.
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
}

TEST_F (LibraryTreeUserArea, AFailedRestoreKeepsTheCutFile)
{
    startWithPedal();
    timeouts->transferIdentityMs = 300;
    timeouts->transferPatchCountMs = 300;
    timeouts->transferBeginWriteMs = 300;
    timeouts->transferPatchMs = 80;
    timeouts->transferEndWriteMs = 300;
    tree().performCommand (item ("A/Live.r6a"), 2009, 1);
    EmulatorFault fault;
    fault.kind = EmulatorFault::Kind::silence;
    fault.count = EmulatorFault::always;
    pedal (0).addFault (fault);

    BoxRecorder boxes;
    tree().performCommand (userArea(), 2003, 1);
    drain();
    pedal (0).clearFaults();
    // The pedal answered nothing, not even the read that followed: the area says it keeps its
    // patches.
    EXPECT_EQ (boxes.texts, juce::StringArray (LocalizeManager::getInstance()->getString ("Dialog/RestoreFailed_AreaAsWritten")));
    EXPECT_TRUE (library.getChildFile ("A/Live.r6a").existsAsFile());
    EXPECT_NE (item ("A/Live.r6a"), nullptr);
}

TEST_F (LibraryTreeUserArea, AGroupDroppedOnTheUserAreaIsAskedForAndCheckedFirst)
{
    startWithPedal();
    struct Step { int answer; bool sent; };
    for (const auto& s : { Step { 0, false }, Step { 1, true } })
    {
        SCOPED_TRACE (s.answer);
        dialogs->dialogTypes.clear();
        dialogs->dialogAnswer = s.answer;
        pedal (0).getFrameLog().clear();
        beginDragOnceThePedalAnswered (item ("C/Keep.r6a"));
        dragTo (rowOf (userArea()));
        EXPECT_TRUE (userArea()->hasDropHighlight());
        release();
        EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 7 });
        if (s.sent)
            EXPECT_TRUE (waitFor ([this] { return pedalName (99) == "Keep99"; }, 10000));
        else
            EXPECT_TRUE (slotsWritten().isEmpty());
        // A drop onto a User Area copies; the group stays in the library.
        EXPECT_TRUE (library.getChildFile ("C/Keep.r6a").existsAsFile());
    }
}

TEST_F (LibraryTreeUserArea, StoredPatchesGoToTheirPedalAsOneRange)
{
    startWithPedal();
    press (item ("A/Live.r6a"));
    StoreAnswer answer (true, 20);
    tree().storeDroppedPatches ({ 7, 5, 6 }, rowOf (userArea()).y);
    drain();
    ASSERT_EQ (answer.shown, 1);
    EXPECT_TRUE (waitFor ([this] { return pedalName (22) == "Live07"; }, 10000));
    EXPECT_EQ (pedalName (20), juce::String ("Live05"));
    EXPECT_EQ (pedalName (21), juce::String ("Live06"));
    EXPECT_EQ (slotsWritten(), (juce::Array<int> { 20, 21, 22 }));
    // The area is what the views show now.
    EXPECT_EQ (shown().set, userArea()->getPatchSet());
    EXPECT_EQ (shown().kind, PatchInfoFromTree::kPedalArea);
}

TEST_F (LibraryTreeUserArea, TwoGroupFilesOrAGroupAndAPatchOnTheUserAreaDoNothing)
{
    startWithPedal();
    BoxRecorder boxes;
    ScratchFolder desktop;
    const auto one = libtest::writeGroupFile (desktop.folder, "One.r6a", kModelR6, "One");
    const auto two = libtest::writeGroupFile (desktop.folder, "Two.r6a", kModelR6, "Two");
    const auto patch = patchFile (desktop.folder, kModelR6, "Lead");
    for (const auto& files : { juce::StringArray { one.getFullPathName(), two.getFullPathName() },
                               juce::StringArray { one.getFullPathName(), patch.getFullPathName() } })
    {
        dialogs->dialogTypes.clear();
        tree().filesDropped (files, 40, rowOf (userArea()).y);
        drain();
        EXPECT_TRUE (dialogs->dialogTypes.empty());
        EXPECT_TRUE (boxes.texts.isEmpty());
        EXPECT_TRUE (slotsWritten().isEmpty());
    }
}

TEST_F (LibraryTreeUserArea, PatchFilesOnThePedalsNodeGoIntoItsUserAreaAsOneRange)
{
    startWithPedal();
    ScratchFolder desktop;
    juce::StringArray files;
    for (auto* name : { "One", "Two" })
        files.add (patchFile (desktop.folder, kModelR6, name).getFullPathName());
    StoreAnswer answer (true, 30);

    tree().filesDropped (files, 40, rowOf (deviceNode()).y);
    drain();
    ASSERT_EQ (answer.shown, 1);
    EXPECT_TRUE (waitFor ([this] { return pedalName (31) == "Two"; }, 10000));
    EXPECT_EQ (pedalName (30), juce::String ("One"));
    EXPECT_EQ (slotsWritten(), (juce::Array<int> { 30, 31 }));
}
} // namespace tptree

namespace tptree
{
TEST_F (LibraryTreeUserArea, AGroupThePedalsFirmwareCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    startWithPedal();
    {
        auto* keep = item ("C/Keep.r6a")->getPatchSet();
        keep->getPatch (4)->editBuf.setCellLocked (2, 1, 999);
        ASSERT_TRUE (keep->saveFile (juce::File (keep->filePath)).wasOk());
    }
    const auto before = pedalName (4);
    dialogs->dialogAnswer = 1;

    // Dropped, and pasted after a cut: refused both times, the file kept.
    beginDragOnceThePedalAnswered (item ("C/Keep.r6a"));
    dragTo (rowOf (userArea()));
    release();
    tree().performCommand (item ("C/Keep.r6a"), 2009, 1);
    tree().performCommand (userArea(), 2003, 1);
    drain();

    EXPECT_EQ (dialogs->groupErrors, 2);
    EXPECT_TRUE (slotsWritten().isEmpty());
    EXPECT_EQ (pedalName (4), before);
    EXPECT_TRUE (library.getChildFile ("C/Keep.r6a").existsAsFile());
}
} // namespace tptree

namespace tptree
{
TEST_F (LibraryTreeUserArea, AGroupFileThatDoesNotLoadLeavesTheUserAreaAsItWas)
{
    startWithPedal();
    BoxRecorder boxes;
    ScratchFolder desktop;
    const auto broken = libtest::writeTextFile (desktop.folder.getChildFile ("Broken.r6a"), "<PatchSet><Patch");
    auto* set = userArea()->getPatchSet();
    ASSERT_NE (set, nullptr);
    const auto nameBefore = set->name;
    const auto firstBefore = set->getPatch (0)->editBuf.name;

    tree().importGroupFileIntoUserArea (broken.getFullPathName(), userArea());
    drain();
    EXPECT_EQ (boxes.texts, juce::StringArray (LocalizeManager::getInstance()->getString ("Error/ImportErrorPatchGroup")));
    EXPECT_EQ (userArea()->getPatchSet()->name, nameBefore);
    EXPECT_EQ (userArea()->getPatchSet()->getPatch (0)->editBuf.name, firstBefore);
    EXPECT_TRUE (slotsWritten().isEmpty());
}
} // namespace tptree

namespace tptree
{
TEST_F (LibraryTreeUserArea, WhileAnR4PedalIsInItsGlobalModeNothingOfItsFamilyIsDroppedOnIt)
{
    startWithPedal ("R4Ko");
    BoxRecorder boxes;
    dialogs->dialogAnswer = 1;
    auto* preset = deviceNode()->getSubItem (1);
    ASSERT_NE (dynamic_cast<SP_TreeItem*> (preset), nullptr);
    ASSERT_EQ (static_cast<SP_TreeItem*> (preset)->getKind(), (int) SP_TreeItem::kPresetArea);
    const auto presetPath = static_cast<SP_TreeItem*> (preset)->getPath();
    const auto lastPreset = pedal (0).getPatch (99, EmulatedPedal::presetArea).name.trimEnd();
    const auto before = pedalName (99);
    ASSERT_NE (before, lastPreset);

    // The pedal tells the program its mode word, with or without the global mode's bit.
    const auto setGlobalMode = [this] (bool on)
    {
        pedal (0).setModeWord (on ? SysEx::kModeBit1000 : 0u);
        cmd (kRequestModeWord);
        return waitFor ([this, on] { return (cmd (kModeBit1000) == 1) == on; });
    };
    // The pedal's Preset Area dragged onto its User Area, as a user copies one area onto the
    // other.
    const auto dropPresetOnUserArea = [&]
    {
        beginDragOnceThePedalAnswered (SectionPatchTree::findItemByPath (tree().getRootItem(), presetPath));
        dragTo (rowOf (userArea()));
        EXPECT_TRUE (userArea()->hasDropHighlight());
        release();
    };

    ASSERT_TRUE (setGlobalMode (true));
    dropPresetOnUserArea();
    EXPECT_EQ (boxes.texts, juce::StringArray (UiMessages::Texts::globalMode ("R4Ko")));
    EXPECT_TRUE (dialogs->dialogTypes.empty()) << "the overwrite question comes after the refusal";
    EXPECT_TRUE (slotsWritten().isEmpty());
    EXPECT_EQ (pedalName (99), before);

    // Out of the global mode the same drop asks and goes to the pedal.
    boxes.texts.clear();
    ASSERT_TRUE (setGlobalMode (false));
    dropPresetOnUserArea();
    EXPECT_TRUE (boxes.texts.isEmpty()) << boxes.texts.joinIntoString (" | ");
    EXPECT_EQ (dialogs->dialogTypes, std::vector<int> { 7 });
    EXPECT_TRUE (waitFor ([&] { return pedalName (99) == lastPreset; }, 10000));
}
} // namespace tptree


namespace tptree
{
// Dropped between two groups of the library, the pedal's area is kept there as a group of its
// own, named as when it is dropped onto the folder: never after the Temporary file it was read
// into.
TEST_F (LibraryTreeUserArea, TheUserAreaDroppedBetweenTwoGroupsIsKeptAsUserArea001)
{
    startWithPedal();
    const auto lastOnThePedal = pedalName (99);
    beginDragOnceThePedalAnswered (userArea());
    dragTo (rowOf (item ("A/Live.r6a"), 18));
    ASSERT_EQ (tree().getInsertTargetItem(), item ("A/Live.r6a"));
    release();

    const auto kept = library.getChildFile ("A/User Area 001.r6a");
    ASSERT_TRUE (kept.existsAsFile());
    EXPECT_EQ (labelsBelow (item ("A")), juce::String ("[R6]Live, [R6]User Area 001, [R6]Solo"));
    EXPECT_EQ (nameInFile (kept, kModelR6, 99), lastOnThePedal);
    EXPECT_EQ (library.getChildFile ("A").getNumberOfChildFiles (juce::File::findFiles, "User Patch*"), 0);
    // The area stays the pedal's.
    EXPECT_NE (userArea(), nullptr);
}
} // namespace tptree

// A group written into the User Area whose transfer stops part way: afterwards the area, its list
// and its Temporary file hold what the pedal holds, and a box says so.
namespace tptree
{
namespace
{
struct RestoreFailureCase
{
    const char* name;
    EmulatorFault fault;
    bool dropFromDesktop;    ///< the group comes as a file from the desktop, not pasted
    const char* boxKey;      ///< the box the tree shows after the restore's own failure box
};
void PrintTo (const RestoreFailureCase& c, std::ostream* os)   { *os << c.name; }

/** An R9's User Area read, with the transfer's waits short. */
class R9UserArea : public LibraryTreeUserArea
{
protected:
    /** The library and an R9's User Area read, with the transfer's waits short. */
    void startWithR9()
    {
        startWithPedal ("R9");
        timeouts->transferIdentityMs = 300;
        timeouts->transferPatchCountMs = 300;
        timeouts->transferBeginWriteMs = 300;
        timeouts->transferPatchMs = 40;
        timeouts->transferEndWriteMs = 300;
    }

    /** The slots whose grid or name differ between the group and the pedal's User Area, "3 4 5". */
    juce::String slotsUnlikeThePedal (const PatchSet& set)
    {
        juce::StringArray unlike;
        for (int slot = 0; slot < set.getCount(); ++slot)
        {
            const auto held = pedal (0).getPatch (slot);
            const auto& shown = set.getPatch (slot)->editBuf;
            bool same = shown.name.trimEnd() == held.name.trimEnd();
            for (int m = 0; same && m < EditBuf::gridSize; ++m)
                for (int p = 0; same && p < EditBuf::gridSize; ++p)
                    same = shown.grid[m][p] == held.grid[m][p];
            if (! same)
                unlike.add (juce::String (slot));
        }
        return unlike.joinIntoString (" ");
    }

    /** After a transfer that stopped part way: the area of the key and its file hold what the
        pedal holds, the transfer's failure was shown once and then the box of `boxKey`. */
    void expectTheAreaAsThePedalHoldsIt (const juce::String& areaKey, const juce::File& fileOfArea,
                                        const BoxRecorder& boxes, const char* boxKey)
    {
        auto* area = SectionPatchTree::findItemByPath (tree().getRootItem(), areaKey);
        ASSERT_NE (area, nullptr);
        ASSERT_NE (area->getPatchSet(), nullptr);
        EXPECT_EQ (slotsUnlikeThePedal (*area->getPatchSet()), juce::String());
        PatchSet inFile (kModelR9);
        ASSERT_TRUE (inFile.loadFile (fileOfArea.getFullPathName()));
        EXPECT_EQ (slotsUnlikeThePedal (inFile), juce::String());

        EXPECT_EQ (dialogs->getTransferErrors().size(), 1u);
        ASSERT_FALSE (boxes.texts.isEmpty());
        EXPECT_EQ (boxes.texts[boxes.texts.size() - 1], LocalizeManager::getInstance()->getString (boxKey));
    }
};

class LibraryTreeRestoreFailure : public R9UserArea,
                                  public ::testing::WithParamInterface<RestoreFailureCase> {};
} // namespace

TEST_P (LibraryTreeRestoreFailure, TheAreaShowsWhatThePedalHolds)
{
    const auto& c = GetParam();
    startWithR9();
    auto* area = userArea();
    ASSERT_NE (area, nullptr);
    const auto areaKey = area->getPath();
    const auto fileOfArea = juce::File (area->getPatchSet()->filePath);
    ASSERT_TRUE (fileOfArea.existsAsFile());
    const auto nineFile = library.getChildFile ("Nine.r9a");

    BoxRecorder boxes;
    pedal (0).addFault (c.fault);
    if (c.dropFromDesktop)
    {
        dialogs->dialogAnswer = 1;   // the overwrite of the User Area is confirmed
        tree().filesDropped (juce::StringArray (nineFile.getFullPathName()), 40, rowOf (userArea()).y);
    }
    else
    {
        tree().performCommand (item ("Nine.r9a"), 2002, 1);
        tree().performCommand (userArea(), 2003, 1);
    }
    drain();
    pedal (0).clearFaults();
    pedal (0).waitUntilIdle (2000);

    // The pedal took part of the group only.
    PatchSet nine (kModelR9);
    ASSERT_TRUE (nine.loadFile (nineFile.getFullPathName()));
    ASSERT_TRUE (slotsUnlikeThePedal (nine).isNotEmpty());

    // The restore's failure was shown, then what the area shows now.
    expectTheAreaAsThePedalHoldsIt (areaKey, fileOfArea, boxes, c.boxKey);
}

INSTANTIATE_TEST_SUITE_P (Faults, LibraryTreeRestoreFailure, ::testing::Values (
    RestoreFailureCase { "error_status_from_the_60th_write",
                         EmulatorFault::errorStatus (SysEx::kPatchDump, 1, EmulatorFault::always).fromNth (60), false,
                         "Dialog/RestoreFailed_AreaReadAgain" },
    RestoreFailureCase { "silence_from_the_70th_write",
                         EmulatorFault::silence (SysEx::kPatchDump, EmulatorFault::always).fromNth (70), false,
                         "Dialog/RestoreFailed_AreaReadAgain" },
    RestoreFailureCase { "silence_on_begin", EmulatorFault::silence (SysEx::kBeginWrite, EmulatorFault::always), false,
                         "Dialog/RestoreFailed_AreaReadAgain" },
    RestoreFailureCase { "unplugged_at_the_100th_write", EmulatorFault::unplug (SysEx::kPatchDump).fromNth (100), false,
                         "Dialog/RestoreFailed_AreaAsWritten" },
    RestoreFailureCase { "desktop_file_error_status_from_the_60th_write",
                         EmulatorFault::errorStatus (SysEx::kPatchDump, 1, EmulatorFault::always).fromNth (60), true,
                         "Dialog/RestoreFailed_AreaReadAgain" },
    RestoreFailureCase { "desktop_file_unplugged_at_the_100th_write",
                         EmulatorFault::unplug (SysEx::kPatchDump).fromNth (100), true,
                         "Dialog/RestoreFailed_AreaAsWritten" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree

// The other roads by which changed slots go to the User Area (a view's write of a range, the
// views' undo of the whole group, patches stored from the tree): a write that stops part way
// leaves the area, its list and its Temporary file as the pedal holds them, as a restore does.
namespace tptree
{
namespace
{
enum class AreaRoad { viewRange, viewUndo, treeStore };

struct PartWriteCase
{
    const char* name;
    AreaRoad road;
    EmulatorFault fault;
    const char* boxKey;
};
void PrintTo (const PartWriteCase& c, std::ostream* os)   { *os << c.name; }

class LibraryTreePartWrite : public R9UserArea
{
protected:
    /** The group with slots 50 to 149 made the Nine group's first 100 patches. */
    void placeNine (PatchSet& set)
    {
        PatchSet nine (kModelR9);
        ASSERT_TRUE (nine.loadFile (library.getChildFile ("Nine.r9a").getFullPathName()));
        for (int i = 0; i < 100; ++i)
            copyPatchInto (*controller, *set.getPatch (50 + i), *nine.getPatch (i));
    }

    /** Slots 50 to 149 of the shown User Area become the Nine group's first 100 patches, and go
        to the pedal by the case's road. */
    void writeByRoad (AreaRoad road)
    {
        if (road == AreaRoad::treeStore)
        {
            press (item ("Nine.r9a"));
            StoreAnswer answer (true, 50);
            juce::Array<int> all;
            for (int i = 0; i < 100; ++i)
                all.add (i);
            tree().storeDroppedPatches (all, rowOf (userArea()).y);
            drain();
            ASSERT_EQ (answer.shown, 1);
            return;
        }

        press (userArea());
        ASSERT_EQ (shown().set, userArea()->getPatchSet());
        auto& set = *userArea()->getPatchSet();
        area().resetUndoHistory();
        currentView().markUndoPoint();
        auto before = currentView().keepAreaBeforeChange();
        ASSERT_NE (before, nullptr);
        placeNine (set);
        if (road == AreaRoad::viewRange)
        {
            currentView().writeRangeToDevice (50, 149, before.get());
            return;
        }

        // The changed group goes to the pedal whole, then an undo takes it back to what it was.
        currentView().markUndoPoint();
        ASSERT_TRUE (area().canUndo());
        currentView().writeSetToDevice (before.get());
        drain();
        ASSERT_EQ (slotsUnlikeThePedal (set), juce::String());
        pedal (0).addFault (pendingFault);
        area().undo();
    }

    EmulatorFault pendingFault;
};

class LibraryTreePartWriteCases : public LibraryTreePartWrite,
                                  public ::testing::WithParamInterface<PartWriteCase> {};
} // namespace

TEST_P (LibraryTreePartWriteCases, TheAreaShowsWhatThePedalHolds)
{
    const auto& c = GetParam();
    startWithR9();
    ASSERT_NE (userArea(), nullptr);
    const auto areaKey = userArea()->getPath();
    const auto fileOfArea = juce::File (userArea()->getPatchSet()->filePath);
    const auto asRead = *userArea()->getPatchSet();

    BoxRecorder boxes;
    if (c.road == AreaRoad::viewUndo)
        pendingFault = c.fault;
    else
        pedal (0).addFault (c.fault);
    writeByRoad (c.road);
    drain();
    pedal (0).clearFaults();
    pedal (0).waitUntilIdle (2000);

    // The pedal took part of the change only: the undo goes back to the area as read.
    auto wanted = asRead;
    if (c.road != AreaRoad::viewUndo)
        placeNine (wanted);
    ASSERT_TRUE (slotsUnlikeThePedal (wanted).isNotEmpty());
    expectTheAreaAsThePedalHoldsIt (areaKey, fileOfArea, boxes, c.boxKey);
}

INSTANTIATE_TEST_SUITE_P (Faults, LibraryTreePartWriteCases, ::testing::Values (
    PartWriteCase { "view_range_error_status_from_the_30th_write", AreaRoad::viewRange,
                    EmulatorFault::errorStatus (SysEx::kPatchDump, 1, EmulatorFault::always).fromNth (30),
                    "Dialog/RestoreFailed_AreaReadAgain" },
    PartWriteCase { "view_range_unplugged_at_the_40th_write", AreaRoad::viewRange,
                    EmulatorFault::unplug (SysEx::kPatchDump).fromNth (40), "Dialog/RestoreFailed_AreaAsWritten" },
    PartWriteCase { "view_undo_silence_from_the_70th_write", AreaRoad::viewUndo,
                    EmulatorFault::silence (SysEx::kPatchDump, EmulatorFault::always).fromNth (70),
                    "Dialog/RestoreFailed_AreaReadAgain" },
    PartWriteCase { "view_undo_unplugged_at_the_100th_write", AreaRoad::viewUndo,
                    EmulatorFault::unplug (SysEx::kPatchDump).fromNth (100), "Dialog/RestoreFailed_AreaAsWritten" },
    PartWriteCase { "tree_store_error_status_from_the_30th_write", AreaRoad::treeStore,
                    EmulatorFault::errorStatus (SysEx::kPatchDump, 1, EmulatorFault::always).fromNth (30),
                    "Dialog/RestoreFailed_AreaReadAgain" },
    PartWriteCase { "tree_store_unplugged_at_the_40th_write", AreaRoad::treeStore,
                    EmulatorFault::unplug (SysEx::kPatchDump).fromNth (40), "Dialog/RestoreFailed_AreaAsWritten" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace tptree
