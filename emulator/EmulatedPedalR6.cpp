/*
 * Gives the shared pedal what is particular to the R6 and L6: the grid cell that a value change
 * lands in, and the descriptors these pedals are made from. The L6 tests its own address first and
 * hands the others on to the R6 mapping. Selecting a patch and reporting it stay with the base
 * class defaults.
 */
#include "emulator/EmulatedPedalR6.h"

#include "emulator/EmulatedFamilies.h"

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
    // The thread has to stop before this body ends: during the R6 destructor a mapAddress call
    // would already reach the R6 version. That destructor calls shutDown once more.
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

//==============================================================================
// The foot switch and pedal units keep the initial patch's choice, which their targets and
// ranges depend on.
const EmulatedFamily& emulatedFamilyR6()
{
    // Built on the first call and kept until the program ends, so references to its models stay
    // valid.
    static const EmulatedFamily family {
        ModelLayout::r6,
        { emulatedModelOf ("R6", kModelR6, "2.00") },
        {},
        [] (const EmulatedModelInfo& model) -> std::unique_ptr<EmulatedPedal> { return std::make_unique<EmulatedPedalR6> (model); },
        0, false, false,
        { { 0, 10 }, { 1, 10 }, { 2, 10 } },
    };
    return family;
}

const EmulatedFamily& emulatedFamilyL6()
{
    static const EmulatedFamily family {
        ModelLayout::l6,
        { emulatedModelOf ("L6", kModelL6, "1.10") },
        {},
        [] (const EmulatedModelInfo& model) -> std::unique_ptr<EmulatedPedal> { return std::make_unique<EmulatedPedalL6> (model); },
        0, false, false,
        { { 0, 10 }, { 1, 10 }, { 2, 10 } },
    };
    return family;
}
} // namespace T913
