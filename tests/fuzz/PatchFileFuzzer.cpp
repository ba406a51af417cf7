// Feeds arbitrary bytes, as a file's text, to the patch-group reader of every model (converting
// the groups of older models on the way in, with the test install's conversion tables) and to
// the single-patch reader of every model. Besides the sanitizers' checks it traps when a set
// ends with a count outside its slots or a patch with a grid larger than the model's, or a cell
// that the bounds on file input should have kept out.
#include "FuzzSupport.h"

#include "core/PatchBitLayout.h"
#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "core/base/ModelTables.h"
#include "core/base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
const juce::uint32 kModels[] = { T913::kModelR4Ko, T913::kModelR48Pa, T913::kModelR6, T913::kModelL6,
                                 T913::kModelR9, T913::kModelR6Q, T913::kModelR6v2 };

void checkSet (const T913::PatchSet& set)
{
    using tpfuzz::check;
    check (set.getCount() >= 0 && set.getCount() <= set.getNumSlots());
    for (int i = 0; i < set.getNumSlots(); ++i)
    {
        const auto& e = set.getPatch (i)->editBuf;
        check (e.moduleCount >= 0 && e.moduleCount <= T913::EditBuf::gridSize);
        check (e.paramCount >= 0 && e.paramCount <= T913::EditBuf::gridSize);
        for (int m = 0; m < T913::EditBuf::gridSize; ++m)
            for (int p = 0; p < T913::EditBuf::gridSize; ++p)
                check (e.grid[m][p] >= -16 * T913::kWidestCellValue && e.grid[m][p] <= 16 * T913::kWidestCellValue);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("globalobj/install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the model; a set of every model is made once (a group of 297 initial
    // patches costs more than most reads).
    if (size < 1)
        return 0;

    static std::vector<std::unique_ptr<T913::PatchSet>> sets;
    if (sets.empty())
        for (auto flags : kModels)
            sets.push_back (std::make_unique<T913::PatchSet> (flags));

    auto& set = *sets[(size_t) (data[0] % std::size (kModels))];
    T913::YXMLDocument document (tpfuzz::textOf (data + 1, size - 1));
    auto* root = document.getDocumentElement();

    set.load (root);
    checkSet (set);
    set.getPatch (0)->loadSinglePatchXml (root);
    checkSet (set);
    return 0;
}
