/*
 * Applies the model table's rows to order devices, look up menu checks and bound pedal addresses,
 * with both sorts sharing one rank function so that connections and plain flags cannot drift
 * apart.
 */
#include "controller/ControllerRules.h"

#include "base/ModelFamily.h"
#include "core/MidiMain.h"

#include <algorithm>

namespace T913
{
int connectionOrderRank (juce::uint32 modelFlags) noexcept
{
    // Flags that match no row, zero included, keep this start value; a match can only lower it, so
    // flags matching ranks 2 and 5 give 2.
    int rank = kNumModelRows;
    for (const auto& row : kModelRows)
        if ((modelFlags & row.flag) != 0)
            rank = juce::jmin (rank, row.connectionRank);
    return rank;
}

namespace
{
template <typename Item, typename FlagsOf>
void stableSortByRank (juce::Array<Item>& items, FlagsOf flagsOf)
{
    std::stable_sort (items.begin(), items.end(), [&] (const Item& a, const Item& b)
    {
        // Strict less-than is required by the sort: equal ranks must compare false both ways,
        // which leaves them in their incoming order.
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
    auto* row = modelRowOf (modelFlags);
    return row != nullptr ? row->checkCommandId : 0;
}

bool isPedalPlaceOfModel (juce::uint32 modelFlags, int bank, int patchNumber) noexcept
{
    const int lastBank = highestPlaceBankOfModel (modelFlags);
    // The count is exclusive and the bank limit inclusive: with 100 patches and last bank 1, patch
    // 99 in bank 1 passes, while patch 100 or bank 2 fails.
    return juce::isPositiveAndBelow (patchNumber, patchCountOfModel (modelFlags))
        && juce::isPositiveAndNotGreaterThan (bank, lastBank);
}

juce::Array<juce::uint32> masksOfCheckIndex (int checkIndex)
{
    juce::Array<juce::uint32> masks;
    for (const auto& row : kModelRows)
        if (row.checkIndex == checkIndex)
            masks.add (row.flag);
    return masks;
}
} // namespace T913
