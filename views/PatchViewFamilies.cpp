/*
 * Builds the list of family descriptors from ModelFamilies.def and answers the views' questions
 * about a group's model flags from it. The lookups walk the list in order and test families with
 * holdsModelOf. A family entered in the .def file needs its patchViewFamily function defined, or
 * the program does not link.
 */
#include "views/PatchViewFamilies.h"

#include "base/ModelFamily.h"

namespace T913
{
// The views' descriptors of the families, one in each family's tile file.
#define TP_MODEL_FAMILY(Name, key) const PatchViewFamily& patchViewFamily##Name();
#include "base/ModelFamilies.def"

// The one list of the views' families, in the registry's order.
const std::vector<const PatchViewFamily*>& patchViewFamilies()
{
    // Filled on the first call, which also builds each family's descriptor.
    static const std::vector<const PatchViewFamily*> families {
       #define TP_MODEL_FAMILY(Name, key) &patchViewFamily##Name(),
       #include "base/ModelFamilies.def"
    };
    return families;
}

namespace
{
bool holdsModelOf (juce::uint32 modelFlags, const PatchViewFamily& family) noexcept
{
    // A layout without an entry in the model registry matches no flags.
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
    // A family without the fact does not end the search: with flags of two families, the second
    // can still answer true.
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
    // Families without a header are passed over, so the answer may come from a later family than
    // patchViewFamilyOf gives.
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
