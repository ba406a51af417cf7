#include "emulator/EmulatedPedalR4.h"

#include "emulator/EmulatedFamilies.h"

namespace T913
{
EmulatedPedalR4::EmulatedPedalR4 (const EmulatedModelInfo& model) : EmulatedPedal (model, 2) {}

EmulatedPedalR4::~EmulatedPedalR4()
{
    shutDown();
}

bool EmulatedPedalR4::mapAddress (int module, int param, int& cellModule, int& cellParam) const
{
    if (module == 10 && param == 2)
    {
        cellModule = 0;
        cellParam = 5;
        return true;
    }
    return EmulatedPedal::mapAddress (module, param, cellModule, cellParam);
}

bool EmulatedPedalR4::slotOfSelection (int bankMsb, int, int program, int& area, int& slot) const
{
    area = bankMsb;
    slot = program;
    return true;   // the caller refuses a place outside the memory
}

void EmulatedPedalR4::reportSelection (int area, int slot, std::vector<juce::MidiMessage>& out) const
{
    out.push_back (juce::MidiMessage::controllerEvent (1, 0, area));
    out.push_back (juce::MidiMessage::programChange (1, slot));
}

//==============================================================================
const EmulatedFamily& emulatedFamilyR4()
{
    // The EQ has one type; the pedal and assign units keep the initial patch's choice, which
    // their targets and ranges depend on. The cabinet's (module 6) values only load.
    static const EmulatedFamily family {
        ModelLayout::r4,
        { emulatedModelOf ("R4Ko",   kModelR4Ko,  "1.02"),
          emulatedModelOf ("R4.8Ko", kModelR48Ko, "1.10"),
          emulatedModelOf ("R4.8Pa", kModelR48Pa, "1.00"),
          emulatedModelOf ("R4.8Te", kModelR48Te, "1.00"),
          emulatedModelOf ("R4.8Wo", kModelR48Wo, "1.00") },
        {},
        [] (const EmulatedModelInfo& model) -> std::unique_ptr<EmulatedPedal> { return std::make_unique<EmulatedPedalR4> (model); },
        1, true, false,
        { { 1, 4 }, { 2, 4 }, { 3, 2 }, { 4, 4 }, { 6, 1 }, { 7, 4 }, { 8, 4 }, { 9, 4 } },
    };
    return family;
}
} // namespace T913
