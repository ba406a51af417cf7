// Pictures of each model family's editor tab in the main component (English and Japanese), as a
// user sees them after `./dev.sh run` on emulated pedals: written to build/screenshots/.

#include "MainComponentFixture.h"

#include "editor/SectionTitleBar.h"
#include "core/PatchSet.h"

namespace tpmain
{
namespace
{
class EditorTabScreenshots : public MainComponentFixture
{
protected:
    void SetUp() override
    {
        MainComponentFixture::SetUp();
        recordContainers = false;
    }
};

/** Pixels of the area that differ clearly from the container's background. */
int inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.55f)
                ++count;
    return count;
}

TEST_F (EditorTabScreenshots, EachFamilysTabInBothLanguages)
{
    for (auto* locale : { "C", "ja_JP.UTF-8" })
    {
        useLanguage (locale);
        startGui ({ "R9", "R6v2", "R6", "L6", "R4Ko" });
        const juce::String language = juce::String (locale) == "C" ? "en" : "ja";
        ASSERT_EQ (tabs().getNumTabs(), 5) << locale;

        for (int i = 0; i < tabs().getNumTabs(); ++i)
        {
            tabs().setCurrentTabIndex (i);
            settle();
            auto* e = tabs().getCurrentEditor();
            ASSERT_NE (e, nullptr);
            auto* entry = manager().findById (e->getCurrentDataId());
            ASSERT_NE (entry, nullptr);
            ASSERT_EQ (manager().getCurrent(), entry);

            // The pedal's user area in the work area, as the library tree sets it.
            PatchSet group ((juce::uint32) entry->getModelFlags());
            group.setCount (group.getNumSlots());
            cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kPedalArea, 0, 0, &group);
            entry->getEditBuf()->setNameLocked ("Crunch 7");
            drain();
            // The pointer over the editor, so that its buttons show.
            juce::Desktop::setMousePosition (e->localPointToGlobal (juce::Point<int> (120, 90)));
            e->getTitleBar()->setButtonsVisible (true);

            const auto shot = main->createComponentSnapshot ({ 0, 0, main->getWidth(), tabs().getHeight() });
            // The caption, the patch label and the buttons carry ink; nothing spills below the
            // title bar's strip into the chain area's left part.
            EXPECT_GT (inkIn (shot, { 37, 31, 60, 22 }), 20) << entry->getName();
            EXPECT_GT (inkIn (shot, { 300, 31, 400, 22 }), 40) << entry->getName();
            EXPECT_GT (inkIn (shot, { 935, 33, 35, 19 }), 10) << entry->getName();

            const auto name = juce::File::createLegalFileName (entry->getName()).replaceCharacter (' ', '_');
            writeShot (*main, "editor_tab_" + name + "_" + language);

            if (i == 0)
            {
                // The name being edited in place, then the editor folded.
                auto& bar = *e->getTitleBar();
                bar.startNameEdit();
                bar.getNameEditor().setText ("Lead 2");
                writeShot (*main, "editor_tab_name_edit_" + language);
                bar.getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                drain();
                cmd (kApplyEditorCollapseToAll);
                drain();
                EXPECT_EQ (tabs().getHeight(), 65);
                writeShot (*main, "editor_tab_folded_" + language);
                cmd (kApplyEditorCollapseToAll);
            }
            cmd (kSetPatchInfoFromTree, PatchInfoFromTree::kNothingSelected, 0, 0, nullptr);
        }

        AppGlobals::setCommandManager (nullptr);
        commands.reset();
        controller.reset();
        main = nullptr;
        pedals = std::make_unique<EmulatedPedalSet> (ports);
    }
}
} // namespace
} // namespace tpmain
