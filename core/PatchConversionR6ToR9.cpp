#include "core/PatchConversionFromR6.h"
#include "core/PatchConversionToR9.h"

namespace T913
{
bool convertPatchR6ToR9 (PatchData& destination, const PatchData& source)
{
    const ConversionTableScope scope;
    if ((source.modelFlags & kModelR6) == 0)
        return false;

    const SourceGrid sg (source);
    const auto& s = sg.g;
    convertEffectModules (destination, s, kModelR9, source.modelFlags, effectUnitsOfModel (kModelR6),
                          adjustModuleFromR6);

    auto& d = destination.editBuf.grid;
    int pedalMin = s[3][4], pedalMax = s[3][5];
    d[9][2] = s[3][0];
    d[9][3] = s[3][1] > 3 ? s[3][1] + 6 : s[3][1];
    d[9][4] = s[3][2];
    d[9][5] = mapPedalTargetR6 (s[3][3], 6, kModelR9, s, d, pedalMin, pedalMax);
    d[9][6] = pedalMin;
    d[9][7] = pedalMax;
    setFurtherR9Cells (d);
    return true;
}

const PatchConversion& patchConversionR6ToR9()
{
    static EfxTypeNumberConverer table;
    static const PatchConversion conversion { ModelLayout::r9, ModelLayout::r6, "R6ToR9ConvertTable.xml",
                                              table, convertPatchR6ToR9 };
    return conversion;
}
} // namespace T913
