// Feeds arbitrary bytes as the R6 -> R9 conversion table of a scratch install, then converts
// effect numbers and a whole R6 patch with it. Besides the sanitizers' checks it traps when a
// converted number is neither in the table nor one of the values a conversion gives without one.
#include "FuzzSupport.h"

#include "core/CatalogueAccessors.h"
#include "core/PatchConverter.h"
#include "core/PatchData.h"
#include "base/AppPaths.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("globalobj/install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace T913;
    const auto file = AppPaths::getModelResourceFile (kModelR9, "R6ToR9ConvertTable.xml");
    file.replaceWithData (data, size);
    resetConversionTables();

    EfxTypeNumberConverer table;
    table.loadTable ("R6ToR9ConvertTable.xml", kModelR9);
    const int thru = thruEffectNumberOfModel (kModelR9);

    for (int n : { -1, 0, 1, 5, 60, 255, 1000 })
    {
        const int converted = convertEffectNumber (n, kModelR9, kModelR6);
        tpfuzz::check (converted == table.lookUp (n) || converted == thru);
    }

    PatchData source, destination;
    source.modelFlags = kModelR6;
    for (int m = 0; m < 3; ++m)
    {
        source.editBuf.grid[m][0] = 1;
        source.editBuf.grid[m][1] = m * 7;
    }
    source.editBuf.grid[3][3] = 2;
    destination.modelFlags = kModelR9;
    tpfuzz::check (convertPatchR6ToR9 (destination, source));
    return 0;
}
