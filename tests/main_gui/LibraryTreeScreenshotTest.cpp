// Pictures of the library tree as a user sees it: the main window with open folders and a chosen
// group, and the New Patch Group dialog, in English and Japanese.
#include "LibraryTreeFixture.h"
#include "MainWindowFixture.h"

#include "library/SP_CreatePatchDlg.h"

namespace tptree
{
namespace
{
// Puts a small library on disk, opens the program's main window on it (or only the dialog) and
// writes pictures, once per language. The window test makes the user tree first, then the library,
// and opens the window last, so the groups are there before anything lists them. Both languages
// run in one test body, so each pass has to undo its window, pedals and files for the next one.
class LibraryTreeScreenshots : public tpmain::MainWindowFixture
{
protected:
    /** A small library of folders and groups of three models. */
    void makeLibrary()
    {
        const auto library = AppPaths::getPatchGroupFolder (true);
        // groupExtensionOf gives the extension without its dot, so the dot is added here; the
        // lookup of the chosen group below writes it as "Club Set." instead.
        auto ext = [] (juce::uint32 flags) { return "." + PatchManager::groupExtensionOf (flags); };
        const auto live = libtest::makeFolderIn (library, "Live 2024");
        libtest::writeGroupFile (live, "Club Set" + ext (kModelR9), kModelR9, "Club Set");
        libtest::writeGroupFile (live, "Festival" + ext (kModelR9), kModelR9, "Festival");
        libtest::writeGroupFile (libtest::makeFolderIn (live, "Backup"), "Old Rig" + ext (kModelR6), kModelR6, "Old Rig");
        const auto studio = libtest::makeFolderIn (library, "Studio");
        libtest::writeGroupFile (studio, "Clean Tones" + ext (kModelR6), kModelR6, "Clean Tones");
        libtest::writeGroupFile (studio, "Ambient Pads" + ext (kModelR6v2), kModelR6v2, "Ambient Pads");
        // A folder without groups, so the library has an empty one as well.
        libtest::makeFolderIn (library, "Ideas");
        libtest::writeGroupFile (library, "Practice" + ext (kModelL6), kModelL6, "Practice");
    }
};
} // namespace

TEST_F (LibraryTreeScreenshots, TheMainWindowShowsOpenFoldersAndTheChosenGroup)
{
    recordContainers = false;   // the program's own editors
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        makeUserTree (settingsShowing ({ 1, 1, 1, 1, 1, 1, 1, 1 }));
        makeLibrary();
        openWindowWith ({ "R9" });
        // An ASSERT ends the test here; the lines below go through main without another check.
        ASSERT_NE (main, nullptr);

        auto* inst = dynamic_cast<InstController*> (window->getController());
        ASSERT_NE (inst, nullptr);
        auto& tree = main->getTree();
        const auto library = AppPaths::getPatchGroupFolder (false);
        // The root is opened before its folders are looked up by path.
        tree.getPCRoot()->setOpen (true);
        for (auto* folder : { "Live 2024", "Studio" })
            tree.openParents (SectionPatchTree::findItemByPath (tree.getRootItem(), library.getChildFile (folder).getFullPathName()));
        auto* club = SectionPatchTree::findItemByPath (tree.getRootItem(),
                                                       library.getChildFile ("Live 2024").getChildFile ("Club Set." + PatchManager::groupExtensionOf (kModelR9)).getFullPathName());
        ASSERT_NE (club, nullptr);
        inst->command (kSetFocusSection, 1, 0, 0, nullptr);
        tree.selectAndShowItem (club);
        // The press on the group has to be worked off before the work area is read and the
        // pictures are taken.
        settleKeepingLogs();

        // The chosen group is what the views show.
        EXPECT_EQ (inst->getWorkArea().getPatchSet(), club->getPatchSet());
        EXPECT_EQ (inst->getWorkArea().getSourceKind(), PatchInfoFromTree::kPcGroupFile);

        const auto tag = juce::String (locale) == "C" ? "en" : "ja";
        writeShot (*window, juce::String ("library_tree_main_window_") + tag);
        writeShot (tree, juce::String ("library_tree_panel_") + tag);

        // The window goes before the pedals and the folder it was showing. Clearing main means
        // that the check at the top of the next pass holds only if openWindowWith has set it
        // again.
        window.reset();
        pedals = std::make_unique<EmulatedPedalSet> (ports);
        main = nullptr;
        // Without this the second pass would write its groups into the library of the first.
        AppPaths::getPatchGroupFolder (false).deleteRecursively();
    }
}

TEST_F (LibraryTreeScreenshots, TheNewPatchGroupDialogInBothLanguages)
{
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        // The language is set before the dialog is built, so texts made in its constructor are
        // already in that language.
        useLanguage (locale);
        SP_CreatePatchDlg dialog;
        dialog.setSize (SP_CreatePatchDlg::kWidth, SP_CreatePatchDlg::kHeight);
        // The number of rows must not depend on the language, and an empty first text would fail
        // in either one.
        EXPECT_EQ (dialog.getModelList().getNumItems(), 5);
        EXPECT_TRUE (dialog.getModelList().getItemText (0).isNotEmpty());
        const auto tag = juce::String (locale) == "C" ? "en" : "ja";
        writeShot (dialog, juce::String ("library_tree_new_group_dialog_") + tag);
    }
}
} // namespace tptree
