/*
 * Runs modal dialogs and keeps the program's other windows from taking input meanwhile. The hold
 * starts in the constructor, not with the loop, and ends at the close button, at the end of
 * runLoop or in the destructor, whichever comes first. runModal and runModalAt wrap content owned
 * by the caller in a window on the stack and go through runLoopWithHook; message boxes call
 * runLoop directly and so skip this hook.
 */
#include "guiservices/YDialogWindow.h"

#include "guiservices/DialogKeys.h"
#include "guiservices/DialogOwner.h"
#include "guiservices/DialogLookAndFeel.h"

#include <atomic>

namespace T913
{
namespace
{
// Nested dialogs (a message box over a dialog) each count once.
std::atomic<int> showingDepth { 0 };
std::function<void (YDialogWindow&)> openedHook;   // message thread
} // namespace

YDialogWindow::YDialogWindow (const juce::String& title, bool isCloseable)
    : juce::DialogWindow (title, juce::Colour (211, 211, 211), isCloseable, false),
      closeable (isCloseable)
{
    setTitleBarButtonsRequired (closeable ? juce::DocumentWindow::closeButton : 0, false);
    // Added here rather than by the base, so that the desktop gets this class's style.
    addToDesktop (getDesktopWindowStyleFlags());
    // Not visible yet, so this window itself is not held.
    modal = std::make_unique<ApplicationModal> (this);
}

YDialogWindow::~YDialogWindow()
{
    releaseOtherWindows();
}

// The constructor tells the base not to add itself to the desktop, because a virtual call made
// during the base's construction would not reach this override.
int YDialogWindow::getDesktopWindowStyleFlags() const
{
    return juce::DialogWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

// Resetting an empty pointer does nothing, so the close button, runLoop and the destructor can all
// call this.
void YDialogWindow::releaseOtherWindows()
{
    modal.reset();
}

void YDialogWindow::closeButtonPressed()
{
    // Hiding the window ends its modal loop with 0.
    releaseOtherWindows();
    // The hold is given up first, so the other windows already take input when this one
    // disappears.
    setVisible (false);
}

bool YDialogWindow::escapeKeyPressed()
{
    // False leaves the key unhandled, so the dialog stays open.
    if (! closeable)
        return false;
    closeButtonPressed();
    return true;
}

// Keys the content does not take go on to the base, which turns Escape into escapeKeyPressed.
bool YDialogWindow::keyPressed (const juce::KeyPress& key)
{
    return DialogKeys::routeToContent (*this, key) || juce::DialogWindow::keyPressed (key);
}

void YDialogWindow::userTriedToCloseWindow()
{
    if (closeable)
        closeButtonPressed();
}

int YDialogWindow::runLoop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    // Above the window it belongs to, whichever window has the focus when it shows.
    DialogOwner::keepAbove (*this, DialogOwner::find (*this));
    ++showingDepth;
    const int result = runModalLoop();
    --showingDepth;
    // A loop ended by the content has not been through closeButtonPressed; without this the others
    // would stay blocked until the window is destroyed.
    releaseOtherWindows();
    return result;
}

int YDialogWindow::runLoopWithHook()
{
    // Posted before the loop starts and delivered from within it. The window may have closed or
    // lost its modal state by then, so both are tested again.
    if (openedHook)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<YDialogWindow> (this)]
        {
            if (safe != nullptr && safe->isCurrentlyModal() && openedHook)
                openedHook (*safe);
        });
    return runLoop();
}

void YDialogWindow::setOpenedHook (std::function<void (YDialogWindow&)> hook)
{
    openedHook = std::move (hook);
}

// A message box over a dialog makes the depth 2; closing the box leaves 1, so this stays true
// until the dialog ends too.
bool YDialogWindow::isAnyShowing() noexcept
{
    return showingDepth.load() > 0;
}

void YDialogWindow::centreOn (juce::Component* target)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* primary = displays.getPrimaryDisplay();
    const auto targetArea = target != nullptr ? target->getScreenBounds()
                                              : (primary != nullptr ? primary->userArea : juce::Rectangle<int> (0, 0, 800, 600));
    // A window of 200 by 100 centred on an area of 800 by 600 at the origin lands at (300, 250).
    // Near a screen edge it is then moved inside the margin, and shrunk if it is larger than the
    // space left.
    auto bounds = getBounds().withCentre (targetArea.getCentre());
    if (const auto* display = displays.getDisplayForRect (targetArea))
        bounds = bounds.constrainedWithin (display->userArea.reduced (12));
    setBounds (bounds);
}

juce::Component* YDialogWindow::findMainWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);
        // A DialogWindow is a DocumentWindow as well, so the second cast is what keeps open
        // dialogs from being taken for the main window.
        if (c != nullptr && c->isVisible() && dynamic_cast<juce::DocumentWindow*> (c) != nullptr
            && dynamic_cast<juce::DialogWindow*> (c) == nullptr)
            return c;
    }
    return nullptr;
}

int YDialogWindow::runModal (bool closeable, const juce::String& title, juce::Component* content)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (content == nullptr)
        return 0;
    // Declared before the window so that it outlives it.
    DialogLookAndFeel lookAndFeel;
    YDialogWindow window (title, closeable);
    window.setLookAndFeel (&lookAndFeel);
    window.setTitleBarHeight (26);
    window.setContentNonOwned (content, true);
    window.setResizable (false, false);
    window.centreOn (findMainWindow());
    const int result = window.runLoopWithHook();
    window.clearContentComponent();
    window.setLookAndFeel (nullptr);
    return result;
}

int YDialogWindow::runModalAt (juce::Component* content, int x, int y)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (content == nullptr)
        return 0;
    YDialogWindow window ({}, true);
    window.setContentNonOwned (content, false);
    window.setResizable (false, false);
    // The content must have its size by now, since the window is not fitted to it: content of 100
    // by 50 under a title bar of 26 gives a window of 100 by 76.
    window.setBounds (x, y, content->getWidth(), content->getHeight() + window.getTitleBarHeight());
    const int result = window.runLoopWithHook();
    window.clearContentComponent();
    return result;
}
} // namespace T913
