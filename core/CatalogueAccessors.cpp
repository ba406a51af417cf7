#include "core/CatalogueAccessors.h"

#include "core/EditBuf.h"
#include "core/ModuleNameLoader.h"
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
    if ((modelFlags & (kModelR4Ko | kModelR48Ko)) != 0)  return ModuleNameLoaderR4::getInstance();
    if ((modelFlags & kModelR6) != 0)                    return ModuleNameLoaderR6::getInstance();
    if ((modelFlags & kModelsArtist) != 0)               return ModuleNameLoaderR4::getInstance();
    if ((modelFlags & kModelL6) != 0)                    return ModuleNameLoaderL6::getInstance();
    if ((modelFlags & kModelR9) != 0)                    return ModuleNameLoaderR9::getInstance();
    if ((modelFlags & kModelR6Q) != 0)                   return ModuleNameLoaderR6v2::getInstance();
    return nullptr;
}

int effectNumberOfType (juce::uint32 modelFlags, int typeIndex)
{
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

int effectNumberOfTypeR6 (int typeIndex)     { return effectNumberOfType (kModelR6, typeIndex); }
int typeIndexOfEffectR6 (int effectNumber)   { return typeIndexOfEffect (kModelR6, effectNumber); }
int effectNumberOfTypeL6 (int typeIndex)     { return effectNumberOfType (kModelL6, typeIndex); }
int typeIndexOfEffectL6 (int effectNumber)   { return typeIndexOfEffect (kModelL6, effectNumber); }
int effectNumberOfTypeR9 (int typeIndex)     { return effectNumberOfType (kModelR9, typeIndex); }
int typeIndexOfEffectR9 (int effectNumber)   { return typeIndexOfEffect (kModelR9, effectNumber); }
int effectNumberOfTypeR6v2 (int typeIndex)   { return effectNumberOfType (kModelR6Q, typeIndex); }
int typeIndexOfEffectR6v2 (int effectNumber) { return typeIndexOfEffect (kModelR6Q, effectNumber); }

namespace
{
/** The catalogue type index of a module's effect-number cell, by model. */
int typeIndexOfEffectCell (int effectNumber, juce::uint32 modelFlags)
{
    if ((modelFlags & kModelsR4) != 0)
        return effectNumber;                     // the R4 family stores catalogue indexes
    if ((modelFlags & kModelR6) != 0)
        return typeIndexOfEffectR6 (effectNumber);
    if ((modelFlags & kModelL6) != 0)
        return typeIndexOfEffectL6 (effectNumber);
    if ((modelFlags & kModelR9) != 0)
        return typeIndexOfEffectR9 (effectNumber);
    if ((modelFlags & kModelsR6v2) != 0)
        return typeIndexOfEffectR6v2 (effectNumber);
    return -1;
}

} // namespace

int typeIndexOfModule (const int* grid, int module, juce::uint32 modelFlags)
{
    if (grid == nullptr || ! juce::isPositiveAndBelow (module, 32))
        return -1;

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
    juce::uint32 catalogue = 0;
    if ((modelFlags & kModelR9) != 0)
        catalogue = kModelR9;
    else if ((modelFlags & kModelsR6v2) != 0)
        catalogue = kModelR6Q;
    else
        return 0;

    auto* unit = firstUnit (catalogue);
    return unit != nullptr ? unit->thruEffectNumber : -1;
}

int defaultEffectNumberOfModel (juce::uint32 modelFlags)
{
    auto* unit = firstUnit (modelFlags);
    return unit != nullptr ? unit->defaultEffectNumber : -1;
}

int defaultPedalEffectNumber()
{
    auto* unit = firstUnit (kModelR9);
    return unit != nullptr ? unit->defaultPedalEffectNumber : -1;
}
} // namespace T913
