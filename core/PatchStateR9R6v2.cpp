#include "core/PatchState.h"

#include "core/PatchConverter.h"
#include "core/base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
juce::String PatchStateR9::getProductName() const   { return "R9"; }
juce::uint32 PatchStateR9::getModelFlags() const    { return kModelR9; }

bool PatchStateR9::acceptsProduct (const juce::String& product) const
{
    return product == "R9" || product == "R6" || product == "R6Q";
}

juce::uint32 PatchStateR9::groupSourceFlagsOf (const juce::String& product) const
{
    if (product == "R9")  return kModelR9;
    if (product == "R6")  return kModelR6;
    if (product == "R6Q") return kModelsR6v2;
    return 0;
}

bool PatchStateR9::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    return (source.modelFlags & kModelR6) != 0 ? convertPatchR6ToR9 (target, source)
                                               : convertPatchR6QToR9 (target, source);
}

juce::String PatchStateR6v2::getProductName() const   { return "R6Q"; }
juce::uint32 PatchStateR6v2::getModelFlags() const    { return kModelsR6v2; }

bool PatchStateR6v2::acceptsProduct (const juce::String& product) const
{
    return product == "R6Q" || product == "R6";
}

juce::uint32 PatchStateR6v2::groupSourceFlagsOf (const juce::String& product) const
{
    if (product == "R6Q") return kModelsR6v2;
    if (product == "R6")  return kModelR6;
    return 0;
}

bool PatchStateR6v2::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    return convertPatchR6ToR6Q (target, source);
}
} // namespace T913
