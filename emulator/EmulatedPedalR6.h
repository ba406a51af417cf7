#pragma once

#include "emulator/EmulatedPedal.h"

namespace T913
{
struct EmulatedFamily;

/** An emulated R6: 100 patches in one bank. The patch module's values arrive at pedal addresses
    (3, 2), (3, 6) and (3, 7) and live in cells [3][0], [3][1] and [3][2]. */
class EmulatedPedalR6 : public EmulatedPedal
{
public:
    explicit EmulatedPedalR6 (const EmulatedModelInfo& model);
    ~EmulatedPedalR6() override;

protected:
    bool mapAddress (int module, int param, int& cellModule, int& cellParam) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalR6)
};

/** An emulated L6: as the R6, and the balance at pedal address (3, 10) lives in cell [3][7]. */
class EmulatedPedalL6 final : public EmulatedPedalR6
{
public:
    explicit EmulatedPedalL6 (const EmulatedModelInfo& model);
    ~EmulatedPedalL6() override;

protected:
    bool mapAddress (int module, int param, int& cellModule, int& cellParam) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalL6)
};
/** The emulator's descriptor of the R6 family. */
const EmulatedFamily& emulatedFamilyR6();
/** The emulator's descriptor of the L6 family. */
const EmulatedFamily& emulatedFamilyL6();
} // namespace T913
