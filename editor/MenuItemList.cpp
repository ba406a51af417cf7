/*
 * Flattens a built menu into a plain list by walking it recursively, without opening it.
 */
#include "editor/MenuItemList.h"

namespace T913
{
juce::Array<MenuItemEntry> listMenuItems (const juce::PopupMenu& menu)
{
    juce::Array<MenuItemEntry> out;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // An item that opens a sub-menu is left out itself, but the iterator still visits the
        // items inside.
        if (item.isSeparator || item.subMenu != nullptr)
            continue;
        out.add ({ item.itemID, item.text, item.isTicked, item.isEnabled });
    }
    return out;
}
} // namespace T913
