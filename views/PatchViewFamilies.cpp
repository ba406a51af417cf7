#include "views/PatchViewFamilies.h"

#include "base/ModelFamily.h"

namespace T913
{
// The views' descriptors of the families, one in each family's tile file.
const PatchViewFamily& patchViewFamilyR4();
const PatchViewFamily& patchViewFamilyR6();
const PatchViewFamily& patchViewFamilyL6();
const PatchViewFamily& patchViewFamilyR9();
const PatchViewFamily& patchViewFamilyR6v2();

// The one list of the views' families: adding a family adds its line here.
const std::vector<const PatchViewFamily*>& patchViewFamilies()
{
    static const std::vector<const PatchViewFamily*> families {
        &patchViewFamilyR4(), &patchViewFamilyR6(), &patchViewFamilyL6(), &patchViewFamilyR9(), &patchViewFamilyR6v2(),
    };
    return families;
}

namespace
{
bool holdsModelOf (juce::uint32 modelFlags, const PatchViewFamily& family) noexcept
{
    auto* models = modelFamilyOfLayout (family.layout);
    return models != nullptr && shareModel (modelFlags, models->members);
}
} // namespace

const PatchViewFamily* patchViewFamilyOf (juce::uint32 modelFlags) noexcept
{
    for (auto* family : patchViewFamilies())
        if (holdsModelOf (modelFlags, *family))
            return family;
    return nullptr;
}

bool editorHoldsEditedPatch (juce::uint32 modelFlags) noexcept
{
    for (auto* family : patchViewFamilies())
        if (family->editorHoldsEditedPatch && holdsModelOf (modelFlags, *family))
            return true;
    return false;
}

bool leavesPatchWithGlobalFlag (juce::uint32 modelFlags) noexcept
{
    for (auto* family : patchViewFamilies())
        if (family->leavesPatchWithGlobalFlag && holdsModelOf (modelFlags, *family))
            return true;
    return false;
}

std::unique_ptr<RadarchartHeader> makeChartHeaderOf (juce::uint32 modelFlags)
{
    for (auto* family : patchViewFamilies())
        if (family->makeChartHeader != nullptr && holdsModelOf (modelFlags, *family))
            return family->makeChartHeader();
    return nullptr;
}

SortUnitColumns sortUnitColumnsOf (juce::uint32 modelFlags) noexcept
{
    auto* family = patchViewFamilyOf (modelFlags);
    return family != nullptr ? family->sortUnitColumns : SortUnitColumns::none;
}
} // namespace T913
