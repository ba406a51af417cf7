/*
 * Sets the R6v2 family up on the shared pedal, with one memory area and module 6 as the patch
 * module. Both models use the same class and differ in the name, flag, identifier and firmware
 * that the descriptor passes to the constructor.
 */
#include "emulator/EmulatedPedalR6v2.h"

#include "emulator/EmulatedFamilies.h"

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
    // No address is refused at this stage; the base class still checks the resulting cell against
    // the dump.
    return true;
}

//==============================================================================
const EmulatedFamily& emulatedFamilyR6v2()
{
    static const EmulatedFamily family {
        ModelLayout::r6v2,
        { emulatedModelOf ("R6Q",  kModelR6Q,  "1.10"),
          emulatedModelOf ("R6v2", kModelR6v2, "1.10") },
        {},
        [] (const EmulatedModelInfo& model) -> std::unique_ptr<EmulatedPedal> { return std::make_unique<EmulatedPedalR6v2> (model); },
        0, false, false,
        { { 0, 10 }, { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 10 }, { 5, 10 } },
    };
    return family;
}
} // namespace T913
