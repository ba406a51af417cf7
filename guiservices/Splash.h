#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** "System version: " and the program's file version with its commas as dots ("1.0.0.0"). */
juce::String systemVersionText();

/** The picture shown while the controller builds the system, with the program's version.
    Message thread. */
class Splash : public juce::Component
{
public:
    Splash();
    ~Splash() override;

    /** Puts the splash centred on the screen, on top, and keeps the message loop running for the
        splash time (about a second) so that it is drawn. Nothing without the picture. */
    void show();
    /** Hides the splash when it is showing. */
    void close();

    void paint (juce::Graphics&) override;

private:
    juce::Image image;
    juce::String versionText;
    bool fontsRead = false;   // the version line is drawn once the fonts' list is read

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Splash)
};

/** The content of the about box: the splash picture with the version. */
class VersionInf : public juce::Component
{
public:
    VersionInf();
    void paint (juce::Graphics&) override;

private:
    juce::String versionText;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionInf)
};

/** The about box (Help menu): modal until the user closes it. Message thread. */
void showVersionInformation();
} // namespace T913
