#pragma once

#include "typelib/CtrlSetup.h"
#include "typelib/NetListItem.h"
#include "typelib/PrmPropLib.h"
#include "typelib/TapState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace T913
{
/** The library of one effect type: its layout file, one PrmPropLib per parameter, the default and
    current value of each parameter in normalised form (0.0..1.0), and the texts of its values.

    Parameters get their properties when their controls are set up (setUpControl, or setUpParams
    for every control of the layout, which is what building the type's panel does); until then the
    parameter count is 0. Every operation taking a parameter index does nothing, or answers 0,
    false or null, for an index outside 0..getParamCount()-1 or a parameter without properties.

    No lock of its own: used from the message thread, the chain-drawing thread and, through the
    chain model, the MIDI input thread; the callers serialise these uses. */
class TypeLib : public NetListItem
{
public:
    static constexpr int maxParams = 16;
    static constexpr int valueSlots = 32;

    /** With a name and `loadNow` the layout file is read at once. `createCallback` has no effect
        in this program. */
    TypeLib (const juce::String& typeName, InstController* owner, bool createCallback, bool loadNow,
             juce::uint32 modelFlags);
    ~TypeLib() override;

    void setParamValue (int index, int value, bool store) override;
    int getParamStep (int index, bool fromCurrent) const override;
    int getParamMax (int index) const override;
    bool getParamDisplayText (int index, juce::String& out) const override;
    int getParamCount() const override                     { return paramCount; }
    bool getParamName (int index, juce::String& out) const override;
    void restoreDefaults() override;
    void tap (int index, bool store) override;
    void setParamTime (int index, double seconds) override;
    bool usesImageTable (int index) const override;
    int getImageTableOffset (int index) const override;
    void setParamMax (int index, int maxStep) override;
    void setParamInterval (int index, int interval) override;
    void setParamOffset (int index, int offset) override;
    int getFirstRtmParam() const override;
    void setTapFlag (int index, bool flag) override;
    bool getTapFlag (int index) const override;

    /** Sets up the parameter of the "Ctrl" element with that "index" as creating its control
        does: on first use the parameter table (16 entries); the parameter's properties from the
        first control that names it; its default and current value from "InitDspVal"; the RTM
        list. Fills `setup` with the element's values. False when there is no such element (then
        nothing changes). */
    bool setUpControl (int controlIndex, CtrlSetup& setup);

    /** setUpControl for every "Ctrl" element of the layout in document order, as building the
        type's panel does. Loads the layout first; returns the number of elements set up. */
    int setUpParams();

    /** The value text of an integer value: "TP" for a tap-flagged parameter, a value-table entry,
        an image-table name (result false: shown as an image), or the number plus display offset
        (and unit when asked for). */
    bool getParamValueText (int index, int value, juce::String& out, bool withUnit) const;
    /** Replaces the name, only when the parameter already has a non-empty one. */
    void setParamName (int index, const juce::String& newName);
    /** Copies range, offsets, interval, tables with their flags, name and unit from a parameter
        of another library; nothing when either side lacks the parameter. */
    void copyParamProps (int index, int sourceIndex, const TypeLib* source);
    PrmPropLib* getParamProps (int index) const;
    int getParamInterval (int index) const;
    int getParamOffset (int index) const;
    int getRtmParams (juce::Array<int>& out) const;
    void clearValueTableFlag (int index);
    /** The element "Ctrls/Ctrl,index=n" of the layout (filtered path); null without a layout. */
    juce::XmlElement* getCtrlElement (int controlIndex) const;
    /** Append the texts of the control's "PrmTable" or "PrmImgTable": the first "String" child
        and every element after it. */
    static void readValueTable (const juce::XmlElement* ctrl, int index, juce::StringArray& out);
    static void readImageTable (const juce::XmlElement* ctrl, int index, juce::StringArray& out);
    /** The normalised value of the value-table entry nearest to a time in seconds (how setParamTime
        sets a parameter that shows a value table); 0.0 for an empty table. */
    float normalisedFromTableValue (int index, float seconds) const;
    void setParamSubLabel (int index, const juce::String& subLabel);

    float getDefaultValue (int index) const noexcept;
    float getCurrentValue (int index) const noexcept;
    TapState& getTapState() noexcept                       { return *tapState; }

private:
    /** The properties of a parameter, null for an index outside the table or none set up. */
    PrmPropLib* propsAt (int index) const noexcept;
    int stepOf (int index, float normalised) const noexcept;
    float normalisedOf (int index, int step) const noexcept;
    juce::String labelledText (const PrmPropLib& p, const juce::String& valueText) const;

    int paramCount = 0;
    std::array<std::unique_ptr<PrmPropLib>, maxParams> params;
    std::unique_ptr<TapState> tapState;
    float defaultValues[valueSlots] {};
    float currentValues[valueSlots] {};
    juce::Array<int> rtmParams;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeLib)
};
} // namespace T913
