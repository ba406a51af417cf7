#include "core/PatchConversionFromR6.h"
#include "core/PatchConversionToR9.h"

namespace T913
{
namespace
{
void convertPatchCellsR6v2ToR9 (EditGrid& d, const SourceGrid::Grid& s)
{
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
}
} // namespace

// A word that also holds the R6 gets the R6's ratio steps re-ordered as well.
const PatchConversion& patchConversionR6v2ToR9()
{
    static EfxTypeNumberConverer table;
    static const PatchConversion conversion { ModelLayout::r9, ModelLayout::r6v2, "R6v2ToR9ConvertTable.xml", table,
                                              kModelsR6v2, kModelR9, adjustModuleFromR6, convertPatchCellsR6v2ToR9 };
    return conversion;
}

bool convertPatchR6QToR9 (PatchData& destination, const PatchData& source)
{
    return runPatchConversion (patchConversionR6v2ToR9(), destination, source);
}
} // namespace T913
