// One contract over every model family's editor descriptor: the list of families holds each
// family once, in the families' order, and each model's descriptor makes the family's container
// with its section editor, chain, floor thread, total panel and title bar.
#include "core_controller/CommandsFixture.h"
#include "editor_gui/EditorGuiFixture.h"

#include "base/ModelFamily.h"
#include "editor/EditorContainerFactory.h"
#include "editor/FloorThread.h"
#include "editor/SectionEditorAndTotal.h"
#include "editor/SectionEditor.h"
#include "emulator/EmulatedPedals.h"
#include "support/RegistryFamilies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace T913
{
// Compares the editor family table with kModelFamilies and with the registry, then puts it to
// work. The first two tests only look entries up. The parameterised one takes a row of
// kModelFamilies at a time, adds a pedal for each row of kModelRows with the same layout, and
// builds, shows and closes a container per pedal, reusing the fixture's one tab and window.
// PrintTo lets gtest show a failing family by its code.
inline void PrintTo (const ModelFamily& f, std::ostream* os) { *os << f.code; }
}

namespace
{
using namespace T913;

TEST (EditorFamilies, ListEachModelFamilyOnceInTheFamiliesOrder)
{
    const auto& families = editorFamilies();
    // Ends the test on a mismatch, since the loop indexes the list by kModelFamilies' count and
    // would read past a shorter one.
    ASSERT_EQ ((int) families.size(), kNumModelFamilies);
    for (int i = 0; i < kNumModelFamilies; ++i)
    {
        ASSERT_NE (families[(size_t) i], nullptr);
        EXPECT_EQ (families[(size_t) i]->layout, kModelFamilies[i].layout) << kModelFamilies[i].code;
        EXPECT_NE (families[(size_t) i]->makeContainer, nullptr) << kModelFamilies[i].code;
    }
    // Flags that belong to no family must give null, and the kind none, instead of falling back to
    // some family.
    EXPECT_EQ (editorFamilyOf (0), nullptr);
    EXPECT_EQ (editorFamilyOf (0x400), nullptr);
    EXPECT_EQ (editorContainerKindOf (0), EditorContainerKind::none);
}

TEST (EditorFamilies, ListTheRegistrysFamiliesInItsOrder)
{
    tptest::expectTheRegistrysFamilies (editorFamilies(), [] (const EditorFamily& family, int line)
    {
        // Each family's container kind is named by its key, as its layout is.
        EXPECT_EQ ((int) family.kind, (int) family.layout);
        // Compares addresses: the lookup must hand back the list's own element, not an equal copy.
        EXPECT_EQ (editorFamilyOf (kModelFamilies[line].members), &family);
    });
}

class EveryEditorFamily : public tpeditorgui::TabOnDesk<ModelFamily> {};

TEST_P (EveryEditorFamily, MakesTheContainerAndItsPartsForEachModel)
{
    const auto& family = GetParam();
    auto* editorFamily = editorFamilyOf (family.members);
    ASSERT_NE (editorFamily, nullptr);
    EXPECT_EQ (editorFamily->layout, family.layout);

    std::vector<const char*> folders;
    for (const auto& row : kModelRows)
        if (row.layout == family.layout)
            folders.push_back (row.resourceFolder);
    for (auto* folder : folders)
        ASSERT_TRUE (tpeditorgui::copyInstallResources (install, { folder })) << folder;
    AppPaths::resetInstallFolderCache();

    // Every model of the family is a pedal of one controller.
    juce::StringArray names;
    for (const auto& row : kModelRows)
    {
        if (row.layout != family.layout)
            continue;
        auto* model = findEmulatedModelOfId (row.deviceId);
        ASSERT_NE (model, nullptr) << row.shortName;
        // Names and pedals are added in step, so names[i] belongs to pedal (i) in the loop below.
        names.add (model->name);
        addPedal (model->name);
    }
    start();
    settle();

    for (int i = 0; i < (int) names.size(); ++i)
    {
        SCOPED_TRACE (names[i].toStdString());
        auto* entry = entryOf (pedal (i));
        ASSERT_NE (entry, nullptr);
        // The flags come from the connected pedal's entry, not from its table row, so the lookup
        // is tried with what the controller holds.
        const auto flags = (juce::uint32) entry->getModelFlags();
        EXPECT_EQ (editorFamilyOf (flags), editorFamily);
        EXPECT_EQ (editorContainerKindOf (flags), editorFamily->kind);
        EXPECT_NE (editorFamily->kind, EditorContainerKind::none);

        window.setSize (1700, 300);
        tab = editorFamily->makeContainer (*controller, flags);
        ASSERT_NE (tab, nullptr);
        EXPECT_NE (tab->getTitleBar(), nullptr);
        EXPECT_NE (tab->getTotalPanel(), nullptr);
        auto* editor = dynamic_cast<SectionEditor*> (tab->getSectionEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_NE (editor->getChain(), nullptr);

        // The same steps as showTabOf, written out because the container here comes from this
        // family's own makeContainer.
        tab->setCurrentDataId (entry->getId());
        window.addAndMakeVisible (*tab);
        window.addToDesktop (0);
        window.setVisible (true);
        tab->startFloorThread();
        EXPECT_NE (editor->getFloorThread(), nullptr);
        // Runs the message loop for up to 3 seconds until a buffer is flipped and the queue is
        // empty; a missing thread is reported as a failure, not dereferenced.
        EXPECT_TRUE (tpeditorgui::floorFrameDrawn (*editor));

        // The tab goes before the window leaves the desktop, as in TearDown, which does both again
        // if an ASSERT leaves the loop early.
        tab.reset();
        window.removeFromDesktop();
    }
}

// The code becomes part of the test's name, so gtest needs it to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P (Families, EveryEditorFamily, ::testing::ValuesIn (kModelFamilies),
                          [] (const auto& info) { return std::string (info.param.code); });
} // namespace
