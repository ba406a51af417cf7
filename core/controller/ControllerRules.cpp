/*
 * Answers questions about model flag words for the controller: connection order, menu command,
 * valid pedal places and the masks behind a settings index. The functions keep no state, and the
 * two sorts share one template that ranks items through connectionOrderRank.
 */
#include "core/controller/ControllerRules.h"

#include "core/base/ModelTables.h"
#include "core/MidiMain.h"

#include <algorithm>

namespace T913
{
int connectionOrderRank (juce::uint32 modelFlags) noexcept
{
    const int count = (int) std::size (kConnectionModelOrder);

    for (int i = 0; i < count; ++i)
        if ((modelFlags & kConnectionModelOrder[i]) != 0)
            return i;

    // Flags of no listed model rank last, and so does a null connection, whose flags count as 0.
    return count;
}

namespace
{
template <typename Item, typename FlagsOf>
void stableSortByRank (juce::Array<Item>& items, FlagsOf flagsOf)
{
    // Stable, so two pedals of equal rank keep the order they had.
    std::stable_sort (items.begin(), items.end(), [&] (const Item& a, const Item& b)
    {
        return connectionOrderRank (flagsOf (a)) < connectionOrderRank (flagsOf (b));
    });
}
} // namespace

void sortConnectionsByModel (juce::Array<MidiDeviceData*>& connections)
{
    stableSortByRank (connections, [] (MidiDeviceData* c) { return c != nullptr ? c->getModelFlags() : 0u; });
}

void sortModelFlagsByConnectionOrder (juce::Array<juce::uint32>& flags)
{
    stableSortByRank (flags, [] (juce::uint32 f) { return f; });
}

int modelCheckCommandId (juce::uint32 modelFlags) noexcept
{
    // The ids skip from 0x2139 to 0x2140.
    if ((modelFlags & 0x003) != 0) return 0x2134;
    if ((modelFlags & 0x004) != 0) return 0x2135;
    if ((modelFlags & 0x008) != 0) return 0x2136;
    if ((modelFlags & 0x010) != 0) return 0x2137;
    if ((modelFlags & 0x020) != 0) return 0x2138;
    if ((modelFlags & 0x040) != 0) return 0x2139;
    if ((modelFlags & 0x080) != 0) return 0x2140;
    if ((modelFlags & 0x300) != 0) return 0x2141;
    return 0;
}

bool isPedalPlaceOfModel (juce::uint32 modelFlags, int bank, int patchNumber) noexcept
{
    // The patch count is 0 for flags of no model, so every patch number fails then. For an R9, 296
    // passes and 297 does not.
    const int lastBank = (modelFlags & kModelsR4) != 0 ? 1 : 127;
    return juce::isPositiveAndBelow (patchNumber, patchCountOfModel (modelFlags))
        && juce::isPositiveAndNotGreaterThan (bank, lastBank);
}

// Indexes 0 and 7 stand for two bits each, so callers must act on every mask returned.
juce::Array<juce::uint32> masksOfCheckIndex (int checkIndex)
{
    switch (checkIndex)
    {
        case 0: return { 0x001, 0x002 };
        case 1: return { 0x004 };
        case 2: return { 0x008 };
        case 3: return { 0x010 };
        case 4: return { 0x020 };
        case 5: return { 0x040 };
        case 6: return { 0x080 };
        case 7: return { 0x100, 0x200 };
        default: return {};
    }
}
} // namespace T913
