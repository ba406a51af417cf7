// The effect-type chooser over a stand-in main window, with the install folder's catalogues and
// layouts: tiles built behind the progress window, rows and columns, keys, the mouse, the
// dimmed area, restricted ranges, scaled tiles, the worker's end; PNGs in build/screenshots/.
#include "editor_gui/EditorGuiFixture.h"
#include "editor/ModuleComponent.h"
#include "editor/TypeChgBackground.h"
#include "editor/TypeChgComponent.h"
#include "editor/TypeChgListener.h"
#include "editor/TypeChgWaitingProgressThread.h"
#include "editor/TypeUI.h"
#include "typelib/TypeLib.h"
#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "guiservices/YDialogWindow.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace
{
using namespace T913;

using tpeditorgui::writePng;

/** A mouse event on the component at a point of its own. */
juce::MouseEvent mouseOn (juce::Component& c, juce::Point<int> p)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p.toFloat(), now, 1, false);
}

/** Threads of this process named as the tile builder (the kernel keeps 15 characters). */
int tileBuilderThreads()
{
    int n = 0;
    for (auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == juce::String ("TypeChangeThread").substring (0, 15))
            ++n;
    return n;
}

/** The section editor as the chooser sees it. */
struct Owner : TypeChgListener
{
    void typeChooserClosed() override
    {
        ++closed;
        if (onClosed)
            onClosed();
    }
    int closed = 0;
    std::function<void()> onClosed;
};

class TypeChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        language = std::make_unique<tptest::ScopedLanguage> ("C");
        loadCatalogues();
        window.setSize (1400, 686);           // a chooser of 980 x 480
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
    }

    void TearDown() override
    {
        YDialogWindow::setOpenedHook ({});
        background.reset();
        window.removeFromDesktop();
        deleteAllModuleNameLoaders();
        language.reset();
    }

    static void loadCatalogues()
    {
        for (juce::uint32 flags : { 0x001u, 0x080u })
            getModuleNameLoader (flags)->load (nullptr);
    }

    /** Opens the chooser as the section editor does: overlay first, then the tiles. */
    TypeChgComponent& open (juce::uint32 flags, int unit, int current, bool restricted = false, int first = 0, int end = 0,
                            std::function<void (TypeChgComponent&)> beforeLayout = {})
    {
        auto chooser = std::make_unique<TypeChgComponent> (flags, unit, current, &owner, restricted, first, end);
        auto* c = chooser.get();
        if (beforeLayout)
            beforeLayout (*c);
        background = std::make_unique<TypeChgBackground> (std::move (chooser), &owner);
        window.addAndMakeVisible (*background);
        background->setBounds (window.getLocalBounds());
        c->layoutTiles();
        return *c;
    }

    TypeChgComponent& chooser()   { return *background->getChooser(); }

    void press (int keyCode)      { chooser().keyPressed (juce::KeyPress (keyCode)); }

    std::unique_ptr<tptest::ScopedLanguage> language;
    juce::Component window;
    Owner owner;
    std::unique_ptr<TypeChgBackground> background;
};

