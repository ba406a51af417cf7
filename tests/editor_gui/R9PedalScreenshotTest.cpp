// The R9 chain with a pedal type on the floor, and the pedal's assignment menu as it opens:
// PNGs in build/screenshots/.
#include "editor_gui/EditorGuiFixture.h"
#include "editor/R9ChainFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace tpeditor;

using tpeditorgui::writePng;

TEST_F (R9Chain, FloorWithAPedalTypeAndItsOpenAssignmentMenu)
{
    chain->layouts.clear();   // every unit with its installed layout and skin
    // The floor as the tab's drawing thread draws it, right to left, with the highlight mask.
    FakeFloorEditor view (1, 212);
    {
        FloorThreadR9 probe (nullptr, chain.get());
        view.width = probe.contentWidth (*chain) + FloorThread::startX - FloorThread::minimumViewX;
    }
    view.rightToLeft = true;
    FloorThreadR9 thread (&view, chain.get());
    editor.thread = &thread;
    thread.stopDrawing();
    chain->rebuild();
    EXPECT_EQ (thread.getHighlightMask(), 0b100001000u);

    std::atomic<int> blits { 0 };
    thread.onBlitted = [&blits] { ++blits; };
    thread.restart();
    for (int i = 0; i < 300 && blits.load() == 0; ++i)
        juce::Thread::sleep (10);
    ASSERT_GE (blits.load(), 1);
    juce::Image floor (juce::Image::RGB, view.width, view.height, true);
    {
        juce::Graphics g (floor);
        thread.paintFront (g, floor.getBounds());
    }
    writePng (floor, "r9_chain_pedal_type.png");
    const auto pedalBounds = pedalPanel()->getBounds();
    EXPECT_GT (pedalBounds.getWidth(), 0);

    // The assignment menu of the first target, opened over a window as the editor opens it.
    juce::PopupMenu menu;
    pedalLib()->setMenuParam (5);
    pedalLib()->buildPedalAssignMenu (menu);
    pedalLib()->setMenuParam (-1);

    // Drawn item by item with the look-and-feel calls the menu window makes for its items.
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto lines = linesOf (menu);
    int width = 0, height = 4;
    std::vector<int> heights;
    for (auto& l : lines)
    {
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (l.text, false, -1, w, h);
        width = juce::jmax (width, w + 24);
        heights.push_back (h);
        height += h;
    }
    juce::Image shot (juce::Image::ARGB, width, height + 4, true);
    {
        juce::Graphics g (shot);
        lf.drawPopupMenuBackground (g, shot.getWidth(), shot.getHeight());
        int y = 4;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const juce::Rectangle<int> area (0, y, width, heights[i]);
            lf.drawPopupMenuItem (g, area, false, true, i == 5, lines[i].ticked, false, lines[i].text, {}, nullptr, nullptr);
            y += heights[i];
        }
    }
    EXPECT_EQ ((int) lines.size(), 11);   // two volumes and one item per other unit
    writePng (shot, "r9_pedal_assignment_menu.png");
    editor.thread = nullptr;
}
} // namespace
