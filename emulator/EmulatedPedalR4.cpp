#include "emulator/EmulatedPedalR4.h"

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
} // namespace T913
