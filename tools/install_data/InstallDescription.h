#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// The hand-written description of the install folder's per-model data (install/data/*.xml) as the
// generator reads it. A description names every effect type once, with its catalogue entry and a
// parameter list; layouts, archives and tables are all derived from it.
//
// Files (all in one folder):
//  - Params.xml: shared parameter sets ("Set") and value tables ("Table") that types refer to;
//  - one file per resource folder ("Family"), naming its units and their types.
// Everything is outside input of a build tool: errors come back as a juce::Result naming the file
// and the element, and nothing is written when any description fails.
namespace T913::InstallData
{
/** One parameter of an effect type, as its layout control will carry it. */
struct ParamDesc
{
    int number = -1;
    juce::String name, unit;
    juce::String control;          // "knob", "toggle", "slider", "ledslider", "imgkey", "inc"
    int dspMax = 1, init = 0, offset = 0, interval = 0;
    juce::StringArray table;       // value texts ("PrmTable"), empty when none
    juce::StringArray imageTable;  // image names ("PrmImgTable"), empty when none
    int imageOffset = 0;
    bool rtm = false;              // the expression pedal may drive it
    bool footSwitch = false;       // a foot switch may be assigned to it
    bool tapKey = false, timeKey = false, display = false, leds = false;
    int second = -1;               // second parameter of a LED slider
    int delta = 1;                 // increment key step
};

/** The roles a catalogue unit plays in the chain; they choose the layout's frame. */
enum class UnitRole { effect, footSwitch, pedal, hidden };

struct TypeDesc
{
    juce::String name, displayName, category, firmware;
    int effectNumber = -1;         // "EfxNoOnMachine"; the R4 family uses positions instead
    bool hidden = false, thru = false, isDefault = false, pedalDefault = false, pedalType = false;
    bool modeling = false;
    juce::String translucent;      // R4 cabinet unit: the type's name in the other chain mode
    juce::String toR9, toR6Q;      // conversion targets by type name (empty: same suffix)
    std::vector<int> chart;        // five chart values, empty when the family has no chart
    std::vector<ParamDesc> params; // sorted by parameter number
};

struct UnitDesc
{
    juce::String tag;
    UnitRole role = UnitRole::effect;
    std::vector<TypeDesc> types;
};

struct FamilyDesc
{
    juce::String folder;           // resource folder: "R4Ko", "R6", "L6", "R9", "R6Q"
    juce::String kind;             // "r4", "r6", "l6", "r9", "r6v2": which file rules apply
    juce::String prefix;           // type-name prefix, for suffix-matched conversions
    juce::StringArray firmware;    // versions, ascending
    std::vector<float> coefficients;
    std::vector<UnitDesc> units;
    std::vector<TypeDesc> extraLayouts;  // types with a layout but no catalogue entry of their own

    bool isR4() const { return kind == "r4"; }
    bool hasChart() const { return ! isR4(); }
    int firstVersionOf (const TypeDesc& t) const;
};

/** Reads Params.xml and every family file of `folder` (the five names above). */
juce::Result readDescriptions (const juce::File& folder, std::vector<FamilyDesc>& families);

/** "2.00" -> 200 (the firmware files' version rule). */
int versionNumber (const juce::String& text);
} // namespace T913::InstallData
