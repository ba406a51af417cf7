// The pedals in the library tree: their nodes and areas, the reading of the areas, the pedals'
// events, the device-list updates and notifications, and the copies that go to a pedal.
#include "LibraryTreeFixture.h"

#include "../core_controller/CommandsFixture.h"

#include "base/ControllerCommands.h"
#include "core/MidiMain.h"
#include "core/SysExMessages.h"
#include "editor/SP_StoreAs.h"
#include "library/SP_TreeItemMachine.h"
#include "library/SP_TreeItemTemporary.h"

namespace tptree
{
namespace
{
class LibraryTreeDevices : public LibraryTreeFixture
{
protected:
    SectionPatchTree_MachineManager& nodes()     { return tree().getMachineManager(); }

    SectionPatchTree_Machine* nodeOf (EmulatedPedal& p)
    {
        auto* entry = entryOf (p);
        return entry != nullptr ? nodes().findNodeOfDevice (entry->getId()) : nullptr;
    }

    PatchSet* userAreaOf (EmulatedPedal& p)
    {
        auto* node = nodeOf (p);
        return node != nullptr && node->getUserAreaItem() != nullptr ? node->getUserAreaItem()->getPatchSet() : nullptr;
    }

    /** The files lying directly in the Temporary folder, sorted. */
    static juce::StringArray temporaryFiles()
    {
        juce::StringArray names;
        for (auto& f : AppPaths::getTemporaryFolder (true).findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    /** The event as the MIDI input thread hands it to the main component. */
    void receive (const MidiRecvEv& event)
    {
        onOtherThread ([&] { main->handleMidiEvent (event); });
    }

    /** The current pedal's edit buffer name. */
    void setEditBufName (const juce::String& name)
    {
        auto* buffer = manager().getCurrent()->getEditBuf();
        const juce::ScopedLock hold (buffer->lock);
        buffer->name = name;
    }

    static juce::String nameOnDisk (PatchSet& set, int slot)
    {
        PatchSet onDisk (set.getModelFlags());
        return onDisk.loadFile (set.filePath) ? onDisk.getPatch (slot)->editBuf.name.trimEnd() : juce::String ("<unread>");
    }
};

struct AreaCase
{
    const char* model;
    bool presetArea;
    int icon;
};
void PrintTo (const AreaCase& c, std::ostream* os) { *os << c.model; }

class LibraryTreeDeviceAreas : public LibraryTreeDevices,
                               public ::testing::WithParamInterface<AreaCase> {};
} // namespace

//==============================================================================
// Nodes and their areas.

TEST_P (LibraryTreeDeviceAreas, TheNodeReadsItsAreasIntoTemporaryFilesStampedWithTheFirmware)
{
    const auto c = GetParam();
    startTree ({ c.model });
    auto* node = nodeOf (pedal (0));
    ASSERT_NE (node, nullptr);
    auto* entry = entryOf (pedal (0));

    EXPECT_EQ (node->getPath(), "TREE_MACHINE_" + juce::String (entry->getId()));
    EXPECT_EQ (node->getName(), entry->getName());
    EXPECT_TRUE (node->isOpen());
    EXPECT_TRUE (node->getIcon().isValid());
    EXPECT_TRUE (node->getIcon() == tree().getItemIcons()[c.icon]);
    EXPECT_EQ (node->hasPresetArea(), c.presetArea);
    ASSERT_EQ (node->getNumSubItems(), c.presetArea ? 2 : 1);

    const auto flags = (juce::uint32) entry->getModelFlags();
    const auto ext = "." + groupExtension (flags);
    juce::String firmware;
    cmd (kGetDeviceFirmwareById, entry->getId(), 0, 0, &firmware);
    EXPECT_TRUE (firmware.isNotEmpty());

    auto* user = node->getUserAreaItem();
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (user->getKind(), (int) SP_TreeItem::kUserArea);
    EXPECT_EQ (user->owningNode, node);
    ASSERT_NE (user->getPatchSet(), nullptr);
    EXPECT_EQ (user->getPath(), AppPaths::getTemporaryFolder (false).getChildFile ("User Patch 001" + ext).getFullPathName());
    EXPECT_EQ (user->getPatchSet()->name, "User Patch");
    EXPECT_TRUE (user->isWritable());
    EXPECT_EQ (user->getPatchSet()->getPatch (0)->version, firmware);

    // The pedal's own patch 7 is what the group holds.
    EXPECT_EQ (user->getPatchSet()->getPatch (7)->editBuf.name.trimEnd(), pedal (0).getPatch (7).name.trimEnd());

    auto* preset = node->getPresetAreaItem();
    EXPECT_EQ (preset != nullptr, c.presetArea);
    if (preset != nullptr)
    {
        EXPECT_EQ (preset->getKind(), (int) SP_TreeItem::kPresetArea);
        EXPECT_EQ (preset->getPath(), AppPaths::getTemporaryFolder (false).getChildFile ("Preset Patch 001" + ext).getFullPathName());
        EXPECT_TRUE (preset->getPatchSet()->isPresetArea());
        EXPECT_FALSE (preset->isWritable());
        EXPECT_FALSE (preset->acceptsPatches());
        preset->buildPopupMenu();
        for (int id : SP_TreeItem::kPopupIds)
            EXPECT_EQ (preset->isPopupIdEnabled (id), id == 2002 || id == 2006) << id;
    }

    // At start the views show the pedal's area.
    EXPECT_EQ (shown().set, user->getPatchSet());
    EXPECT_EQ (shown().kind, (int) PatchInfoFromTree::kPedalArea);
}

INSTANTIATE_TEST_SUITE_P (Models, LibraryTreeDeviceAreas, ::testing::Values (
    AreaCase { "R4Ko", true, 3 },
    AreaCase { "R6", false, 7 },
    AreaCase { "L6", false, 8 },
    AreaCase { "R9", false, 9 },
    AreaCase { "R6v2", false, 10 }),
    [] (const auto& info) { return std::string (info.param.model); });

TEST_F (LibraryTreeDevices, EveryPedalHasItsNodeInConnectionOrderBeforeThePcRoot)
{
    startTree ({ "R4Ko", "R6", "R9", "R6" });
    auto* root = tree().getRootItem();
    ASSERT_EQ (nodes().getNumNodes(), 4);

    juce::StringArray labels, keys;
    for (int i = 0; i < nodes().getNumNodes(); ++i)
    {
        auto* node = nodes().getNode (i);
        EXPECT_EQ (root->getSubItem (i), node) << i;
        labels.add (node->getName());
        keys.add (node->getPath());

        // A node offers eject alone, while its model is connected.
        node->buildPopupMenu();
        for (int id : SP_TreeItem::kPopupIds)
            EXPECT_EQ (node->isPopupIdEnabled (id), id == 1001) << id;
    }
    EXPECT_EQ (root->getSubItem (4), tree().getPCRoot());

    // The two R6 have names and keys of their own.
    auto unique = labels;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 4) << labels.joinIntoString (", ").toStdString();
    auto uniqueKeys = keys;
    uniqueKeys.removeDuplicates (false);
    EXPECT_EQ (uniqueKeys.size(), 4);

