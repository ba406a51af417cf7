// Copies onto the PC library's items: groups under a free name listed last, a file onto a file,
// folders copied and reordered, the failure messages, the pedal parked on program 127 after
// each; the names and patch copies the tree's parts share.
#include "LibraryTreeFixture.h"

#include "base/ControllerCommands.h"
#include "guiservices/LocalizeManager.h"
#include "library/AreaNames.h"
#include "library/PatchCopy.h"
#include "libraryfolders/OrderFile.h"

namespace tptree
{
namespace
{
juce::String text (const char* key)   { return LocalizeManager::getInstance()->getString (key); }

/** A pedal's User Area as the tree shows it: its kind and model. */
struct AreaItem : SP_TreeItem
{
    AreaItem (SectionPatchTree* panel, juce::uint32 flags) : SP_TreeItem (panel, "User Area", "area", true, panel, {})
    {
        kind = kUserArea;
        modelFlags = (int) flags;
    }
};

class LibraryTreeCopy : public LibraryTreeFixture
{
protected:
    /** Source/Live.r6a; Target holding Live.r6a and Live(1).r6a; folders F1, F2. */
    void makeLibrary()
    {
        libtest::writeGroupFile (libtest::makeFolderIn (library, "Source"), "Live.r6a", kModelR6, "Live");
        const auto target = libtest::makeFolderIn (library, "Target");
        libtest::writeGroupFile (target, "Live.r6a", kModelR6, "Live");
        libtest::writeGroupFile (target, "Live(1).r6a", kModelR6, "Live one");
        libtest::makeFolderIn (library, "F1");
        libtest::makeFolderIn (library, "F2");
    }

    /** Whether the pedal was parked on program 127 since the log was cleared. */
    bool parkedOn127()
    {
        return sentTo (pedal (0)).contains (tpcontroller::inLine (juce::MidiMessage::programChange (1, 127)));
    }
};
} // namespace

TEST_F (LibraryTreeCopy, AGroupCopiedIntoAFolderTakesTheNextFreeNameAndComesLast)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    pedal (0).getFrameLog().clear();

    juce::String newPath;
    ASSERT_TRUE (tree().copyItemOnto (item ("Source/Live.r6a"), item ("Target"), newPath));
    EXPECT_EQ (newPath, pathOf ("Target/Live(2).r6a"));
    EXPECT_TRUE (parkedOn127());

    auto* target = libraryRoot().findFolder (pathOf ("Target"));
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (juce::File (target->getPatchSets().getLast()->filePath).getFileName(), juce::String ("Live(2).r6a"));
    EXPECT_EQ (libtest::orderedNames (library.getChildFile ("Target"), orderfile::kPatchListPath),
               juce::String ("Live(1).r6a, Live.r6a, Live(2).r6a"));
    EXPECT_EQ (library.getChildFile ("Target/Live(2).r6a").loadFileAsString(), library.getChildFile ("Source/Live.r6a").loadFileAsString());
    // Nothing is left of the copy's work file.
    EXPECT_EQ (libtest::entriesOf (library.getChildFile ("Target")), juce::String ("Live(1).r6a, Live(2).r6a, Live.r6a, OrderInf.xml"));

    // Onto a file: into the file's folder.
    pedal (0).getFrameLog().clear();
    ASSERT_TRUE (tree().copyItemOnto (item ("Source/Live.r6a"), item ("Target/Live(1).r6a"), newPath));
    EXPECT_EQ (newPath, pathOf ("Target/Live(3).r6a"));
    EXPECT_TRUE (parkedOn127());

    // Into a folder without the name: the name as it is; into the PC root as well.
    ASSERT_TRUE (tree().copyItemOnto (item ("Source/Live.r6a"), item ("F1"), newPath));
    EXPECT_EQ (newPath, pathOf ("F1/Live.r6a"));
    ASSERT_TRUE (tree().copyItemOnto (item ("Target/Live(1).r6a"), tree().getPCRoot(), newPath));
    EXPECT_EQ (newPath, pathOf ("Live(1).r6a"));
}

TEST_F (LibraryTreeCopy, FoldersAreCopiedAndReorderedInTheirOwnFolder)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    ASSERT_EQ (labelsBelow (tree().getPCRoot()), juce::String ("F1, F2, Source, Target"));

    juce::String newPath;
    ASSERT_TRUE (tree().copyItemOnto (item ("Source"), item ("F1"), newPath));
    EXPECT_EQ (newPath, pathOf ("F1/Source"));
    EXPECT_TRUE (library.getChildFile ("F1/Source/Live.r6a").existsAsFile());
    EXPECT_TRUE (library.getChildFile ("Source/Live.r6a").existsAsFile());

    // A move onto the folder that holds it, before the first folder: only the order changes.
    tree().rebuildPCSubtree();
    const auto before = libtest::entriesOf (library.getChildFile ("F2"));
    EXPECT_EQ (tree().moveFolderItemInto (tree().getPCRoot(), item ("F2"), newPath, item ("F1"), false), 2);
    EXPECT_EQ (newPath, pathOf ("F2"));
    EXPECT_EQ (libtest::orderedNames (library, orderfile::kFolderListPath), juce::String ("F2, F1, Source, Target"));
    EXPECT_EQ (libtest::entriesOf (library), juce::String ("F1, F2, OrderInf.xml, Source, Target"));   // nothing copied
    EXPECT_EQ (libtest::entriesOf (library.getChildFile ("F2")), before);

    // After a reference: it goes behind it (the source itself is not counted).
    tree().rebuildPCSubtree();
    EXPECT_EQ (tree().moveFolderItemInto (tree().getPCRoot(), item ("F2"), newPath, item ("Source"), true), 2);
    EXPECT_EQ (libtest::orderedNames (library, orderfile::kFolderListPath), juce::String ("F1, Source, F2, Target"));
}

