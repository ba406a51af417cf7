#pragma once

#include "emulator/EmulatedPedal.h"

namespace T913
{
struct EmulatedFamily;

/** An emulated pedal of the R4 family (R4Ko, R4.8Ko and the artist editions): a user area and a
    preset area of 100 patches each. Bank select (controller 0) picks the area, 0 user and 1
    preset, and the pedal reports a selection the same way. The patch level travels as pedal
    address (10, 2) and lives in cell [0][5]. */
class EmulatedPedalR4 final : public EmulatedPedal
{
public:
    explicit EmulatedPedalR4 (const EmulatedModelInfo& model);
    ~EmulatedPedalR4() override;

protected:
    bool mapAddress (int module, int param, int& cellModule, int& cellParam) const override;
    bool slotOfSelection (int bankMsb, int bankLsb, int program, int& area, int& slot) const override;
    void reportSelection (int area, int slot, std::vector<juce::MidiMessage>& out) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalR4)
};
/** The emulator's descriptor of the R4 family. */
const EmulatedFamily& emulatedFamilyR4();
} // namespace T913
