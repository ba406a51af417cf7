/*
 * Turns a family's module XML into a list of units, each holding parallel arrays with one entry
 * per effect type, and answers text queries from that list. The load functions all end in
 * loadFromElement, which empties the old list and then fills one node at a time through readType.
 * The Family row given to the constructor decides which attributes are read, and virtual hooks let
 * a family add its own data. Text queries build a temporary type library on each call and keep
 * nothing.
 */
#include "core/ModuleNameLoader.h"
#include "core/ModelFamilyParts.h"

#include "base/AppPaths.h"
#include "base/TextHelpers.h"
#include "base/YXMLDocument.h"
#include "typelib/TypeLib.h"

namespace T913
{
//==============================================================================
int ModuleNameLoader::intAttribute (const juce::XmlElement& e, const char* name)
{
    return parseLeadingInt (e.getStringAttribute (name));   // missing reads as 0
}

ModuleNameLoader::ModuleNameLoader (const Family& f) : family (f) {}

ModuleNameLoader::~ModuleNameLoader() = default;

const SE_ModuleInfosNode* ModuleNameLoader::getUnit (int unitIndex) const noexcept
{
    // The pointer leads into the array, so the next load makes it invalid.
    return juce::isPositiveAndBelow (unitIndex, units.size()) ? &units.getReference (unitIndex) : nullptr;
}

void ModuleNameLoader::load (InstController* owner)
{
    loadFromFile (owner, AppPaths::getModuleXmlPath (getCatalogueFlags()));
}

void ModuleNameLoader::loadFromFile (InstController* owner, const juce::File& moduleXml)
{
    if (moduleXml == juce::File() || ! moduleXml.existsAsFile())
    {
        // A null root still empties the catalogue, so the units of an earlier load do not survive
        // a missing file.
        loadFromElement (owner, nullptr);
        return;
    }
    YXMLDocument document (moduleXml);
    loadFromElement (owner, document.getDocumentElement());
}

void ModuleNameLoader::loadFromElement (InstController* owner, const juce::XmlElement* root)
{
    clearUnits();
    // Only the first unit is found by its tag. The rest are its following siblings, numbered by
    // position whatever their tags are.
    auto* unit = YXMLDocument::getChildByPath (root, family.firstUnitTag);

    // A file may hold more units than the family has modules: those are dropped, so no module
    // number past the family's list is ever made.
    for (int m = 0; unit != nullptr && m < family.unitCount; unit = unit->getNextElement(), ++m)
    {
        SE_ModuleInfosNode node;
        // With firstModule 1 and unitCount 11 the modules run from 1 to 11, while their indexes in
        // units run from 0 to 10.
        node.moduleNumber = family.firstModule + m;
        for (auto* type = YXMLDocument::getChildByPath (unit, "Type"); type != nullptr; type = type->getNextElement())
            readType (node, *type, owner);
        units.add (node);
    }
}

void ModuleNameLoader::clearUnits()
{
    units.clear();
}

void ModuleNameLoader::readType (SE_ModuleInfosNode& node, const juce::XmlElement& type, InstController* owner)
{
    // Taken before the name is added, so it is this type's own index: 0 for the first.
    const int position = node.typeNames.size();
    const auto typeName = type.getAllSubText();
    const auto displayName = type.getStringAttribute ("name");
    node.typeNames.add (typeName);
    node.displayNames.add (displayName.isNotEmpty() ? displayName : typeName);

    // The R4 family stores a type by its position in the unit.
    const int effectNumber = family.readsEffectNumber ? intAttribute (type, "EfxNoOnMachine") : position;
    node.effectNumbers.add (effectNumber);
    node.maxEffectNumber = juce::jmax (node.maxEffectNumber, effectNumber);

    if (family.readsThru && intAttribute (type, "IsTHRU") == 1)
        node.thruEffectNumber = effectNumber;

    const bool hidden = family.readsHidden && intAttribute (type, "NotVisibleToTypeChg") == 1;
    // Added for every type, even when the family does not read the attribute, to keep the array in
    // step with typeNames. Types stay in file order, so the file has to list the hidden ones last.
    node.hidden.add (hidden ? 1 : 0);
    if (hidden)
        ++node.hiddenCount;

    if (family.readsDefault && intAttribute (type, "IsDefaultEfx") == 1)
        node.defaultEffectNumber = effectNumber;

    if (family.readsPedal)
    {
        if (intAttribute (type, "IsDefaultYPedalEfx") == 1)
            node.defaultPedalEffectNumber = effectNumber;

        const bool pedal = intAttribute (type, "IsYPedalEfx") == 1;
        // Both arrays stay empty for families that do not read pedal data, so check their size
        // before indexing.
        node.isNormal.add (pedal ? 0 : 1);
        node.isPedal.add (pedal ? 1 : 0);
        ++(pedal ? node.pedalCount : node.normalCount);
    }

    // Must come last: the R4 family's override takes the type's name from the end of typeNames.
    readTypeExtras (node, type, owner);
}

std::unique_ptr<TypeLib> ModuleNameLoader::makeTypeLib (InstController* owner, int module, int typeIndex) const
{
    // The default unitIndexForTexts returns 0 for every module, so typeIndex is checked against
    // the unit whose texts are read, which need not be the module's own.
    auto* unit = getUnit (unitIndexForTexts (module));
    if (unit == nullptr || ! juce::isPositiveAndBelow (typeIndex, unit->typeNames.size()))
        return {};

    auto lib = std::make_unique<TypeLib> (unit->typeNames[typeIndex], owner, true, true, getModelFlags());
    lib->setUpParams();
    return lib;
}

juce::String ModuleNameLoader::getParamName (InstController* owner, int module, int typeIndex, int paramIndex)
{
    juce::String text;
    if (auto lib = makeTypeLib (owner, module, typeIndex))
        lib->getParamName (paramIndex, text);
    return text;
}

juce::String ModuleNameLoader::getParamValueText (InstController* owner, int module, int typeIndex,
                                                  int paramIndex, int value, bool withUnit)
{
    juce::String text;
    if (auto lib = makeTypeLib (owner, module, typeIndex))
        lib->getParamValueText (paramIndex, value, text, withUnit);
    return text;
}

//==============================================================================


//==============================================================================








void deleteAllModuleNameLoaders()
{
    // Catalogue reads take no lock, so no other thread may still be using a catalogue when this
    // runs.
    for (const auto& family : kModelFamilies)
        partsOf (family).deleteCatalogue();
}
} // namespace T913
