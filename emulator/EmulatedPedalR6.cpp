#include "emulator/EmulatedPedalR6.h"

namespace T913
{
EmulatedPedalR6::EmulatedPedalR6 (const EmulatedModelInfo& model) : EmulatedPedal (model, 1) {}

EmulatedPedalR6::~EmulatedPedalR6()
{
    shutDown();
}

bool EmulatedPedalR6::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    mapPatchModuleAddress (3, module, param, cellModule, cellParam);
    return true;
}

EmulatedPedalL6::EmulatedPedalL6 (const EmulatedModelInfo& model) : EmulatedPedalR6 (model) {}

EmulatedPedalL6::~EmulatedPedalL6()
{
    shutDown();
}

bool EmulatedPedalL6::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    if (module == 3 && param == 10)
    {
        cellModule = 3;
        cellParam = 7;
        return true;
    }
    return EmulatedPedalR6::mapAddress (module, param, cellModule, cellParam);
}
} // namespace T913
