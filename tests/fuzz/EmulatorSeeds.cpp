// Writes what the editor sends to a pedal, made by the protocol's own builders, into the folder
// given as the one argument: the emulator fuzzer's starting corpus. Each seed is the pedal's
// index followed by a short conversation.
#include "core/EditBuf.h"
#include "core/SysExMessages.h"
#include "emulator/EmulatedPedals.h"

#include "tests/fuzz/SeedMaker.h"

int main (int argc, char** argv)
{
    using namespace T913;
    return tpfuzz::runSeedMaker (argc, argv, [] (const juce::File& folder)
    {
        bool ok = true;
        const auto models = getEmulatedModels();
        for (int index = 0; index < models.size(); ++index)
        {
            const int id = models[index].modelId;
            EditBuf patch;
            patch.setGridSize (gridModulesOfModelId (id), gridParamsOfModelId (id));
            patch.name = "Seed";
            const SysExFrame frames[] = {
                makeIdentityRequest(), makeCommandFrame (id, SysEx::kEditorModeOn),
                makeCommandFrame (id, SysEx::kRequestEditBuf), makeParamChangeFrame (id, 1, 2, 30),
                makeEditBufFrame (id, patch), makeCommandFrame (id, SysEx::kRequestPatchCount),
                makePatchRequestFrame (id, 3, 0), makeCommandFrame (id, SysEx::kBeginWrite),
                makePatchDumpFrame (id, 4, patch), makeCommandFrame (id, SysEx::kEndWrite),
                makeStoreFrame (id, 5), makeSwapFrame (id, 1, 2), makeCommandFrame (id, SysEx::kRequestModeWord)
            };
            int n = 0;
            for (auto& frame : frames)
            {
                juce::MemoryBlock body (frame.data(), (size_t) frame.size);
                if (n == 0)   // and a patch selection: bank select, program change
                {
                    const juce::uint8 select[] = { 0xB0, 0x00, 0x00, 0xB0, 0x20, 0x01, 0xC0, 0x02 };
                    body.append (select, sizeof (select));
                }
                ok = tpfuzz::writeSeed (folder.getChildFile (juce::String (models[index].name) + "-" + juce::String (n++)),
                                        index, body.getData(), body.getSize()) && ok;
            }
        }
        return ok;
    });
}
