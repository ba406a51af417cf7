#include "core/PatchState.h"

#include "core/PatchSet.h"
#include "base/ModelTables.h"

#include <juce_core/juce_core.h>

namespace T913
{
juce::uint32 PatchStateR4::getModelFlags() const    { return kModelsR4Ko; }

void PatchStateR4::collectPatchesUsingType (const PatchSet& set, juce::Array<PatchData>& out,
                                            int module, int type, bool includeEdited) const
{
    for (int i = 0; i < set.getCount(); ++i)
    {
        const auto& patch = *set.getPatch (i);
        const auto& buf = patch.editBuf;
        bool add = isEdited (set, patch, includeEdited);

        if (module == -1)
        {
            // Module 6 holds no effect; module 10 is in use when its cell 3 is set.
            for (int m = 1; m <= 10 && ! add; ++m)
                if (m != 6)
                    add = m == 10 ? buf.getCell (10, 3) != 0 : buf.getCell (m, 0) == 1;
        }
        else if (type == -1)
        {
            add = add || buf.getCell (module, 0) == 1;
        }
        else
        {
            add = add || (buf.getCell (module, 0) == 1 && buf.getCell (module, 1) == type);
        }

        if (add)
            out.add (patch);
    }
}

void PatchStateR4Artist::initPatch (PatchData& patch) const
{
    PatchStateR4::initPatch (patch);
    patch.hasKeywords = true;
    // Once only: a slot initialised again must not collect a second "Artist".
    patch.keywords.addIfNotAlreadyThere ("Artist");
}

juce::uint32 PatchStateR4Pa::getModelFlags() const    { return kModelR48Pa; }
juce::uint32 PatchStateR4Te::getModelFlags() const    { return kModelR48Te; }
juce::uint32 PatchStateR4Wo::getModelFlags() const    { return kModelR48Wo; }
} // namespace T913
