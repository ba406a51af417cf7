// A picture of the main window with an R4Ko and an R9 in the library tree, their areas open, in
// English and Japanese.
#include "LibraryTreeFixture.h"
#include "MainWindowFixture.h"

#include "library/SP_TreeItemMachine.h"

namespace tptree
{
namespace
{
class LibraryTreeDeviceScreenshots : public tpmain::MainWindowFixture {};
} // namespace

TEST_F (LibraryTreeDeviceScreenshots, TheMainWindowWithAnR4KoAndAnR9NodeOpen)
{
    recordContainers = false;   // the program's own editors
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        makeUserTree (settingsShowing ({ 1, 1, 1, 1, 1, 1, 1, 1 }));
        libtest::writeGroupFile (AppPaths::getPatchGroupFolder (true), "Club Set." + PatchManager::groupExtensionOf (kModelR9),
                                 kModelR9, "Club Set");
        openWindowWith ({ "R4Ko", "R9" });
        ASSERT_NE (main, nullptr);
        auto& tree = main->getTree();
        auto& nodes = tree.getMachineManager();
        ASSERT_EQ (nodes.getNumNodes(), 2);

        // Both nodes are open with their areas; the R4Ko's Preset Area is shown.
        for (int i = 0; i < nodes.getNumNodes(); ++i)
        {
            EXPECT_TRUE (nodes.getNode (i)->isOpen()) << i;
            EXPECT_NE (nodes.getNode (i)->getUserAreaItem(), nullptr) << i;
        }
        auto* r4 = nodes.getNode (0)->hasPresetArea() ? nodes.getNode (0) : nodes.getNode (1);
        ASSERT_NE (r4->getPresetAreaItem(), nullptr);
        auto* inst = dynamic_cast<InstController*> (window->getController());
        ASSERT_NE (inst, nullptr);
        inst->command (kSetFocusSection, 1, 0, 0, nullptr);
        tree.selectAndShowItem (r4->getPresetAreaItem());
        settleKeepingLogs();
        EXPECT_EQ (inst->getWorkArea().getPatchSet(), r4->getPresetAreaItem()->getPatchSet());

        const auto tag = juce::String (locale) == "C" ? "en" : "ja";
        writeShot (*window, juce::String ("library_tree_pedals_window_") + tag);
        writeShot (tree, juce::String ("library_tree_pedals_panel_") + tag);

        window.reset();
        pedals = std::make_unique<EmulatedPedalSet> (ports);
        main = nullptr;
        AppPaths::getPatchGroupFolder (false).deleteRecursively();
    }
}
} // namespace tptree
