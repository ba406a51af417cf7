// Feeds arbitrary bytes, as a file's text, to the patch-group reader of every model (converting
// the groups of older models on the way in, with the test install's conversion tables) and to
// the single-patch reader of every model. Besides the sanitizers' checks it traps when a set
// ends with a count outside its slots or a patch with a grid larger than the model's, or a cell
// that the bounds on file input should have kept out.
#include "FuzzSupport.h"
#include "PatchRecordsSupport.h"

#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/YXMLDocument.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
void checkSet (const T913::PatchSet& set)
{
    tpfuzz::check (tpfuzz::isWithinBounds (set));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("globalobj/install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    auto& set = tpfuzz::setOfModel (data[0]);
    T913::YXMLDocument document (tpfuzz::textOf (data + 1, size - 1));
    auto* root = document.getDocumentElement();

    set.load (root);
    checkSet (set);
    set.getPatch (0)->loadSinglePatchXml (root);
    checkSet (set);
    return 0;
}
