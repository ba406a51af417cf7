/*
 * Shows the start-up picture for a set time, and the same picture again as an about box.
 * Splash::show() puts the picture on the desktop and runs the message loop itself; a callback
 * handled in that loop reads the fonts and sets `fontsRead`, from which point paint() adds the
 * version line. The picture is still up when show() returns, and close() takes it down. VersionInf
 * draws its version line from the first paint and is run modally by showVersionInformation().
 */
#include "guiservices/Splash.h"

#include "guiservices/LocalizeManager.h"
#include "guiservices/YDialogWindow.h"
#include "base/AppPaths.h"
#include "base/Timeouts.h"
#include "resources/BuiltinImages.h"

namespace T913
{
namespace
{
constexpr int kDefaultWidth = 452, kDefaultHeight = 283;

// An empty text counts as missing, so a key with a blank entry shows the fallback as well.
juce::String textOr (const char* key, const char* fallback)
{
    const auto text = LocalizeManager::getInstance()->getString (key);
    return text.isNotEmpty() ? text : juce::String (fallback);
}

void drawVersion (juce::Graphics& g, const juce::String& versionText, int y)
{
    g.setColour (juce::Colours::black);
    g.setFont (LocalizeManager::getInstance()->getFont ("VersionInfo"));
    g.drawText (versionText, 8, y, 300, 16, juce::Justification::centredLeft, true);
}
} // namespace

juce::String systemVersionText()
{
    return textOr ("VersionInfo/SystemVersion", "System version:") + " " + AppPaths::getFileVersion().replace (",", ".");
}

Splash::Splash() : image (BuiltinImages::get ("Splash")), versionText (systemVersionText())
{
    // An opaque component must fill its whole area; show() therefore gives it the picture's exact
    // size.
    setOpaque (true);
}

Splash::~Splash() = default;

void Splash::show()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! image.isValid())
        return;

    setName ("YOKA Tweak&Pass");
    setAlwaysOnTop (true);
    setVisible (true);
    centreWithSize (image.getWidth(), image.getHeight());
    addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    toFront (true);
    // JUCE reads every installed font file the first time it lays out a text: tens of
    // milliseconds, spent here within the splash's second rather than before the picture shows.
    // The version line follows the picture once they are read.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Splash> (this)]
    {
        // Runs even if the splash has gone by then; the pointer is tested afterwards, before the
        // splash is touched.
        juce::Font::findAllTypefaceNames();
        if (safe != nullptr)
        {
            safe->fontsRead = true;
            safe->repaint();
        }
    });
    // Blocks here for the splash time while messages, the callback above among them, are handled.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (Timeouts::get().splashMs.load());
    repaint();
}

void Splash::close()
{
    // Each state is tested separately, so a second call, or one without show(), does nothing.
    if (isVisible())
        setVisible (false);
    if (isOnDesktop())
        removeFromDesktop();
}

void Splash::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.drawImageAt (image, 0, 0);
    if (fontsRead)
        drawVersion (g, versionText, 234);
}

//==============================================================================
VersionInf::VersionInf() : versionText (systemVersionText()), image (BuiltinImages::get ("Splash"))
{
    // The dialog takes its size from this component, so a missing picture still needs a usable
    // one.
    if (image.isValid())
        setSize (image.getWidth(), image.getHeight());
    else
        setSize (kDefaultWidth, kDefaultHeight);
}

void VersionInf::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
    drawVersion (g, versionText, 220);
}

void showVersionInformation()
{
    JUCE_ASSERT_MESSAGE_THREAD
    VersionInf content;
    // `content` is a local and has to outlive the modal run, which ends before this function
    // returns.
    YDialogWindow::runModal (true, textOr ("VersionInfo/Title", "Version Information"), &content);
}
} // namespace T913
