// Feeds arbitrary bytes, as a file's bytes, to the fast patch-file reader alone. Where it answers
// by itself, the model picked by the first byte reads a group and a single patch from its element
// and every text of the document is taken as JUCE would give it. Besides the sanitizers' checks
// it traps when the reader answers "read" without an element, or a set ends outside its bounds.
#include "FuzzSupport.h"
#include "PatchRecordsSupport.h"

#include "core/PatchSet.h"
#include "core/PatchState.h"
#include "base/RecordXmlReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tpfuzz::useScratchInstall ("globalobj/install");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    T913::FastRecordDocument document;
    const auto bytes = tpfuzz::bytesOf (data + 1, size - 1);
    if (document.parse (bytes.getData(), bytes.getSize()) != T913::FastRecordDocument::Outcome::read)
    {
        tpfuzz::check (! document.getDocumentElement());
        return 0;
    }

    const auto root = document.getDocumentElement();
    tpfuzz::check ((bool) root);
    (void) root.allSubText();

    auto& set = tpfuzz::setOfModel (data[0]);
    set.getState()->loadSetFrom (set, root);
    tpfuzz::check (tpfuzz::isWithinBounds (set));
    set.getPatch (0)->loadSinglePatchFrom (root);
    tpfuzz::check (tpfuzz::isWithinBounds (set));
    return 0;
}
