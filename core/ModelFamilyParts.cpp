#include "core/ModelFamilyParts.h"

namespace T913
{
// The core's rows of the families, one in each family's own file.
#define TP_MODEL_FAMILY(Name, key) const ModelFamilyParts& modelFamilyParts##Name();
#include "base/ModelFamilies.def"

namespace
{
using PartsOfFamily = const ModelFamilyParts& (*)();

// The one list of the core's families, in the registry's order (that of kModelFamilies).
constexpr PartsOfFamily kParts[] = {
   #define TP_MODEL_FAMILY(Name, key) modelFamilyParts##Name,
   #include "base/ModelFamilies.def"
};

static_assert ((int) (sizeof (kParts) / sizeof (kParts[0])) == kNumModelFamilies, "one row per family");
} // namespace

const ModelFamilyParts& partsOf (const ModelFamily& family) noexcept
{
    const auto& parts = kParts[indexOfModelFamily (&family)]();
    jassert (partsAgreeWith (parts, family));      // the list stands in the families' order
    return parts;
}

const ModelFamilyParts* partsOfModel (juce::uint32 modelFlags) noexcept
{
    auto* family = modelFamilyOf (modelFlags);
    return family != nullptr ? &partsOf (*family) : nullptr;
}
} // namespace T913
