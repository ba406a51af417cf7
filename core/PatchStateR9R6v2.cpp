#include "core/PatchState.h"

#include "core/PatchConverter.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
juce::uint32 PatchStateR9::getModelFlags() const    { return kModelR9; }

bool PatchStateR9::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    return (source.modelFlags & kModelR6) != 0 ? convertPatchR6ToR9 (target, source)
                                               : convertPatchR6QToR9 (target, source);
}

juce::uint32 PatchStateR6v2::getModelFlags() const    { return kModelsR6v2; }

bool PatchStateR6v2::convertLoadedPatch (PatchData& target, const PatchData& source) const
{
    return convertPatchR6ToR6Q (target, source);
}
} // namespace T913
