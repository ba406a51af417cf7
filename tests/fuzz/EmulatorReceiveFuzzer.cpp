// Feeds arbitrary bytes to an emulated pedal of every model as messages from the editor (cut at
// each status byte, as a port delivers them) and waits until the pedal has handled them. The
// tests trust the emulated pedals; whatever the editor sends must not crash one. Besides the
// sanitizers' checks it traps when a pedal does not finish its queue, or its memory or edit
// buffer leaves the model's grid.
#include "FuzzSupport.h"

#include "emulator/EmulatedPedals.h"
#include "platform/MidiEmulatedPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
struct Rig
{
    T913::EmulatedMidiPorts ports;
    std::vector<std::unique_ptr<T913::EmulatedPedal>> pedals;

    Rig()
    {
        for (auto& model : T913::getEmulatedModels())
        {
            pedals.push_back (T913::createEmulatedPedal (model));
            pedals.back()->attach (ports, juce::String ("Pedal ") + model.name);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    static Rig rig;
    auto& pedal = *rig.pedals[(size_t) (data[0] % rig.pedals.size())];

    for (auto& m : tpfuzz::messagesOf (data + 1, size - 1))
        pedal.handleMessageFromEditor (m);

    tpfuzz::check (pedal.waitUntilIdle (5000));
    const auto buffer = pedal.getEditBuf();
    tpfuzz::check (buffer.moduleCount <= T913::EditBuf::gridSize && buffer.paramCount <= T913::EditBuf::gridSize);
    tpfuzz::check (juce::isPositiveAndBelow (pedal.getCurrentSlot(), pedal.getPatchCount()));
    pedal.getFrameLog().clear();
    return 0;
}
