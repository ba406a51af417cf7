#include "core/ModuleNameLoader.h"

#include "core/base/AppPaths.h"
#include "core/base/TextHelpers.h"
#include "core/base/YXMLDocument.h"
#include "editor/typelib/TypeLib.h"

namespace T913
{
namespace
{
int intAttribute (const juce::XmlElement& e, const char* name)
{
    return parseLeadingInt (e.getStringAttribute (name));   // missing reads as 0
}

// R4 internal-value lists. All entries are floats; a range [a + step * j, j = 0..m] with m < 0
// adds nothing.
using Values = juce::Array<float>;

void addRange (Values& list, double first, double step, int last)
{
    for (int j = 0; j <= last; ++j)
        list.add ((float) (first + step * j));
}

void addCopies (Values& list, int count, double value)
{
    for (int j = 0; j < count; ++j)
        list.add ((float) value);
}

/** -10 .. -1 then 1 .. 10. */
void addSignedTen (Values& list)
{
    addRange (list, -10.0, 1.0, 9);
    addRange (list, 1.0, 1.0, 9);
}

bool isOneOf (const juce::String& name, std::initializer_list<const char*> names)
{
    for (auto* n : names)
        if (name == n)
            return true;
    return false;
}

/** The three layout values of control k that an R4 list is built from. "DspMax" comes from a file:
    it is bounded so that a list never grows past kMaxR4DspMax + 1 entries plus its fixed tail. */
struct LayoutValues
{
    int n, o, i;
};

LayoutValues layoutValues (const TypeLib* lib, int k, int defaultOffset, int defaultInit)
{
    const juce::XmlElement* ctrl = lib != nullptr ? lib->getCtrlElement (k) : nullptr;
    return { juce::jlimit (-1, kMaxR4DspMax, YXMLDocument::getIntByPath ("DspMax", ctrl, 1)),
             YXMLDocument::getIntByPath ("PrmOffset", ctrl, defaultOffset),
             YXMLDocument::getIntByPath ("InitDspVal", ctrl, defaultInit) };
}

Values r4List (int unit, int k, const juce::String& t, const TypeLib* lib)
{
    Values list;
    switch (unit)
    {
        case 1:
        {
            const auto v = layoutValues (lib, k, k, 0);     // offsets 0, 1, 2
            if (k == 1 && t == "R4_Compressor")
                addCopies (list, 2, 0.0);
            else
                addRange (list, v.o, k == 2 ? 2.0 : 1.0, v.n);
            break;
        }
        case 2:
        {
            const auto v = layoutValues (lib, k, 0, 0);
            if (k == 0)
            {
                if (isOneOf (t, { "R4_Autowah", "R4_Auto_Resonance_Filter" }))  addSignedTen (list);
                else if (t == "R4_Tremolo")                                     addRange (list, v.o, 2.0, v.n);
                else                                                            addRange (list, v.o, 1.0, v.n);
            }
            else if (k == 1)
            {
                if (t == "R4_Tremolo")      { addRange (list, 0.0, 1.0, v.n); addCopies (list, 28, v.i); }
                else if (t == "R4_Octave")  addRange (list, v.o, 2.0, v.n);
                else                        addRange (list, v.o, 1.0, v.n);
            }
            else
            {
                if (t == "R4_Tremolo")      addCopies (list, v.n + 1, 0.0);
                else                        addRange (list, v.o, 2.0, v.n);
            }
            break;
        }
        case 4:
        {
            const auto v = layoutValues (lib, k, k == 2 ? 1 : 0, 0);
            addRange (list, v.o, 1.0, v.n);
            break;
        }
        case 5:
            addRange (list, -12.0, 1.0, 25);
            break;
        case 7:
        {
            const auto v = layoutValues (lib, k, 0, 0);
            if (k == 0)
            {
                if (t == "R4_Phaser")
                {
                    addRange (list, v.o, 1.0, v.n - 28);
                    addCopies (list, 28, v.i);
                }
                else if (t == "R4_Detune")
                    addRange (list, -50.0, 2.0, 50);
                else if (t == "R4_HPS")
                    addCopies (list, v.n + 1, 0.0);
                else if (isOneOf (t, { "R4_Delay1", "R4_TapeEcho", "R4_ModDelay", "R4_DynamicDLY" }))
                {
                    addRange (list, v.o, 1.0, v.n - 15);
                    addCopies (list, 16, v.i);
                }
                else if (isOneOf (t, { "R4_Chorus", "R4_StereoCho", "R4_Ensemble", "R4_Flanger",
                                       "R4_DynamicFLG", "R4_Vibrato", "R4_Step" }))
                    addRange (list, 0.0, 2.0, v.n);
                else
                    addRange (list, v.o, 1.0, v.n);
            }
            else if (k == 1)
            {
                if (isOneOf (t, { "R4_Phaser", "R4_HPS" }))
                    addCopies (list, v.n + 1, 0.0);
                else if (isOneOf (t, { "R4_Flanger", "R4_DynamicFLG", "R4_Vibrato", "R4_Step" }))
                {
                    addRange (list, v.o, 1.0, v.n - 28);
                    addCopies (list, 28, layoutValues (lib, 0, 0, 0).i);   // parameter 0's initial value
                }
                else if (isOneOf (t, { "R4_Delay1", "R4_TapeEcho", "R4_ModDelay" }))
                    addRange (list, 0.0, 2.0, v.n);
                else if (t == "R4_DynamicDLY")
                    addSignedTen (list);
                else
                    addRange (list, v.o, 1.0, v.n);
            }
            else
            {
                if (t == "R4_Flanger")                                  addRange (list, -10.0, 1.0, 20);
                else if (isOneOf (t, { "R4_DynamicFLG", "R4_Cry" }))    addSignedTen (list);
                else if (isOneOf (t, { "R4_Step", "R4_PedalPitch" }))   addRange (list, v.o, 1.0, v.n);
                else if (t == "R4_Phaser")                              addRange (list, 2.0, 2.0, v.n);
                else                                                    addRange (list, v.o, 2.0, v.n);
            }
            break;
        }
        case 8:
        {
            const auto v = layoutValues (lib, k, k == 0 ? 1 : 0, k == 0 ? 1 : 0);
            if (k == 0 && t == "R4_Reverse")
            {
                addRange (list, v.o, 1.0, v.n - 15);
                addCopies (list, 15, v.i);
            }
            else if (k == 0)
            {
                addRange (list, v.o, 1.0, v.n);
                addCopies (list, 23, v.i);
            }
            else
                addRange (list, v.o, 2.0, v.n);
            break;
        }
        case 9:
        {
            const auto v = layoutValues (lib, k, k == 0 ? 1 : 0, 0);
            addRange (list, v.o, k == 2 ? 2.0 : 1.0, v.n);
            if (k == 0 && t == "R4_MultiTapDL")
                addCopies (list, 19, 356.0);
            break;
        }
        default:
            break;
    }
    return list;
}

/** Units whose types have internal-value tables, and how many lists each table holds. */
int r4ListCount (int unit) noexcept
{
    switch (unit)
    {
        case 1: case 2: case 4: case 7: case 8: case 9:  return 3;
        case 5:                                          return 1;
        default:                                         return 0;
    }
}

bool r4UnitReadsLayout (int unit) noexcept
{
    return r4ListCount (unit) == 3;
}
} // namespace

SE_ModulePrmsTable buildR4PrmTable (int unit, const juce::String& typeName, const TypeLib* lib)
{
    SE_ModulePrmsTable table;
    for (int k = 0; k < r4ListCount (unit); ++k)
    {
        SE_ModulePrms prms;
        prms.values = r4List (unit, k, typeName, lib);
        table.prms.add (prms);
    }
    return table;
}

//==============================================================================
ModuleNameLoader::ModuleNameLoader (const Family& f) : family (f) {}

ModuleNameLoader::~ModuleNameLoader() = default;

const SE_ModuleInfosNode* ModuleNameLoader::getUnit (int unitIndex) const noexcept
{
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
        loadFromElement (owner, nullptr);
        return;
    }
    YXMLDocument document (moduleXml);
    loadFromElement (owner, document.getDocumentElement());
}

