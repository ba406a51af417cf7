/*
 * Turns the R9's banks of three into flat slot numbers and back, and narrows the addresses taken
 * for two modules. The descriptor lists one model by name and a second identity with the same flag
 * but another identifier.
 */
#include "emulator/EmulatedPedalR9.h"

#include "emulator/EmulatedFamilies.h"

namespace T913
{
EmulatedPedalR9::EmulatedPedalR9 (const EmulatedModelInfo& model) : EmulatedPedal (model, 1) {}

EmulatedPedalR9::~EmulatedPedalR9()
{
    shutDown();
}

bool EmulatedPedalR9::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    if ((module == 9 || module == 10) && (param < 2 || param > 7))
        return false;
    return EmulatedPedal::mapAddress (module, param, cellModule, cellParam);
}

bool EmulatedPedalR9::slotOfSelection (int, int bankLsb, int program, int& area, int& slot) const
{
    // A program of 3 would run into the next bank: bank 4, program 3 gives 15, which is bank 5,
    // program 0.
    if (program >= 3)
        return false;
    area = userArea;
    // Bank 98, program 2 gives 296, the last slot. A higher bank is not caught here; the caller
    // refuses places outside the memory.
    slot = bankLsb * 3 + program;
    return true;
}

void EmulatedPedalR9::reportSelection (int, int slot, std::vector<juce::MidiMessage>& out) const
{
    out.push_back (juce::MidiMessage::controllerEvent (1, 0, 0));
    // The reverse of slotOfSelection: slot 14 goes out as bank 4, program 2. The bank precedes the
    // program change, which is read against it.
    out.push_back (juce::MidiMessage::controllerEvent (1, 32, slot / 3));
    out.push_back (juce::MidiMessage::programChange (1, slot % 3));
}

//==============================================================================
const EmulatedFamily& emulatedFamilyR9()
{
    // The pedal unit (module 8) keeps the initial patch's choice, which its targets and ranges
    // depend on; its expression-pedal types are no ordinary unit's.
    static const EmulatedFamily family {
        ModelLayout::r9,
        { emulatedModelOf ("R9", kModelR9, "2.00") },
        { { "R9", kModelR9, (int) modelRowOf (kModelR9)->otherDeviceId, "2.00" } },
        [] (const EmulatedModelInfo& model) -> std::unique_ptr<EmulatedPedal> { return std::make_unique<EmulatedPedalR9> (model); },
        0, false, true,
        { { 0, 10 }, { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 10 }, { 5, 10 }, { 6, 10 }, { 7, 10 } },
    };
    return family;
}
} // namespace T913
