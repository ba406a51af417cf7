#pragma once

#include "launcher/YfxEditorStartupWindow.h"
#include "platform/SingleInstanceLock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
/** The launcher's application object: one instance per user, no window on the desktop. It ends
    when the system asks it to (a termination request, or Ctrl+C). Message thread. */
class JUCEYfxEditorApplication : public juce::JUCEApplication
{
public:
    JUCEYfxEditorApplication() = default;
    ~JUCEYfxEditorApplication() override;

    /** Takes the instance lock, then makes the startup window, which runs the first check. A
        second launcher of the same user ends here at once. The command line is not used. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    const juce::String getApplicationName() override      { return "YOKA_TweakAndPass_startup"; }
    const juce::String getApplicationVersion() override   { return "1.0"; }

    // JUCE's own instance lock lives in a machine-wide folder; ours is per user (see initialise).
    bool moreThanOneInstanceAllowed() override            { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    std::unique_ptr<platform::SingleInstanceLock> instanceLock;
    std::unique_ptr<YfxEditorStartupWindow> startupWindow;
};
} // namespace T913
