// A bare JUCE window: the yardstick the program's start is timed beside. It opens one window of
// the editor's size, with JUCE's own title bar as the editor has, and waits to be ended.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
class BareWindow : public juce::DocumentWindow
{
public:
    BareWindow() : juce::DocumentWindow ("Bare JUCE window", juce::Colour (211, 211, 211), juce::DocumentWindow::allButtons, true)
    {
        setResizable (true, false);
        centreWithSize (1400, 860);
        setVisible (true);
    }

    void closeButtonPressed() override    { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class BareApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override      { return "Bare JUCE window"; }
    const juce::String getApplicationVersion() override   { return "1"; }
    bool moreThanOneInstanceAllowed() override            { return true; }
    void initialise (const juce::String&) override        { window = std::make_unique<BareWindow>(); }
    void shutdown() override                              { window.reset(); }

private:
    std::unique_ptr<BareWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareApplication)
