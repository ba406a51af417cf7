#pragma once

#include "emulator/EmulatedPedal.h"

namespace T913
{
struct EmulatedFamily;

/** An emulated pedal of the R6v2 family (R6v2 0x59, R6Q 0x5A): 100 patches in one bank. The
    patch module's values arrive at pedal addresses (6, 2), (6, 6) and (6, 7) and live in cells
    [6][0], [6][1] and [6][2]; (6, 4) and (6, 5) keep their cells. */
class EmulatedPedalR6v2 final : public EmulatedPedal
{
public:
    explicit EmulatedPedalR6v2 (const EmulatedModelInfo& model);
    ~EmulatedPedalR6v2() override;

protected:
    bool mapAddress (int module, int param, int& cellModule, int& cellParam) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalR6v2)
};
/** The emulator's descriptor of the R6v2 family. */
const EmulatedFamily& emulatedFamilyR6v2();
} // namespace T913
