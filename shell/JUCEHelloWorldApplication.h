#pragma once

#include "HelloWorldWindow.h"
#include "ProgramServices.h"
#include "UiTreeDump.h"

#include "guiservices/PendingXEvents.h"
#include "platform/SingleInstanceLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
/** The editor's application object: one instance per user, one main window. Message thread. */
class JUCEHelloWorldApplication : public juce::JUCEApplication
{
public:
    JUCEHelloWorldApplication() = default;

    const juce::String getApplicationName() override { return "YOKA Tweak&Pass"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    // JUCE's own instance lock lives in a machine-wide folder; ours is per user (see initialise).
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String&) override {}
    /** Quits without asking the controller, as JUCE's own does, and wakes the loop. */
    void systemRequestedQuit() override;

    HelloWorldWindow* getMainWindow() const noexcept { return mainWindow.get(); }

private:
    std::unique_ptr<platform::SingleInstanceLock> instanceLock;
    std::unique_ptr<PendingXEvents> pendingXEvents;     // from before the first window to the end
    std::unique_ptr<ProgramServices> programServices;   // outlives the window
    std::unique_ptr<HelloWorldWindow> mainWindow;
    std::unique_ptr<UiTreeDump> uiTreeDump;             // only when the environment asks for it
};
} // namespace T913
