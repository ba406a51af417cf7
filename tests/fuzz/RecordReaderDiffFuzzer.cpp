// Reads arbitrary bytes, as a file's bytes, through both patch-file readers: the record reader
// that PatchSet::loadFile and loadPatchFile use (the fast reader, or JUCE's parser where the fast
// one leaves the document to it) and JUCE's element tree alone, as a group of the model picked by
// the first byte and as a single patch. It traps on any difference in the answers or the records.
// Its corpus includes the patch-file fuzzer's (run-fuzzers.sh).
#include "FuzzSupport.h"
#include "PatchRecordsSupport.h"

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

    // One set per reader and model; they start alike because every earlier input left them alike.
    auto& fast = tpfuzz::setOfModel (data[0], 0);
    auto& reference = tpfuzz::setOfModel (data[0], 1);

    const auto bytes = tpfuzz::bytesOf (data + 1, size - 1);
    const auto fastAnswers = tpfuzz::readDocument (fast, bytes.getData(), bytes.getSize(), false);
    const auto referenceAnswers = tpfuzz::readDocument (reference, bytes.getData(), bytes.getSize(), true);

    tpfuzz::check (fastAnswers.group == referenceAnswers.group);
    tpfuzz::check (fastAnswers.single == referenceAnswers.single);
    tpfuzz::check (tpfuzz::sameGroupRecords (fast, reference));
    return 0;
}