struct FailureCase
{
    const char* name;
    /** Runs the failing operation; true when it reported success. */
    std::function<bool (SectionPatchTree&, std::function<SP_TreeItem* (const juce::String&)>, const juce::File&, DirectoryManager&)> run;
    const char* message;
    bool parksThePedal;   // the copies onto a library item do; a move's copying half leaves it to its caller
};
void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.name; }

class LibraryTreeCopyFailure : public LibraryTreeCopy,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P (LibraryTreeCopyFailure, ShowsItsMessageAndLeavesTheLibrary)
{
    const auto c = GetParam();
    makeLibrary();
    startTree ({ "R6" });
    openAll();
    pedal (0).getFrameLog().clear();
    BoxRecorder boxes;
    const auto entries = libtest::entriesOf (library.getChildFile ("Target"));

    EXPECT_FALSE (c.run (tree(), [this] (const juce::String& p) { return item (p); }, library, libraryRoot()));
    EXPECT_EQ (boxes.texts, juce::StringArray (text (c.message)));
    EXPECT_EQ (parkedOn127(), c.parksThePedal);
    EXPECT_EQ (libtest::entriesOf (library.getChildFile ("Target")), entries);
    EXPECT_TRUE (library.getChildFile ("Source").isDirectory());
}

INSTANTIATE_TEST_SUITE_P (Cases, LibraryTreeCopyFailure, ::testing::Values (
    FailureCase { "a_group_whose_file_is_gone", [] (auto& tree, auto item, const juce::File& library, auto&)
    {
        library.getChildFile ("Source/Live.r6a").deleteFile();
        juce::String out;
        return tree.copyItemOnto (item ("Source/Live.r6a"), item ("Target"), out);
    }, "Dialog/CannotDropPatches", true },
    FailureCase { "a_folder_that_is_gone", [] (auto& tree, auto item, const juce::File& library, auto& root)
    {
        libtest::makeFolderIn (library, "Gone");
        root.rescan();
        tree.rebuildPCSubtree();
        library.getChildFile ("Gone").deleteRecursively();
        juce::String out;
        return tree.copyItemOnto (item ("Gone"), item ("Target"), out);
    }, "Dialog/CannotDropDir", true },
    FailureCase { "a_move_into_its_own_subfolder", [] (auto& tree, auto item, const juce::File& library, auto& root)
    {
        libtest::makeFolderIn (library.getChildFile ("Source"), "Sub");
        root.rescan();
        tree.rebuildPCSubtree();
        juce::String out;
        return tree.moveFolderItemInto (item ("Source/Sub"), item ("Source"), out, nullptr, false) != 1;
    }, "Dialog/CannotDropDir", false },
    FailureCase { "a_move_of_something_that_is_no_folder", [] (auto& tree, auto item, const juce::File&, auto&)
    {
        juce::String out;
        return tree.moveFolderItemInto (item ("F1"), item ("Target/Live.r6a"), out, nullptr, false) != 3;
    }, "Dialog/CannotDropDir", false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (LibraryTreeCopy, PatchesCopiedIntoAnAreaAreConvertedToItsModelAndKeepItsSlots)
{
    makeLibrary();
    startTree ({ "R6" });
    openAll();

    // An area of the R9 (its group in a file of its own) and an R6 group as the source.
    PatchSet area (kModelR9);
    area.filePath = library.getChildFile ("area." + groupExtension (kModelR9)).getFullPathName();
    AreaItem areaItem (&tree(), kModelR9);
    areaItem.setPatchSet (&area);

    auto* source = item ("Source/Live.r6a");
    auto* from = source->getPatchSet();
    ASSERT_NE (from, nullptr);
    for (int i = 0; i < from->getCount(); ++i)
    {
        auto* p = from->getPatch (i);
        const juce::ScopedLock hold (p->editBuf.lock);
        p->editBuf.name = "R6 " + juce::String (i);
        p->editBuf.grid[1][1] = 5;   // a unit's effect number, as the R6 numbers it
    }

    tree().copyPatchesIntoArea (&areaItem, source);

    // Only as many slots as the source has; each converted as the controller converts an R6
    // patch for the R9; the area's owner, indices and model stay.
    for (int i = 0; i < area.getNumSlots(); ++i)
    {
        auto* p = area.getPatch (i);
        EXPECT_EQ (p->getLiveOwner(), &area) << i;
        EXPECT_EQ (p->index, i);
        EXPECT_EQ (p->modelFlags, kModelR9);
        if (i < from->getCount())
        {
            PatchData expected (*from->getPatch (i));
            cmd (kConvertPatch, (int) kModelR6, (int) kModelR9, 0, &expected);
            EXPECT_EQ (p->editBuf.name, juce::String ("R6 ") + juce::String (i));
            EXPECT_TRUE (p->editBuf.grid == expected.editBuf.grid) << i;
        }
        else
        {
            EXPECT_FALSE (p->editBuf.name.startsWith ("R6 ")) << i;
        }
    }
    // The area's group is written to its file.
    PatchSet onDisk (kModelR9);
    ASSERT_TRUE (onDisk.loadFile (area.filePath));
    EXPECT_EQ (onDisk.getPatch (3)->editBuf.name.trim(), juce::String ("R6 3"));
}

TEST_F (LibraryTreeCopy, PatchCopiesMoveGridAndNameOnlyWithDetailsOnRequest)
{
    startTree ({});
    PatchSet r6 (kModelR6), r6b (kModelR6), r9 (kModelR9);
    {
        auto* p = r6.getPatch (0);
        const juce::ScopedLock hold (p->editBuf.lock);
        p->editBuf.name = "Lead";
        p->editBuf.grid[2][3] = 7;
    }
    r6.getPatch (0)->version = "2.00";
    r6.getPatch (0)->tooltip = "kept apart";

    copyPatchWithDetails (*controller, *r6b.getPatch (4), *r6.getPatch (0), false);
    EXPECT_EQ (r6b.getPatch (4)->editBuf.name, juce::String ("Lead"));
    EXPECT_EQ (r6b.getPatch (4)->editBuf.grid[2][3], 7);
    EXPECT_EQ (r6b.getPatch (4)->version, juce::String ("2.00"));
    EXPECT_TRUE (r6b.getPatch (4)->tooltip.isEmpty());
    EXPECT_EQ (r6b.getPatch (4)->index, 4);

    // Another model: converted, and no version (it belongs to the other model's firmware).
    copyPatchWithDetails (*controller, *r9.getPatch (0), *r6.getPatch (0), false);
    EXPECT_EQ (r9.getPatch (0)->editBuf.name, juce::String ("Lead"));
    EXPECT_TRUE (r9.getPatch (0)->version.isEmpty());
    copyPatchWithDetails (*controller, *r6b.getPatch (5), *r6.getPatch (0), true);
    EXPECT_TRUE (r6b.getPatch (5)->version.isEmpty());

    // Whole groups: an R9 group into an R6 one goes as far as the R6 group's slots.
    copyAllPatches (*controller, &r6b, &r9);
    EXPECT_EQ (r6b.getPatch (0)->editBuf.name, juce::String ("Lead"));
    copyAllPatches (*controller, nullptr, &r9);
    copyAllPatches (*controller, &r6b, nullptr);
}

TEST_F (LibraryTreeCopy, AreaAndNumberedNamesTakeTheFirstFreeNumber)
{
    startTree ({});
    const auto folder = libtest::makeFolderIn (library, "Areas");
    const auto ext = groupExtension (kModelR6);
    for (auto* n : { "User Area 001", "User Area 002", "User Area 003" })
        libtest::writeTextFile (folder.getChildFile (juce::String (n) + "." + ext), "x");
    libtest::writeTextFile (folder.getChildFile ("Preset Area 001.other"), "x");   // another extension: free

    EXPECT_EQ (uniqueAreaGroupName (0, folder.getFullPathName(), (int) kModelR6), juce::String ("User Area 004"));
    EXPECT_EQ (uniqueAreaGroupName (1, folder.getFullPathName(), (int) kModelR6), juce::String ("Preset Area 001"));
    EXPECT_TRUE (uniqueAreaGroupName (2, folder.getFullPathName(), (int) kModelR6).isEmpty());
    EXPECT_EQ (uniqueNumberedName ("Converted", folder.getFullPathName(), ext), juce::String ("Converted 001"));

    // The Temporary folder's files of groups read from a pedal.
    const auto first = uniqueAreaTempPath (0, (int) kModelR9);
    EXPECT_EQ (juce::File (first).getFileName(), "User Patch 001." + groupExtension (kModelR9));
    EXPECT_EQ (juce::File (first).getParentDirectory(), AppPaths::getTemporaryFolder (false));
    libtest::writeTextFile (juce::File (first), "x");
    EXPECT_EQ (juce::File (uniqueAreaTempPath (0, (int) kModelR9)).getFileName(), "User Patch 002." + groupExtension (kModelR9));
    EXPECT_EQ (juce::File (uniqueAreaTempPath (1, (int) kModelR9)).getFileName(), "Preset Patch 001." + groupExtension (kModelR9));

    // The names of the copies of a pedal's areas.
    AreaItem userArea (&tree(), kModelR6);
    EXPECT_EQ (tree().copyTargetFileName (&userArea, folder.getFullPathName()), "User Area 004." + ext);
}
} // namespace tptree
