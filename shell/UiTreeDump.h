#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace T913
{
/** What the program shows, written as text for the scripts that try the real program: while the
    environment variable TWEAKPASS_UI_DUMP names a file, each time a file of that name followed
    by ".request" appears the program removes it and writes the listing of its visible windows
    into the named file (whole or not at all). A script asks, waits for the file and reads where
    each component lies on the screen, instead of guessing positions and sleeping.

    One line per visible component, indented two blanks per level below its window:
        <class> x=<screen x> y=<screen y> w=<width> h=<height> [name="..."] [details]
    Details: a button's text="..." (a tab's front=0|1); an editor container's model=<hex flags>;
    a section editor's drawn=0|1 units=<count> shown=<units inside the visible floor>
    types=<type,type,...>. Message thread. */
class UiTreeDump : private juce::Timer
{
public:
    /** A dump watching `file`; the poll runs every `periodMs` milliseconds. */
    UiTreeDump (const juce::File& file, int periodMs = 50);
    ~UiTreeDump() override;

    /** The dump the environment asks for, or null when TWEAKPASS_UI_DUMP is unset or empty. */
    static std::unique_ptr<UiTreeDump> fromEnvironment();

    /** The listing of every visible window on the desktop, as written into the file. */
    static juce::String describeDesktop();

private:
    void timerCallback() override;

    const juce::File target;
    const juce::File request;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UiTreeDump)
};
} // namespace T913
