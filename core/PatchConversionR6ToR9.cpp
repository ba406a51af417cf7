/*
 * Moves the patch-level cells from row 3 of the R6 grid to row 9 of the R9 grid, and joins that
 * step with the shared module adjustment in the entry runPatchConversion executes.
 */
#include "core/PatchConversionFromR6.h"
#include "core/PatchConversionToR9.h"

namespace T913
{
namespace
{
void convertPatchCellsR6ToR9 (EditGrid& d, const SourceGrid::Grid& s)
{
    int pedalMin = s[3][4], pedalMax = s[3][5];
    d[9][2] = s[3][0];
    // 4 becomes 10, and a pedal target of 4 becomes 10 * 16 = 160.
    d[9][3] = s[3][1] > 3 ? s[3][1] + 6 : s[3][1];
    d[9][4] = s[3][2];
    d[9][5] = mapPedalTargetR6 (s[3][3], 6, kModelR9, s, d, pedalMin, pedalMax);
    d[9][6] = pedalMin;
    d[9][7] = pedalMax;
    setFurtherR9Cells (d);
}
} // namespace

const PatchConversion& patchConversionR6ToR9()
{
    static EfxTypeNumberConverer table;
    static const PatchConversion conversion { ModelLayout::r9, ModelLayout::r6, "R6ToR9ConvertTable.xml", table,
                                              kModelR6, kModelR9, adjustModuleFromR6, convertPatchCellsR6ToR9 };
    return conversion;
}

bool convertPatchR6ToR9 (PatchData& destination, const PatchData& source)
{
    return runPatchConversion (patchConversionR6ToR9(), destination, source);
}
} // namespace T913
