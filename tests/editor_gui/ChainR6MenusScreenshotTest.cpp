// The R6, L6 and R6v2 chains rebuilt from emulated pedals, drawn by their drawing threads with the
// blocked-units highlight (normal and reversed), and their foot-switch and pedal menus as a user
// sees them: PNGs in build/screenshots/.
#include "editor_gui/EditorGuiFixture.h"
#include "core_controller/CommandsFixture.h"

#include "core/EditBuf.h"
#include "editor/FloorThreadR6.h"
#include "editor/FloorThreadR6v2.h"
#include "editor/FxChainL6.h"
#include "editor/FxChainR6.h"
#include "editor/FxChainR6v2.h"
#include "editor/MenuItemList.h"
#include "editor/TypeUI.h"
#include "editor/FloorFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace T913;
using namespace tpcontroller;

// Connects the chain to the test: the chain asks it for the order and gives it the blocked-units
// mask, which goes on to the drawing thread. A mask that arrives while no thread is set is
// dropped.
struct Host : FxChainR6Host
{
    bool isChainOrderReversed() override      { return reversed; }
    void setBlockedUnitsMask (int mask) override
    {
        if (thread != nullptr)
            thread->setHighlightMask ((juce::uint32) mask);
    }
    bool reversed = false;
    // Not owned. Set while drawFloor has its drawing thread and cleared before that thread is
    // destroyed, because later rebuilds of the chain still call the host.
    FloorThread* thread = nullptr;
};

using tpeditorgui::writePng;

// The number of effects also picks the drawing thread: six codes mean FloorThreadR6v2, other
// counts FloorThreadR6. The last two fields go into cells 1 and 3 of the patch module.
struct TabCase
{
    const char* model;
    std::vector<int> effects;
    int fsModule, pedalCode;
};

void PrintTo (const TabCase& c, std::ostream* os) { *os << c.model; }

class ChainPictures : public CommandsFixture, public ::testing::WithParamInterface<TabCase>
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below use its timeouts and install folder.
        // The install folder cache is reset after the resources have been copied.
        CommandsFixture::SetUp();
        timeouts->chainReadyMs = 50;
        const auto from = juce::File (TP_BUILD_INSTALL_DIR).getChildFile ("resources");
        for (auto folder : { "R6", "L6", "R6Q" })
            ASSERT_TRUE (from.getChildFile (folder).copyDirectoryTo (install.getChildFile ("resources").getChildFile (folder)));
        AppPaths::resetInstallFolderCache();
    }

    void TearDown() override
    {
        // The chain was given the controller's raw pointer, so it goes before the base fixture is
        // torn down.
        chain.reset();
        CommandsFixture::TearDown();
    }

    /** Draws the chain through the model's drawing thread at full width. */
    juce::Image drawFloor (bool v2, bool rightToLeft)
    {
        // Rebuilt before measuring, so that the width belongs to the units just written to the
        // edit buffer.
        chain->rebuild();
        std::unique_ptr<FloorThread> probe;
        if (v2) probe = std::make_unique<FloorThreadR6v2> (nullptr, chain.get());
        else    probe = std::make_unique<FloorThreadR6> (nullptr, chain.get());
        // The probe has no editor and serves to measure the content. The real thread needs an
        // editor of the right width, and that width is not known until now.
        const int content = probe->contentWidth (*chain);
        probe.reset();

        tpeditor::FakeFloorEditor editor (content + FloorThread::startX - FloorThread::minimumViewX, 212);
        editor.rightToLeft = rightToLeft;
        std::unique_ptr<FloorThread> thread;
        if (v2) thread = std::make_unique<FloorThreadR6v2> (&editor, chain.get());
        else    thread = std::make_unique<FloorThreadR6> (&editor, chain.get());
        // Must precede the rebuild: the host drops a mask that comes while its thread pointer is
        // null, and the highlight check below would fail.
        host.thread = thread.get();
        chain->rebuild();                        // hands the blocked-units word to the thread
        std::atomic<int> blits { 0 };
        // Installed before the redraw is requested, so the first blit cannot be missed. The
        // counter is atomic because the drawing thread may raise it while this one polls.
        thread->onBlitted = [&blits] { ++blits; };
        thread->requestFullRedraw();
        // Waits up to 300 x 10 ms, about three seconds, and leaves at the first blit. The check
        // for exactly one then catches both a timeout and an extra redraw seen by that time.
        for (int i = 0; i < 300 && blits.load() == 0; ++i)
            juce::Thread::sleep (10);
        EXPECT_EQ (blits.load(), 1);
        juce::Image shown (juce::Image::RGB, editor.width, editor.height, true);
        {
            juce::Graphics g (shown);
            thread->paintFront (g, shown.getBounds());
        }
        // The mask written to the patch module's cell 6 must arrive unchanged, in reversed order
        // too.
        EXPECT_EQ (thread->getHighlightMask(), 0b010u);
        host.thread = nullptr;
        return shown;
    }

    /** The menu's items drawn by the look and feel's own popup-menu steps, as it pops up. */
    juce::Image shootMenu (int position, juce::Array<MenuItemEntry>* itemsShown = nullptr)
    {
        juce::PopupMenu menu;
        chain->buildMenu (menu, position);
        const auto items = listMenuItems (menu);
        if (itemsShown != nullptr)
            *itemsShown = items;
        EXPECT_FALSE (items.isEmpty());
        auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
        int width = 0, height = 0;
        for (auto& item : items)
        {
            int w = 0, h = 0;
            // A standard height of -1 leaves the row height to the look and feel. The largest
            // width and height are kept, so every row gets the same size.
            lf.getIdealPopupMenuItemSize (item.text, false, -1, w, h);
            width = juce::jmax (width, w);
            height = juce::jmax (height, h);
        }
        width += 20;
        // The 8 extra pixels are a margin of 4 above and 4 below the rows: five rows of 20 make an
        // image 108 high.
        juce::Image shot (juce::Image::ARGB, width, height * items.size() + 8, true);
        juce::Graphics g (shot);
        lf.drawPopupMenuBackground (g, shot.getWidth(), shot.getHeight());
        for (int i = 0; i < items.size(); ++i)
        {
            const auto& item = items.getReference (i);
            // Rows are drawn as active and not highlighted whatever the item says; just the tick
            // comes from the item. Whether items are enabled is checked in expectAssignMenu.
            lf.drawPopupMenuItem (g, { 0, 4 + i * height, width, height }, false, true, false, item.ticked,
                                  false, item.text, {}, nullptr, nullptr);
        }
        return shot;
    }

    /** An assignment menu as a user reads it: "NO ASSIGN" first, every item named, enabled and
        with its own id, the current assignment ticked (one item); the foot switch's ends with
        tap tempo and bypass/mute. */
    static void expectAssignMenu (const juce::Array<MenuItemEntry>& items, bool footSwitch)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on to write its
        // picture.
        ASSERT_FALSE (items.isEmpty());
        EXPECT_EQ (items.getFirst().text, "NO ASSIGN");
        juce::Array<int> ids;
        int ticked = 0;
        for (auto& item : items)
        {
            EXPECT_TRUE (item.text.isNotEmpty());
            EXPECT_TRUE (item.enabled) << item.text;
            // Looked up before being added, so the second item with an id is the one reported.
            EXPECT_FALSE (ids.contains (item.id)) << item.text;
            ids.add (item.id);
            ticked += item.ticked ? 1 : 0;
        }
        EXPECT_EQ (ticked, 1);
        if (footSwitch)
        {
            // Three items are the least that keep "NO ASSIGN" apart from the two closing entries.
            ASSERT_GE (items.size(), 3);
            EXPECT_EQ (items[items.size() - 2].text, "TAP TEMPO");
            EXPECT_TRUE (items.getLast().text == "BYPASS/MUTE" || items.getLast().text == "BYP-MUTE") << items.getLast().text;
        }
    }

    Host host;
    // Declared after host, whose address it holds, so it would also be destroyed first.
    std::unique_ptr<FxChainR6> chain;
};

