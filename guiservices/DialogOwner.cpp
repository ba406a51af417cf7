// The X headers come into this file only: they define names (None, Bool, Status) that clash
// with the rest of the program.
#if defined (__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include <juce_gui_basics/juce_gui_basics.h>

#include "DialogOwner.h"

namespace T913
{
namespace
{
// The modal component may be a child inside a window, while an owner has to be the window itself.
juce::Component* topLevelOf (juce::Component* c)
{
    return c != nullptr ? c->getTopLevelComponent() : nullptr;
}

// isShowing also leaves out minimised windows. An open popup menu can be the modal component, but
// it closes soon, so its temporary style rules it out and find tries the next candidate.
bool canOwn (const juce::Component* window, const juce::Component& dialog)
{
    return window != nullptr && window != &dialog && window->isOnDesktop() && window->isShowing()
           && window->getPeer() != nullptr
           && (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0;
}
} // namespace

juce::Component* DialogOwner::find (const juce::Component& dialog)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* modal = topLevelOf (juce::Component::getCurrentlyModalComponent()); canOwn (modal, dialog))
        return modal;
    if (auto* active = topLevelOf (juce::TopLevelWindow::getActiveTopLevelWindow()); canOwn (active, dialog))
        return active;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);
        // DialogWindow derives from DocumentWindow, so the first cast alone would also accept
        // another open dialog as the main window.
        if (dynamic_cast<juce::DocumentWindow*> (c) != nullptr && dynamic_cast<juce::DialogWindow*> (c) == nullptr
            && canOwn (c, dialog))
            return c;
    }
    return nullptr;
}

#if defined (__linux__)
void DialogOwner::keepAbove (juce::Component& dialog, const juce::Component* owner)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    // The native handles read below come from the peers, so both windows must be on the desktop by
    // now.
    if (display == nullptr || owner == nullptr || dialog.getPeer() == nullptr || owner->getPeer() == nullptr)
        return;
    const auto window = (::Window) (juce::pointer_sized_uint) dialog.getPeer()->getNativeHandle();
    const auto ownerWindow = (::Window) (juce::pointer_sized_uint) owner->getPeer()->getNativeHandle();
    if (window == 0 || ownerWindow == 0 || window == ownerWindow)
        return;

    auto* x = juce::X11Symbols::getInstance();
    // Held until the function returns, so that X calls from other threads don't mix with these.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // With format 32 Xlib reads the data as an array of long; Window and Atom have that size, so
    // the variable's address serves as an array of one. Replace mode lets a later call name
    // another owner.
    x->xChangeProperty (display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*> (&ownerWindow), 1);
    const auto typeAtom = x->xInternAtom (display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialogType = x->xInternAtom (display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    x->xChangeProperty (display, window, typeAtom, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*> (&dialogType), 1);
    // Requests may wait in Xlib's buffer; flushing sends the properties off before the dialog is
    // shown.
    x->xFlush (display);
}
#else
void DialogOwner::keepAbove (juce::Component&, const juce::Component*) {}
#endif
} // namespace T913
