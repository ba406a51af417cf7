// Where our dialogs come up under a real window manager (openbox): each names the window it
// belongs to (a dialog opened by a drop, the main window; a box over a dialog, that dialog), so
// that the window manager keeps it above that window even when it does not give it the focus at
// once, and it stands above it in the stacking list; the main window fills the screen.
#include "guiservices/YDialog.h"
#include "guiservices/YDialogWindow.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
using namespace T913;

bool pumpUntil (const std::function<bool()>& done, int ms)
{
    for (int waited = 0; waited < ms && ! done(); waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}

juce::String windowIdOf (juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr ? "0x" + juce::String::toHexString ((juce::int64) (juce::pointer_sized_uint) peer->getNativeHandle())
                           : juce::String();
}

/** The window manager's stacking list, bottom first, as hexadecimal window ids. */
juce::StringArray stackingList()
{
    juce::ChildProcess xprop;
    if (! xprop.start (juce::StringArray { "xprop", "-root", "_NET_CLIENT_LIST_STACKING" }))
        return {};
    const auto out = xprop.readAllProcessOutput();
    juce::StringArray ids;
    ids.addTokens (out.fromFirstOccurrenceOf ("#", false, false), ",", {});
    ids.trim();
    ids.removeEmptyStrings();
    for (auto& id : ids)
        id = "0x" + juce::String::toHexString (id.getHexValue64());
    return ids;
}

/** The window the window manager is told the window belongs to (WM_TRANSIENT_FOR), empty for
    none. */
juce::String ownerOf (const juce::String& windowId)
{
    juce::ChildProcess xprop;
    if (! xprop.start (juce::StringArray { "xprop", "-id", windowId, "WM_TRANSIENT_FOR" }))
        return {};
    const auto out = xprop.readAllProcessOutput();
    if (! out.contains ("#"))
        return {};
    return "0x" + juce::String::toHexString (out.fromFirstOccurrenceOf ("#", false, false).trim().getHexValue64());
}

/** A window content with a drag source on its left and a drop target on its right that runs a
    job when something is dropped on it, as the patch view and the tree do. */
struct ClickTarget : juce::Component, juce::DragAndDropContainer
{
    struct Source : juce::Component
    {
        void mouseDrag (const juce::MouseEvent& e) override
        {
            if (auto* c = juce::DragAndDropContainer::findParentDragContainerFor (this); c != nullptr && ! c->isDragAndDropActive()
                && e.getDistanceFromDragStart() > 5)
                c->startDragging ("patch", this);
        }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::grey); }
    };
    struct Target : juce::Component, juce::DragAndDropTarget
    {
        bool isInterestedInDragSource (const SourceDetails&) override { return true; }
        void itemDropped (const SourceDetails&) override
        {
            if (auto job = std::exchange (onDrop, nullptr))
                job();
        }
        std::function<void()> onDrop;
    };

    ClickTarget()
    {
        addAndMakeVisible (source);
        addAndMakeVisible (target);
    }
    void resized() override
    {
        auto r = getLocalBounds();
        source.setBounds (r.removeFromLeft (r.getWidth() / 2));
        target.setBounds (r);
    }

    Source source;
    Target target;
};

/** A real drag with the first button from one component to another, through the X server's test
    extension as a hand makes it. */
