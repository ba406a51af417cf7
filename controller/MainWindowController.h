#pragma once

namespace juce
{
class ApplicationCommandTarget;
class Component;
class MenuBarModel;
}

namespace T913
{
/** What the main window holds of the controller: the controller implements this.

    The window owns it and deletes it in its destructor; the main component it hands out belongs
    to the controller. Message thread.
*/
class MainWindowController
{
public:
    virtual ~MainWindowController() = default;

    /** The numbered command entry (one command number, three ints, an out-pointer). */
    virtual int command (int commandNumber, int a, int b, int c, void* out) = 0;

    /** The main component that becomes the window's content, or null when there is none. */
    virtual juce::Component* getMainComponent() = 0;

    /** The main component's menu bar model, or null. */
    virtual juce::MenuBarModel* getMenuBarModel() = 0;

    /** The main component's command target whose commands are registered, or null. */
    virtual juce::ApplicationCommandTarget* getCommandTarget() = 0;
};
} // namespace T913
