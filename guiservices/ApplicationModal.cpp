#include "guiservices/ApplicationModal.h"

namespace T913
{
namespace
{
const juce::Identifier heldProperty ("tweakpassHeldByModal");

/** Eats every key the held window would get. */
struct KeyBlocker : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress&, juce::Component*) override    { return true; }
    bool keyStateChanged (bool, juce::Component*) override               { return true; }
};
} // namespace

struct ApplicationModal::HeldWindow
{
    explicit HeldWindow (juce::Component& w) : window (&w)
    {
        w.getInterceptsMouseClicks (clicksSelf, clicksChildren);
        w.getProperties().set (heldProperty, true);
        // Nothing under the mouse: clicks, wheel and hover reach no component of the window.
        w.setInterceptsMouseClicks (false, false);
        // A focused child would see keys before any listener of the window itself.
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            if (&w == focused || w.isParentOf (focused))
                focused->giveAwayKeyboardFocus();
        w.addKeyListener (&keys);
    }

    ~HeldWindow()
    {
        if (window == nullptr)
            return;
        window->removeKeyListener (&keys);
        window->setInterceptsMouseClicks (clicksSelf, clicksChildren);
        window->getProperties().remove (heldProperty);
    }

    juce::Component::SafePointer<juce::Component> window;
    bool clicksSelf = true, clicksChildren = true;
    KeyBlocker keys;
};

ApplicationModal::ApplicationModal (juce::Component* forComponent)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);
        if (c == nullptr || ! c->isVisible() || isHeld (*c))
            continue;
        if (c == forComponent && ! c->isShowing())
            continue;
        if (auto* peer = c->getPeer())
            if ((peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
                continue;
        held.add (new HeldWindow (*c));
    }
}

ApplicationModal::~ApplicationModal()
{
    // In collection order, as the windows were taken.
    while (! held.isEmpty())
        held.remove (0);
}

bool ApplicationModal::isHeld (const juce::Component& window)
{
    return window.getProperties().contains (heldProperty);
}
} // namespace T913
