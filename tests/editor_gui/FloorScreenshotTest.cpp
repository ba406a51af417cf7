// Each family's floor drawn from the install folder's layouts and skins, through its drawing
// thread into the editor's buffer, and the floor tooltip: PNGs in build/screenshots/.
#include "editor_gui/EditorGuiFixture.h"
#include "editor/FloorToolTip.h"
#include "editor/TimeInputWindow.h"
#include "editor/FloorThread.h"
#include "editor/FxChain.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "base/AppPaths.h"
#include "platform/PlatformEnv.h"
#include "support/TestHelpers.h"
#include "editor/ChainTestSupport.h"
#include "editor/FloorChains.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace T913;

using tpeditorgui::writePng;

using FamilyFloors = tpeditor::BuiltInstallTest<tpeditor::FamilyChain>;

// Draws the editor's parts into images, checking their measures as well as saving them. The family
// test loads a chain, measures it with a short-lived thread, sizes a fake editor to fit, and has a
// second thread draw into a buffer that is then painted into an image. Chain and editor are
// declared before that thread, so they outlive it. The tooltip and time entry tests need no thread
// and take snapshots of the components.
TEST_P (FamilyFloors, AreDrawnFromRealLayoutsAndSkins)
{
    const auto& family = GetParam();
    FxChain chain;
    ASSERT_EQ (tpeditor::loadFamilyChain (family, chain), (int) family.types.size());

    // An editor wide enough to show the whole floor at its own scale, from the minimum view on.
    auto probe = tpeditor::makeFamilyThread (family, nullptr, &chain);
    const int content = probe->contentWidth (chain);
    probe.reset();
    // The view begins at minimumViewX and the content at startX, so the distance between them is
    // added to the content's width.
    tpeditor::FakeFloorEditor editor (content + FloorThread::startX - FloorThread::minimumViewX, 212);
    editor.rightToLeft = family.rightToLeft;
    auto thread = tpeditor::makeFamilyThread (family, &editor, &chain);
    std::atomic<int> blits { 0 };
    // Set before the redraw is requested so that the first blit is counted; the counter is atomic
    // because the drawing thread raises it while this one polls.
    thread->onBlitted = [&blits] { ++blits; };
    thread->requestFullRedraw();
    for (int i = 0; i < 300 && blits.load() == 0; ++i)
        juce::Thread::sleep (10);
    // One request must give one blit: 0 means that 300 waits of 10 ms ran out, 2 that the floor
    // was drawn again.
    ASSERT_EQ (blits.load(), 1);

    juce::Image shown (juce::Image::RGB, editor.width, editor.height, true);
    {
        juce::Graphics g (shown);
        thread->paintFront (g, shown.getBounds());
    }
    thread.reset();
    writePng (shown, juce::String ("floor_") + family.name + ".png");
    // The start of the floor at full size, where the chain begins.
    const int startWidth = juce::jmin (shown.getWidth(), 760);
    // A right-to-left chain begins at the right edge: an image 2000 wide is cut from x 1240 to
    // 2000. One narrower than 760 is kept whole.
    const auto start = family.rightToLeft ? shown.getClippedImage ({ shown.getWidth() - startWidth, 0, startWidth, shown.getHeight() })
                                          : shown.getClippedImage ({ 0, 0, startWidth, shown.getHeight() });
    writePng (start, juce::String ("floor_") + family.name + "_start.png");

    // Every unit lies on the floor, in order of the chain's direction.
    for (int i = 0; i + 1 < chain.getCount(); ++i)
    {
        const auto a = chain.getItem (i)->getBounds(), b = chain.getItem (i + 1)->getBounds();
        // Strict, so neighbours may not even touch: going left to right, a unit ending at 100
        // needs the next to start at 101 or later.
        EXPECT_EQ (family.rightToLeft ? b.getRight() < a.getX() : a.getRight() < b.getX(), true) << "unit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Families, FamilyFloors, ::testing::ValuesIn (tpeditor::familyChains()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (FloorToolTips, FitTheirTextAndPicture)
{
    FloorToolTip tip;
    tip.setText ("Level : 50", false);
    const int textOnlyWidth = tip.getWidth();
    EXPECT_GT (textOnlyWidth, 8);
    writePng (tip.createComponentSnapshot (tip.getLocalBounds()), "floor_tooltip_text.png");

    juce::Image picture (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (picture);
        g.setColour (juce::Colours::darkorange);
        g.fillEllipse (5.0f, 2.0f, 30.0f, 26.0f);
    }
    tip.setImage (picture, false);
    // The text stays beside the picture, so the tip grows by exactly the picture's width of 40;
    // its height is the picture's 30 plus 4.
    EXPECT_EQ (tip.getWidth(), textOnlyWidth + 40);
    EXPECT_EQ (tip.getHeight(), 34);
    EXPECT_TRUE (tip.getImage().isValid());
    writePng (tip.createComponentSnapshot (tip.getLocalBounds()), "floor_tooltip_image.png");

    tip.setText (juce::String::repeatedString ("Long text ", 80), false);
    // The text is 800 characters long, so maxTextWidth must limit it; the 40 is there because the
    // picture is still set.
    EXPECT_LE (tip.getWidth(), FloorToolTip::maxTextWidth + 40 + 8 + 1);
}
TEST (TimeEntryWindows, ShowTheDigitsAndTheUnit)
{
    TimeInputWindow window;
    // Goes in at the caret as typed text does, so an input filter on the editor would apply to it.
    window.getEditor().insertTextAtCaret ("250");
    const auto shot = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (shot.getWidth(), 90);
    writePng (shot, "time_entry_window.png");
}
} // namespace
