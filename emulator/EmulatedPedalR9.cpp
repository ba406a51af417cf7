#include "emulator/EmulatedPedalR9.h"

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
    if (program >= 3)
        return false;
    area = userArea;
    slot = bankLsb * 3 + program;
    return true;
}

void EmulatedPedalR9::reportSelection (int, int slot, std::vector<juce::MidiMessage>& out) const
{
    out.push_back (juce::MidiMessage::controllerEvent (1, 0, 0));
    out.push_back (juce::MidiMessage::controllerEvent (1, 32, slot / 3));
    out.push_back (juce::MidiMessage::programChange (1, slot % 3));
}
} // namespace T913