    // Their Temporary files are two as well.
    EXPECT_NE (userAreaOf (pedal (1))->filePath, userAreaOf (pedal (3))->filePath);

    // The first node's pedal is the current one after the start.
    EXPECT_EQ (nodes().getCurrentNode(), nodes().getNode (0));
    EXPECT_EQ (manager().getCurrent()->getId(), nodes().getNode (0)->getDeviceId());
}

TEST_F (LibraryTreeDevices, AReadAgainMakesTheNextNumberedFileAndTheStartClearsTheLooseFilesOnly)
{
    startTree ({ "R6" });
    PatchSet* second = nullptr;
    ASSERT_TRUE (tree().readDeviceArea (second, {}, 0, true));
    std::unique_ptr<PatchSet> owned (second);
    EXPECT_EQ (temporaryFiles(), juce::StringArray ({ "User Patch 001.r6a", "User Patch 002.r6a" }));

    // What the next start clears: the loose files, never a subfolder nor the command line's file.
    auto folder = AppPaths::getTemporaryFolder (true);
    auto kept = folder.getChildFile ("Opened.r6a");
    ASSERT_TRUE (kept.replaceWithText ("x"));
    auto inConverted = AppPaths::getConvertedFolder (true).getChildFile ("Converted 001.r6a");
    ASSERT_TRUE (inConverted.replaceWithText ("x"));
    clearTemporaryFolder (kept.getFullPathName());
    EXPECT_EQ (temporaryFiles(), juce::StringArray ({ "Opened.r6a" }));
    EXPECT_TRUE (inConverted.existsAsFile());
}

TEST_F (LibraryTreeDevices, AReadThatFailsLeavesNoAreaAndTheNextUpdateClosesThePedal)
{
    // Every patch request goes unanswered.
    timeouts->transferPatchMs = 20;
    addPedal ("R6")->addFault (EmulatorFault::silence (0x09, EmulatorFault::always));
    writeShownModels();
    startArea ({});
    main->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    main->setVisible (true);
    settle();

    // The read has failed: the node stands without areas; the update it posted folded the
    // editor and closed the pedal, which took its node.
    EXPECT_EQ (tree().getUserAreaPatchSet(), nullptr);
    EXPECT_EQ (manager().getCurrent(), nullptr);
    EXPECT_FALSE (nodes().hasNodes());
    EXPECT_EQ (shown().set, nullptr);
    EXPECT_TRUE (temporaryFiles().isEmpty()) << temporaryFiles().joinIntoString (", ");
}

TEST_F (LibraryTreeDevices, APresetAreaThatIsNotReadKeepsTheUserAreaReadBeforeIt)
{
    startTree ({ "R4Ko" });
    auto* node = nodeOf (pedal (0));
    ASSERT_NE (node, nullptr);
    const auto key = node->getPath();

    // The node as before its first opening: its areas taken off.
    tree().aboutToRemoveNode (node);
    node->setUserAreaItem (nullptr);
    node->setPresetAreaItem (nullptr);
    node->clearSubItems();
    ASSERT_EQ (node->getNumSubItems(), 0);
    const auto filesBefore = temporaryFiles();

    // The pedal answers the User Area's patch requests, none of the Preset Area's after them.
    timeouts->transferPatchMs = 20;
    pedal (0).addFault (EmulatorFault::silence (SysEx::kRequestPatch, EmulatorFault::always)
                            .fromNth (patchCountOfModel (kModelR4Ko) + 1));
    press (node);
    settle();

    node = nodeOf (pedal (0));
    ASSERT_NE (node, nullptr) << "a failed Preset Area read on a click keeps the pedal";
    EXPECT_EQ (node->getPath(), key);
    ASSERT_EQ (node->getNumSubItems(), 1);
    auto* user = node->getUserAreaItem();
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (node->getSubItem (0), user);
    EXPECT_EQ (node->getPresetAreaItem(), nullptr);
    EXPECT_EQ (user->getPatchSet()->getPatch (7)->editBuf.name.trimEnd(), pedal (0).getPatch (7).name.trimEnd());
    EXPECT_EQ (dialogs->getTransferErrors().size(), (size_t) 1);

    // The User Area is chosen and shown; only its file was added.
    EXPECT_TRUE (user->isSelected());
    EXPECT_EQ (shown().set, user->getPatchSet());
    EXPECT_EQ (manager().getCurrent(), entryOf (pedal (0)));
    auto added = temporaryFiles();
    for (auto& f : filesBefore)
        added.removeString (f);
    EXPECT_EQ (added, juce::StringArray ({ "User Patch 002.r4koa" }));
}

//==============================================================================
// The pedal's events.

TEST_F (LibraryTreeDevices, ANameCharacterOfThePedalGoesIntoItsEditBufferPaddedWithBlanks)
{
    startTree ({ "R6", "R9" });
    cmd (kSelectDevice, 1, (int) kModelR6, entryOf (pedal (0))->getId());
    settle();
    ASSERT_EQ (manager().getCurrent(), entryOf (pedal (0)));
    const int module = patchNameModuleOfModel (kModelR6);
    setEditBufName ("Abcdef");

    receive (MidiRecvPrmChg (sourceOf (pedal (0)), (juce::uint8) module, 9, (juce::uint16) 'X'));
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().name, "Abcdef   X");