TEST_F (TypeChooser, TenTilesInColumnsOfThreeAndTheKeysWalkThem)
{
    // Ten tiles: the first ten drive types, as a range.
    auto& c = open (0x001, 4, 5, true, 0, 10);
    ASSERT_TRUE (c.isWorkerDone());
    ASSERT_EQ (c.getNumTiles(), 30);
    ASSERT_EQ (c.getHeight(), 480);
    EXPECT_EQ (c.getRows(), 3);

    // Columns of 3, 3, 3 and 1: tile k in row k % 3 of column k / 3.
    for (int k = 0; k < 10; ++k)
    {
        SCOPED_TRACE (k);
        auto* tile = c.getTile (k);
        EXPECT_TRUE (tile->isVisible());
        EXPECT_EQ (tile->getY(), (k % 3) * TypeChgComponent::rowPitch + TypeChgComponent::topMargin);
        if (k % 3 != 0)
        {
            EXPECT_EQ (tile->getBounds().getCentreX(), c.getTile (k - k % 3)->getBounds().getCentreX());
        }
        else if (k > 0)
        {
            EXPECT_GT (tile->getX(), c.getTile (k - 3)->getRight());
        }
    }
    EXPECT_FALSE (c.getTile (10)->isVisible());
    // Tiles follow the catalogue and carry its short names.
    const auto* drive = getModuleNameLoader (0x001)->getUnit (3);
    for (int i = 0; i < c.getNumTiles(); ++i)
    {
        EXPECT_EQ (c.getTile (i)->getTypeName(), drive->typeNames[i]);
        EXPECT_EQ (c.getTile (i)->getCaption(), drive->displayNames[i]);
    }
    EXPECT_EQ (c.getCurrentTileRect(), c.getTile (5)->getBounds());
    EXPECT_EQ (c.getHoveredIndex(), 5);   // the current type

    struct Step { int key, expected; };
    const Step steps[] = {
        { juce::KeyPress::upKey, 4 }, { juce::KeyPress::upKey, 3 }, { juce::KeyPress::upKey, 2 },
        { juce::KeyPress::downKey, 3 },                                // next column
        { juce::KeyPress::rightKey, 6 }, { juce::KeyPress::rightKey, 9 }, { juce::KeyPress::downKey, 9 },
        { juce::KeyPress::leftKey, 6 }, { juce::KeyPress::upKey, 5 }, { juce::KeyPress::rightKey, 8 },
        { juce::KeyPress::rightKey, 9 },                               // clamped from 11
        { juce::KeyPress::leftKey, 6 }, { juce::KeyPress::leftKey, 3 }, { juce::KeyPress::leftKey, 0 },
        { juce::KeyPress::leftKey, 0 }, { juce::KeyPress::upKey, 0 },
    };
    for (auto& s : steps)
    {
        press (s.key);
        EXPECT_EQ (c.getHoveredIndex(), s.expected);
    }
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('a')));

    press (juce::KeyPress::returnKey);
    EXPECT_EQ (owner.closed, 1);
    EXPECT_EQ (c.getChosenIndex(), 0);
    EXPECT_FALSE (c.isVisible());
}

TEST_F (TypeChooser, ReturnWithoutHoverChoosesTheFirstTile)
{
    auto& c = open (0x001, 2, -1);
    ASSERT_TRUE (c.isWorkerDone());
    EXPECT_EQ (c.getNumTiles(), 9);
    EXPECT_EQ (c.getHoveredIndex(), -1);
    EXPECT_TRUE (c.getCurrentTileRect().isEmpty());
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (owner.closed, 1);
    EXPECT_EQ (c.getChosenIndex(), 0);
}

TEST_F (TypeChooser, TheMouseHoversAndChoosesATileAndTheCloseButtonCancels)
{
    auto& c = open (0x001, 7, 0);
    ASSERT_EQ (c.getNumTiles(), 21);
    const auto target = c.getTile (4)->getBounds().getCentre();
    c.mouseMove (mouseOn (c, target));
    EXPECT_EQ (c.getHoveredIndex(), 4);
    c.mouseMove (mouseOn (c, { 2, 30 }));          // off the tiles: the hover stays
    EXPECT_EQ (c.getHoveredIndex(), 4);
    c.mouseDown (mouseOn (c, { 2, 30 }));          // nothing there
    EXPECT_EQ (owner.closed, 0);

    // A keyboard move that scrolls stops the mouse from taking the hover for a while.
    for (int i = 0; i < 6; ++i)
        press (juce::KeyPress::rightKey);
    const int keyed = c.getHoveredIndex();
    ASSERT_GT (c.getScrollBar().getCurrentRangeStart(), 0.0);
    ASSERT_LE (c.getTile (keyed)->getRight(), c.getWidth());
    c.mouseMove (mouseOn (c, c.getTile (keyed - c.getRows())->getBounds().getCentre()));
    EXPECT_EQ (c.getHoveredIndex(), keyed);

    c.mouseDown (mouseOn (c, c.getTile (keyed)->getBounds().getCentre()));
    EXPECT_EQ (owner.closed, 1);
    EXPECT_EQ (c.getChosenIndex(), keyed);

    // The close button of a new chooser cancels.
    auto& d = open (0x001, 7, 0);
    ASSERT_NE (d.getCloseButton(), nullptr);
    EXPECT_EQ (d.getCloseButton()->getBounds(), juce::Rectangle<int> (d.getWidth() - 30, 6, 14, 14));
    d.getCloseButton()->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (owner.closed, 2);
    EXPECT_EQ (d.getChosenIndex(), -1);
}

