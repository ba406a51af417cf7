#include "emulator/EmulatedFamilies.h"

namespace T913
{
// The emulator's descriptors of the families, one in each family's pedal file.
#define TP_MODEL_FAMILY(Name, key) const EmulatedFamily& emulatedFamily##Name();
#include "base/ModelFamilies.def"

EmulatedModelInfo emulatedModelOf (const char* name, juce::uint32 modelFlag, const char* firmware) noexcept
{
    auto* row = modelRowOf (modelFlag);
    return { name, modelFlag, row != nullptr ? (int) row->deviceId : 0, firmware };
}

// The one list of the emulator's families, in the registry's order.
const std::vector<const EmulatedFamily*>& emulatedFamilies()
{
    static const std::vector<const EmulatedFamily*> families {
       #define TP_MODEL_FAMILY(Name, key) &emulatedFamily##Name(),
       #include "base/ModelFamilies.def"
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
