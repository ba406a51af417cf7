// Feeds arbitrary bytes to the packed-archive reader as an archive and asks it for members at
// several depths. Besides the sanitizers' checks it traps when a read reports success with no bytes
// or with more bytes than the archive holds, or reports failure but leaves bytes behind.
#include "base/ArchiveReader.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::StringArray memberPaths[] = {
        { "EfxType.xml" },
        { "resource", "Knob.png" },
        { "RESOURCE", "panel", "Back.png" },
        { "a", "b", "c", "d", "e", "f" },
    };

    for (auto& steps : memberPaths)
    {
        juce::MemoryInputStream in (data, size, false);
        juce::MemoryBlock member;
        const auto result = T913::ArchiveReader::readMember (in, steps, member);

        if (result.wasOk() ? (member.getSize() == 0 || member.getSize() > size) : member.getSize() != 0)
            __builtin_trap();
    }

    return 0;
}