TEST_F (TypeChooser, TheHorizontalWheelScrollsAndTheFirstViewShowsTheCurrentColumn)
{
    auto& c = open (0x001, 4, 29);
    ASSERT_EQ (c.getNumTiles(), 30);
    // The current type's column is in view from the start.
    EXPECT_GT (c.getScrollBar().getCurrentRangeStart(), 0.0);
    EXPECT_GE (c.getCurrentTileRect().getX(), 0);
    EXPECT_LE (c.getCurrentTileRect().getRight(), c.getWidth());

    const double before = c.getScrollBar().getCurrentRangeStart();
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.5f;
    c.mouseWheelMove (mouseOn (c, { 100, 100 }), wheel);
    EXPECT_DOUBLE_EQ (c.getScrollBar().getCurrentRangeStart(), before - 50.0);
    const int x = c.getTile (0)->getX();
    wheel.deltaX = 0.0f;
    wheel.deltaY = 1.0f;                            // vertical: nothing
    c.mouseWheelMove (mouseOn (c, { 100, 100 }), wheel);
    EXPECT_EQ (c.getTile (0)->getX(), x);
}

TEST_F (TypeChooser, RestrictedRangeShowsAndReachesOnlyItsTiles)
{
    auto& c = open (0x001, 4, 0, true, 3, 7);
    EXPECT_EQ (c.getShownRange(), juce::Range<int> (3, 7));
    for (int i = 0; i < c.getNumTiles(); ++i)
        EXPECT_EQ (c.getTile (i)->isVisible(), i >= 3 && i < 7) << i;
    EXPECT_EQ (c.getHoveredIndex(), -1);                // the current type is outside the range
    EXPECT_EQ (juce::jmin (c.getTile (3)->getX(), c.getTile (4)->getX(), c.getTile (5)->getX()), 0);   // the range starts the content

    press (juce::KeyPress::upKey);
    EXPECT_EQ (c.getHoveredIndex(), 3);
    press (juce::KeyPress::rightKey);
    EXPECT_EQ (c.getHoveredIndex(), 6);
    press (juce::KeyPress::downKey);
    EXPECT_EQ (c.getHoveredIndex(), 6);
    // A click where a tile outside the range would lie chooses nothing.
    c.mouseDown (mouseOn (c, { c.getTile (3)->getX() + 2, 10 }));
    EXPECT_EQ (owner.closed, 0);
}

TEST_F (TypeChooser, RestrictedRangeIsClampedToTheTilesBuilt)
{
    // The pedal types of the R9 list end where its hidden types begin: no tiles for those.
    auto* r9 = getModuleNameLoader (0x080);
    const auto* node = r9->getUnit (r9->unitIndexOfModule (0));
    ASSERT_NE (node, nullptr);
    ASSERT_GT (node->hiddenCount, 0);
    const int n = node->normalCount - node->hiddenCount;
    auto& c = open (0x080, 0, -1, true, n, node->typeNames.size());
    ASSERT_EQ (c.getNumTiles(), node->typeNames.size() - node->hiddenCount);
    EXPECT_EQ (c.getShownRange(), juce::Range<int> (n, c.getNumTiles()));
    press (juce::KeyPress::downKey);
    for (int i = 0; i < 10; ++i)
        press (juce::KeyPress::rightKey);
    EXPECT_EQ (c.getHoveredIndex(), c.getNumTiles() - 1);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (c.getChosenIndex(), c.getNumTiles() - 1);

    // A range past every tile shows none and takes no key.
    auto& d = open (0x080, 0, -1, true, 500, 600);
    EXPECT_TRUE (d.getShownRange().isEmpty());
    press (juce::KeyPress::downKey);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (d.getHoveredIndex(), -1);
    EXPECT_EQ (owner.closed, 1);
}

