#pragma once

#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

#include <memory>

// The effect catalogues: for each model family, the effect types each unit (a module of the patch
// grid) can hold, read from the model's "Module.xml". One loader per family lives for the whole
// run; it is loaded once on the message thread at start-up and only read afterwards (message
// thread, chain-drawing threads, MIDI input thread), so reads take no lock. Creation and deletion
// of each singleton take that class's own lock.
namespace T913
{
class InstController;
class TypeLib;

/** The internal values of one parameter of an R4 type, in value order. */
struct SE_ModulePrms
{
    SE_ModulePrms() = default;
    SE_ModulePrms (const SE_ModulePrms&) = default;
    SE_ModulePrms& operator= (const SE_ModulePrms&) = default;
    virtual ~SE_ModulePrms() = default;

    juce::Array<float> values;
};

/** One SE_ModulePrms per parameter of a type, parameter 0 first. */
struct SE_ModulePrmsTable
{
    SE_ModulePrmsTable() = default;
    SE_ModulePrmsTable (const SE_ModulePrmsTable&) = default;
    SE_ModulePrmsTable& operator= (const SE_ModulePrmsTable&) = default;
    virtual ~SE_ModulePrmsTable() = default;

    juce::Array<SE_ModulePrms> prms;
};

/** One unit of a catalogue. The per-type arrays follow typeNames; consumers treat the types as
    the visible ones followed by the hidden ones (typeNames.size() - hiddenCount are offered). */
struct SE_ModuleInfosNode
{
    SE_ModuleInfosNode() = default;
    SE_ModuleInfosNode (const SE_ModuleInfosNode&) = default;
    SE_ModuleInfosNode& operator= (const SE_ModuleInfosNode&) = default;
    virtual ~SE_ModuleInfosNode() = default;

    int moduleNumber = -1;                    // grid module (row of the patch grid)
    juce::StringArray typeNames;              // name of each type's layout and resources
    juce::StringArray displayNames;           // "name", or the type name when missing or empty
    juce::Array<juce::uint8> modeling;        // R4 family: 1 when "modeling" is 1
    juce::Array<SE_ModulePrmsTable> prmTables;   // R4 family: internal-value tables
    juce::Array<int> effectNumbers;           // device effect number (R4 family: the position)
    int maxEffectNumber = -1;
    int normalCount = 0;                      // R9: types without "IsYPedalEfx"
    int pedalCount = 0;                       // R9: types with "IsYPedalEfx" 1
    juce::Array<juce::uint8> isNormal;        // R9
    juce::Array<juce::uint8> isPedal;         // R9
    int hiddenCount = 0;                      // types with "NotVisibleToTypeChg" 1
    juce::Array<juce::uint8> hidden;
    int thruEffectNumber = -1;                // "IsTHRU"; the last flagged type wins
    int defaultEffectNumber = -1;             // "IsDefaultEfx"
    int defaultPedalEffectNumber = -1;        // "IsDefaultYPedalEfx"
};

/** The catalogue of one model family. */
class ModuleNameLoader
{
public:
    virtual ~ModuleNameLoader();

    /** (Re)reads the family's Module.xml from the install folder; a missing or unusable file
        leaves the catalogue empty. Message thread, at start-up. */
    virtual void load (InstController* owner);

    /** R4 family: module - 1; every other family: the module itself. */
    virtual int unitIndexOfModule (int module) const  { return module; }

    /** Parameter name and value text of a type, through a temporary type library; empty for
        indexes outside the catalogue. Each call reads and parses the type's layout. */
    virtual juce::String getParamName (InstController* owner, int module, int typeIndex, int paramIndex);
    virtual juce::String getParamValueText (InstController* owner, int module, int typeIndex,
                                            int paramIndex, int value, bool withUnit);

    /** Flags of the family's files and temporary type libraries: 0x003 R4 family, 0x004 R6,
        0x040 L6, 0x080 R9, 0x100 R6v2 family. */
    virtual juce::uint32 getModelFlags() const = 0;

    /** Reads the units from a parsed catalogue's document element, replacing the old ones. Units
        past the family's module-number list are dropped. */
    void loadFromElement (InstController* owner, const juce::XmlElement* documentElement);

    /** Reads a catalogue file; a missing or unparsable file leaves the catalogue empty. */
    void loadFromFile (InstController* owner, const juce::File& moduleXml);

    /** The units in file order. */
    juce::Array<SE_ModuleInfosNode> units;
    int getNumUnits() const noexcept                   { return units.size(); }
    /** The unit at an index, or null outside the list. */
    const SE_ModuleInfosNode* getUnit (int unitIndex) const noexcept;

protected:
    /** What a family's file holds: its first unit tag, its module numbers, the attributes read. */
    struct Family
    {
        const char* firstUnitTag;
        int firstModule;
        int unitCount;
        bool readsThru, readsHidden, readsDefault, readsPedal, readsEffectNumber;
    };

    explicit ModuleNameLoader (const Family& family);

    /** Flags of the model resource folder holding the family's Module.xml. */
    virtual juce::uint32 getCatalogueFlags() const     { return getModelFlags(); }

    /** Family-specific data of one type (R4 family); called after the common fields are set. */
    virtual void readTypeExtras (SE_ModuleInfosNode&, const juce::XmlElement&, InstController*) {}

    /** An integer attribute of a catalogue element; 0 when missing. */
    static int intAttribute (const juce::XmlElement& e, const char* name);

    /** Empties the catalogue before a load. */
    virtual void clearUnits();

    /** The unit whose texts a parameter query of the module reads. */
    virtual int unitIndexForTexts (int module) const   { juce::ignoreUnused (module); return 0; }

private:
    void readType (SE_ModuleInfosNode& node, const juce::XmlElement& type, InstController* owner);
    /** A loaded type library of a type of the catalogue with its parameters set up; null for
        indexes outside the catalogue. */
    std::unique_ptr<TypeLib> makeTypeLib (InstController* owner, int module, int typeIndex) const;

    const Family family;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleNameLoader)
};

/** Deletes every family's catalogue, in the families' order (controller teardown, tests). The
    next getInstance of each creates an empty one. */
void deleteAllModuleNameLoaders();

} // namespace T913
