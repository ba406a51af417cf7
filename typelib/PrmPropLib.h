#pragma once

#include <juce_core/juce_core.h>

namespace T913
{
/** Range of one parameter as its layout gives it: a two-state switch or an integer range 0..max. */
struct PrmRange
{
    static constexpr int switchFlag = 1;
    static constexpr int rangeFlag = 2;

    /** Built from the layout's "DspMax": 1 is a switch, anything else the range 0..dspMax. */
    static PrmRange fromDspMax (int dspMax) noexcept;

    int flags = switchFlag;
    int max = 1;
};

/** The properties of one parameter of an effect type: its range, how its values are shown
    (number with offset and unit, value table or image table) and its name. Owned by its TypeLib;
    no lock of its own (see TypeLib). */
class PrmPropLib
{
public:
    /** Steps a layout gets when its "DspMax" is 0 or less. */
    static constexpr int defaultMaxStep = 300;

    explicit PrmPropLib (const PrmRange& range);
    virtual ~PrmPropLib() = default;

    /** The integer value of a normalised value 0.0..1.0; always within 0..max step. */
    int stepFromNormalised (float normalised) const noexcept;

    /** The normalised value of an integer: the centre of its bucket, the ends pinned to 0 and 1. */
    float normalisedFromStep (int step) const noexcept;

    bool isSwitch() const noexcept   { return (range.flags & PrmRange::switchFlag) != 0; }

    PrmRange range;
    int maxStep = 1;
    int displayOffset = 0;
    juce::StringArray valueTable;
    bool usesValueTable = false;
    juce::StringArray imageTable;
    bool usesImageTable = false;
    int imageTableOffset = 0;
    juce::String name;
    juce::String unit;
    int interval = 1;
    bool tapFlag = false;
    juce::String subLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmPropLib)
};
} // namespace T913
