#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace T913
{
/** One item of a built popup menu as a user would see it. */
struct MenuItemEntry
{
    int id = 0;
    juce::String text;
    bool ticked = false;
    bool enabled = false;
};

/** The items of a menu in order (sub-menus walked through, separators left out), read without
    showing it: the unit menus are built into a juce::PopupMenu first and shown by a thin step. */
juce::Array<MenuItemEntry> listMenuItems (const juce::PopupMenu& menu);
} // namespace T913