TEST_F (TypeChooser, ALowChooserStillHasOneRow)
{
    window.setSize (1400, 200);                      // a chooser 140 high: no room for a whole row
    auto& c = open (0x001, 2, 0);
    EXPECT_EQ (c.getRows(), 1);
    for (int i = 1; i < c.getNumTiles(); ++i)
        EXPECT_GT (c.getTile (i)->getX(), c.getTile (i - 1)->getX());
    press (juce::KeyPress::rightKey);
    EXPECT_EQ (c.getHoveredIndex(), 1);
}

TEST_F (TypeChooser, TheDimmedAreaCancelsOnlyAfterTheBuild)
{
    int clicksDuringBuild = 0;
    YDialogWindow::setOpenedHook ([&] (YDialogWindow&)
    {
        // The progress window is up: a click on the dimmed area does nothing yet.
        background->mouseDown (mouseOn (*background, { 5, 5 }));
        background->cancel();
        clicksDuringBuild = owner.closed;
        EXPECT_FALSE (chooser().hasWaited());
    });
    auto& c = open (0x001, 7, 0);
    YDialogWindow::setOpenedHook ({});
    EXPECT_EQ (clicksDuringBuild, 0);
    EXPECT_EQ (owner.closed, 0);
    ASSERT_TRUE (c.hasWaited());
    ASSERT_TRUE (c.isWorkerDone());

    background->mouseDown (mouseOn (*background, { 5, 5 }));
    EXPECT_EQ (owner.closed, 1);
    EXPECT_EQ (c.getChosenIndex(), -1);
    EXPECT_FALSE (c.isVisible());
}

TEST_F (TypeChooser, StoppedBuildIsNotDoneAndTheWorkerEndsBeforeTheChooser)
{
    // The section editor stops the building when a device event comes: no tiles then. The
    // worker waits before its third picture until the progress window is up.
    juce::WaitableEvent windowUp;
    std::atomic<int> pictures { 0 };
    YDialogWindow::setOpenedHook ([&] (YDialogWindow&)
    {
        background->stopTileBuilding();
        windowUp.signal();
    });
    auto& c = open (0x001, 4, 0, false, 0, 0, [&] (TypeChgComponent& chooser)
    {
        chooser.getWorker().beforeEachPicture = [&]
        {
            if (++pictures == 3)
                windowUp.wait (5000);
        };
    });
    YDialogWindow::setOpenedHook ({});
    EXPECT_TRUE (c.hasWaited());
    EXPECT_FALSE (c.isWorkerDone());
    EXPECT_EQ (c.getNumTiles(), 0);
    background->cancel();
    EXPECT_EQ (owner.closed, 1);

    // A chooser deleted while its worker draws: the worker has ended when the delete returns.
    // The worker holds before its first picture until the delete asks it to stop.
    auto chooser = std::make_unique<TypeChgComponent> (0x001, 4, 0, &owner, false, 0, 0);
    juce::WaitableEvent drawing;
    auto& worker = chooser->getWorker();
    worker.beforeEachPicture = [&]
    {
        drawing.signal();
        const auto until = juce::Time::getMillisecondCounter() + 5000;
        while (! worker.threadShouldExit() && juce::Time::getMillisecondCounter() < until)
            worker.wait (50);   // the stop's notify wakes it
    };
    worker.startThread();
    ASSERT_TRUE (drawing.wait (5000)) << "the worker never began to draw";
    chooser.reset();
    EXPECT_EQ (tileBuilderThreads(), 0);

    // A chooser deleted from inside its progress wait (its tab closed meanwhile).
    YDialogWindow::setOpenedHook ([&] (YDialogWindow&) { background.reset(); });
    {
        auto doomed = std::make_unique<TypeChgComponent> (0x001, 4, 0, &owner, false, 0, 0);
        juce::Component::SafePointer<TypeChgComponent> watch (doomed.get());
        background = std::make_unique<TypeChgBackground> (std::move (doomed), &owner);
        window.addAndMakeVisible (*background);
        background->setBounds (window.getLocalBounds());
        watch->layoutTiles();
        EXPECT_EQ (watch.getComponent(), nullptr);
    }
    YDialogWindow::setOpenedHook ({});
    EXPECT_EQ (tileBuilderThreads(), 0);

    // Without a catalogue or a unit nothing is built and nothing waits.
    auto& none = open (0x001, -1, 0);
    EXPECT_FALSE (none.hasWaited());
    EXPECT_EQ (none.getNumTiles(), 0);
    auto& other = open (0x400, 1, 0);
    EXPECT_FALSE (other.hasWaited());
}

