/*
 * Translates between device effect numbers and catalogue type indexes, and finds a model's
 * specially flagged effects. Model flags lead to a family, the family to its catalogue and the
 * catalogue to unit 0, whose lists of type names and effect numbers run in parallel. The grid
 * look-ups all end in one helper, which decides by family whether the effect cell is already an
 * index or must be searched for.
 */
#include "core/CatalogueAccessors.h"

#include "core/EditBuf.h"
#include "core/ModuleNameLoader.h"
#include "core/ModelFamilyParts.h"
#include "base/ModelTables.h"

namespace T913
{
namespace
{
/** The first unit of a model's catalogue; null without a catalogue or units. */
const SE_ModuleInfosNode* firstUnit (juce::uint32 modelFlags)
{
    auto* loader = getModuleNameLoader (modelFlags);
    return loader != nullptr ? loader->getUnit (0) : nullptr;
}
} // namespace

ModuleNameLoader* getModuleNameLoader (juce::uint32 modelFlags)
{
    auto* family = catalogueFamilyOf (modelFlags);
    return family != nullptr ? partsOf (*family).catalogue() : nullptr;
}

int effectNumberOfType (juce::uint32 modelFlags, int typeIndex)
{
    // Tested before the catalogue is looked up, so a negative index gives -1 even where a missing
    // catalogue would give 0.
    if (typeIndex < 0)
        return -1;
    auto* unit = firstUnit (modelFlags);
    if (unit == nullptr || typeIndex >= unit->effectNumbers.size())
        return 0;
    return unit->effectNumbers[typeIndex];
}

int typeIndexOfEffect (juce::uint32 modelFlags, int effectNumber)
{
    auto* unit = firstUnit (modelFlags);
    if (unit == nullptr)
        return 0;

    // The hidden types are the last ones in the name list. With 10 names and 2 hidden, indexes 0
    // to 7 are tried and a failed search returns 8, which a caller must not take for a visible
    // type.
    const int visible = unit->typeNames.size() - unit->hiddenCount;
    for (int i = 0; i < visible; ++i)
    {
        // An index past the number list counts as effect number 0.
        const int number = i < unit->effectNumbers.size() ? unit->effectNumbers[i] : 0;
        if (number == effectNumber)
            return i;
    }
    return visible;
}

namespace
{
/** The catalogue type index of a module's effect-number cell, by model. */
int typeIndexOfEffectCell (int effectNumber, juce::uint32 modelFlags)
{
    auto* family = firstFamilyOf (modelFlags);
    if (family == nullptr)
        return -1;
    // The cell is passed on without a range check, so the caller has to check it before indexing
    // with it.
    if (family->cellsHoldTypeIndexes)
        return effectNumber;
    // The family's catalogue flags replace the model's own: a member that reaches no catalogue by
    // itself would otherwise get 0 for every effect.
    return typeIndexOfEffect (family->catalogueFlags, effectNumber);
}

} // namespace

int typeIndexOfModule (const int* grid, int module, juce::uint32 modelFlags)
{
    if (grid == nullptr || ! juce::isPositiveAndBelow (module, 32))
        return -1;

    // Rows are 32 cells long and column 1 holds the effect, so module 3 is read from cell 97.
    return typeIndexOfEffectCell (grid[module * 32 + 1], modelFlags);
}

int typeIndexOfModule (const int (&grid)[32][32], int module, juce::uint32 modelFlags)
{
    return typeIndexOfModule (&grid[0][0], module, modelFlags);
}

int typeIndexOfModule (const EditGrid& grid, int module, juce::uint32 modelFlags)
{
    if (! juce::isPositiveAndBelow (module, EditGrid::maxSize))
        return -1;

    return typeIndexOfEffectCell (grid[module][1], modelFlags);
}

int thruEffectNumberOfModel (juce::uint32 modelFlags)
{
    auto* family = firstFamilyWhere (modelFlags, [] (const ModelFamily& f) { return f.hasThruEffect; });
    if (family == nullptr)
        return 0;

    auto* unit = firstUnit (family->catalogueFlags);
    return unit != nullptr ? unit->thruEffectNumber : -1;
}

int defaultEffectNumberOfModel (juce::uint32 modelFlags)
{
    auto* unit = firstUnit (modelFlags);
    return unit != nullptr ? unit->defaultEffectNumber : -1;
}

int defaultPedalEffectNumber()
{
    // A unit with -1 here flags no pedal effect, so the search goes on to the next family.
    for (const auto& family : kModelFamilies)
        if (auto* unit = firstUnit (family.catalogueFlags); unit != nullptr && unit->defaultPedalEffectNumber != -1)
            return unit->defaultPedalEffectNumber;
    return -1;
}
} // namespace T913
