// Feeds arbitrary bytes to every family's catalogue reader as a "Module.xml" and then asks the
// catalogue accessors about what was read. Besides the sanitizers' checks it traps when a unit
// gets a module number outside its family's list, when a per-type list does not follow the type
// names, when an R4 internal-value list outgrows its cap, or when an accessor answers outside the
// catalogue.
#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

void checkUnit (const T913::SE_ModuleInfosNode& u, juce::uint32 flags)
{
    const int types = u.typeNames.size();
    check (u.displayNames.size() == types);
    check (u.effectNumbers.size() == types);
    check (u.hidden.size() == types);
    check (u.hiddenCount >= 0 && u.hiddenCount <= types);
    if (flags == 0x080)
        check (u.isPedal.size() == types && u.isNormal.size() == types && u.normalCount + u.pedalCount == types);
    if (flags == 0x001)
    {
        check (u.prmTables.size() == types && u.modeling.size() == types);
        for (auto& table : u.prmTables)
            for (auto& prms : table.prms)
                check (prms.values.size() <= T913::kMaxR4DspMax + 1 + 28);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The bytes become text as a catalogue file's do (JUCE's file reading); the document
    // refuses what the parser cannot take.
    const auto text = juce::String::createStringFromData (data, (int) size);
    T913::YXMLDocument document (text);
    auto* root = document.getDocumentElement();

    struct Family { juce::uint32 flags; int firstModule; int units; };
    for (auto family : { Family { 0x001, 1, 11 }, Family { 0x004, 0, 5 }, Family { 0x040, 0, 5 },
                         Family { 0x080, 0, 12 }, Family { 0x100, 0, 8 } })
    {
        auto* loader = T913::getModuleNameLoader (family.flags);
        loader->loadFromElement (nullptr, root);
        check (loader->getNumUnits() <= family.units);

        for (int i = 0; i < loader->getNumUnits(); ++i)
        {
            auto* unit = loader->getUnit (i);
            check (unit->moduleNumber == family.firstModule + i);
            checkUnit (*unit, family.flags);
        }

        const auto* first = loader->getUnit (0);
        const int types = first != nullptr ? first->typeNames.size() : 0;
        const int visible = first != nullptr ? types - first->hiddenCount : 0;
        int grid[32][32] {};
        for (int t = -1; t <= juce::jmin (types, 64); ++t)
        {
            const int number = T913::effectNumberOfType (family.flags, t);
            const int index = T913::typeIndexOfEffect (family.flags, number);
            check (index >= 0 && index <= juce::jmax (0, visible));
            grid[(t + 32) % 32][1] = number;
        }
        for (int m = -1; m <= 32; ++m)
        {
            const int index = T913::typeIndexOfModule (grid, m, family.flags);
            check (m < 0 || m > 31 ? index == -1 : true);
        }
        T913::thruEffectNumberOfModel (family.flags);
        T913::defaultEffectNumberOfModel (family.flags);
        loader->getParamName (nullptr, family.firstModule, 0, 0);
    }
    T913::defaultPedalEffectNumber();
    return 0;
}