TEST (ChooserTile, ATallPanelIsScaledTo134)
{
    tptest::ScopedLanguage english ("C");
    struct Case { int height; bool scaled; int w, h; };
    for (auto& k : { Case { 200, true, 201, 134 }, Case { 134, false, 300, 134 }, Case { 90, false, 300, 90 } })
    {
        SCOPED_TRACE (k.height);
        auto library = std::make_unique<TypeLib> ("TC_Tall", nullptr, false, false, 0x001);
        ASSERT_TRUE (library->loadLayoutFromText ("<EfxType><Total><Width>300</Width><Height>" + juce::String (k.height)
                                                  + "</Height></Total></EfxType>"));
        ModuleComponent tile (ModuleComponent::makePicture (std::move (library), TypeChgWaitingProgressThread::tileHeight));
        EXPECT_EQ (tile.isScaled(), k.scaled);
        tile.fitSize();
        EXPECT_EQ (tile.getWidth(), k.w);
        EXPECT_EQ (tile.getHeight(), k.h);
        EXPECT_EQ (tile.getPreferredBounds(), juce::Rectangle<int> (k.w, k.h));
        ASSERT_TRUE (tile.getPicture().isValid());
        EXPECT_EQ (tile.getPicture().getHeight(), k.height);
    }

    // A type whose layout cannot be read gives a tile without a picture.
    ModuleComponent missing ("TC_NoSuchType", 0x001, 134);
    EXPECT_FALSE (missing.getPicture().isValid());
    missing.fitSize();
    EXPECT_EQ (missing.getWidth(), 0);
}

class TypeChooserPictures : public TypeChooser, public ::testing::WithParamInterface<const char*> {};

TEST_P (TypeChooserPictures, OpenOverTheWindow)
{
    language.reset();
    language = std::make_unique<tptest::ScopedLanguage> (GetParam());
    loadCatalogues();
    auto& c = open (0x001, 4, 13);
    ASSERT_TRUE (c.isWorkerDone());
    c.mouseMove (mouseOn (c, c.getTile (12)->getBounds().getCentre()));

    // A stand-in for the window below: a floor-coloured area with a strip.
    juce::Image shot (juce::Image::RGB, window.getWidth(), window.getHeight(), true);
    {
        juce::Graphics g (shot);
        g.fillAll (juce::Colour (70, 74, 80));
        g.setColour (juce::Colour (120, 126, 136));
        g.fillRect (0, 0, window.getWidth(), 40);
        background->paintEntireComponent (g, false);
    }
    writePng (shot, juce::String ("type_chooser_") + (juce::String (GetParam()) == "C" ? "en" : "jp") + ".png");

    auto& pedal = open (0x001, 7, 17);
    juce::Image second (juce::Image::RGB, window.getWidth(), window.getHeight(), true);
    {
        juce::Graphics g (second);
        g.fillAll (juce::Colour (70, 74, 80));
        background->paintEntireComponent (g, false);
    }
    EXPECT_FALSE (pedal.getCurrentTileRect().isEmpty());
    writePng (second, juce::String ("type_chooser_moddly_") + (juce::String (GetParam()) == "C" ? "en" : "jp") + ".png");
}

INSTANTIATE_TEST_SUITE_P (Languages, TypeChooserPictures, ::testing::Values ("C", "ja_JP.UTF-8"),
                          [] (const auto& info) { return std::string (info.index == 0 ? "English" : "Japanese"); });
} // namespace
