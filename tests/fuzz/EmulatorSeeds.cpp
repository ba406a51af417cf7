// Writes what the editor sends to a pedal, made by the protocol's own builders, into the folder
// given as the one argument: the emulator fuzzer's starting corpus. Each seed is the pedal's
// index followed by a short conversation.
#include "core/EditBuf.h"
#include "core/SysExMessages.h"
#include "emulator/EmulatedPedals.h"

#include <juce_core/juce_core.h>

#include <cstdio>

int main (int argc, char** argv)
{
    using namespace T913;
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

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
            juce::MemoryBlock bytes;
            const char first = (char) index;
            bytes.append (&first, 1);
            bytes.append (frame.data(), (size_t) frame.size);
            if (n == 0)   // and a patch selection: bank select, program change
            {
                const juce::uint8 select[] = { 0xB0, 0x00, 0x00, 0xB0, 0x20, 0x01, 0xC0, 0x02 };
                bytes.append (select, sizeof (select));
            }
            ok = folder.getChildFile (juce::String (models[index].name) + "-" + juce::String (n++))
                     .replaceWithData (bytes.getData(), bytes.getSize()) && ok;
        }
    }
    return ok ? 0 : 1;
}
