#pragma once

#include "emulator/EmulatedPedal.h"

namespace T913
{
struct EmulatedFamily;

/** An emulated R9 (identifier 0x55 or 0x5B; it takes frames with either): 297 patches in 99
    banks of three. Bank select LSB (controller 32) picks the bank and the program change the
    patch within it, and the pedal reports a selection the same way. Of the patch-value modules
    9 and 10 it takes pedal addresses 2 to 7 only. */
class EmulatedPedalR9 final : public EmulatedPedal
{
public:
    explicit EmulatedPedalR9 (const EmulatedModelInfo& model);
    ~EmulatedPedalR9() override;

protected:
    bool mapAddress (int module, int param, int& cellModule, int& cellParam) const override;
    bool slotOfSelection (int bankMsb, int bankLsb, int program, int& area, int& slot) const override;
    void reportSelection (int area, int slot, std::vector<juce::MidiMessage>& out) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedPedalR9)
};
/** The emulator's descriptor of the R9 family. */
const EmulatedFamily& emulatedFamilyR9();
} // namespace T913
