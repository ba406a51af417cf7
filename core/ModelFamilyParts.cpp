#include "core/ModelFamilyParts.h"

#include "core/GlobalObj.h"
#include "core/ModuleNameLoader.h"
#include "core/PatchState.h"

namespace T913
{
namespace
{
template <typename Loader>
ModuleNameLoader* catalogueOf() { return Loader::getInstance(); }

template <typename Policy>
GlobalObj* policyOf() { return Policy::getInstance(); }

template <typename State>
std::unique_ptr<PatchState> makeState (juce::uint32) { return std::make_unique<State>(); }

constexpr ModelFamilyParts kParts[] = {
    { ModelLayout::r4,   catalogueOf<ModuleNameLoaderR4>,   makePatchStateR4,           nullptr,                   addInitialCellsR4 },
    { ModelLayout::r6,   catalogueOf<ModuleNameLoaderR6>,   makeState<PatchStateR6>,    nullptr,                   addInitialCellsR6 },
    { ModelLayout::l6,   catalogueOf<ModuleNameLoaderL6>,   makeState<PatchStateL6>,    nullptr,                   addInitialCellsL6 },
    { ModelLayout::r9,   catalogueOf<ModuleNameLoaderR9>,   makeState<PatchStateR9>,    policyOf<GlobalObjR9>,     addInitialCellsR9 },
    { ModelLayout::r6v2, catalogueOf<ModuleNameLoaderR6v2>, makeState<PatchStateR6v2>,  policyOf<GlobalObjR6v2>,   addInitialCellsR6v2 },
};

constexpr bool partsFollowTheFamilies() noexcept
{
    if ((int) (sizeof (kParts) / sizeof (kParts[0])) != kNumModelFamilies)
        return false;
    for (int i = 0; i < kNumModelFamilies; ++i)
        if (kParts[i].layout != kModelFamilies[i].layout
            || (kParts[i].policy != nullptr) != kModelFamilies[i].readsGlobalPolicy)
            return false;
    return true;
}

static_assert (partsFollowTheFamilies(), "one row per family, in the families' order; a policy where the family reads one");
} // namespace

const ModelFamilyParts& partsOf (const ModelFamily& family) noexcept
{
    return kParts[indexOfModelFamily (&family)];
}

const ModelFamilyParts* partsOfModel (juce::uint32 modelFlags) noexcept
{
    auto* family = modelFamilyOf (modelFlags);
    return family != nullptr ? &partsOf (*family) : nullptr;
}
} // namespace T913
