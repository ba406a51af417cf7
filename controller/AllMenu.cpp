/*
 * Keeps the enable states of all menu groups in one flat array, where slotOf turns a group and an
 * index into a position. Reads and single or ranged writes go through it, so its range check
 * guards them all.
 */
#include "controller/AllMenu.h"

namespace T913
{
namespace
{
constexpr const char* kGroupKeys[AllMenu::kNumGroups] = { "AllMenu/File/m", "AllMenu/Edit/m", "AllMenu/Device/m",
                                                          "AllMenu/Display/m", "AllMenu/Help/m" };
}

// Only the group is checked; an index past the group's end still gives a key.
juce::String AllMenu::keyOf (Group group, int index)
{
    if (! juce::isPositiveAndBelow ((int) group, (int) kNumGroups))
        return {};
    return juce::String (kGroupKeys[group]) + juce::String (index);
}

int AllMenu::slotOf (Group group, int index) noexcept
{
    if (! juce::isPositiveAndBelow ((int) group, (int) kNumGroups) || ! juce::isPositiveAndBelow (index, kGroupSizes[group]))
        return -1;

    // The sizes of the groups before it are added: Device item 2 is 5 + 9 + 2 = slot 16.
    int slot = index;
    for (int g = 0; g < group; ++g)
        slot += kGroupSizes[g];
    return slot;
}

Menu AllMenu::getItem (Group group, int index) const
{
    const int slot = slotOf (group, index);
    if (slot < 0)
    {
        Menu none;
        none.setEnabled (false);
        return none;
    }
    return items[slot];
}

void AllMenu::setEnabled (Group group, int index, bool enabled)
{
    const int slot = slotOf (group, index);
    jassert (slot >= 0);   // callers stay within the group sizes
    if (slot >= 0)
        items[slot].setEnabled (enabled);
}

void AllMenu::setRangeEnabled (Group group, int first, int last, bool enabled)
{
    // Both ends are included; first above last changes nothing.
    for (int i = first; i <= last; ++i)
        setEnabled (group, i, enabled);
}

void AllMenu::disableAll()
{
    for (auto& item : items)
        item.setEnabled (false);
}
} // namespace T913