    // Beyond the model's name length, and from the other pedal: nothing.
    receive (MidiRecvPrmChg (sourceOf (pedal (0)), (juce::uint8) module, (juce::uint8) patchNameLengthOfModel (kModelR6), (juce::uint16) 'Y'));
    receive (MidiRecvPrmChg (sourceOf (pedal (1)), (juce::uint8) module, 1, (juce::uint16) 'Z'));
    drain();
    EXPECT_EQ (manager().getCurrent()->copyEditBuf().name, "Abcdef   X");
}

TEST_F (LibraryTreeDevices, AnR4PatchChangeShowsTheAreaOfItsBankOnTheMessageThread)
{
    startTree ({ "R4Ko" });
    auto* node = nodeOf (pedal (0));
    ASSERT_NE (node, nullptr);
    auto* presetSet = node->getPresetAreaItem()->getPatchSet();
    auto* userSet = node->getUserAreaItem()->getPatchSet();
    ASSERT_EQ (shown().set, userSet);
    const auto source = sourceOf (pedal (0));

    // Bank 1 is the Preset Area; the event does its work on the message thread only.
    pedal (0).sendProgramChange (4, EmulatedPedal::presetArea);
    pedal (0).waitUntilIdle (2000);
    EXPECT_EQ (shown().set, userSet);
    settle();
    EXPECT_EQ (shown().set, presetSet);
    EXPECT_EQ (shown().area, 1);
    EXPECT_TRUE (workArea().getSelectDevicePatch());
    EXPECT_EQ (cmd (kGetLastProgram), 4);
    EXPECT_TRUE (node->getPresetAreaItem()->isSelected());

    // The same bank again changes nothing shown; a bank of neither area keeps it.
    recorder.clear();
    receive (MidiRechPatchChg (source, 1, 6));
    receive (MidiRechPatchChg (source, 5, 6));
    drain();
    EXPECT_FALSE (wasUpdated (UiMask::kPatchView));
    EXPECT_EQ (shown().set, presetSet);

    // Bank 0 is the User Area again.
    pedal (0).sendProgramChange (2, EmulatedPedal::userArea);
    settle();
    EXPECT_EQ (shown().set, userSet);
    EXPECT_EQ (shown().area, 0);
}

TEST_F (LibraryTreeDevices, APatchChangeCancelsTheTreesOpenStoreDialog)
{
    startTree ({ "R4Ko" });
    auto* userSet = userAreaOf (pedal (0));
    ASSERT_NE (userSet, nullptr);
    SP_StoreAs dialog (userSet, 3, userSet, 2, "", "", 0, "", false);
    juce::Component::SafePointer<SP_StoreAs> safe (&dialog);
    YDialogWindow::setOpenedHook ([this, safe] (YDialogWindow&)
    {
        receive (MidiRechPatchChg (sourceOf (pedal (0)), 1, 4));
        // Should the change not cancel it, the dialog ends with OK (and the test fails).
        juce::MessageManager::callAsync ([safe]
        {
            if (safe != nullptr && safe->isShowing())
                safe->buttonClicked (&safe->getOkButton());
        });
    });
    tree().setOpenStoreDialog (&dialog);
    const int result = YDialogWindow::runModal (false, "Store?", &dialog);
    YDialogWindow::setOpenedHook ({});
    tree().setOpenStoreDialog (nullptr);
    EXPECT_EQ (result, -1);
}

TEST_F (LibraryTreeDevices, LeavingTheUserAreaStoresTheBufferThePedalChangedOnThePedal)
{
    libtest::writeGroupFile (library, "Solo.r6a", kModelR6, "Solo");
    startTree ({ "R6" });
    openAll();
    auto* user = nodeOf (pedal (0))->getUserAreaItem();
    ASSERT_NE (user, nullptr);
    press (user);
    ASSERT_EQ (tree().getCurrentPath(), user->getPath());

    // The pedal changed its buffer, with the global flag set: a name character came on the MIDI
    // input thread, written there under the list lock, then the buffer's. The store below takes
    // them in the same order (the thread sanitizer's build tells the other order apart).
    auto* current = manager().getCurrent();
    const int slot = current->getPatchNumber();
    setEditBufName ("Keep");
    receive (MidiRecvPrmChg (sourceOf (pedal (0)), (juce::uint8) patchNameModuleOfModel (kModelR6), 9, (juce::uint16) 'X'));
    drain();
    cmd (kSetGlobalFlag, 1);
    current->setChangedByDevice (true);
    pedal (0).getFrameLog().clear();

    press (item ("Solo.r6a"));

    // The buffer went to the pedal and was stored in its slot.
    const auto frames = sentTo (pedal (0));
    const auto storeFrame = tpcontroller::frameLine (makeStoreFrame (pedal (0).getModelId(), slot));
    EXPECT_TRUE (frames.contains (storeFrame)) << frames.joinIntoString ("\n");
    EXPECT_EQ (pedal (0).getPatch (slot).name.trimEnd(), juce::String ("Keep     X"));
    EXPECT_EQ (tree().getCurrentPath(), pathOf ("Solo.r6a"));
}

TEST_F (LibraryTreeDevices, AStoreAndASwapOnThePedalRewriteTheUserAreaAndItsFile)
{
    startTree ({ "R6", "R9" });
    cmd (kSelectDevice, 1, (int) kModelR6, entryOf (pedal (0))->getId());
    settle();
    auto* set = userAreaOf (pedal (0));
    ASSERT_NE (set, nullptr);
    const auto source = sourceOf (pedal (0));
    const auto path = set->filePath;

    setEditBufName ("Stored");
    receive (MidiRechPatchStore (source, 5, 0, 0));
    drain();
    EXPECT_EQ (set->getPatch (5)->editBuf.name.trimEnd(), "Stored");
    EXPECT_EQ (set->filePath, path);
    EXPECT_EQ (nameOnDisk (*set, 5), "Stored");

    // Swap of 3 and 7: the edit buffer in 3, the old 3 in 7.
    const auto old3 = set->getPatch (3)->editBuf.name.trimEnd();
    setEditBufName ("Edited");
    receive (MidiRechPatchSwap (source, 3, 7));
    drain();
    EXPECT_EQ (set->getPatch (3)->editBuf.name.trimEnd(), "Edited");
    EXPECT_EQ (set->getPatch (7)->editBuf.name.trimEnd(), old3);
    EXPECT_EQ (nameOnDisk (*set, 7), old3);

    // Slots outside the group and the other pedal's reports reach nothing.
    setEditBufName ("Never");
    receive (MidiRechPatchStore (source, 100, 0, 0));
    receive (MidiRechPatchSwap (source, 2, 250));
    receive (MidiRechPatchStore (sourceOf (pedal (1)), 1, 0, 0));
    receive (MidiRechPatchSwap (sourceOf (pedal (1)), 1, 2));
    drain();
    for (int i = 0; i < set->getCount(); ++i)
        EXPECT_NE (set->getPatch (i)->editBuf.name.trimEnd(), "Never") << i;
    EXPECT_EQ (set->getPatch (5)->editBuf.name.trimEnd(), "Stored");
}

TEST_F (LibraryTreeDevices, AnEventThatComesWhileAnAreaIsReadWaitsForTheRead)
{
    startTree ({ "R6" });
    auto* set = userAreaOf (pedal (0));
    ASSERT_NE (set, nullptr);
    setEditBufName ("Later");

    // The store report comes while the progress window of a read runs its loop.
    bool seenInside = true;
    YDialogWindow::setOpenedHook ({});
    juce::MessageManager::callAsync ([&]
    {
        receive (MidiRechPatchStore (sourceOf (pedal (0)), 4, 0, 0));
    });
    PatchSet* read = nullptr;
    ASSERT_TRUE (tree().readDeviceArea (read, {}, 0, false));
    std::unique_ptr<PatchSet> owned (read);
    seenInside = set->getPatch (4)->editBuf.name.trimEnd() == "Later";
    drain();
    EXPECT_FALSE (seenInside);
    EXPECT_EQ (set->getPatch (4)->editBuf.name.trimEnd(), "Later");
}

//==============================================================================
// The device list and the notifications.

TEST_F (LibraryTreeDevices, PedalsPluggedAndPulledOutComeAndGoWithTheirNodes)
{
    startTree ({ "R9" });
    ASSERT_EQ (nodes().getNumNodes(), 1);
    auto* r9Set = userAreaOf (pedal (0));
    ASSERT_EQ (shown().set, r9Set);

    auto* r6 = addPedal ("R6");
    controller->rescanDevicesUntilStable();
    settle();
    ASSERT_EQ (nodes().getNumNodes(), 2);
    ASSERT_NE (nodeOf (*r6), nullptr);
    EXPECT_NE (userAreaOf (*r6), nullptr);

    // Pulling out the pedal whose area is shown: the views let go of it before it goes.
    auto* shownPedal = manager().getCurrent() == entryOf (*r6) ? r6 : &pedal (0);
    auto* shownSet = userAreaOf (*shownPedal);
    if (shown().set != shownSet)
    {
        tree().selectAndShowItem (nodeOf (*shownPedal)->getUserAreaItem());
        drain();
    }
    ASSERT_EQ (shown().set, shownSet);
    shownPedal->detach();
    controller->rescanDevicesUntilStable();
    settle();
    EXPECT_EQ (nodes().getNumNodes(), 1);
    EXPECT_NE (shown().set, shownSet);
    for (int i = 0; i < tree().getRootItem()->getNumSubItems(); ++i)
        if (auto* node = dynamic_cast<SectionPatchTree_Machine*> (tree().getRootItem()->getSubItem (i)))
        {
            EXPECT_NE (node->getName(), juce::String()) << i;
        }
}

struct RefreshCase
{
    const char* name;
    const char* model;
    bool globalFlag;
    std::vector<int> answers;   ///< the user's answers in order; then every box is confirmed
    std::vector<int> dialogs;
    bool stores;
};

/** The boxes of a user who cancels both questions the given number of rounds. */
std::vector<int> roundsOfBoth (int rounds)
{
    std::vector<int> types;
    for (int i = 0; i < rounds; ++i)
        types.insert (types.end(), { 8, 0 });
    return types;
}

std::vector<int> with (std::vector<int> first, std::initializer_list<int> then)
{
    first.insert (first.end(), then);
    return first;
}
void PrintTo (const RefreshCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeRefresh : public LibraryTreeDevices,
                           public ::testing::WithParamInterface<RefreshCase> {};

TEST_P (LibraryTreeRefresh, APedalThatChangedWhileAwayIsStoredOrDroppedThenReadAgain)
{
    const auto c = GetParam();
    startTree ({ c.model });
    auto* entry = manager().getCurrent();
    ASSERT_NE (entry, nullptr);
    entry->setGlobalFlag (c.globalFlag);
    entry->setNeedsRefresh (true);
    dialogs->dialogAnswers = c.answers;
    dialogs->nextAnswer = 0;
    dialogs->dialogAnswer = 1;
    dialogs->dialogTypes.clear();
    pedal (0).getFrameLog().clear();

    // The pedal's memory changed meanwhile: the read brings it in.
    auto changed = pedal (0).getPatch (6);
    changed.name = "Changed";
    ASSERT_TRUE (pedal (0).setPatch (6, changed));

    bool stored = false;
    EXPECT_TRUE (tree().refreshCurrentDeviceUserArea (entry->getId(), stored));
    EXPECT_EQ (dialogs->dialogTypes, c.dialogs);
    EXPECT_EQ (stored, c.stores && ! c.globalFlag);
    EXPECT_FALSE (entry->needsRefresh());
    EXPECT_FALSE (tree().isRefreshing());
    EXPECT_EQ (userAreaOf (pedal (0))->getPatch (6)->editBuf.name.trimEnd(), "Changed");

    // A store is the pedal's store command (0x32 with the current slot).
    bool sentStore = false;
    for (auto& line : received (pedal (0)))
        sentStore = sentStore || line.contains (" 32 01");
    EXPECT_EQ (sentStore, c.stores) << received (pedal (0)).joinIntoString ("\n");

    // Asked again without a change: nothing.
    bool again = false;
    EXPECT_FALSE (tree().refreshCurrentDeviceUserArea (entry->getId(), again));
}

INSTANTIATE_TEST_SUITE_P (Answers, LibraryTreeRefresh, ::testing::Values (
    RefreshCase { "store_confirmed", "R4Ko", false, {}, { 8 }, true },
    // Asked until one is confirmed, however often both are cancelled.
    RefreshCase { "drop_confirmed_after_ten_cancelled_rounds", "R4Ko", false, std::vector<int> (21, 0),
                  roundsOfBoth (11), false },
    RefreshCase { "store_confirmed_after_nine_cancelled_rounds", "R4Ko", false, std::vector<int> (18, 0),
                  with (roundsOfBoth (9), { 8 }), true },
    RefreshCase { "l6_with_global_flag_stores_unasked", "L6", true, {}, {}, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LibraryTreeDevices, WithoutDialogsAChangedPedalIsReadAgainWithoutStoring)
{
    // No box can be shown: both questions answer at once, and the asking ends.
    withDialogs = false;
    startTree ({ "R4Ko" });
    auto* entry = manager().getCurrent();
    ASSERT_NE (entry, nullptr);
    entry->setNeedsRefresh (true);
    pedal (0).getFrameLog().clear();

    bool stored = false;
    EXPECT_TRUE (tree().refreshCurrentDeviceUserArea (entry->getId(), stored));
    EXPECT_FALSE (stored);
    EXPECT_FALSE (entry->needsRefresh());
    EXPECT_FALSE (tree().isRefreshing());
    for (auto& line : received (pedal (0)))
        EXPECT_FALSE (line.contains (" 32 01")) << line;
}

//==============================================================================
// Copies that go to a pedal.

TEST_F (LibraryTreeDevices, AGroupCopiedOntoAnotherPedalsUserAreaReachesThatPedal)
{
    libtest::writeGroupFile (library, "Live.r6a", kModelR6, "Live");
    startTree ({ "R6", "R9" });
    openAll();
    cmd (kSelectDevice, 1, (int) kModelR9, entryOf (pedal (1))->getId());
    settle();
    ASSERT_EQ (manager().getCurrent(), entryOf (pedal (1)));
    pedal (0).getFrameLog().clear();
    pedal (1).getFrameLog().clear();
    cmd (kSetLastProgram, 250);   // beyond the R6's memory

    auto* group = item ("Live.r6a");
    ASSERT_NE (group, nullptr);
    {
        auto* patch = group->getPatchSet()->getPatch (3);
        const juce::ScopedLock hold (patch->editBuf.lock);
        patch->editBuf.name = "Copied";
    }
    juce::String newPath;
    EXPECT_TRUE (tree().copyItemOnto (group, nodeOf (pedal (0))->getUserAreaItem(), newPath));
    settle();

    // The R6 became current and received the group; the R9 received no patch.
    EXPECT_EQ (manager().getCurrent(), entryOf (pedal (0)));
    EXPECT_EQ (pedal (0).getPatch (3).name.trimEnd(), "Copied");
    EXPECT_EQ (userAreaOf (pedal (0))->getPatch (3)->editBuf.name.trimEnd(), "Copied");
    EXPECT_EQ (pedal (1).getPatch (3).name.trimEnd() == "Copied", false);
    EXPECT_LT (cmd (kGetLastProgram), 100);
}

TEST_F (LibraryTreeDevices, CommandHundredShowsTheUserAreaAfterAStoreFromThePresetArea)
{
    startTree ({ "R4Ko" });
    auto* node = nodeOf (pedal (0));
    ASSERT_NE (node, nullptr);
    tree().selectAndShowItem (node->getPresetAreaItem());
    drain();
    ASSERT_EQ (shown().set, node->getPresetAreaItem()->getPatchSet());

    // Command 95 hands the views the User Area group, command 100 shows it at the stored slot.
    PatchSet* userArea = nullptr;
    cmd (kGetUserAreaPatchSet, 0, 0, 0, &userArea);
    EXPECT_EQ (userArea, node->getUserAreaItem()->getPatchSet());
    EXPECT_EQ (cmd (kIsDeviceAreaSelected), 1);
    recorder.clear();
    cmd (kShowDeviceUserArea, 12);
    drain();
    EXPECT_EQ (shown().set, userArea);
    EXPECT_EQ (shown().area, 0);
    EXPECT_EQ (cmd (kGetLastProgram), 12);
    EXPECT_TRUE (node->getUserAreaItem()->isSelected());
    EXPECT_TRUE (wasUpdated (UiMask::kPatchView));
}
} // namespace tptree
