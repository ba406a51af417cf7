#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** Test support for the programs that drive the editor from outside with real X input: while
    TWEAKPASS_UI_MAP names a file, the program keeps in it where its parts lie on the screen, so a
    driver finds a tab, a unit, a knob or a chooser tile without guessing at pixels.

    The file is rewritten whole (never half-written) whenever what it says changes, looked at ten
    times a second. One line per part, fields separated by tabs, rectangles as x y w h in screen
    pixels, floor items unclipped (the floor line gives the part of them on the screen):

        map      <serial>
        pointer  x y <button down>                           where the program saw the pointer last
        window   x y w h <title>                             every top-level window showing
        component <depth> x y w h <class> <name> <text> <on> <over>   every component showing
        tab      <index> x y w h <front> <model flags> <entry id> <name>
        floor    x y w h <model flags> <busy>                 the showing section editor
        unit     <number> x y w h <position> <type name>
        typearea <number> x y w h
        control  <unit> <index> x y w h <kind> <param> <value> <max> <active> <module> <param sent>
        unitdrag <dragging> <source module> <marker index> <marker x> <first module> <count>
        chooser  x y w h <hovered> <ready>
        tile     <index> x y w h <current> <type name>
        end

    <text> is a button's or a label's text, <on> a button's toggle state, <over> whether the pointer is over a button; a chooser is <ready>
    once its progress wait is over; <module> and
    <param sent> are the address a knob or slider's change goes to (-1 -1 for none).

    Message thread; it reads the chains under their unit locks (after the drawing thread's view,
    never inside it) and holds no lock while it writes. */
class ScreenMapWriter : private juce::Timer
{
public:
    explicit ScreenMapWriter (juce::File file);
    ~ScreenMapWriter() override;

    /** The map of everything on the screen now, without its serial line. */
    static juce::String describeScreen();

    /** The map file the environment names; none when the variable is unset or not a full path. */
    static juce::File fileFromEnvironment();

private:
    void timerCallback() override;

    const juce::File file;
    juce::String lastWritten;
    int serial = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenMapWriter)
};
} // namespace T913
