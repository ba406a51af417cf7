#pragma once

#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
/** One menu entry: its text and whether it can be chosen. Also the entry type of the library
    tree's and the patch views' popup menus. A value; any thread. */
class Menu
{
public:
    Menu() = default;
    Menu (const Menu&) = default;
    Menu& operator= (const Menu&) = default;
    virtual ~Menu() = default;

    juce::String getName() const                 { return text; }
    void setName (const juce::String& newText)   { text = newText; }
    void setEnabled (bool shouldBeEnabled)       { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept              { return enabled; }

private:
    juce::String text;
    bool enabled = true;
};

/** The enable states of the main menu's items, in five groups: File (5 items), Edit (9), Device
    (5), Display (4, then one per model check: 12 in all) and Help (2). A fresh one has every item
    enabled. An item's text is the localised text of its key (keyOf: "AllMenu/File/m0" ...),
    looked up where the menu is shown.
    A value: the current-data manager keeps the states last asked of the focused section, and each
    section builds a fresh one when asked. An index outside its group is ignored by the setters and
    gives a disabled item. */
class AllMenu
{
public:
    enum Group { kFile = 0, kEdit, kDevice, kDisplay, kHelp, kNumGroups };
    /** The Display group's items before its model checks (the views and the checks' submenu);
        one model check follows per entry of the settings' check list. */
    static constexpr int kFirstModelCheckItem = 4;
    static constexpr int kGroupSizes[kNumGroups] = { 5, 9, 5, kFirstModelCheckItem + kNumCheckedFamilies, 2 };
    static constexpr int kNumItems = 5 + 9 + 5 + kFirstModelCheckItem + kNumCheckedFamilies + 2;

    AllMenu() = default;
    AllMenu (const AllMenu&) = default;
    /** Copies the text and the enabled flag of all items. */
    AllMenu& operator= (const AllMenu&) = default;
    virtual ~AllMenu() = default;

    void setFileEnabled (int index, bool enabled)     { setEnabled (kFile, index, enabled); }
    void setEditEnabled (int index, bool enabled)     { setEnabled (kEdit, index, enabled); }
    void setDeviceEnabled (int index, bool enabled)   { setEnabled (kDevice, index, enabled); }
    void setDisplayEnabled (int index, bool enabled)  { setEnabled (kDisplay, index, enabled); }
    /** Help items can only be enabled. */
    void setHelpEnabled (int index)                   { setEnabled (kHelp, index, true); }

    Menu getFile (int index) const                    { return getItem (kFile, index); }
    Menu getEdit (int index) const                    { return getItem (kEdit, index); }
    Menu getDevice (int index) const                  { return getItem (kDevice, index); }
    Menu getDisplay (int index) const                 { return getItem (kDisplay, index); }
    Menu getHelp (int index) const                    { return getItem (kHelp, index); }

    Menu getItem (Group group, int index) const;
    void setEnabled (Group group, int index, bool enabled);
    /** The same enabled flag for items first to last of a group. */
    void setRangeEnabled (Group group, int first, int last, bool enabled);

    /** Every item disabled. */
    void disableAll();

    /** The localisation key of item i of a group: "AllMenu/File/m" followed by i. */
    static juce::String keyOf (Group group, int index);

private:
    static int slotOf (Group group, int index) noexcept;

    Menu items[kNumItems];
};
} // namespace T913