void ModuleNameLoader::loadFromElement (InstController* owner, const juce::XmlElement* root)
{
    clearUnits();
    auto* unit = YXMLDocument::getChildByPath (root, family.firstUnitTag);

    // A file may hold more units than the family has modules: those are dropped, so no module
    // number past the family's list is ever made.
    for (int m = 0; unit != nullptr && m < family.unitCount; unit = unit->getNextElement(), ++m)
    {
        SE_ModuleInfosNode node;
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
        node.isNormal.add (pedal ? 0 : 1);
        node.isPedal.add (pedal ? 1 : 0);
        ++(pedal ? node.pedalCount : node.normalCount);
    }

    readTypeExtras (node, type, owner);
}

std::unique_ptr<TypeLib> ModuleNameLoader::makeTypeLib (InstController* owner, int module, int typeIndex) const
{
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
ModuleNameLoaderR4::ModuleNameLoaderR4()
    : ModuleNameLoader ({ "COMP", 1, 11, false, false, false, false, false })
{
}

ModuleNameLoaderR4::~ModuleNameLoaderR4()
{
    clearSingletonInstance();
}

void ModuleNameLoaderR4::clearUnits()
{
    ModuleNameLoader::clearUnits();
    translucentNames.clear();
}

void ModuleNameLoaderR4::readTypeExtras (SE_ModuleInfosNode& node, const juce::XmlElement& type, InstController* owner)
{
    const auto& typeName = node.typeNames[node.typeNames.size() - 1];
    node.modeling.add (intAttribute (type, "modeling") == 1 ? 1 : 0);

    if (node.moduleNumber == 6)
    {
        const auto translucent = type.getStringAttribute ("translucent");
        translucentNames.add (translucent.isNotEmpty() ? translucent : typeName);
    }

    std::unique_ptr<TypeLib> lib;
    if (r4UnitReadsLayout (node.moduleNumber))
        lib = std::make_unique<TypeLib> (typeName, owner, true, true, 0x001);
    node.prmTables.add (buildR4PrmTable (node.moduleNumber, typeName, lib.get()));
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR4)

//==============================================================================
ModuleNameLoaderR6::ModuleNameLoaderR6()
    : ModuleNameLoader ({ "UNIT1", 0, 5, false, true, true, false, true })
{
}

ModuleNameLoaderR6::~ModuleNameLoaderR6()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR6)

ModuleNameLoaderL6::~ModuleNameLoaderL6()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderL6)

ModuleNameLoaderR9::ModuleNameLoaderR9()
    : ModuleNameLoader ({ "UNIT1", 0, 12, true, true, true, true, true })
{
}

ModuleNameLoaderR9::~ModuleNameLoaderR9()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR9)

ModuleNameLoaderR6v2::ModuleNameLoaderR6v2()
    : ModuleNameLoader ({ "UNIT1", 0, 8, true, true, true, false, true })
{
}

ModuleNameLoaderR6v2::~ModuleNameLoaderR6v2()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (ModuleNameLoaderR6v2)

void deleteAllModuleNameLoaders()
{
    ModuleNameLoaderR4::deleteInstance();
    ModuleNameLoaderR6::deleteInstance();
    ModuleNameLoaderL6::deleteInstance();
    ModuleNameLoaderR9::deleteInstance();
    ModuleNameLoaderR6v2::deleteInstance();
}
} // namespace T913
