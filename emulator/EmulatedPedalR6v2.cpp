#include "emulator/EmulatedPedalR6v2.h"

namespace T913
{
EmulatedPedalR6v2::EmulatedPedalR6v2 (const EmulatedModelInfo& model) : EmulatedPedal (model, 1) {}

EmulatedPedalR6v2::~EmulatedPedalR6v2()
{
    shutDown();
}

bool EmulatedPedalR6v2::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    mapPatchModuleAddress (6, module, param, cellModule, cellParam);
    return true;
}
} // namespace T913
