#include "emulator/EmulatedFamilies.h"

#include "emulator/EmulatedPedalR4.h"
#include "emulator/EmulatedPedalR6.h"
#include "emulator/EmulatedPedalR6v2.h"
#include "emulator/EmulatedPedalR9.h"

namespace T913
{
EmulatedModelInfo emulatedModelOf (const char* name, juce::uint32 modelFlag, const char* firmware) noexcept
{
    auto* row = modelRowOf (modelFlag);
    return { name, modelFlag, row != nullptr ? (int) row->deviceId : 0, firmware };
}

// The one list of families: adding a family adds its line here.
const std::vector<const EmulatedFamily*>& emulatedFamilies()
{
    static const std::vector<const EmulatedFamily*> families {
        &emulatedFamilyR4(), &emulatedFamilyR6(), &emulatedFamilyL6(), &emulatedFamilyR9(), &emulatedFamilyR6v2(),
    };
    return families;
}

const EmulatedFamily* emulatedFamilyOf (juce::uint32 modelFlags) noexcept
{
    const auto layout = layoutOfModel (modelFlags);
    for (auto* family : emulatedFamilies())
        if (family->layout == layout)
            return family;
    return nullptr;
}
} // namespace T913
