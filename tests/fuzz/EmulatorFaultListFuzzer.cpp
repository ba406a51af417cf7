// Feeds arbitrary bytes as the emulated pedals' fault list (TWEAKPASS_EMULATOR_FAULTS): what the
// program takes of a variable, UTF-8 text up to its first zero byte. Besides the sanitizers'
// checks it traps when a refused list leaves faults behind or says nothing, or when an accepted
// one holds a fault whose pedal, times or counts are out of their bounds.
#include "FuzzSupport.h"

#include "emulator/EmulatedPedals.h"
#include "emulator/EmulatorFaultText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* text = (const char*) data;
    const auto length = juce::jmin (size, (std::size_t) 1 << 20);
    const auto end = (std::size_t) (std::find (text, text + length, '\0') - text);
    if (! T913::platform::isUtf8Text (text, end))
        return 0;   // the program leaves such a variable unused

    std::vector<T913::NamedEmulatorFault> faults;
    const auto result = T913::parseEmulatorFaults (juce::String::fromUTF8 (text, (int) end), faults);
    if (result.failed())
    {
        tpfuzz::check (faults.empty() && result.getErrorMessage().startsWithChar ('"'));
        return 0;
    }

    for (auto& named : faults)
    {
        const auto& f = named.fault;
        tpfuzz::check (T913::findEmulatedModel (named.model) != nullptr);
        tpfuzz::check (named.ordinal >= 1 && named.ordinal <= T913::maxEnvironmentPedals);
        tpfuzz::check (f.startMs >= 0 && (f.endMs == -1 || f.endMs > f.startMs));
        tpfuzz::check (f.nth >= 0 && f.seen == 0 && f.durationMs >= -1 && f.delayMs >= 0);
        tpfuzz::check (f.count == T913::EmulatorFault::always || f.count >= 1);
        tpfuzz::check (f.copies >= 2 && f.status >= 0 && f.status <= 0x7F);
    }
    return 0;
}