bool dragWithTheMouse (juce::Component& from, juce::Component& to)
{
    auto run = [] (const juce::StringArray& args)
    {
        juce::ChildProcess xdotool;
        return xdotool.start (args) && xdotool.waitForProcessToFinish (5000) && xdotool.getExitCode() == 0;
    };
    const auto a = from.getScreenBounds().getCentre(), b = to.getScreenBounds().getCentre();
    if (! run ({ "xdotool", "mousemove", "--sync", juce::String (a.x), juce::String (a.y), "mousedown", "1" }))
        return false;
    for (int i = 1; i <= 10; ++i)
    {
        const auto p = a + (b - a) * i / 10;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        if (! run ({ "xdotool", "mousemove", "--sync", juce::String (p.x), juce::String (p.y) }))
            return false;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return run ({ "xdotool", "mouseup", "1" });
}

/** A main window that fills the screen and has the focus, as a maximised main window has. */
struct FullScreenMainWindow : juce::DocumentWindow
{
    FullScreenMainWindow() : juce::DocumentWindow ("Main", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true)
    {
        content.setSize (400, 300);
        setContentNonOwned (&content, true);
        setBounds (100, 100, 600, 400);
        setVisible (true);
        toFront (true);
    }

    /** Maximised by the window manager, as the user's maximise does. */
    bool maximise()
    {
        juce::ChildProcess wmctrl;
        return wmctrl.start (juce::StringArray { "wmctrl", "-i", "-r", windowIdOf (*this), "-b", "add,maximized_vert,maximized_horz" })
               && wmctrl.waitForProcessToFinish (5000) && wmctrl.getExitCode() == 0;
    }
    ~FullScreenMainWindow() override { clearContentComponent(); }
    void closeButtonPressed() override {}

    ClickTarget content;
};

class DialogStacking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (pumpUntil ([this] { return stackingList().contains (windowIdOf (main)) && main.getPeer()->isFocused(); }, 3000))
            << "the main window is not managed and focused";
        ASSERT_TRUE (main.maximise());
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        ASSERT_TRUE (pumpUntil ([&] { return main.getWidth() >= screen.getWidth() - 20; }, 3000)) << main.getBounds().toString();
    }
    void TearDown() override
    {
        YDialog::setOpenedHook ({});
        YDialogWindow::setOpenedHook ({});
    }

    /** Opens the dialog from a drop that a real drag of the mouse made on the main window. */
    void openFromAClick (std::function<void()> open)
    {
        bool ran = false;
        main.content.target.onDrop = [&] { ran = true; open(); };
        ASSERT_TRUE (dragWithTheMouse (main.content.source, main.content.target));
        EXPECT_TRUE (pumpUntil ([&] { return ran; }, 3000)) << "the drop did not arrive";
    }

    /** Where the window stands in the stacking list once the window manager has it; -1 when it
        never does. */
    static int placeOf (juce::Component& window)
    {
        const auto id = windowIdOf (window);
        pumpUntil ([&] { return stackingList().contains (id); }, 3000);
        return stackingList().indexOf (id);
    }

    tptest::ScopedLanguage english { "C" };
    FullScreenMainWindow main;
};

TEST_F (DialogStacking, ADialogComesUpAboveTheFocusedFullScreenMainWindow)
{
    int dialogPlace = -1, mainPlace = -1;
    juce::String owner;
    juce::Component content;
    content.setSize (400, 210);
    YDialogWindow::setOpenedHook ([&] (YDialogWindow& w)
    {
        dialogPlace = placeOf (w);
        mainPlace = stackingList().indexOf (windowIdOf (main));
        owner = ownerOf (windowIdOf (w));
        w.exitModalState (-1);
    });
    openFromAClick ([&] { YDialogWindow::runModal (false, "Store?", &content); });
    // Named as the main window's own: the window manager keeps it above, focused or not.
    EXPECT_EQ (owner, windowIdOf (main));
    ASSERT_GE (dialogPlace, 0);
    EXPECT_GT (dialogPlace, mainPlace) << stackingList().joinIntoString (" ") << " main " << windowIdOf (main);
}

TEST_F (DialogStacking, AMessageBoxComesUpAboveTheDialogItWasOpenedFrom)
{
    int dialogPlace = -1, boxPlace = -1, mainPlace = -1;
    juce::String dialogId, boxOwner;
    juce::Component content;
    content.setSize (400, 210);
    YDialog::setOpenedHook ([&] (YDialog& box)
    {
        boxPlace = placeOf (*box.getTopLevelComponent());
        boxOwner = ownerOf (windowIdOf (*box.getTopLevelComponent()));
        YDialog::closeCurrent();
    });
    YDialogWindow::setOpenedHook ([&] (YDialogWindow& w)
    {
        dialogPlace = placeOf (w);
        dialogId = windowIdOf (w);
        mainPlace = stackingList().indexOf (windowIdOf (main));
        YDialog::showMessage ("Over the dialog.");
        w.exitModalState (-1);
    });
    openFromAClick ([&] { YDialogWindow::runModal (false, "Store?", &content); });
    EXPECT_EQ (boxOwner, dialogId);
    ASSERT_GE (dialogPlace, 0);
    ASSERT_GE (boxPlace, 0);
    EXPECT_GT (dialogPlace, mainPlace);
    EXPECT_GT (boxPlace, dialogPlace);
}
} // namespace
