// Writes the frames a pedal sends and the editor parses, made by the protocol's own builders, into
// the folder given as the one argument: the receive fuzzer's starting corpus. Each seed is a setup
// byte (the model to make current) followed by one frame.
#include "core/EditBuf.h"
#include "core/GlobalSetting.h"
#include "core/SysExMessages.h"
#include "base/ModelTables.h"

#include "tests/fuzz/SeedMaker.h"

namespace
{
const int kModelIds[] = { 0x4C, 0x4D, 0x51, 0x7D, 0x53, 0x54, 0x4F, 0x55, 0x5B, 0x5A, 0x59 };

bool write (const juce::File& folder, const juce::String& name, int setup, const T913::SysExFrame& frame)
{
    return frame.isEmpty() || tpfuzz::writeSeed (folder.getChildFile (name), setup, frame.data(), (size_t) frame.size);
}
} // namespace

int main (int argc, char** argv)
{
    using namespace T913;
    return tpfuzz::runSeedMaker (argc, argv, [] (const juce::File& folder)
    {
        bool ok = true;
        for (int setup = 0; setup < 11; ++setup)
        {
            const int id = kModelIds[setup];
            const auto flags = modelFlagOfId (id);
            EditBuf patch;
            patch.setGridSize (gridModulesOfModelId (id), gridParamsOfModelId (id));
            patch.name = "Seed";
            patch.grid[0][1] = 5;
            const auto stem = juce::String::toHexString (id) + "-";

            ok = write (folder, stem + "identity", setup, makeIdentityReply (id, 0, "1.10")) && ok;
            ok = write (folder, stem + "ack", setup, makeAckFrame (id, 0)) && ok;
            ok = write (folder, stem + "count", setup, makePatchCountFrame (id, patchCountOfModel (flags))) && ok;
            ok = write (folder, stem + "mode", setup, makeModeWordFrame (id, 0x880)) && ok;
            ok = write (folder, stem + "param", setup, makeParamChangeFrame (id, 1, 2, 300)) && ok;
            ok = write (folder, stem + "editbuf", setup, makeEditBufFrame (id, patch)) && ok;
            ok = write (folder, stem + "dump", setup, makePatchDumpFrame (id, 7, patch)) && ok;
            ok = write (folder, stem + "store", setup, makeStoreFrame (id, 3)) && ok;
            ok = write (folder, stem + "swap", setup, makeSwapFrame (id, 1, 2)) && ok;
            ok = write (folder, stem + "global", setup, makeGlobalFrame (id, GlobalSetting (flags))) && ok;
        }
        return ok;
    });
}
