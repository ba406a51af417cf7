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

    The first line says where the program saw the pointer last:
        Pointer x=<screen x> y=<screen y> down=0|1
    Then one line per visible component, indented two blanks per level below its window:
        <class> x=<screen x> y=<screen y> w=<width> h=<height> [name="..."] [details]
    Details: a button's text="..." over=0|1 (a menu's entry and a menu bar's title the same: its
    text, and over=1 while it is lit) (a tab's front=0|1 index=<i> model=<hex flags of its
    pedal>); a text editor's text="..." focused=0|1 (it has the keyboard focus); an editor
    container's model=<hex flags>; a section editor's drawn=0|1 model=<hex>
    busy=0|1 units=<count> shown=<units inside the visible floor> types=<type,type,...>; the type
    chooser's hovered=<tile> ready=0|1 (its progress wait is over) and each tile's index=<i>
    type="..." current=0|1.
    Below a section editor, its chain's drawn parts (on the screen, unclipped):
        FloorUnit number=<n> x= y= w= h= position=<module> type="..."
        FloorTypeArea number=<n> x= y= w= h=
        FloorControl unit=<n> index=<i> x= y= w= h= kind=<k> param=<p> value=<v> max=<m> active=0|1
                     module=<m> sent=<p>     (the address a knob's or slider's change goes to, -1 -1 none)
        UnitDrag dragging=0|1 source=<module> marker=<index> markerx=<x> first=<module> count=<n>
    Below a tree view, each item its open parents show (the root when it is drawn), in order:
        TreeItem level=<n> x= y= w= h= label="..." open=0|1 selected=0|1 shown=0|1 kind=<k> model=<hex>
    Below the list view's grid, its cells in view (the grid paints them):
        ListCell index=<patch> x= y= w= h= number="..." name="..." holds=0|1 selected=0|1 current=0|1
    Below the store dialog, the slot it stores into and its controls:
        StoreDialog index=<slot> number="..." name="..." source="..." kind=<destination kind>
                    upx= upy= upw= uph= downx= downy= downw= downh= okx= oky= okw= okh=
    Message thread; the chains are read under their unit locks, after the drawing thread's view. */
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
