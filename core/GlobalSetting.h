#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** A pedal's device-global values (tempo, signal path, mode bit and the rest) in the order of its
    global-settings message. A value type without a lock: the MIDI link fills a fresh one on its
    input thread and hands copies on inside events.
*/
class GlobalSetting
{
public:
    /** The model's count of values, all 0: 17 for R6 and L6, 21 for the R9, 18 for the R6v2
        family, none for other models. */
    explicit GlobalSetting (juce::uint32 modelFlags = 0);

    /** A negative index is ignored; an index below the count replaces that value; any larger
        index appends the value at the end. */
    void setValue (int index, int value);
    /** The value at an index, 0 outside. */
    int getValue (int index) const noexcept          { return values[index]; }
    int getNumValues() const noexcept                { return values.size(); }

    /** R6, L6, R6v2 family: values[3]; R9: values[2]; 0 when absent or for other models. */
    int getSignalPath() const noexcept;
    /** R9: values[20]; R6v2 family: values[9]; 0 when absent or for other models. */
    int getModeBit() const noexcept;
    /** R6, L6, R6v2 family: values[2]; 0 otherwise (the R9 has no global tempo). */
    int getTempo() const noexcept;

    bool operator== (const GlobalSetting& other) const noexcept
    {
        return modelFlags == other.modelFlags && values == other.values;
    }
    bool operator!= (const GlobalSetting& other) const noexcept   { return ! operator== (other); }

    juce::Array<int> values;
    juce::uint32 modelFlags = 0;
};
} // namespace T913
