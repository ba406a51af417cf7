/*
 * Rewrites one cell of a converted effect module, and turns an R6 pedal target into a byte with
 * the module in the high four bits and the parameter in the low four. The first function runs per
 * module. The second runs once per patch afterwards, because it looks up the target type in
 * destination cells that must already hold converted numbers.
 */
#include "core/PatchConversionFromR6.h"

#include "typelib/TypeLib.h"

#include <juce_core/juce_core.h>

#include <iterator>

namespace T913
{
void adjustModuleFromR6 (EditGrid::Row d, int sourceEffectNumber, juce::uint32 sourceFlags)
{
    // Indexed by the old value: 2 becomes 3 and 12 becomes 2, so a second pass would change the
    // cell again.
    static constexpr int map[] = { 0, 4, 3, 6, 11, 12, 14, 16, 18, 19, 9, 7, 2, 22 };

    if ((sourceFlags & kModelR6) != 0 && sourceEffectNumber >= 96 && sourceEffectNumber <= 108
        && juce::isPositiveAndBelow (d[9], (int) std::size (map)))
        d[9] = map[d[9]];
}

int mapPedalTargetR6 (int code, int moduleCodeShift, juce::uint32 targetCatalogueFlags,
                      const SourceGrid::Grid& source, const EditGrid& destination,
                      int& pedalMin, int& pedalMax)
{
    if (code > 3)
        return ((code + moduleCodeShift) * 16) & 0xF0;

    if (code <= 0)
        return code;

    const int module = code - 1;
    auto targetLib = createTypeLibOfEffect (targetCatalogueFlags, module, destination[module][1]);
    auto sourceLib = createTypeLibOfEffect (kModelR6, module, source[module][1]);

    if (targetLib == nullptr || sourceLib == nullptr)
        return 0;

    juce::Array<int> sourceRtm, targetRtm;
    const int sourceRtmCount = sourceLib->getRtmParams (sourceRtm);
    targetLib->getRtmParams (targetRtm);

    juce::String sourceName;

    if (! sourceRtm.isEmpty())
        sourceLib->getParamName (sourceRtm.getFirst(), sourceName);

    int param = 0;

    // A named source parameter without a match leaves param at 0 and the pedal range as it came
    // in.
    if (sourceName.isNotEmpty())
    {
        for (auto candidate : targetRtm)
        {
            juce::String name;

            if (targetLib->getParamName (candidate, name) && name == sourceName)
            {
                param = candidate;
                break;
            }
        }
    }
    else
    {
        param = targetRtm.isEmpty() ? 0 : targetRtm.getFirst();

        if (sourceRtmCount <= 0)
        {
            pedalMin = 0;
            pedalMax = targetLib->getParamMax (param);
        }
    }

    return ((code * 16) & 0xFF) | (param & 0x0F);
}
} // namespace T913
