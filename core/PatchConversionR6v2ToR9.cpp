#include "core/PatchConversionFromR6.h"
#include "core/PatchConversionToR9.h"

namespace T913
{
bool convertPatchR6QToR9 (PatchData& destination, const PatchData& source)
{
    const ConversionTableScope scope;
    if ((source.modelFlags & kModelsR6v2) == 0)
        return false;

    const SourceGrid sg (source);
    const auto& s = sg.g;
    // A word that also holds the R6 gets the R6's ratio steps re-ordered as well.
    convertEffectModules (destination, s, kModelR9, source.modelFlags, effectUnitsOfModel (kModelsR6v2),
                          adjustModuleFromR6);

    auto& d = destination.editBuf.grid;
    d[9][2] = s[6][0];
    d[9][3] = s[6][1] > 6 ? s[6][1] + 3 : s[6][1];
    d[9][4] = s[6][2];

    int moduleCode = 0, param = 0;
    unpackPedalTarget (s[6][3], moduleCode, param);

    if (moduleCode <= 6)
    {
        d[9][5] = s[6][3];
    }
    else if (moduleCode == 7)
    {
        // The R6Q's own pedal target has no R9 counterpart: the R9 pedal module goes off.
        d[9][5] = 0;
        d[8][0] = 0;
        d[8][1] = 165;
    }
    else
    {
        d[9][5] = (((moduleCode + 2) * 16) & 0xFF) | (param & 0x0F);
    }

    d[9][6] = s[6][4];
    d[9][7] = s[6][5];
    setFurtherR9Cells (d);
    return true;
}

const PatchConversion& patchConversionR6v2ToR9()
{
    static EfxTypeNumberConverer table;
    static const PatchConversion conversion { ModelLayout::r9, ModelLayout::r6v2, "R6v2ToR9ConvertTable.xml",
                                              table, convertPatchR6QToR9 };
    return conversion;
}
} // namespace T913
