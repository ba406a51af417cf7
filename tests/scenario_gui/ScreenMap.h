#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The editor's listing of what it shows (TWEAKPASS_UI_DUMP, asked for through the listing's
// ".request" file), read into where its windows, components, tabs, floor units, controls and
// chooser tiles lie on the screen, and where it saw the pointer.
namespace scenario
{
struct MapWindow
{
    juce::Rectangle<int> bounds;
    juce::String className, name;
};

struct MapComponent
{
    int depth = 0;
    juce::Rectangle<int> bounds;
    juce::String className, name, text;
    bool on = false;
    /** A button the pointer is over. */
    bool over = false;
    /** A text editor that has the keyboard focus. */
    bool focused = false;
};

struct MapTab
{
    int index = 0;
    juce::Rectangle<int> bounds;
    bool front = false;
    juce::uint32 modelFlags = 0;
    juce::String name;
};

struct MapFloor
{
    juce::Rectangle<int> bounds;
    juce::uint32 modelFlags = 0;
    bool busy = false;
};

struct MapUnit
{
    int number = 0;
    juce::Rectangle<int> bounds;
    int position = 0;
    juce::String typeName;
    juce::Rectangle<int> typeArea;
};

struct MapControl
{
    enum Kind { knob = 0, led = 1, pushKey = 2, slider = 3 };
    int unit = 0, index = 0;
    juce::Rectangle<int> bounds;
    int kind = 0, param = 0, value = 0, maximum = 0;
    bool active = false;
    int module = -1, sentParam = -1;
};

struct MapUnitDrag
{
    bool dragging = false;
    int source = -1, markerIndex = -1, markerX = -1, firstModule = 0, count = 0;
};

struct MapChooser
{
    juce::Rectangle<int> bounds;
    int hovered = -1;
    /** The progress wait that builds the tiles is over. */
    bool ready = false;
};

struct MapTile
{
    int index = 0;
    juce::Rectangle<int> bounds;
    bool current = false;
    juce::String typeName;
};

/** An item of the library tree that its open parents show. */
struct MapTreeItem
{
    int level = 0;
    juce::Rectangle<int> bounds;
    juce::String label;
    bool open = false, selected = false, shown = false;
    int kind = -1;
    juce::uint32 modelFlags = 0;
};

/** A cell of the list view in view. */
struct MapListCell
{
    int index = 0;
    juce::Rectangle<int> bounds;
    juce::String number, name;
    bool holdsPatch = false, selected = false, current = false;
};

/** The store dialog: the slot it stores into and where its steppers and OK lie. */
struct MapStoreDialog
{
    int index = -1;
    juce::String number, name, source;
    juce::Rectangle<int> up, down, ok;
};

/** The pointer as the program saw it last: a driver waits for each move and press to arrive. */
struct MapPointer
{
    juce::Point<int> position;
    bool down = false;
};

struct ScreenMap
{
    /** Asks the program for its listing and reads it; nothing when none came in time (the
        program is busy, or gone). */
    static std::optional<ScreenMap> ask (const juce::File& listing, int timeoutMs = 2000);
    static ScreenMap parse (const juce::String& listing);

    MapPointer pointer;
    std::vector<MapWindow> windows;
    std::vector<MapComponent> components;
    std::vector<MapTab> tabs;
    std::optional<MapFloor> floor;
    std::vector<MapUnit> units;
    std::vector<MapControl> controls;
    std::optional<MapUnitDrag> unitDrag;
    std::optional<MapChooser> chooser;
    std::vector<MapTile> tiles;
    std::vector<MapTreeItem> treeItems;
    std::vector<MapListCell> listCells;
    std::optional<MapStoreDialog> storeDialog;

    const MapWindow* mainWindow() const;
    /** No window but the main window (and a tooltip) on the screen: no splash, box or progress. */
    bool mainWindowAlone() const;
    /** The tab of a pedal of the model (a family's tab carries every flag of the family). */
    const MapTab* tabOfModel (juce::uint32 modelFlags) const;
    const MapTab* frontTab() const;
    const MapUnit* unit (int number) const;
    const MapControl* control (int unit, int index) const;
    /** The first component whose class name ends with `classSuffix` and whose name is `name`. */
    const MapComponent* findComponent (const juce::String& classSuffix, const juce::String& name) const;
    /** The first tree item with the label that the tree shows, or null. */
    const MapTreeItem* treeItem (const juce::String& label) const;
    /** The patch label the front editor's title bar drew last ("A3:Blues 04"), empty for none. */
    juce::String editorTitle() const;
    /** The entries of the open popup menu's own window, top to bottom (the menu bar's titles
        are item components too, in the main window). */
    std::vector<MapComponent> menuEntries() const;
    /** The unit types in chain order. */
    juce::StringArray unitTypes() const;
    /** Something to read by a person: the tabs, the floor and its units. */
    juce::String summary() const;
};
} // namespace scenario
