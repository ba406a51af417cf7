/*
 * Resolves the model flags to one identifier, from which both dimensions of a patch buffer's grid
 * are looked up.
 */
#include "core/MidiRecvEv.h"

#include "core/PatchBitLayout.h"
#include "base/ModelTables.h"

namespace T913
{
PatchDumpData::PatchDumpData (juce::uint32 modelFlags)
{
    const int modelId = modelIdOfFlags (modelFlags);
    editBuf.clear();
    editBuf.setGridSize (gridModulesOfModelId (modelId), gridParamsOfModelId (modelId));
}
} // namespace T913
