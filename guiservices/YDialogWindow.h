#pragma once

#include "guiservices/ApplicationModal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace T913
{
/** The window of every modal dialog: light grey, at most a close button in its title bar, escape
    closing it when it is closeable, no taskbar entry. While it is open the program's other
    windows take no input (its ApplicationModal, made by the constructor). Message thread. */
class YDialogWindow : public juce::DialogWindow
{
public:
    YDialogWindow (const juce::String& title, bool closeable);
    ~YDialogWindow() override;

    /** Shows the content (the caller's; it keeps it) in a window of its size centred on the main
        window, with the title and, when closeable, the close button; returns the modal loop's
        result once the content or the close button ends it (the close button and escape answer 0). */
    static int runModal (bool closeable, const juce::String& title, juce::Component* content);
    /** The content in an untitled closeable window whose top-left corner is at (x, y). */
    static int runModalAt (juce::Component* content, int x, int y);

    /** Called on the message thread once each window of runModal or runModalAt is up and its
        modal loop runs (message boxes have their own hook); tests answer dialogs from it.
        Empty: nothing is called. */
    static void setOpenedHook (std::function<void (YDialogWindow&)> hook);

    /** True while any dialog window's modal loop runs (message boxes included). Any thread. */
    static bool isAnyShowing() noexcept;

    /** Runs the modal loop with the showing flag up, the window above the one it belongs to
        (DialogOwner); afterwards the other windows take input again. The content is left in
        place. */
    int runLoop();
    /** Gives the other windows their input back; later calls do nothing. */
    void releaseOtherWindows();

    /** Centres the window on the component (the primary screen when null), kept 12 pixels
        inside the monitor of that component. */
    void centreOn (juce::Component* target);
    /** The program's main window: the first visible document window on the desktop that is not
        a dialog; null when there is none. */
    static juce::Component* findMainWindow();

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;
    /** While the modal loop runs, a content that is DialogKeys gets every key first. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** The window manager's close: like the close button, and ignored when not closeable. */
    void userTriedToCloseWindow() override;

private:
    /** runLoop with the opened hook called once the loop runs. */
    int runLoopWithHook();

    const bool closeable;
    std::unique_ptr<ApplicationModal> modal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YDialogWindow)
};
} // namespace T913
