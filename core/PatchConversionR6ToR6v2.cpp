/*
 * Limits the time cells of each converted module to the ranges of the target types, then moves the
 * patch-level cells from row 3 of the R6 grid to row 6. The entry at the end hands both steps to
 * runPatchConversion, which applies the module step before the patch step.
 */
#include "core/PatchConversionFromR6.h"

namespace T913
{
namespace
{
/** A time value of an R6 type in the R6v2 family's range: kept below `keep`, `gapValue` up to
    `gapEnd`, then moved down by `shift` and capped at `cap`. */
int clampTime (int value, int keep, int gapEnd, int gapValue, int shift, int cap) noexcept
{
    // With 1000, 2000, 999, 1000, 1010 as for type 7: 999 stays, 1500 gives 999, 2005 gives 1005
    // and 3000 gives 1010.
    if (value < keep)
        return value;

    if (value < gapEnd)
        return gapValue;

    return juce::jmin (cap, value - shift);
}

void clampTimesR6ToR6v2 (EditGrid::Row row)
{
    int& p2 = row[2];
    int& p3 = row[3];

    // The cases are target type numbers, since the row was converted before this step.
    switch (row[1])
    {
        case 4: case 5: case 16: case 54: case 55: case 59:
            p3 = juce::jmin (p3, 2014);
            break;
        case 7:
            p2 = clampTime (p2, 1000, 2000, 999, 1000, 1010);
            p3 = clampTime (p3, 1000, 2000, 999, 1000, 1010);
            break;
        case 18:
            p2 = clampTime (p2, 1500, 2000, 1499, 500, 1512);
            break;
        case 53: case 56:
            p2 = clampTime (p2, 2500, 5000, 2499, 2500, 2516);
            break;
        case 57:
            p2 = clampTime (p2, 1240, 2490, 1240, 1250, 1251);
            break;
        case 58:
            p2 = clampTime (p2, 2500, 3000, 2499, 500, 2516);
            break;
        default:
            break;
    }
}

void adjustModuleR6ToR6v2 (EditGrid::Row module, int sourceEffectNumber, juce::uint32 sourceFlags)
{
    adjustModuleFromR6 (module, sourceEffectNumber, sourceFlags);
    clampTimesR6ToR6v2 (module);
}

void convertPatchCellsR6ToR6v2 (EditGrid& d, const SourceGrid::Grid& s)
{
    // Start from the source's range: mapPedalTargetR6 may replace it, so both are stored only
    // after that call.
    int pedalMin = s[3][4], pedalMax = s[3][5];
    d[6][0] = s[3][0];
    // 4 becomes 7 here, while a pedal target of 4 moves by 4 and becomes 8 * 16 = 128.
    d[6][1] = s[3][1] > 3 ? s[3][1] + 3 : s[3][1];
    d[6][2] = s[3][2];
    d[6][3] = mapPedalTargetR6 (s[3][3], 4, kModelR6Q, s, d, pedalMin, pedalMax);
    d[6][4] = pedalMin;
    d[6][5] = pedalMax;
}
} // namespace

const PatchConversion& patchConversionR6ToR6v2()
{
    // Static because the conversion holds a reference to it beyond this call.
    static EfxTypeNumberConverer table;
    static const PatchConversion conversion { ModelLayout::r6v2, ModelLayout::r6, "R6ToR6v2ConvertTable.xml", table,
                                              kModelR6, kModelsR6v2, adjustModuleR6ToR6v2, convertPatchCellsR6ToR6v2 };
    return conversion;
}

bool convertPatchR6ToR6Q (PatchData& destination, const PatchData& source)
{
    return runPatchConversion (patchConversionR6ToR6v2(), destination, source);
}
} // namespace T913
