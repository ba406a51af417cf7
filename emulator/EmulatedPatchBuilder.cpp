#include "emulator/EmulatedPatchBuilder.h"

#include "emulator/EmulatedFamilies.h"
#include "core/FirmwareLimits.h"
#include "base/AppPaths.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"

#include <limits>
#include <map>

namespace T913
{
namespace
{
/** One type of a catalogue unit, as a type change offers it or not. */
struct CatalogueType
{
    juce::String name;
    int effectNumber;
    bool offered;
};

/** The types of each unit of the model's catalogue, units and types in file order; empty when
    the file is missing or holds no units. */
std::vector<std::vector<CatalogueType>> readCatalogue (juce::uint32 modelFlags, const EmulatedFamily& plan)
{
    const auto file = AppPaths::getModuleXmlPath (modelFlags);
    if (file == juce::File() || ! file.existsAsFile())
        return {};

    YXMLDocument document (file);
    std::vector<std::vector<CatalogueType>> units;
    if (auto* root = document.getDocumentElement())
    {
        for (auto* unit : root->getChildIterator())
        {
            std::vector<CatalogueType> types;
            for (auto* type : unit->getChildIterator())
            {
                if (! YXMLDocument::tagMatches (*type, "Type"))
                    continue;
                const auto flag = [type] (const char* name) { return parseLeadingInt (type->getStringAttribute (name)) == 1; };
                const int number = plan.typesArePositions ? (int) types.size()
                                                          : parseLeadingInt (type->getStringAttribute ("EfxNoOnMachine"));
                const bool offered = ! flag ("NotVisibleToTypeChg") && ! (plan.ordinaryTypesOnly && flag ("IsYPedalEfx"));
                types.push_back ({ type->getAllSubText().trim(), number, offered });
            }
            units.push_back (std::move (types));
        }
    }
    return units;
}

/** The highest effect number the pedal's firmware plays; no bound for a model without a limit
    file (the R4 family) or without a readable one. */
int effectLimitOf (const EmulatedModelInfo& model)
{
    if (! juce::File (maxTypeFilePathOfModel (model.modelFlags)).existsAsFile())
        return std::numeric_limits<int>::max();
    MaxTypeNoPerVersionList list;
    loadMaxTypeList (model.modelFlags, list);
    return list.isEmpty() ? std::numeric_limits<int>::max() : maxEffectNumberForVersion (model.firmware, list);
}

/** The defaults of parameters 2 to lastParam of a type, read from its layout as the editor reads
    them when the type is chosen. */
std::vector<int> defaultsOfType (juce::uint32 modelFlags, const juce::String& typeName, int lastParam)
{
    TypeLib library (typeName, nullptr, true, true, modelFlags);
    library.setUpParams();
    library.restoreDefaults();
    std::vector<int> values;
    for (int p = 2; p <= lastParam; ++p)
        values.push_back (library.getParamStep (p, true));
    return values;
}

/** Sounds a guitarist might name patches after. */
constexpr const char* soundNames[] = {
    "Clean", "Crunch", "Lead", "Blues", "Jazz", "Metal", "Fuzz", "Funk", "Solo", "Rhythm",
    "Ambient", "Shimmer", "Echo", "Space", "Vintage", "Modern", "Warm", "Bright", "Heavy", "Chime",
    "Surf", "Country", "Doom", "Swell", "Twang", "Grunge", "Glass", "Stack", "Drone", "Velvet",
    "Edge", "Thunder", "Sparkle",
};
} // namespace

EmulatedPatchBuilder::EmulatedPatchBuilder (const EmulatedModelInfo& model, const EditBuf& initialPatch)
    : modelId (model.modelId), slotsPerArea (patchCountOfModel (model.modelFlags)), initial (initialPatch)
{
    auto* plan = emulatedFamilyOf (model.modelFlags);
    if (plan == nullptr || AppPaths::getInstallFolder() == juce::File())
        return;

    const auto catalogue = readCatalogue (model.modelFlags, *plan);
    if (catalogue.empty())
        return;

    const int limit = effectLimitOf (model);
    std::map<std::pair<juce::String, int>, std::vector<int>> defaults;   // a type's layout is read once

    for (auto& unitPlan : plan->variedUnits)
    {
        const auto unitIndex = (size_t) (unitPlan.module - plan->firstCatalogueModule);
        if (unitIndex >= catalogue.size())
            continue;

        VariedUnit unit;
        unit.module = unitPlan.module;
        unit.lastParam = unitPlan.lastParam;
        for (auto& type : catalogue[unitIndex])
        {
            if (! type.offered || type.name.isEmpty() || type.effectNumber > limit
                || (plan->typesArePositions && clampTypeOfModuleR4 (unitPlan.module, type.effectNumber) != type.effectNumber))
                continue;

            auto key = std::make_pair (type.name, unitPlan.lastParam);
            auto found = defaults.find (key);
            if (found == defaults.end())
                found = defaults.emplace (key, defaultsOfType (model.modelFlags, type.name, unitPlan.lastParam)).first;
            unit.choices.push_back ({ type.effectNumber, found->second });
        }
        if (! unit.choices.empty())
            units.push_back (std::move (unit));
    }
}

juce::String EmulatedPatchBuilder::nameOfSlot (int area, int slot, int nameLength)
{
    constexpr int soundCount = (int) (sizeof (soundNames) / sizeof (soundNames[0]));
    auto number = juce::String (slot + 1).paddedLeft ('0', 2);
    if (area != EmulatedPedal::userArea)
        number = "P" + number;
    const int room = nameLength - number.length() - 1;
    if (room <= 0)
        return number.substring (0, juce::jmax (0, nameLength));
    return juce::String (soundNames[juce::jmax (0, slot) % soundCount]).substring (0, room) + " " + number;
}

EditBuf EmulatedPatchBuilder::build (int area, int slot) const
{
    auto patch = initial;
    patch.name = nameOfSlot (area, slot, patchNameLength (modelId));

    // Unit k of slot s (counted across the areas): unit k steps k + 1 types a slot and one more
    // after each round, so that neighbouring slots differ in (nearly) every unit and no two slots
    // of the pedal hold the same types while two units together have room for them all.
    const int s = juce::jmax (0, slot) + juce::jmax (0, area) * slotsPerArea;
    for (size_t k = 0; k < units.size(); ++k)
    {
        const auto& unit = units[k];
        const int n = (int) unit.choices.size();
        const int step = (int) k + 1;
        const auto& choice = unit.choices[(size_t) ((s * step + s / n + (int) k * 7) % n)];

        patch.setCell (unit.module, 1, choice.effectNumber);
        if (unit.lastParam < 2)
            continue;
        patch.setCell (unit.module, 0, (s + (int) k) % 3 != 0 ? 1 : 0);
        for (size_t i = 0; i < choice.defaults.size(); ++i)
            patch.setCell (unit.module, (int) i + 2, choice.defaults[i]);
    }
    return patch;
}
} // namespace T913