TEST_P (ChainPictures, ShowTheUnitsTheHighlightAndBothMenus)
{
    const auto& c = GetParam();
    startWith ({ c.model });
    const juce::String model (c.model);
    const bool v2 = c.effects.size() == 6;
    if (model == "R6")      chain = std::make_unique<FxChainR6> (controller.get(), &host);
    else if (model == "L6") chain = std::make_unique<FxChainL6> (controller.get(), &host);
    else                    chain = std::make_unique<FxChainR6v2> (&host, controller.get());
    auto* buffer = chain->currentEditBuf();
    ASSERT_NE (buffer, nullptr);
    const int pm = chain->getPatchModule();
    // The cells are filled before any drawing or menu, because drawFloor's rebuild takes the units
    // and the mask from this buffer.
    for (int u = 0; u < (int) c.effects.size(); ++u)
    {
        buffer->setCellLocked (u, 0, 1);
        buffer->setCellLocked (u, 1, c.effects[(size_t) u]);
    }
    buffer->setCellLocked (pm, 1, c.fsModule);
    buffer->setCellLocked (pm, 3, c.pedalCode);
    buffer->setCellLocked (pm, 5, 100);
    buffer->setCellLocked (pm, 6, 0b010);

    writePng (drawFloor (v2, false), "chain_" + model + ".png");
    if (! v2)
    {
        // Set before drawFloor rebuilds the chain, and kept until the menu has been built, so
        // picture and menu show the same order.
        host.reversed = true;
        writePng (drawFloor (v2, true), "chain_" + model + "_reversed.png");
        juce::Array<MenuItemEntry> reversedItems;
        auto reversedMenu = shootMenu (chain->getFootSwitchPosition(), &reversedItems);
        ASSERT_TRUE (reversedMenu.isValid());
        expectAssignMenu (reversedItems, true);
        writePng (reversedMenu, "chain_" + model + "_reversed_footswitch_menu.png");
        host.reversed = false;
        // Rebuilds in normal order, so the menus below do not come from the reversed chain.
        chain->rebuild();
    }
    for (auto [position, name] : { std::pair<int, const char*> { chain->getFootSwitchPosition(), "footswitch" },
                                   { chain->getPedalUnitPosition(), "pedal" } })
    {
        juce::Array<MenuItemEntry> items;
        auto shot = shootMenu (position, &items);
        ASSERT_TRUE (shot.isValid()) << name;
        EXPECT_GT (shot.getHeight(), 60);
        // Both menus go through the same checks, so the trace tells which one failed.
        SCOPED_TRACE (name);
        expectAssignMenu (items, juce::String (name) == "footswitch");
        // Beside "NO ASSIGN", a target for each effect unit at least.
        EXPECT_GT (items.size(), (int) c.effects.size()) << name;
        writePng (shot, "chain_" + model + "_" + name + "_menu.png");
    }
}

INSTANTIATE_TEST_SUITE_P (Tabs, ChainPictures, ::testing::Values (
    TabCase { "R6", { 34, 18, 26 }, 3, 3 },
    TabCase { "L6", { 1, 12, 16 }, 4, 6 },
    TabCase { "R6v2", { 31, 21, 1, 24, 1, 1 }, 1, 0x15 }),
    [] (const auto& info) { return std::string (info.param.model); });
} // namespace
